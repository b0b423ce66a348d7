#include "engine/input/Input.h"

namespace vorn {

void Input::SetKey(std::string_view key, bool down) {
    std::string k(key);
    if (down) {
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

void Input::ReleaseAll() {
    for (auto& k : held_) pendingUp_.insert(k);
    held_.clear();
    controls_.clear();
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
