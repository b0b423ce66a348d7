#pragma once
// Numbers in the ad layer's log lines: seven significant digits, no trailing zeros ("150",
// "937.5", "930" for a height computed as 929.99994).
#include <cstdio>
#include <string>

namespace vorn {

inline std::string AdsNumber(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", value);
    return buf;
}

}  // namespace vorn
