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

    bool GetKey(std::string_view key) const { return held_.count(std::string(key)) > 0; }
    bool GetKeyDown(std::string_view key) const { return down_.count(std::string(key)) > 0; }
    bool GetKeyUp(std::string_view key) const { return up_.count(std::string(key)) > 0; }
    bool GetControl(std::string_view control) const { return controls_.count(std::string(control)) > 0; }
    float GetAxis(std::string_view axis) const;

    static bool IsControlName(std::string_view name);

private:
    std::set<std::string> held_, down_, up_, pendingDown_, pendingUp_, controls_;
    std::map<std::string, float, std::less<>> axes_;
};

}  // namespace vorn
