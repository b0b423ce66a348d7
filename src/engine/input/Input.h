#pragma once
// Player input, the same whatever the source: keyboard and gamepad in a window, or the script
// runner's `input` and `key` lines when headless.
//
// Driving controls are named virtual buttons ("throttle", "brake", "left", "right", "nitro").
// Keys are named in lower case ("escape", "space", "up", "a", "f11"); game controller buttons are
// keys too ("gamepad_a", "gamepad_start", GameControllers). A key pressed between frames reads as
// "down" during the next frame only; "held" lasts until it is released. Axes are analogue values
// by name ("gamepad_leftx" −1..1, "gamepad_righttrigger" 0..1), 0 when nothing sets them.
//
// Game code reads actions, not keys: "throttle", "menu_up", "confirm" (Bindings) are held while a
// key, controller input or virtual control bound to them is, so the player's rebinding reaches
// every reader. Controller inputs count for the family of the controller in use (padFamily). An
// axis bound to an action holds it from half travel until it falls back under 0.3, so a stick
// resting near the line does not repeat. Edges of actions are published with the keys' edges.
#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/input/Bindings.h"
#include "engine/input/Rumble.h"

namespace vorn {

class Input {
public:
    // Sources call these at any time; edges are published at the next BeginFrame.
    void SetKey(std::string_view key, bool down);
    void SetControl(std::string_view control, bool on);
    void SetAxis(std::string_view axis, float value);
    void ReleaseAll();

    // The engine calls this first thing in every frame.
    void BeginFrame();

    // Asked many times a frame by name: found without making a string of the name.
    bool GetKey(std::string_view key) const { return Holds(held_, key); }
    bool GetKeyDown(std::string_view key) const { return Holds(down_, key); }
    bool GetKeyUp(std::string_view key) const { return Holds(up_, key); }
    bool GetControl(std::string_view control) const { return Holds(controls_, control); }
    float GetAxis(std::string_view axis) const;

    // The virtual controls a script or the on-screen controls may hold: the driving actions.
    static bool IsControlName(std::string_view name);

    // ---- actions ----
    Bindings bindings;
    PadFamily padFamily = PadFamily::Generic;  // of the controller used last (the window says)
    enum class Device { Keyboard, Pad };
    // The keyboard (or mouse) or a controller, whichever was used last: hints show its inputs.
    Device lastDevice = Device::Keyboard;
    void UsedKeyboard() { lastDevice = Device::Keyboard; }

    // 0..1: 1 while a key, button or control holds it, else the strongest bound axis.
    float ActionValue(std::string_view action) const;
    // The strongest bound axis alone (analogue steering and pedals), 0..1.
    float ActionAxis(std::string_view action) const;
    // A key, button or control holds it (no axis).
    bool ActionDigital(std::string_view action) const;
    bool ActionHeld(std::string_view action) const;
    bool ActionDown(std::string_view action) const;
    bool ActionUp(std::string_view action) const;

    // While something waits for the next key or button (the controls page), no action reads as
    // held or pressed, so that key moves nothing else. Ending it keeps the actions quiet for the
    // rest of the frame: the key that ended it does not act too.
    void BeginCapture() { capturing_ = true; }
    void EndCapture() { captureEnding_ = true; }
    bool capturing() const { return capturing_; }
    // The keys pressed since the last frame (this frame's edges).
    const std::set<std::string, std::less<>>& KeysDown() const { return down_; }

    // The controller's rumble: set by whoever owns the controllers (the window), cleared before
    // it goes. Rumble does nothing without one.
    RumbleSink* rumbleSink = nullptr;
    void Rumble(float low, float high, int milliseconds) const {
        if (rumbleSink) rumbleSink->Rumble(low, high, milliseconds);
    }

private:
    using Names = std::set<std::string, std::less<>>;
    static bool Holds(const Names& names, std::string_view name) {
        return !names.empty() && names.find(name) != names.end();
    }
    Names held_, down_, up_, pendingDown_, pendingUp_, controls_;
    std::map<std::string, float, std::less<>> axes_;

    bool Digital(std::size_t action) const;
    float Axis(std::size_t action) const;
    void UpdateActions();
    std::array<bool, Bindings::kActions> axisHeld_{}, actionHeld_{}, actionDown_{}, actionUp_{};
    bool capturing_ = false;
    bool captureEnding_ = false;
};

}  // namespace vorn
