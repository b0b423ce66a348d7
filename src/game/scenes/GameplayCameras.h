#pragma once
// The cameras of a gameplay scene: the chase camera rig (with its touch-drag area and the
// auto-orbit), and the intro — four camera cuts round the player's car, a 3-2-1-go count and the
// hand-over, with a control that skips to the hand-over.
#include "engine/objects/ObjectTemplate.h"

namespace vorn {

class ChaseCamera;
class IntroCue;
class Transform;
class Vorn_GameController;

namespace GameplayCameras {

// The intro's timeline, in seconds of scaled time from its start.
inline constexpr double kCutTimes[] = {0.0, 1.5, 3.0, 4.5};
inline constexpr double kCountTimes[] = {5.5, 6.5, 7.5};  // "3", "2", "1"
inline constexpr double kGoTime = 8.5;  // "GO!" and the hand-over

// "Main Camera": the chase camera rig following the player's car; its drag area
// ("mobileUIDrag") lies over the canvas under the driving controls.
ChaseCamera& ChaseRig(Transform* canvas);
// "StartAnimation", inactive until the IntroCue (on "IntroCue") starts it; the skip control is
// "EnableCameras", the count caption "introCount". Opponent templates are set in every mode; only
// the race mode places them.
IntroCue& Intro(Vorn_GameController& gc, ChaseCamera& chase, Transform* canvas, Transform* sounds);

}  // namespace GameplayCameras
}  // namespace vorn
