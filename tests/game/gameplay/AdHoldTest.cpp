// A full-screen ad over a level holds the game: the level clock, its time limit and the time a
// run records stand while the ad is on screen, mid-level and at the start, and run again after it.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/time/Time.h"
#include "game/gameplay/Vorn_GameController.h"
#include "support/GameplayAdsFixture.h"

namespace vorn {
namespace {

class AdHold : public test::GameplayAdsFixture {
protected:
    void SetUp() override {
        GameplayAdsFixture::SetUp();
        StartAds(4096, [&] { sim().primary[AdFormat::Interstitial].duration = 5; });
        // The player closes each ad, as in a window.
        ads.simulator().autoClose = false;
    }
    // A 10 s level that fails at time-up.
    void Level() {
        GameManager::Instance().currentMode = 2;
        GameManager::Instance().selectedLevel = 0;
        Build("MyGamePlayImpossible", [&] {
            gc = GameObject::Create("Vorn_GameController").AddComponent<Vorn_GameController>();
            gc->gameplay_UI.levelTime = Label("levelTime");
            gc->gameplay_UI.levelFailPanel = Panel("levelFailPanel");
            gc->GameLooseDelay = 0;
            Gameplay_Level_Props l;
            l.isTimeBased = true;
            l.timeInSeconds = 10;
            l.failOnTimeUp = true;
            gc->modeProps.push_back(ModeProps{{l}});
        });
        Frame();
    }
    // Asks for an interstitial and runs until it is on screen.
    void ShowAd() {
        manager->ShowInterstitialAds();
        for (int i = 0; i < 60 && !ads.simulator().showing(); ++i) Frame();
        ASSERT_NE(ads.simulator().showing(), nullptr);
        Frame();
    }
    void CloseAd() {
        const AdPresentation* p = ads.simulator().showing();
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(ads.simulator().Close(p->id));
        for (int i = 0; i < 60 && Time::held(); ++i) Frame();
        ASSERT_FALSE(Time::held());
    }
    std::string Clock() const { return gc->gameplay_UI.levelTime->text; }
    bool Failed() const { return gc->resultGiven(); }
    Vorn_GameController* gc = nullptr;
};

TEST_F(AdHold, TheLevelClockStandsUnderAnAdMidLevelAndRunsAfterItCloses) {
    Level();
    gc->StartPlaying();
    Advance(2.05);
    ASSERT_EQ(Clock(), "00 : 08");
    ShowAd();
    const double driven = gc->ElapsedSeconds();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(AudioListener::pause());
    // Far past the limit under the ad: nothing is counted and the level is not failed.
    Advance(30);
    EXPECT_EQ(Clock(), "00 : 08");
    EXPECT_FALSE(Failed());
    EXPECT_FALSE(GameManager::Instance().showStats);
    EXPECT_DOUBLE_EQ(gc->ElapsedSeconds(), driven);
    CloseAd();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(AudioListener::pause());
    Advance(1.05);
    EXPECT_EQ(Clock(), "00 : 07");
    EXPECT_GT(gc->ElapsedSeconds(), driven);
    Advance(6);
    EXPECT_FALSE(Failed());
    Advance(2);
    EXPECT_TRUE(Failed());
    EXPECT_TRUE(GameManager::Instance().showStats);
}

TEST_F(AdHold, AnAdOnScreenAsTheLevelIsBuiltHoldsItThoughTheLevelSetsTheTimeScale) {
    ShowAd();
    Level();  // the controller sets the time scale to 1 as it wakes
    EXPECT_EQ(Time::timeScale(), 0);
    gc->StartPlaying();
    EXPECT_EQ(Time::timeScale(), 0);
    Advance(20);
    EXPECT_EQ(Clock(), "00 : 10");
    EXPECT_FALSE(Failed());
    EXPECT_EQ(gc->ElapsedSeconds(), 0);
    CloseAd();
    EXPECT_EQ(Time::timeScale(), 1);
    Advance(1.05);
    EXPECT_EQ(Clock(), "00 : 09");
}

TEST_F(AdHold, AnAdOverThePausedGameLeavesItPaused) {
    Level();
    gc->StartPlaying();
    Advance(1.05);
    gc->PauseGame();
    ShowAd();
    Advance(6);
    CloseAd();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(Clock(), "00 : 09");
    gc->ResumeGame();
    Advance(1.05);
    EXPECT_EQ(Clock(), "00 : 08");
}

}  // namespace
}  // namespace vorn
