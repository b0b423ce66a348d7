// The offer wall in a gameplay scene, with the game's ad manager over the simulated networks: the
// coins offer of the level-complete panel doubles once and hides the offers, the offer of the
// revive panel revives, a video that is not watched to the end gives nothing, and a reward goes
// to the offer that played it.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/OfferWallObjects.h"
#include "game/screens/Vorn_OfferWall.h"
#include "engine/scenes/SceneLoader.h"
#include "game/scenes/GameScenes.h"
#include "support/GameplayAdsFixture.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

class OfferWallInGameplay : public test::GameplayAdsFixture {
protected:
    // The ad manager started with its videos loaded; the rewarded interstitial only when asked.
    void StartAds(bool rewardedInterstitial = false) {
        GameplayAdsFixture::StartAds(4096, [&] {
            sim().primary[AdFormat::Rewarded].duration = 1;
            sim().primary[AdFormat::RewardedInterstitial].duration = 1;
            // No interstitial over the result panel: the offers are pressed at once.
            sim().primary[AdFormat::Interstitial].fill = 0;
            sim().secondary[AdFormat::Interstitial].fill = 0;
            if (!rewardedInterstitial) sim().primary[AdFormat::RewardedInterstitial].fill = 0;
        });
    }
    // A level of the impossible mode: 200 coins for a win, 50 for a loss, no automatic revive.
    void Level() {
        GameManager::Instance().currentMode = 2;
        GameManager::Instance().selectedLevel = 0;
        Build("MyGamePlayImpossible", [&] {
            gc = GameObject::Create("Vorn_GameController").AddComponent<Vorn_GameController>();
            Gameplay_UI& ui = gc->gameplay_UI;
            ui.levelCompletePanel = Panel("levelCompletePanel");
            ui.gameCompletePanel = Panel("gameCompletePanel");
            ui.levelFailPanel = Panel("levelFailPanel");
            ui.revivePanel = Panel("revivePanel");
            ui.pausePanel = Panel("pausePanel");
            ui.levelCompleteCoins = Label("levelCompleteCoins");
            ui.totalCoins = Label("totalCoins");
            gc->CountdownForRewardedInterAd = Panel("CountdownForRewardedInterAd");
            gc->rewardedInterSuccessPopUp = Panel("rewardedInterSuccessPopUp");
            gc->CountdownText = Label("CountdownText");
            gc->GameWinDelay = 0;
            gc->GameLooseDelay = 0;
            controls = Panel("playerControls");
            Gameplay_PlayerProps car;
            car.playerControls = controls;
            gc->playerProps.push_back(car);
            Gameplay_Level_Props l;
            l.winReward = 200;
            l.loseReward = 50;
            l.survivalChances = 0;
            gc->modeProps.push_back(ModeProps{{l, l}});

            wall = &OfferWallObjects::CreateWall();
            coinsOffer = &OfferWallObjects::AddOffer(*wall, RewardType::coinsBoost, &ui.levelCompletePanel->transform(),
                                                     "DOUBLE", {200, 60}, {0, 0});
            reviveOffer = &OfferWallObjects::AddOffer(*wall, RewardType::revivePlayer, &ui.revivePanel->transform(),
                                                      "REVIVE", {200, 60}, {0, 0});
        });
        Frame();
        Advance(Vorn_OfferWall::kSampleDelay + 0.1);
        ASSERT_TRUE(wall->isVideo) << "a video was ready at the sample";
    }
    void Complete() {
        gc->LevelComplete();
        Frames(3);
        ASSERT_TRUE(gc->gameplay_UI.levelCompletePanel->activeSelf());
        ASSERT_EQ(SaveData::Instance().Coins, 200);
        ASSERT_FALSE(ads.simulator().screenBusy());
    }
    void Fail() {
        gc->CheckLevelStatus();
        Frames(3);
        ASSERT_TRUE(gc->gameplay_UI.revivePanel->activeSelf());
        ASSERT_EQ(SaveData::Instance().Coins, 50);
    }
    static bool PlayedNoVideo(Button* b) {
        for (const auto& c : b->GetComponent<Animator>()->calls())
            if (c.name == "NoVideoAnim") return true;
        return false;
    }
    bool Revived() const { return controls->activeSelf() && !gc->gameplay_UI.revivePanel->activeSelf(); }

    Vorn_GameController* gc = nullptr;
    Vorn_OfferWall* wall = nullptr;
    Button* coinsOffer = nullptr;
    Button* reviveOffer = nullptr;
    Ref<GameObject> controls;
};

TEST_F(OfferWallInGameplay, TheLevelCompleteOfferDoublesOnceAndHidesTheOffers) {
    StartAds();
    Level();
    Complete();
    ASSERT_TRUE(coinsOffer->Click());
    Advance(3);
    // The win paid 200 and the offer adds the same again, which makes 400.
    EXPECT_EQ(SaveData::Instance().Coins, 400);
    EXPECT_EQ(gc->gameplay_UI.levelCompleteCoins->text, "400");
    EXPECT_EQ(gc->gameplay_UI.totalCoins->text, "400");
    EXPECT_FALSE(coinsOffer->gameObject().activeSelf());
    EXPECT_FALSE(reviveOffer->gameObject().activeSelf());
    EXPECT_FALSE(controls->activeSelf()) << "no revive";
    // Nothing comes a second time, even with the offers shown again.
    wall->EnableOfferWalls();
    // The button takes the press, but the one sampled video is used up. The no-video animation
    // plays and the coins stay at 400.
    EXPECT_TRUE(coinsOffer->Click());
    Advance(3);
    EXPECT_EQ(SaveData::Instance().Coins, 400);
    EXPECT_TRUE(PlayedNoVideo(coinsOffer));
}

TEST_F(OfferWallInGameplay, TheRevivePanelOfferRevives) {
    StartAds();
    Level();
    Fail();
    ASSERT_TRUE(reviveOffer->Click());
    EXPECT_FALSE(Revived()) << "not before the video was watched";
    Advance(3);
    EXPECT_TRUE(Revived());
    EXPECT_FALSE(GameManager::Instance().isFinished);
    EXPECT_EQ(gc->deadCount, 0);
    // The 50 coins paid for the loss stay, neither doubled nor taken back.
    EXPECT_EQ(SaveData::Instance().Coins, 50);
    EXPECT_FALSE(gc->gameplay_UI.levelFailPanel->activeSelf());
    EXPECT_TRUE(reviveOffer->gameObject().activeSelf()) << "the offers stay";
}

TEST_F(OfferWallInGameplay, AVideoNotWatchedToTheEndGivesNothing) {
    struct Case {
        const char* what;
        AdShowOutcome outcome;
        bool revive;
    } cases[] = {{"skipped coins", AdShowOutcome::Skipped, false}, {"closed coins", AdShowOutcome::Closed, false},
                 {"failed coins", AdShowOutcome::Failed, false},   {"skipped revive", AdShowOutcome::Skipped, true},
                 {"closed revive", AdShowOutcome::Closed, true},   {"failed revive", AdShowOutcome::Failed, true}};
    StartAds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveData::Instance().Coins = 0;
        sim().primary[AdFormat::Rewarded].show = c.outcome;
        sim().secondary[AdFormat::Rewarded].show = c.outcome;
        Level();
        if (c.revive)
            Fail();
        else
            Complete();
        Button* offer = c.revive ? reviveOffer : coinsOffer;
        ASSERT_TRUE(offer->Click());
        Advance(4);
        EXPECT_EQ(SaveData::Instance().Coins, c.revive ? 50 : 200);
        EXPECT_FALSE(Revived());
        EXPECT_FALSE(wall->isVideo);
        EXPECT_FALSE(PlayedNoVideo(offer));
        offer->Click();
        EXPECT_TRUE(PlayedNoVideo(offer)) << "one video per visit";
        Advance(4);  // the manager loads the next video before the next level
    }
}

TEST_F(OfferWallInGameplay, TheRewardGoesToTheOfferThatPlayedTheVideo) {
    StartAds();
    Level();
    Complete();
    ASSERT_TRUE(coinsOffer->Click());
    Advance(0.1);
    // Called directly with index 1 while the video of offer 0 is running. It must not change
    // rewardIndex, or the finished video would revive the player instead of doubling the coins.
    wall->ShowRewardedVideo(1);  // the revive offer, pressed while the video runs
    EXPECT_TRUE(PlayedNoVideo(reviveOffer));
    Advance(3);
    EXPECT_EQ(SaveData::Instance().Coins, 400);
    EXPECT_FALSE(controls->activeSelf()) << "no revive";
    EXPECT_EQ(wall->rewardIndex, 0);
}

TEST_F(OfferWallInGameplay, AfterTheRewardedInterstitialDoubledTheCoinsOfferIsWithdrawn) {
    StartAds(true);
    Level();
    gc->LevelComplete();
    Advance(3.2 + 3);  // the 3-2-1 countdown, then the ad
    ASSERT_TRUE(gc->rewardedInterShown);
    ASSERT_EQ(SaveData::Instance().Coins, 400);
    // Gives the wall a frame to notice the doubled reward and withdraw the offer.
    Frame();
    EXPECT_TRUE(LogHas("Vorn_OfferWall: the level reward was already doubled; the coins offers are withdrawn"));
    gc->CloseSuccessPanel();
    ASSERT_TRUE(gc->gameplay_UI.levelCompletePanel->activeSelf());
    // The panel above it is active at this point, so the offer is hidden by its own state and not
    // by its parent.
    EXPECT_FALSE(coinsOffer->gameObject().activeInHierarchy());
    wall->EnableOfferWalls();
    EXPECT_FALSE(coinsOffer->gameObject().activeSelf()) << "withdrawn for the rest of the visit";
    // Even a reward that was on its way grants nothing more.
    wall->rewardIndex = 0;
    // Reports a finished video by hand for offer 0. The coins were doubled from 200 to 400 already
    // and must not go up again.
    wall->RewardedVideoCompleted();
    EXPECT_EQ(SaveData::Instance().Coins, 400);
}

// The gameplay scenes carry the wall: the coins offer on the level-complete panel, the revive
// offer on the revive panel.
class OfferWallScene : public test::GameFixture {};

TEST_F(OfferWallScene, TheGameplayScenesPlaceBothOffersInTheirPanels) {
    RegisterGameScenes(engine);
    GameManager::Instance().Initialized = true;
    GameManager::Instance().currentMode = 2;
    SceneManager::LoadScene("MyGamePlayImpossible");
    Frames(2);
    auto* wall = FindObjectOfType<Vorn_OfferWall>();
    auto* gc = FindObjectOfType<Vorn_GameController>();
    ASSERT_TRUE(wall && gc);
    ASSERT_EQ(wall->videosProperties.size(), 2u);
    struct Want {
        RewardType type;
        const char* name;
        Ref<GameObject> panel;
    } want[] = {{RewardType::coinsBoost, "Offer_0", gc->gameplay_UI.levelCompletePanel},
                {RewardType::revivePlayer, "Offer_1", gc->gameplay_UI.revivePanel}};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& offer = wall->videosProperties[i];
        EXPECT_EQ(offer.rewardType, want[i].type);
        ASSERT_TRUE(offer.AdVideoBtn);
        EXPECT_EQ(offer.AdVideoBtn->gameObject().name, want[i].name);
        ASSERT_TRUE(want[i].panel);
        // Inside its panel (the result panel's content sits in the part the banners leave free).
        bool inside = false;
        for (Transform* t = offer.AdVideoBtn->transform().parent(); t && !inside; t = t->parent())
            inside = t == &want[i].panel->transform();
        EXPECT_TRUE(inside) << want[i].name;
    }
}

}  // namespace
}  // namespace vorn
