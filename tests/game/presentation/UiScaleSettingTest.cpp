// The UI scale setting: stepped from the settings page, kept in the per-user store (never in the
// save), read back at start with a bad stored value refused, and the --ui-scale value parsed.
#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiLayout.h"
#include "game/presentation/UiScaleSetting.h"
#include "game/screens/GraphicsPage.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

class UiScaleSettings : public test::SceneFixture {
protected:
    // The percentage is static state in UiLayout and outlives the fixture's engine, so a scale
    // left by one test would carry into the next.
    void TearDown() override {
        UiLayout::SetUserScalePercent(100);
        test::SceneFixture::TearDown();
    }
};

TEST_F(UiScaleSettings, TheSettingsRowStepsThroughTheScalesAndStoresEachAtOnce) {
    auto& o = GameObject::Create("graphics");
    auto* page = o.AddComponent<GraphicsPage>();
    auto& label = GameObject::Create("CycleUiScaleLabel");
    page->uiScaleLabel = label.AddComponent<Text>();
    page->Refresh();
    EXPECT_EQ(page->uiScaleLabel->text, "UI SCALE  100%");
    std::vector<int> seen;
    // Eight steps make one full round: up from 100 to 200, a wrap to 75, then 90 and back to 100.
    for (int i = 0; i < 8; ++i) {
        page->CycleUiScale();
        seen.push_back(UiLayout::UserScalePercent());
        // The fallback 0 is not a scale on the list, so a value that was not stored cannot pass as
        // a match.
        EXPECT_EQ(engine.prefs.GetInt(UiScaleSetting::kKey, 0), seen.back()) << "stored at once";
    }
    EXPECT_EQ(seen, (std::vector<int>{115, 130, 150, 175, 200, 75, 90, 100}));
    page->CycleUiScale();
    EXPECT_EQ(page->uiScaleLabel->text, "UI SCALE  115%");
    // At 1280 by 720 the result is the user's 115% alone, with no further factor from the window
    // size.
    EXPECT_FLOAT_EQ(UiLayout::ScaleFor({1280, 720}), 1.15f) << "the layout follows on its next frame";
}

TEST_F(UiScaleSettings, AStoredScaleIsReadBackAndABadOneRefused) {
    engine.prefs.SetInt(UiScaleSetting::kKey, 150);
    UiScaleSetting::Load(engine.prefs, engine.log);
    EXPECT_EQ(UiLayout::UserScalePercent(), 150);
    // 150 is still in force here, so the 100 below shows that a bad value brings back the default
    // instead of keeping the previous scale.
    engine.prefs.SetInt(UiScaleSetting::kKey, 900);
    UiScaleSetting::Load(engine.prefs, engine.log);
    EXPECT_EQ(UiLayout::UserScalePercent(), 100);
    EXPECT_TRUE(LogHas("UI scale 900% in the store is out of 75..200; 100% is used"));
    engine.prefs.DeleteKey(UiScaleSetting::kKey);
    // Set away from the default first, so the 100 must come from Load.
    UiLayout::SetUserScalePercent(175);
    UiScaleSetting::Load(engine.prefs, engine.log);
    EXPECT_EQ(UiLayout::UserScalePercent(), 100) << "none stored: the default";
}

TEST(UiScaleParse, TakesWholePercentsInTheRangeOnly) {
    // 75 and 200 are accepted as the ends of the range, and 74 and 201 fall just outside. A
    // trailing sign, a fraction and empty text are refused whole, with no leading digits taken.
    struct Case {
        const char* text;
        bool ok;
        int percent;
    } cases[] = {{"75", true, 75},   {"200", true, 200}, {"130", true, 130}, {"74", false, 0},  {"201", false, 0},
                 {"150%", false, 0}, {"1.5", false, 0},  {"", false, 0},     {"-100", false, 0}};
    for (const Case& c : cases) {
        int p = 0;
        EXPECT_EQ(UiScaleSetting::Parse(c.text, &p), c.ok) << c.text;
        // The number is compared only on success; what p holds after a refusal is left open.
        if (c.ok) {
            EXPECT_EQ(p, c.percent) << c.text;
        }
    }
}

}  // namespace
}  // namespace vorn
