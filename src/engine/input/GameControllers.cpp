/*
 * Turns the state of the connected SDL game controllers into key and axis changes on input_. After
 * Open, each PollInput lets Read bring the list of open controllers up to date and merge them all
 * into one Snapshot, and Publish passes on just what differs from last_. Several controllers thus
 * act as one. Close publishes an empty Snapshot, so nothing stays held once the controllers are
 * gone.
 */
#include "engine/input/GameControllers.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/log/Log.h"

namespace vorn {

GameControllers::GameControllers(Input& input, Log& log) : input_(input), log_(log) {}

GameControllers::~GameControllers() { Close(); }

std::string GameControllers::ButtonKey(int button) {
    if (button < 0 || button >= kButtons) return "";
    std::string key = "gamepad_";
    key += kButtonNames[static_cast<std::size_t>(button)];
    return key;
}

std::string GameControllers::AxisName(int axis) {
    if (axis < 0 || axis >= kAxes) return "";
    std::string name = "gamepad_";
    name += kAxisNames[static_cast<std::size_t>(axis)];
    return name;
}

PadFamily GameControllers::FamilyOf(int type) {
    switch (static_cast<SDL_GameControllerType>(type)) {
        case SDL_CONTROLLER_TYPE_XBOX360:
        case SDL_CONTROLLER_TYPE_XBOXONE: return PadFamily::Xbox;
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5: return PadFamily::PlayStation;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return PadFamily::Nintendo;
        default: return PadFamily::Generic;
    }
}

float GameControllers::AxisValue(int axis, int raw, float deadZone) {
    // The upper limit keeps the divisor 1 - dz below at 0.05 or more, so a dead zone of 1 cannot
    // divide by zero.
    float dz = std::clamp(deadZone, 0.0f, 0.95f);
    bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // SDL's axis range is uneven, -32768 to 32767, so each side has its own divisor and both ends
    // reach exactly 1 in size.
    float v = raw >= 0 ? static_cast<float>(raw) / 32767.0f : static_cast<float>(raw) / 32768.0f;
    v = std::clamp(v, -1.0f, 1.0f);
    if (trigger) v = std::max(v, 0.0f);
    float mag = std::abs(v);
    if (mag <= dz) return 0;
    // Stretches what lies beyond the dead zone over the full range, so the value grows from 0
    // without a jump. With a dead zone of 0.2, a half deflection of 0.5 gives 0.3 / 0.8 = 0.375.
    return std::copysign((mag - dz) / (1 - dz), v);
}

bool GameControllers::Open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log_.Warning(std::string("game controllers unavailable: ") + SDL_GetError());
        return false;
    }
    // Without a window nobody drains SDL's event queue: keep controller events out of it.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_GameControllerEventState(SDL_IGNORE);
        SDL_JoystickEventState(SDL_IGNORE);
    }
    open_ = true;
    return true;
}

void GameControllers::Close() {
    // The controllers have to be closed while the subsystem still runs, so it is shut down last.
    for (void* p : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(p));
    pads_.clear();
    Publish(Snapshot{});
    if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    open_ = false;
}

GameControllers::Snapshot GameControllers::Read() {
    Snapshot s;
    // Refreshes the states by hand, because with controller events ignored SDL does not do it from
    // an event loop.
    SDL_GameControllerUpdate();
    // Hot plug: drop the detached, open the new.
    for (auto it = pads_.begin(); it != pads_.end();) {
        auto* pad = static_cast<SDL_GameController*>(*it);
        if (!SDL_GameControllerGetAttached(pad)) {
            SDL_GameControllerClose(pad);
            it = pads_.erase(it);
            log_.Info("game controller disconnected");
        } else {
            ++it;
        }
    }
    int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        if (!SDL_IsGameController(i)) continue;
        // The index i can shift when a device comes or goes, while the instance id stays with the
        // device as long as it is connected. Comparing ids keeps a controller from being opened
        // twice.
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        bool known = std::any_of(pads_.begin(), pads_.end(), [&](void* p) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(p))) == id;
        });
        if (known) continue;
        if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
            pads_.push_back(pad);
            const char* name = SDL_GameControllerName(pad);
            log_.Info(std::string("game controller connected: ") + (name ? name : "unnamed"));
        }
    }
    for (void* p : pads_) {
        auto* pad = static_cast<SDL_GameController*>(p);
        for (int b = 0; b < kButtons; ++b)
            if (SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b)))
                s.buttons[static_cast<std::size_t>(b)] = true;
        for (int a = 0; a < kAxes; ++a) {
            float v = AxisValue(a, SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(a)), deadZone);
            auto& slot = s.axes[static_cast<std::size_t>(a)];
            // The strongest deflection wins, whatever its sign, so a controller at rest does not
            // cancel one in use. On a tie the one opened first counts.
            if (std::abs(v) > std::abs(slot)) slot = v;
        }
    }
    return s;
}

void GameControllers::PollInput() {
    if (!open_) return;
    Publish(Read());
}

void GameControllers::Publish(const Snapshot& now) {
    for (int b = 0; b < kButtons; ++b) {
        auto i = static_cast<std::size_t>(b);
        // Only a change is sent, so a held button is reported once when pressed and once when
        // released.
        if (now.buttons[i] != last_.buttons[i]) input_.SetKey(ButtonKey(b), now.buttons[i]);
    }
    for (int a = 0; a < kAxes; ++a) {
        auto i = static_cast<std::size_t>(a);
        if (now.axes[i] != last_.axes[i]) input_.SetAxis(AxisName(a), now.axes[i]);
    }
    last_ = now;
}

}  // namespace vorn
