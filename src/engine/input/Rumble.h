#pragma once
// Where a controller's rumble goes: the window's game controllers (SDL's rumble), or a recording
// sink in tests. Input holds the one in use; none means nothing shakes (headless runs).
namespace vorn {

class RumbleSink {
public:
    virtual ~RumbleSink() = default;
    // Both motors for that long: low is the heavy (left) motor, high the light one, each 0..1.
    virtual void Rumble(float low, float high, int milliseconds) = 0;
};

}  // namespace vorn
