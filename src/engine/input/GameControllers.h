#pragma once
// Game controllers through SDL's game-controller API, published into the engine's Input: buttons
// as keys ("gamepad_a", "gamepad_b", "gamepad_x", "gamepad_y", "gamepad_back", "gamepad_start",
// "gamepad_leftshoulder", "gamepad_rightshoulder", "gamepad_dpup", ...) and axes by name
// ("gamepad_leftx", "gamepad_lefty", "gamepad_rightx", "gamepad_righty" −1..1 with a dead zone,
// "gamepad_lefttrigger", "gamepad_righttrigger" 0..1). Several controllers act as one.
//
// A system the window runner adds; it needs no window. Controllers plugged in or out while it
// runs are picked up on the next poll. Headless runs leave it out, so that a controller on the
// machine cannot change a scripted run.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/input/PadFamily.h"
#include "engine/input/PadNames.h"

namespace vorn {

class Input;
class Log;

class GameControllers final : public EngineSystem {
public:
    static constexpr int kButtons = 15;
    static constexpr int kAxes = 6;
    // SDL's names of its buttons and axes, by SDL index; the input names carry "gamepad_" before.
    static constexpr const std::array<std::string_view, kButtons>& kButtonNames = kPadButtonNames;
    static constexpr const std::array<std::string_view, kAxes>& kAxisNames = kPadAxisNames;

    struct Snapshot {
        std::array<bool, kButtons> buttons{};
        std::array<float, kAxes> axes{};
    };

    GameControllers(Input& input, Log& log);
    ~GameControllers() override;
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Starts SDL's game-controller subsystem; false (logged) when it cannot.
    bool Open();
    void Close();
    bool isOpen() const { return open_; }
    int connectedCount() const { return static_cast<int>(pads_.size()); }

    float deadZone = 0.15f;

    void PollInput() override;

    // The input names of SDL's buttons and axes, by SDL index; empty past the end.
    static std::string ButtonKey(int button);
    static std::string AxisName(int axis);
    // The family of a controller of SDL's type (SDL_GameControllerType): Xbox-style,
    // PlayStation-style, Nintendo-style, or Generic for the rest.
    static PadFamily FamilyOf(int sdlControllerType);
    // A raw SDL axis reading (−32768..32767) as −1..1 (sticks) or 0..1 (triggers), the dead
    // zone cut out and the rest rescaled.
    static float AxisValue(int axis, int raw, float deadZone);
    // Writes a reading into the input: keys pressed and released, axes set.
    void Publish(const Snapshot& now);

private:
    Snapshot Read();

    Input& input_;
    Log& log_;
    bool open_ = false;
    std::vector<void*> pads_;  // SDL_GameController*
    Snapshot last_;
};

}  // namespace vorn
