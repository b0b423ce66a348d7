#pragma once
// The first-play tutorial: on the player's first play of the game's first level (GT level 1) a
// small panel over the road teaches the controls one at a time (GameTutorial), each message done
// when the player does what it says. Shown once per player: the per-user store keeps kShownKey.
// A recorded run notes whether it had the lesson, and its replay shows it (or not) the same way.
#include "engine/objects/Behaviour.h"
#include "engine/objects/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/presentation/GameTutorial.h"
#include "game/scenes/IntroCue.h"

#include <vector>

namespace vorn {

// Completes the waiting message when the player does what it asks: drive, steer, nitro. And keeps
// the lesson out of sight while a message that shares its place is up (the intro's count, a
// checkpoint's caption, a stunt's pop-up, the revive notice), so no two are drawn over each other;
// the lesson comes back as they go. Nothing shows or counts before the intro hands the car over:
// its cuts are no time to be told to drive a car the player does not have yet.
class TutorialSteps final : public Behaviour {
public:
    Ref<GameTutorial> tutorial;
    Ref<CanvasGroup> fade;  // on the lesson's panel
    Ref<IntroCue> intro;  // missing: the car is the player's from the start
    std::vector<Ref<GameObject>> giveWayTo;
    void Update() override;
    void LateUpdate() override;
};

namespace TutorialObjects {

inline constexpr const char* kShownKey = "TutorialShown";

// Whether this play gets the tutorial: mode 0, level 0, never shown before (in a replay: when
// its run had it).
bool ShouldShow(int mode, int level);
// Makes the panel and its messages under `canvas` and marks the tutorial shown.
GameTutorial& Create(Transform* canvas);
// The messages the lesson steps aside for; missing ones are skipped.
void GiveWay(GameTutorial& tutorial, const std::vector<GameObject*>& messages);
// The intro whose hand-over the lesson waits for.
void AfterHandOver(GameTutorial& tutorial, IntroCue* intro);

}  // namespace TutorialObjects
}  // namespace vorn
