/*
 * Turns held keys or a controller's state into sets of control names, and tells Input only how the
 * wanted set differs from the one applied before. FromKeys and FromPad keep no state; held_
 * remembers what Apply switched on.
 */
#include "engine/window/DrivingControls.h"

#include "engine/input/Input.h"

namespace vorn {

std::set<std::string> DrivingControls::FromKeys(const std::set<std::string>& keys) {
    std::set<std::string> out;
    auto any = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (keys.count(n)) return true;
        return false;
    };
    if (any({"up", "w"})) out.insert("throttle");
    if (any({"down", "s"})) out.insert("brake");
    if (any({"left", "a"})) out.insert("left");
    if (any({"right", "d"})) out.insert("right");
    // Space is the hand brake (read by the vehicle input); nitro has keys of its own.
    if (any({"left shift", "n"})) out.insert("nitro");
    return out;
}

std::set<std::string> DrivingControls::FromPad(const PadState& p) {
    std::set<std::string> out;
    // The comparison is strict: a trigger resting at exactly the dead zone counts as released.
    if (p.rightTrigger > kTriggerDeadZone || p.dpadUp) out.insert("throttle");
    if (p.leftTrigger > kTriggerDeadZone || p.dpadDown) out.insert("brake");
    if (p.leftX < -kStickDeadZone || p.dpadLeft) out.insert("left");
    if (p.leftX > kStickDeadZone || p.dpadRight) out.insert("right");
    if (p.south) out.insert("nitro");
    return out;
}

void DrivingControls::Apply(Input& input, const std::set<std::string>& wanted) {
    for (const auto& c : held_)
        if (!wanted.count(c)) input.SetControl(c, false);
    for (const auto& c : wanted)
        if (!held_.count(c) && Input::IsControlName(c)) input.SetControl(c, true);
    // Rebuilt only now because both loops compare against the old set; names Input does not know
    // stay out.
    held_.clear();
    for (const auto& c : wanted)
        if (Input::IsControlName(c)) held_.insert(c);
}

}  // namespace vorn
