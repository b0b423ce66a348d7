// The rewarded-interstitial offer after a completed level, with the game's ad manager over the
// simulated networks: the 3-2-1 countdown in real time, the doubled coins, no interstitial after.
#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gameplay/Vorn_GameController.h"
#include "support/GameplayAdsFixture.h"

namespace vorn {
namespace {

// Drives the offer that follows a win: LevelComplete opens a countdown, and when it runs out the
// ad plays, the coins are granted a second time and a success pop-up opens. Closing that pop-up,
// or declining during the countdown, leads to the result panel. SetUp starts the ads, and each
// test then calls Level to build a small scene before it uses gc, which is null until then. The
// flag rewardedInterShown carries over to pausing, where it holds back the interstitial.
class RewardedOffer : public test::GameplayAdsFixture {
protected:
    void SetUp() override {
        GameplayAdsFixture::SetUp();
        // The ad's short duration lets it finish, and its reward arrive, within the four seconds
        // the first test advances after the countdown.
        StartAds(3000, [&] { sim().primary[AdFormat::RewardedInterstitial].duration = 1; });
    }
    void Level() {
        GameManager::Instance().currentMode = 2;
        GameManager::Instance().selectedLevel = 0;
        Build("MyGamePlayImpossible", [&] {
            gc = GameObject::Create("Vorn_GameController").AddComponent<Vorn_GameController>();
            gc->gameplay_UI.levelCompletePanel = Panel("levelCompletePanel");
            gc->gameplay_UI.pausePanel = Panel("pausePanel");
            gc->gameplay_UI.levelCompleteCoins = GameObject::Create("levelCompleteCoins").AddComponent<Text>();
            gc->CountdownForRewardedInterAd = Panel("CountdownForRewardedInterAd");
            gc->rewardedInterSuccessPopUp = Panel("rewardedInterSuccessPopUp");
            gc->CountdownText = GameObject::Create("CountdownText").AddComponent<Text>();
            // With no delay after the win, a single Frame after LevelComplete is enough to reach
            // the countdown.
            gc->GameWinDelay = 0;
            gc->SequenceID = PlaceholderName::OnPause;
            Gameplay_Level_Props l;
            l.winReward = 200;
            // Two levels keep index 0 from being the last one, whose win ends in the game-complete
            // panel instead.
            gc->modeProps.push_back(ModeProps{{l, l}});
        });
        Frame();
    }
    Vorn_GameController* gc = nullptr;
};

TEST_F(RewardedOffer, CountsDownInRealTimeAtTimeScaleZeroThenDoublesTheCoins) {
    ASSERT_TRUE(manager->isRewardedInterstitialAdReady());
    Level();
    gc->LevelComplete();
    Frame();
    ASSERT_TRUE(gc->CountdownForRewardedInterAd->activeSelf());
    // Scaled time stands still from here, so the digits can change only if the countdown reads
    // real time. The checks fall just before and after the first second, at 0.95 and 1.05 s, then
    // at 2.05 and 3.05 s.
    Time::SetTimeScale(0);
    EXPECT_EQ(gc->CountdownText->text, "03");
    Advance(0.95);
    EXPECT_EQ(gc->CountdownText->text, "03");
    Advance(0.1);
    EXPECT_EQ(gc->CountdownText->text, "02");
    Advance(1);
    EXPECT_EQ(gc->CountdownText->text, "01");
    Advance(1);
    EXPECT_EQ(gc->CountdownText->text, "00");
    Time::SetTimeScale(1);
    Advance(4);
    EXPECT_TRUE(gc->rewardedInterShown);
    EXPECT_TRUE(gc->rewardedInterSuccessPopUp->activeSelf());
    // 200 for the win and the same 200 again for the watched ad.
    EXPECT_EQ(SaveData::Instance().Coins, 400);
    EXPECT_EQ(gc->gameplay_UI.levelCompleteCoins->text, "400");
    gc->CloseSuccessPanel();
    EXPECT_FALSE(gc->rewardedInterSuccessPopUp->activeSelf());
    EXPECT_TRUE(gc->gameplay_UI.levelCompletePanel->activeSelf());
}

TEST_F(RewardedOffer, DecliningDuringTheCountdownShowsTheResultAndKeepsTheCoins) {
    Level();
    gc->LevelComplete();
    Frame();
    // 1.5 s falls in the middle of the second digit, "02". The four seconds after the refusal
    // would run past "00", so a countdown still going would change the text and could pay again.
    Advance(1.5);
    gc->SkipDoubleReward();
    EXPECT_FALSE(gc->CountdownForRewardedInterAd->activeSelf());
    EXPECT_TRUE(gc->gameplay_UI.levelCompletePanel->activeSelf());
    Advance(4);
    EXPECT_EQ(gc->CountdownText->text, "02");  // the countdown stopped
    EXPECT_EQ(SaveData::Instance().Coins, 200);
}

TEST_F(RewardedOffer, AfterAWatchedRewardedInterstitialPausingShowsNoInterstitial) {
    Level();
    // The unwatched pass comes first as a control: it proves that this pause does show an
    // interstitial, without which the silence of the second pass would mean nothing. The flag is
    // set by hand, so no rewarded ad has to play.
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched);
        gc->rewardedInterShown = watched;
        double at = RunTime();
        gc->PauseGame();
        Advance(1);
        gc->ResumeGame();
        Advance(3);
        bool shown = false;
        // The call log spans both passes, so only entries from this pass's start onward count. The
        // small tolerance keeps a call made at that very instant from being lost to rounding.
        for (const auto& c : calls.All())
            if (c.time >= at - 1e-9 && (c.what == "interstitial.show" || c.what == "show")) shown = true;
        if (watched)
            EXPECT_FALSE(shown);
        else
            EXPECT_TRUE(shown) << "the control case shows one";
    }
}

}  // namespace
}  // namespace vorn
