// A banner strip's label stays inside the strip at every window size: the "AD" tag and the unit id
// beside it, measured in the font they are drawn with, as the simulated networks place the banner
// on the main menu.
#include <gtest/gtest.h>

#include <imgui/imgui.h>

#include <sstream>

#include "app/AdOverlayModel.h"
#include "app/App.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/window/UiRenderer.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

// Checks the geometry of a banner's label against real font measurements. LabelFonts loads the
// fonts into an ImGui context of its own and hands out a measuring function, which goes into
// LayoutBannerLabel() and is then used again to measure what came back. One test takes the strip
// from a full headless run at several window sizes; the other makes strips by hand, down to very
// narrow ones. Both are skipped where the fonts can't be loaded.
struct LabelSize {
    const char* name;
    int width, height;
};

// DejaVu Sans as the window loads it, measured without a window.
class LabelFonts {
public:
    // The context must exist before GetIO() is called. The atlas is built only when both fonts
    // have loaded, and ready() tells the tests whether that happened.
    LabelFonts() {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        std::string folder = UiRenderer::FindFontFolder();
        regular_ = io.Fonts->AddFontFromFileTTF((folder + "DejaVuSans.ttf").c_str(), 22);
        bold_ = io.Fonts->AddFontFromFileTTF((folder + "DejaVuSans-Bold.ttf").c_str(), 22);
        if (regular_ && bold_) io.Fonts->Build();
    }
    ~LabelFonts() { ImGui::DestroyContext(context_); }
    // The destructor destroys the context, so a copy would destroy it a second time.
    LabelFonts(const LabelFonts&) = delete;
    LabelFonts& operator=(const LabelFonts&) = delete;
    bool ready() const { return regular_ && bold_; }
    // The function captures this object, so it must not outlive the LabelFonts it came from. Fonts
    // loaded at 22 are scaled to the size asked for, and the text is measured as one unwrapped
    // line.
    AdOverlayModel::TextMeasure Measure() const {
        return [this](float size, bool bold, const std::string& text) {
            ImVec2 s = (bold ? bold_ : regular_)->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
            return glm::vec2(s.x, s.y);
        };
    }

private:
    ImGuiContext* context_ = nullptr;
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
};

bool BannerLabelInside(const Rect& inner, const Rect& outer) {
    // Leaves room for float rounding, so that a label ending exactly on the strip's edge still
    // counts as inside.
    const float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.width <= outer.x + outer.width + e &&
        inner.y + inner.height <= outer.y + outer.height + e;
}

std::string BannerLabelWhere(const Rect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << "x" << r.height << ")";
    return s.str();
}

class BannerLabelSizes : public ::testing::TestWithParam<LabelSize> {};

TEST_P(BannerLabelSizes, TheTagAndTheUnitIdStayInsideTheStrip) {
    LabelFonts fonts;
    if (!fonts.ready()) GTEST_SKIP() << "DejaVu Sans is not installed here";
    test::TempFolder folder;
    // Banners fill, but app-open and interstitial ads don't, so neither of those can come up over
    // the menu during the scripted waits.
    ParseResult r = ParseOptions({"--headless", "--fast", "--script", "-", "--data-dir", folder.path(), "--memory-mb",
                                  "4096", "--ads-sim", "fill=1,latency=0.5,app_open.fill=0,interstitial.fill=0"});
    ASSERT_EQ(r.error, "");
    App app(r.options);
    const LabelSize& c = GetParam();
    // Set before Start(), so the banner is placed for this window size from the first frame on.
    app.engine().device.SetScreenSize(c.width, c.height);
    ASSERT_TRUE(app.Start());
    std::ostringstream out, err;
    ScriptRunner runner(app, out, err);
    // Counts the script lines for the runner; the loop stops at the first line that fails.
    int n = 0;
    for (const char* line : {"wait 1", "click Yes", "wait 8", "expect scene MyMainMenu"})
        ASSERT_TRUE(runner.RunLine(line, ++n)) << line << "\n" << err.str();

    glm::vec2 window(static_cast<float>(c.width), static_cast<float>(c.height));
    std::vector<ShownBanner> banners = AdOverlayModel::Banners(app.ads().primary());
    std::vector<Rect> strips = AdOverlayModel::BannerRects(app.ads(), window);
    ASSERT_EQ(banners.size(), 1u);
    ASSERT_EQ(strips.size(), 1u);
    const Rect& strip = strips[0];
    const std::string full = AdOverlayModel::BannerText(banners[0]);
    auto measure = fonts.Measure();
    BannerLabel label = AdOverlayModel::LayoutBannerLabel(strip, full, measure);

    EXPECT_TRUE(BannerLabelInside(label.tag, strip))
        << "tag " << BannerLabelWhere(label.tag) << " strip " << BannerLabelWhere(strip);
    // Measured in bold at the tag's size, while the id below is measured in the regular font at
    // its own size, which may be smaller.
    glm::vec2 ad = measure(label.size, true, "AD");
    Rect adText{label.tagTextAt.x, label.tagTextAt.y, ad.x, ad.y};
    EXPECT_TRUE(BannerLabelInside(adText, label.tag))
        << "AD " << BannerLabelWhere(adText) << " tag " << BannerLabelWhere(label.tag);

    ASSERT_FALSE(label.text.empty()) << BannerLabelWhere(strip);
    glm::vec2 m = measure(label.textSize, false, label.text);
    Rect text{label.textAt.x, label.textAt.y, m.x, m.y};
    EXPECT_TRUE(BannerLabelInside(text, strip))
        << "\"" << label.text << "\" " << BannerLabelWhere(text) << " strip " << BannerLabelWhere(strip);
    EXPECT_GE(text.x, label.tag.x + label.tag.width) << "the id runs into the tag";
    EXPECT_GE(label.textSize, AdOverlayModel::kMinLabel);
    // All of the id, or its start cut short with "...".
    if (label.text != full) {
        // Guards the subtraction below, which would wrap around on a shorter text, and also
        // demands at least one character of the id before the dots.
        ASSERT_GT(label.text.size(), 3u);
        EXPECT_EQ(label.text.substr(label.text.size() - 3), "...");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "ca-app..." passes for an id that begins with "ca-app".
        EXPECT_EQ(full.rfind(label.text.substr(0, label.text.size() - 3), 0), 0u) << label.text;
        // The layout must shrink the text down to the minimum before it cuts anything off.
        EXPECT_EQ(label.textSize, AdOverlayModel::kMinLabel) << "cut before it was made smaller";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, BannerLabelSizes,
                         ::testing::Values(LabelSize{"w960x540", 960, 540}, LabelSize{"w1280x720", 1280, 720},
                                           LabelSize{"w1920x1080", 1920, 1080}),
                         [](const auto& p) { return std::string(p.param.name); });

// A strip too short or narrow for the whole id: cut, never past its end, never mid-character.
TEST(BannerLabel, ANarrowStripCutsTheIdAtACharacterAndAnEmptyRoomDrawsNone) {
    LabelFonts fonts;
    if (!fonts.ready()) GTEST_SKIP() << "DejaVu Sans is not installed here";
    auto measure = fonts.Measure();
    // Ends in three two-byte characters, so a cut made by bytes could fall inside one of them.
    const std::string id = "ca-app-pub-0000000000000000/1111111111 \xC3\xA9\xC3\xA9\xC3\xA9";
    for (float width : {60.0f, 120.0f, 200.0f, 900.0f}) {
        SCOPED_TRACE(width);
        Rect strip{10, 20, width, 24};
        BannerLabel label = AdOverlayModel::LayoutBannerLabel(strip, id, measure);
        EXPECT_TRUE(BannerLabelInside(label.tag, strip));
        glm::vec2 m = measure(label.textSize, false, label.text);
        // An empty text is allowed here, unlike in the test above: it measures zero wide, and the
        // loop below then has nothing to check.
        EXPECT_LE(label.textAt.x + m.x, strip.x + strip.width + 0.01f);
        // Valid UTF-8 to its end: no lone lead byte left by the cut.
        for (std::size_t i = 0; i < label.text.size();) {
            auto b = static_cast<unsigned char>(label.text[i]);
            // The lead byte gives the character's length: 0xC3 shifted right by 5 is 6, so 2
            // bytes. If the text ended on that byte, i + 2 would pass its size and the assertion
            // would fail.
            std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
            ASSERT_LE(i + len, label.text.size()) << label.text;
            for (std::size_t k = 1; k < len; ++k)
                EXPECT_EQ(static_cast<unsigned char>(label.text[i + k]) & 0xC0, 0x80) << label.text;
            i += len;
        }
        // The widest strip has room for everything, so here the id must come back uncut.
        if (width >= 900) {
            EXPECT_EQ(label.text, id);
        }
    }
}

}  // namespace
}  // namespace vorn
