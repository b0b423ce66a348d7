// The GRAPHICS page of the main menu's settings: each button steps its part, the engine's
// settings change at once, and the choice lands in the per-user store, not in the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/scenes/SceneLoader.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiLayout.h"
#include "game/core/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/presentation/UiScaleSetting.h"
#include "game/screens/GraphicsPage.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

class GraphicsPageTest : public test::GameFixture {
protected:
    void SetUp() override {
        RegisterGameScenes(engine);
        GameManager::Instance().Initialized = true;
        SceneManager::LoadScene("MyMainMenu");
        Frames(2);
    }
    void Click(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(o->activeInHierarchy()) << name;
        o->GetComponent<Button>()->onClick.Invoke();
    }
    std::string LabelOf(const std::string& name) {
        GameObject* o = GameObject::Find(name + "Label");
        return o ? o->GetComponent<Text>()->text : "";
    }
    // The store as a later run reads it.
    GraphicsSettings Stored() {
        Log log;
        log.SetEcho(false);
        KeyValueStore store(log);
        store.Open(folder / "prefs.json");
        GraphicsSettings g;
        g.Load(store, log);
        return g;
    }
};

TEST_F(GraphicsPageTest, OpensFromTheSettingsAndEachButtonStepsItsPartIntoTheStoreAtOnce) {
    Click("ShowSettingsPanel");
    Click("ShowGraphicsPanel");
    EXPECT_EQ(LabelOf("CycleRenderScale"), "RENDER SCALE  100%");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(GameObject::Find("graphicsPresetShown"), nullptr);
    EXPECT_EQ(GameObject::Find("graphicsPresetShown")->GetComponent<Text>()->text, "PRESET  HIGH");

    Click("SetGraphicsPreset_0");
    EXPECT_EQ(engine.graphics.preset(), GraphicsPreset::Low);
    EXPECT_EQ(LabelOf("CycleShadows"), "SHADOWS  OFF");
    EXPECT_EQ(Stored().preset(), GraphicsPreset::Low);

    // Steps wrap round their values; a part changed alone makes the look CUSTOM.
    Click("CycleShadows");
    EXPECT_EQ(engine.graphics.shadowMapSize, 1024);
    Click("CycleShadows");
    Click("CycleShadows");
    EXPECT_EQ(engine.graphics.shadowMapSize, 0);
    Click("CycleRenderScale");
    EXPECT_EQ(engine.graphics.renderScale, 67);
    EXPECT_EQ(GameObject::Find("graphicsPresetShown")->GetComponent<Text>()->text, "PRESET  CUSTOM");
    Click("CycleFrameCap");
    EXPECT_EQ(LabelOf("CycleFrameCap"), "FRAME CAP  UNCAPPED");
    Click("CycleWindowMode");
    EXPECT_EQ(LabelOf("CycleWindowMode"), "WINDOW  BORDERLESS");
    Click("CycleWindowSize");
    EXPECT_EQ(LabelOf("CycleWindowSize"), "WINDOW SIZE  1600x900");
    Click("ToggleVsync");
    EXPECT_FALSE(engine.graphics.vsync);
    EXPECT_EQ(Stored(), engine.graphics);
    EXPECT_FALSE(std::filesystem::exists(SavePath())) << "graphics are not progress";

    // The back key closes the page first, leaving the settings open.
    Ref<GameObject> page = GameObject::Find("graphicsPanel"), settings = GameObject::Find("settingsPanel");
    ASSERT_TRUE(page && settings);
    engine.input.SetKey("escape", true);
    Frames(1);
    engine.input.SetKey("escape", false);
    Frames(1);
    EXPECT_FALSE(page->activeSelf());
    EXPECT_TRUE(settings->activeSelf());
}

// On a laptop's 1366x768 display, the sizes offered are those it has room for; a size stored from a
// larger display steps on to one that fits. With the display unknown every size is offered.
// Pressing UI SCALE again and again with the pointer kept still presses UI SCALE every time, through
// every step and round to the first, though each step grows or shrinks the whole layout.
TEST_F(GraphicsPageTest, RepeatedUiScalePressesStayOnTheButton) {
    struct BackToFullScale {
        ~BackToFullScale() { UiLayout::SetUserScalePercent(100); }
    } backToFullScale;
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine.device.SetScreenSize(w, h);
        const glm::vec2 window(static_cast<float>(w), static_cast<float>(h));
        UiScaleSetting::Set(UiScaleSetting::kSteps[0]);
        Click("ShowSettingsPanel");
        Click("ShowGraphicsPanel");
        Frames(3);
        auto centreOf = [&](const char* name) {
            UiLayout layout;
            layout.Build(engine.world, window);
            const UiElement* e = layout.Find(*GameObject::Find(name));
            EXPECT_NE(e, nullptr) << name;
            return e ? (e->corners[0] + e->corners[2]) * 0.5f : glm::vec2(-1);
        };
        const glm::vec2 pointer = centreOf("CycleUiScale");
        UiInput input;
        const std::size_t steps = std::size(UiScaleSetting::kSteps);
        for (std::size_t i = 1; i <= steps; ++i) {
            UiLayout layout;
            layout.Build(engine.world, window);
            input.PointerDown(layout, pointer);
            input.PointerUp(layout, pointer);
            Frames(2);
            const int want = UiScaleSetting::kSteps[i % steps];
            ASSERT_EQ(UiScaleSetting::Current(), want) << "press " << i << " missed UI SCALE";
            EXPECT_EQ(LabelOf("CycleUiScale"), "UI SCALE  " + std::to_string(want) + "%");
        }
        Click("HideGraphicsPanel");
        Click("CloseSettings");
        Frames(2);
    }
}

TEST_F(GraphicsPageTest, WindowSizesAreThoseTheDisplayHasRoomFor) {
    Click("ShowSettingsPanel");
    Click("ShowGraphicsPanel");
    struct Case {
        int displayWidth, displayHeight;
        std::vector<std::string> offered;  // a whole round from 1280x720
    } cases[] = {
        {1366, 768, {"960x540", "1280x720"}},
        {1920, 1080, {"1600x900", "1920x1080", "960x540", "1280x720"}},
        {0, 0, {"1600x900", "1920x1080", "2560x1440", "960x540", "1280x720"}},
    };
    for (const Case& c : cases) {
        engine.device.SetDisplaySize(c.displayWidth, c.displayHeight);
        engine.graphics.windowWidth = 1280;
        engine.graphics.windowHeight = 720;
        std::vector<std::string> offered;
        for (std::size_t i = 0; i < c.offered.size(); ++i) {
            Click("CycleWindowSize");
            offered.push_back(LabelOf("CycleWindowSize").substr(std::string("WINDOW SIZE  ").size()));
        }
        EXPECT_EQ(offered, c.offered) << c.displayWidth << "x" << c.displayHeight;
    }
    engine.device.SetDisplaySize(1366, 768);
    engine.graphics.windowWidth = 2560;
    engine.graphics.windowHeight = 1440;
    Click("CycleWindowSize");
    EXPECT_EQ(LabelOf("CycleWindowSize"), "WINDOW SIZE  960x540");
}

TEST_F(GraphicsPageTest, AnUnknownPresetIsLoggedAndChangesNothing) {
    auto* page = FindObjectOfType<GraphicsPage>(true);
    ASSERT_NE(page, nullptr);
    GraphicsSettings before = engine.graphics;
    page->SetGraphicsPreset(5);
    EXPECT_EQ(engine.graphics, before);
    EXPECT_TRUE(LogHas("graphics: no preset 5"));
}

}  // namespace
}  // namespace vorn
