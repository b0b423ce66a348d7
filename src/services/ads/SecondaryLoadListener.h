/*
 * Pairs the reasons a load can fail with a compile-time name lookup and a callback interface. Both
 * callbacks carry the ad unit id, so one listener can follow the loads of several units.
 */
#pragma once
// Hears how a placement load of the secondary network ended.
#include <string>
#include <string_view>

namespace vorn {

enum class SecondaryLoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };

constexpr std::string_view SecondaryLoadErrorName(SecondaryLoadError e) {
    switch (e) {
        case SecondaryLoadError::Unknown: return "Unknown";
        case SecondaryLoadError::InitializeFailed: return "InitializeFailed";
        case SecondaryLoadError::InternalError: return "InternalError";
        case SecondaryLoadError::InvalidArgument: return "InvalidArgument";
        case SecondaryLoadError::NoFill: return "NoFill";
        case SecondaryLoadError::Timeout: return "Timeout";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. The switch has no
    // default, so a compiler can warn when a new enumerator has no name.
    return "Unknown";
}

class SecondaryLoadListener {
public:
    virtual ~SecondaryLoadListener() = default;
    virtual void OnSecondaryAdsAdLoaded(const std::string& adUnitId) = 0;
    virtual void OnSecondaryAdsFailedToLoad(const std::string& adUnitId, SecondaryLoadError error,
                                            const std::string& message) = 0;
};

}  // namespace vorn
