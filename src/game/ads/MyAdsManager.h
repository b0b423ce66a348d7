#pragma once
// The one ad manager of the game: mediates between the primary network (standard banner, second
// banner, interstitial, rewarded video, rewarded interstitial, app-open ad) and the secondary
// network (an interstitial and a rewarded placement).
//
// Lifetime: a behaviour of the first scene. The first manager created registers itself in
// `instance` and survives every scene load for the rest of the process; a later one destroys its
// own object. It owns the ad objects it holds (shared pointers); the networks keep only weak ones.
// Everything runs on the main thread: network events come through the engine's dispatcher, every
// delay is a timed routine on the real-time clock.
//
// Rewards. The callbacks of callers are class-wide, so only one rewarded video and one rewarded
// interstitial can be pending; a new request replaces them. Each install gets a new number, and a
// shown ad remembers the number it was shown for: a reward reaches only the callback that was
// installed when its ad went on screen, at most once per shown ad, however often (or late) the
// network reports it.
//
// Sections of the implementation: creation and ids · start-up · shared rules · interstitials ·
// rewarded video · rewarded interstitial · banners · app-open ad · secondary listener.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/objects/Behaviour.h"
#include "game/ads/AdPriority.h"
#include "game/ads/AdType.h"
#include "game/ads/adaptiveBanner.h"
#include "services/ads/AdPosition.h"
#include "services/ads/AppOpenAd.h"
#include "services/ads/BannerView.h"
#include "services/ads/InterstitialAd.h"
#include "services/ads/RewardedAd.h"
#include "services/ads/RewardedInterstitialAd.h"
#include "services/ads/ScreenOrientation.h"
#include "services/ads/SecondaryInitializationListener.h"
#include "services/ads/SecondaryLoadListener.h"
#include "services/ads/SecondaryShowListener.h"

namespace vorn {

class PrimaryAdNetwork;
class SecondaryAdNetwork;

class MyAdsManager final : public Behaviour,
                           public SecondaryInitializationListener,
                           public SecondaryLoadListener,
                           public SecondaryShowListener {
public:
    using Callback = std::function<void()>;

    // Memory tiers (MB): up to 2048 picks the _Two ids; the tiers split at 2560 and 3584.
    static constexpr int kTwoGbIds = 2048;
    static constexpr int kMiddleTier = 2560;
    static constexpr int kTopTier = 3584;
    // A secondary show the network never answered stops blocking the next one after this long.
    static constexpr double kSecondaryShowTimeout = 120;
    // A rewarded format whose load failed is asked again at most this many times in a row, the
    // n-th time after its first delay times 2^(n-1); a successful load starts the count again.
    static constexpr int kRewardedRetries = 4;
    // A reward the network reports up to this long (real time) after its ad closed still pays:
    // networks may deliver the close first.
    static constexpr double kLateRewardGrace = 1.0;
    // The second banner comes only on a screen where its box leaves at least this share of the
    // width beside it, or of the height (less the ad space) above or below it, to the screen's own
    // panel; on a smaller or squarer screen that panel would shrink past use.
    static constexpr float kBoxRoom = 0.35f;

    // ---- designer values and state, in declaration order ----
    AdType adType = AdType::TestAds;
    AdPriority adPriority = AdPriority::Primary;
    AdPosition bannerPosition = AdPosition::Bottom;
    std::string primaryInterstitalId;
    std::string primaryBannerId;
    std::string primaryRewardedId;
    std::string primaryRewardedInterstitalId;
    std::shared_ptr<InterstitialAd> primaryInterstitial;
    std::shared_ptr<BannerView> primaryBannerView;
    std::shared_ptr<RewardedAd> primaryRewardBasedVideo;
    std::shared_ptr<RewardedInterstitialAd> rewardedInterstitialAd;
    std::shared_ptr<AppOpenAd> primaryOpenAppAd;
    std::string primaryInterstitalId_Two;
    std::string primaryBannerId_Two;
    std::string primaryInterstitalId_Greater;
    std::string primaryBannerId_Greater;
    std::string primaryAdaptiveId;
    std::string primaryAdaptiveTwoGb;
    AdPosition adaptiveBannerPosition = AdPosition::BottomLeft;
    adaptiveBanner _BannerType = adaptiveBanner::Adaptive;
    std::shared_ptr<BannerView> adaptiveBannerView;
    std::string primaryOpenAppAdsId;
    ScreenOrientation appOpenOrientation = ScreenOrientation::LandscapeLeft;
    std::string secondaryId;
    // Empty when the designer data has no placement: the secondary network is then never asked.
    std::optional<std::string> secondaryInterstitalId;
    std::optional<std::string> secondaryRewardedId;
    bool isShowBannerAfterCallBack = true;
    bool isBannerShowing = false;
    bool isAdaptiveBannerShowing = false;
    bool isShowingAd = false;
    const WaitRealSeconds constantDelay_Zero_Two{0.2};
    const WaitRealSeconds adsDelay_Zero_Six{0.6};
    int bannerRecheckCounter = 0;
    int interRecheckCounter = 0;
    int primaryVedioCheckCount = 0;
    int secondaryInterstitialLoadCount = 0;
    int secondaryVideoLoadCount = 0;
    int adaptiveCount = 0;
    int rewardedInterstitialRequestCount = 0;
    int appOpenAdLoadCount = 0;
    int rewardedInterstitialLoadCount = 0;  // rewarded interstitial load failures in a row
    // The least play, in seconds, between the end of one full-screen ad and the next interstitial
    // or app-open ad (see FullScreenAdAllowed).
    double fullScreenAdInterval = 60;
    // The per-user key whose non-zero value says the player agreed to ads; empty when the build
    // asks for no consent. Until then no network is started and no ad of any kind is shown.
    std::string consentKey;

    // ---- class-wide ----
    static inline Ref<MyAdsManager> instance;
    // Set while a recorded run is watched, and until the next play of a level begins: no
    // interstitial, banner or app-open ad shows (each asks is logged and dropped).
    static inline bool heldForReplay = false;
    static inline bool AdsForThreeGB = false;
    static inline bool AdsForAboveThree = false;
    static inline Callback onRewardedVideoAdsCompleteAction;
    static inline Callback onRewardedInterstitialCompleteAction;
    static inline Callback onRewardedInterstitialSkipAction;

    // The live manager, looked up in the loaded scenes when none is registered; may be empty.
    static MyAdsManager* Instance();

    // ---- core ----
    bool isInternetAvailble() const;
    bool ConsentGiven() const;
    // The primary network answered its initialisation: ads can come in this run.
    bool initialised() const { return initialised_; }
    // Whether the second banner's box leaves room (kBoxRoom) on the current screen.
    bool AdaptiveBannerFits() const;
    // Frequency cap. Play is real time while the time scale is above 0 (a paused level and the
    // time an ad is on screen do not count; menus do). An interstitial or app-open ad needs
    // fullScreenAdInterval seconds of play since the last full-screen ad of any kind ended (or
    // since one failed to show, the time before it counting again); the first of the run needs
    // none. Rewarded ads the player asked for are never held back, and they count as full-screen
    // ads, so nothing follows one straight away.
    bool FullScreenAdAllowed() const;
    double playSinceFullScreenAd() const { return playSeconds_; }
    void SetAdIds();
    void setUpDeviceData();
    void InitializeAds();
    void OnInitializationComplete() override;
    void OnInitializationFailed(SecondaryInitError error, const std::string& message) override;

    // ---- interstitials ----
    void ShowInterstitialAds();
    bool isInterstitialAdsLoaded() const;
    void RequestPrimaryInterstitial();
    void ShowPrimaryInterstitial();
    bool isprimaryInterstitialLoaded() const;
    bool isSecondaryInterstitialReady() const;
    void loadSecondaryInterstitial();

    // ---- rewarded video and rewarded interstitial ----
    void ShowRewardedVideo(Callback rewardedFuction);
    bool IsRewardedVideoesAvailable() const;
    void ShowRewardedInterstitialAd(Callback RewardFuction, Callback skipFunction);
    bool isRewardedInterstitialAdReady() const;
    void RequestPrimaryRewardedVideo();
    bool IsPrimaryRewardedVideoAvailable() const;
    bool isSecondaryVideoReady() const;
    void loadSecondaryRewardedVideo();
    void RequestPrimaryRewardedInterstitial();
    void unloadingActionsOnSKip();

    // ---- banners ----
    void RequestAndShowPrimaryBanner(AdPosition _adPosition);
    void RequestCallPrimaryBanner();
    void ShowPrimaryBanner();
    void HidePrimaryBanner();
    static bool HeldForReplay(const char* what);
    void RequestAdaptiveBanner();
    void showAdaptiveBanner();
    void hideAdaptiveBanner();

    // ---- app-open ad ----
    void LoadOpenAppAd();
    void ShowOpenAppAdIfAvailable();
    bool IsOpenAppAdAvailable() const { return primaryOpenAppAd != nullptr; }

    // ---- secondary network listener ----
    void OnSecondaryAdsAdLoaded(const std::string& adUnitId) override;
    void OnSecondaryAdsFailedToLoad(const std::string& adUnitId, SecondaryLoadError error,
                                    const std::string& message) override;
    void OnSecondaryAdsShowFailure(const std::string& adUnitId, SecondaryShowError error,
                                   const std::string& message) override;
    void OnSecondaryAdsShowStart(const std::string& adUnitId) override;
    void OnSecondaryAdsShowClick(const std::string& adUnitId) override;
    void OnSecondaryAdsShowComplete(const std::string& adUnitId, ShowCompletionState showCompletionState) override;

    // The number of the installed rewarded-video callback and of the installed pair of
    // rewarded-interstitial callbacks; raised by every install.
    static std::uint64_t rewardedVideoActionNumber() { return videoActionNumber_; }
    static std::uint64_t rewardedInterstitialActionNumber() { return interstitialActionNumber_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // ---- timed routines (all on the real-time clock) ----
    Routine StartUp();
    Routine RequestPrimaryAds();
    Routine loadSecondaryAds();
    Routine DelayRequestPrimaryInterstitial(double time);
    Routine delayReqtPrimaryInterstitial();
    Routine ShowInterstitialDelay();
    Routine ReqtInterstitialDelay();
    Routine delayLoadSecondaryInterstitial(double time);
    Routine ShowSecondaryInterstitial();
    Routine delayRqtPrimaryVideo();
    Routine delayLoadPrimaryVideo(double time);
    Routine ShowPrimaryRewardedVideo();
    Routine DelayDestoryPrimaryVideo(std::weak_ptr<RewardedAd> video, bool reload);
    Routine delayRewardOnComplete(double time, std::uint64_t action);
    Routine delayUnloadCompleteAction(double time, std::uint64_t action);
    Routine delayLoadSecondaryVideo(double time);
    Routine ShowSecondaryRewardedVideo();
    Routine delayShowRewardInterstitial();
    Routine onRewardedInterstitialCompleteEventDelayed(double time, std::uint64_t action);
    Routine onRewardedInterstitialSkippedEventDelayed(double time, std::uint64_t action);
    Routine unloadRewardedInterstitialAction(double time, std::uint64_t action);
    Routine RewardedInterstitialDelayLoad(double time);
    Routine ShowBannerRountine();
    Routine delayRequestBanner(double time);
    Routine delayRquestAdaptiveOnCallBacks();
    Routine delayLoadAppOpen();

    // ---- primary network event handlers ----
    void HandleOnInterstitalLoaded(InterstitialAd& sender, const AdEventArgs& args);
    void HandleOnInterstitialFailedToLoad(InterstitialAd& sender, const AdError& error);
    void HandleOnInterstitialClosed(InterstitialAd& sender, const AdEventArgs& args);
    void HandleRewardedAdLoaded(RewardedAd& sender, const AdEventArgs& args);
    void HandlePrimaryRewardedFailedToLoad(RewardedAd& sender, const AdError& error);
    void HandlePrimaryEarnedReward(RewardedAd& sender, const Reward& reward);
    void HandlePrimaryRewardedAdClosed(RewardedAd& sender, const AdEventArgs& args);
    void HandlePrimaryRewardedAdFailedToShow(RewardedAd& sender, const AdError& error);
    void adLoadCallback(std::shared_ptr<RewardedInterstitialAd> ad, const std::optional<AdError>& error);
    void userEarnedRewardCallback(const Reward& reward);
    void HandleAdFailedToPresent(RewardedInterstitialAd& sender, const AdError& error);
    void HandleAdDidPresent(RewardedInterstitialAd& sender, const AdEventArgs& args);
    void HandleAdDidDismiss(RewardedInterstitialAd& sender, const AdEventArgs& args);
    void HandleRewardedPaidEvent(RewardedInterstitialAd& sender, const AdValue& value);
    void HandleOnPrimaryBannerLoaded(BannerView& sender, const AdEventArgs& args);
    void HandleOnPrimaryBannerFailedToLoad(BannerView& sender, const AdError& error);
    void HandlePrimaryBannerClosed(BannerView& sender, const AdEventArgs& args);
    void HandleAdLoaded(BannerView& sender, const AdEventArgs& args);
    void HandleAdFailedToLoad(BannerView& sender, const AdError& error);
    void HandleAdOpened(BannerView& sender, const AdEventArgs& args);
    void HandleAdClosed(BannerView& sender, const AdEventArgs& args);
    void HandleAdLeftApplication(BannerView& sender, const AdEventArgs& args);
    void HandleAdDidDismissFullScreenContent(AppOpenAd& sender, const AdEventArgs& args);
    void HandleAdFailedToPresentFullScreenContent(AppOpenAd& sender, const AdError& error);
    void HandleAdDidPresentFullScreenContent(AppOpenAd& sender, const AdEventArgs& args);
    void HandleAdDidRecordImpression(AppOpenAd& sender, const AdEventArgs& args);
    void HandlePaidEvent(AppOpenAd& sender, const AdValue& value);

    // ---- plumbing ----
    PrimaryAdNetwork* Primary() const;
    SecondaryAdNetwork* Secondary() const;
    void Run(Routine routine, std::string_view name);
    // Wraps a handler so it reaches this manager only while it lives.
    template <class... Args>
    std::function<void(Args...)> Bind(void (MyAdsManager::*handler)(Args...));
    bool AppOpenAllowed() const;
    static void ResetClassState();
    static void Fire(Callback callback, const char* what);
    static double RetryDelay(double first, int attempt);
    // The frequency cap's clock: a full-screen ad goes on screen, and it ended (shown) or could
    // not be shown (the play before it counts again).
    void FullScreenAdBegins();
    void FullScreenAdEnds(bool shown);
    // The game stands while a full-screen ad is on screen (Time's hold, the audio paused), and
    // goes on as it was when the ad ends.
    void HoldGame();
    void ReleaseGame();

    // Who a shown ad rewards, and which of its events were already taken.
    struct ShownAd {
        std::weak_ptr<void> ad;  // the primary ad object (empty for a secondary placement)
        std::uint64_t action = 0;  // the callback number it was shown for
        bool rewarded = false;  // its first reward was taken
        bool ended = false;  // its close, dismissal or failure was taken
        bool active = false;  // a secondary show waiting for its answer
        double since = 0;  // real time of the show
        double endedAt = 0;  // real time its close was taken
        double timeScale = 1;  // the game's time scale when it went on screen
        bool Is(const void* sender) const { return !ended && ad.lock().get() == sender; }
    };
    ShownAd shownVideo_;  // primary rewarded video
    ShownAd shownRewardedInterstitial_;  // rewarded interstitial
    ShownAd secondaryVideoShow_;  // secondary rewarded placement
    ShownAd secondaryInterstitialShow_;  // secondary interstitial placement
    std::weak_ptr<InterstitialAd> interstitialEnded_;  // its close or retried failure was taken
    std::uint64_t rewardedInterstitialLoad_ = 0;  // only the latest load's answer counts
    std::uint64_t appOpenLoad_ = 0;
    // The primary network answered its initialisation. Until then (for the whole run when the
    // device was offline at that moment) nothing is shown and nothing counts as ready, the
    // secondary placements included.
    bool initialised_ = false;
    mutable bool reportedMissingNetwork_ = false;
    bool rewardedInterstitialLoading_ = false;
    // Frequency cap: play since the last full-screen ad, and whether there was one this run; the
    // values before the ad on screen now, put back if it fails to show.
    double playSeconds_ = 0;
    bool fullScreenSeen_ = false;
    double playBeforeShow_ = 0;
    bool seenBeforeShow_ = false;
    bool fullScreenOnScreen_ = false;
    bool holding_ = false;  // this manager put the hold on
    bool audioPausedBeforeHold_ = false;

    static inline std::uint64_t videoActionNumber_ = 0;
    static inline std::uint64_t interstitialActionNumber_ = 0;
};

}  // namespace vorn
