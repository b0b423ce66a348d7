#pragma once
// The vehicles' global settings: one per engine (Engine::vehicleSettings()), reached by game code
// through VehicleSettings::Instance(). It outlives scenes.
//
// The halt hook is the game's "run is over" question. While it answers true every vehicle does
// none of its per-frame work and, in each physics step, only sets its throttle input to 0 and
// its steering input to 1 (full lock right): it rolls on without drive. The chase camera stands
// still meanwhile. A hook that throws counts as false (logged once).
#include <functional>

namespace vorn {

// The on-screen driving controls: touch buttons, or a steering wheel with pedals.
enum class MobileController { TouchScreen, SteeringWheel };

class VehicleSettings {
public:
    MobileController mobileController = MobileController::TouchScreen;
    // Keyboard steering: how fast the wheel turns toward a held key, and back to the centre, in
    // full ranges per second at a standstill (slower with speed, so that a tap corrects).
    float keyboardSteerSpeed = 2.5f;
    float keyboardReturnSpeed = 5.0f;
    // A held key turns the wheels no further than a bend taken at this sideways acceleration
    // (m/s²) asks for at the car's speed: full lock at a crawl, a few degrees at speed, so that a
    // tap at speed nudges the car instead of throwing it off the road. 0 or less: no such limit.
    float keyboardLateralAcceleration = 12.0f;
    std::function<bool()> haltHook;

    bool Halted();

    static VehicleSettings& Instance();

private:
    bool warned_ = false;
};

}  // namespace vorn
