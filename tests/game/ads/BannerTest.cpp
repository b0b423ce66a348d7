// The standard banner, the second banner and screen banners.
#include <gtest/gtest.h>

#include "game/ads/NativeBanner.h"
#include "support/AdsManagerFixture.h"

namespace vorn {
namespace {

using test::AdsManagerFixture;

class Banners : public AdsManagerFixture {
protected:
    // Runs before a test creates the manager, so the manager starts with this screen size.
    Banners() { engine.device.SetScreenSize(1920, 1080); }
    // A started low-tier manager (banner and interstitial only).
    void Started(const std::function<void(MyAdsManager&)>& tweak = {}) {
        Create(2048, tweak);
        RunToInitialised();
    }
    // Finds the first simulator event of that name from the given moment on, or nothing. The 1e-9
    // margin keeps an event at exactly that moment from being lost to rounding of summed frame
    // times.
    std::optional<double> EventTime(const std::string& what, double after = 0) {
        for (const AdCall& e : ads.simulator().events())
            if (e.what == what && e.time >= after - 1e-9) return e.time;
        return std::nullopt;
    }
    std::vector<double> CallTimes(const std::string& what, double after = 0) {
        std::vector<double> out;
        for (double t : calls.Times(Primary, what))
            if (t >= after - 1e-9) out.push_back(t);
        return out;
    }
    // Null between a failed load and its retry, and a different view after a new request, so tests
    // ask again instead of keeping the pointer.
    BannerView* Standard() { return manager->primaryBannerView.get(); }
};

TEST_F(Banners, ShowingRightAfterStartUpRequestsNothingNewAndTheBannerAppearsWhenLoaded) {
    Started();
    Advance(0.25);  // requested at 0.2 s, loading for 0.5 s
    ASSERT_TRUE(Standard());
    EXPECT_FALSE(Standard()->isVisible());
    manager->ShowPrimaryBanner();
    // Reaches 0.75 s, just past the load that ends at 0.7 s.
    Advance(0.5);
    EXPECT_EQ(calls.Count(Primary, "banner.create"), 1u);
    // The view comes up by loading, not by a show call: asking for a banner that is still loading
    // only records that it is wanted.
    EXPECT_EQ(calls.Count(Primary, "banner.show"), 0u);
    EXPECT_TRUE(Standard()->isVisible());
    EXPECT_TRUE(LogHas("Banner Loaded: banner " + LiveId(12) + " 320x50 at Bottom"));
}

TEST_F(Banners, HideThenShowShowsTheSameViewAgain) {
    Started();
    Advance(1);
    BannerView* view = Standard();
    manager->HidePrimaryBanner();
    EXPECT_FALSE(manager->isBannerShowing);
    EXPECT_FALSE(view->isVisible());
    manager->HidePrimaryBanner();  // already hidden: nothing more
    manager->ShowPrimaryBanner();
    EXPECT_TRUE(manager->isBannerShowing);
    EXPECT_EQ(Standard(), view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(calls.Count(Primary, "banner.create"), 1u);
    // Two hides were asked for and one reached the network, which confirms that hiding a hidden
    // banner makes no call.
    EXPECT_EQ(calls.Count(Primary, "banner.hide"), 1u);
    EXPECT_EQ(calls.Count(Primary, "banner.show"), 1u);
}

TEST_F(Banners, AFailedBannerIsDroppedAndRetriedThreeTimesThenOnlyWhenAScreenAsks) {
    sim().primary[AdFormat::Banner].fill = 0;
    Started();
    // The loads fall at about 0.2, 0.9, 1.6 and 2.3 s, the last failing at 2.8 s. A fifth would
    // come at 3.0 s, so 5 s is long enough to show that there is none.
    Advance(5);
    auto loads = CallTimes("banner.load");
    ASSERT_EQ(loads.size(), 4u);
    // A failure 0.5 s after each load; the retry 0.2 s after the failure.
    for (std::size_t i = 1; i < loads.size(); ++i) {
        EXPECT_NEAR(loads[i] - loads[i - 1], 0.7, 1e-6);
    }
    EXPECT_EQ(calls.Count(Primary, "banner.destroy"), 4u);
    // The counter counts retries, not loads: four loads are the first request and three retries.
    EXPECT_EQ(manager->bannerRecheckCounter, 3);
    EXPECT_FALSE(Standard());
    // A screen that shows the banner asks again; a load resets the count.
    sim().primary[AdFormat::Banner].fill = 1;
    // The counter is still at its limit of 3 here, so the limit stops only the automatic retries
    // and not a request from a screen.
    manager->ShowPrimaryBanner();
    Advance(1);
    ASSERT_TRUE(Standard());
    EXPECT_TRUE(Standard()->isVisible());
    EXPECT_EQ(manager->bannerRecheckCounter, 0);
}

TEST_F(Banners, ABannerHiddenWhileItsRetryWaitsIsNotBroughtBack) {
    sim().primary[AdFormat::Banner].fill = 0;
    Started();
    Advance(0.7);  // requested at 0.2 s, failed at 0.7 s, the retry due at 0.9 s
    ASSERT_EQ(calls.Count(Primary, "banner.load"), 1u);
    ASSERT_FALSE(Standard());
    // There is no view to hide at this point. The call has to clear the wanted flag all the same,
    // because the waiting retry checks whether the banner is still wanted.
    manager->HidePrimaryBanner();
    Advance(3);
    EXPECT_EQ(calls.Count(Primary, "banner.load"), 1u);
    EXPECT_FALSE(manager->isBannerShowing);
}

TEST_F(Banners, AClosedBannerIsLoggedAndKept) {
    sim().primary[AdFormat::Banner].show = AdShowOutcome::Closed;
    sim().primary[AdFormat::Banner].duration = 1;
    Started();
    // Loaded at 0.7 s, opened a second later and closed after its duration of 1 s, at 2.7 s, so
    // the close falls inside this wait.
    Advance(3);
    EXPECT_TRUE(LogHas("Banner Closed event received."));
    EXPECT_EQ(calls.Count(Primary, "banner.create"), 1u);
    EXPECT_TRUE(Standard()->isVisible());
}

// One row per banner type: the size requested from the network and the size logged after loading.
// The logged one is in pixels, three times the request: 300x250 becomes 900 wide and 750 high.
struct SecondSizeCase {
    const char* name;
    adaptiveBanner type;
    const char* size;
    const char* logged;
};

class SecondBannerSize : public Banners, public ::testing::WithParamInterface<SecondSizeCase> {};

TEST_P(SecondBannerSize, FollowsItsTypeAtTheBottomLeft) {
    Started([&](MyAdsManager& m) { m._BannerType = GetParam().type; });
    Advance(0.5);  // the standard banner first
    manager->showAdaptiveBanner();
    EXPECT_TRUE(manager->isAdaptiveBannerShowing);
    Advance(1);
    // Entry 0 is the standard banner from the start-up and entry 1 the second banner, so both are
    // requested from the same network in this order.
    auto create = calls.Of(Primary, "banner.create");
    ASSERT_EQ(create.size(), 2u);
    EXPECT_EQ(create[1].id, LiveId(13));  // the 2048 MB second-banner id
    EXPECT_EQ(create[1].detail, std::string(GetParam().size) + " at BottomLeft");
    EXPECT_TRUE(LogHas("HandleAdLoaded event received"));
    EXPECT_TRUE(LogHas(GetParam().logged));
}

// The name column labels each case. GoogleTest accepts only letters, digits and underscores there,
// and the names must differ.
INSTANTIATE_TEST_SUITE_P(Types, SecondBannerSize,
                         ::testing::Values(SecondSizeCase{"adaptive_is_the_box", adaptiveBanner::Adaptive, "300x250",
                                                          "Ad Height: 750, width: 900"},
                                           SecondSizeCase{"banner_is_the_strip", adaptiveBanner::Banner, "320x50",
                                                          "Ad Height: 150, width: 960"}),
                         [](const auto& p) { return std::string(p.param.name); });

struct ClosedSecondCase {
    const char* name;
    bool hiddenMeanwhile;
};

class ClosedSecondBanner : public Banners, public ::testing::WithParamInterface<ClosedSecondCase> {};

TEST_P(ClosedSecondBanner, IsDestroyedAfterATenthAndRequestedAgainUnlessHidden) {
    sim().primary[AdFormat::Banner].show = AdShowOutcome::Closed;
    sim().primary[AdFormat::Banner].duration = 1;
    Started();
    Advance(3);  // the standard banner's own open and close are over
    // The standard banner closes in this test too, so later counts start from this moment to leave
    // its calls out.
    double at = RunTime();
    manager->showAdaptiveBanner();
    Advance(2.5);  // loaded at 0.5 s, opened at 1.5 s, closed at 2.5 s
    auto closed = EventTime("banner.closed", at);
    ASSERT_TRUE(closed);
    EXPECT_TRUE(LogHas("HandleAdOpened event received"));
    EXPECT_TRUE(LogHas("HandleAdClosed event received"));
    // The hide falls in the tenth of a second between the close and the destruction. The view is
    // destroyed once in either case; what the hide prevents is the new request.
    if (GetParam().hiddenMeanwhile) manager->hideAdaptiveBanner();
    Advance(0.5);
    auto destroyed = CallTimes("banner.destroy", at);
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_NEAR(destroyed[0] - *closed, 0.1, 1e-6);
    auto created = CallTimes("banner.create", at);
    if (GetParam().hiddenMeanwhile) {
        EXPECT_EQ(created.size(), 1u);
        EXPECT_FALSE(manager->adaptiveBannerView);
    } else {
        ASSERT_EQ(created.size(), 2u);
        // The view is destroyed 0.1 s after the close and the new one is requested 0.1 s after
        // that, which gives 0.2 s in total.
        EXPECT_NEAR(created[1] - *closed, 0.2, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Meanwhile, ClosedSecondBanner,
                         ::testing::Values(ClosedSecondCase{"still_wanted", false}, ClosedSecondCase{"hidden", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Banners, AFailedSecondBannerIsRetriedOncePerRun) {
    Started();
    Advance(1);
    // Loads start failing only now, after the standard banner has loaded, so the failures counted
    // below belong to the second banner.
    sim().primary[AdFormat::Banner].fill = 0;
    manager->showAdaptiveBanner();
    Advance(3);
    EXPECT_EQ(engine.log.Count("HandleFailedToReceiveAd event received with message: "), 2u);
    EXPECT_EQ(calls.Count(Primary, "banner.create"), 3u);  // the standard one and two second ones
    // The count of retries stays at 1 after the second failure, which is what ends the attempts.
    EXPECT_EQ(manager->adaptiveCount, 1);
}

TEST_F(Banners, OfflineShowAndHideDoNothingAndAVisibleBannerStays) {
    Started();
    Advance(1);
    SetOnline(false);
    manager->HidePrimaryBanner();
    manager->showAdaptiveBanner();
    EXPECT_TRUE(Standard()->isVisible());
    // The flag has to stay on along with the view. If it were cleared while the hide was refused,
    // the two would disagree.
    EXPECT_TRUE(manager->isBannerShowing);
    EXPECT_FALSE(manager->adaptiveBannerView);
    EXPECT_EQ(calls.Count(Primary, "banner.hide"), 0u);
}

class ScreenBanner : public Banners {
protected:
    NativeBanner* native = nullptr;
    GameObject* holder = nullptr;
    void AddScreenBanner() {
        Build("Screen", [&] {
            holder = &GameObject::Create("nativeBanner");
            // Switched off before the component is added, so nothing of it runs until a test
            // activates the holder, by which time its id and type are set.
            holder->SetActive(false);
            native = holder->AddComponent<NativeBanner>();
            native->AndroidID = LiveId(6);
            native->_BannerType = BannerTypeNative::Banner;
        });
    }
};

TEST_F(ScreenBanner, ReplacesTheStandardBannerWhileActiveAndGivesItBack) {
    Started();
    Advance(1);
    AddScreenBanner();
    double at = RunTime();
    holder->SetActive(true);
    // Six frames cover both waits. One frame is 0.0167 s, short of 0.02 s, so each wait takes two:
    // the request comes after about 0.033 s and the standard banner is hidden after about 0.067 s.
    Advance(0.1);
    auto created = calls.Of(Primary, "banner.create");
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[1].id, LiveId(6));
    EXPECT_EQ(created[1].detail, "320x50 at Center");
    // Each 0.02 s wait ends on the second frame of 1/60 s.
    EXPECT_NEAR(created[1].time - at, 2.0 / 60, 1e-6);
    auto hidden = CallTimes("banner.hide", at);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_NEAR(hidden[0] - created[1].time, 2.0 / 60, 1e-6);
    EXPECT_FALSE(Standard()->isVisible());
    // The remote switch does not matter here: disabling brings the standard banner back.
    remote->BannerShow = false;
    holder->SetActive(false);
    // Checked with no frame in between: the standard banner returns within the call that switches
    // the holder off.
    EXPECT_TRUE(Standard()->isVisible());
    EXPECT_FALSE(native->bannerView);
    EXPECT_TRUE(LogHas("This is called"));
    // The one destroyed view is the screen banner's. The standard view was merely hidden, so it
    // can return without a new request.
    EXPECT_EQ(calls.Count(Primary, "banner.destroy"), 1u);
}

TEST_F(ScreenBanner, UsesTheTestBannerIdWithTestAds) {
    Create(2048, [](MyAdsManager& m) { m.adType = AdType::TestAds; });
    RunToInitialised();
    AddScreenBanner();
    holder->SetActive(true);
    Advance(0.1);
    // The newest creation is the screen banner's. With test ads its own AndroidID, set in
    // AddScreenBanner, must not be used.
    EXPECT_EQ(calls.Of(Primary, "banner.create").back().id, ads.primary().TestUnitId(AdFormat::Banner));
}

TEST_F(ScreenBanner, DisabledBeforeItsRequestLeavesNoViewBehind) {
    Started();
    Advance(1);
    AddScreenBanner();
    holder->SetActive(true);
    native->SetEnabled(false);  // routines of a merely disabled behaviour would keep running
    Advance(0.5);
    // The one creation is the standard banner's. Half a second is far beyond the two-frame wait,
    // so a request that had survived the disabling would show up here.
    EXPECT_EQ(calls.Count(Primary, "banner.create"), 1u);
    EXPECT_FALSE(native->bannerView);
}

}  // namespace
}  // namespace vorn
