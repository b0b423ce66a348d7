#pragma once
// Starts a gameplay scene's intro once the level and the player's car are in place, and hands the
// play over at its end. The intro object (StartAnimation with its timeline) is built inactive;
// this behaviour fills in what only the level knows — the opponents' spawn points ("AISpawnPoint<i>")
// and the cuts' camera poses ("IntroCamera<i>", else round the player's car) — takes the chosen
// vehicle's controls, holds the player's car, and activates the intro, whose timeline plays at
// once. The timeline's last event and the skip control both call HandOver: the timer starts, the
// intro gives the cameras and controls back and releases the opponents, and the car may drive.
//
// Waits: for the level and car, checked each frame, at most kLevelWait seconds of real time (a
// level that never brings a car still gets its intro); "GO!" stays up kGoShown real seconds.
// While the game is paused the caption and the skip control are hidden: the pause panel stands
// alone, and they come back on resume if they are still due.
#include "engine/objects/Behaviour.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"

namespace vorn {

class StartAnimation;
class Vorn_GameController;

class IntroCue final : public Behaviour {
public:
    static constexpr double kLevelWait = 10;
    static constexpr double kGoShown = 1;

    Ref<Vorn_GameController> controller;
    Ref<StartAnimation> intro;
    Ref<GameObject> skipButton;  // shown while the intro runs
    Ref<Text> countText;  // the 3-2-1-go caption

    bool introStarted() const { return started_; }
    bool handedOver() const { return handedOver_; }

    void Start() override;
    void Update() override;
    // The count's caption: "3", "2", "1".
    void Count(const char* caption);
    void HandOver();
    // The skip control: the hand-over, unless the game is paused.
    void Skip();

private:
    Routine Cue();
    Routine HideGo();
    void PlaceCameras();

    bool Paused() const;
    void ShowCaption(bool on);
    void ShowSkip(bool on);
    void Apply();

    bool started_ = false;
    bool handedOver_ = false;
    bool captionDue_ = false;  // what the intro wants shown; a pause hides both
    bool skipDue_ = false;
};

}  // namespace vorn
