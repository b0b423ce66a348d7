#pragma once
// Player input, the same whatever the source: keyboard and gamepad in a window, or the script
// runner's `input` and `key` lines when headless.
//
// Driving controls are named virtual buttons ("throttle", "brake", "left", "right", "nitro").
// Keys are named in lower case ("escape", "space", "up", "a", "f11"); game controller buttons are
// keys too ("gamepad_a", "gamepad_start", GameControllers). A key pressed between frames reads as
// "down" during the next frame only; "held" lasts until it is released. Axes are analogue values
// by name ("gamepad_leftx" −1..1, "gamepad_righttrigger" 0..1), 0 when nothing sets them.
#include <map>
#include <set>
#include <string>
#include <string_view>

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

    static bool IsControlName(std::string_view name);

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
};

}  // namespace vorn
