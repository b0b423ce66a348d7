#pragma once
// The best run of the level, driven beside the player as a see-through car: the shape of the
// player's car (its meshes, no colliders, no body), placed each frame from the best run's poses
// by the level timer's time since the hand-over, in step with the player's own clock. It costs
// no physics. The recorder makes it when the ghost is on (kSettingKey in the per-user store,
// on by default) and the level has a best run with poses.
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"
#include "game/core/ReplayFile.h"

namespace vorn {

class ReplayRecorder;

class ReplayGhost final : public Behaviour {
public:
    static constexpr std::string_view kSettingKey = "GhostOn";
    static constexpr float kAlpha = 0.35f;

    // Whether the player wants the ghost (per-user store).
    static bool Wanted();
    // Makes the ghost of `best` in the shape of `car`; null when the run has no poses.
    static ReplayGhost* Create(GameObject& car, const ReplayRun& best, ReplayRecorder& clock);

    std::vector<ReplayPose> poses;
    Ref<ReplayRecorder> clock;  // the play's timer since the hand-over

    // The pose at `seconds` after the hand-over: between the two nearest, held at either end.
    ReplayPose At(double seconds) const;
    void LateUpdate() override;
};

}  // namespace vorn
