/*
 * Carries the result of an initialisation back through an interface with one method for success
 * and one for failure, the latter with an error kind that can be printed by name.
 */
#pragma once
// Hears how the secondary network's initialisation ended.
#include <string>
#include <string_view>

namespace vorn {

enum class SecondaryInitError { Unknown, InternalError, InvalidArgument, NoConnection };

constexpr std::string_view SecondaryInitErrorName(SecondaryInitError e) {
    switch (e) {
        case SecondaryInitError::Unknown: return "Unknown";
        case SecondaryInitError::InternalError: return "InternalError";
        case SecondaryInitError::InvalidArgument: return "InvalidArgument";
        case SecondaryInitError::NoConnection: return "NoConnection";
    }
    // A value outside the enumerators reads the same as Unknown.
    return "Unknown";
}

class SecondaryInitializationListener {
public:
    virtual ~SecondaryInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(SecondaryInitError error, const std::string& message) = 0;
};

}  // namespace vorn
