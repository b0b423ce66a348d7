// The window's ad panel as a function of time on the manual clock: its texts, the countdown and
// which controls are there, on both sides of the countdown's end.
#include <gtest/gtest.h>

#include "app/AdOverlayModel.h"
#include "support/AdsFixture.h"

namespace vorn {
namespace {

// Follows the ad panel and the banner list through time. A test loads a simulated ad, marks the
// moment with Shown(), shows it, and asks At() for the panel a given number of seconds after that
// mark. Both full-screen formats last 3 seconds here and automatic closing is off, so a finished
// ad stays up. At() moves the clock only by the difference to the present run time, so its times
// must not decrease.
class AdPanel : public test::AdsFixture {
protected:
    AdPanel() {
        ads.simulator().autoClose = false;
        sim().primary[AdFormat::Interstitial].duration = 3;
        sim().primary[AdFormat::Rewarded].duration = 3;
    }
    AdPanelView At(double sinceShown) {
        Frame(shownAt_ + sinceShown - RunTime());
        return AdOverlayModel::Panel(ads.simulator());
    }
    void Shown() { shownAt_ = RunTime(); }
    double shownAt_ = 0;
};

// The number in the text is the time left rounded up to whole seconds: 1.5 s into a 3 s ad reads
// 2, and 2.95 s still reads 1.
struct Moment {
    double at;
    const char* countdown;
    bool close, skip;
};

TEST_F(AdPanel, AnInterstitialCountsDownToItsCloseControl) {
    EXPECT_FALSE(AdOverlayModel::Panel(ads.simulator()).visible);
    auto ad = ads.primary().CreateInterstitialAd(ads.primary().TestUnitId(AdFormat::Interstitial));
    ad->LoadAd({});
    Advance(0.5);
    Shown();
    ad->Show();
    AdPanelView v = At(0.1);
    ASSERT_TRUE(v.visible);
    EXPECT_EQ(v.network, "PRIMARY NETWORK");
    EXPECT_EQ(v.format, "INTERSTITIAL");
    EXPECT_EQ(v.unitId, ads.primary().TestUnitId(AdFormat::Interstitial));
    EXPECT_TRUE(v.test);
    for (Moment m :
         {Moment{0.1, "Close in 3", false, false}, Moment{1.5, "Close in 2", false, false},
          Moment{2.95, "Close in 1", false, false}, Moment{3.05, "", true, false}, Moment{20, "", true, false}}) {
        v = At(m.at);
        EXPECT_EQ(v.countdown, m.countdown) << m.at;
        EXPECT_EQ(v.closeVisible, m.close) << m.at;
        EXPECT_EQ(v.skipVisible, m.skip) << m.at;
    }
    // The last view was taken at 20 s, so the ad has outlived its countdown by far and needs this
    // call to go away.
    EXPECT_TRUE(ads.simulator().Close(v.presentation));
    EXPECT_FALSE(AdOverlayModel::Panel(ads.simulator()).visible);
}

TEST_F(AdPanel, ARewardedVideoOffersASkipUntilTheRewardIsDue) {
    // An id other than the network's test unit, which turns the panel's test flag off.
    auto ad = ads.primary().CreateRewardedAd("pa-app-pub-4815162342424242/1000000001");
    ad->LoadAd({});
    Advance(0.5);
    Shown();
    ad->Show();
    AdPanelView v = At(0.1);
    EXPECT_EQ(v.format, "REWARDED VIDEO");
    EXPECT_FALSE(v.test);
    for (Moment m : {Moment{0.1, "Reward in 3", false, true}, Moment{2.95, "Reward in 1", false, true},
                     Moment{3.05, "Reward ready", true, false}}) {
        v = At(m.at);
        EXPECT_EQ(v.countdown, m.countdown) << m.at;
        EXPECT_EQ(v.closeVisible, m.close) << m.at;
        EXPECT_EQ(v.skipVisible, m.skip) << m.at;
    }
}

TEST_F(AdPanel, BannersAreListedWhileVisibleOnly) {
    auto banner =
        ads.primary().CreateBannerView(ads.primary().TestUnitId(AdFormat::Banner), AdSize::Banner, AdPosition::Bottom);
    // Creating the view is not enough: a banner is listed only once its load has been answered.
    EXPECT_TRUE(AdOverlayModel::Banners(ads.primary()).empty());
    banner->LoadAd({});
    Advance(0.6);
    auto shown = AdOverlayModel::Banners(ads.primary());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].unitId, banner->unitId());
    EXPECT_EQ(shown[0].rect.y, 0);
    EXPECT_GT(shown[0].rect.width, 0);
    banner->Hide();
    EXPECT_TRUE(AdOverlayModel::Banners(ads.primary()).empty());
}

}  // namespace
}  // namespace vorn
