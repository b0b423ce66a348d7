#pragma once
// The five driving controls ("throttle", "brake", "left", "right", "nitro") from everything that can
// hold them in a window: the keyboard (arrows or WASD, space for nitro), a game controller (right
// trigger or A-side stick up for throttle, left trigger for brake, left stick or pad for steering,
// the south button for nitro) and the on-screen touch areas. A control is on while any source
// holds it; Apply tells Input only what changed, so it never fights another source mid-frame.
#include <set>
#include <string>

namespace vorn {

class Input;

struct PadState {
    float leftX = 0;  // -1 (left) .. 1 (right)
    float leftTrigger = 0;  // 0..1
    float rightTrigger = 0;  // 0..1
    bool south = false;  // A / cross
    bool dpadLeft = false, dpadRight = false, dpadUp = false, dpadDown = false;
};

class DrivingControls {
public:
    static constexpr float kStickDeadZone = 0.35f;
    static constexpr float kTriggerDeadZone = 0.2f;

    static std::set<std::string> FromKeys(const std::set<std::string>& heldKeys);
    static std::set<std::string> FromPad(const PadState& pad);

    // Sets the controls in `wanted` on and the ones it held before and no longer wants off.
    void Apply(Input& input, const std::set<std::string>& wanted);
    const std::set<std::string>& held() const { return held_; }

private:
    std::set<std::string> held_;
};

}  // namespace vorn
