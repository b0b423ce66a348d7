// The ad panel in an offscreen window: the player's click on skip or the X, and Escape, end the ad
// through the simulator; nothing ends it by itself.
#include <gtest/gtest.h>

#include <SDL_events.h>

#include "app/AdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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
        Click(kSkip);  // an interstitial has no skip
        Advance(3);  // and nobody closes it for the player
        EXPECT_TRUE(overlay.Modal());
        Shot();
        if (useEscape)
            system->Handle(escape);
        else
            Click(kClose);
        EXPECT_FALSE(overlay.Modal());
        EXPECT_FALSE(engine.input.GetKey("escape"));
        Advance(1);
    }
    EXPECT_EQ(closed, 2);
}

TEST_F(AdOverlayWindow, APressOnABannerNeverReachesTheButtonUnderIt) {
    // A button over the whole window, and the standard banner at the top over it.
    int clicks = 0;
    Build("Menu", [&] {
        GameObject& canvas = GameObject::Create("canvas");
        canvas.AddComponent<RectTransform>()->Stretch();
        canvas.AddComponent<Image>();
        canvas.AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    });
    auto banner =
        ads.primary().CreateBannerView(ads.primary().TestUnitId(AdFormat::Banner), AdSize::Banner, AdPosition::Top);
    banner->LoadAd({});
    Advance(1);
    Shot();
    std::vector<Rect> rects = AdOverlayModel::BannerRects(ads, {kWidth, kHeight});
    ASSERT_EQ(rects.size(), 1u);
    const Rect& r = rects[0];
    struct Case {
        glm::vec2 at;
        int clicks;
    } cases[] = {
        {{r.x + r.width / 2, r.y + r.height / 2}, 0},  // the banner's middle
        {{r.x + 1, r.y + 1}, 0},  // its corner
        {{r.x + r.width / 2, r.y + r.height + 3}, 1},  // just below it: the game's
        {{5, kHeight - 5.0f}, 2},
    };
    for (const Case& c : cases) {
        Click(c.at);
        EXPECT_EQ(clicks, c.clicks) << c.at.x << "," << c.at.y;
    }
    EXPECT_FALSE(overlay.Modal());
}

}  // namespace
}  // namespace vorn::test
