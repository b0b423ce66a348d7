#pragma once
// Log lines and messages built a piece at a time: GCC 12 warns falsely (-Wrestrict,
// -Warray-bounds) on short literals joined with numbers by operator+.
#include <initializer_list>
#include <string>
#include <string_view>

namespace vorn {

inline std::string JoinText(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) out.append(p);
    return out;
}

}  // namespace vorn
