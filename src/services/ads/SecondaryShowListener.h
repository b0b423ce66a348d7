#pragma once
// Hears how a placement show of the secondary network went.
#include <string>
#include <string_view>

namespace vorn {

enum class SecondaryShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError
};

constexpr std::string_view SecondaryShowErrorName(SecondaryShowError e) {
    switch (e) {
        case SecondaryShowError::NotInitialized: return "NotInitialized";
        case SecondaryShowError::NotReady: return "NotReady";
        case SecondaryShowError::VideoPlayerError: return "VideoPlayerError";
        case SecondaryShowError::InvalidArgument: return "InvalidArgument";
        case SecondaryShowError::NoConnection: return "NoConnection";
        case SecondaryShowError::AlreadyShowing: return "AlreadyShowing";
        case SecondaryShowError::InternalError: return "InternalError";
    }
    return "InternalError";
}

// How a show ended: watched to the end, skipped, or closed some other way (left the app, the
// player dismissed it without the network knowing more).
enum class ShowCompletionState { Completed, Skipped, Unknown };

constexpr std::string_view ShowCompletionStateName(ShowCompletionState s) {
    switch (s) {
        case ShowCompletionState::Completed: return "Completed";
        case ShowCompletionState::Skipped: return "Skipped";
        case ShowCompletionState::Unknown: return "Unknown";
    }
    return "Unknown";
}

class SecondaryShowListener {
public:
    virtual ~SecondaryShowListener() = default;
    virtual void OnSecondaryAdsShowFailure(const std::string& adUnitId, SecondaryShowError error,
                                           const std::string& message) = 0;
    virtual void OnSecondaryAdsShowStart(const std::string& adUnitId) = 0;
    virtual void OnSecondaryAdsShowClick(const std::string& adUnitId) = 0;
    virtual void OnSecondaryAdsShowComplete(const std::string& adUnitId, ShowCompletionState state) = 0;
};

}  // namespace vorn
