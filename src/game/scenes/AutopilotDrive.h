#pragma once
// A level driven by the autopilot from its start, for the tools that survey the shipped levels
// (the air-time report, the medal times): the mode's gameplay scene loaded for the level and the
// vehicle, the car handed to the autopilot, the intro skipped. Needs the running engine with the
// game's scenes registered; `frame` advances it by one frame.
#include <functional>

namespace vorn {

class Vorn_GameController;

namespace AutopilotDrive {

// The level's controller, its car under the autopilot and the intro over; null when the mode is
// unknown or the level does not load.
Vorn_GameController* Start(const std::function<void()>& frame, int mode, int level, int vehicle);

// Seconds a drive may take: a timed level's limit and a margin past it (it fails by itself at
// the limit), else `untimed`.
double Limit(const Vorn_GameController& gc, double untimed);

}  // namespace AutopilotDrive
}  // namespace vorn
