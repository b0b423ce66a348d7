/*
 * Runs the game's banners, interstitials, rewarded ads and app-open ad over a primary and a
 * secondary network. StartUp waits for consent and initialises the primary network, then
 * RequestPrimaryAds loads what the device's memory tier allows. A full-screen show calls
 * FullScreenAdBegins, which holds the game, and the ad's closing or failure event calls
 * FullScreenAdEnds, which releases it. Waits lie between request, show and event, so state is
 * tested again after a wait, and running numbers such as videoActionNumber_ tie a late answer to
 * the request it belongs to.
 */
#include "game/ads/MyAdsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/log/Guarded.h"
#include "engine/storage/KeyValueStore.h"
#include "game/ads/AdSafeArea.h"
#include "game/ads/AdsRemoteConfigManager.h"
#include "game/ads/AdsText.h"
#include "services/ads/AdServices.h"
#include "services/ads/PrimaryAdNetwork.h"
#include "services/ads/SecondaryAdNetwork.h"

namespace vorn {

// ================================================================================================
// creation and ids
// ================================================================================================

MyAdsManager* MyAdsManager::Instance() {
    // Searches for a manager when none has registered yet, for instance before its Awake ran, and
    // keeps the one found across scene loads. It creates none, so the result can be null.
    if (!instance) {
        if (auto* found = FindObjectOfType<MyAdsManager>()) {
            instance = found;
            DontDestroyOnLoad(found->gameObject());
        }
    }
    return instance.get();
}

// Raising both numbers makes a reward, skip or clean-up routine that is still waiting see a number
// other than its own, so it leaves the callbacks alone. The tier flags stay false until
// setUpDeviceData runs again, which shuts off the ad kinds bound to a tier in the meantime.
void MyAdsManager::ResetClassState() {
    AdsForThreeGB = false;
    AdsForAboveThree = false;
    onRewardedVideoAdsCompleteAction = nullptr;
    onRewardedInterstitialCompleteAction = nullptr;
    onRewardedInterstitialSkipAction = nullptr;
    ++videoActionNumber_;
    ++interstitialActionNumber_;
}

// When Instance() found this object before its Awake ran, the slot already holds it. Then neither
// branch applies: the object is kept and the class state is left as it is.
void MyAdsManager::Awake() {
    if (!instance) {
        instance = this;
        ResetClassState();  // a fresh run: nothing of an earlier engine's manager carries over
        DontDestroyOnLoad(gameObject());
    } else if (instance.get() != this) {
        Destroy(&gameObject());
    }
    SetAdIds();
}

void MyAdsManager::Start() {
    // A duplicate is on its way out and must not start anything.
    if (instance.get() != this) return;
    Run(StartUp(), "MyAdsManager.StartUp");
}

// FullScreenAdAllowed compares playSeconds_ with fullScreenAdInterval. Unscaled time is added, so
// slow motion counts at full speed.
void MyAdsManager::Update() {
    // The frequency cap's play clock: real time while the game runs (not paused).
    if (Time::timeScale() > 0) playSeconds_ += Time::unscaledDeltaTime();
}

// Only the registered manager cleans up; a duplicate going away must not clear the shared
// callbacks. The game is released first, because the closing event that would otherwise release it
// can no longer reach this object.
void MyAdsManager::OnDestroy() {
    if (instance.get() != this) return;
    if (fullScreenOnScreen_) ReleaseGame();
    // Nothing may reach this object once it is gone: forget it as a listener, drop the ads.
    if (auto* s = Secondary()) s->ForgetListener(this);
    for (auto* view : {primaryBannerView.get(), adaptiveBannerView.get()})
        if (view) view->Destroy();
    if (primaryInterstitial) primaryInterstitial->Destroy();
    if (primaryRewardBasedVideo) primaryRewardBasedVideo->Destroy();
    if (rewardedInterstitialAd) rewardedInterstitialAd->Destroy();
    if (primaryOpenAppAd) primaryOpenAppAd->Destroy();
    ResetClassState();
}

// Returns null when no primary network is installed, so callers test the result before using it.
// The warning is logged once, not on each request.
PrimaryAdNetwork* MyAdsManager::Primary() const {
    PrimaryAdNetwork* p = AdServices::Primary();
    if (!p && !reportedMissingNetwork_) {
        reportedMissingNetwork_ = true;
        Log::warning("ads: no primary ad network is installed; no ads this run");
    }
    return p;
}

// Can be null as well, but without a warning; callers either skip the step or report a show
// failure themselves.
SecondaryAdNetwork* MyAdsManager::Secondary() const { return AdServices::Secondary(); }

void MyAdsManager::Run(Routine routine, std::string_view name) { StartRoutine(std::move(routine), name); }

// Wraps a member function as an event listener. The Ref is read when the event arrives, so an
// event that outlives this manager does nothing. Handlers that change state also compare the
// sender with the ad held or shown now, since an ad already replaced can still report.
template <class... Args>
std::function<void(Args...)> MyAdsManager::Bind(void (MyAdsManager::*handler)(Args...)) {
    Ref<MyAdsManager> self(this);
    return [self, handler](Args... args) {
        if (MyAdsManager* m = self.get()) Guarded("ad event", [&] { (m->*handler)(args...); });
    };
}

// An empty callback is skipped, so callers may pass one without testing it.
void MyAdsManager::Fire(Callback callback, const char* what) {
    if (callback) Guarded(what, callback);
}

// Doubles with each attempt: a first delay of 0.6 gives 0.6, 1.2 and 2.4 s for attempts 1, 2 and
// 3. An attempt of 0 or less counts as 1.
double MyAdsManager::RetryDelay(double first, int attempt) { return first * std::pow(2.0, std::max(0, attempt - 1)); }

// With no consentKey set, consent counts as given. Otherwise the stored number decides, and a key
// not stored yet reads as 0, which means no. It is read anew on each call, so the wait in StartUp
// ends once the answer is stored.
bool MyAdsManager::ConsentGiven() const { return consentKey.empty() || PlayerPrefs::GetInt(consentKey, 0) != 0; }

// The first full-screen ad needs no play time before it. After that, playSeconds_ has to reach
// fullScreenAdInterval, and reaching it exactly is enough.
bool MyAdsManager::FullScreenAdAllowed() const { return !fullScreenSeen_ || playSeconds_ >= fullScreenAdInterval; }

// The play clock is copied before it is zeroed, so that FullScreenAdEnds(false) can give it back.
// A second begin while an ad is on screen keeps the first copy and does not hold the game again.
void MyAdsManager::FullScreenAdBegins() {
    if (!fullScreenOnScreen_) {
        playBeforeShow_ = playSeconds_;
        seenBeforeShow_ = fullScreenSeen_;
        HoldGame();
    }
    fullScreenOnScreen_ = true;
    fullScreenSeen_ = true;
    playSeconds_ = 0;
}

// An end without a begin is ignored, so a repeated event releases and resets nothing. If 90 s had
// been played before a show that failed, the clock returns to 90 s plus what has run since, and
// fullScreenSeen_ to its earlier value: the failed show does not count for the frequency cap.
void MyAdsManager::FullScreenAdEnds(bool shown) {
    if (!fullScreenOnScreen_) return;
    fullScreenOnScreen_ = false;
    ReleaseGame();
    if (shown) {
        playSeconds_ = 0;
    } else {
        playSeconds_ += playBeforeShow_;
        fullScreenSeen_ = seenBeforeShow_;
    }
}

// If something else already holds time, holding_ stays false, and ReleaseGame will not end a hold
// that was not taken here.
void MyAdsManager::HoldGame() {
    // The ad has the screen and the player's hands: the level stands under it (physics, scaled
    // waits, the level clock) and its sounds stop, whatever the game sets meanwhile. It stands
    // until the ad's end is heard, however long the player leaves it on screen.
    if (Time::held()) return;
    Time::SetHeld(true);
    // The earlier pause state is remembered, so sound that was already paused before the ad stays
    // paused after it.
    audioPausedBeforeHold_ = AudioListener::pause();
    AudioListener::SetPause(true);
    holding_ = true;
}

void MyAdsManager::ReleaseGame() {
    if (!holding_) return;
    holding_ = false;
    Time::SetHeld(false);
    AudioListener::SetPause(audioPausedBeforeHold_);
}

bool MyAdsManager::isInternetAvailble() const {
    return Application::internetReachability() != NetworkReachability::NotReachable;
}

// Called from Awake, ahead of the start-up delays, so the ids are in place before StartUp requests
// anything. For live ads above kTwoGbIds the adaptive id is not assigned and keeps its designer
// value. For test ads without a primary network, all the ids keep theirs.
void MyAdsManager::SetAdIds() {
    int memory = SystemInfo::systemMemorySize();
    switch (adType) {
        case AdType::LiveAds:
            if (memory <= kTwoGbIds) {
                primaryInterstitalId = primaryInterstitalId_Two;
                primaryBannerId = primaryBannerId_Two;
                primaryAdaptiveId = primaryAdaptiveTwoGb;
            } else {
                primaryInterstitalId = primaryInterstitalId_Greater;
                primaryBannerId = primaryBannerId_Greater;
            }
            break;
        case AdType::TestAds: {
            PrimaryAdNetwork* p = Primary();
            if (!p) break;
            primaryInterstitalId = p->TestUnitId(AdFormat::Interstitial);
            primaryBannerId = p->TestUnitId(AdFormat::Banner);
            primaryRewardedId = p->TestUnitId(AdFormat::Rewarded);
            primaryOpenAppAdsId = p->TestUnitId(AdFormat::AppOpen);
            primaryAdaptiveId = p->TestUnitId(AdFormat::Banner);
            primaryRewardedInterstitalId = p->TestUnitId(AdFormat::RewardedInterstitial);
            break;
        }
        default: break;  // not a member: the designer values stay
    }
}

// Two separate comparisons of the same memory figure, so a device above both limits has both flags
// set. Code that treats the middle tier differently has to test AdsForAboveThree first, as
// ShowRewardedVideo does.
void MyAdsManager::setUpDeviceData() {
    int memory = SystemInfo::systemMemorySize();
    AdsForThreeGB = memory > kMiddleTier;
    AdsForAboveThree = memory > kTopTier;
}

// ================================================================================================
// start-up
// ================================================================================================

Routine MyAdsManager::StartUp() {
    // The tier flags are set before the wait for consent, which lasts as long as the player takes
    // to answer. Once consent is there, two more real seconds pass before the network is
    // initialised.
    co_await constantDelay_Zero_Two;
    setUpDeviceData();
    // Nothing of the networks starts before the player has agreed to ads.
    if (!ConsentGiven()) co_await WaitUntil([this] { return ConsentGiven(); });
    co_await WaitRealSeconds(2.0);
    InitializeAds();
}

void MyAdsManager::InitializeAds() {
    // Offline now means no ads for the whole run: there is no later attempt.
    if (!isInternetAvailble()) return;
    PrimaryAdNetwork* p = Primary();
    if (!p) return;
    Ref<MyAdsManager> self(this);
    p->Initialize([self](const InitializationStatus&) {
        MyAdsManager* m = self.get();
        if (!m) return;
        // Set by the primary network's answer, yet it also gates isSecondaryInterstitialReady and
        // isSecondaryVideoReady, so the secondary placements do not count as ready before it.
        m->initialised_ = true;
        Log::info("Initialized");
        m->Run(m->RequestPrimaryAds(), "RequestPrimaryAds");
    });
}

// Spreads the first requests out with waits instead of sending them together. The lowest tier gets
// the banner and an interstitial and stops at co_return. The middle tier also loads the app-open
// ad and a rewarded interstitial, and the top tier adds the primary rewarded video and the
// secondary network.
Routine MyAdsManager::RequestPrimaryAds() {
    co_await constantDelay_Zero_Two;
    if (AdsForThreeGB) {
        LoadOpenAppAd();
        co_await adsDelay_Zero_Six;
        co_await adsDelay_Zero_Six;
        RequestPrimaryRewardedInterstitial();
        co_await adsDelay_Zero_Six;
    }
    RequestAndShowPrimaryBanner(bannerPosition);
    co_await adsDelay_Zero_Six;
    RequestPrimaryInterstitial();
    co_await adsDelay_Zero_Six;
    if (!AdsForThreeGB && !AdsForAboveThree) co_return;
    co_await adsDelay_Zero_Six;
    if (AdsForAboveThree) {
        RequestPrimaryRewardedVideo();
        co_await adsDelay_Zero_Six;
        if (SecondaryAdNetwork* s = Secondary()) s->Initialize(secondaryId, adType == AdType::TestAds, this);
        co_await adsDelay_Zero_Six;
    }
    co_await adsDelay_Zero_Six;
    // Comes last, so the app-open ad requested at the start has had all the waits in between to
    // arrive. If it has not arrived, nothing is shown.
    ShowOpenAppAdIfAvailable();
}

// Answer to the Initialize call in RequestPrimaryAds, which passes this object as the listener.
// The start-up loads of both secondary placements begin here, one after the other.
void MyAdsManager::OnInitializationComplete() {
    Log::info("Secondary Ads initialization complete.");
    if (AdsForAboveThree) Run(loadSecondaryAds(), "loadSecondaryAds");
}

void MyAdsManager::OnInitializationFailed(SecondaryInitError error, const std::string& message) {
    Log::info("Secondary Ads Initialization Failed: " + std::string(SecondaryInitErrorName(error)) + " - " + message);
}

Routine MyAdsManager::loadSecondaryAds() {
    co_await constantDelay_Zero_Two;
    loadSecondaryInterstitial();
    co_await adsDelay_Zero_Six;
    loadSecondaryRewardedVideo();
}

// ================================================================================================
// interstitials
// ================================================================================================

bool MyAdsManager::HeldForReplay(const char* what) {
    // Asked first by the interstitial, primary banner and app-open entry points; the rewarded ones
    // do not ask it. A true answer tells the caller to stop, and the log line names what was held
    // back.
    if (!heldForReplay) return false;
    Log::info(std::string("ads: ") + what + " held back: a replay is watched");
    return true;
}

// Shows from one network: adPriority names the one tried first, and the other is used when that
// one has nothing ready. When neither is ready, nothing is shown this time and both are asked to
// load, the preferred one after 0.2 s and the other after 0.6 s.
void MyAdsManager::ShowInterstitialAds() {
    if (HeldForReplay("interstitial")) return;
    if (!isInternetAvailble() || !ConsentGiven()) return;
    // Held back by the frequency cap, an interstitial is not shown; loads are still asked for
    // when none is ready, so that one is there once the cap allows it.
    bool allowed = FullScreenAdAllowed();
    if (!allowed) {
        Log::info("ads: interstitial held back: " + AdsNumber(std::floor(playSeconds_)) +
                  " s of play since the last full-screen ad, " + AdsNumber(fullScreenAdInterval) + " needed");
        // The screen carries on as after a shown one: the banner comes back where it would.
        if (isShowBannerAfterCallBack) Run(ShowBannerRountine(), "ShowBannerRountine");
    }
    auto primary = [&] {
        if (allowed) ShowPrimaryInterstitial();
    };
    auto secondary = [&] {
        if (allowed) Run(ShowSecondaryInterstitial(), "ShowSecondaryInterstitial");
    };
    switch (adPriority) {
        case AdPriority::Primary:
            if (isprimaryInterstitialLoaded()) {
                primary();
            } else if (isSecondaryInterstitialReady()) {
                secondary();
            } else {
                Run(DelayRequestPrimaryInterstitial(0.2), "DelayRequestPrimaryInterstitial");
                Run(delayLoadSecondaryInterstitial(0.6), "delayLoadSecondaryInterstitial");
            }
            break;
        case AdPriority::Secondary:
            if (isSecondaryInterstitialReady()) {
                secondary();
            } else if (isprimaryInterstitialLoaded()) {
                primary();
            } else {
                Run(DelayRequestPrimaryInterstitial(0.6), "DelayRequestPrimaryInterstitial");
                Run(delayLoadSecondaryInterstitial(0.2), "delayLoadSecondaryInterstitial");
            }
            break;
        default: break;
    }
}

// True as soon as the primary network is initialised and secondaryInterstitalId is set, even if no
// ad has arrived. It does not promise a show: consent and the frequency cap are tested in
// ShowInterstitialAds.
bool MyAdsManager::isInterstitialAdsLoaded() const {
    if (!isInternetAvailble()) return false;
    return isSecondaryInterstitialReady() || isprimaryInterstitialLoaded();
}

bool MyAdsManager::isprimaryInterstitialLoaded() const {
    return primaryInterstitial && primaryInterstitial->IsLoaded();
}

// Never asks the network: a set placement counts as ready, and a show that cannot be played comes
// back as the network's show failure.
bool MyAdsManager::isSecondaryInterstitialReady() const { return initialised_ && secondaryInterstitalId.has_value(); }

// Does nothing while an interstitial is held, loaded or not. A replacement therefore needs the old
// one dropped first, as ReqtInterstitialDelay does.
void MyAdsManager::RequestPrimaryInterstitial() {
    if (!primaryInterstitial) Run(delayReqtPrimaryInterstitial(), "delayReqtPrimaryInterstitial");
}

Routine MyAdsManager::delayReqtPrimaryInterstitial() {
    if (primaryInterstitial) {
        primaryInterstitial->Destroy();
        primaryInterstitial.reset();
    }
    co_await constantDelay_Zero_Two;
    // Two requests close together must not make two interstitials: the later one stands down.
    if (primaryInterstitial) co_return;
    PrimaryAdNetwork* p = Primary();
    if (!p) co_return;
    primaryInterstitial = p->CreateInterstitialAd(primaryInterstitalId);
    // The listeners are attached before LoadAd, so an answer given during that call is not lost.
    primaryInterstitial->loaded.AddListener(Bind(&MyAdsManager::HandleOnInterstitalLoaded));
    primaryInterstitial->failedToLoad.AddListener(Bind(&MyAdsManager::HandleOnInterstitialFailedToLoad));
    primaryInterstitial->closed.AddListener(Bind(&MyAdsManager::HandleOnInterstitialClosed));
    primaryInterstitial->LoadAd(AdRequest{});
}

Routine MyAdsManager::DelayRequestPrimaryInterstitial(double time) {
    co_await WaitRealSeconds(time);
    RequestPrimaryInterstitial();
}

// Readiness is tested here and again in ShowInterstitialDelay, because the ad can be dropped or
// shown by another routine during the wait between them.
void MyAdsManager::ShowPrimaryInterstitial() {
    if (HeldForReplay("interstitial")) return;
    if (!isprimaryInterstitialLoaded()) {
        Run(DelayRequestPrimaryInterstitial(0.6), "DelayRequestPrimaryInterstitial");
        return;
    }
    HidePrimaryBanner();
    Run(ShowInterstitialDelay(), "ShowInterstitialDelay");
}

Routine MyAdsManager::ShowInterstitialDelay() {
    co_await WaitRealSeconds(0.1);
    // Two requests close together show it once.
    if (isprimaryInterstitialLoaded()) {
        // The show is recorded before Show is called, so a close event raised straight away finds
        // a show to end and the game is released.
        FullScreenAdBegins();
        primaryInterstitial->Show();
    }
}

// A successful load ends the row of failures, so the next failure has its full number of retries
// again.
void MyAdsManager::HandleOnInterstitalLoaded(InterstitialAd& sender, const AdEventArgs&) {
    if (&sender != primaryInterstitial.get()) return;
    interRecheckCounter = 0;
}

void MyAdsManager::HandleOnInterstitialFailedToLoad(InterstitialAd& sender, const AdError&) {
    // Only the held interstitial's first report counts; a repeated one must not start a second retry.
    if (&sender != primaryInterstitial.get() || interstitialEnded_.lock().get() == &sender) return;
    // The counter runs 0, 1, 2: three failures in a row each start a retry, and the fourth starts
    // none. interstitialEnded_ marks the ad as dealt with. It is a weak pointer, so a later ad
    // that happens to get the same address is not mistaken for the old one.
    if (interRecheckCounter <= 2) {
        interstitialEnded_ = primaryInterstitial;
        Run(ReqtInterstitialDelay(), "ReqtInterstitialDelay");
        ++interRecheckCounter;
    }
}

// Shares the interstitialEnded_ mark with the failure handler, so one interstitial leads to at
// most one reload, whichever of the two events it reports and however often.
void MyAdsManager::HandleOnInterstitialClosed(InterstitialAd& sender, const AdEventArgs&) {
    if (&sender != primaryInterstitial.get() || interstitialEnded_.lock().get() == &sender) return;
    interstitialEnded_ = primaryInterstitial;
    FullScreenAdEnds(true);
    Run(ReqtInterstitialDelay(), "ReqtInterstitialDelay");
}

// Common path after a close and after a failed load. The old ad must be gone before the new
// request 0.6 s later, or RequestPrimaryInterstitial would do nothing. With
// isShowBannerAfterCallBack set, the banner hidden for the show comes back as well.
Routine MyAdsManager::ReqtInterstitialDelay() {
    co_await constantDelay_Zero_Two;
    if (primaryInterstitial) {
        primaryInterstitial->Destroy();
        primaryInterstitial.reset();
    }
    Run(DelayRequestPrimaryInterstitial(0.6), "DelayRequestPrimaryInterstitial");
    if (isShowBannerAfterCallBack) Run(ShowBannerRountine(), "ShowBannerRountine");
}

// Tests the tier and the placement id itself, so the delayed callers need not. The network answers
// through OnSecondaryAdsAdLoaded or OnSecondaryAdsFailedToLoad.
void MyAdsManager::loadSecondaryInterstitial() {
    if (!AdsForAboveThree || !secondaryInterstitalId) return;
    if (SecondaryAdNetwork* s = Secondary()) s->Load(*secondaryInterstitalId, this);
}

Routine MyAdsManager::delayLoadSecondaryInterstitial(double time) {
    co_await WaitRealSeconds(time);
    loadSecondaryInterstitial();
}

Routine MyAdsManager::ShowSecondaryInterstitial() {
    HidePrimaryBanner();
    co_await constantDelay_Zero_Two;
    if (!secondaryInterstitalId) co_return;
    // One show of the placement at a time, so each answer belongs to a known show.
    double now = Time::realtimeSinceStartup();
    // A show that never gets an answer would block the placement for good, so its slot may be
    // taken again once kSecondaryShowTimeout has passed.
    if (secondaryInterstitialShow_.active && now - secondaryInterstitialShow_.since < kSecondaryShowTimeout) co_return;
    // The action number is 0 because an interstitial pays no reward. The time scale is kept for
    // OnSecondaryAdsShowComplete, which sets it again.
    secondaryInterstitialShow_ = ShownAd{{}, 0, false, false, true, now, 0, Time::timeScale()};
    FullScreenAdBegins();
    if (SecondaryAdNetwork* s = Secondary()) {
        s->Show(*secondaryInterstitalId, this);
    } else {
        // Takes the same path as a failure reported by the network, so the game is released and
        // the play time counted before the show is given back.
        OnSecondaryAdsShowFailure(*secondaryInterstitalId, SecondaryShowError::NotInitialized,
                                  "no secondary ad network is installed");
    }
}

// ================================================================================================
// rewarded video
// ================================================================================================

void MyAdsManager::ShowRewardedVideo(Callback rewardedFuction) {
    // The top tier plays a rewarded video from one of the networks, the middle tier a rewarded
    // interstitial, and the lowest tier only logs a line. Offline or without consent the method
    // returns before it takes the callback, which is then neither stored nor called.
    if (!isInternetAvailble() || !ConsentGiven()) return;
    if (AdsForAboveThree) {
        onRewardedVideoAdsCompleteAction = nullptr;
        onRewardedVideoAdsCompleteAction = std::move(rewardedFuction);
        // A new number for a new callback: routines started for an earlier show carry the old
        // number and leave this callback alone.
        ++videoActionNumber_;
        // Chooses as ShowInterstitialAds does, but without the frequency cap. When no network has
        // a video, no show starts and the callback stays installed until a later call replaces it;
        // the preferred network is asked to load after 0.3 s, the other after 0.6 s.
        switch (adPriority) {
            case AdPriority::Primary:
                if (IsPrimaryRewardedVideoAvailable()) {
                    Run(ShowPrimaryRewardedVideo(), "ShowPrimaryRewardedVideo");
                } else if (isSecondaryVideoReady()) {
                    Run(ShowSecondaryRewardedVideo(), "ShowSecondaryRewardedVideo");
                } else {
                    Run(delayLoadPrimaryVideo(0.3), "delayLoadPrimaryVideo");
                    Run(delayLoadSecondaryVideo(0.6), "delayLoadSecondaryVideo");
                }
                break;
            case AdPriority::Secondary:
                if (isSecondaryVideoReady()) {
                    Run(ShowSecondaryRewardedVideo(), "ShowSecondaryRewardedVideo");
                } else if (IsPrimaryRewardedVideoAvailable()) {
                    Run(ShowPrimaryRewardedVideo(), "ShowPrimaryRewardedVideo");
                } else {
                    Run(delayLoadPrimaryVideo(0.6), "delayLoadPrimaryVideo");
                    Run(delayLoadSecondaryVideo(0.3), "delayLoadSecondaryVideo");
                }
                break;
            default: break;  // the callback stays installed
        }
        // A primary video given up after failed loads is asked for again when the player wants one.
        if (!primaryRewardBasedVideo && (adPriority == AdPriority::Primary || adPriority == AdPriority::Secondary))
            Run(delayLoadPrimaryVideo(0.6), "delayLoadPrimaryVideo");
        return;
    }
    if (!AdsForThreeGB) {
        Log::info("no video ad to show");
        return;
    }
    if (isRewardedInterstitialAdReady()) {
        // Cleared before the new pair goes in. The caller's function becomes the reward callback
        // and runs only for an earned reward; the skip callback passed with it just clears what is
        // still installed.
        onRewardedInterstitialCompleteAction = nullptr;
        onRewardedInterstitialSkipAction = nullptr;
        Ref<MyAdsManager> self(this);
        ShowRewardedInterstitialAd(std::move(rewardedFuction), [self] {
            if (self) self->unloadingActionsOnSKip();
        });
    } else if (!rewardedInterstitialLoading_ && initialised_) {
        // None to play: ask for one, so that the player's next try finds it.
        RequestPrimaryRewardedInterstitial();
    }
}

// Follows the same tiers as ShowRewardedVideo, so a true answer concerns the ad kind that call
// would use. On the top tier a set secondaryRewardedId is enough once the network is initialised.
bool MyAdsManager::IsRewardedVideoesAvailable() const {
    if (!isInternetAvailble()) return false;
    if (AdsForAboveThree) return IsPrimaryRewardedVideoAvailable() || isSecondaryVideoReady();
    if (AdsForThreeGB) return isRewardedInterstitialAdReady();
    return false;
}

bool MyAdsManager::IsPrimaryRewardedVideoAvailable() const {
    return AdsForAboveThree && primaryRewardBasedVideo && primaryRewardBasedVideo->IsLoaded();
}

// Does nothing while a video is held, so code that wants a fresh one has to empty
// primaryRewardBasedVideo first.
void MyAdsManager::RequestPrimaryRewardedVideo() {
    if (AdsForThreeGB && !primaryRewardBasedVideo) Run(delayRqtPrimaryVideo(), "delayRqtPrimaryVideo");
}

Routine MyAdsManager::delayRqtPrimaryVideo() {
    co_await constantDelay_Zero_Two;
    if (primaryRewardBasedVideo) co_return;  // another request got there first
    PrimaryAdNetwork* p = Primary();
    if (!p) co_return;
    primaryRewardBasedVideo = p->CreateRewardedAd(primaryRewardedId);
    primaryRewardBasedVideo->loaded.AddListener(Bind(&MyAdsManager::HandleRewardedAdLoaded));
    primaryRewardBasedVideo->failedToLoad.AddListener(Bind(&MyAdsManager::HandlePrimaryRewardedFailedToLoad));
    primaryRewardBasedVideo->earnedReward.AddListener(Bind(&MyAdsManager::HandlePrimaryEarnedReward));
    primaryRewardBasedVideo->closed.AddListener(Bind(&MyAdsManager::HandlePrimaryRewardedAdClosed));
    primaryRewardBasedVideo->failedToShow.AddListener(Bind(&MyAdsManager::HandlePrimaryRewardedAdFailedToShow));
    primaryRewardBasedVideo->LoadAd(AdRequest{});
}

Routine MyAdsManager::delayLoadPrimaryVideo(double time) {
    co_await WaitRealSeconds(time);
    RequestPrimaryRewardedVideo();
}

// If no loaded video is there after the wait, nothing is shown. The routine waits once more and
// asks for one, which has an effect only when none is held.
Routine MyAdsManager::ShowPrimaryRewardedVideo() {
    HidePrimaryBanner();
    co_await constantDelay_Zero_Two;
    if (IsPrimaryRewardedVideoAvailable()) {
        // Filled before Show, because the event handlers recognise their show by it. The action
        // number is read after the wait and ties the reward to the callback installed at this
        // moment.
        shownVideo_ =
            ShownAd{primaryRewardBasedVideo, videoActionNumber_, false, false, true, Time::realtimeSinceStartup()};
        FullScreenAdBegins();
        primaryRewardBasedVideo->Show();
        co_return;
    }
    co_await constantDelay_Zero_Two;
    RequestPrimaryRewardedVideo();
}

void MyAdsManager::HandleRewardedAdLoaded(RewardedAd& sender, const AdEventArgs&) {
    if (&sender == primaryRewardBasedVideo.get()) primaryVedioCheckCount = 0;
}

// Compares with shownVideo_.ad and not with primaryRewardBasedVideo: after a close,
// DelayDestoryPrimaryVideo empties that pointer while a reward may still arrive within
// kLateRewardGrace.
void MyAdsManager::HandlePrimaryEarnedReward(RewardedAd& sender, const Reward&) {
    // The first report of the shown video only, also when it comes shortly after the close.
    if (shownVideo_.ad.lock().get() != &sender || shownVideo_.rewarded) return;
    if (shownVideo_.ended && Time::realtimeSinceStartup() - shownVideo_.endedAt > kLateRewardGrace) return;
    shownVideo_.rewarded = true;
    Run(delayRewardOnComplete(0.2, shownVideo_.action), "delayRewardOnComplete");
    Run(delayLoadPrimaryVideo(1.0), "delayLoadPrimaryVideo");
}

// If a video is shown under number 4 and a new ShowRewardedVideo raises the number to 5, the
// routine for 4 returns without paying, and the callback of 5 waits for its own show.
Routine MyAdsManager::delayRewardOnComplete(double time, std::uint64_t action) {
    co_await WaitRealSeconds(time);
    // A callback installed after the ad went on screen belongs to another caller.
    if (action != videoActionNumber_ || !onRewardedVideoAdsCompleteAction) co_return;
    // Taken out of the member before it runs, so a callback that asks for the next video at once
    // can install a new one without having it cleared. The content of a moved-from std::function
    // is unspecified, hence the explicit null.
    Callback reward = std::move(onRewardedVideoAdsCompleteAction);
    onRewardedVideoAdsCompleteAction = nullptr;
    Fire(std::move(reward), "rewarded video callback");
}

// Three cases: the first close of the shown video ends the show, a repeated close is dropped, and
// a held video that was not the one shown is only replaced.
void MyAdsManager::HandlePrimaryRewardedAdClosed(RewardedAd& sender, const AdEventArgs&) {
    if (&sender != primaryRewardBasedVideo.get()) return;
    if (shownVideo_.Is(&sender)) {
        shownVideo_.ended = true;
        shownVideo_.endedAt = Time::realtimeSinceStartup();
        FullScreenAdEnds(true);
    } else if (shownVideo_.ad.lock().get() == &sender) {
        return;  // its end was already taken
    }
    // The next video is asked for at once: the player may want another reward soon.
    Run(DelayDestoryPrimaryVideo(primaryRewardBasedVideo, true), "DelayDestoryPrimaryVideo");
    Run(ShowBannerRountine(), "ShowBannerRountine");
}

// The pointer is weak during the first wait, so the routine does not keep alive a video that was
// dropped elsewhere. Once locked, v owns the video through the grace time, while its replacement
// may already be loading.
Routine MyAdsManager::DelayDestoryPrimaryVideo(std::weak_ptr<RewardedAd> video, bool reload) {
    co_await constantDelay_Zero_Two;
    // Only the video this was started for: a newer one may be held by now.
    std::shared_ptr<RewardedAd> v = video.lock();
    if (!v || v != primaryRewardBasedVideo) co_return;
    // Emptied first, because RequestPrimaryRewardedVideo refuses while a video is held.
    primaryRewardBasedVideo.reset();
    if (reload) RequestPrimaryRewardedVideo();
    // A reward reported late still reaches the closed video: it is destroyed only after that.
    co_await WaitRealSeconds(kLateRewardGrace);
    v->Destroy();
}

// Counterpart of the close for a show that failed. The play time is given back, and the callback
// is dropped unpaid 0.5 s later, provided no newer call has replaced it by then.
void MyAdsManager::HandlePrimaryRewardedAdFailedToShow(RewardedAd& sender, const AdError&) {
    if (!shownVideo_.Is(&sender)) return;
    shownVideo_.ended = true;
    shownVideo_.endedAt = Time::realtimeSinceStartup();
    shownVideo_.rewarded = true;  // nothing of a video that never showed pays
    FullScreenAdEnds(false);
    Run(delayUnloadCompleteAction(0.5, shownVideo_.action), "delayUnloadCompleteAction");
    Run(ShowBannerRountine(), "ShowBannerRountine");
    // A video that could not be shown is used up; drop it and load a new one.
    Run(DelayDestoryPrimaryVideo(primaryRewardBasedVideo, true), "DelayDestoryPrimaryVideo");
}

Routine MyAdsManager::delayUnloadCompleteAction(double time, std::uint64_t action) {
    co_await WaitRealSeconds(time);
    if (action == videoActionNumber_) onRewardedVideoAdsCompleteAction = nullptr;
}

void MyAdsManager::HandlePrimaryRewardedFailedToLoad(RewardedAd& sender, const AdError&) {
    if (&sender != primaryRewardBasedVideo.get()) return;
    // A failed video is dropped, so that the retries and later requests really load a new one.
    primaryRewardBasedVideo->Destroy();
    // With the pointer empty, a later ShowRewardedVideo can ask again even after the retries are
    // used up. Those follow after 0.6, 1.2, 2.4 s and so on, up to kRewardedRetries in a row; a
    // successful load sets the count back to 0.
    primaryRewardBasedVideo.reset();
    ++primaryVedioCheckCount;
    if (primaryVedioCheckCount <= kRewardedRetries)
        Run(delayLoadPrimaryVideo(RetryDelay(0.6, primaryVedioCheckCount)), "delayLoadPrimaryVideo");
}

// As with the interstitial placement, a set id counts as ready without asking the network. A video
// that then cannot play comes back through OnSecondaryAdsShowFailure.
bool MyAdsManager::isSecondaryVideoReady() const {
    return initialised_ && AdsForAboveThree && secondaryRewardedId.has_value();
}

void MyAdsManager::loadSecondaryRewardedVideo() {
    if (!AdsForAboveThree || !secondaryRewardedId) return;
    if (SecondaryAdNetwork* s = Secondary()) s->Load(*secondaryRewardedId, this);
}

Routine MyAdsManager::delayLoadSecondaryVideo(double time) {
    co_await WaitRealSeconds(time);
    loadSecondaryRewardedVideo();
}

// Uses the same rule as the secondary interstitial, one open show until the timeout, but with a
// slot of its own. The current videoActionNumber_ goes into the slot, so that a completed show
// pays the callback that was installed when it began.
Routine MyAdsManager::ShowSecondaryRewardedVideo() {
    HidePrimaryBanner();
    co_await constantDelay_Zero_Two;
    if (!secondaryRewardedId) co_return;
    double now = Time::realtimeSinceStartup();
    if (secondaryVideoShow_.active && now - secondaryVideoShow_.since < kSecondaryShowTimeout) co_return;
    secondaryVideoShow_ = ShownAd{{}, videoActionNumber_, false, false, true, now, 0, Time::timeScale()};
    FullScreenAdBegins();
    if (SecondaryAdNetwork* s = Secondary()) {
        s->Show(*secondaryRewardedId, this);
    } else {
        OnSecondaryAdsShowFailure(*secondaryRewardedId, SecondaryShowError::NotInitialized,
                                  "no secondary ad network is installed");
    }
}

// ================================================================================================
// rewarded interstitial
// ================================================================================================

void MyAdsManager::RequestPrimaryRewardedInterstitial() {
    // Drops the held ad at once, before the new one has arrived, so isRewardedInterstitialAdReady
    // is false until a load succeeds. This is also how a shown ad is removed after its reward, its
    // skip or its failure.
    if (!AdsForThreeGB) return;
    if (rewardedInterstitialAd) {
        rewardedInterstitialAd->Destroy();
        rewardedInterstitialAd.reset();
    }
    PrimaryAdNetwork* p = Primary();
    if (!p) return;
    // Keeps ShowRewardedVideo from sending a second request while this one is open. Only the
    // answer to the latest request clears it.
    rewardedInterstitialLoading_ = true;
    // If request 3 is followed by request 4, the answer to 3 is ignored even when it arrives last.
    std::uint64_t load = ++rewardedInterstitialLoad_;
    Ref<MyAdsManager> self(this);
    p->LoadRewardedInterstitialAd(
        primaryRewardedInterstitalId, AdRequest{},
        [self, load](std::shared_ptr<RewardedInterstitialAd> ad, const std::optional<AdError>& error) {
            MyAdsManager* m = self.get();
            // The latest request replaces the earlier ones, whatever order they answer in.
            if (!m || load != m->rewardedInterstitialLoad_) return;
            m->rewardedInterstitialLoading_ = false;
            Guarded("ad event", [&] { m->adLoadCallback(std::move(ad), error); });
        });
}

// An error or an empty pointer counts as a failure and is retried after 0.6, 1.2, 2.4 s and so on,
// up to kRewardedRetries times in a row. A success sets both retry counts back to 0.
void MyAdsManager::adLoadCallback(std::shared_ptr<RewardedInterstitialAd> ad, const std::optional<AdError>& error) {
    if (error || !ad) {
        ++rewardedInterstitialLoadCount;
        if (rewardedInterstitialLoadCount <= kRewardedRetries)
            Run(RewardedInterstitialDelayLoad(RetryDelay(0.6, rewardedInterstitialLoadCount)),
                "RewardedInterstitialDelayLoad");
        return;
    }
    rewardedInterstitialLoadCount = 0;
    rewardedInterstitialRequestCount = 0;
    // The ad already held may be delivered again; it must not be destroyed as its own predecessor.
    if (ad == rewardedInterstitialAd) return;
    if (rewardedInterstitialAd) rewardedInterstitialAd->Destroy();
    rewardedInterstitialAd = std::move(ad);
}

bool MyAdsManager::isRewardedInterstitialAdReady() const {
    return isInternetAvailble() && rewardedInterstitialAd != nullptr;
}

// Replaces both callbacks together and raises the number, so routines of an earlier show can
// neither fire nor clear the new pair. Without consent it returns before that, and the callbacks
// passed in are neither stored nor called.
void MyAdsManager::ShowRewardedInterstitialAd(Callback RewardFuction, Callback skipFunction) {
    if (!ConsentGiven()) return;
    HidePrimaryBanner();
    onRewardedInterstitialCompleteAction = std::move(RewardFuction);
    onRewardedInterstitialSkipAction = std::move(skipFunction);
    ++interstitialActionNumber_;
    Run(delayShowRewardInterstitial(), "delayShowRewardInterstitial");
}

Routine MyAdsManager::delayShowRewardInterstitial() {
    co_await constantDelay_Zero_Two;
    // None held, or the held one was shown already (it is reloaded after its show): nothing is
    // shown and the callbacks stay installed. Showing an ad twice would mix up whose show its
    // late events belong to.
    if (!rewardedInterstitialAd || shownRewardedInterstitial_.ad.lock().get() == rewardedInterstitialAd.get())
        co_return;
    // A local owner keeps the ad alive to the end of this routine, even if an event during Show
    // empties the member.
    std::shared_ptr<RewardedInterstitialAd> ad = rewardedInterstitialAd;
    shownRewardedInterstitial_ =
        ShownAd{ad, interstitialActionNumber_, false, false, true, Time::realtimeSinceStartup()};
    FullScreenAdBegins();
    Ref<MyAdsManager> self(this);
    // Weak, because the ad may keep the reward function passed to Show, and a strong pointer
    // inside it would make the ad own itself.
    std::weak_ptr<RewardedInterstitialAd> weak = ad;
    ad->Show([self, weak](const Reward& reward) {
        MyAdsManager* m = self.get();
        auto shown = weak.lock();
        // Rewards of this shown ad only, and only the first.
        if (!m || !shown || m->shownRewardedInterstitial_.ad.lock() != shown || m->shownRewardedInterstitial_.rewarded)
            return;
        m->shownRewardedInterstitial_.rewarded = true;
        Guarded("ad event", [&] { m->userEarnedRewardCallback(reward); });
    });
    ad->failedToPresent.AddListener(Bind(&MyAdsManager::HandleAdFailedToPresent));
    ad->presented.AddListener(Bind(&MyAdsManager::HandleAdDidPresent));
    ad->dismissed.AddListener(Bind(&MyAdsManager::HandleAdDidDismiss));
    ad->paid.AddListener(Bind(&MyAdsManager::HandleRewardedPaidEvent));
}

void MyAdsManager::userEarnedRewardCallback(const Reward&) {
    Log::info("user eran reward");
    // Started whoever's callback is installed: the routine calls it only if it was installed for
    // this show, and reloads the ad in every case.
    if (onRewardedInterstitialCompleteAction) {
        Log::info("action i call in rountine");
        Run(onRewardedInterstitialCompleteEventDelayed(0.1, shownRewardedInterstitial_.action),
            "onRewardedInterstitialCompleteEventDelayed");
    }
}

Routine MyAdsManager::onRewardedInterstitialCompleteEventDelayed(double time, std::uint64_t action) {
    co_await WaitRealSeconds(time);
    if (action == interstitialActionNumber_ && onRewardedInterstitialCompleteAction) {
        // Firing one callback clears both: the reward and the skip exclude each other.
        Callback reward = std::move(onRewardedInterstitialCompleteAction);
        // Both members are empty before the reward callback runs. A skip routine still waiting
        // then finds nothing of this show to fire, and the callback itself may install a new pair.
        onRewardedInterstitialCompleteAction = nullptr;
        onRewardedInterstitialSkipAction = nullptr;
        Fire(std::move(reward), "rewarded interstitial callback");
    }
    Run(unloadRewardedInterstitialAction(0.2, action), "unloadRewardedInterstitialAction");
    Run(RewardedInterstitialDelayLoad(0.6), "RewardedInterstitialDelayLoad");
}

// A dismissal does not yet tell whether the player skipped. The skip routine waits for
// kLateRewardGrace, and a reward paid in that time clears the skip callback, so the routine then
// has nothing to call.
void MyAdsManager::HandleAdDidDismiss(RewardedInterstitialAd& sender, const AdEventArgs&) {
    if (!shownRewardedInterstitial_.Is(&sender)) return;
    shownRewardedInterstitial_.ended = true;
    FullScreenAdEnds(true);
    // A dismissal is a skip only once no reward can still be on its way.
    if (onRewardedInterstitialSkipAction)
        Run(onRewardedInterstitialSkippedEventDelayed(kLateRewardGrace, shownRewardedInterstitial_.action),
            "onRewardedInterstitialSkippedEventDelayed");
}

Routine MyAdsManager::onRewardedInterstitialSkippedEventDelayed(double time, std::uint64_t action) {
    co_await WaitRealSeconds(time);
    if (action == interstitialActionNumber_ && onRewardedInterstitialSkipAction) {
        Callback skip = std::move(onRewardedInterstitialSkipAction);
        onRewardedInterstitialSkipAction = nullptr;
        onRewardedInterstitialCompleteAction = nullptr;
        Fire(std::move(skip), "rewarded interstitial skip callback");
    }
    // The clean-up and the reload follow even when no callback was fired: the shown ad is used up,
    // and delayShowRewardInterstitial refuses to show it again.
    Run(unloadRewardedInterstitialAction(0.2, action), "unloadRewardedInterstitialAction");
    Run(RewardedInterstitialDelayLoad(0.6), "RewardedInterstitialDelayLoad");
}

// Ends the show as one that never appeared and retries the load with growing waits. Neither
// callback is called; both are emptied after 0.2 s if they still belong to this show.
void MyAdsManager::HandleAdFailedToPresent(RewardedInterstitialAd& sender, const AdError&) {
    if (!shownRewardedInterstitial_.Is(&sender)) return;
    shownRewardedInterstitial_.ended = true;
    shownRewardedInterstitial_.rewarded = true;  // nothing of an ad that never showed pays
    FullScreenAdEnds(false);
    ++rewardedInterstitialRequestCount;
    if (rewardedInterstitialRequestCount <= kRewardedRetries)
        Run(RewardedInterstitialDelayLoad(RetryDelay(0.6, rewardedInterstitialRequestCount)),
            "RewardedInterstitialDelayLoad");
    Run(unloadRewardedInterstitialAction(0.2, shownRewardedInterstitial_.action), "unloadRewardedInterstitialAction");
    Log::info("Rewarded interstitial ad has failed to present.");
}

void MyAdsManager::HandleAdDidPresent(RewardedInterstitialAd&, const AdEventArgs&) {
    Log::info("Rewarded interstitial ad has presented.");
}

void MyAdsManager::HandleRewardedPaidEvent(RewardedInterstitialAd&, const AdValue&) {
    Log::info("Rewarded interstitial ad has received a paid event.");
}

// The number is compared after the wait and not before, because a new pair of callbacks can be
// installed while it lasts.
Routine MyAdsManager::unloadRewardedInterstitialAction(double time, std::uint64_t action) {
    co_await WaitRealSeconds(time);
    // Callbacks installed since belong to a newer request.
    if (action != interstitialActionNumber_) co_return;
    onRewardedInterstitialCompleteAction = nullptr;
    onRewardedInterstitialSkipAction = nullptr;
}

Routine MyAdsManager::RewardedInterstitialDelayLoad(double time) {
    co_await WaitRealSeconds(time);
    RequestPrimaryRewardedInterstitial();
}

// Passes the number current at the call, so callbacks survive only if a newer request raises it
// before the routine makes its test.
void MyAdsManager::unloadingActionsOnSKip() {
    Run(unloadRewardedInterstitialAction(0, interstitialActionNumber_), "unloadRewardedInterstitialAction");
}

// ================================================================================================
// banners
// ================================================================================================

void MyAdsManager::RequestAndShowPrimaryBanner(AdPosition _adPosition) {
    if (HeldForReplay("banner")) return;
    // One view at a time: while one is held, the call changes nothing, and another id or position
    // takes effect only with the next view created.
    if (primaryBannerView || !ConsentGiven()) return;
    PrimaryAdNetwork* p = Primary();
    if (!p) return;
    primaryBannerView = p->CreateBannerView(primaryBannerId, AdSize::Banner, _adPosition);
    primaryBannerView->loaded.AddListener(Bind(&MyAdsManager::HandleOnPrimaryBannerLoaded));
    primaryBannerView->failedToLoad.AddListener(Bind(&MyAdsManager::HandleOnPrimaryBannerFailedToLoad));
    primaryBannerView->closed.AddListener(Bind(&MyAdsManager::HandlePrimaryBannerClosed));
    primaryBannerView->LoadAd(AdRequest{});
    // Set at the request and not at the load. The flag says that the banner is wanted, and
    // delayRequestBanner asks again only while it is set.
    isBannerShowing = true;
}

void MyAdsManager::RequestCallPrimaryBanner() { RequestAndShowPrimaryBanner(bannerPosition); }

// A hidden view is shown again without a new load. The other cases go to
// RequestAndShowPrimaryBanner, which creates a view when there is none and does nothing when one
// is already showing.
void MyAdsManager::ShowPrimaryBanner() {
    if (HeldForReplay("banner")) return;
    if (!isInternetAvailble()) return;
    if (!primaryBannerView || isBannerShowing) {
        RequestAndShowPrimaryBanner(bannerPosition);
        return;
    }
    primaryBannerView->Show();
    isBannerShowing = true;
}

// Called ahead of the delayed full-screen shows. Offline it touches neither the view nor the flag,
// so the two stay in step.
void MyAdsManager::HidePrimaryBanner() {
    if (!isInternetAvailble()) return;
    if (primaryBannerView && isBannerShowing) {
        primaryBannerView->Hide();
        isBannerShowing = false;
    } else if (!primaryBannerView) {
        // No view (a failed one was dropped): the banner is no longer wanted, so a pending retry
        // must not bring it back.
        isBannerShowing = false;
    }
}

// Brings the banner back after a full-screen ad. The replay and connection tests are made after
// the wait, so they reflect the state at that time and not at the ad's end.
Routine MyAdsManager::ShowBannerRountine() {
    co_await constantDelay_Zero_Two;
    ShowPrimaryBanner();
}

void MyAdsManager::HandleOnPrimaryBannerLoaded(BannerView& sender, const AdEventArgs& args) {
    if (&sender != primaryBannerView.get()) return;
    Log::info("Banner Loaded: " + args.ToString());
    bannerRecheckCounter = 0;
}

void MyAdsManager::HandleOnPrimaryBannerFailedToLoad(BannerView& sender, const AdError&) {
    if (&sender != primaryBannerView.get()) return;
    // A failed view is dropped, so that the retry (and a later ShowPrimaryBanner) really loads one.
    primaryBannerView->Destroy();
    primaryBannerView.reset();
    // Three failures in a row each start a retry 0.2 s later, and HandleOnPrimaryBannerLoaded sets
    // the count back to 0. The retry tests isBannerShowing, so a banner hidden in the meantime
    // stays away.
    if (bannerRecheckCounter <= 2) {
        Run(delayRequestBanner(0.2), "delayRequestBanner");
        ++bannerRecheckCounter;
    }
}

void MyAdsManager::HandlePrimaryBannerClosed(BannerView& sender, const AdEventArgs&) {
    if (&sender != primaryBannerView.get()) return;
    Log::info("Banner Closed event received.");
    Run(delayRequestBanner(0.2), "delayRequestBanner");
}

Routine MyAdsManager::delayRequestBanner(double time) {
    co_await WaitRealSeconds(time);
    if (isBannerShowing) RequestAndShowPrimaryBanner(bannerPosition);
}

// True when enough of the width or of the height stays free; one of the two is sufficient. On 1280
// x 720 a unit is 2 pixels, so the 300 x 250 box covers 600 x 500. That leaves about 53 % of the
// width and, with a strip of 100 pixels kept for the first banner, about 17 % of the height, each
// compared with kBoxRoom. A window without size gives false before any division.
bool MyAdsManager::AdaptiveBannerFits() const {
    float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    if (W <= 0 || H <= 0) return false;
    // Sizes are in units of a 360-unit-high landscape screen, as the networks lay banners out.
    float perUnit = H / 360.0f;
    float w = (_BannerType == adaptiveBanner::Banner ? 320.0f : 300.0f) * perUnit;
    float h = (_BannerType == adaptiveBanner::Banner ? 50.0f : 250.0f) * perUnit;
    float strip = AdSafeArea::Sim == AdSafeArea::SimDevice::None ? 0.0f : H * 5.0f / 36.0f;
    return (W - w) / W >= kBoxRoom || (H - strip - h) / H >= kBoxRoom;
}

// The connection, the held view and consent are tested before the room, so the log line about a
// small screen appears only when the banner could otherwise have been requested.
void MyAdsManager::RequestAdaptiveBanner() {
    if (!isInternetAvailble() || adaptiveBannerView || !ConsentGiven()) return;
    if (!AdaptiveBannerFits()) {
        Log::info("ads: the second banner leaves no room on a " + std::to_string(Screen::width()) + "x" +
                  std::to_string(Screen::height()) + " screen; it is not shown");
        return;
    }
    PrimaryAdNetwork* p = Primary();
    if (!p) return;
    AdSize size = _BannerType == adaptiveBanner::Banner ? AdSize::Banner : AdSize::MediumRectangle;
    adaptiveBannerView = p->CreateBannerView(primaryAdaptiveId, size, adaptiveBannerPosition);
    adaptiveBannerView->loaded.AddListener(Bind(&MyAdsManager::HandleAdLoaded));
    adaptiveBannerView->failedToLoad.AddListener(Bind(&MyAdsManager::HandleAdFailedToLoad));
    adaptiveBannerView->opening.AddListener(Bind(&MyAdsManager::HandleAdOpened));
    adaptiveBannerView->closed.AddListener(Bind(&MyAdsManager::HandleAdClosed));
    adaptiveBannerView->LoadAd(AdRequest{});
    isAdaptiveBannerShowing = true;
}

void MyAdsManager::showAdaptiveBanner() {
    if (!isInternetAvailble()) return;
    // A view that is already showing goes this way too; RequestAdaptiveBanner returns at once
    // while a view is held.
    if (!adaptiveBannerView || isAdaptiveBannerShowing) {
        RequestAdaptiveBanner();
        return;
    }
    if (!AdaptiveBannerFits()) return;  // a window made smaller since it was loaded
    adaptiveBannerView->Show();
    isAdaptiveBannerShowing = true;
}

// Clearing the flag also tells delayRquestAdaptiveOnCallBacks, which reads it after its waits,
// that no new banner is wanted.
void MyAdsManager::hideAdaptiveBanner() {
    if (!isInternetAvailble()) return;
    if (adaptiveBannerView && isAdaptiveBannerShowing) {
        adaptiveBannerView->Hide();
        isAdaptiveBannerShowing = false;
    }
}

void MyAdsManager::HandleAdLoaded(BannerView& sender, const AdEventArgs&) {
    Log::info("HandleAdLoaded event received");
    Log::info("Ad Height: " + AdsNumber(sender.GetHeightInPixels()) +
              ", width: " + AdsNumber(sender.GetWidthInPixels()));
}

void MyAdsManager::HandleAdFailedToLoad(BannerView& sender, const AdError&) {
    Log::info("HandleFailedToReceiveAd event received with message: ");
    if (&sender != adaptiveBannerView.get()) return;
    // The first failure starts one retry and raises adaptiveCount, which then keeps further
    // failures from starting another.
    if (adaptiveCount <= 0) {
        ++adaptiveCount;
        Run(delayRquestAdaptiveOnCallBacks(), "delayRquestAdaptiveOnCallBacks");
    }
}

void MyAdsManager::HandleAdOpened(BannerView&, const AdEventArgs&) { Log::info("HandleAdOpened event received"); }

void MyAdsManager::HandleAdClosed(BannerView& sender, const AdEventArgs&) {
    Log::info("HandleAdClosed event received");
    if (&sender != adaptiveBannerView.get()) return;
    Run(delayRquestAdaptiveOnCallBacks(), "delayRquestAdaptiveOnCallBacks");
}

void MyAdsManager::HandleAdLeftApplication(BannerView&, const AdEventArgs&) {
    Log::info("HandleAdLeftApplication event received");
}

// The old view is dropped first, because RequestAdaptiveBanner does nothing while one is held.
// After the second wait, isAdaptiveBannerShowing decides whether a new one is still wanted.
Routine MyAdsManager::delayRquestAdaptiveOnCallBacks() {
    co_await WaitRealSeconds(0.1);
    if (adaptiveBannerView) {
        adaptiveBannerView->Destroy();
        adaptiveBannerView.reset();
    }
    co_await WaitRealSeconds(0.1);
    if (isAdaptiveBannerShowing) RequestAdaptiveBanner();
}

// ================================================================================================
// app-open ad
// ================================================================================================

bool MyAdsManager::AppOpenAllowed() const {
    // The app-open ad needs the remote switches; without their manager there is none.
    AdsRemoteConfigManager* remote = AdsRemoteConfigManager::Instance.get();
    // Tested when the ad is loaded and again when it is shown, since a remote fetch can change the
    // switches in between.
    return remote && remote->ApOpen && !remote->HideAllAds && ConsentGiven();
}

void MyAdsManager::LoadOpenAppAd() {
    if (!AppOpenAllowed()) return;
    PrimaryAdNetwork* p = Primary();
    if (!p) return;
    std::uint64_t load = ++appOpenLoad_;
    Ref<MyAdsManager> self(this);
    p->LoadAppOpenAd(primaryOpenAppAdsId, appOpenOrientation, AdRequest{},
                     [self, load](std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>& error) {
                         MyAdsManager* m = self.get();
                         // A late answer to an older request, an error, an empty pointer and the
                         // ad already held are all ignored, and the held ad stays. Only a new ad
                         // from the latest request replaces it.
                         if (!m || load != m->appOpenLoad_ || error || !ad || ad == m->primaryOpenAppAd) return;
                         if (m->primaryOpenAppAd) m->primaryOpenAppAd->Destroy();
                         m->primaryOpenAppAd = std::move(ad);
                     });
}

// An ad held back by the frequency cap is kept, so a later call can still show it.
void MyAdsManager::ShowOpenAppAdIfAvailable() {
    if (HeldForReplay("app-open ad")) return;
    if (!AppOpenAllowed()) return;
    if (!primaryOpenAppAd || isShowingAd) return;
    if (!FullScreenAdAllowed()) {
        Log::info("ads: app-open ad held back: " + AdsNumber(std::floor(playSeconds_)) +
                  " s of play since the last full-screen ad, " + AdsNumber(fullScreenAdInterval) + " needed");
        return;
    }
    primaryOpenAppAd->dismissed.AddListener(Bind(&MyAdsManager::HandleAdDidDismissFullScreenContent));
    primaryOpenAppAd->failedToPresent.AddListener(Bind(&MyAdsManager::HandleAdFailedToPresentFullScreenContent));
    primaryOpenAppAd->presented.AddListener(Bind(&MyAdsManager::HandleAdDidPresentFullScreenContent));
    primaryOpenAppAd->impressionRecorded.AddListener(Bind(&MyAdsManager::HandleAdDidRecordImpression));
    primaryOpenAppAd->paid.AddListener(Bind(&MyAdsManager::HandlePaidEvent));
    FullScreenAdBegins();
    primaryOpenAppAd->Show();
}

void MyAdsManager::HandleAdDidPresentFullScreenContent(AppOpenAd& sender, const AdEventArgs&) {
    // A presentation reported after the dismissal must not leave the flag set.
    if (&sender == primaryOpenAppAd.get()) isShowingAd = true;
}

// An app-open ad is dropped after one showing, and no new one is requested here. With the pointer
// empty, a repeated dismissal or a late presentation fails the sender test and changes nothing.
void MyAdsManager::HandleAdDidDismissFullScreenContent(AppOpenAd& sender, const AdEventArgs&) {
    if (&sender != primaryOpenAppAd.get()) return;
    primaryOpenAppAd->Destroy();
    primaryOpenAppAd.reset();
    isShowingAd = false;
    FullScreenAdEnds(true);
}

// Gives the play time back and loads a replacement, which is held but not shown from here.
// delayLoadAppOpen raises appOpenAdLoadCount, so failures at counts 0, 1 and 2 still lead to a
// load and later ones do not.
void MyAdsManager::HandleAdFailedToPresentFullScreenContent(AppOpenAd& sender, const AdError&) {
    if (&sender != primaryOpenAppAd.get()) return;
    primaryOpenAppAd->Destroy();
    primaryOpenAppAd.reset();
    isShowingAd = false;
    FullScreenAdEnds(false);
    if (appOpenAdLoadCount <= 2) Run(delayLoadAppOpen(), "delayLoadAppOpen");
}

Routine MyAdsManager::delayLoadAppOpen() {
    co_await constantDelay_Zero_Two;
    LoadOpenAppAd();
    ++appOpenAdLoadCount;
}

void MyAdsManager::HandleAdDidRecordImpression(AppOpenAd&, const AdEventArgs&) {}
void MyAdsManager::HandlePaidEvent(AppOpenAd&, const AdValue&) {}

// ================================================================================================
// secondary listener
// ================================================================================================

void MyAdsManager::OnSecondaryAdsAdLoaded(const std::string& adUnitId) {
    // An unset optional compares unequal to every string, so a placement without an id matches no
    // event in these listener methods.
    if (adUnitId == secondaryInterstitalId) secondaryInterstitialLoadCount = 0;
    if (adUnitId == secondaryRewardedId) secondaryVideoLoadCount = 0;
}

// The interstitial placement gets two retries in a row, each after 0.2 s. The rewarded one gets up
// to kRewardedRetries, after 0.2, 0.4, 0.8 s and so on. A successful load sets the matching count
// back to 0.
void MyAdsManager::OnSecondaryAdsFailedToLoad(const std::string& adUnitId, SecondaryLoadError error,
                                              const std::string& message) {
    Log::info("Error loading Ad Unit: " + adUnitId + " - " + std::string(SecondaryLoadErrorName(error)) + " - " +
              message);
    if (adUnitId == secondaryInterstitalId) {
        ++secondaryInterstitialLoadCount;
        if (secondaryInterstitialLoadCount <= 2)
            Run(delayLoadSecondaryInterstitial(0.2), "delayLoadSecondaryInterstitial");
    }
    if (adUnitId == secondaryRewardedId) {
        ++secondaryVideoLoadCount;
        if (secondaryVideoLoadCount <= kRewardedRetries)
            Run(delayLoadSecondaryVideo(RetryDelay(0.2, secondaryVideoLoadCount)), "delayLoadSecondaryVideo");
    }
}

// Reached from the network, and directly from the two show routines when no secondary network is
// installed. The active flag is cleared before anything else is done, so a second report for the
// same show ends nothing and starts no second load.
void MyAdsManager::OnSecondaryAdsShowFailure(const std::string& adUnitId, SecondaryShowError error,
                                             const std::string& message) {
    Log::info("Error showing Ad Unit " + adUnitId + ": " + std::string(SecondaryShowErrorName(error)) + " - " +
              message);
    if (adUnitId == secondaryInterstitalId && secondaryInterstitialShow_.active) {
        secondaryInterstitialShow_.active = false;
        FullScreenAdEnds(false);
        if (isShowBannerAfterCallBack) Run(ShowBannerRountine(), "ShowBannerRountine");
        // The placement is asked for again, so the next show can find it loaded.
        Run(delayLoadSecondaryInterstitial(0.2), "delayLoadSecondaryInterstitial");
    }
    if (adUnitId == secondaryRewardedId && secondaryVideoShow_.active) {
        secondaryVideoShow_.active = false;
        FullScreenAdEnds(false);
        // The callback is dropped unpaid after 0.5 s, unless a newer ShowRewardedVideo has
        // installed its own by then.
        Run(delayUnloadCompleteAction(0.5, secondaryVideoShow_.action), "delayUnloadCompleteAction");
        Run(ShowBannerRountine(), "ShowBannerRountine");
        Run(delayLoadSecondaryVideo(0.6), "delayLoadSecondaryVideo");
    }
}

// Nothing is left to do at the start: the show routine has already filled its slot and held the
// game before it called Show.
void MyAdsManager::OnSecondaryAdsShowStart(const std::string&) {}
void MyAdsManager::OnSecondaryAdsShowClick(const std::string&) {}

// The order matters: the time scale is set and the game released while the active flags still mark
// the show as open, and the flags are cleared after that. A repeated completion finds them cleared
// and changes nothing.
void MyAdsManager::OnSecondaryAdsShowComplete(const std::string& adUnitId, ShowCompletionState showCompletionState) {
    // The game runs on at the time scale it had when the ad came up (a paused level stays paused).
    if (adUnitId == secondaryInterstitalId && secondaryInterstitialShow_.active)
        Time::SetTimeScale(secondaryInterstitialShow_.timeScale);
    if (adUnitId == secondaryRewardedId && secondaryVideoShow_.active)
        Time::SetTimeScale(secondaryVideoShow_.timeScale);
    if ((adUnitId == secondaryInterstitalId && secondaryInterstitialShow_.active) ||
        (adUnitId == secondaryRewardedId && secondaryVideoShow_.active))
        FullScreenAdEnds(true);
    if (adUnitId == secondaryInterstitalId && secondaryInterstitialShow_.active &&
        (showCompletionState == ShowCompletionState::Completed ||
         showCompletionState == ShowCompletionState::Skipped)) {
        secondaryInterstitialShow_.active = false;
        Log::info("Secondary Ads interstitial Completed");
        Run(delayLoadSecondaryInterstitial(0.2), "delayLoadSecondaryInterstitial");
        if (isShowBannerAfterCallBack) Run(ShowBannerRountine(), "ShowBannerRountine");
    } else if (adUnitId == secondaryInterstitalId) {
        secondaryInterstitialShow_.active = false;
    }
    if (adUnitId == secondaryRewardedId && secondaryVideoShow_.active) {
        secondaryVideoShow_.active = false;
        // Only a Completed show pays, through the same routine and number check as a primary
        // video. A skipped one leaves the callback uncalled.
        if (showCompletionState == ShowCompletionState::Completed) {
            Log::info("Secondary Ads Rewarded Ad Completed");
            Run(delayRewardOnComplete(0.2, secondaryVideoShow_.action), "delayRewardOnComplete");
        }
        // Skipped or watched, the placement is used up: load the next one, and the banner the
        // video hid comes back.
        Run(delayLoadSecondaryVideo(0.6), "delayLoadSecondaryVideo");
        Run(ShowBannerRountine(), "ShowBannerRountine");
    }
}

}  // namespace vorn
