/*
 * Key edges gather in pending sets as they arrive, and BeginFrame moves them into the sets the
 * edge getters read. A press and release between two frames therefore both show in the next one.
 * Held keys, controls and axes change at once.
 */
#include "engine/input/Input.h"

namespace vorn {

void Input::SetKey(std::string_view key, bool down) {
    std::string k(key);
    if (down) {
        // insert tells whether the key was new, so a repeated down makes no second edge.
        if (held_.insert(k).second) pendingDown_.insert(k);
    } else if (held_.erase(k)) {
        pendingUp_.insert(k);
    }
}

void Input::SetControl(std::string_view control, bool on) {
    if (on)
        controls_.insert(std::string(control));
    else
        controls_.erase(std::string(control));
}

void Input::SetAxis(std::string_view axis, float value) {
    // NaN is unequal to itself, so the second test drops it like a zero.
    if (value == 0 || !(value == value)) {
        if (auto it = axes_.find(axis); it != axes_.end()) axes_.erase(it);
        return;
    }
    axes_[std::string(axis)] = value;
}

float Input::GetAxis(std::string_view axis) const {
    auto it = axes_.find(axis);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::ReleaseAll() {
    for (auto& k : held_) pendingUp_.insert(k);
    held_.clear();
    controls_.clear();
    axes_.clear();
}

void Input::BeginFrame() {
    down_ = std::move(pendingDown_);
    up_ = std::move(pendingUp_);
    pendingDown_.clear();
    pendingUp_.clear();
}

bool Input::IsControlName(std::string_view name) {
    return name == "throttle" || name == "brake" || name == "left" || name == "right" || name == "nitro";
}

}  // namespace vorn
