#pragma once
// What the player asks of a vehicle in one frame, from every source combined.
namespace vorn {

struct VehicleInputs {
    float throttle = 0;  // 0..1
    float brake = 0;  // 0..1
    float steer = 0;  // −1 left .. 1 right
    float handbrake = 0;  // 0..1
    bool analogSteer = false;  // steer came from a stick or a wheel: no keyboard easing
};

}  // namespace vorn
