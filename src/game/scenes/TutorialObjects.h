#pragma once
// The first-play tutorial: on the player's first play of the game's first level (GT level 1) a
// small panel over the road teaches the controls one at a time (GameTutorial), each message done
// when the player does what it says. Shown once per player: the per-user store keeps kShownKey.
// A recorded run notes whether it had the lesson, and its replay shows it (or not) the same way.
#include "engine/objects/Behaviour.h"
#include "engine/objects/Transform.h"
#include "game/presentation/GameTutorial.h"

namespace vorn {

// Completes the waiting message when the player does what it asks: drive, steer, nitro.
class TutorialSteps final : public Behaviour {
public:
    Ref<GameTutorial> tutorial;
    void Update() override;
};

namespace TutorialObjects {

inline constexpr const char* kShownKey = "TutorialShown";

// Whether this play gets the tutorial: mode 0, level 0, never shown before (in a replay: when
// its run had it).
bool ShouldShow(int mode, int level);
// Makes the panel and its messages under `canvas` and marks the tutorial shown.
GameTutorial& Create(Transform* canvas);

}  // namespace TutorialObjects
}  // namespace vorn
