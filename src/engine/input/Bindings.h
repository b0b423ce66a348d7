#pragma once
// What drives what: every driving and menu action with the keys and the game-controller inputs
// bound to it. Keys go by the input's lower-case names ("up", "left shift"); controller inputs by
// SDL's names without the "gamepad_" prefix: a button ("a", "dpup", "start") or one half of a
// stick ("leftx-", "lefty+") or a trigger ("righttrigger").
//
// Controller bindings are kept per controller family (PadFamily), never per device, so a
// controller unplugged and plugged in again, or another one of its kind, drives as before.
//
// An input drives at most one action of its group: the driving actions are one group, the menu
// actions the other (menus and driving never read the controls at the same time, so the arrows
// can steer the car and move through the menus). Binding an input that another action of the
// group holds takes it from that action, which may be left unbound.
//
// Plain data with no engine behind it; the running game's bindings live in Input.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/PadFamily.h"

namespace vorn {

struct ActionInfo {
    const char* name;  // "throttle", "menu_up"
    const char* label;  // what the controls page and the hints call it: "THROTTLE"
    bool menu;  // one of the menu actions
};

// A controller input as the bindings hold it, with what reading it needs.
struct PadInput {
    std::string name;  // "a", "leftx-", "righttrigger"
    std::string source;  // the input's own name: "gamepad_a", "gamepad_leftx"
    bool axis = false;
    float sign = 1;  // the half of an axis that counts (triggers: 1)
};

class Bindings {
public:
    static constexpr std::size_t kActions = 16;

    static const std::array<ActionInfo, kActions>& Actions();
    // The action's index, or -1 for a name that is none.
    static int IndexOf(std::string_view action);
    static bool IsDrivingAction(std::string_view action);

    // Known controller inputs: the buttons and axis halves SDL's game controllers report.
    static std::optional<PadInput> ParsePad(std::string_view name);
    static const std::vector<std::string>& PadInputNames();
    // Keys the window keeps for itself (fullscreen, the debug overlay, the frame-rate counter)
    // and Escape, which cancels a rebinding: never bound from the controls page.
    static bool IsReservedKey(std::string_view key);

    Bindings();  // the defaults

    const std::vector<std::string>& Keys(std::size_t action) const { return keys_[action]; }
    const std::vector<PadInput>& Pads(std::size_t action, PadFamily family) const {
        return pads_[static_cast<std::size_t>(family)][action];
    }
    const std::vector<std::string>& Keys(std::string_view action) const;
    std::vector<std::string> PadNames(std::string_view action, PadFamily family) const;

    // The action of `group` (driving or menus) that the key or controller input drives, or -1.
    int ActionOfKey(std::string_view key, bool menu) const;
    int ActionOfPad(std::string_view pad, PadFamily family, bool menu) const;

    // Makes `key` the action's one key (or `pad` its one controller input for that family). The
    // action of the same group that held it loses it; its index is returned (-1 when none did).
    // Unknown actions, empty or unknown inputs change nothing and return -2.
    int BindKey(std::string_view action, std::string_view key);
    int BindPad(std::string_view action, PadFamily family, std::string_view pad);
    void ResetDefaults();

    // Goes up by one with every change: readers (hints, the page) know when to look again.
    unsigned revision() const { return revision_; }

    // {"keys": {"throttle": ["up", "w"], ...}, "pads": {"xbox": {"throttle": ["righttrigger"], ...}, ...}}
    nlohmann::ordered_json ToJson() const;
    // Takes what the document binds; actions and families it leaves out keep their defaults,
    // less the inputs the document gives to other actions. Empty when good, else what is wrong
    // (nothing is changed then).
    std::string FromJson(const nlohmann::ordered_json& doc);

private:
    using Keys_ = std::array<std::vector<std::string>, kActions>;
    using Pads_ = std::array<std::vector<PadInput>, kActions>;
    Keys_ keys_;
    std::array<Pads_, kPadFamilies> pads_;
    unsigned revision_ = 0;
};

}  // namespace vorn
