/*
 * Collects key, virtual control and axis changes as they arrive and turns them, once a frame, into
 * stable key edges and action states. The setters alter the live state at once but queue key
 * edges, which BeginFrame swaps in before UpdateActions reads them. Per-frame arrays hold the
 * action edges and the axis latch, while Digital and Axis look at the live state through the
 * bindings for the current padFamily.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {
// Axis travel at which an axis bound to an action holds it, and back under which it lets go.
constexpr float kAxisOn = 0.5f;
constexpr float kAxisOff = 0.3f;

bool IsPadKey(std::string_view key) { return key.substr(0, 8) == "gamepad_"; }
}  // namespace

// Only a change of state queues an edge: a repeated down finds the key already in held_, and an up
// for a key not held does nothing. A press and release between two frames leaves the key in both
// pending sets.
void Input::SetKey(std::string_view key, bool down) {
    std::string k(key);
    if (down) {
        lastDevice = IsPadKey(key) ? Device::Pad : Device::Keyboard;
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
    // A centred axis is removed rather than stored, as GetAxis gives 0 for a missing name. NaN,
    // the one value unequal to itself, is treated the same way.
    if (value == 0 || !(value == value)) {
        if (auto it = axes_.find(axis); it != axes_.end()) axes_.erase(it);
        return;
    }
    if (std::abs(value) >= kAxisOn) lastDevice = Device::Pad;
    axes_[std::string(axis)] = value;
}

float Input::GetAxis(std::string_view axis) const {
    auto it = axes_.find(axis);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::ReleaseAll() {
    // Held keys still get their up edge at the next BeginFrame. Controls and axes have no edges of
    // their own; their actions end when UpdateActions finds nothing holding them.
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
    // Capture ends here and not in EndCapture, so actions stay quiet for the rest of the frame
    // that ended it.
    if (captureEnding_) capturing_ = captureEnding_ = false;
    UpdateActions();
}

bool Input::IsControlName(std::string_view name) { return Bindings::IsDrivingAction(name); }

// ---- actions ------------------------------------------------------------------------------------

bool Input::Digital(std::size_t a) const {
    for (const auto& k : bindings.Keys(a))
        if (Holds(held_, k)) return true;
    for (const PadInput& p : bindings.Pads(a, padFamily))
        if (!p.axis && Holds(held_, p.source)) return true;
    return Holds(controls_, Bindings::Actions()[a].name);
}

float Input::Axis(std::size_t a) const {
    float best = 0;
    // The sign picks the half of the axis: at -0.8, a sign of -1 gives 0.8, while +1 gives -0.8,
    // clamped to 0.
    for (const PadInput& p : bindings.Pads(a, padFamily))
        if (p.axis) best = std::max(best, std::clamp(GetAxis(p.source) * p.sign, 0.0f, 1.0f));
    return best;
}

void Input::UpdateActions() {
    for (std::size_t a = 0; a < Bindings::kActions; ++a) {
        float axis = Axis(a);
        // At 0.4 an axis coming from rest does not yet hold the action, but one coming back from
        // 0.6 still does.
        axisHeld_[a] = axisHeld_[a] ? axis >= kAxisOff : axis >= kAxisOn;
        bool held = axisHeld_[a] || Digital(a);
        // A key pressed and let go between two frames still presses its action once.
        bool tapped = false, released = false;
        for (const auto& k : bindings.Keys(a)) {
            tapped = tapped || Holds(down_, k);
            released = released || Holds(up_, k);
        }
        for (const PadInput& p : bindings.Pads(a, padFamily)) {
            if (p.axis) continue;
            tapped = tapped || Holds(down_, p.source);
            released = released || Holds(up_, p.source);
        }
        // A tap shorter than a frame sets both down and up with held false. A second bound key
        // pressed while the first is held gives another down, but letting go of one of them gives
        // no up.
        actionDown_[a] = (held && !actionHeld_[a]) || tapped;
        actionUp_[a] = (!held && actionHeld_[a]) || (released && !held);
        actionHeld_[a] = held;
    }
}

float Input::ActionValue(std::string_view action) const {
    int a = Bindings::IndexOf(action);
    if (a < 0 || capturing_) return 0;
    return Digital(static_cast<std::size_t>(a)) ? 1.0f : Axis(static_cast<std::size_t>(a));
}

float Input::ActionAxis(std::string_view action) const {
    int a = Bindings::IndexOf(action);
    return a < 0 || capturing_ ? 0.0f : Axis(static_cast<std::size_t>(a));
}

bool Input::ActionDigital(std::string_view action) const {
    int a = Bindings::IndexOf(action);
    return a >= 0 && !capturing_ && Digital(static_cast<std::size_t>(a));
}

bool Input::ActionHeld(std::string_view action) const {
    int a = Bindings::IndexOf(action);
    if (a < 0 || capturing_) return false;
    auto i = static_cast<std::size_t>(a);
    return axisHeld_[i] || Digital(i);
}

bool Input::ActionDown(std::string_view action) const {
    int a = Bindings::IndexOf(action);
    return a >= 0 && !capturing_ && actionDown_[static_cast<std::size_t>(a)];
}

bool Input::ActionUp(std::string_view action) const {
    int a = Bindings::IndexOf(action);
    return a >= 0 && !capturing_ && actionUp_[static_cast<std::size_t>(a)];
}

}  // namespace vorn
