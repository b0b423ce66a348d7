/*
 * Sends Input just the differences between the previous and the new wanted set, releases before
 * presses, then keeps the names Input recognises as held.
 */
#include "engine/window/DrivingControls.h"

#include "engine/input/Input.h"

namespace vorn {

void DrivingControls::Apply(Input& input, const std::set<std::string>& wanted) {
    for (const auto& c : held_)
        if (!wanted.count(c)) input.SetControl(c, false);
    for (const auto& c : wanted)
        if (!held_.count(c) && Input::IsControlName(c)) input.SetControl(c, true);
    held_.clear();
    for (const auto& c : wanted)
        if (Input::IsControlName(c)) held_.insert(c);
}

}  // namespace vorn
