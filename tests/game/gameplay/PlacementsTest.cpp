// Where the game's helpers sit in the real scenes: the tutorial on the first play of the first
// level only, anti-roll on the player's car in the long-flight modes, random liveries on the
// opponents, a hurdle taken out once it lands in a dead zone, and the pointer hidden while driving.
#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "game/gameplay/EnforcedAntiRoll.h"
#include "game/gameplay/HurdleDisabler.h"
#include "game/gameplay/RandomAITexture.h"
#include "game/gameplay/VehicleManager.h"
#include "game/presentation/GameTutorial.h"
#include "game/scenes/TutorialObjects.h"
#include "game/gameplay/GameplaySessionFixture.h"

namespace vorn {
namespace {

class Placements : public test::GameplaySessionFixture {};

TEST_F(Placements, TheTutorialTeachesOnTheFirstPlayOfTheFirstLevelOnce) {
    PlayerPrefs::DeleteKey(TutorialObjects::kShownKey);
    Open(0, 1);
    EXPECT_EQ(FindObjectOfType<GameTutorial>(), nullptr) << "not on another level";
    Open(0, 0);
    auto* tutorial = FindObjectOfType<GameTutorial>();
    ASSERT_NE(tutorial, nullptr);
    WaitForHandOver();  // it teaches the car once the player has it
    Frame();
    ASSERT_TRUE(tutorial->MsgPanel->activeSelf());
    EXPECT_TRUE(tutorial->Instruction[0]->activeSelf());
    engine.input.SetControl("throttle", true);
    Frame();
    EXPECT_FALSE(tutorial->Instruction[0]->activeSelf()) << "driving completes the first message";
    Advance(GameTutorial::kNextMessageDelay - 0.1);
    EXPECT_FALSE(tutorial->Instruction[1]->activeSelf());
    Advance(0.2);
    EXPECT_TRUE(tutorial->Instruction[1]->activeSelf());
    engine.input.SetControl("throttle", false);
    Open(0, 0);
    EXPECT_EQ(FindObjectOfType<GameTutorial>(), nullptr) << "a retry does not teach again";
}

TEST_F(Placements, AntiRollOnThePlayersCarWhereTheFlightsAreLong) {
    const bool wanted[] = {false, true, true, false};
    for (int mode = 0; mode < 4; ++mode) {
        Vorn_GameController& gc = Open(mode, 0);
        ASSERT_TRUE(gc.activeCar) << mode;
        EXPECT_EQ(gc.activeCar->GetComponent<EnforcedAntiRoll>() != nullptr, wanted[mode]) << "mode " << mode;
    }
}

TEST_F(Placements, OpponentsWearRandomLiveriesAndHurdlesLeaveWithTheDeadZone) {
    Open(3, 0);
    WaitForHandOver();
    int opponents = 0;
    for (auto* t : FindObjectsOfType<RandomAITexture>()) {
        ++opponents;
        ASSERT_TRUE(t->mat);
        EXPECT_GE(t->texArr.size(), 2u);
        EXPECT_TRUE(t->mat->GetTexture("_MainTex")) << "a livery was drawn";
    }
    EXPECT_GT(opponents, 0);
    Open(0, 1);
    int hurdles = 0;
    for (GameObject* h : GameObject::FindGameObjectsWithTag("Hurdle"))
        hurdles += h->GetComponent<HurdleDisabler>() ? 1 : 0;
    int all = static_cast<int>(GameObject::FindGameObjectsWithTag("Hurdle").size());
    EXPECT_GT(all, 0) << "GT level 2 has hurdles";
    EXPECT_EQ(hurdles, all);
}

TEST_F(Placements, ThePointerHidesOnlyWhileDriving) {
    Vorn_GameController& gc = Open(0, 1);
    WaitForHandOver();
    Frame();
    EXPECT_TRUE(engine.device.hidePointerWhenIdle);
    gc.PauseGame();
    Frame();
    EXPECT_FALSE(engine.device.hidePointerWhenIdle);
    gc.ResumeGame();
    Frame();
    EXPECT_TRUE(engine.device.hidePointerWhenIdle);
    SceneManager::LoadScene("MyMainMenu");
    Frames(2);
    EXPECT_FALSE(engine.device.hidePointerWhenIdle) << "menus show it";
}

}  // namespace
}  // namespace vorn
