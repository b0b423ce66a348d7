// The splash screen: what it sets up, when the save is loaded, the bar, and the scene change.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/device/Device.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/Vorn_SplashScreen.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

// Steps the splash screen through its start-up on a clock of 60 frames a second. The first frame
// resets time, audio and the save record and starts the wait; the save is loaded 0.1 s later, the
// session counts as initialized at 0.2 s, and the next scene opens at waitTime, while the bar
// fills alongside. BuildSplash runs no frame itself, so a test can prepare state and then count
// frames exactly from the first one.
class Splash : public test::GameFixture {
protected:
    void SetUp() override { RegisterGameScenes(engine); }
    // A splash scene of the test's own, with or without a bar.
    void BuildSplash(float waitTime, bool withBar = true) {
        Build("TestSplash", [&] {
            splash = GameObject::Create("Vorn_SplashScreen").AddComponent<Vorn_SplashScreen>();
            splash->splashProps.waitTime = waitTime;
            if (withBar) {
                bar = GameObject::Create("fillBar").AddComponent<Image>();
                splash->splashProps.fillBar = bar;
            }
        });
    }
    Vorn_SplashScreen* splash = nullptr;
    Image* bar = nullptr;
};

TEST_F(Splash, FirstFrameSetsUpTimeAudioFrameRateAndScreen) {
    // Time stopped and sound paused, as a scene left in the middle of a pause could leave them, so
    // the checks below show that the splash undoes both.
    Time::SetTimeScale(0);
    AudioListener::SetPause(true);
    BuildSplash(3);
    Frame();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(engine.device.targetFrameRate(), 30);
    EXPECT_EQ(engine.device.sleepTimeout(), SleepTimeout::NeverSleep);
    EXPECT_EQ(splash->_gamemanager, &GameManager::Instance());
    EXPECT_TRUE(splash->fillNow);
}

TEST_F(Splash, InstallsAFreshRecordLoadsAtPointOneAndIsInitializedAtPointTwo) {
    WriteSave(R"({"Coins": 50})");
    // Three different balances tell the records apart: 99 in the old one, 0 in the fresh one, 50
    // in the file. Holding the old record here also keeps its address from being reused, which the
    // comparison below relies on.
    auto old = std::make_shared<SaveData>();
    old->Coins = 99;
    SaveData::instance = old;
    BuildSplash(3);
    Frame();
    EXPECT_NE(SaveData::instance, old);
    EXPECT_EQ(SaveData::Instance().Coins, 0) << "a new-game record";
    // The delay counts from the first frame: five frames more are 0.083 s, and the sixth reaches
    // 0.1 s.
    Frames(5);
    EXPECT_EQ(SaveData::Instance().Coins, 0);
    Frame();  // 0.1 s
    EXPECT_EQ(SaveData::Instance().Coins, 50);
    EXPECT_TRUE(LogHas("Game Load Successful --> " + SavePath()));
    EXPECT_FALSE(GameManager::Instance().Initialized);
    Frames(5);
    EXPECT_FALSE(GameManager::Instance().Initialized);
    Frame();  // 0.2 s
    EXPECT_TRUE(GameManager::Instance().Initialized);
}

TEST_F(Splash, AFirstStartWritesTheNewGameFile) {
    BuildSplash(3);
    Advance(0.25);
    EXPECT_TRUE(LogHas("New Game Creation Successful --> " + SavePath()));
    EXPECT_EQ(SavedFile()["Coins"], 0);
}

TEST_F(Splash, AnInitializedSessionIsNotLoadedAgain) {
    GameManager::Instance().Initialized = true;
    SaveData::Instance().Coins = 77;
    BuildSplash(3);
    // Goes well past 0.1 s and 0.2 s, when an uninitialized session would have loaded its save and
    // replaced the 77 coins.
    Advance(0.5);
    EXPECT_EQ(SaveData::Instance().Coins, 77);
    EXPECT_FALSE(LogHas("New Game Creation Successful --> " + SavePath()));
}

TEST_F(Splash, OpensTheNextSceneAfterWaitTimeAndNotBefore) {
    BuildSplash(3);
    Frame();  // first frame: the wait begins
    Frames(179);  // 2.98 s
    EXPECT_EQ(engine.scenes.activeSceneName(), "TestSplash");
    Frame();  // 3 s: the load is asked for and happens at the end of the frame
    EXPECT_EQ(engine.scenes.activeSceneName(), "MyMainMenu");
}

TEST_F(Splash, TheBarFillsOverWaitTime) {
    // Two seconds are 120 frames, so each adds 1/120: one frame and 59 more give 60/120, or 0.5,
    // and another 60 fill the bar.
    BuildSplash(2);
    Frame();
    EXPECT_NEAR(bar->fillAmount(), 1.0 / 120, 1e-4) << "set to 0, then the first frame's share";
    Frames(59);
    EXPECT_NEAR(bar->fillAmount(), 0.5, 1e-3);
    EXPECT_TRUE(splash->fillNow);
    Frames(60);
    EXPECT_NEAR(bar->fillAmount(), 1.0, 1e-3);
    Frame();
    EXPECT_EQ(engine.scenes.activeSceneName(), "MyMainMenu") << "the scene changes at waitTime, full or not";
}

TEST_F(Splash, FillingStopsOnceTheBarIsFull) {
    BuildSplash(0.5f);
    Advance(0.45);
    EXPECT_TRUE(splash->fillNow);
    // Advance(0.45) ran 27 of the 30 frames, so the bar stood at about 0.9. These three fill it,
    // one frame before the scene changes, so bar can still be read.
    Frames(3);  // 0.5 s: the last frame of the splash
    EXPECT_FALSE(splash->fillNow);
    EXPECT_EQ(bar->fillAmount(), 1);
}

TEST_F(Splash, WorksWithoutABar) {
    // fillBar stays unset here; loading the save and changing the scene must not depend on it.
    BuildSplash(1, false);
    Advance(1.1);
    EXPECT_EQ(engine.scenes.activeSceneName(), "MyMainMenu");
    EXPECT_TRUE(GameManager::Instance().Initialized);
}

TEST_F(Splash, ACorruptSaveIsKeptAsideAndTheGameGoesOnToTheMenu) {
    // The closing brace is left out, so the text cannot be parsed as JSON.
    WriteSave("{\"Coins\": 12");
    engine.scenes.LoadNow("MySplashScreen");
    Advance(3.1);
    EXPECT_EQ(engine.scenes.activeSceneName(), "MyMainMenu");
    EXPECT_TRUE(GameManager::Instance().Initialized);
    bool aside = false;
    // Only the start of the name is compared, since what follows the dash varies.
    for (auto& name : folder.Entries()) aside |= name.starts_with("SavedGame.json.corrupt-");
    EXPECT_TRUE(aside);
    // The ordinary save file has to be readable again, besides the copy kept aside.
    EXPECT_TRUE(SavedFile().is_object());
}

TEST_F(Splash, TheSplashSceneHasItsNamedBarAndItsStartUpObjects) {
    engine.scenes.LoadNow("MySplashScreen");
    GameObject* fillBar = GameObject::Find("fillBar");
    ASSERT_TRUE(fillBar);
    EXPECT_TRUE(fillBar->GetComponent<RectTransform>());
    auto* s = engine.world.FindObjectOfType<Vorn_SplashScreen>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->splashProps.fillBar.get(), fillBar->GetComponent<Image>());
    // The session is initialized at 0.2 s, so a shorter wait would open the menu before the save
    // is ready.
    EXPECT_GT(s->splashProps.waitTime, 0.2f);
    EXPECT_EQ(s->splashProps.nextScene, Scenes::MyMainMenu);
    EXPECT_TRUE(GameObject::Find("AnalyticsBridge"));
    EXPECT_TRUE(GameObject::Find("AdsRemoteConfigManager"));
}

}  // namespace
}  // namespace vorn
