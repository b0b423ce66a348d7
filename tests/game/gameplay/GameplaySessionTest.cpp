// Whole plays in the real gameplay scenes: each mode loads its level from the session record,
// a test level is won at the finish, and lost by deaths and by time-up. The intro hands the car
// over: sat through in full, or skipped with its control.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/core/AnalyticsBridge.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/TestLevels.h"
#include "game/gameplay/GameplaySessionFixture.h"

namespace vorn {
namespace {

class GameplaySession : public test::GameplaySessionFixture {};

TEST_F(GameplaySession, EachModeLoadsTheChosenLevelWithTheChosenVehicle) {
    for (int mode = 0; mode < 4; ++mode) {
        for (int level = 0; level < TestLevels::kCount; ++level) {
            SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(level));
            Vorn_GameController& gc = Open(mode, level, (mode + level) % 3);
            EXPECT_NE(GameObject::Find("Level" + std::to_string(level + 1)), nullptr);
            ASSERT_TRUE(gc.activeCar);
            EXPECT_EQ(gc.activeCar->name, "PlayerVehicle" + std::to_string((mode + level) % 3 + 1));
            for (const char* tag : {"CheckPoint", "Nitro", "SpiralEnter", "SpiralExit", "Finish", "DeadZone", "Hurdle"})
                EXPECT_NE(GameObject::FindWithTag(tag), nullptr) << tag;
            EXPECT_EQ(gc.gameplay_UI.gameLevel->text, std::to_string(level + 1));
        }
    }
}

TEST_F(GameplaySession, WinningATestLevelPaysUnlocksAndSaves) {
    Vorn_GameController& gc = Open(0, 0);
    WaitForHandOver();
    ASSERT_TRUE(gc.PlayerControls()->activeSelf());
    Advance(1.05);
    EXPECT_EQ(gc.gameplay_UI.levelTime->text, "01 : 29");
    DriveInto(gc, "Finish");
    EXPECT_TRUE(GameManager::Instance().isFinished);
    Advance(2.5);
    EXPECT_TRUE(gc.gameplay_UI.levelCompletePanel->activeSelf());
    // 500 for the win, 88 / 90 × 100 = 97 for the time left (88 s, less one).
    EXPECT_GE(SaveData::Instance().Coins, 500 + 95);
    EXPECT_EQ(SaveData::Instance().GTLevelsUnlocked, 2);
    EXPECT_EQ(SavedFile()["Coins"], SaveData::Instance().Coins);
    EXPECT_EQ(SavedFile()["GTLevelsUnlocked"], 2);
    EXPECT_EQ(gc.gameplay_UI.levelCompleteTotal->text, std::to_string(SaveData::Instance().Coins));
}

TEST_F(GameplaySession, LosingByDeathsAfterTheRevives) {
    Vorn_GameController& gc = Open(2, 0);  // two chances
    Frames(2);
    Press("EnableCameras");
    for (int death = 0; death < 2; ++death) {
        DriveInto(gc, "DeadZone");
        Advance(4.2);
        EXPECT_FALSE(gc.gameplay_UI.levelFailPanel->activeSelf());
        EXPECT_LT(glm::distance(gc.activeCar->transform().position(), TestLevels::kSpawn), 1.0f);
    }
    DriveInto(gc, "DeadZone");
    Advance(2.5);
    EXPECT_TRUE(gc.gameplay_UI.levelFailPanel->activeSelf());
    EXPECT_EQ(SavedFile()["Coins"], SaveData::Instance().Coins);
    EXPECT_EQ(SaveData::Instance().ImpossibleLevelsUnlocked, 1);
}

TEST_F(GameplaySession, LosingByTimeUp) {
    Vorn_GameController& gc = Open(3, 1);  // 60 s
    Frames(2);
    Press("EnableCameras");
    Advance(59.5, 0.1);
    EXPECT_FALSE(GameManager::Instance().showStats);
    Advance(1, 0.1);
    EXPECT_TRUE(GameManager::Instance().showStats);
    Advance(2.5, 0.1);
    EXPECT_TRUE(gc.gameplay_UI.levelFailPanel->activeSelf());
    EXPECT_EQ(gc.gameplay_UI.levelTime->text, "00 : 00");
}

}  // namespace
}  // namespace vorn
