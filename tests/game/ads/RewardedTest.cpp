// Rewarded videos of both networks and the rewarded interstitial: what a caller may rely on.
#include <gtest/gtest.h>

#include <cmath>

#include "support/AdsManagerFixture.h"

namespace vorn {
namespace {

using test::AdsManagerFixture;

// Asks the ads manager for rewarded videos and rewarded interstitials against simulated networks,
// and checks who is paid, when, and what is loaded next. A typical test sets the simulated
// outcome, calls Started, notes the time, asks for a video and advances the clock. CallTime then
// finds what the manager asked of a network, EventTime what the network reported, and the gap
// between them is the delay under test. A Probe plays the caller's callback. The memory size picks
// the tier: 2048 has no video, 3000 plays the rewarded interstitial, 4096 plays the videos.
class Rewarded : public AdsManagerFixture {
protected:
    // A started manager whose ads have all loaded; the app-open ad is kept off the screen.
    void Started(int memory, AdPriority priority = AdPriority::Primary) {
        sim().primary[AdFormat::AppOpen].fill = 0;
        // One second keeps each ad short enough for the fixed Advance calls below. A test that
        // needs another length must set it after Started, because this loop overwrites it.
        for (auto* fs : {&sim().primary[AdFormat::Rewarded], &sim().secondary[AdFormat::Rewarded],
                         &sim().primary[AdFormat::RewardedInterstitial]})
            fs->duration = 1;
        // The priority is handed over through the set-up callback so that it is in place before
        // the start-up steps run.
        Create(memory, [&](MyAdsManager& m) { m.adPriority = priority; });
        RunStartUp();
        Advance(1);
    }
    // Gives the first event at or after the given time, or nullopt when there is none. The 1e-9
    // margin keeps an event that falls on the very same instant from being lost to rounding.
    std::optional<double> EventTime(AdNetworkId network, const std::string& what, double after = 0) {
        for (const AdCall& e : ads.simulator().events())
            if (e.network == network && e.what == what && e.time >= after - 1e-9) return e.time;
        return std::nullopt;
    }
    // Searches the calls made to the networks, not the events they report. Passing the time of the
    // request skips the calls made at start-up, so a "rewarded.create" found this way is the
    // reload and not the first load.
    std::optional<double> CallTime(AdNetworkId network, const std::string& what, double after) {
        for (const AdCall& c : calls.All())
            if (c.network == network && c.what == what && c.time >= after - 1e-9) return c.time;
        return std::nullopt;
    }
    // A callback that notes when it ran.
    struct Probe {
        // One entry per run, so the size tells how often the caller was paid and the values tell
        // when.
        std::vector<double> at;
        std::function<void()> fn(const Rewarded* f) {
            // The callback holds a pointer to this Probe and to the fixture, so both must outlive
            // every run of it.
            return [this, f] { at.push_back(f->RunTime()); };
        }
    };
};

// How the network reports one earned reward: with duplicate at 1 the same reward is reported
// twice, and the caller must still be paid once.
struct RepeatCase {
    const char* name;
    double duplicate;
};

class PrimaryVideo : public Rewarded, public ::testing::WithParamInterface<RepeatCase> {};

// Follows one request through its whole life: banner hidden at once, video shown after 0.2 s,
// callback 0.2 s after the reward, banner back 0.2 s after the close, and a new video ready at the
// end.
TEST_P(PrimaryVideo, RewardsOnce0_2sAfterTheEarnedEventThenReloads) {
    sim().primary[AdFormat::Rewarded].duplicate = GetParam().duplicate;
    Started(4096);
    ASSERT_TRUE(manager->IsPrimaryRewardedVideoAvailable());
    Probe probe;
    double at = RunTime();
    manager->ShowRewardedVideo(probe.fn(this));
    EXPECT_NEAR(*CallTime(Primary, "banner.hide", at) - at, 0, 1e-6);
    // Long enough for the reward to be reported, yet short enough that the 0.2 s wait behind it is
    // not over. A longer step would let the callback run before the check that it has not.
    Advance(1.2);
    auto shown = CallTime(Primary, "rewarded.show", at);
    ASSERT_TRUE(shown);
    EXPECT_NEAR(*shown - at, 0.2, 1e-6);
    auto reward = EventTime(Primary, "rewarded.earnedReward", at);
    ASSERT_TRUE(reward);
    // Not a frame before 0.2 s after the reward, and at it.
    while (RunTime() < *reward + 0.2 - 1.5 / 60) Frame();
    EXPECT_TRUE(probe.at.empty());
    Advance(3);
    // Checked after three more seconds, so a second report of the same reward has had time to do
    // harm. It is an ASSERT because the next line reads the first entry.
    ASSERT_EQ(probe.at.size(), 1u);
    EXPECT_NEAR(probe.at[0] - *reward, 0.2, 1e-6);
    // Closed at 1.5 s: let go 0.2 s later and a new video asked for at once, banner back then;
    // the closed one is destroyed once no late reward can reach it.
    auto closed = EventTime(Primary, "rewarded.closed", at);
    // With a grace of 1 s the old video is destroyed 1.2 s after the close, while its successor is
    // created at 0.4 s. The two therefore exist side by side for a while, and destroying the old
    // one must not touch the new one.
    EXPECT_NEAR(*CallTime(Primary, "rewarded.destroy", at) - *closed, 0.2 + MyAdsManager::kLateRewardGrace, 1e-6);
    EXPECT_NEAR(*CallTime(Primary, "banner.show", at) - *closed, 0.2, 1e-6);
    // Two waits add up here: 0.2 s until the closed video is let go, and 0.2 s inside the request
    // before the network is called.
    EXPECT_NEAR(*CallTime(Primary, "rewarded.create", at) - *closed, 0.4, 1e-6);
    EXPECT_EQ(calls.Count(Primary, "rewarded.create"), 2u);  // the one at start-up and this one
    EXPECT_TRUE(manager->IsPrimaryRewardedVideoAvailable());
}

INSTANTIATE_TEST_SUITE_P(Repeats, PrimaryVideo,
                         ::testing::Values(RepeatCase{"reported_once", 0}, RepeatCase{"reported_twice", 1}),
                         [](const auto& p) { return std::string(p.param.name); });

// The two numbers are seconds from the player's request until each network's load is started. The
// network with priority is asked at 0.3 s and the other at 0.6 s.
struct NothingCase {
    const char* name;
    AdPriority priority;
    double primaryRequest, secondaryLoad;
};

class NoVideoReady : public Rewarded, public ::testing::WithParamInterface<NothingCase> {};

// With nothing to play the request turns into a reload on both networks. The caller is not paid
// later when those ads arrive; a new request is needed.
TEST_P(NoVideoReady, NoCallbackButBothNetworksAreAskedToLoad) {
    const NothingCase& c = GetParam();
    Started(4096, c.priority);
    // Both sources have to be emptied, or the manager would fall back on the one that is left. For
    // the secondary network it is enough to take away the placement id.
    manager->primaryRewardBasedVideo->Destroy();
    manager->primaryRewardBasedVideo.reset();
    manager->secondaryRewardedId.reset();
    Probe probe;
    double at = RunTime();
    manager->ShowRewardedVideo(probe.fn(this));
    manager->secondaryRewardedId = kRewardedPlacement;  // set again so its load can be seen
    Advance(3);
    EXPECT_TRUE(probe.at.empty());
    // The banner is hidden only for a video that will really play, so a request that finds none
    // leaves it alone.
    EXPECT_FALSE(CallTime(Primary, "banner.hide", at));
    // RequestPrimaryRewardedVideo, then its own 0.2 s before the network sees it.
    EXPECT_NEAR(*CallTime(Primary, "rewarded.load", at) - at, c.primaryRequest + 0.2, 1e-6);
    EXPECT_NEAR(*CallTime(Secondary, "load", at) - at, c.secondaryLoad, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Priorities, NoVideoReady,
                         ::testing::Values(NothingCase{"primary_first", AdPriority::Primary, 0.3, 0.6},
                                           NothingCase{"secondary_first", AdPriority::Secondary, 0.6, 0.3}),
                         [](const auto& p) { return std::string(p.param.name); });

// On the secondary network the completed show is itself the reward. The callback and the banner
// follow 0.2 s after it and the reload at 0.6 s, so the caller is paid before the next load
// begins.
TEST_F(Rewarded, ACompletedSecondaryVideoRewardsReloadsAndBringsTheBannerBack) {
    Started(4096, AdPriority::Secondary);
    Probe probe;
    double at = RunTime();
    manager->ShowRewardedVideo(probe.fn(this));
    Advance(3);
    EXPECT_NEAR(*CallTime(Secondary, "show", at) - at, 0.2, 1e-6);
    auto done = EventTime(Secondary, "showComplete", at);
    ASSERT_TRUE(done);
    ASSERT_EQ(probe.at.size(), 1u);
    EXPECT_NEAR(probe.at[0] - *done, 0.2, 1e-6);
    EXPECT_NEAR(*CallTime(Secondary, "load", at) - *done, 0.6, 1e-6);
    EXPECT_NEAR(*CallTime(Primary, "banner.show", at) - *done, 0.2, 1e-6);
    EXPECT_TRUE(LogHas("Secondary Ads Rewarded Ad Completed"));
}

// A skip does not clear the installed callback; it stays until the next request overwrites it.
// This shows that the leftover is never paid by someone else's video.
TEST_F(Rewarded, ASkippedSecondaryVideoGivesNothingComesBackAndTheNextRequestReplacesTheCallback) {
    sim().secondary[AdFormat::Rewarded].show = AdShowOutcome::Skipped;
    Started(4096, AdPriority::Secondary);
    Probe first, second;
    double at = RunTime();
    manager->ShowRewardedVideo(first.fn(this));
    Advance(2);
    EXPECT_TRUE(first.at.empty());
    auto done = EventTime(Secondary, "showComplete", at);
    ASSERT_TRUE(done);
    // The placement was used up: it is loaded again, and the banner the video hid comes back.
    auto reload = CallTime(Secondary, "load", at);
    ASSERT_TRUE(reload);
    EXPECT_NEAR(*reload - *done, 0.6, 1e-6);
    EXPECT_NEAR(*CallTime(Primary, "banner.show", at) - *done, 0.2, 1e-6);
    // The callback is a static member of the manager and converts to true while a function is
    // installed.
    EXPECT_TRUE(MyAdsManager::onRewardedVideoAdsCompleteAction);  // still installed
    // Asked again with another caller, the video plays and pays that one only.
    sim().secondary[AdFormat::Rewarded].show = AdShowOutcome::Completed;
    manager->ShowRewardedVideo(second.fn(this));
    Advance(3);
    EXPECT_TRUE(first.at.empty());
    EXPECT_EQ(second.at.size(), 1u);
}

// The priority must name the same network as the one made to fail, so that the request goes there
// first.
struct FailedShowCase {
    const char* name;
    AdPriority priority;
    AdNetworkId network;
};

class FailedVideoShow : public Rewarded, public ::testing::WithParamInterface<FailedShowCase> {};

// After a failed show the callback is held for 0.5 s and then dropped, while the banner already
// returns after 0.2 s. Both networks must keep to the same times.
TEST_P(FailedVideoShow, DropsTheCallbackAfterHalfASecondAndBringsTheBannerBack) {
    const FailedShowCase& c = GetParam();
    sim().Of(c.network, AdFormat::Rewarded).show = AdShowOutcome::Failed;
    Started(4096, c.priority);
    Probe probe;
    double at = RunTime();
    manager->ShowRewardedVideo(probe.fn(this));
    // The show reaches the network 0.2 s after the request, so the failure is already known here
    // and the 0.5 s wait has only just begun.
    Advance(0.3);
    // The two networks report the same failure under different event names.
    auto failed = EventTime(c.network, c.network == Primary ? "rewarded.failedToShow" : "showFailure", at);
    ASSERT_TRUE(failed);
    while (RunTime() < *failed + 0.5 - 1.5 / 60) Frame();
    // The loop stopped one frame before the half second was over: the callback must still be there
    // now and gone after the single Frame below.
    EXPECT_TRUE(MyAdsManager::onRewardedVideoAdsCompleteAction);
    Frame();
    EXPECT_FALSE(MyAdsManager::onRewardedVideoAdsCompleteAction);
    EXPECT_NEAR(*CallTime(Primary, "banner.show", at) - *failed, 0.2, 1e-6);
    Advance(3);
    EXPECT_TRUE(probe.at.empty());
}

INSTANTIATE_TEST_SUITE_P(Networks, FailedVideoShow,
                         ::testing::Values(FailedShowCase{"primary", AdPriority::Primary, AdNetworkId::Primary},
                                           FailedShowCase{"secondary", AdPriority::Secondary, AdNetworkId::Secondary}),
                         [](const auto& p) { return std::string(p.param.name); });

// Loading gives up after kRewardedRetries retries, so a network without ads is not asked forever.
// The player's next request is what starts it again.
TEST_F(Rewarded, AFailedPrimaryVideoIsRetriedWithGrowingDelaysUpToTheBoundAndComesBack) {
    sim().primary[AdFormat::Rewarded].fill = 0;
    sim().primary[AdFormat::AppOpen].fill = 0;
    Create(4096);
    RunStartUp();
    // Must cover all the retries. The waits double each time, so a larger kRewardedRetries needs a
    // much longer run here.
    Advance(20);
    auto loads = calls.Times(Primary, "rewarded.load");
    ASSERT_EQ(loads.size(), 1u + MyAdsManager::kRewardedRetries);
    // Failure 0.5 s after the load, the n-th retry 0.6 * 2^(n-1) s later, on the network after
    // its own 0.2 s.
    for (std::size_t i = 1; i < loads.size(); ++i) {
        // The first gap is 0.5 + 0.6 + 0.2 = 1.3 s, the second 0.5 + 1.2 + 0.2 = 1.9 s and the
        // third 0.5 + 2.4 + 0.2 = 3.1 s.
        EXPECT_NEAR(loads[i] - loads[i - 1], 0.5 + 0.6 * std::pow(2.0, static_cast<double>(i - 1)) + 0.2, 1e-6) << i;
    }
    // Every video that failed to load is destroyed, the last one too, and the manager holds none
    // afterwards.
    EXPECT_EQ(calls.Count(Primary, "rewarded.destroy"), loads.size());
    EXPECT_FALSE(manager->primaryRewardBasedVideo);
    // The player asking again loads a new video, and a loaded one starts the count again.
    sim().primary[AdFormat::Rewarded].fill = 1;
    manager->ShowRewardedVideo([] {});
    Advance(1.5);
    EXPECT_TRUE(manager->IsPrimaryRewardedVideoAvailable());
    // The count has to return to zero on a successful load, or the next series of failures would
    // start with its retries used up.
    EXPECT_EQ(manager->primaryVedioCheckCount, 0);
}

// The request is answered with a log line alone: no callback runs, even after the clock has moved
// on.
TEST_F(Rewarded, TheLowTierHasNoVideo) {
    Started(2048);
    Probe probe;
    manager->ShowRewardedVideo(probe.fn(this));
    EXPECT_TRUE(LogHas("no video ad to show"));
    EXPECT_FALSE(manager->IsRewardedVideoesAvailable());
    Advance(3);
    EXPECT_TRUE(probe.at.empty());
}

// Callers use the same ShowRewardedVideo on this tier, but the ad behind it and the delays differ:
// the callback runs 0.1 s after the reward, not 0.2 s.
TEST_F(Rewarded, TheMiddleTierPlaysTheRewardedInterstitialForARewardedVideo) {
    Started(3000);
    ASSERT_TRUE(manager->IsRewardedVideoesAvailable());
    Probe probe;
    double at = RunTime();
    manager->ShowRewardedVideo(probe.fn(this));
    Advance(3);
    auto reward = EventTime(Primary, "rewarded_interstitial.reward", at);
    ASSERT_TRUE(reward);
    ASSERT_EQ(probe.at.size(), 1u);
    EXPECT_NEAR(probe.at[0] - *reward, 0.1, 1e-6);
    EXPECT_TRUE(LogHas("user eran reward"));
    EXPECT_TRUE(LogHas("action i call in rountine"));
    EXPECT_TRUE(LogHas("Rewarded interstitial ad has presented."));
    EXPECT_TRUE(LogHas("Rewarded interstitial ad has received a paid event."));
    // Reloaded 0.6 s after the reward routine ran.
    EXPECT_NEAR(*CallTime(Primary, "rewarded_interstitial.load", at) - probe.at[0], 0.6, 1e-6);
    // Neither network's ordinary rewarded video may be shown next to the rewarded interstitial.
    EXPECT_FALSE(CallTime(Primary, "rewarded.show", at));
    EXPECT_FALSE(CallTime(Secondary, "show", at));
}

// The request came through ShowRewardedVideo, so a skip pays nobody. Both callbacks are cleared
// all the same, and the next ad is loaded.
TEST_F(Rewarded, OnTheMiddleTierADismissalWithoutRewardOnlyClearsTheCallbacks) {
    sim().primary[AdFormat::RewardedInterstitial].show = AdShowOutcome::Skipped;
    Started(3000);
    Probe probe;
    double at = RunTime();
    manager->ShowRewardedVideo(probe.fn(this));
    Advance(0.3);
    // The ad has been shown by now but has not been settled, so the callback must still be waiting
    // for a possible reward.
    EXPECT_TRUE(MyAdsManager::onRewardedInterstitialCompleteAction);
    Advance(3);
    EXPECT_TRUE(probe.at.empty());
    EXPECT_FALSE(MyAdsManager::onRewardedInterstitialCompleteAction);
    EXPECT_FALSE(MyAdsManager::onRewardedInterstitialSkipAction);
    EXPECT_TRUE(CallTime(Primary, "rewarded_interstitial.load", at));  // reloaded after the skip
}

// The reward routine waits 0.1 s and the skip routine the late-reward grace (1 s): a reward that
// comes up to 0.9 s after the dismissal still wins. Duration 2 s: the dismissal comes 2.5 s after
// the show.
struct TieCase {
    const char* name;
    // Seconds from the show until the reward is reported; the dismissal stays fixed at 2.5 s.
    double rewardAt;
    bool rewardWins;
    std::size_t reloads;  // both routines ran: each asks for the next ad, the later request wins
};

class TieBreak : public Rewarded, public ::testing::WithParamInterface<TieCase> {};

// Whichever routine ends first settles the ad. Dismissed at 2.5 s, the skip routine ends at 3.5 s.
// A reward at 3.3 s is settled at 3.4 s and wins; one at 3.45 s would be settled at 3.55 s and
// loses.
TEST_P(TieBreak, RewardOrSkipFiresOnceAndNeverBoth) {
    auto& fs = sim().primary[AdFormat::RewardedInterstitial];
    Started(3000);
    // Set after Started, which would put the duration back to 1 s.
    fs.duration = 2;
    fs.rewardAt = GetParam().rewardAt;
    ASSERT_TRUE(manager->isRewardedInterstitialAdReady());
    Probe reward, skip;
    // The load at start-up is already in the log, so only the growth from here counts as reloads.
    std::size_t loadsBefore = calls.Count(Primary, "rewarded_interstitial.load");
    double at = RunTime();
    manager->ShowRewardedInterstitialAd(reward.fn(this), skip.fn(this));
    Advance(5);
    double shownAt = *CallTime(Primary, "rewarded_interstitial.show", at);
    EXPECT_NEAR(shownAt - at, 0.2, 1e-6);
    if (GetParam().rewardWins) {
        ASSERT_EQ(reward.at.size(), 1u);
        EXPECT_TRUE(skip.at.empty());
        EXPECT_NEAR(reward.at[0] - shownAt, GetParam().rewardAt + 0.1, 1e-6);
    } else {
        ASSERT_EQ(skip.at.size(), 1u);
        EXPECT_TRUE(reward.at.empty());
        // The skip waits out the whole grace after the dismissal: 2.5 + 1 = 3.5 s after the show.
        EXPECT_NEAR(skip.at[0] - shownAt, 2.5 + MyAdsManager::kLateRewardGrace, 1e-6);
    }
    EXPECT_EQ(calls.Times(Primary, "rewarded_interstitial.load").size() - loadsBefore, GetParam().reloads);
    EXPECT_TRUE(manager->isRewardedInterstitialAdReady());
}

// A reward at 1.0 s is settled before the dismissal and one at 4.0 s comes after the skip has
// ended, so a single reload follows. In the cases between, both routines run and two are asked
// for.
INSTANTIATE_TEST_SUITE_P(
    Offsets, TieBreak,
    ::testing::Values(TieCase{"reward_well_before", 1.0, true, 1}, TieCase{"together", 2.5, true, 2},
                      TieCase{"dismissed_0_05_before", 2.55, true, 2}, TieCase{"dismissed_0_15_before", 2.65, true, 2},
                      TieCase{"dismissed_0_8_before", 3.3, true, 2}, TieCase{"dismissed_0_95_before", 3.45, false, 2},
                      TieCase{"dismissed_1_5_before", 4.0, false, 1}),
    [](const auto& p) { return std::string(p.param.name); });

// ShowRewardedInterstitialAd installs its callbacks before it looks for an ad, so they stay
// installed when there is none. ShowRewardedVideo on this tier checks first and installs nothing.
TEST_F(Rewarded, ARewardedInterstitialAskedForWhileNoneIsHeldShowsNothingAndKeepsTheCallbacks) {
    Started(3000);
    manager->rewardedInterstitialAd->Destroy();
    manager->rewardedInterstitialAd.reset();
    Probe reward, skip;
    double at = RunTime();
    manager->ShowRewardedInterstitialAd(reward.fn(this), skip.fn(this));
    Advance(3);
    EXPECT_FALSE(CallTime(Primary, "rewarded_interstitial.show", at));
    EXPECT_TRUE(reward.at.empty());
    EXPECT_TRUE(skip.at.empty());
    EXPECT_TRUE(MyAdsManager::onRewardedInterstitialCompleteAction);
    EXPECT_TRUE(MyAdsManager::onRewardedInterstitialSkipAction);
}

TEST_F(Rewarded, AFailedPresentationCallsNeitherAndAFreshAdIsLoadedEachTime) {
    sim().primary[AdFormat::RewardedInterstitial].show = AdShowOutcome::Failed;
    Started(3000);
    // Repeated so that failures which were wrongly added up would show: a later round would then
    // find no reload.
    for (int i = 0; i < 4; ++i) {
        Probe reward, skip;
        double at = RunTime();
        manager->ShowRewardedInterstitialAd(reward.fn(this), skip.fn(this));
        Advance(0.3);
        auto failed = EventTime(Primary, "rewarded_interstitial.failedToPresent", at);
        ASSERT_TRUE(failed) << "show " << i;
        Advance(0.2);
        // At most about 0.3 s after the failure the callback is gone, sooner than the half second
        // a failed rewarded video takes.
        EXPECT_FALSE(MyAdsManager::onRewardedInterstitialCompleteAction);
        Advance(1.5);
        EXPECT_TRUE(reward.at.empty());
        EXPECT_TRUE(skip.at.empty());
        // Each loaded ad starts the count of failures again, so none of them is the last.
        auto reload = CallTime(Primary, "rewarded_interstitial.load", at);
        ASSERT_TRUE(reload) << "show " << i;
        EXPECT_NEAR(*reload - *failed, 0.6, 1e-6);
    }
    EXPECT_TRUE(LogHas("Rewarded interstitial ad has failed to present."));
    EXPECT_EQ(manager->rewardedInterstitialRequestCount, 0);
    // The ad held now is a fresh one, and it is shown.
    double at = RunTime();
    // The simulated outcome is still a failure, so only the call to the network is checked, which
    // proves that an ad was held.
    manager->ShowRewardedInterstitialAd([] {}, [] {});
    Advance(1);
    EXPECT_TRUE(CallTime(Primary, "rewarded_interstitial.show", at));
}

// The waits double as for the rewarded video, but without the extra 0.2 s before the network is
// called: the gaps are 1.1 s, 1.7 s, 2.9 s and so on.
TEST_F(Rewarded, ARewardedInterstitialThatFailsToLoadIsRetriedWithGrowingDelaysAndComesBack) {
    sim().primary[AdFormat::RewardedInterstitial].fill = 0;
    Started(3000);
    Advance(20);
    auto loads = calls.Times(Primary, "rewarded_interstitial.load");
    ASSERT_EQ(loads.size(), 1u + MyAdsManager::kRewardedRetries);
    for (std::size_t i = 1; i < loads.size(); ++i) {
        EXPECT_NEAR(loads[i] - loads[i - 1], 0.5 + 0.6 * std::pow(2.0, static_cast<double>(i - 1)), 1e-6) << i;
    }
    EXPECT_FALSE(manager->isRewardedInterstitialAdReady());
    // The bound reached, the player's next ask for a video loads one for the try after.
    sim().primary[AdFormat::RewardedInterstitial].fill = 1;
    Probe probe;
    // This first request finds no ad and only starts a load. The second one below plays it, so one
    // Probe used for both must end with a single entry.
    manager->ShowRewardedVideo(probe.fn(this));
    Advance(1);
    EXPECT_TRUE(manager->isRewardedInterstitialAdReady());
    EXPECT_EQ(manager->rewardedInterstitialLoadCount, 0);
    manager->ShowRewardedVideo(probe.fn(this));
    Advance(3);
    EXPECT_EQ(probe.at.size(), 1u);
}

// Being offline stops ShowRewardedVideo and makes both readiness checks false, even though an ad
// is in memory. ShowRewardedInterstitialAd does not look at the network, so the ad already loaded
// plays and pays.
TEST_F(Rewarded, OfflineNothingIsInstalledOrReadyButAHeldRewardedInterstitialStillShows) {
    Started(3000);
    SetOnline(false);
    Probe probe;
    manager->ShowRewardedVideo(probe.fn(this));
    EXPECT_FALSE(MyAdsManager::onRewardedInterstitialCompleteAction);
    EXPECT_FALSE(manager->IsRewardedVideoesAvailable());
    EXPECT_FALSE(manager->isRewardedInterstitialAdReady());
    Probe reward, skip;
    manager->ShowRewardedInterstitialAd(reward.fn(this), skip.fn(this));
    Advance(3);
    EXPECT_EQ(reward.at.size(), 1u);
    EXPECT_TRUE(probe.at.empty());
}

// The show waits 0.2 s and the callback is looked up only when the reward comes. A second request
// at 0.1 s therefore takes over the pending video, and the two requests lead to one show.
TEST_F(Rewarded, ASecondRequestBeforeTheFirstFinishedReplacesTheFirstCallersCallback) {
    Started(4096);
    Probe first, second;
    manager->ShowRewardedVideo(first.fn(this));
    Advance(0.1);  // the video is not on screen yet
    manager->ShowRewardedVideo(second.fn(this));
    Advance(4);
    // The video went on screen for the second caller, whose callback had replaced the first.
    EXPECT_TRUE(first.at.empty());
    EXPECT_EQ(second.at.size(), 1u);
    EXPECT_EQ(calls.Count(Primary, "rewarded.show"), 1u);
}

struct NoRewardCase {
    const char* name;
    AdShowOutcome outcome;
};

class PrimaryVideoWithoutReward : public Rewarded, public ::testing::WithParamInterface<NoRewardCase> {};

// Skipped or closed without a reward, the video is cleaned up on the same times as a rewarded one;
// only the callback is left out.
TEST_P(PrimaryVideoWithoutReward, GivesNothingDropsTheVideoAndBringsTheBannerBack) {
    sim().primary[AdFormat::Rewarded].show = GetParam().outcome;
    Started(4096);
    Probe probe;
    double at = RunTime();
    manager->ShowRewardedVideo(probe.fn(this));
    Advance(3);
    auto closed = EventTime(Primary, "rewarded.closed", at);
    ASSERT_TRUE(closed);
    EXPECT_TRUE(probe.at.empty());
    // Let go 0.2 s after the close and a new one asked for at once; the closed one is destroyed
    // once no late reward can reach it.
    EXPECT_NEAR(*CallTime(Primary, "rewarded.create", at) - *closed, 0.4, 1e-6);
    EXPECT_NEAR(*CallTime(Primary, "rewarded.destroy", at) - *closed, 0.2 + MyAdsManager::kLateRewardGrace, 1e-6);
    EXPECT_NEAR(*CallTime(Primary, "banner.show", at) - *closed, 0.2, 1e-6);
    EXPECT_TRUE(manager->IsPrimaryRewardedVideoAvailable());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, PrimaryVideoWithoutReward,
                         ::testing::Values(NoRewardCase{"skipped", AdShowOutcome::Skipped},
                                           NoRewardCase{"closed_without_reward", AdShowOutcome::Closed}),
                         [](const auto& p) { return std::string(p.param.name); });

struct OfflineTierCase {
    const char* name;
    int memory;
};

class OfflineVideo : public Rewarded, public ::testing::WithParamInterface<OfflineTierCase> {};

// Ads are loaded before the connection goes, so it is the network check and not a missing ad that
// stops the request on both tiers.
TEST_P(OfflineVideo, InstallsNothingAndShowsNothing) {
    Started(GetParam().memory);
    SetOnline(false);
    Probe probe;
    double at = RunTime();
    manager->ShowRewardedVideo(probe.fn(this));
    EXPECT_FALSE(MyAdsManager::onRewardedVideoAdsCompleteAction);
    EXPECT_FALSE(MyAdsManager::onRewardedInterstitialCompleteAction);
    EXPECT_FALSE(manager->IsRewardedVideoesAvailable());
    Advance(3);
    EXPECT_TRUE(probe.at.empty());
    EXPECT_FALSE(CallTime(Primary, "rewarded.show", at));
    EXPECT_FALSE(CallTime(Primary, "rewarded_interstitial.show", at));
    EXPECT_FALSE(CallTime(Secondary, "show", at));
}

INSTANTIATE_TEST_SUITE_P(Tiers, OfflineVideo,
                         ::testing::Values(OfflineTierCase{"middle", 3000}, OfflineTierCase{"top", 4096}),
                         [](const auto& p) { return std::string(p.param.name); });

// The readiness check comes before everything else: no callback is installed and the banner is not
// hidden for an ad that cannot come.
TEST_F(Rewarded, TheMiddleTierWithoutARewardedInterstitialDoesNothing) {
    Started(3000);
    manager->rewardedInterstitialAd->Destroy();
    manager->rewardedInterstitialAd.reset();
    EXPECT_FALSE(manager->IsRewardedVideoesAvailable());
    Probe probe;
    double at = RunTime();
    manager->ShowRewardedVideo(probe.fn(this));
    EXPECT_FALSE(MyAdsManager::onRewardedInterstitialCompleteAction);
    Advance(3);
    EXPECT_TRUE(probe.at.empty());
    EXPECT_FALSE(CallTime(Primary, "banner.hide", at));
}

TEST_F(Rewarded, SecondaryRewardedLoadFailuresAreLoggedAndRetriedWithGrowingDelays) {
    sim().secondary[AdFormat::Rewarded].fill = 0;
    Started(4096);
    Advance(10);
    std::vector<double> loads;
    // The secondary network logs every placement under the same "load" call, so the rewarded one
    // is picked out by its id.
    for (auto& l : calls.Of(Secondary, "load"))
        if (l.id == kRewardedPlacement) loads.push_back(l.time);
    ASSERT_EQ(loads.size(), 1u + MyAdsManager::kRewardedRetries);
    for (std::size_t i = 1; i < loads.size(); ++i) {
        // The retry wait starts at 0.2 s here: gaps of 0.7 s, 0.9 s, 1.3 s and so on, each with
        // the 0.5 s until the failure is known.
        EXPECT_NEAR(loads[i] - loads[i - 1], 0.5 + 0.2 * std::pow(2.0, static_cast<double>(i - 1)), 1e-6) << i;
    }
    // One line per failed load, including the last one, which is not followed by a retry.
    EXPECT_EQ(engine.log.Count("Error loading Ad Unit: Rewarded_Vorn - NoFill - no ad is available for this placement"),
              loads.size());
    // A successful load starts the count again.
    sim().secondary[AdFormat::Rewarded].fill = 1;
    manager->loadSecondaryRewardedVideo();
    Advance(1);
    EXPECT_EQ(manager->secondaryVideoLoadCount, 0);
}

}  // namespace
}  // namespace vorn
