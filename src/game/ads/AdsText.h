#pragma once
// Numbers in the ad layer's log lines, written the shortest way that reads back the same
// ("150", "937.5", "0.8611111").
#include <charconv>
#include <string>

namespace vorn {

inline std::string AdsNumber(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace vorn
