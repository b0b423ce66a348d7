// The back key of the menus (Escape, P, a controller's B or Start): one pop-up or panel at a time,
// then the previous screen; nothing while a scene change is under way.
#include <gtest/gtest.h>

#include "engine/scenes/SceneLoader.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/Vorn_LevelSelection.h"
#include "game/screens/Vorn_MainMenu.h"
#include "game/screens/Vorn_PlayerSelection.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

// Sends key presses through the engine's input to three menu scenes and checks which panel closes
// or which scene follows. Each test opens a scene, brings up a pop-up or panel, and presses back
// until nothing is left to close. The active scene name is checked along the way, so a press that
// closes a panel cannot also leave the screen unnoticed.
class MenuBackKey : public test::GameFixture {
protected:
    void SetUp() override {
        RegisterGameScenes(engine);
        GameManager::Instance().Initialized = true;
    }
    void Open(const char* scene) {
        SceneManager::LoadScene(scene);
        Frames(2);
    }
    // Holds the key for one frame and releases it for another, so that two calls in a row count as
    // two separate presses.
    void Back(const char* key = "escape") {
        engine.input.SetKey(key, true);
        Frames(1);
        engine.input.SetKey(key, false);
        Frames(1);
    }
    // A reference that is not set counts as not shown.
    static bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
};

TEST_F(MenuBackKey, MainMenuClosesThePopUpFirstThenAsksToLeave) {
    Open("MyMainMenu");
    auto* menu = FindObjectOfType<Vorn_MainMenu>();
    ASSERT_TRUE(menu);
    GameObject::Find("ShowSettingsPanel")->GetComponent<Button>()->onClick.Invoke();
    GameObject* settings = GameObject::Find("settingsPanel");
    ASSERT_NE(settings, nullptr);
    menu->AdjustMusic();
    Back();
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_TRUE(SaveData::Instance().isMusic) << "back is CANCEL: the music comes back on";
    EXPECT_FALSE(Shown(menu->menu_UI.ExitDialogue));
    Back("p");
    EXPECT_TRUE(Shown(menu->menu_UI.ExitDialogue));
    Back();
    EXPECT_FALSE(Shown(menu->menu_UI.ExitDialogue));
    // Once play has started the key does nothing.
    menu->PlayBtn();
    Back();
    EXPECT_FALSE(Shown(menu->menu_UI.ExitDialogue));
    // The ignored key press must not have cancelled the load either: play still arrives after its
    // delay.
    Advance(1.2);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "MyPlayerSelection");
}

TEST_F(MenuBackKey, VehicleSelectionClosesThePopUpThenGoesBack) {
    // With no coins the purchase is bound to fail, and that is what opens the pop-up.
    SaveData::Instance().Coins = 0;
    Open("MyPlayerSelection");
    auto* screen = FindObjectOfType<Vorn_PlayerSelection>();
    ASSERT_TRUE(screen);
    screen->ScrollSelect(1);
    screen->BuyBtn();  // not enough coins: the pop-up
    ASSERT_TRUE(Shown(screen->uIElements.buyingPopup));
    Back();
    EXPECT_FALSE(Shown(screen->uIElements.buyingPopup));
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "MyPlayerSelection");
    Back();
    // Leaves extra frames for the scene change, which is not finished within the key press itself.
    Frames(2);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "MyMainMenu");
}

TEST_F(MenuBackKey, LevelSelectionStepsBackOnePanelAtATime) {
    Open("MyLevelSelection");
    auto* screen = FindObjectOfType<Vorn_LevelSelection>();
    ASSERT_TRUE(screen);
    LevelSelectionUI& ui = screen->levelSelectionUI;
    // Mode, level card and sky panel are opened in this order, and the presses below undo them in
    // reverse. The third press has no panel left to close and starts the load.
    screen->SelectMode(0);
    GameObject::Find("LevelCard_0")->GetComponent<Button>()->onClick.Invoke();
    ASSERT_TRUE(Shown(ui.skyPanel));
    Back();
    EXPECT_FALSE(Shown(ui.skyPanel));
    EXPECT_FALSE(Shown(ui.modePanel));
    Back();
    EXPECT_TRUE(Shown(ui.modePanel));
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "MyLevelSelection");
    Back();
    EXPECT_TRUE(Shown(ui.loadingPanel));
    Back();  // a second press during the load starts nothing more
    Advance(1.2);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "MyPlayerSelection");
}

}  // namespace
}  // namespace vorn
