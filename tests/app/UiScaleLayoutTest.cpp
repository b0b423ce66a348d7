// The UI holds at every UI scale: on every screen and panel, at 1280x720 and 1920x1080, each
// control can be brought whole on screen (scrolled into view where the layout scrolls) clear of
// the banners, no text runs out of its rectangle, and no text or control lies over another control.
// Judged from the laid-out rectangles and DejaVu Sans's own metrics, as the renderer breaks lines.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <sstream>

#include "app/AdOverlayModel.h"
#include "app/App.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchDragArea.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiScroll.h"
#include "engine/window/UiRenderer.h"
#include "game/gameplay/Vorn_GameController.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

struct UiScaleCase {
    int width, height, percent;
};

// Starts inside out, so the first point added sets both corners. While empty it overlaps nothing
// and counts as inside any ordinary area, so a text that yields no lines passes the rectangle
// check.
struct LaidBox {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    void Add(const glm::vec2& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Boxes overlap only when they cut into each other by more than the slack on both axes. With a
    // slack of 1, a box ending at x = 100 does not meet one starting at 99.5 (100.5 < 100 fails),
    // but does meet one starting at 98 if they also share height.
    bool Overlaps(const LaidBox& o, float slack) const {
        return lo.x + slack < o.hi.x && o.lo.x + slack < hi.x && lo.y + slack < o.hi.y && o.lo.y + slack < hi.y;
    }
    // Here the slack is lenient the other way: it widens the area, so the box may stick out by
    // that much on each side.
    bool Inside(glm::vec2 a, glm::vec2 b, float slack) const {
        return lo.x >= a.x - slack && lo.y >= a.y - slack && hi.x <= b.x + slack && hi.y <= b.y + slack;
    }
};

// Takes the upright box around the corners, so a rotated element is judged by its outer bounds.
LaidBox BoxOfElement(const UiElement& e) {
    LaidBox b;
    for (const glm::vec2& c : e.corners) b.Add(c);
    return b;
}

// DejaVu Sans measured on the CPU, as the window's renderer loads it.
class UiTextMeasure {
public:
    UiTextMeasure() {
        context_ = ImGui::CreateContext();
        std::string folder = UiRenderer::FindFontFolder();
        // Pairs of first and last character, closed by a zero. ImGui keeps the pointer and reads
        // the list when the atlas is built, after AddFontFromFileTTF has returned, so the array
        // has to outlive those calls; being static, it does.
        static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2190, 0x2193, 0x2212, 0x2212,
                                         0x25A0, 0x25CF, 0x2605, 0x2606, 0x2715, 0x2715, 0};
        ImFontAtlas* atlas = ImGui::GetIO().Fonts;
        regular_ = atlas->AddFontFromFileTTF((folder + "DejaVuSans.ttf").c_str(), 48, nullptr, ranges);
        bold_ = atlas->AddFontFromFileTTF((folder + "DejaVuSans-Bold.ttf").c_str(), 48, nullptr, ranges);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // The pixels themselves are not used. Asking for them makes ImGui build the atlas, and
        // until then the fonts have no glyph widths to measure with.
        atlas->GetTexDataAsAlpha8(&pixels, &w, &h);
    }
    // The context owns the atlas and the atlas owns both fonts, so the font pointers end here as
    // well.
    ~UiTextMeasure() { ImGui::DestroyContext(context_); }
    // Ink uses the font pointers without checking them, so SetUp stops a test when either is null.
    bool ready() const { return regular_ && bold_; }

    // The ink of a text in its rectangle, canvas units from the rectangle's top left (y down), broken
    // into lines as UiRenderer breaks them.
    LaidBox Ink(const Text& t, glm::vec2 size) const {
        ImFont* font = t.bold ? bold_ : regular_;
        float px = static_cast<float>(t.fontSize);
        std::vector<float> widths;
        const char* s = t.text.c_str();
        const char* end = s + t.text.size();
        // Each pass measures one line, which ends at a line break or at an earlier wrap point. An
        // empty line between two breaks still counts as a line of zero width, while a break at the
        // very end of the text adds none.
        while (s < end) {
            const char* nl = std::find(s, end, '\n');
            const char* lineEnd = nl;
            // A rectangle no wider than 1 unit turns wrapping off, and only line breaks then split
            // the text.
            if (size.x > 1) {
                const char* wrap = font->CalcWordWrapPositionA(px / font->FontSize, s, nl, size.x);
                // A wrap point at the start of the line would never move s forward and the loop
                // would not end. In that case the rest up to the line break is measured as one
                // line, and its width shows up as text running out.
                if (wrap > s && wrap < nl) lineEnd = wrap;
            }
            widths.push_back(font->CalcTextSizeA(px, FLT_MAX, 0, s, lineEnd).x);
            s = lineEnd;
            while (s < nl && *s == ' ') ++s;
            // The line break is stepped over only when the line has been used up to it; after a
            // wrap, s stays within the same line.
            if (s == nl && nl < end) ++s;
        }
        // The alignment counts through three rows of three: 5 gives column 2 and row 1, so right
        // and middle. Two lines of size 20 take 46 units; centred in a height of 40 they start at
        // -3.
        float lineH = px * 1.15f, total = lineH * static_cast<float>(widths.size());
        int a = static_cast<int>(t.alignment), col = a % 3, row = a / 3;
        float y = row == 0 ? 0 : row == 1 ? (size.y - total) / 2 : size.y - total;
        LaidBox b;
        for (float w : widths) {
            float x = col == 0 ? 0 : col == 1 ? (size.x - w) / 2 : size.x - w;
            // A line's ink is px high, centred in its 1.15 px step. In the example above the ink
            // runs from -1.5 to 41.5 in a height of 40, which is beyond the 1 unit ExpectHolds
            // allows.
            b.Add({x, y + (lineH - px) / 2});
            b.Add({x + w, y + (lineH + px) / 2});
            y += lineH;
        }
        return b;
    }

private:
    ImGuiContext* context_ = nullptr;
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
};

// A TouchDragArea is a Selectable too but is left out, so texts and controls may lie over it
// without counting as an overlap. Disabled and non-interactable controls are not judged either.
bool IsLaidControl(const GameObject& o) {
    for (Selectable* s : o.GetComponents<Selectable>())
        if (s->enabled() && s->IsInteractable() && !dynamic_cast<TouchDragArea*>(s)) return true;
    return false;
}

// Gives the first enabled text that has characters and is not almost fully transparent, or null;
// further texts on the same object are not looked at.
const Text* ShownText(const GameObject& o) {
    for (const Text* t : o.GetComponents<Text>())
        if (t->enabled() && !t->text.empty() && t->color.a > 0.01f) return t;
    return nullptr;
}

// The control an element belongs to: itself or its nearest control ancestor.
const GameObject* OwningControl(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (IsLaidControl(t->gameObject())) return &t->gameObject();
    return nullptr;
}

class UiScaleLayout : public ::testing::TestWithParam<UiScaleCase> {
protected:
    void SetUp() override {
        // The simulated ads fill by default, which gives the banner checks something to measure,
        // while app_open and interstitial are set not to fill.
        ParseResult r = ParseOptions({"--headless", "--fast", "--script", "-", "--data-dir", folder.path(),
                                      "--memory-mb", "4096", "--ui-scale", std::to_string(GetParam().percent),
                                      "--ads-sim", "fill=1,latency=0.5,app_open.fill=0,interstitial.fill=0"});
        ASSERT_EQ(r.error, "");
        app = std::make_unique<App>(r.options);
        // Set before Start, so the first scene already comes up at the size under test.
        app->engine().device.SetScreenSize(GetParam().width, GetParam().height);
        ASSERT_TRUE(app->Start());
        runner = std::make_unique<ScriptRunner>(*app, out, err);
        ASSERT_TRUE(fonts.ready()) << "DejaVu Sans is needed to measure the texts";
    }
    // Feeds the script one line at a time and stops at the first that fails. The count starts
    // again at 1 in each call, so a line number is relative to the string passed in.
    void Run(const std::string& lines) {
        std::istringstream in(lines);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) ASSERT_TRUE(runner->RunLine(line, ++n)) << line << "\n" << err.str();
    }
    glm::vec2 Size() const { return {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)}; }

    // What the player can see whole and reach now: what is drawn from the last pop-up on (a modal
    // card, or a dimming or panel over its whole layout, like the result and mode panels); what
    // lies under it is behind it.
    static bool Reachable(const UiLayout& layout, const UiElement& e) {
        // Elements are stored in drawing order, so the last one that is modal or covers its parent
        // wins, and whatever comes before it counts as hidden.
        const UiElement* top = nullptr;
        for (const UiElement& m : layout.elements()) {
            if (!m.object) continue;
            bool dims = false;
            for (const Image* img : m.object->GetComponents<Image>())
                if (img->enabled() && img->color.a * m.alpha >= 0.5f) dims = true;
            // A dimming or a panel over the whole of the layout it is in.
            bool covers = false;
            // Elements at depth 0 are never taken as a cover, however opaque; only a modal flag
            // can make one the top.
            if (dims && m.depth > 0)
                if (const Transform* p = m.object->transform().parent())
                    if (const UiElement* pe = layout.Find(p->gameObject())) {
                        LaidBox b = BoxOfElement(m), pb = BoxOfElement(*pe);
                        // It is the parent that is tested for lying inside the element, to within
                        // 1 pixel. The measure is the parent and not the window, so a panel that
                        // fills a smaller layout counts as a cover as well.
                        covers = pb.Inside(b.lo, b.hi, 1.0f);
                    }
            if (m.modal || covers) top = &m;
        }
        // The comparison is by address within the layout's element array, so e must be a reference
        // into this same layout and not a copy or an element of another build. The top element
        // itself is reachable.
        return !top || &e >= top;
    }

    // Works in two halves. First each reachable control is scrolled into view and judged on its
    // own; then one more layout is built, with the scroll positions the last control left behind,
    // and texts and controls are judged against each other there.
    void ExpectHolds(const std::string& where) {
        UiLayout layout;
        layout.Build(app->engine().world, Size());
        std::vector<Rect> banners = AdOverlayModel::BannerRects(app->ads(), Size());
        int controls = 0;
        // Up to 100 % every screen shows whole, as it is made: nothing scrolls.
        if (GetParam().percent <= 100)
            for (const UiElement& e : layout.elements())
                if (e.object && e.clipped) {
                    ADD_FAILURE() << where << ": " << e.object->name << " scrolls at " << GetParam().percent << " %";
                    break;
                }
        // Controls: each one brought into view fits on the window and in its view, clear of banners.
        std::vector<Ref<GameObject>> all;
        // The objects are collected before anything scrolls, as each reveal is followed by a new
        // layout. Controls now outside their view are in the list as well, since clipping plays no
        // part in the choice.
        for (const UiElement& e : layout.elements())
            if (e.object && IsLaidControl(*e.object) && Reachable(layout, e)) all.emplace_back(e.object.get());
        for (const Ref<GameObject>& o : all) {
            if (!o) continue;
            // The control before may have moved the scroll, so Reveal gets a layout built from the
            // present state, and a second build shows where the control ended up.
            UiLayout before;
            before.Build(app->engine().world, Size());
            UiScroll::Reveal(*o, before);
            UiLayout shown;
            shown.Build(app->engine().world, Size());
            const UiElement* e = shown.Find(*o);
            ASSERT_NE(e, nullptr) << where << ": " << o->name;
            ++controls;
            LaidBox b = BoxOfElement(*e);
            EXPECT_TRUE(b.Inside({0, 0}, Size(), 1.5f)) << where << ": " << o->name << " off the window at (" << b.lo.x
                                                        << ", " << b.lo.y << ")-(" << b.hi.x << ", " << b.hi.y << ")";
            // A scrolling view can be smaller than the window, so being on the window is not
            // enough: the control also has to fit its clip rectangle, and one taller than the view
            // fails here.
            if (e->clipped) {
                EXPECT_TRUE(b.Inside(e->clipMin, e->clipMax, 1.5f))
                    << where << ": " << o->name << " cannot be scrolled whole into its view";
            }
            for (const Rect& r : banners) {
                LaidBox banner;
                banner.Add({r.x, r.y});
                banner.Add({r.x + r.width, r.y + r.height});
                // Only the part of the control the view shows counts.
                LaidBox seen = b;
                if (e->clipped) {
                    seen.lo = glm::max(seen.lo, e->clipMin);
                    seen.hi = glm::min(seen.hi, e->clipMax);
                }
                EXPECT_FALSE(seen.Overlaps(banner, 0.5f)) << where << ": a banner covers " << o->name;
            }
        }
        // Without this, a screen on which no control was found would pass with nothing checked.
        EXPECT_GT(controls, 0) << where;

        // Texts: inside their rectangles, and over no control but their own.
        UiLayout now;
        now.Build(app->engine().world, Size());
        // Holds pointers into the elements of now, so that layout must not be rebuilt while the
        // lists below are in use.
        std::vector<std::pair<const UiElement*, LaidBox>> controlBoxes;
        for (const UiElement& e : now.elements())
            if (e.object && IsLaidControl(*e.object) && Reachable(now, e))
                controlBoxes.push_back({&e, BoxOfElement(e)});
        std::vector<std::pair<const GameObject*, LaidBox>> inks;
        for (const UiElement& e : now.elements()) {
            if (!e.object || e.alpha < 0.05f || !Reachable(now, e)) continue;
            const Text* t = ShownText(*e.object);
            if (!t) continue;
            // Ink and rectangle are compared in canvas units, before the change to pixels, so the
            // 1 unit of slack is not a window pixel.
            LaidBox ink = fonts.Ink(*t, e.rect.size);
            EXPECT_TRUE(ink.Inside({0, 0}, e.rect.size, 1.0f))
                << where << ": " << e.object->name << " \"" << t->text << "\" runs out of its " << e.rect.size.x << "x"
                << e.rect.size.y << " rectangle (ink " << ink.lo.x << ", " << ink.lo.y << " to " << ink.hi.x << ", "
                << ink.hi.y << ")";
            // The ink on the window (canvas units in the rectangle, y down, to window pixels).
            LaidBox onWindow;
            // The ink is measured down from the top while canvas y runs upward: in a rectangle
            // from y = 100 to 140, ink at 10 lands on 130. All four corners are mapped, so the box
            // still holds if toPixels turns them.
            for (glm::vec2 c : {ink.lo, glm::vec2(ink.hi.x, ink.lo.y), ink.hi, glm::vec2(ink.lo.x, ink.hi.y)}) {
                glm::vec2 canvas(e.rect.min.x + c.x, e.rect.max().y - c.y);
                onWindow.Add(glm::vec2(e.toPixels * glm::vec3(canvas, 1)));
            }
            // Only what its view shows is seen.
            if (e.clipped) {
                onWindow.lo = glm::max(onWindow.lo, e.clipMin);
                onWindow.hi = glm::min(onWindow.hi, e.clipMax);
                // A text scrolled fully out of its view leaves an empty or inverted box. It is
                // dropped here, so none of the overlap checks below see it.
                if (onWindow.lo.x >= onWindow.hi.x || onWindow.lo.y >= onWindow.hi.y) continue;
            }
            inks.push_back({e.object.get(), onWindow});
            const GameObject* own = OwningControl(*e.object);
            // Nothing solid drawn after it hides it (a part of its own control aside).
            for (const UiElement* o = &e + 1; o < now.elements().data() + now.elements().size(); ++o) {
                // The object's own descendants may be drawn over it, and so may the parts of the
                // control it belongs to, as the next test allows.
                if (!o->object || o->object->transform().IsChildOf(e.object->transform())) continue;
                if (own && o->object->transform().IsChildOf(own->transform())) continue;
                bool solid = false;
                // Hiding takes an opacity of 0.9, above the 0.5 that makes a cover in Reachable,
                // so an image at 0.8 can dim what lies under it without counting as solid.
                for (const Image* img : o->object->GetComponents<Image>())
                    if (img->enabled() && img->color.a * o->alpha >= 0.9f) solid = true;
                if (!solid) continue;
                LaidBox b = BoxOfElement(*o);
                if (o->clipped) {
                    b.lo = glm::max(b.lo, o->clipMin);
                    b.hi = glm::min(b.hi, o->clipMax);
                }
                EXPECT_FALSE(onWindow.Overlaps(b, 1.0f))
                    << where << ": " << e.object->name << " \"" << t->text << "\" lies under " << o->object->name;
            }
            for (const auto& [c, box] : controlBoxes) {
                const GameObject* other = c->object.get();
                // A label may lie on the control that owns it, and a text object that is itself a
                // control is not held against its own box.
                if (!other || other == own || other == e.object.get()) continue;
                if (other->transform().IsChildOf(e.object->transform())) continue;
                // A text another control's view hides is not seen over it.
                if (c->clipped) {
                    // The trimmed box only decides whether the pair is skipped. It lies within the
                    // full box, so an overlap found here also fails the check below.
                    LaidBox seen = box;
                    seen.lo = glm::max(seen.lo, c->clipMin);
                    seen.hi = glm::min(seen.hi, c->clipMax);
                    if (!onWindow.Overlaps(seen, 1.0f)) continue;
                }
                EXPECT_FALSE(onWindow.Overlaps(box, 1.0f))
                    << where << ": " << e.object->name << " \"" << t->text << "\" lies over " << other->name;
            }
        }
        // Texts over texts (a label and its control's other labels included: they must not touch).
        for (std::size_t i = 0; i < inks.size(); ++i)
            for (std::size_t j = i + 1; j < inks.size(); ++j) {
                const GameObject* a = inks[i].first;
                const GameObject* b = inks[j].first;
                // Nested texts, where one object is an ancestor of the other, are not compared;
                // sibling labels of one control are.
                if (a->transform().IsChildOf(b->transform()) || b->transform().IsChildOf(a->transform())) continue;
                EXPECT_FALSE(inks[i].second.Overlaps(inks[j].second, 1.0f))
                    << where << ": the texts of " << a->name << " and " << b->name << " overlap";
            }
        // Controls over controls.
        for (std::size_t i = 0; i < controlBoxes.size(); ++i)
            for (std::size_t j = i + 1; j < controlBoxes.size(); ++j) {
                const GameObject* a = controlBoxes[i].first->object.get();
                const GameObject* b = controlBoxes[j].first->object.get();
                // A control built inside another has to overlap it, so only unrelated pairs are
                // compared. Each pair comes up once, as j starts after i.
                if (!a || !b || a->transform().IsChildOf(b->transform()) || b->transform().IsChildOf(a->transform()))
                    continue;
                EXPECT_FALSE(controlBoxes[i].second.Overlaps(controlBoxes[j].second, 1.0f))
                    << where << ": " << a->name << " and " << b->name << " overlap";
            }
    }

    // Members are destroyed from the last to the first, so the runner goes before the streams and
    // the App it was given, and the data folder outlasts the App.
    test::TempFolder folder;
    UiTextMeasure fonts;
    std::unique_ptr<App> app;
    std::ostringstream out, err;
    std::unique_ptr<ScriptRunner> runner;
};

// One session walks through all the screens, and each step starts from what the one before left
// open. A panel is closed before the next is opened, so a step added or moved here has to leave
// the same panel and scene for the clicks after it.
TEST_P(UiScaleLayout, EveryScreenAndPanelHolds) {
    Run("wait 1");
    ExpectHolds("consent");
    Run("click Yes\nwait 8\nexpect scene MyMainMenu\nwait 1");
    ExpectHolds("main menu");
    Run("click ShowSettingsPanel\nwait 1");
    ExpectHolds("settings");
    Run("click ShowGraphicsPanel\nwait 1");
    ExpectHolds("graphics");
    Run("click HideGraphicsPanel\nclick ShowControlsPanel\nwait 1");
    ExpectHolds("controls");
    Run("click HideControlsPanel\nclick CloseSettings\nclick ShowProfile\nwait 1");
    ExpectHolds("profile");
    Run("click CreateProfile\nwait 0.5\nclick ShowHelp\nwait 1");
    ExpectHolds("help");
    Run("click HideHelp\nclick ShowExitDialogue\nwait 1");
    ExpectHolds("exit");
    Run("click HideExitDialogue\nwait 0.5\nclick PlayBtn\nwait 3\nexpect scene MyPlayerSelection\nwait 1");
    ExpectHolds("vehicle selection");
    Run("click PlayLevel\nwait 4\nexpect scene MyLevelSelection\nwait 1");
    ExpectHolds("mode selection");
    Run("click SelectMode_0\nwait 1");
    ExpectHolds("level selection");
    Run("click LevelCard_0\nwait 1");
    ExpectHolds("sky selection");
    Run("click SelectSky_0\nwait 4\nexpect scene MyGamePlayGT\nclick EnableCameras\nwait 1");
    ExpectHolds("driving");
    Run("click pauseBtn\nwait 1");
    ExpectHolds("pause");
    Run("click ResumeGame\nwait 0.5");
    auto* controller = app->engine().world.FindObjectOfType<Vorn_GameController>();
    ASSERT_TRUE(controller);
    // The failure is triggered directly on the controller, so the walk does not depend on how the
    // driving goes.
    controller->LevelFailed();
    Run("wait 4");
    ExpectHolds("revive offer");
    Run("click ShowFinalPanels\nwait 2");
    ExpectHolds("level failed");
    Run("click RetryLevel\nwait 4\nexpect scene MyGamePlayGT\nclick EnableCameras\nwait 1");
    // Looked up again after the retry, since the pointer from before belongs to the level that was
    // failed.
    controller = app->engine().world.FindObjectOfType<Vorn_GameController>();
    ASSERT_TRUE(controller);
    controller->LevelComplete();
    Run("wait 12");
    ExpectHolds("coins doubled");
    Run("click CloseSuccessPanel\nwait 2");
    ExpectHolds("level complete");
}

// Two window sizes times eight scales give 16 cases, each with a full walk. 75 and 200 are the
// ends of what the option accepts, and the cases at 75, 90 and 100 also have to show every screen
// without scrolling.
std::vector<UiScaleCase> Cases() {
    std::vector<UiScaleCase> out;
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}})
        for (int p : {75, 90, 100, 115, 130, 150, 175, 200}) out.push_back({w, h, p});
    return out;
}

// GoogleTest takes only letters, digits and underscores in these names, and each must be unique,
// so a case reads like w1280x720_at75 with no percent sign.
INSTANTIATE_TEST_SUITE_P(Scales, UiScaleLayout, ::testing::ValuesIn(Cases()), [](const auto& p) {
    return "w" + std::to_string(p.param.width) + "x" + std::to_string(p.param.height) + "_at" +
        std::to_string(p.param.percent);
});

TEST(UiScaleOption, IsAWholePercentFrom75To200ForThisRunOnly) {
    ParseResult good = ParseOptions({"--headless", "--ui-scale", "175"});
    EXPECT_EQ(good.error, "");
    EXPECT_EQ(good.options.uiScale, 175);
    // One value below the range, one above it, one that is no number, and one with a sign after
    // the digits; each has to be quoted back unchanged in the message.
    for (const char* bad : {"50", "250", "big", "150%"}) {
        ParseResult r = ParseOptions({"--headless", "--ui-scale", bad});
        std::string want = "--ui-scale needs a whole percent from 75 to 200, not '";
        want.append(bad).append("'");
        EXPECT_EQ(r.error, want);
    }
    // The run's scale is not stored: the next run starts from the player's own.
    test::TempFolder folder;
    {
        // The inner block ends the App before the last check. The scale is read through a static
        // call, so it can be asked for once the App is gone, and it has to be back at 100 by then.
        ParseResult r = ParseOptions({"--headless", "--fast", "--data-dir", folder.path(), "--ui-scale", "150"});
        App app(r.options);
        EXPECT_EQ(UiLayout::UserScalePercent(), 150);
        EXPECT_FALSE(app.engine().prefs.HasKey("UiScale"));
    }
    EXPECT_EQ(UiLayout::UserScalePercent(), 100);
}

}  // namespace
}  // namespace vorn
