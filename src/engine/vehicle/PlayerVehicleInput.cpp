/*
 * Merges the bound actions and the on-screen controls into one VehicleInputs. The overload taking
 * a Ref settles which controls to use, then hands them with the engine's input to the merge, which
 * keeps no state of its own. With null controls the bindings alone decide.
 */
#include "engine/vehicle/PlayerVehicleInput.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/vehicle/MobileControls.h"

namespace vorn {

VehicleInputs PlayerVehicleInput::Read(const Input& in, const MobileControls* onScreen) {
    VehicleInputs out;
    // Keys, buttons and virtual controls press fully; bound axes (triggers, stick halves) as far
    // as they travel.
    out.throttle = in.ActionValue("throttle");
    out.brake = in.ActionValue("brake");
    out.handbrake = in.ActionValue("handbrake");
    float digitalSteer = 0;
    if (in.ActionDigital("left")) digitalSteer -= 1;
    if (in.ActionDigital("right")) digitalSteer += 1;
    // Opposed halves subtract: right 0.8 with left 0.3 steers 0.5.
    float stick = std::clamp(in.ActionAxis("right") - in.ActionAxis("left"), -1.0f, 1.0f);

    float screenSteer = 0;
    bool screenAnalog = false;
    if (onScreen) {
        VehicleInputs s = onScreen->Read();
        out.throttle = std::max(out.throttle, s.throttle);
        out.brake = std::max(out.brake, s.brake);
        out.handbrake = std::max(out.handbrake, s.handbrake);
        screenSteer = s.steer;
        screenAnalog = s.analogSteer;
    }
    // An analogue source in use steers directly; otherwise the keys and arrows, eased by the car.
    if (std::abs(stick) > 0 || (screenAnalog && std::abs(screenSteer) > 0)) {
        // The larger deflection wins, the stick on a tie; keys held meanwhile are ignored.
        out.steer = std::abs(stick) >= std::abs(screenSteer) ? stick : screenSteer;
        out.analogSteer = true;
    } else {
        // A left key and a full right on screen give 0; two full lefts sum to -2 and clamp to -1.
        out.steer = std::clamp(digitalSteer + screenSteer, -1.0f, 1.0f);
    }
    return out;
}

VehicleInputs PlayerVehicleInput::Read() {
    // Starting empty, this makes every call search the world.
    Ref<MobileControls> none;
    return Read(none);
}

VehicleInputs PlayerVehicleInput::Read(Ref<MobileControls>& onScreen) {
    Engine& e = Engine::Current();
    if (!onScreen || !onScreen->isActiveAndEnabled()) {
        // Cleared first, so a search that finds nothing passes null instead of the inactive
        // controls.
        onScreen = nullptr;
        for (MobileControls* m : e.world.FindObjectsOfType<MobileControls>())
            if (m->isActiveAndEnabled()) {
                onScreen = m;
                break;
            }
    }
    return Read(e.input, onScreen.get());
}

}  // namespace vorn
