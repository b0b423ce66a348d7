// Level selection: cards per counter, numbers, skies, special-level purchase, mode scenes, silence.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"

#include "engine/audio/AudioListener.h"
#include "engine/scenes/SceneLoader.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/Vorn_LevelSelection.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

class LevelSelection : public test::GameFixture {
protected:
    void SetUp() override {
        RegisterGameScenes(engine);
        GameManager::Instance().Initialized = true;
    }
    void Open() {
        SceneManager::LoadScene("MyLevelSelection");
        Frames(2);
        screen = FindObjectOfType<Vorn_LevelSelection>();
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->gtPlayableLevels, 10);
    }
    std::string Status(int i) { return screen->levelCards[static_cast<std::size_t>(i)]->levelStatus->text; }
    std::string Number(int i) { return screen->levelCards[static_cast<std::size_t>(i)]->levelNo->text; }
    bool Open(int i) { return screen->levelCards[static_cast<std::size_t>(i)]->levelBtn->interactable; }
    Vorn_LevelSelection* screen = nullptr;
};

TEST_F(LevelSelection, CardsForCounters) {
    struct Case { int counter; int cleared; int available; } cases[] = {{1, 0, 0}, {4, 3, 3}, {11, 10, -1}};
    for (const Case& c : cases) {
        SaveData::Instance().GTLevelsUnlocked = c.counter;
        Open();
        for (int i = 0; i < 10; ++i) EXPECT_FALSE(Open(i)) << "before a mode every card is locked";
        screen->SelectMode(0);
        for (int i = 0; i < static_cast<int>(screen->levelCards.size()); ++i) {
            std::string want = i < c.cleared ? "CLEARED" : i == c.available ? "AVAILABLE" : "";
            EXPECT_EQ(Status(i), want) << "counter " << c.counter << " card " << i;
            EXPECT_EQ(Open(i), !want.empty());
            EXPECT_EQ(screen->levelCards[static_cast<std::size_t>(i)]->filledStars->activeSelf(), want == "CLEARED");
        }
    }
    EXPECT_EQ(Number(8), "09");
    EXPECT_EQ(Number(9), "10");
    EXPECT_EQ(Number(10), "") << "beyond the playable count";
}

// The label and the lock agree: a sky locked while level N is still to win says "after level N",
// and winning it (the counter goes to N + 1) opens the sky. The skies of content/level_selection.json
// open at levels 1, 4, 7 and 10, so after levels 3, 6 and 9 are won.
TEST_F(LevelSelection, SkyLabelNamesTheLevelWhoseWinOpensIt) {
    struct Case { int sky; int won; } cases[] = {{1, 3}, {2, 6}, {3, 9}};
    for (const Case& c : cases) {
        for (int counter : {c.won, c.won + 1}) {
            SaveData::Instance().GTLevelsUnlocked = counter;
            Open();
            screen->SelectMode(0);
            SkyInfo& sky = *screen->skyInfo[static_cast<std::size_t>(c.sky)];
            bool locked = counter == c.won;  // level `won` is available, not yet won
            EXPECT_EQ(sky.unlockInfo->enabled(), locked) << "sky " << c.sky << " counter " << counter;
            EXPECT_EQ(sky.skyBtn->interactable, !locked) << "sky " << c.sky << " counter " << counter;
            if (locked) {
                EXPECT_EQ(sky.unlockInfo->text, "Unlocks After Level " + std::to_string(c.won));
            }
            EXPECT_TRUE(screen->skyInfo[0]->skyBtn->interactable) << "the first sky is always open";
        }
    }
}

// A card opens the skies; the player can close them and pick another card, or go back to the
// modes and pick another mode, without leaving the screen.
TEST_F(LevelSelection, SkiesCloseAndModesReopen) {
    auto press = [](const char* name) {
        GameObject* g = GameObject::Find(name);
        ASSERT_NE(g, nullptr) << name;
        g->GetComponent<Button>()->onClick.Invoke();
    };
    Open();
    const Ref<GameObject>& skies = screen->levelSelectionUI.skyPanel;
    const Ref<GameObject>& modes = screen->levelSelectionUI.modePanel;
    press("SelectMode_0");
    press("LevelCard_0");
    ASSERT_TRUE(skies->activeSelf());
    press("CloseSkyPanel");
    EXPECT_FALSE(skies->activeSelf());
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "MyLevelSelection");
    press("LevelCard_0");
    press("ShowModePanel");
    EXPECT_TRUE(modes->activeSelf());
    EXPECT_FALSE(skies->activeSelf());
    press("SelectMode_1");
    EXPECT_EQ(GameManager::Instance().currentMode, 1);
    EXPECT_FALSE(modes->activeSelf());
}

TEST_F(LevelSelection, SpecialLevelPurchaseAtAndBelowThePrice) {
    // The special level of content/level_selection.json costs 2000.
    struct Case { int coins; bool bought; } cases[] = {{2000, true}, {1999, false}};
    for (const Case& c : cases) {
        SaveData::instance = std::make_shared<SaveData>();
        SaveData::Instance().Coins = c.coins;
        Open();
        screen->SelectMode(0);
        screen->UnlockBtn(0);
        EXPECT_EQ(screen->levelSelectionUI.unlockCoinsLabel->text, "2000");
        screen->PurchaseWithCoins();
        EXPECT_EQ(SaveData::Instance().Coins, c.bought ? 0 : c.coins);
        EXPECT_EQ(SaveData::Instance().EventsUnlocked, c.bought ? 1 : 0);
        EXPECT_EQ(screen->levelSelectionUI.unlockPanel->activeSelf(), !c.bought);
        EXPECT_EQ(screen->levelSelectionUI.notEnoughCoins->enabled(), !c.bought);
        EXPECT_EQ(screen->playableLevels, c.bought ? 11 : 10) << "a bought special level is one more level";
    }
    EXPECT_TRUE(LogHas("Not Enough Coins"));
}

TEST_F(LevelSelection, EachModeLoadsItsScene) {
    const char* scenes[] = {"MyGamePlayGT", "MyGamePlayMega", "MyGamePlayImpossible", "MyGamePlayMultiPlayer"};
    for (int mode = 0; mode < 4; ++mode) {
        Open();
        screen->SelectMode(mode);
        screen->SelectSky(0);
        EXPECT_EQ(GameManager::Instance().currentMode, mode);
        Advance(0.9);
        EXPECT_EQ(SceneManager::GetActiveSceneName(), "MyLevelSelection");
        Advance(0.3);
        EXPECT_EQ(SceneManager::GetActiveSceneName(), scenes[mode]);
    }
}

TEST_F(LevelSelection, NoMusicWithMusicOffButTheClicksStay) {
    SaveData::Instance().isMusic = false;
    Open();
    EXPECT_EQ(engine.audio.groupVolume(AudioGroup::Music), 0);
    EXPECT_EQ(engine.audio.groupVolume(AudioGroup::UI), 1);
    EXPECT_EQ(AudioListener::volume(), 1);
}

}  // namespace
}  // namespace vorn
