// Interstitials: priority and fallback, reloads, retries and the standard banner around them.
#include <gtest/gtest.h>

#include "support/AdsManagerFixture.h"

namespace vorn {
namespace {

using test::AdsManagerFixture;

// Drives ShowInterstitialAds on simulated networks and reads the recorded network calls back as
// offsets from a reference moment. Started brings a manager to a loaded primary interstitial and a
// visible banner; a test then changes the held ad, the priority or the connection, lets simulated
// time pass with Advance, and asks After when a call came. Simulator settings that steer start-up
// have to be in place before the manager is created, and the reference time is read right before
// the call under test. A check that something did not happen covers just the time that was
// advanced.
class Interstitials : public AdsManagerFixture {
protected:
    // A started manager on `memory` MB whose primary interstitial (and banner) have loaded.
    void Started(int memory, AdPriority priority = AdPriority::Primary) {
        sim().primary[AdFormat::AppOpen].fill = 0;  // keep the screen free of the app-open ad
        Create(memory, [&](MyAdsManager& m) { m.adPriority = priority; });
        RunStartUp();
        // ASSERT macros need a function that returns void, and a failure leaves only this helper:
        // the calling test runs on.
        ASSERT_TRUE(manager->isprimaryInterstitialLoaded());
        ASSERT_TRUE(manager->isBannerShowing);
    }
    // Seconds from `from` to the first call of `what` made after it.
    std::optional<double> After(double from, AdNetworkId network, const std::string& what) {
        // Takes the first match in recorded order. The 1e-9 slack keeps a call made at the very
        // moment `from` from being lost to rounding, so an immediate banner.hide gives an offset
        // of about 0.
        for (const AdCall& c : calls.All())
            if (c.network == network && c.what == what && c.time >= from - 1e-9) return c.time - from;
        // Empty means the call was not made since `from`; the tests use that for their "did not
        // happen" checks.
        return std::nullopt;
    }
};

struct PriorityCase {
    const char* name;
    AdPriority priority;
    bool primaryLoaded;
    AdNetworkId shown;
    double after;  // seconds from the call to the show
};

class InterstitialPriority : public Interstitials, public ::testing::WithParamInterface<PriorityCase> {};

// A loaded primary shows 0.1 s after the call. The secondary shows at 0.2 s, whether it is the
// fallback for a missing primary or the preferred network.
TEST_P(InterstitialPriority, ThePreferredNetworkIsTriedFirstAndTheOtherSecond) {
    const PriorityCase& c = GetParam();
    Started(4096, c.priority);
    if (!c.primaryLoaded) {
        // Dropping the ad that start-up loaded leaves the primary with nothing to show, which
        // forces the fallback.
        manager->primaryInterstitial->Destroy();
        manager->primaryInterstitial.reset();
    }
    double at = RunTime();
    manager->ShowInterstitialAds();
    Advance(0.5);
    // The banner is hidden before anything is shown.
    auto hide = After(at, Primary, "banner.hide");
    ASSERT_TRUE(hide);
    EXPECT_NEAR(*hide, 0, 1e-6);
    // The two networks record a show under different names, so the name has to follow the network.
    auto show = After(at, c.shown, c.shown == Primary ? "interstitial.show" : "show");
    ASSERT_TRUE(show);
    EXPECT_NEAR(*show, c.after, 1e-6);
    // The other network must stay silent: one request may not put two ads on screen.
    EXPECT_FALSE(
        After(at, c.shown == Primary ? Secondary : Primary, c.shown == Primary ? "show" : "interstitial.show"));
}

INSTANTIATE_TEST_SUITE_P(
    Networks, InterstitialPriority,
    ::testing::Values(PriorityCase{"primary_loaded", AdPriority::Primary, true, AdNetworkId::Primary, 0.1},
                      PriorityCase{"primary_missing", AdPriority::Primary, false, AdNetworkId::Secondary, 0.2},
                      PriorityCase{"secondary_first", AdPriority::Secondary, true, AdNetworkId::Secondary, 0.2}),
    [](const auto& p) { return std::string(p.param.name); });

struct NothingReadyCase {
    const char* name;
    AdPriority priority;
    double primaryRequest;  // RequestPrimaryInterstitial, seen on the network 0.2 s later
    double secondaryLoad;
};

class NothingReady : public Interstitials, public ::testing::WithParamInterface<NothingReadyCase> {};

// The preferred network is asked after 0.2 s and the other after 0.6 s. For the primary the 0.2 s
// between request and load is added: 0.2 + 0.2 = 0.4 s when it is preferred, 0.6 + 0.2 = 0.8 s
// when it is not.
TEST_P(NothingReady, BothNetworksAreAskedThePreferredOneSooner) {
    const NothingReadyCase& c = GetParam();
    Create(4096, [&](MyAdsManager& m) {
        m.adPriority = c.priority;
        m.secondaryInterstitalId.reset();  // no placement: the secondary never counts as ready
    });
    RunStartUp();
    manager->primaryInterstitial->Destroy();
    manager->primaryInterstitial.reset();
    // Asked while neither is ready; the placement is set right after so its later load shows.
    double at = RunTime();
    manager->ShowInterstitialAds();
    // Early enough, because the secondary load goes out 0.2 s after the call at the soonest.
    manager->secondaryInterstitalId = kInterstitialPlacement;
    Advance(1.5);
    auto load = After(at, Primary, "interstitial.load");
    ASSERT_TRUE(load);
    EXPECT_NEAR(*load, c.primaryRequest + 0.2, 1e-6);
    auto secondary = After(at, Secondary, "load");
    ASSERT_TRUE(secondary);
    EXPECT_NEAR(*secondary, c.secondaryLoad, 1e-6);
    // With no ad to show, the banner must stay on screen.
    EXPECT_FALSE(After(at, Primary, "banner.hide"));
}

INSTANTIATE_TEST_SUITE_P(Priorities, NothingReady,
                         ::testing::Values(NothingReadyCase{"primary", AdPriority::Primary, 0.2, 0.6},
                                           NothingReadyCase{"secondary", AdPriority::Secondary, 0.6, 0.2}),
                         [](const auto& p) { return std::string(p.param.name); });

// The value 5 matches neither preference. Both networks are left alone even though a primary
// interstitial is loaded, and the banner is not hidden for an ad that will not come.
TEST_F(Interstitials, AnOutOfRangePriorityShowsNothing) {
    Started(4096, static_cast<AdPriority>(5));
    double at = RunTime();
    manager->ShowInterstitialAds();
    Advance(1);
    EXPECT_FALSE(After(at, Primary, "banner.hide"));
    EXPECT_FALSE(After(at, Primary, "interstitial.show"));
    EXPECT_FALSE(After(at, Secondary, "show"));
}

struct BannerBackCase {
    const char* name;
    bool flag;
};

class AfterAClose : public Interstitials, public ::testing::WithParamInterface<BannerBackCase> {};

// After a close the steps run in a fixed order: destroy at 0.2 s, banner at 0.4 s if asked for,
// new load at 1.0 s.
TEST_P(AfterAClose, TheInterstitialIsDestroyedTheBannerComesBackAsAskedAndANewOneLoads) {
    sim().primary[AdFormat::Interstitial].duration = 1;
    Started(2048);
    manager->isShowBannerAfterCallBack = GetParam().flag;
    manager->ShowInterstitialAds();
    Advance(0.2);
    ASSERT_TRUE(calls.First(Primary, "interstitial.show"));
    // The show comes 0.1 s after the call, so the close is due at 1.6 s; 0.2 + 1.6 = 1.8 s is past
    // it.
    Advance(1.6);  // closed 1.5 s after the show
    double closedAt = 0;
    for (const AdCall& e : ads.simulator().events())
        if (e.what == "interstitial.closed") closedAt = e.time;
    ASSERT_GT(closedAt, 0);
    // Ends 1.7 s after the close, beyond the last expected step at 1.0 s.
    Advance(1.5);
    EXPECT_NEAR(*After(closedAt, Primary, "interstitial.destroy"), 0.2, 1e-6);
    auto bannerBack = After(closedAt, Primary, "banner.show");
    EXPECT_EQ(bannerBack.has_value(), GetParam().flag);
    if (bannerBack) {
        EXPECT_NEAR(*bannerBack, 0.4, 1e-6);
    }
    EXPECT_NEAR(*After(closedAt, Primary, "interstitial.load"), 1.0, 1e-6);
    // The flag was true after Started, so false here shows that hiding the banner for the ad
    // cleared it and nothing set it again.
    EXPECT_EQ(manager->isBannerShowing, GetParam().flag);
}

INSTANTIATE_TEST_SUITE_P(Flag, AfterAClose,
                         ::testing::Values(BannerBackCase{"banner_back", true},
                                           BannerBackCase{"banner_stays_hidden", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Interstitials, FourFailedLoadsInARowAreRetriedThreeTimesThenNeverAgain) {
    sim().primary[AdFormat::Interstitial].fill = 0;
    Create(2048);
    RunStartUp();
    // Four loads 1.5 s apart span 4.5 s, so a fifth would fall well inside this wait.
    Advance(10);
    auto loads = calls.Times(Primary, "interstitial.load");
    ASSERT_EQ(loads.size(), 4u);
    // Each retry 1.0 s after the failure, which comes 0.5 s after its load.
    for (std::size_t i = 1; i < loads.size(); ++i) {
        EXPECT_NEAR(loads[i] - loads[i - 1], 1.5, 1e-6);
    }
    // Counts the retries, not the loads: four loads leave it at 3.
    EXPECT_EQ(manager->interRecheckCounter, 3);
    // The last failed object stays held; asking for an interstitial requests nothing more.
    EXPECT_TRUE(manager->primaryInterstitial);
    manager->RequestPrimaryInterstitial();
    // Longer than the 0.2 s between a request and its load, so a new load would be seen.
    Advance(2);
    EXPECT_EQ(calls.Count(Primary, "interstitial.load"), 4u);
}

TEST_F(Interstitials, ASuccessfulLoadResetsTheRetryCount) {
    sim().primary[AdFormat::Interstitial].fill = 0;
    Create(2048);
    RunToInitialised();
    // The load goes out 1.0 s after the initialisation and fails at 1.5 s. At 1.6 s the retry's
    // load, due at 2.5 s, is still ahead, so the fill set next decides it.
    Advance(1.6);  // first failure retried
    sim().primary[AdFormat::Interstitial].fill = 1;
    Advance(2);
    EXPECT_TRUE(manager->isprimaryInterstitialLoaded());
    EXPECT_EQ(manager->interRecheckCounter, 0);
}

// At 3000 MB start-up does not initialise the secondary network, yet the fallback still calls its
// show, and the network answers with an error.
TEST_F(Interstitials, OnLowerTiersTheSecondaryShowFailsAndOnlyTheBannerComesBack) {
    Started(3000);
    manager->primaryInterstitial->Destroy();
    manager->primaryInterstitial.reset();
    double at = RunTime();
    manager->ShowInterstitialAds();
    Advance(1);
    EXPECT_NEAR(*After(at, Secondary, "show"), 0.2, 1e-6);
    EXPECT_TRUE(LogHas("Error showing Ad Unit Interstitial_Vorn: NotInitialized - the network is not initialised"));
    // The failure arrives a frame after the show; the banner 0.2 s after that. No reload.
    EXPECT_NEAR(*After(at, Primary, "banner.show"), 0.2 + 1.0 / 60 + 0.2, 1e-6);
    // A failed show, unlike a completed or skipped one, does not ask the secondary for another ad.
    EXPECT_FALSE(After(at, Secondary, "load"));
}

struct SecondaryEndCase {
    const char* name;
    AdShowOutcome outcome;
    bool reloadAndBanner;
};

class SecondaryInterstitialEnd : public Interstitials, public ::testing::WithParamInterface<SecondaryEndCase> {};

// The reload and the banner both come 0.2 s after the ad ends. The third outcome triggers neither,
// and the banner stays hidden.
TEST_P(SecondaryInterstitialEnd, CompletedAndSkippedReloadAndBringTheBannerBack) {
    auto& fs = sim().secondary[AdFormat::Interstitial];
    fs.duration = 1;
    fs.show = GetParam().outcome;
    Started(4096, AdPriority::Secondary);
    // Every offset below is met with the time scale at 0, so the manager's waits do not depend on
    // scaled game time.
    engine.time.SetTimeScaleValue(0);  // a paused game
    double at = RunTime();
    manager->ShowInterstitialAds();
    Advance(3);
    std::optional<double> endAt;
    // Reads the network's own events, not the calls made to it, and keeps the last end reported
    // after the request.
    for (const AdCall& e : ads.simulator().events())
        if (e.network == Secondary && e.what == "showComplete" && e.time > at) endAt = e.time;
    ASSERT_TRUE(endAt);
    // The game stays paused: the time scale is the one it had when the ad came up.
    EXPECT_EQ(engine.time.TimeScale(), 0);
    auto reload = After(*endAt, Secondary, "load");
    auto banner = After(*endAt, Primary, "banner.show");
    EXPECT_EQ(reload.has_value(), GetParam().reloadAndBanner);
    EXPECT_EQ(banner.has_value(), GetParam().reloadAndBanner);
    if (reload) {
        EXPECT_NEAR(*reload, 0.2, 1e-6);
    }
    if (banner) {
        EXPECT_NEAR(*banner, 0.2, 1e-6);
    }
    // The same "Completed" line is logged for a skipped ad too, so it does not tell the two
    // outcomes apart.
    EXPECT_EQ(LogHas("Secondary Ads interstitial Completed"), GetParam().reloadAndBanner);
}

INSTANTIATE_TEST_SUITE_P(States, SecondaryInterstitialEnd,
                         ::testing::Values(SecondaryEndCase{"completed", AdShowOutcome::Completed, true},
                                           SecondaryEndCase{"skipped", AdShowOutcome::Skipped, true},
                                           SecondaryEndCase{"third_state", AdShowOutcome::Closed, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The first load and two retries make three loads, 0.7 s apart.
TEST_F(Interstitials, SecondaryLoadFailuresAreLoggedAndRetriedTwice) {
    sim().secondary[AdFormat::Interstitial].fill = 0;
    Create(4096);
    RunStartUp();
    Advance(3);
    auto loads = calls.Of(Secondary, "load");
    std::vector<double> interstitial;
    // The top tier loads the rewarded placement on this network as well, so the loads are filtered
    // by id.
    for (auto& l : loads)
        if (l.id == kInterstitialPlacement) interstitial.push_back(l.time);
    ASSERT_EQ(interstitial.size(), 3u);
    for (std::size_t i = 1; i < interstitial.size(); ++i) {
        EXPECT_NEAR(interstitial[i] - interstitial[i - 1], 0.7, 1e-6);
    }
    EXPECT_EQ(
        engine.log.Count("Error loading Ad Unit: Interstitial_Vorn - NoFill - no ad is available for this placement"),
        3u);
    // Counts the failed loads, the first included: three loads give 3, whereas the primary's
    // counter reaches 3 after four.
    EXPECT_EQ(manager->secondaryInterstitialLoadCount, 3);
}

TEST_F(Interstitials, RepeatedCloseReportsRequestOneNewInterstitial) {
    sim().primary[AdFormat::Interstitial].duration = 1;
    sim().primary[AdFormat::Interstitial].duplicate = 1;
    Started(2048);
    manager->ShowInterstitialAds();
    Advance(6);
    // The original and the one loaded after the close; the close reported twice is one close.
    EXPECT_EQ(calls.Count(Primary, "interstitial.create"), 2u);
    // Handling the repeated close again would show up as a second destroy or a third create.
    EXPECT_EQ(calls.Count(Primary, "interstitial.destroy"), 1u);
    EXPECT_TRUE(manager->isprimaryInterstitialLoaded());
}

// Being offline blocks the show but does not throw the ad away.
TEST_F(Interstitials, OfflineNothingIsShownAndNothingIsReady) {
    Started(4096);
    SetOnline(false);
    // Started has just confirmed a loaded primary, so the connection alone turns this answer to
    // false.
    EXPECT_FALSE(manager->isInterstitialAdsLoaded());
    double at = RunTime();
    manager->ShowInterstitialAds();
    Advance(1);
    EXPECT_FALSE(After(at, Primary, "interstitial.show"));
    EXPECT_TRUE(manager->primaryInterstitial);  // loaded ads stay held while offline
}

}  // namespace
}  // namespace vorn
