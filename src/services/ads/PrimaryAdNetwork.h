#pragma once
// The primary ad network: banners, interstitials, rewarded videos, rewarded interstitials and
// app-open ads, addressed by unit ids of the form "pa-app-pub-<16 digits>/<10 digits>".
//
// Every callback and event reaches the game on the main thread, on a later frame than the call
// that caused it. The network publishes one test unit id per format; live ids are designer data.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "services/ads/AdFormat.h"
#include "services/ads/AdRequest.h"
#include "services/ads/AppOpenAd.h"
#include "services/ads/BannerView.h"
#include "services/ads/InitializationStatus.h"
#include "services/ads/InterstitialAd.h"
#include "services/ads/RewardedAd.h"
#include "services/ads/RewardedInterstitialAd.h"
#include "services/ads/ScreenOrientation.h"

namespace vorn {

class PrimaryAdNetwork {
public:
    using RewardedInterstitialLoaded =
        std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const std::optional<AdError>& error)>;
    using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>& error)>;

    virtual ~PrimaryAdNetwork() = default;

    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    virtual bool isInitialized() const = 0;

    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) = 0;
    // These two formats exist only once loaded: the callback gets the ad or the error.
    virtual void LoadRewardedInterstitialAd(const std::string& unitId, const AdRequest& request,
                                            RewardedInterstitialLoaded onLoaded) = 0;
    virtual void LoadAppOpenAd(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                               AppOpenLoaded onLoaded) = 0;

    // The published test unit id of a format.
    virtual std::string TestUnitId(AdFormat format) const = 0;

    // What the network displays and holds: banners with their screen rectangles, the full-screen
    // ad on screen with its countdown, the loaded ads. For the `state` output and the window.
    virtual nlohmann::ordered_json State() const = 0;
};

}  // namespace vorn
