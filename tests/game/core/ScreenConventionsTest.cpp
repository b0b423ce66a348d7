// What every screen shares: its start, its scene change with a progress bar, its deferred save.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "game/core/AnalyticsBridge.h"
#include "game/core/DeferredSave.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/core/SceneChange.h"
#include "game/core/ScreenStart.h"
#include "game/core/Vorn_SaveLoad.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

// Has no behaviour of its own; it gives the tests a component to run routines on.
struct Screen : Behaviour {};

class ScreenConventions : public test::GameFixture {
protected:
    void SetUp() override {
        // The pointers are filled in when this builder runs, which happens in the LoadNow call
        // below, so they are ready before a test body starts.
        engine.scenes.Register(0, "From", [this] {
            screen = GameObject::Create("screen").AddComponent<Screen>();
            bar = GameObject::Create("fillBar").AddComponent<Image>();
            GameObject::Create("AnalyticsBridge").AddComponent<AnalyticsBridge>();
            panel = &GameObject::Create("loadingPanel");
            panel->SetActive(false);
        });
        engine.scenes.Register(1, "To", [] { GameObject::Create("arrived"); });
        engine.scenes.LoadNow("From");
    }
    Screen* screen = nullptr;
    Image* bar = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(ScreenConventions, BeginShowsThePanelEmptiesTheBarAndSendsTheEvent) {
    MakeAnalyticsReady();  // needs a bridge
    // A partly filled bar makes the reset to 0 visible.
    bar->SetFillAmount(0.7f);
    SceneChange::Begin(bar, panel, "main_menu_completed");
    EXPECT_EQ(bar->fillAmount(), 0);
    EXPECT_TRUE(panel->activeSelf());
    Advance(0.6);
    ASSERT_EQ(analytics->Events().size(), 1u);
    EXPECT_EQ(analytics->Events()[0].name, "main_menu_completed");
    EXPECT_EQ(analytics->Events()[0].parameterName, "main_menu_completed");
    EXPECT_EQ(analytics->Events()[0].parameterValue, "completed");
}

TEST_F(ScreenConventions, LoadSceneWaitsItsRealDelayThenFillsTheBarFullFromPointNine) {
    bool soundPlayed = false;
    Time::SetTimeScale(0);  // a paused game does not hold the loading
    screen->StartRoutine(SceneChange::LoadScene("To", SceneChange::kMenuDelay, bar, [&] { soundPlayed = true; }),
                         "LoadScene");
    bar->SetFillAmount(0);
    // The test clock runs at 60 frames a second, so 59 frames are about 0.98 s and the next one
    // completes the delay of 1 s.
    Frames(59);
    EXPECT_FALSE(soundPlayed);
    EXPECT_FALSE(engine.scenes.busy()) << "no load before 1 s";
    Frame();  // 1 s: the delay is over, the load starts
    EXPECT_TRUE(soundPlayed);
    EXPECT_TRUE(engine.scenes.busy());
    Frame();  // progress 0.45
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.45f);
    Frame();  // progress 0.9: built, not yet active
    // The bar is full one frame before the new scene becomes active, because a progress of 0.9
    // already counts as finished.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_EQ(engine.scenes.activeSceneName(), "From");
    Frame();
    EXPECT_EQ(engine.scenes.activeSceneName(), "To");
}

// The progress is not rescaled: 0.45 stays 0.45 and does not become 0.5. The fill therefore jumps
// from just under 0.9 straight to 1.
TEST_F(ScreenConventions, BarFillIsTheProgressUntilPointNineThenFull) {
    EXPECT_FLOAT_EQ(SceneChange::BarFill(0), 0);
    EXPECT_FLOAT_EQ(SceneChange::BarFill(0.45f), 0.45f);
    EXPECT_FLOAT_EQ(SceneChange::BarFill(0.89f), 0.89f);
    EXPECT_FLOAT_EQ(SceneChange::BarFill(0.9f), 1);
    EXPECT_FLOAT_EQ(SceneChange::BarFill(1), 1);
}

TEST_F(ScreenConventions, GameplayDelayIsSixTenths) {
    // Neither a bar nor a callback is given; both can be left out.
    screen->StartRoutine(SceneChange::LoadScene("To", SceneChange::kGameplayDelay, nullptr), "LoadScene");
    // 0.6 s is 36 frames, so the load must not have begun after 35. It then takes three more
    // frames, as in the test above: progress 0.45, progress 0.9, and the switch.
    Frames(35);
    EXPECT_FALSE(engine.scenes.busy());
    Frame();
    EXPECT_TRUE(engine.scenes.busy());
    Frames(3);
    EXPECT_EQ(engine.scenes.activeSceneName(), "To");
}

TEST_F(ScreenConventions, ScreenStartResetsTimeAudioAndRunFlags) {
    GameManager& gm = GameManager::Instance();
    // The argument decides only about the three run flags. Time scale and audio pause are reset in
    // both rounds, while the flags set to true below must survive the round with false.
    for (bool clear : {true, false}) {
        // Marked as initialized so that Begin does not load the save here.
        gm.Initialized = true;
        gm.stopPlaying = gm.showStats = gm.isFinished = true;
        Time::SetTimeScale(0);
        AudioListener::SetPause(true);
        EXPECT_EQ(&ScreenStart::Begin(clear), &gm);
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_FALSE(AudioListener::pause());
        EXPECT_EQ(gm.stopPlaying, !clear);
        EXPECT_EQ(gm.showStats, !clear);
        EXPECT_EQ(gm.isFinished, !clear);
    }
}

TEST_F(ScreenConventions, AScreenStartedWithoutTheSplashLoadsTheSaveOnce) {
    WriteSave(R"({"Coins": 321})");
    ASSERT_FALSE(GameManager::Instance().Initialized);
    ScreenStart::Begin(true);
    EXPECT_TRUE(GameManager::Instance().Initialized);
    EXPECT_EQ(SaveData::Instance().Coins, 321);
    EXPECT_TRUE(LogHas("Game Load Successful --> " + SavePath()));

    SaveData::Instance().Coins = 1;  // an unsaved change must not be overwritten by a second load
    // False means that nothing was loaded, since the first Begin already set Initialized.
    EXPECT_FALSE(ScreenStart::LoadSaveIfNotInitialized());
    EXPECT_EQ(SaveData::Instance().Coins, 1);
}

TEST_F(ScreenConventions, DelaySaveWritesAfterPointTwoSecondsOfRealTime) {
    // Puts a file with 0 coins on disk first, so that the check before the delay ends has an old
    // value to find.
    Vorn_SaveLoad::SaveProgress();
    SaveData::Instance().Coins = 40;
    Time::SetTimeScale(0);
    screen->StartRoutine(DeferredSave::delaySave(), "delaySave");
    // 11 frames are about 0.18 s; the twelfth reaches 0.2 s. The time scale of 0 shows that the
    // wait does not depend on game time.
    Frames(11);
    EXPECT_EQ(SavedFile()["Coins"], 0);
    Frame();
    EXPECT_EQ(SavedFile()["Coins"], 40);
}

// The first save starts at frame 0 and is due at frame 12; the second starts at frame 6 and is due
// at frame 18. The first therefore writes the 2 set at frame 6, not the 1 it was started with, and
// the second writes the 3 set at frame 12. Starting a second save does not cancel or postpone the
// first.
TEST_F(ScreenConventions, SeveralDeferredSavesEachWriteTheirMomentAndTheLastWins) {
    SaveData::Instance().Coins = 1;
    screen->StartRoutine(DeferredSave::delaySave(), "delaySave");
    Frames(6);
    SaveData::Instance().Coins = 2;
    screen->StartRoutine(DeferredSave::delaySave(), "delaySave");
    Frames(6);  // the first one's 0.2 s
    EXPECT_EQ(SavedFile()["Coins"], 2) << "a write is of the state at its own moment";
    SaveData::Instance().Coins = 3;
    Frames(6);
    EXPECT_EQ(SavedFile()["Coins"], 3);
}

}  // namespace
}  // namespace vorn
