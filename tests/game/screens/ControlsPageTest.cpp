// The CONTROLS page of the main menu's settings: selecting a row waits for the next key, button
// or axis and binds it, moving it from the action that held it; Escape and a long wait cancel;
// RESET DEFAULTS; the bindings land in bindings.json. And the hints that name the bound inputs.
#include <gtest/gtest.h>

#include "engine/input/InputGlyphs.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/AnalyticsBridge.h"
#include "game/core/GameManager.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/IntroCue.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/ControlsPage.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

class ControlsPageTest : public test::GameFixture {
protected:
    void SetUp() override {
        RegisterGameScenes(engine);
        GameManager::Instance().Initialized = true;
        SceneManager::LoadScene("MyMainMenu");
        Frames(2);
        Click("ShowSettingsPanel");
        Click("ShowControlsPanel");
        Frames(1);
        page = FindObjectOfType<ControlsPage>();
        ASSERT_NE(page, nullptr);
    }
    void Click(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(o->activeInHierarchy()) << name;
        o->GetComponent<Button>()->onClick.Invoke();
    }
    std::string TextOf(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    void Tap(const std::string& key) {
        engine.input.SetKey(key, true);
        Frames(1);
        engine.input.SetKey(key, false);
        Frames(1);
    }
    // The file as a later run reads it.
    Bindings Stored() {
        Log log;
        log.SetEcho(false);
        BindingsFile file(log);
        Bindings b;
        file.Load(folder.path(), b);
        return b;
    }
    ControlsPage* page = nullptr;
};

TEST_F(ControlsPageTest, ListsEveryActionWithItsKeysAndControllerInputs) {
    for (const ActionInfo& a : Bindings::Actions()) {
        std::string row = std::string("Rebind_") + a.name;
        EXPECT_EQ(TextOf(row + "Label"), a.label);
        EXPECT_EQ(TextOf(row + "Keys"), ActionKeysLabel(engine.input.bindings, a.name)) << row;
        EXPECT_EQ(TextOf(row + "Pad"), ActionPadLabel(engine.input.bindings, a.name, PadFamily::Generic)) << row;
    }
    EXPECT_EQ(TextOf("Rebind_throttleKeys"), "UP / W");
    EXPECT_EQ(TextOf("Rebind_throttlePad"), "RT / D-PAD \u2191");
    // A PlayStation-style controller in use: its glyphs.
    engine.input.padFamily = PadFamily::PlayStation;
    Frames(1);
    EXPECT_EQ(TextOf("Rebind_nitroPad"), "\u2715");
    EXPECT_EQ(TextOf("Rebind_throttlePad"), "R2 / D-PAD \u2191");
    // Told by what its buttons show, not by a maker's name.
    EXPECT_EQ(TextOf("controlsFamily"), "CONTROLLER: \u2715 \u25CB \u25A1 \u25B3  L1 R1");
}

// Each way a wait can end, from the defaults: what the row and the row that lost the input show,
// and what the file holds afterwards.
TEST_F(ControlsPageTest, SelectingARowBindsTheNextInputAndMovesATakenOne) {
    struct Case {
        const char* what;
        const char* row;
        std::function<void(test::EngineHarness&)> press;
        const char* rowKeys;  // the row's keys afterwards
        const char* rowPad;  // its controller inputs
        const char* loser;  // a row that lost the input, or nullptr
        const char* loserShows;  // its keys or pad text
        bool loserPad;
    } cases[] = {
        {"key to a free action", "throttle", [](auto& h) { h.engine.input.SetKey("i", true); }, "I",
         "RT / D-PAD \u2191", nullptr, nullptr, false},
        {"key taken", "brake", [](auto& h) { h.engine.input.SetKey("w", true); }, "W", "LT / D-PAD \u2193", "throttle",
         "UP", false},
        {"key taken, the other now unbound", "nitro", [](auto& h) { h.engine.input.SetKey("space", true); }, "SPACE",
         "A", "handbrake", "UNBOUND", false},
        {"button taken", "nitro", [](auto& h) { h.engine.input.SetKey("gamepad_x", true); }, "LEFT SHIFT / N", "X",
         "handbrake", "UNBOUND", true},
        {"axis", "throttle", [](auto& h) { h.engine.input.SetAxis("gamepad_leftx", 0.9f); }, "UP / W", "L-STICK \u2192",
         "right", "D-PAD \u2192", true},
        {"cancel", "throttle", [](auto& h) { h.engine.input.SetKey("escape", true); }, "UP / W", "RT / D-PAD \u2191",
         nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        page->ResetBindings();
        engine.input.ReleaseAll();
        Frames(1);
        Click(std::string("Rebind_") + c.row);
        Frames(1);
        EXPECT_TRUE(page->waiting()) << c.what;
        EXPECT_EQ(TextOf(std::string("Rebind_") + c.row + "Keys"), ControlsPage::kPressText) << c.what;
        c.press(*this);
        Frames(2);
        EXPECT_FALSE(page->waiting()) << c.what;
        EXPECT_EQ(TextOf(std::string("Rebind_") + c.row + "Keys"), c.rowKeys) << c.what;
        EXPECT_EQ(TextOf(std::string("Rebind_") + c.row + "Pad"), c.rowPad) << c.what;
        if (c.loser) {
            EXPECT_EQ(TextOf(std::string("Rebind_") + c.loser + (c.loserPad ? "Pad" : "Keys")), c.loserShows) << c.what;
        }
        // What the page shows is what drives and what the next run reads.
        EXPECT_EQ(Stored().ToJson(), engine.input.bindings.ToJson()) << c.what;
        engine.input.ReleaseAll();
        engine.input.SetAxis("gamepad_leftx", 0);
        Frames(2);
    }
    // Escape cancelled and did nothing else: the page and the settings are still open.
    EXPECT_EQ(TextOf("controlsStatus"), "CANCELLED");
    EXPECT_TRUE(GameObject::Find("controlsPanel")->activeSelf());
    EXPECT_TRUE(GameObject::Find("settingsPanel")->activeSelf());
}

TEST_F(ControlsPageTest, WhileItWaitsTheKeysMoveNothingAndAStickAlreadyHeldDoesNotBindItself) {
    engine.input.SetAxis("gamepad_righttrigger", 1);  // resting on the trigger
    Frames(1);
    Click("Rebind_nitro");
    Frames(2);
    EXPECT_TRUE(page->waiting());
    EXPECT_TRUE(engine.input.capturing());
    EXPECT_FALSE(engine.input.ActionHeld("throttle"));
    engine.input.SetAxis("gamepad_righttrigger", 0);
    Frames(2);
    EXPECT_TRUE(page->waiting());
    // Keys the window keeps are refused; the wait goes on.
    Tap("f11");
    EXPECT_TRUE(page->waiting());
    EXPECT_EQ(TextOf("controlsStatus"), "F11 IS KEPT FOR THE WINDOW: PRESS A KEY\u2026");
    engine.input.SetAxis("gamepad_righttrigger", 1);
    Frames(2);
    EXPECT_FALSE(page->waiting());
    EXPECT_EQ(engine.input.bindings.PadNames("nitro", PadFamily::Generic), std::vector<std::string>{"righttrigger"});
    EXPECT_EQ(TextOf("Rebind_throttlePad"), "D-PAD \u2191");
}

TEST_F(ControlsPageTest, AWaitWithNothingPressedGivesUpAfterItsRealSeconds) {
    Click("Rebind_throttle");
    engine.time.SetTimeScaleValue(0);  // real seconds: a paused clock does not hold it up
    Advance(ControlsPage::kWaitSeconds - 0.1);
    EXPECT_TRUE(page->waiting());
    Advance(0.2);
    EXPECT_FALSE(page->waiting());
    EXPECT_FALSE(engine.input.capturing());
    EXPECT_EQ(TextOf("controlsStatus"), "NOTHING PRESSED: UNCHANGED");
    EXPECT_EQ(engine.input.bindings.Keys("throttle"), (std::vector<std::string>{"up", "w"}));
    // A new wait is not cut short by the old one's time.
    Click("Rebind_throttle");
    Advance(ControlsPage::kWaitSeconds / 2);
    page->Cancel();
    Click("Rebind_brake");
    Advance(ControlsPage::kWaitSeconds * 0.75);
    EXPECT_TRUE(page->waiting());
}

TEST_F(ControlsPageTest, ResetDefaultsPutsEverythingBackAndClosingMidWaitLetsGo) {
    engine.input.bindings.BindKey("throttle", "i");
    engine.input.bindings.BindPad("nitro", PadFamily::Xbox, "y");
    Click("ResetBindings");
    EXPECT_EQ(engine.input.bindings.ToJson(), Bindings().ToJson());
    EXPECT_EQ(Stored().ToJson(), Bindings().ToJson());
    EXPECT_EQ(TextOf("controlsStatus"), "DEFAULT CONTROLS RESTORED");
    Frames(1);
    EXPECT_EQ(TextOf("Rebind_throttleKeys"), "UP / W");

    Click("Rebind_throttle");
    Frames(1);
    Click("HideControlsPanel");
    Frames(2);
    EXPECT_FALSE(page->waiting());
    EXPECT_FALSE(engine.input.capturing());
    EXPECT_TRUE(GameObject::Find("settingsPanel")->activeSelf());
}

TEST_F(ControlsPageTest, TheHelpScreenNamesTheBoundKeysAndTheControllerGlyphs) {
    page->ResetBindings();
    Click("HideControlsPanel");
    Click("CloseSettings");
    GameObject::Find("ShowHelp")->GetComponent<Button>()->onClick.Invoke();
    Frames(1);
    std::string help = TextOf("helpText");
    EXPECT_NE(help.find("UP / W drives"), std::string::npos) << help;
    EXPECT_NE(help.find("ESCAPE / P pauses"), std::string::npos) << help;
    engine.input.bindings.BindKey("throttle", "i");
    Frames(1);
    help = TextOf("helpText");
    EXPECT_NE(help.find("I drives"), std::string::npos) << help;
    // Picking up a PlayStation-style controller: its glyphs.
    engine.input.padFamily = PadFamily::PlayStation;
    engine.input.SetKey("gamepad_x", true);
    Frames(1);
    help = TextOf("helpText");
    EXPECT_NE(help.find("R2 / D-PAD \u2191 drives"), std::string::npos) << help;
    EXPECT_NE(help.find("\u25A1 is the hand brake"), std::string::npos) << help;
    EXPECT_NE(help.find("\u2715 burns nitro"), std::string::npos) << help;
}

// In a level: the heads-up line and the pause panel name the bound keys, and the rebound key
// does what they say.
class GameplayHints : public test::GameFixture {
protected:
    void SetUp() override {
        RegisterGameScenes(engine);
        Build("Boot", [] { GameObject::Create("AnalyticsBridge").AddComponent<AnalyticsBridge>(); });
        MakeAnalyticsReady();
        GameManager& gm = GameManager::Instance();
        gm.currentMode = 0;
        gm.selectedLevel = 0;
        gm.selectedPlayer = 0;
        engine.input.bindings.BindKey("nitro", "b");
        engine.input.bindings.BindKey("pause", "o");
        ASSERT_TRUE(engine.scenes.LoadNow("MyGamePlayGT"));
        gc = FindObjectOfType<Vorn_GameController>();
        ASSERT_NE(gc, nullptr);
        for (int i = 0; i < 30 && !gc->activeCar; ++i) Frame();
        ASSERT_TRUE(gc->activeCar);
    }
    std::string TextOf(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    Vorn_GameController* gc = nullptr;
};

TEST_F(GameplayHints, TheHudAndThePausePanelNameTheBoundKeys) {
    EXPECT_EQ(TextOf("hudHints"), "B NITRO  \u00B7  SPACE HAND BRAKE  \u00B7  O PAUSE");
    // The bound key pauses; the panel says what resumes.
    if (auto* cue = FindObjectOfType<IntroCue>()) cue->Skip();
    Frames(2);
    engine.input.SetKey("escape", true);
    Frames(2);
    engine.input.SetKey("escape", false);
    EXPECT_FALSE(gc->gameplay_UI.pausePanel->activeSelf()) << "escape is no longer the pause key";
    engine.input.SetKey("o", true);
    Frames(2);
    engine.input.SetKey("o", false);
    Frames(1);
    ASSERT_TRUE(gc->gameplay_UI.pausePanel->activeSelf());
    EXPECT_EQ(TextOf("pauseHints"), "O RESUMES  \u00B7  R RESTARTS");
    // A controller picked up: the same hints in its glyphs.
    engine.input.padFamily = PadFamily::Xbox;
    engine.input.SetKey("gamepad_dpup", true);
    Frames(1);
    EXPECT_EQ(TextOf("pauseHints"), "MENU / B RESUMES  \u00B7  VIEW RESTARTS");
}

}  // namespace
}  // namespace vorn
