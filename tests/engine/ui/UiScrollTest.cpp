// The player's UI scale on the layout, and scroll views: what a view hides is neither drawn nor hit
// where it is hidden, the wheel and the focus bring it into view, and a view keeps its place.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiScroll.h"
#include "support/SceneFixture.h"

namespace vorn::test {
namespace {

// Checks the player's UI scale and the scroll views that a larger scale makes necessary. Build
// makes the scene objects, Lay lays them out and places the scroll, and the tests then read the
// offset, the corners and the hit tests from the shared layout. The user scale is static state
// that outlives a test, so TearDown puts it back to 100. A scale must be set before Lay for the
// layout to use it.
class Scroll : public SceneFixture {
protected:
    void TearDown() override {
        UiLayout::SetUserScalePercent(100);
        SceneFixture::TearDown();
    }
    // A full-window viewport holding reference-sized content with a button in each corner.
    UiScroll& Build() {
        auto& view = GameObject::Create("view");
        view.AddComponent<RectTransform>()->Stretch();
        auto& content = GameObject::Create("content", &view.transform());
        content.AddComponent<RectTransform>();
        auto* scroll = content.AddComponent<UiScroll>();
        for (auto [name, anchor] : {std::pair{"TopLeft", glm::vec2(0, 1)}, std::pair{"BottomRight", glm::vec2(1, 0)}}) {
            auto& b = GameObject::Create(name, &content.transform());
            auto* r = b.AddComponent<RectTransform>();
            // Anchors and pivot share one value, which pins the button's own corner to the same
            // corner of the content, flush with its edge. Here y = 1 is the top.
            r->anchorMin = r->anchorMax = r->pivot = anchor;
            r->sizeDelta = {200, 80};
            b.AddComponent<Image>();
            b.AddComponent<Button>();
        }
        return *scroll;
    }
    void Lay(UiScroll& scroll, glm::vec2 window) {
        layout.Build(engine.world, window);
        // Place needs the canvas size, which the first Build works out from the window and the
        // scale. The second Build moves the elements to the offset Place chose.
        scroll.Place({UiLayout::kReferenceWidth, UiLayout::kReferenceHeight}, layout.canvasSize());
        layout.Build(engine.world, window);
    }
    const UiElement& Of(const char* name) {
        const UiElement* e = layout.Find(*engine.world.FindByName(name));
        EXPECT_NE(e, nullptr);
        return *e;
    }
    UiLayout layout;
};

TEST(UserScale, MultipliesTheWindowsScaleWithinItsRange) {
    struct Case {
        int set, kept;
    } cases[] = {{75, 75}, {100, 100}, {150, 150}, {200, 200}, {50, 75}, {300, 200}};
    for (const Case& c : cases) {
        UiLayout::SetUserScalePercent(c.set);
        EXPECT_EQ(UiLayout::UserScalePercent(), c.kept) << c.set;
        // At 1920x1080 the window alone gives 1.5, so 75 percent makes 1.125. A request for 300 is
        // held at 200 and makes 3.
        EXPECT_FLOAT_EQ(UiLayout::ScaleFor({1920, 1080}), 1.5f * static_cast<float>(c.kept) / 100) << c.set;
    }
    // This test has no fixture to restore the scale for it.
    UiLayout::SetUserScalePercent(100);
}

TEST_F(Scroll, AtTwiceTheScaleTheContentScrollsAndOpensOnItsMiddle) {
    UiLayout::SetUserScalePercent(200);
    UiScroll& scroll = Build();
    Lay(scroll, {1280, 720});
    EXPECT_EQ(layout.canvasSize(), glm::vec2(640, 360));
    // The content is 1280x720 units and the canvas shows 640x360 of it, which leaves 640x360 to
    // scroll; the middle is half of that.
    EXPECT_EQ(scroll.range(), glm::vec2(640, 360));
    EXPECT_EQ(scroll.offset, glm::vec2(320, 180));
    // The corners are outside the view: not hit there, though a focus may still reach them.
    const UiElement& tl = Of("TopLeft");
    EXPECT_TRUE(tl.clipped);
    // Corners are in window pixels: the button's middle is 100 units into content shifted left by
    // 320, so x is -220 units, or -440 pixels at scale 2.
    glm::vec2 centre = (tl.corners[0] + tl.corners[2]) / 2.0f;
    EXPECT_LT(centre.x, 0);
    EXPECT_EQ(layout.HitTest(centre), nullptr);
    ASSERT_NE(layout.HitTest(centre, true), nullptr);
    EXPECT_EQ(layout.HitTest(centre, true)->object->name, "TopLeft");
}

TEST_F(Scroll, RevealBringsAControlWholeIntoViewAndTheWheelIsClamped) {
    UiLayout::SetUserScalePercent(200);
    UiScroll& scroll = Build();
    Lay(scroll, {1280, 720});
    for (const char* name : {"TopLeft", "BottomRight"}) {
        UiScroll::Reveal(*engine.world.FindByName(name), layout);
        // Reveal changes the offset, and the corners follow only after a new Build.
        layout.Build(engine.world, {1280, 720});
        const UiElement& e = Of(name);
        for (const glm::vec2& c : e.corners) {
            EXPECT_GE(c.x, 0) << name;
            EXPECT_GE(c.y, 0) << name;
            EXPECT_LE(c.x, 1280) << name;
            EXPECT_LE(c.y, 720) << name;
        }
        glm::vec2 centre = (e.corners[0] + e.corners[2]) / 2.0f;
        ASSERT_NE(layout.HitTest(centre), nullptr) << name;
        EXPECT_EQ(layout.HitTest(centre)->object->name, name);
    }
    // Far more than the range on both axes, so each stops at its own end: 0 and 360.
    scroll.ScrollBy({-5000, 5000});
    EXPECT_EQ(scroll.offset, glm::vec2(0, 360));
}

TEST_F(Scroll, ANewScaleKeepsThePartInViewAndFittingContentDoesNotScroll) {
    UiLayout::SetUserScalePercent(200);
    UiScroll& scroll = Build();
    Lay(scroll, {1280, 720});
    scroll.ScrollBy({-320, 0});  // to the left edge
    UiLayout::SetUserScalePercent(150);
    Lay(scroll, {1280, 720});
    EXPECT_FLOAT_EQ(scroll.offset.x, 0);
    // The canvas is now 480 units high, so the range is 240 and the offset goes from 180 of 360 to
    // 120: the fraction is kept, not the distance.
    EXPECT_FLOAT_EQ(scroll.offset.y, scroll.range().y / 2);
    UiLayout::SetUserScalePercent(100);
    Lay(scroll, {1280, 720});
    EXPECT_FALSE(scroll.scrolling());
    EXPECT_FALSE(Of("TopLeft").clipped) << "nothing to clip when it fits";
}

}  // namespace
}  // namespace vorn::test
