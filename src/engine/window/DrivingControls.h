#pragma once
// The driving controls the on-screen touch areas hold in a window, handed to Input as virtual
// controls ("throttle", "brake", "left", "right", "nitro"). Keys and game controllers need no
// translation here: Input reads them through the player's bindings. A control is on while any
// touch area holds it; Apply tells Input only what changed, so it never fights another source
// (a script's `input` line) mid-frame.
#include <set>
#include <string>

namespace vorn {

class Input;

class DrivingControls {
public:
    // Sets the controls in `wanted` on and the ones it held before and no longer wants off.
    void Apply(Input& input, const std::set<std::string>& wanted);
    const std::set<std::string>& held() const { return held_; }

private:
    std::set<std::string> held_;
};

}  // namespace vorn
