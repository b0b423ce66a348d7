#pragma once
// The kinds of game controller the game tells apart: they label their buttons differently, and
// the player's bindings are kept for each kind. SDL's controller type says which one a controller
// is (GameControllers::FamilyOf); anything it does not place is Generic, labelled as SDL names
// the buttons.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

enum class PadFamily { Generic, Xbox, PlayStation, Nintendo };
inline constexpr std::size_t kPadFamilies = 4;

// "generic", "xbox", "playstation", "nintendo".
const char* PadFamilyName(PadFamily family);
std::optional<PadFamily> PadFamilyFromName(std::string_view name);

}  // namespace vorn
