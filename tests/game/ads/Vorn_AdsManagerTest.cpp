// The ad facade: its checks of the network, the remote switches and the manager, and its log texts.
#include <gtest/gtest.h>

#include "game/ads/Vorn_AdsManager.h"
#include "support/AdsManagerFixture.h"

namespace vorn {
namespace {

using test::AdsManagerFixture;

// Calls the static ad functions that the game's scenes use and checks which calls reach the
// manager. An operation first needs a connection, then the remote switches where they apply, then
// a manager; a stop at the first two is silent, while a missing manager is logged as a warning.
// Most tests call Started, change a switch, the connection or the held ads, and then read the log,
// the network calls or the manager's flags. The log texts are compared as written, so changing one
// in the game means changing it here.
class Facade : public AdsManagerFixture {
protected:
    // A started top-tier manager with everything loaded and the switches read from storage.
    void Started(bool remoteSwitches = true) {
        sim().primary[AdFormat::AppOpen].fill = 0;  // keep the screen free
        Create(4096, {}, remoteSwitches);
        RunStartUp();
        Advance(1);
    }
    // Gives the index of the first line with exactly this text, or the number of lines when there
    // is none, so a caller has to rule out that value before comparing positions.
    std::size_t LineIndex(const std::string& text) const {
        auto& lines = engine.log.lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text == text) return i;
        return lines.size();
    }
    // Both the level and the whole text must match. A leading space counts, and it is all that
    // tells the HideBanner warning from the others.
    bool Warned(const std::string& text) const {
        for (auto& l : engine.log.lines())
            if (l.text == text && l.level == LogLevel::Warning) return true;
        return false;
    }
};

enum class Op { Interstitial, Banner, Adaptive };

struct SwitchCase {
    const char* name;
    Op op;
    bool hideAll;
    bool own;  // the placement's switch, BannerShow or Adaptive
    bool forwarded;
};

class FacadeSwitches : public Facade, public ::testing::WithParamInterface<SwitchCase> {};

// Each operation needs HideAllAds off and its own switch on.
TEST_P(FacadeSwitches, ForwardOnlyWhatTheSwitchesAllow) {
    const SwitchCase& c = GetParam();
    Started();
    // Set after Started, because start-up reads the switches from storage and would overwrite
    // them.
    remote->HideAllAds = c.hideAll;
    remote->LevelSelection = c.own;
    remote->BannerShow = c.own;
    remote->Adaptive = c.own;
    // With the banner hidden first, a forwarded ShowBanner adds exactly one show call to the
    // number noted below.
    manager->HidePrimaryBanner();
    std::size_t showsBefore = calls.Count(Primary, "banner.show");
    switch (c.op) {
        case Op::Interstitial:
            Vorn_AdsManager::ShowInterstitial(PlaceholderName::LevelSelection, "MyLevelSelection");
            // The interstitial reaches the network only after a short wait; the banner and
            // adaptive cases act within the call and need no time.
            Advance(0.5);
            EXPECT_EQ(LogHas("Show Ad Called ----------> Sequence ID : LevelSelection | Scene : MyLevelSelection"),
                      c.forwarded);
            EXPECT_EQ(calls.Count(Primary, "interstitial.show"), c.forwarded ? 1u : 0u);
            break;
        case Op::Banner:
            Vorn_AdsManager::ShowBanner();
            EXPECT_EQ(LogHas("Show Banner Called ---------->"), c.forwarded);
            EXPECT_EQ(calls.Count(Primary, "banner.show"), showsBefore + (c.forwarded ? 1 : 0));
            break;
        case Op::Adaptive:
            Vorn_AdsManager::showAdaptiveBanner();
            EXPECT_EQ(manager->isAdaptiveBannerShowing, c.forwarded);
            break;
    }
}

// The hide_all rows leave the placement's own switch on, so that HideAllAds alone accounts for the
// refusal.
INSTANTIATE_TEST_SUITE_P(Switches, FacadeSwitches,
                         ::testing::Values(SwitchCase{"interstitial_allowed", Op::Interstitial, false, true, true},
                                           SwitchCase{"interstitial_placement_off", Op::Interstitial, false, false,
                                                      false},
                                           SwitchCase{"interstitial_hide_all", Op::Interstitial, true, true, false},
                                           SwitchCase{"banner_allowed", Op::Banner, false, true, true},
                                           SwitchCase{"banner_off", Op::Banner, false, false, false},
                                           SwitchCase{"banner_hide_all", Op::Banner, true, true, false},
                                           SwitchCase{"adaptive_allowed", Op::Adaptive, false, true, true},
                                           SwitchCase{"adaptive_off", Op::Adaptive, false, false, false},
                                           SwitchCase{"adaptive_hide_all", Op::Adaptive, true, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// HideAllAds stops ads that appear by themselves. A video the player asks for still plays and
// pays, and the banner can still be hidden.
TEST_F(Facade, HideAllAdsLeavesHidingTheBannerAndRewardedVideosWorking) {
    Started();
    remote->HideAllAds = true;
    Vorn_AdsManager::HideBanner();
    EXPECT_TRUE(LogHas("Hide Banner Called ---------->"));
    EXPECT_FALSE(manager->isBannerShowing);
    Counter reward;
    Vorn_AdsManager::ShowRewardedVideo(reward.fn());
    Advance(7);  // the video plays 5 s
    EXPECT_EQ(reward.calls, 1);
}

TEST_F(Facade, TheShowLineComesBeforeTheAdIsAskedFor) {
    Started();
    Vorn_AdsManager::ShowInterstitial(PlaceholderName::LevelSelection, "MyLevelSelection");
    std::size_t shown = LineIndex("Show Ad Called ----------> Sequence ID : LevelSelection | Scene : MyLevelSelection");
    // Hiding the banner is the first trace the manager leaves when it shows an interstitial, so it
    // marks the moment the request arrived.
    std::size_t hidden = LineIndex("ads: primary banner.hide " + LiveId(22));
    ASSERT_LT(shown, engine.log.lines().size());
    EXPECT_LT(shown, hidden);
    // A missing hide line would give the line count, which also passes the comparison above; this
    // check rules that out.
    EXPECT_TRUE(hidden < engine.log.lines().size());
}

struct AdsManagerBannerBackCase {
    PlaceholderName placement;
    bool bannerBack;
};

// The flag decides whether the banner returns once the interstitial is over. It is set within the
// call, so no time has to pass between the placements.
TEST_F(Facade, OnlyGameplayAndOnFailedKeepTheBannerHiddenAfterTheInterstitial) {
    Started();
    std::vector<AdsManagerBannerBackCase> cases;
    for (int i = 0; i <= 16; ++i) {
        auto p = static_cast<PlaceholderName>(i);
        cases.push_back({p, p != PlaceholderName::Gameplay && p != PlaceholderName::OnFailed});
    }
    // A value without a name must not fail: the log prints the number itself and the banner comes
    // back as it does by default.
    cases.push_back({static_cast<PlaceholderName>(17), true});
    for (const AdsManagerBannerBackCase& c : cases) {
        Vorn_AdsManager::ShowInterstitial(c.placement, "MyGamePlayGT");
        EXPECT_EQ(manager->isShowBannerAfterCallBack, c.bannerBack) << Vorn_AdsManager::PlacementName(c.placement);
    }
    EXPECT_TRUE(LogHas("Show Ad Called ----------> Sequence ID : 17 | Scene : MyGamePlayGT"));
    EXPECT_TRUE(LogHas("Show Ad Called ----------> Sequence ID : MidScene2 | Scene : MyGamePlayGT"));
}

// Only the remote switches exist in this scene, so each operation gets past them and stops at the
// missing manager.
TEST_F(Facade, WithoutTheManagerEachOperationWarnsInItsOwnWords) {
    Build("First",
          [&] { remote = GameObject::Create("AdsRemoteConfigManager").AddComponent<AdsRemoteConfigManager>(); });
    Vorn_AdsManager::ShowInterstitial(PlaceholderName::MainMenu, "MyMainMenu");
    EXPECT_TRUE(Warned("Instance Not Found !"));
    Vorn_AdsManager::ShowRewardedVideo([] {});
    Vorn_AdsManager::ShowBanner();
    Vorn_AdsManager::showAdaptiveBanner();
    // Rewarded video, banner and adaptive banner share this text, hence three. The interstitial
    // and HideBanner each have their own.
    EXPECT_EQ(engine.log.Count("Ads Instance Not Found !"), 3u);
    EXPECT_TRUE(Warned("Ads Instance Not Found !"));
    Vorn_AdsManager::HideBanner();
    EXPECT_TRUE(Warned(" Ads Instance Not Found !"));
}

// Both networks have to be emptied, since either one could supply the interstitial. The show line
// belongs to ads that are really shown, so it must be absent.
TEST_F(Facade, NoInterstitialReadyIsLogged) {
    Started();
    manager->secondaryInterstitalId.reset();
    manager->primaryInterstitial->Destroy();
    manager->primaryInterstitial.reset();
    Vorn_AdsManager::ShowInterstitial(PlaceholderName::MainMenu, "MyMainMenu");
    EXPECT_TRUE(LogHas("interstitial not availabile"));
    EXPECT_FALSE(LogHas("Show Ad Called ----------> Sequence ID : MainMenu | Scene : MyMainMenu"));
}

// HideBanner is stopped by the network check too, so a banner on screen stays there until the
// connection is back and it is called again.
TEST_F(Facade, OfflineEveryOperationReturnsSilentlyAndAVisibleBannerStays) {
    Started();
    SetOnline(false);
    std::size_t lines = engine.log.lines().size();
    Counter reward;
    Vorn_AdsManager::ShowInterstitial(PlaceholderName::MainMenu, "MyMainMenu");
    Vorn_AdsManager::ShowRewardedVideo(reward.fn());
    Vorn_AdsManager::ShowBanner();
    Vorn_AdsManager::HideBanner();
    Vorn_AdsManager::showAdaptiveBanner();
    // Compared before the clock moves, so that only lines written by the five calls could make a
    // difference.
    EXPECT_EQ(engine.log.lines().size(), lines);
    Advance(3);
    EXPECT_EQ(reward.calls, 0);
    EXPECT_TRUE(manager->primaryBannerView->isVisible());
}

// A missing switch object counts as everything allowed, so ads still work when the remote settings
// were never set up.
TEST_F(Facade, WithoutTheRemoteSwitchesEverythingIsForwarded) {
    Started(false);
    Vorn_AdsManager::ShowInterstitial(PlaceholderName::OnComplete, "MyGamePlayGT");
    Vorn_AdsManager::showAdaptiveBanner();
    Vorn_AdsManager::ShowBanner();
    EXPECT_TRUE(LogHas("Show Ad Called ----------> Sequence ID : OnComplete | Scene : MyGamePlayGT"));
    EXPECT_TRUE(manager->isAdaptiveBannerShowing);
    EXPECT_TRUE(LogHas("Show Banner Called ---------->"));
}

}  // namespace
}  // namespace vorn
