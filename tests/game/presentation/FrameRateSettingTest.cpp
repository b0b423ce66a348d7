// The frame-rate counter follows the stored setting and the F2 key, which keeps the setting, and
// its label shows without the colour tags, in their colour.
#include <gtest/gtest.h>

#include "engine/render/CuePalette.h"
#include "engine/storage/KeyValueStore.h"
#include "game/presentation/EasyFramerateCounter.h"
#include "game/presentation/FrameRateSetting.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

// Follows the frame-rate setting from the stored value to the label on screen. A value in
// PlayerPrefs or a key press decides whether the counter is visible, and the counter's tagged text
// then reaches the shown label as plain text, with a band mark and a palette colour. Scene tests
// store the value before Create and run a few frames before reading the result.
class FrameRate : public test::SceneFixture {};

TEST(FrameRatePlain, StripsTheTagsAndKeepsTheirColour) {
    glm::vec4 c;
    EXPECT_EQ(FrameRateSetting::Plain("FPS: <color=#e80101>24</color>", &c), "FPS: 24");
    // The two hex digits of each channel are scaled to 0..1: 0xe8 is 232, so red is 232 / 255,
    // about 0.91.
    EXPECT_NEAR(c.r, 0xe8 / 255.0f, 1e-6f);
    EXPECT_NEAR(c.g, 0x01 / 255.0f, 1e-6f);
    EXPECT_EQ(FrameRateSetting::Plain("plain", &c), "plain");
    // Text without a tag sets the colour to white, so the red of the earlier call does not linger.
    EXPECT_EQ(c, glm::vec4(1));
    EXPECT_EQ(FrameRateSetting::Plain("<color=#37e8", &c), "<color=#37e8") << "a cut tag is text";
}

TEST_F(FrameRate, TheSettingAndTheKeyTurnItOnAndOff) {
    PlayerPrefs::SetInt(FrameRateSetting::kKey, 0);
    Build("Splash", [] { FrameRateSetting::Create(); });
    Frames(3);
    auto* setting = FindObjectOfType<FrameRateSetting>();
    ASSERT_NE(setting, nullptr);
    EXPECT_FALSE(setting->counter->visible);
    EXPECT_EQ(setting->shown->text, "");
    FrameRateSetting::Set(true);
    Frames(3);
    EXPECT_TRUE(setting->counter->visible);
    EXPECT_NE(setting->shown->text.find("FPS: "), std::string::npos);
    EXPECT_EQ(setting->shown->text.find("<color"), std::string::npos);
    engine.input.SetKey(FrameRateSetting::kToggleKey, true);
    Frame();
    engine.input.SetKey(FrameRateSetting::kToggleKey, false);
    Frames(2);
    EXPECT_FALSE(setting->counter->visible);
    // The key writes the stored value too, so the counter does not come back on from a setting
    // still at 1.
    EXPECT_FALSE(FrameRateSetting::Enabled()) << "the key keeps the setting";
    EXPECT_EQ(setting->shown->text, "");
}

TEST_F(FrameRate, TheBandShowsByItsMarkAndInThePlayersPalette) {
    PlayerPrefs::SetInt(FrameRateSetting::kKey, 1);
    Build("Splash", [] { FrameRateSetting::Create(); });
    auto* setting = FindObjectOfType<FrameRateSetting>();
    ASSERT_NE(setting, nullptr);
    for (bool safe : {false, true}) {
        // The palette changes under a running scene, so the label has to pick up the new colour
        // without being rebuilt.
        CuePalette::Choose(safe);
        Frames(3);
        // The manual clock's 60 frames a second: the top band, a disc.
        const std::string& text = setting->shown->text;
        ASSERT_GE(text.size(), 4u);
        // The disc takes three bytes in UTF-8, four with the space before it; the size check above
        // keeps the subtraction from wrapping round.
        EXPECT_EQ(text.substr(text.size() - 4), " \u25CF") << text;
        const auto& palette = safe ? CuePalette::ColourBlindSafe() : CuePalette::Standard();
        EXPECT_EQ(setting->shown->color, palette[static_cast<std::size_t>(Cue::FpsHigh)]) << safe;
    }
    // Puts the standard palette back, so the choice does not carry over into later tests.
    CuePalette::Choose(false);
}

}  // namespace
}  // namespace vorn
