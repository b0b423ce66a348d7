#pragma once
// How a bound input is shown to the player: keys by SDL's key names (in capitals, as the game's
// labels are), controller inputs by what that family of controller prints on them: letters on
// Xbox-style and Nintendo-style controllers, the four drawn symbols (cross, circle, square,
// triangle) on PlayStation-style ones, and the shoulders, triggers, sticks and pad by their
// usual short names. Glyphs are characters of the UI font; no maker's logo is drawn.
#include <string>
#include <string_view>

#include "engine/input/Bindings.h"

namespace vorn {

// "LEFT SHIFT", "UP", "W": SDL's key name in capitals.
std::string KeyLabel(std::string_view key);
// "A", "✕", "RT", "R2", "ZR", "D-PAD ↑", "L-STICK ←".
std::string PadLabel(std::string_view pad, PadFamily family);
// How the page names a kind of controller to the player: by what its buttons show, never by a
// maker's name ("✕ ○ □ △  L1 R1").
std::string PadFamilyLabel(PadFamily family);
// The shape drawn behind a controller input's label: "circle" for the face buttons, "pill" for
// the rest.
const char* PadShape(std::string_view pad);

// An action's bound keys ("UP / W"), or its controller inputs for the family ("RT / D-PAD ↑");
// kUnbound when it has none.
inline constexpr const char* kUnbound = "UNBOUND";
std::string ActionKeysLabel(const Bindings& bindings, std::string_view action);
std::string ActionPadLabel(const Bindings& bindings, std::string_view action, PadFamily family);

}  // namespace vorn
