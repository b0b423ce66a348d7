#pragma once
// The store developer accounts the cross-promotion can show. The member's name selects the
// developer file and the icon folder under content/CrossPromotion/.
#include <string_view>

namespace vorn {

enum class Developers : int { Quorvin = 0, Heldane = 1, Palustro = 2, Mirebeck = 3, Tolvance = 4 };

// The member's name; empty for a value outside the enumeration.
constexpr std::string_view DevelopersName(Developers d) {
    switch (d) {
        case Developers::Quorvin: return "Quorvin";
        case Developers::Heldane: return "Heldane";
        case Developers::Palustro: return "Palustro";
        case Developers::Mirebeck: return "Mirebeck";
        case Developers::Tolvance: return "Tolvance";
    }
    return {};
}

}  // namespace vorn
