/*
 * Merges keys, virtual controls, gamepad and on-screen controls into one VehicleInputs. The
 * overload without arguments goes through the one that finds usable on-screen controls, which
 * passes them with the engine's input to the overload that does the merging. No state is kept here
 * between reads; the found controls live in the caller's reference.
 */
#include "engine/vehicle/PlayerVehicleInput.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/vehicle/MobileControls.h"

namespace vorn {

VehicleInputs PlayerVehicleInput::Read(const Input& in, const MobileControls* onScreen) {
    auto held = [&](std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            if (in.GetKey(k)) return true;
        return false;
    };
    VehicleInputs out;
    float digitalSteer = 0;
    if (held({"up", "w"}) || in.GetControl("throttle")) out.throttle = 1;
    if (held({"down", "s"}) || in.GetControl("brake")) out.brake = 1;
    // A controller's A is the game's nitro button; X holds the hand brake.
    if (held({"space"}) || in.GetKey("gamepad_x")) out.handbrake = 1;
    if (held({"left", "a"}) || in.GetControl("left")) digitalSteer -= 1;
    if (held({"right", "d"}) || in.GetControl("right")) digitalSteer += 1;

    // Taking the maximum means a trigger at 0.4 cannot weaken a held key's 1.
    out.throttle = std::max(out.throttle, std::clamp(in.GetAxis("gamepad_righttrigger"), 0.0f, 1.0f));
    out.brake = std::max(out.brake, std::clamp(in.GetAxis("gamepad_lefttrigger"), 0.0f, 1.0f));
    float stick = std::clamp(in.GetAxis("gamepad_leftx"), -1.0f, 1.0f);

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
        // The larger deflection wins and the stick takes a tie: stick 0.3 against screen -0.5
        // steers -0.5. Held keys do not count in this branch.
        out.steer = std::abs(stick) >= std::abs(screenSteer) ? stick : screenSteer;
        out.analogSteer = true;
    } else {
        // A right key and a right arrow add up to 2, hence the clamp.
        out.steer = std::clamp(digitalSteer + screenSteer, -1.0f, 1.0f);
    }
    return out;
}

VehicleInputs PlayerVehicleInput::Read() {
    // Starts empty, so each call through here searches the world again.
    Ref<MobileControls> none;
    return Read(none);
}

VehicleInputs PlayerVehicleInput::Read(Ref<MobileControls>& onScreen) {
    Engine& e = Engine::Current();
    if (!onScreen || !onScreen->isActiveAndEnabled()) {
        // Cleared first so that a search finding nothing active passes null on, and the merge
        // skips the screen.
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
