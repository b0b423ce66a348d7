// The messages that come and go over the road while driving keep out of one another's way: the
// progress bar, a checkpoint's split and caption and a stunt's pop-up (a checkpoint may follow a
// landing) are stacked apart, and the first level's lesson, alone clear of the controls, steps
// aside while the caption, the pop-up, the intro's count or the revive notice shares its place.
// Judged from the laid-out rectangles of the real GT scene, at several window sizes and UI scales.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/gameplay/GameplaySessionFixture.h"
#include "game/scenes/TutorialObjects.h"

namespace vorn {
namespace {

struct HudMessagesCase {
    int width, height, percent;
};

struct HudBox {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    bool Overlaps(const HudBox& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

class HudMessagesLayout : public test::GameplaySessionFixture, public ::testing::WithParamInterface<HudMessagesCase> {
protected:
    void TearDown() override {
        UiLayout::SetUserScalePercent(100);
        GameplaySessionFixture::TearDown();
    }
    // Puts a message up as the game does (its object and every parent shown, a text in it).
    void ShowMessage(const char* name, const char* text = nullptr) {
        GameObject* g = nullptr;
        for (GameObject* o : engine.world.AllObjects())
            if (o->name == name) g = o;
        ASSERT_NE(g, nullptr) << name;
        for (Transform* t = &g->transform(); t; t = t->parent()) t->gameObject().SetActive(true);
        if (text)
            if (auto* label = g->GetComponent<Text>()) label->text = text;
    }
    static float AlphaOf(const UiLayout& layout, const char* name) {
        for (const UiElement& e : layout.elements())
            if (e.object && e.object->name == name) return e.alpha;
        return 0;
    }
    static void ExpectApart(const UiLayout& layout, const char* a, const char* b) {
        HudBox ba = BoxOf(layout, a), bb = BoxOf(layout, b);
        ASSERT_LT(ba.lo.x, ba.hi.x) << a << " is not laid out";
        ASSERT_LT(bb.lo.x, bb.hi.x) << b << " is not laid out";
        EXPECT_FALSE(ba.Overlaps(bb)) << a << " (" << ba.lo.x << ", " << ba.lo.y << ")-(" << ba.hi.x << ", " << ba.hi.y
                                      << ") lies over " << b << " (" << bb.lo.x << ", " << bb.lo.y << ")-(" << bb.hi.x
                                      << ", " << bb.hi.y << ")";
    }
    static void ExpectOnWindow(const UiLayout& layout, const char* name, glm::vec2 window) {
        HudBox b = BoxOf(layout, name);
        EXPECT_TRUE(b.lo.x >= -0.5f && b.lo.y >= -0.5f && b.hi.x <= window.x + 0.5f && b.hi.y <= window.y + 0.5f)
            << name << " runs off the window";
    }
    // The whole of b's ink-high middle lies on a: the backing is under the line it backs.
    static void ExpectCovers(const UiLayout& layout, const char* a, const char* b) {
        HudBox ba = BoxOf(layout, a), bb = BoxOf(layout, b);
        ASSERT_LT(ba.lo.x, ba.hi.x) << a << " is not laid out";
        ASSERT_LT(bb.lo.x, bb.hi.x) << b << " is not laid out";
        EXPECT_TRUE(ba.lo.x <= bb.lo.x + 0.5f && ba.hi.x >= bb.hi.x - 0.5f && ba.lo.y <= bb.lo.y + 0.5f &&
                    ba.hi.y >= bb.hi.y - 0.5f)
            << a << " does not back " << b;
        // Drawn before it, so the line shows on top.
        int ia = -1, ib = -1, i = 0;
        for (const UiElement& e : layout.elements()) {
            if (e.object && e.object->name == a) ia = i;
            if (e.object && e.object->name == b) ib = i;
            ++i;
        }
        EXPECT_LT(ia, ib) << a << " is drawn over " << b;
    }
    static HudBox BoxOf(const UiLayout& layout, const char* name) {
        HudBox b;
        for (const UiElement& e : layout.elements())
            if (e.object && e.object->name == name)
                for (const glm::vec2& c : e.corners) {
                    b.lo = glm::min(b.lo, c);
                    b.hi = glm::max(b.hi, c);
                }
        return b;
    }
};

TEST_P(HudMessagesLayout, MessagesOverTheRoadKeepApartAndOffTheControls) {
    const HudMessagesCase c = GetParam();
    const glm::vec2 window(static_cast<float>(c.width), static_cast<float>(c.height));
    engine.device.SetScreenSize(c.width, c.height);
    UiLayout::SetUserScalePercent(c.percent);
    PlayerPrefs::DeleteKey(TutorialObjects::kShownKey);
    Open(0, 0);
    WaitForHandOver();
    Advance(1.5);  // past "GO!"

    // The lesson alone, with the split of a checkpoint: shown, and clear of everything it shares
    // the screen with.
    ShowMessage("splitText", "+12.80");
    ShowMessage("hudHints", "LEFT SHIFT / N NITRO  \u00B7  SPACE HAND BRAKE  \u00B7  ESCAPE / P PAUSE");
    Frame();
    {
        UiLayout layout;
        layout.Build(engine.world, window);
        ASSERT_GT(AlphaOf(layout, "MsgPanel"), 0.95f) << "the lesson shows";
        for (const char* other : {"splitText", "hudHints", "progressGroup", "leftButton", "rightButton", "brakeButton",
                                  "throttleButton", "handbrakeButton", "NitroDown"})
            ExpectApart(layout, "MsgPanel", other);
        ExpectOnWindow(layout, "MsgPanel", window);
        // The key hints sit on their own dark strip, which keeps off the controls as the line does.
        ExpectOnWindow(layout, "hudHintsBack", window);
        for (const char* hint : {"hudHintsBack", "hudHints"})
            for (const char* control :
                 {"leftButton", "rightButton", "brakeButton", "throttleButton", "handbrakeButton", "NitroDown"})
                ExpectApart(layout, hint, control);
        ExpectCovers(layout, "hudHintsBack", "hudHints");
    }

    // Then everything that comes and goes in the middle at once.
    ShowMessage("tutorialMessage_3", "LEFT SHIFT / N burns nitro: try it");
    ShowMessage("voiceOverText", "ROCK ON!");
    ShowMessage("stuntName", "DOUBLE BACKFLIP + 1.5 s AIR \u00D72");
    ShowMessage("stuntPoints", "+450");
    ShowMessage("introCount", "3");
    ShowMessage("chanceText");
    Frame();
    UiLayout layout;
    layout.Build(engine.world, window);
    // The lesson steps aside while they are up.
    if (AlphaOf(layout, "MsgPanel") > 0.05f)
        for (const char* other : {"voiceOverText", "stuntPopup", "introCount", "chanceIcon", "chanceText"})
            ExpectApart(layout, "MsgPanel", other);
    // And these keep apart from one another, each whole on the window (a fall into a dead zone
    // brings the revive notice with the stunt it lost).
    const char* column[] = {"progressGroup", "splitText", "voiceOverText", "stuntPopup", "chanceIcon", "chanceText"};
    for (std::size_t i = 0; i < std::size(column); ++i) {
        ExpectOnWindow(layout, column[i], window);
        for (std::size_t j = i + 1; j < std::size(column); ++j) ExpectApart(layout, column[i], column[j]);
    }
}

std::vector<HudMessagesCase> HudMessagesCases() {
    std::vector<HudMessagesCase> out;
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{700, 700}})
        for (int p : {75, 100, 150, 200}) out.push_back({w, h, p});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Windows, HudMessagesLayout, ::testing::ValuesIn(HudMessagesCases()), [](const auto& p) {
    return "w" + std::to_string(p.param.width) + "x" + std::to_string(p.param.height) + "_at" +
        std::to_string(p.param.percent);
});

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

class LessonOverPanels : public test::GameplaySessionFixture {
protected:
    static float LessonAlpha() {
        GameObject* panel = GameObject::Find("MsgPanel");
        return panel ? CanvasGroup::AlphaAt(*panel) : 0.0f;
    }
};

TEST_F(LessonOverPanels, WaitsForTheCarThroughTheIntro) {
    PlayerPrefs::DeleteKey(TutorialObjects::kShownKey);
    Open(0, 0);
    IntroCue& cue = Cue();
    for (int i = 0; i < 30 && !cue.introStarted(); ++i) Frame();
    ASSERT_TRUE(cue.introStarted());
    // The player holds the throttle through the camera cuts: no lesson yet, and none taken as done.
    engine.input.SetControl("throttle", true);
    double elapsed = 0;
    while (elapsed + 0.5 < GameplayCameras::kGoTime - 0.3) {
        Advance(0.5);
        elapsed += 0.5;
        ASSERT_FALSE(cue.handedOver()) << elapsed << " s into the intro";
        EXPECT_LT(LessonAlpha(), 0.05f) << "the lesson shows " << elapsed << " s into the intro";
    }
    engine.input.SetControl("throttle", false);
    Advance(GameplayCameras::kGoTime - elapsed + 1.5);  // the hand-over, then past "GO!"
    ASSERT_TRUE(cue.handedOver());
    EXPECT_GT(LessonAlpha(), 0.95f) << "the lesson shows once the car is the player's";
    GameObject* first = GameObject::Find("tutorialMessage_1");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeInHierarchy()) << "its first message still waits to be done";
}

TEST_F(LessonOverPanels, LeavesThePauseAndTheResultsToThemselves) {
    PlayerPrefs::DeleteKey(TutorialObjects::kShownKey);
    Vorn_GameController& gc = Open(0, 0);
    WaitForHandOver();
    Advance(1.5);
    ASSERT_GT(LessonAlpha(), 0.95f) << "the lesson shows while driving";
    gc.PauseGame();
    Frame();
    EXPECT_LT(LessonAlpha(), 0.05f) << "paused";
    gc.ResumeGame();
    Frame();
    EXPECT_GT(LessonAlpha(), 0.95f) << "back to driving";
    gc.LevelComplete();
    bool panelShown = false;
    for (int i = 0; i < 60 * 20 && !panelShown; ++i) {
        Frame();
        for (const Ref<GameObject>& p : {gc.CountdownForRewardedInterAd, gc.gameplay_UI.levelCompletePanel})
            if (p && p->activeInHierarchy()) panelShown = true;
    }
    ASSERT_TRUE(panelShown) << "a result comes up";
    Frame();
    EXPECT_LT(LessonAlpha(), 0.05f) << "over the result";
}

}  // namespace
}  // namespace vorn
