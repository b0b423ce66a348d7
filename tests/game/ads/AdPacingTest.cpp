// How often full-screen ads may come (the frequency cap), that no ad comes before the player's
// consent, that a reward reported after its ad closed still pays, that every rewarded format comes
// back after an ad ends, and that an ad leaves the game's time scale as it found it.
#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "support/AdsManagerFixture.h"

namespace vorn {
namespace {

using test::AdsManagerFixture;

class Pacing : public AdsManagerFixture {
protected:
    // A started top-tier manager with every format loaded; full-screen ads last 1 s. The app-open
    // ad stays off the screen unless `appOpen`.
    void Started(AdPriority priority = AdPriority::Primary, bool appOpen = false, int memory = 4096) {
        if (!appOpen) sim().primary[AdFormat::AppOpen].fill = 0;
        for (AdNetworkId n : {Primary, Secondary})
            for (AdFormat f : kAllAdFormats) sim().Of(n, f).duration = 1;
        Create(memory, [&](MyAdsManager& m) { m.adPriority = priority; });
        RunStartUp();
        Advance(1);
    }
    std::size_t Shows() const {
        return calls.Count(Primary, "interstitial.show") + calls.Count(Secondary, "show") +
            calls.Count(Primary, "app_open.show") + calls.Count(Primary, "rewarded.show") +
            calls.Count(Primary, "rewarded_interstitial.show");
    }
    std::optional<double> LastEvent(AdNetworkId network, const std::string& what) const {
        std::optional<double> t;
        for (const AdCall& e : ads.simulator().events())
            if (e.network == network && e.what == what) t = e.time;
        return t;
    }
    // Shows an interstitial and runs until it has closed; the time of its close.
    double WatchInterstitial() {
        std::size_t before = calls.Count(Primary, "interstitial.show");
        manager->ShowInterstitialAds();
        Advance(3);
        EXPECT_EQ(calls.Count(Primary, "interstitial.show"), before + 1) << "the interstitial was not shown";
        return LastEvent(Primary, "interstitial.closed").value_or(0);
    }
    // Runs until `seconds` of play have passed since `since` (real time, time scale 1).
    void PlayUntil(double since, double seconds) {
        while (RunTime() < since + seconds - 1e-9) Frame();
    }
};

// ---- frequency cap ----------------------------------------------------------------------------

struct CapCase {
    const char* name;
    double play;  // seconds of play after the first interstitial closed
    bool shown;
};

class Cap : public Pacing, public ::testing::WithParamInterface<CapCase> {};

TEST_P(Cap, AnInterstitialNeedsTheIntervalOfPlaySinceTheLastFullScreenAd) {
    Started();
    double closed = WatchInterstitial();
    PlayUntil(closed, GetParam().play);
    std::size_t before = Shows();
    manager->ShowInterstitialAds();
    Advance(0.5);
    EXPECT_EQ(Shows(), before + (GetParam().shown ? 1 : 0));
    EXPECT_EQ(LogHas("ads: interstitial held back: 59 s of play since the last full-screen ad, 60 needed"),
              !GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Deadline, Cap,
                         ::testing::Values(CapCase{"a_moment_short", 59.9, false}, CapCase{"just_after", 60.05, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Pacing, TheFirstFullScreenAdOfARunIsNotHeldBack) {
    Started();
    manager->ShowInterstitialAds();
    Advance(0.5);
    EXPECT_EQ(calls.Count(Primary, "interstitial.show"), 1u);
}

TEST_F(Pacing, APausedGameDoesNotCountAsPlay) {
    Started();
    double closed = WatchInterstitial();
    PlayUntil(closed, 30);
    engine.time.SetTimeScaleValue(0);  // 40 s on the pause panel
    Advance(40);
    engine.time.SetTimeScaleValue(1);
    manager->ShowInterstitialAds();  // 30 s of play: held back, the pause notwithstanding
    Advance(0.5);
    EXPECT_EQ(calls.Count(Primary, "interstitial.show"), 1u);
    Advance(30);
    manager->ShowInterstitialAds();
    Advance(0.5);
    EXPECT_EQ(calls.Count(Primary, "interstitial.show"), 2u);
}

TEST_F(Pacing, TheDesignerSetsTheInterval) {
    Started();
    manager->fullScreenAdInterval = 10;
    double closed = WatchInterstitial();
    PlayUntil(closed, 9.5);
    manager->ShowInterstitialAds();
    Advance(0.3);
    EXPECT_EQ(calls.Count(Primary, "interstitial.show"), 1u);
    Advance(1);
    manager->ShowInterstitialAds();
    Advance(0.3);
    EXPECT_EQ(calls.Count(Primary, "interstitial.show"), 2u);
}

TEST_F(Pacing, ARewardedVideoIsNeverHeldBackAndNoInterstitialFollowsItStraightAway) {
    Started();
    WatchInterstitial();
    Advance(2);
    int rewards = 0;
    manager->ShowRewardedVideo([&] { ++rewards; });  // the player asked: the cap does not apply
    Advance(3);
    EXPECT_EQ(rewards, 1);
    double closed = LastEvent(Primary, "rewarded.closed").value_or(0);
    // The interval now runs from the video's close.
    PlayUntil(closed, 59.5);
    manager->ShowInterstitialAds();
    Advance(0.3);
    EXPECT_EQ(calls.Count(Primary, "interstitial.show"), 1u);
    Advance(1);
    manager->ShowInterstitialAds();
    Advance(0.3);
    EXPECT_EQ(calls.Count(Primary, "interstitial.show"), 2u);
}

TEST_F(Pacing, AnInterstitialRightAfterASkippedRewardedInterstitialIsHeldBack) {
    sim().primary[AdFormat::RewardedInterstitial].show = AdShowOutcome::Skipped;
    Started();
    int skips = 0;
    manager->ShowRewardedInterstitialAd([] {}, [&] { ++skips; });
    Advance(3);
    ASSERT_EQ(skips, 1);
    manager->ShowInterstitialAds();  // the result panel's interstitial
    Advance(1);
    EXPECT_EQ(calls.Count(Primary, "interstitial.show"), 0u);
}

TEST_F(Pacing, AnAdThatFailedToShowLeavesTheClockAsItWas) {
    // The secondary placement is tried first and cannot be played.
    sim().secondary[AdFormat::Interstitial].show = AdShowOutcome::Failed;
    Started(AdPriority::Secondary);
    manager->ShowInterstitialAds();
    Advance(1);
    ASSERT_EQ(calls.Count(Secondary, "show"), 1u);
    // Nothing was seen: the next one is not held back.
    manager->ShowInterstitialAds();
    Advance(1);
    EXPECT_EQ(calls.Count(Secondary, "show"), 2u);
}

TEST_F(Pacing, TheAppOpenAdIsHeldBackShortlyAfterAnotherFullScreenAd) {
    sim().primary[AdFormat::Interstitial].latency = 0.1;
    for (AdFormat f : kAllAdFormats) sim().primary[f].duration = 1;
    Create(4096);
    RunToInitialised();
    // An interstitial shown 3.5 s into the start-up sequence, before the app-open ad's turn at 5.6 s.
    Advance(3.5);
    manager->ShowInterstitialAds();
    Advance(6);
    EXPECT_EQ(calls.Count(Primary, "interstitial.show"), 1u);
    EXPECT_EQ(calls.Count(Primary, "app_open.show"), 0u);
    EXPECT_TRUE(LogHas("ads: app-open ad held back: 0 s of play since the last full-screen ad, 60 needed"));
}

// ---- consent -------------------------------------------------------------------------------------

class AdConsent : public Pacing {
protected:
    void CreateAskingConsent() {
        Create(4096, [](MyAdsManager& m) { m.consentKey = "IsFirsttime"; });
    }
};

TEST_F(AdConsent, NothingIsAskedOfTheNetworksBeforeThePlayerAgrees) {
    CreateAskingConsent();
    Advance(30);
    // The screens ask for ads all the same.
    manager->ShowPrimaryBanner();
    manager->showAdaptiveBanner();
    manager->ShowInterstitialAds();
    manager->ShowRewardedVideo([] {});
    manager->ShowRewardedInterstitialAd([] {}, [] {});
    manager->ShowOpenAppAdIfAvailable();
    Advance(5);
    EXPECT_TRUE(calls.All().empty()) << calls.Lines().front();
    EXPECT_FALSE(LogHas("Initialized"));
}

TEST_F(AdConsent, TheNetworksStartTwoSecondsAfterTheConsentAndTheAppOpenAdFollows) {
    CreateAskingConsent();
    Advance(10);
    PlayerPrefs::SetInt("IsFirsttime", 1);
    double agreed = RunTime();
    RunToInitialised();
    EXPECT_NEAR(*calls.First(Primary, "initialize") - agreed, 2.0, 2.0 / 60);
    Advance(8);
    EXPECT_EQ(calls.Count(Primary, "app_open.show"), 1u);
    EXPECT_EQ(calls.Count(Primary, "banner.load"), 1u);
}

TEST_F(AdConsent, ConsentGivenInAnEarlierRunStartsTheNetworksAsUsual) {
    PlayerPrefs::SetInt("IsFirsttime", 1);
    CreateAskingConsent();
    double start = RunTime();
    RunToInitialised();
    EXPECT_NEAR(*calls.First(Primary, "initialize") - start, 2.2, 2.0 / 60);
}

// ---- rewards reported after the close ----------------------------------------------------------

struct LateCase {
    const char* name;
    int memory;  // the top tier plays the primary video, the middle tier the rewarded interstitial
};

class LateReward : public Pacing, public ::testing::WithParamInterface<LateCase> {};

TEST_P(LateReward, AWatchedVideoWhoseRewardComesAfterItsClosePaysOnce) {
    for (AdFormat f : {AdFormat::Rewarded, AdFormat::RewardedInterstitial}) sim().primary[f].reorder = 1;
    Started(AdPriority::Primary, false, GetParam().memory);
    for (int round = 0; round < 3; ++round) {
        int rewards = 0;
        manager->ShowRewardedVideo([&] { ++rewards; });
        Advance(5);
        EXPECT_EQ(rewards, 1) << "round " << round;
    }
    // Each reward did come after its close.
    auto reward =
        LastEvent(Primary, GetParam().memory > 3584 ? "rewarded.earnedReward" : "rewarded_interstitial.reward");
    auto closed = LastEvent(Primary, GetParam().memory > 3584 ? "rewarded.closed" : "rewarded_interstitial.dismissed");
    ASSERT_TRUE(reward && closed);
    EXPECT_GT(*reward, *closed);
}

INSTANTIATE_TEST_SUITE_P(Tiers, LateReward,
                         ::testing::Values(LateCase{"primary_video", 4096}, LateCase{"rewarded_interstitial", 3000}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Pacing, ARewardTooLateAfterTheCloseIsNotPaid) {
    sim().primary[AdFormat::Rewarded].rewardAt = 1 + 0.5 + MyAdsManager::kLateRewardGrace + 0.3;
    Started();
    int rewards = 0;
    manager->ShowRewardedVideo([&] { ++rewards; });
    Advance(5);
    EXPECT_EQ(rewards, 0);
}

// ---- every rewarded format comes back ------------------------------------------------------------

TEST_F(Pacing, APrimaryVideoClosedLongAfterItsRewardIsLoadedAgain) {
    ads.simulator().autoClose = false;  // a window: the player closes it
    Started();
    int rewards = 0;
    manager->ShowRewardedVideo([&] { ++rewards; });
    Advance(1.5);  // the countdown is over, the reward ready
    Advance(5);  // the player looks at the close control for a while
    ASSERT_TRUE(ads.simulator().showing());
    ads.simulator().Close(ads.simulator().showing()->id);
    Advance(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(manager->IsPrimaryRewardedVideoAvailable());
    manager->ShowRewardedVideo([&] { ++rewards; });
    Advance(1.5);
    ASSERT_TRUE(ads.simulator().showing());
    ads.simulator().Close(ads.simulator().showing()->id);
    Advance(1);
    EXPECT_EQ(rewards, 2);
}

struct SecondaryVideoEndCase {
    const char* name;
    AdShowOutcome outcome;
};

class SecondaryVideoEnd : public Pacing, public ::testing::WithParamInterface<SecondaryVideoEndCase> {};

TEST_P(SecondaryVideoEnd, ASecondaryRewardedPlacementIsLoadedAgainAfterEveryShow) {
    sim().secondary[AdFormat::Rewarded].show = GetParam().outcome;
    Started(AdPriority::Secondary);
    std::size_t loads = calls.Count(Secondary, "load");
    manager->ShowRewardedVideo([] {});
    Advance(3);
    EXPECT_EQ(calls.Count(Secondary, "load"), loads + 1);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SecondaryVideoEnd,
                         ::testing::Values(SecondaryVideoEndCase{"skipped", AdShowOutcome::Skipped},
                                           SecondaryVideoEndCase{"failed", AdShowOutcome::Failed},
                                           SecondaryVideoEndCase{"completed", AdShowOutcome::Completed}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- time scale --------------------------------------------------------------------------------

struct ScaleCase {
    const char* name;
    AdPriority priority;  // which network's interstitial plays
    double scale;
};

class TimeScaleAfterAd : public Pacing, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleAfterAd, AnInterstitialLeavesTheTimeScaleItFound) {
    Started(GetParam().priority);
    // As the pause does: the ad is asked for, then the game stops.
    manager->ShowInterstitialAds();
    engine.time.SetTimeScaleValue(GetParam().scale);
    Advance(3);
    EXPECT_GE(Shows(), 1u);
    EXPECT_EQ(engine.time.TimeScale(), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Networks, TimeScaleAfterAd,
                         ::testing::Values(ScaleCase{"secondary_paused", AdPriority::Secondary, 0},
                                           ScaleCase{"secondary_running", AdPriority::Secondary, 1},
                                           ScaleCase{"secondary_slow_motion", AdPriority::Secondary, 0.3},
                                           ScaleCase{"primary_paused", AdPriority::Primary, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vorn
