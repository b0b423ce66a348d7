// The ad panel in an offscreen window: the player's click on skip or the X, and Escape, end the ad
// through the simulator; nothing ends it by itself.
#include <gtest/gtest.h>

#include <SDL_events.h>

#include "app/AdOverlay.h"
#include "support/OffscreenWindow.h"

namespace vorn::test {
namespace {

class AdOverlayWindow : public OffscreenFixture {
protected:
    void SetUp() override {
        OffscreenFixture::SetUp();
        if (IsSkipped()) return;
        engine.device.OverrideReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        ads.simulator().autoClose = false;
        ads.simulator().settings.primary[AdFormat::Rewarded].duration = 2;
        ads.simulator().settings.primary[AdFormat::Interstitial].duration = 2;
        system->SetOverlay(&overlay);
    }
    void TearDown() override {
        if (system) system->SetOverlay(nullptr);
        OffscreenFixture::TearDown();
    }
    void Click(glm::vec2 at) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(at.x);
            e.button.y = static_cast<Sint32>(at.y);
            system->Handle(e);
        }
    }
    // At 320x180 the X sits in the top right corner, skip in the bottom right one.
    static constexpr glm::vec2 kClose{304, 15}, kSkip{310, 170};

    SimulatedAdNetworks ads{engine};
    AdOverlay overlay{ads};
    std::vector<std::string> heard;
};

TEST_F(AdOverlayWindow, SkipEndsARewardedAdWithoutItsReward) {
    auto ad = ads.primary().CreateRewardedAd(ads.primary().TestUnitId(AdFormat::Rewarded));
    ad->earnedReward.AddListener([this](RewardedAd&, const Reward&) { heard.push_back("reward"); });
    ad->closed.AddListener([this](RewardedAd&, const AdEventArgs&) { heard.push_back("closed"); });
    ad->LoadAd({});
    Advance(0.6);
    ad->Show();
    Shot();
    ASSERT_TRUE(overlay.Modal());
    Click(kClose);  // no X during the countdown
    EXPECT_TRUE(overlay.Modal());
    Click(kSkip);
    EXPECT_FALSE(overlay.Modal());
    Advance(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"closed"}));
}

TEST_F(AdOverlayWindow, TheXOrEscapeClosesAnInterstitialOnceTheCountdownIsOver) {
    auto ad = ads.primary().CreateInterstitialAd(ads.primary().TestUnitId(AdFormat::Interstitial));
    int closed = 0;
    ad->closed.AddListener([&](InterstitialAd&, const AdEventArgs&) { ++closed; });
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    for (bool useEscape : {false, true}) {
        ad->LoadAd({});
        Advance(0.6);
        ad->Show();
        Shot();
        system->Handle(escape);  // too early: nothing
        Click(kSkip);            // an interstitial has no skip
        Advance(3);              // and nobody closes it for the player
        EXPECT_TRUE(overlay.Modal());
        Shot();
        if (useEscape) system->Handle(escape);
        else Click(kClose);
        EXPECT_FALSE(overlay.Modal());
        EXPECT_FALSE(engine.input.GetKey("escape"));
        Advance(1);
    }
    EXPECT_EQ(closed, 2);
}

}  // namespace
}  // namespace vorn::test
