// Whole plays in the real gameplay scenes: each mode loads its level of content/levels/ from the
// session record, a level is won at the finish, and lost by deaths and by time-up. The intro hands the car
// over: sat through in full, or skipped with its control.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/core/AnalyticsBridge.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelCatalogue.h"
#include "game/gameplay/GameplaySessionFixture.h"

namespace vorn {
namespace {

class GameplaySession : public test::GameplaySessionFixture {};

TEST_F(GameplaySession, EachModeLoadsTheChosenLevelWithTheChosenVehicle) {
    for (int mode = 0; mode < 4; ++mode) {
        for (int level = 0; level < 2; ++level) {
            SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(level));
            Vorn_GameController& gc = Open(mode, level, (mode + level) % 3);
            EXPECT_NE(GameObject::Find("Level" + std::to_string(level + 1)), nullptr);
            ASSERT_TRUE(gc.activeCar);
            EXPECT_EQ(gc.activeCar->name, "PlayerVehicle" + std::to_string((mode + level) % 3 + 1));
            for (const char* tag : {"CheckPoint", "Nitro", "Finish", "DeadZone", "Hurdle"})
                EXPECT_NE(GameObject::FindWithTag(tag), nullptr) << tag;
            if (mode == 0) {
                for (const char* tag : {"SpiralEnter", "SpiralExit"})
                    EXPECT_NE(GameObject::FindWithTag(tag), nullptr) << tag;
            }
            EXPECT_EQ(gc.gameplay_UI.gameLevel->text, std::to_string(level + 1));
        }
    }
}

// The HUD clock shows on levels with a time limit, from the limit itself, and not on the others.
TEST_F(GameplaySession, TheClockShowsOnlyOnTimedLevels) {
    struct Case {
        int mode, level;
        bool shown;
        const char* text;
    } cases[] = {{0, 0, false, ""}, {1, 0, false, ""}, {1, 1, true, "01 : 23"}, {3, 0, true, "02 : 14"}};
    for (const Case& c : cases) {
        Vorn_GameController& gc = Open(c.mode, c.level);
        ASSERT_EQ(gc.Level()->isTimeBased, c.shown) << c.mode << "/" << c.level;
        if (c.shown) {
            EXPECT_EQ(gc.gameplay_UI.levelTime->text, c.text);
        }
        WaitForHandOver();
        Advance(2);
        EXPECT_EQ(gc.gameplay_UI.levelTime->gameObject().activeInHierarchy(), c.shown) << c.mode << "/" << c.level;
        if (c.shown) {
            EXPECT_NE(gc.gameplay_UI.levelTime->text, c.text) << "it counts down once driving";
        }
    }
}

TEST_F(GameplaySession, WinningALevelPaysUnlocksAndSaves) {
    SaveData::Instance().MegaLevelsUnlocked = 2;  // the second level is the one to win
    Vorn_GameController& gc = Open(1, 1);  // a timed mega-ramp level
    const Gameplay_Level_Props& level = *gc.Level();
    ASSERT_TRUE(level.isTimeBased);
    WaitForHandOver();
    ASSERT_TRUE(gc.PlayerControls()->activeSelf());
    Advance(1.05);
    int left = level.timeInSeconds - 1;
    auto pad = [](int v) {
        char two[16];
        std::snprintf(two, sizeof two, "%02d", v);
        return std::string(two);
    };
    EXPECT_EQ(gc.gameplay_UI.levelTime->text, pad(left / 60) + " : " + pad(left % 60));
    DriveInto(gc, "Finish");
    EXPECT_TRUE(GameManager::Instance().isFinished);
    Advance(2.5);
    EXPECT_TRUE(gc.gameplay_UI.levelCompletePanel->activeSelf());
    // The win, and the time bonus for nearly all of the time left (less one second).
    int bonus = (level.timeInSeconds - 3) * level.timeReward / level.timeInSeconds;
    EXPECT_GE(SaveData::Instance().Coins, level.winReward + bonus);
    EXPECT_EQ(SaveData::Instance().MegaLevelsUnlocked, 3);
    EXPECT_EQ(SavedFile()["Coins"], SaveData::Instance().Coins);
    EXPECT_EQ(SavedFile()["MegaLevelsUnlocked"], 3);
    EXPECT_EQ(gc.gameplay_UI.levelCompleteTotal->text, std::to_string(SaveData::Instance().Coins));
}

TEST_F(GameplaySession, LosingByDeathsAfterTheRevives) {
    Vorn_GameController& gc = Open(2, 0);
    const int chances = gc.Level()->survivalChances;
    ASSERT_GE(chances, 1);
    const glm::vec3 spawn = gc.Level()->spawnPoint->position();
    Frames(2);
    Press("EnableCameras");
    for (int death = 0; death < chances; ++death) {
        DriveInto(gc, "DeadZone");
        Advance(4.2);
        EXPECT_FALSE(gc.gameplay_UI.levelFailPanel->activeSelf());
        EXPECT_LT(glm::distance(gc.activeCar->transform().position(), spawn), 1.0f);
    }
    DriveInto(gc, "DeadZone");
    Advance(2.5);
    EXPECT_TRUE(gc.gameplay_UI.levelFailPanel->activeSelf());
    EXPECT_EQ(SavedFile()["Coins"], SaveData::Instance().Coins);
    EXPECT_EQ(SaveData::Instance().ImpossibleLevelsUnlocked, 1);
}

TEST_F(GameplaySession, LosingByTimeUp) {
    Vorn_GameController& gc = Open(3, 1);
    ASSERT_TRUE(gc.Level()->isTimeBased);
    const double limit = gc.Level()->timeInSeconds;
    Frames(2);
    Press("EnableCameras");
    Advance(limit - 0.5, 0.1);
    EXPECT_FALSE(GameManager::Instance().showStats);
    Advance(1, 0.1);
    EXPECT_TRUE(GameManager::Instance().showStats);
    Advance(2.5, 0.1);
    EXPECT_TRUE(gc.gameplay_UI.levelFailPanel->activeSelf());
    EXPECT_EQ(gc.gameplay_UI.levelTime->text, "00 : 00");
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// A pause during the intro's count shows the pause panel alone; the count and the skip come back
// on resume while they are still due.
TEST_F(GameplaySession, APauseDuringTheCountShowsThePausePanelAlone) {
    Vorn_GameController& gc = Open(0, 0);
    IntroCue& cue = Cue();
    for (int i = 0; i < 30 && !cue.introStarted(); ++i) Frame();
    Advance(GameplayCameras::kCountTimes[0] + 0.1);
    Text& count = *cue.countText;
    ASSERT_TRUE(count.gameObject().activeSelf());
    gc.PauseGame();
    Frame();
    EXPECT_FALSE(count.gameObject().activeSelf());
    EXPECT_FALSE(cue.skipButton->activeSelf());
    gc.ResumeGame();
    Frame();
    EXPECT_TRUE(count.gameObject().activeSelf());
    EXPECT_TRUE(cue.skipButton->activeSelf());
    // "GO!" too.
    Press("EnableCameras");
    ASSERT_EQ(count.text, "GO!");
    gc.PauseGame();
    Frame();
    EXPECT_FALSE(count.gameObject().activeSelf());
    gc.ResumeGame();
    Frame();
    EXPECT_TRUE(count.gameObject().activeSelf());
}

}  // namespace
}  // namespace vorn
