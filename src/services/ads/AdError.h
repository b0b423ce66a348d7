#pragma once
// A failure reported by the primary network: a code and a message.
#include <string>

namespace vorn {

struct AdError {
    static constexpr int kInternalError = 0;
    static constexpr int kInvalidRequest = 1;
    static constexpr int kNetworkError = 2;
    static constexpr int kNoFill = 3;
    static constexpr int kTimeout = 4;
    static constexpr int kAlreadyUsed = 5;  // a full-screen ad is shown at most once
    static constexpr int kAlreadyShowing = 6;  // another full-screen ad is on screen
    static constexpr int kNotReady = 7;

    int code = kInternalError;
    std::string message;

    std::string ToString() const { return "code " + std::to_string(code) + ": " + message; }
};

}  // namespace vorn
