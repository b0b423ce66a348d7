#pragma once
// Where the primary network places a banner view on the screen.
#include <string_view>

namespace vorn {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

constexpr std::string_view AdPositionName(AdPosition p) {
    switch (p) {
        case AdPosition::Top: return "Top";
        case AdPosition::Bottom: return "Bottom";
        case AdPosition::TopLeft: return "TopLeft";
        case AdPosition::TopRight: return "TopRight";
        case AdPosition::BottomLeft: return "BottomLeft";
        case AdPosition::BottomRight: return "BottomRight";
        case AdPosition::Center: return "Center";
    }
    return "Unknown";
}

}  // namespace vorn
