// The frame-rate label: the text, its colours at the thresholds, smoothing, the toggle key and the
// rebuilt device lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"
#include "game/presentation/EasyFramerateCounter.h"
#include "support/SceneFixture.h"

using namespace vorn;

namespace {

// Runs EasyFramerateCounter on chosen frame lengths and compares the exact label it writes. The
// constructor fixes the device facts, Make builds a scene with the counter and its label, and the
// tests then drive frames or keys and read the text back. Tests that need a steady rate write
// deltaTime before the first frame, because the counter otherwise starts from 0 and takes many
// frames to settle.
class EasyFramerateCounterTest : public test::SceneFixture {
protected:
    // The device values are set before a test calls Make, so the lines the counter builds can be
    // compared with fixed strings.
    EasyFramerateCounterTest() {
        engine.device.OverrideProcessor("Test CPU", 8);
        engine.device.OverrideSystemMemory(4096);
        engine.device.SetGraphicsDevice("Test GPU", 1024);
    }
    // Each call overwrites label, so in a loop the checks read the text of the newest counter.
    EasyFramerateCounter* Make(bool pc = true, bool quality = true) {
        EasyFramerateCounter* made = nullptr;
        Build("Level", [&] {
            GameObject& go = GameObject::Create("FramerateCounterText");
            label = go.AddComponent<Text>();
            made = go.AddComponent<EasyFramerateCounter>();
            made->FramerateCounterText = label;
            made->PcSpecs = pc;
            made->QualitySpecs = quality;
            made->keyCode = "f3";
        });
        return made;
    }
    // The key is down for one frame and up for the next, so two Taps in a row count as two
    // separate presses.
    void Tap(const char* key) {
        engine.input.SetKey(key, true);
        Frame();
        engine.input.SetKey(key, false);
        Frame();  // released during this frame
    }

    Text* label = nullptr;
};

// The text is matched to the character, including the space before the first line break and the
// missing one after "VRAM :".
const char* kPc = "CPU: Test CPU 8 cores \nRAM: 4096 MB\nGPU: Test GPU VRAM :1024";
const char* kQuality = "Quality Settings: High\nDisplay: 1280 x 720";

TEST_F(EasyFramerateCounterTest, LabelCarriesTheChosenLinesAndTheRate) {
    struct Case {
        bool pc, quality;
        std::string prefix;
    };
    // The blank lines belong to the quality block: with it off, the hardware lines run straight
    // into "FPS:", and with it alone, the label opens with two line breaks.
    for (const Case& c : std::vector<Case>{{true, true, std::string(kPc) + "\n\n" + kQuality + "\n\n"},
                                           {true, false, kPc},
                                           {false, true, std::string("\n\n") + kQuality + "\n\n"},
                                           {false, false, ""}}) {
        SCOPED_TRACE(c.prefix);
        EasyFramerateCounter* f = Make(c.pc, c.quality);
        f->deltaTime = 1.0f / 60.0f;  // settled
        Frame();
        // Both strings are built whatever the two flags say; the flags only choose what goes into
        // the label.
        EXPECT_EQ(f->pcSpecs, kPc);
        EXPECT_EQ(f->qualitySettings, kQuality);
        EXPECT_EQ(f->qualityLevels, (std::vector<std::string>{"Low", "Medium", "High"}));
        // The rate is cut to a whole number, not rounded: 1/60 held as a float gives a hair under
        // 60, which shows as 59.
        EXPECT_EQ(label->text, c.prefix + "FPS: <color=#37e801>59</color>");
    }
}

TEST_F(EasyFramerateCounterTest, ColoursByRate) {
    struct Case {
        int fps;
        const char* colour;
    };
    EasyFramerateCounter* f = Make(false, false);
    // Each pair of cases sits on either side of a limit: 24 is still red and 25 yellow, 44 still
    // yellow and 45 green, so a limit belongs to the band above it.
    for (const Case& c : std::vector<Case>{
             {0, "#e80101"}, {24, "#e80101"}, {25, "#e8da01"}, {44, "#e8da01"}, {45, "#37e801"}, {120, "#37e801"}}) {
        SCOPED_TRACE(c.fps);
        EXPECT_EQ(f->LabelText(c.fps),
                  "FPS: <color=" + std::string(c.colour) + ">" + std::to_string(c.fps) + "</color>");
    }
}

TEST_F(EasyFramerateCounterTest, MeasuredRatesAtTheThresholds) {
    struct Case {
        double framesPerSecond;  // half a frame above the whole rate, clear of rounding
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{{24.5, "<color=#e80101>24</color>"},
                                           {25.5, "<color=#e8da01>25</color>"},
                                           {44.5, "<color=#e8da01>44</color>"},
                                           {45.5, "<color=#37e801>45</color>"}}) {
        SCOPED_TRACE(c.framesPerSecond);
        EasyFramerateCounter* f = Make(false, false);
        // Starting at the frame time itself leaves the smoothing nothing to correct. At 24.5
        // frames a second the label must say 24 in red; rounding up would give 25 in yellow.
        f->deltaTime = static_cast<float>(1.0 / c.framesPerSecond);
        Frames(5, 1.0 / c.framesPerSecond);
        EXPECT_EQ(label->text, "FPS: " + c.expected);
    }
}

TEST_F(EasyFramerateCounterTest, SmoothsTowardTheFrameTimeInRealTime) {
    EasyFramerateCounter* f = Make(false, false);
    Time::SetTimeScale(0);  // a paused game still shows its frame rate
    Frame(0.1);
    // One step adds a tenth of the gap: 0 + (0.1 - 0) * 0.1 = 0.01.
    EXPECT_FLOAT_EQ(f->deltaTime, 0.01f);  // a tenth of the way from 0
    // Each frame leaves nine tenths of the gap, so after 200 frames the initial 0.04 has all but
    // vanished and 1 / 0.05 gives 20.
    Frames(200, 0.05);
    EXPECT_NEAR(f->deltaTime, 0.05f, 1e-4);
    EXPECT_EQ(label->text, "FPS: <color=#e80101>20</color>");
}

TEST_F(EasyFramerateCounterTest, TheKeyTogglesAndShowingAgainRebuildsTheLines) {
    EasyFramerateCounter* f = Make(true, false);
    Frame();
    EXPECT_FALSE(label->text.empty());

    Tap("f3");
    EXPECT_FALSE(f->visible);
    EXPECT_EQ(label->text, "");
    Frames(5);
    EXPECT_EQ(label->text, "");

    // The processor changes while the label is hidden, so the new name can only appear if showing
    // it again rebuilds the lines.
    engine.device.OverrideProcessor("Other CPU", 2);
    Tap("f3");
    EXPECT_TRUE(f->visible);
    EXPECT_EQ(f->pcSpecs, "CPU: Other CPU 2 cores \nRAM: 4096 MB\nGPU: Test GPU VRAM :1024");
    EXPECT_TRUE(label->text.starts_with("CPU: Other CPU 2 cores"));

    Tap("f4");  // another key does nothing
    EXPECT_TRUE(f->visible);
}

TEST_F(EasyFramerateCounterTest, WithoutALabelOrAKeyNothingBreaks) {
    EasyFramerateCounter* f = Make();
    // With the key name empty, the tap below must not toggle the counter, while deltaTime keeps
    // being measured without a label to write to.
    f->FramerateCounterText.reset();
    f->keyCode.clear();
    Frames(3);
    Tap("f3");
    EXPECT_TRUE(f->visible);
    EXPECT_GT(f->deltaTime, 0);
}

}  // namespace
