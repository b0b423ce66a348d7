// Level selection: cards per counter, numbers, skies, special-level purchase, mode scenes, silence.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/core/Vorn_SaveLoad.h"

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
        ASSERT_EQ(screen->gtPlayableLevels, 15);
    }
    std::string Status(int i) { return screen->levelCards[static_cast<std::size_t>(i)]->levelStatus->text; }
    std::string Number(int i) { return screen->levelCards[static_cast<std::size_t>(i)]->levelNo->text; }
    bool Open(int i) { return screen->levelCards[static_cast<std::size_t>(i)]->levelBtn->interactable; }
    Vorn_LevelSelection* screen = nullptr;
};

TEST_F(LevelSelection, CardsForCounters) {
    struct Case {
        int counter;
        int cleared;
        int available;
    } cases[] = {{1, 0, 0}, {4, 3, 3}, {16, 15, -1}};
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
    EXPECT_EQ(Number(14), "15");
    EXPECT_EQ(Number(15), "") << "beyond the playable count";
}

// The label and the lock agree: a sky locked while level N is still to win says "after level N",
// and winning it (the counter goes to N + 1) opens the sky. The skies of content/level_selection.json
// open at levels 1, 4, 7 and 10, so after levels 3, 6 and 9 are won.
TEST_F(LevelSelection, SkyLabelNamesTheLevelWhoseWinOpensIt) {
    struct Case {
        int sky;
        int won;
    } cases[] = {{1, 3}, {2, 6}, {3, 9}};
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
        // Stops the helper with the control's name in the message, where the next line would
        // otherwise use a null pointer.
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
    // The skies are opened again so that ShowModePanel is pressed with them on show. It has to
    // hide them as well as bring back the modes.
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
    struct Case {
        int coins;
        bool bought;
    } cases[] = {{2000, true}, {1999, false}};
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
        EXPECT_EQ(screen->playableLevels, c.bought ? 16 : 15) << "a bought special level is one more level";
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
        // The scene must not have changed 0.9 seconds after the sky is picked, and must have
        // changed by 1.2, which places the delay between the two.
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

// Started in this scene (no splash, the save not read yet): the player's progress is read, shown
// and kept, never replaced by a new game.
TEST_F(LevelSelection, StartedBeforeTheSaveIsReadItReadsItFirst) {
    SaveData::Instance().Coins = 4321;
    SaveData::Instance().GTLevelsUnlocked = 5;
    Vorn_SaveLoad::SaveProgress();
    SaveData::instance = std::make_shared<SaveData>();
    GameManager::Instance().Initialized = false;
    Open();
    EXPECT_TRUE(GameManager::Instance().Initialized);
    EXPECT_EQ(SaveData::Instance().Coins, 4321);
    EXPECT_EQ(screen->levelSelectionUI.totalCoins->text, "4321");
    screen->SelectMode(0);
    EXPECT_EQ(Status(4), "AVAILABLE");
    Advance(0.3);
    EXPECT_EQ(SavedFile()["Coins"], 4321);
    EXPECT_EQ(SavedFile()["GTLevelsUnlocked"], 5);
}

// Each mode shows its own levels and the special ones after them, no more.
TEST_F(LevelSelection, EachModeShowsItsOwnCards) {
    Open();
    const int normal[] = {15, 15, 15, 15};
    for (int mode : {3, 0, 3}) {
        screen->SelectMode(mode);
        int shown = 0;
        for (auto& card : screen->levelCards) shown += card->gameObject().activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, normal[mode] + 1) << "mode " << mode;
        EXPECT_TRUE(screen->levelCards[static_cast<std::size_t>(normal[mode])]->gameObject().activeSelf());
    }
}

// The grid says whose levels it shows, in the words of the mode's own button, on a line of its own
// between the title and the cards.
TEST_F(LevelSelection, TheGridNamesItsMode) {
    Open();
    const char* names[] = {"GT STUNTS", "MEGA RAMP", "IMPOSSIBLE", "RACE"};
    // The modes' own buttons, read while their panel is up.
    std::string buttons[4];
    for (int mode = 0; mode < 4; ++mode) {
        GameObject* label = GameObject::Find("SelectMode_" + std::to_string(mode) + "Label");
        ASSERT_NE(label, nullptr);
        buttons[mode] = label->GetComponent<Text>()->text;
        EXPECT_EQ(buttons[mode], names[mode]);
    }
    for (int mode : {2, 0, 3, 1}) {
        SCOPED_TRACE(mode);
        screen->SelectMode(mode);
        Frame();
        GameObject* line = GameObject::Find("levelsMode");
        ASSERT_NE(line, nullptr);
        ASSERT_TRUE(line->activeInHierarchy());
        EXPECT_EQ(line->GetComponent<Text>()->text, buttons[mode]);
        UiLayout layout;
        layout.Build(engine.world, {1280, 720});
        auto box = [&](const char* name) {
            const UiElement* e = layout.Find(*GameObject::Find(name));
            EXPECT_NE(e, nullptr) << name;
            glm::vec2 lo(1e9f), hi(-1e9f);
            if (e)
                for (const glm::vec2& c : e->corners) {
                    lo = glm::min(lo, c);
                    hi = glm::max(hi, c);
                }
            return std::pair{lo, hi};
        };
        auto [lineLo, lineHi] = box("levelsMode");
        auto [titleLo, titleHi] = box("levelsTitle");
        auto [cardLo, cardHi] = box("LevelCard_0");
        EXPECT_LE(titleHi.y, lineLo.y + 0.5f) << "under the title";
        EXPECT_LE(lineHi.y, cardLo.y + 0.5f) << "above the cards";
    }
}

// A bought special level can be played at once, whatever the mode's counter; the purchase is in the
// file without leaving the screen.
TEST_F(LevelSelection, ABoughtSpecialLevelIsPlayableAtOnceAndSaved) {
    for (int mode : {0, 3}) {
        SCOPED_TRACE(mode);
        SaveData::instance = std::make_shared<SaveData>();
        SaveData::Instance().Coins = 2500;
        Open();
        screen->SelectMode(mode);
        int special = 15;
        EXPECT_FALSE(Open(special));
        screen->UnlockBtn(0);
        screen->PurchaseWithCoins();
        EXPECT_TRUE(Open(special)) << "with the counter still at 1";
        EXPECT_EQ(Status(special), "AVAILABLE");
        EXPECT_FALSE(Open(1)) << "the normal levels still open by winning";
        GameObject::Find("ShowModePanel")->GetComponent<Button>()->onClick.Invoke();  // stays on the screen
        Advance(0.25);
        EXPECT_EQ(SavedFile()["EventsUnlocked"], 1);
        EXPECT_EQ(SavedFile()["Coins"], 500);
        GameObject::Find("LevelCard_" + std::to_string(special))->GetComponent<Button>()->onClick.Invoke();
        screen->SelectSky(0);
        EXPECT_EQ(GameManager::Instance().selectedLevel, special);
    }
}

// BACK and the back key agree, one step at a time: the grid to the modes, the modes to the showroom.
TEST_F(LevelSelection, BackStepsFromTheGridToTheModesThenToTheShowroom) {
    Open();
    Button* back = GameObject::Find("BackBtn")->GetComponent<Button>();
    screen->SelectMode(1);
    back->onClick.Invoke();
    EXPECT_TRUE(screen->levelSelectionUI.modePanel->activeSelf());
    Advance(1.5);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "MyLevelSelection");
    back->onClick.Invoke();
    Advance(1.5);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "MyPlayerSelection");
}

// Every sky of every mode opens by winning the mode's levels, and its label names one of them.
TEST_F(LevelSelection, EverySkyOpensInEveryModeByWinningItsLevels) {
    const int normal[] = {15, 15, 15, 15};
    int* counters[] = {&SaveData::Instance().GTLevelsUnlocked, &SaveData::Instance().MegaLevelsUnlocked,
                       &SaveData::Instance().ImpossibleLevelsUnlocked, &SaveData::Instance().MultiplayerLevelsUnlocked};
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        *counters[mode] = 1;
        Open();
        screen->SelectMode(mode);
        for (auto& sky : screen->skyInfo) {
            if (sky->skyBtn->interactable) continue;
            const std::string& label = sky->unlockInfo->text;
            ASSERT_EQ(label.rfind("Unlocks After Level ", 0), 0u) << label;
            int level = std::stoi(label.substr(20));
            EXPECT_GE(level, 1);
            EXPECT_LE(level, normal[mode]) << label;
        }
        *counters[mode] = normal[mode] + 1;  // every level won
        Open();
        screen->SelectMode(mode);
        for (auto& sky : screen->skyInfo) EXPECT_TRUE(sky->skyBtn->interactable) << sky->gameObject().name;
    }
}

// While the sky picker is up it takes the pointer: BACK and MODES behind it do nothing.
TEST_F(LevelSelection, TheSkyPickerTakesThePointerUntilItCloses) {
    Open();
    screen->SelectMode(0);
    GameObject::Find("LevelCard_0")->GetComponent<Button>()->onClick.Invoke();
    ASSERT_TRUE(screen->levelSelectionUI.skyPanel->activeSelf());
    UiLayout layout;
    UiInput input;
    auto clickOn = [&](const char* name) {
        layout.Build(engine.world, {1280, 720});
        const UiElement* e = layout.Find(*GameObject::Find(name));
        ASSERT_NE(e, nullptr) << name;
        glm::vec2 at = (e->corners[0] + e->corners[2]) * 0.5f;
        input.PointerDown(layout, at);
        input.PointerUp(layout, at);
    };
    clickOn("BackBtn");
    clickOn("ShowModePanel");
    EXPECT_FALSE(screen->levelSelectionUI.modePanel->activeSelf());
    EXPECT_TRUE(screen->levelSelectionUI.skyPanel->activeSelf());
    Advance(1.5);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "MyLevelSelection");
    clickOn("CloseSkyPanel");
    EXPECT_FALSE(screen->levelSelectionUI.skyPanel->activeSelf());
    clickOn("ShowModePanel");
    EXPECT_TRUE(screen->levelSelectionUI.modePanel->activeSelf()) << "answers once the picker is closed";
}

}  // namespace
}  // namespace vorn
