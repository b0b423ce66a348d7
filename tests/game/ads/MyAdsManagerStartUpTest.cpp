// The ad manager's creation, id choice, memory tiers and start-up timetable.
#include <gtest/gtest.h>

#include "support/AdsManagerFixture.h"

namespace vorn {
namespace {

using test::AdsManagerFixture;

// Follows a new ad manager from creation through its start-up, checking the unit ids it picks, the
// memory tier it settles on and the moment each request reaches a network. Create builds the
// manager for a given memory size, RunToInitialised and RunStartUp carry simulated time forward,
// and the recorded calls are compared by count and by offset, mostly from the initialisation
// callback. Whatever steers a step, such as the ad type, the simulator settings or the connection,
// has to be set before time reaches that step. Other cases cover failures, a second manager and a
// run without networks.
struct TierCase {
    int memory;
    bool twoGbIds;  // the _Two ids (else _Greater)
    bool threeGb, aboveThree;
};

class MemoryTiers : public AdsManagerFixture, public ::testing::WithParamInterface<TierCase> {};

// The ids are fixed as soon as Create returns, while the tier flags follow later. The flags are
// static, so finding them false in frame 12 also shows that no earlier case left them set.
TEST_P(MemoryTiers, ChooseIdsAtCreationAndTiersAfterAFifthOfASecond) {
    const TierCase& c = GetParam();
    MyAdsManager& m = Create(c.memory);
    // Ids 11 to 13 are the _Two set and 21 to 23 the _Greater set, in the order interstitial,
    // banner, adaptive banner.
    EXPECT_EQ(m.primaryInterstitalId, LiveId(c.twoGbIds ? 11 : 21));
    EXPECT_EQ(m.primaryBannerId, LiveId(c.twoGbIds ? 12 : 22));
    EXPECT_EQ(m.primaryAdaptiveId, LiveId(c.twoGbIds ? 13 : 23));
    // Live rewarded, rewarded-interstitial and app-open ids keep their designer values everywhere.
    EXPECT_EQ(m.primaryRewardedId, LiveId(3));
    EXPECT_EQ(m.primaryRewardedInterstitalId, LiveId(4));
    EXPECT_EQ(m.primaryOpenAppAdsId, LiveId(5));
    // Start in frame 1, then 0.2 s: the tiers are known in frame 13, not before.
    Frames(12);
    EXPECT_FALSE(MyAdsManager::AdsForThreeGB);
    EXPECT_FALSE(MyAdsManager::AdsForAboveThree);
    Frame();
    EXPECT_EQ(MyAdsManager::AdsForThreeGB, c.threeGb);
    EXPECT_EQ(MyAdsManager::AdsForAboveThree, c.aboveThree);
}

// The values sit on both sides of each limit: the ids change between 2048 and 2049, the three-GB
// flag between 2560 and 2561, the above-three flag between 3584 and 3585. From 2049 to 2560 the
// _Greater ids go with neither flag, and above 3584 both flags are set.
INSTANTIATE_TEST_SUITE_P(Memory, MemoryTiers,
                         ::testing::Values(TierCase{2048, true, false, false}, TierCase{2049, false, false, false},
                                           TierCase{2300, false, false, false}, TierCase{2560, false, false, false},
                                           TierCase{2561, false, true, false}, TierCase{3584, false, true, false},
                                           TierCase{3585, false, true, true}),
                         [](const auto& p) { return std::to_string(p.param.memory) + "MB"; });

TEST_F(AdsManagerFixture, TestAdsUseTheNetworksTestIdsForEveryPrimaryFormat) {
    // The ad type is set inside the callback because the ids have already been chosen when Create
    // returns.
    MyAdsManager& m = Create(2048, [](MyAdsManager& mm) { mm.adType = AdType::TestAds; });
    auto& p = ads.primary();
    EXPECT_EQ(m.primaryInterstitalId, p.TestUnitId(AdFormat::Interstitial));
    EXPECT_EQ(m.primaryBannerId, p.TestUnitId(AdFormat::Banner));
    // The adaptive banner has no test id of its own and shares the plain banner's.
    EXPECT_EQ(m.primaryAdaptiveId, p.TestUnitId(AdFormat::Banner));
    EXPECT_EQ(m.primaryRewardedId, p.TestUnitId(AdFormat::Rewarded));
    EXPECT_EQ(m.primaryRewardedInterstitalId, p.TestUnitId(AdFormat::RewardedInterstitial));
    EXPECT_EQ(m.primaryOpenAppAdsId, p.TestUnitId(AdFormat::AppOpen));
}

// The value 7 is neither live nor test, so no set is copied over: ids 1 and 2 remain where live
// ads at 4096 MB would use 21 and 22.
TEST_F(AdsManagerFixture, AnAdTypeOutsideTheMembersLeavesTheDesignerIds) {
    MyAdsManager& m = Create(4096, [](MyAdsManager& mm) { mm.adType = static_cast<AdType>(7); });
    EXPECT_EQ(m.primaryInterstitalId, LiveId(1));
    EXPECT_EQ(m.primaryBannerId, LiveId(2));
}

TEST_F(AdsManagerFixture, TestModeInitialisesTheSecondaryNetworkInTestModeOnTheTopTier) {
    // 4096 MB is needed because the lower tiers do not initialise the secondary network.
    Create(4096, [](MyAdsManager& mm) { mm.adType = AdType::TestAds; });
    RunStartUp();
    auto init = calls.Of(Secondary, "initialize");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].id, kGame);
    EXPECT_EQ(init[0].detail, "test mode");
    EXPECT_TRUE(LogHas("Secondary Ads initialization complete."));
}

// What reaches the networks, in seconds after the initialisation callback. The interstitial and
// the rewarded video are requested at 0.8/2.6 s and 3.8 s; their own 0.2 s wait puts the create
// and load on the network 0.2 s later.
struct Timetable {
    int memory;
    std::vector<std::pair<std::string, double>> primary;
    // Empty means the call must not happen at all in this tier; the same goes for the app-open
    // show.
    std::optional<double> secondaryInit;
    std::optional<double> appOpenShow;
};

class StartUpTimetable : public AdsManagerFixture, public ::testing::WithParamInterface<Timetable> {};

// Works in both directions: each listed call must come once and on time, and any primary call
// outside the expected set fails the test.
TEST_P(StartUpTimetable, RequestsEveryFormatOfTheTierAtItsOffset) {
    const Timetable& t = GetParam();
    Create(t.memory);
    // Initialised 2.2 s after the first frame (frame 1 + 12 + 120); the answer comes a frame later.
    EXPECT_NEAR(RunToInitialised(), 134.0 / 60, 1e-6);
    RunStartUp();
    std::set<std::string> expected;
    for (auto& [what, offset] : t.primary) {
        expected.insert(what);
        auto at = OffsetOf(Primary, what);
        ASSERT_TRUE(at) << what << " never reached the network";
        EXPECT_NEAR(*at, offset, 1e-6) << what;
        EXPECT_EQ(calls.Count(Primary, what), 1u) << what;
    }
    // Calls that are allowed but not timed here; the loads that belong to them carry the timing.
    expected.insert({"initialize", "banner.create", "interstitial.create"});
    if (t.appOpenShow) expected.insert("app_open.show");
    // The same limit as the above-three tier, the one tier that requests a rewarded video at
    // start-up.
    if (t.memory > 3584) expected.insert("rewarded.create");
    for (const AdCall& c : calls.All())
        if (c.network == Primary) {
            EXPECT_TRUE(expected.count(c.what)) << "unexpected " << c.what;
        }

    auto init = OffsetOf(Secondary, "initialize");
    // Presence is compared first, so a missing or surplus call fails here, and the offsets are
    // read only when both exist.
    EXPECT_EQ(init.has_value(), t.secondaryInit.has_value());
    if (init && t.secondaryInit) {
        EXPECT_NEAR(*init, *t.secondaryInit, 1e-6);
    }
    auto show = OffsetOf(Primary, "app_open.show");
    EXPECT_EQ(show.has_value(), t.appOpenShow.has_value());
    if (show && t.appOpenShow) {
        EXPECT_NEAR(*show, *t.appOpenShow, 1e-6);
    }
}

// Above the lowest tier the app-open ad and the rewarded interstitial go first, which moves the
// banner from 0.2 to 2.0 s and the interstitial from 1.0 to 2.8 s. The top tier adds the rewarded
// video at 4.0 s and the secondary network at 4.4 s, and its app-open show comes 1.2 s later, at
// 5.6 instead of 4.4 s.
INSTANTIATE_TEST_SUITE_P(
    Tiers, StartUpTimetable,
    ::testing::Values(Timetable{2048, {{"banner.load", 0.2}, {"interstitial.load", 1.0}}, std::nullopt, std::nullopt},
                      Timetable{3000,
                                {{"app_open.load", 0.2},
                                 {"rewarded_interstitial.load", 1.4},
                                 {"banner.load", 2.0},
                                 {"interstitial.load", 2.8}},
                                std::nullopt,
                                4.4},
                      Timetable{4096,
                                {{"app_open.load", 0.2},
                                 {"rewarded_interstitial.load", 1.4},
                                 {"banner.load", 2.0},
                                 {"interstitial.load", 2.8},
                                 {"rewarded.load", 4.0}},
                                4.4,
                                5.6}),
    [](const auto& p) { return std::to_string(p.param.memory) + "MB"; });

TEST_F(AdsManagerFixture, TheTopTierLoadsBothSecondaryPlacementsAfterItsInitialisation) {
    // A delayed answer separates the initialise call from its completion, so the offsets prove
    // that the loads wait for the completion.
    sim().secondary.initLatency = 0.3;
    Create(4096);
    RunStartUp();
    double initAt = *calls.First(Secondary, "initialize");
    auto loads = calls.Of(Secondary, "load");
    ASSERT_EQ(loads.size(), 2u);
    // Answered on the first frame 0.3 s later, then 0.2 s and 0.6 s.
    EXPECT_EQ(loads[0].id, kInterstitialPlacement);
    EXPECT_NEAR(loads[0].time - initAt, 0.5, 1e-6);
    EXPECT_EQ(loads[1].id, kRewardedPlacement);
    EXPECT_NEAR(loads[1].time - initAt, 1.1, 1e-6);
}

TEST_F(AdsManagerFixture, ASecondaryInitialisationFailureIsLoggedAndNothingIsLoaded) {
    sim().secondary.initFails = true;
    Create(4096);
    RunStartUp();
    EXPECT_TRUE(LogHas("Secondary Ads Initialization Failed: InternalError - initialisation failed"));
    EXPECT_EQ(calls.Count(Secondary, "load"), 0u);
    // A failed initialisation is not tried again.
    EXPECT_EQ(calls.Count(Secondary, "initialize"), 1u);
}

TEST_F(AdsManagerFixture, AnOfflineStartRequestsNothingForTheWholeRun) {
    SetOnline(false);
    Create(4096);
    // An online start at this size ends with the app-open show about 7.8 s in, so 12 s covers the
    // whole timetable.
    Advance(12);
    EXPECT_TRUE(calls.All().empty());
    EXPECT_FALSE(LogHas("Initialized"));
}

// The connection counts at the moment the initialisation is due. It is gone from 2.1 to 3.2 s, and
// its return does not restart the sequence in the 10 s that follow.
TEST_F(AdsManagerFixture, OfflineAtTheInitialisationAndOnlineASecondLaterStillRequestsNothing) {
    Create(4096);
    Advance(2.1);
    SetOnline(false);
    Advance(1.1);  // past the initialisation at 2.2 s
    SetOnline(true);
    Advance(10);
    EXPECT_TRUE(calls.All().empty());
    EXPECT_FALSE(manager->IsRewardedVideoesAvailable());
    EXPECT_FALSE(manager->isRewardedInterstitialAdReady());
}

// The newcomer must be gone within one frame, leaving the first manager registered and its
// start-up undisturbed.
TEST_F(AdsManagerFixture, ASecondManagerDisappearsWithoutInitialisingAnythingTwice) {
    Create(4096);
    RunToInitialised();
    MyAdsManager* second = nullptr;
    Build("Later", [&] {
        second = GameObject::Create("MyAdsManager").AddComponent<MyAdsManager>();
        Designer(*second);
    });
    // A raw pointer could not tell that the object was destroyed; the Ref turns false when it is.
    Ref<MyAdsManager> secondRef(second);
    Frame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(MyAdsManager::instance.get(), manager);
    EXPECT_EQ(MyAdsManager::Instance(), manager);
    RunStartUp();
    EXPECT_EQ(calls.Count(Primary, "initialize"), 1u);
    EXPECT_EQ(calls.Count(Primary, "banner.create"), 1u);
}

TEST_F(AdsManagerFixture, InstanceFindsAManagerThatIsNotRegistered) {
    Create(2048);
    // Clears the registration while the manager itself lives on, so Instance has to search for it
    // and register it again.
    MyAdsManager::instance.reset();
    EXPECT_EQ(MyAdsManager::Instance(), manager);
    EXPECT_EQ(MyAdsManager::instance.get(), manager);
}

TEST_F(AdsManagerFixture, WithoutAnInstalledNetworkTheManagerLogsOnceAndRequestsNothing) {
    // Has to come before Create, so that the manager finds no network from its first frame on.
    AdServices::Scope none(nullptr, nullptr);
    Create(4096);
    Advance(10);
    // Exactly one line in 10 s: the message is not repeated for each format or step.
    EXPECT_EQ(engine.log.Count("ads: no primary ad network is installed; no ads this run"), 1u);
    EXPECT_TRUE(calls.All().empty());
}

}  // namespace
}  // namespace vorn
