#pragma once
// The simulated primary network: every format of PrimaryAdNetwork, driven by the settings of an
// AdSimulator (fill, latency, show outcome, duplicated, reordered and late events).
//
// Unit ids take the form "pa-app-pub-<16 digits>/<10 digits>"; the publisher 0000000000000000
// is the test publisher, whose ids the network publishes per format. Anything else fails to load
// as an invalid request. Loads while the device is offline fail as network errors.
//
// Timeline of a show (D is the format's duration): the ad goes on screen at once; completed: the
// reward (rewarded formats) at D, or at reward_at, and the close at D + 0.5 s; skipped or closed:
// the close at D / 2 without reward; failed: a failure to show on the next frame and nothing on
// screen. Reordering moves the reward to just after the close; lateness delays any event by up to
// late_by seconds.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/Device.h"
#include "services/ads/AdSimulator.h"
#include "services/ads/PrimaryAdNetwork.h"

namespace vorn {

// A banner on screen now: where it is (bottom-left origin, pixels, as the engine's screen
// rectangles) and what it shows.
struct ShownBanner {
    std::string unitId;
    Rect rect;
    bool test = false;
};

class SimPrimaryAdNetwork final : public PrimaryAdNetwork {
public:
    static constexpr std::string_view kUnitPrefix = "pa-app-pub-";
    static constexpr std::string_view kTestPublisher = "0000000000000000";
    // Banner sizes are in units of a 360-unit-high screen.
    static constexpr float kUnitsPerScreenHeight = 360;

    static bool IsUnitId(std::string_view id);
    static bool IsTestUnitId(std::string_view id);

    explicit SimPrimaryAdNetwork(std::shared_ptr<AdSimulator> simulator);
    ~SimPrimaryAdNetwork() override;

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    bool isInitialized() const override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;
    void LoadRewardedInterstitialAd(const std::string& unitId, const AdRequest& request,
                                    RewardedInterstitialLoaded onLoaded) override;
    void LoadAppOpenAd(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                       AppOpenLoaded onLoaded) override;
    std::string TestUnitId(AdFormat format) const override;
    nlohmann::ordered_json State() const override;
    // The banners a window draws: loaded, shown and not destroyed, in the order they were made.
    std::vector<ShownBanner> VisibleBanners() const;

    AdSimulator& simulator() const { return *simulator_; }
    // Views not destroyed and still held by someone, in creation order.
    std::vector<std::shared_ptr<BannerView>> banners() const;

    struct Registry;

private:
    std::shared_ptr<AdSimulator> simulator_;
    std::shared_ptr<Registry> registry_;
};

}  // namespace vorn
