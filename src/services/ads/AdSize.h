#pragma once
// A banner size in the primary network's density-independent units.
#include <string>

namespace vorn {

struct AdSize {
    int width = 0;
    int height = 0;

    static const AdSize Banner;  // the standard banner
    static const AdSize MediumRectangle;  // the larger box banner

    std::string ToString() const { return std::to_string(width) + "x" + std::to_string(height); }
    bool operator==(const AdSize&) const = default;
};

inline constexpr AdSize AdSize::Banner{320, 50};
inline constexpr AdSize AdSize::MediumRectangle{300, 250};

}  // namespace vorn
