/*
 * Names the four screen orientations and turns each into fixed text without allocating.
 */
#pragma once
// The orientation an app-open ad is requested for.
#include <string_view>

namespace vorn {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

constexpr std::string_view ScreenOrientationName(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::Portrait: return "Portrait";
        case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight: return "LandscapeRight";
    }
    // Reached only by a value cast from outside the enumerators; a new orientation needs its own
    // case above.
    return "Unknown";
}

}  // namespace vorn
