// Where UI objects are drawn on a window and what the pointer does to them.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SteeringWheelControl.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiLayout.h"
#include "support/SceneFixture.h"

namespace vorn::test {
namespace {

// Lays UI trees out on a window of a given size and sends pointer and text input to the result.
// Lay builds the elements from the world as it is at that moment, so a test that changes the tree
// calls it again before relying on positions. Positions are given from the canvas centre with y
// up, while window pixels start at the top left with y down: at 1280 by 720 the centre is pixel
// (640, 360). The press, the held controls and the open edit live in input between calls.
class Ui : public SceneFixture {
protected:
    GameObject& Canvas(const std::string& name = "canvas") {
        auto& c = GameObject::Create(name);
        c.AddComponent<RectTransform>()->Stretch();
        return c;
    }
    // A child centred at `pos` (reference units from the canvas centre) of that size, with an image.
    GameObject& Child(GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
        auto& o = GameObject::Create(name, &parent.transform());
        auto* r = o.AddComponent<RectTransform>();
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        o.AddComponent<Image>();
        return o;
    }
    // The default window has the reference size, so one layout unit is one pixel and the tests can
    // add offsets directly to (640, 360).
    void Lay(glm::vec2 window = {1280, 720}) { layout.Build(engine.world, window); }
    void Click(glm::vec2 at) {
        input.PointerDown(layout, at);
        input.PointerUp(layout, at);
    }
    UiLayout layout;
    UiInput input;
};

TEST(UiScale, FollowsTheWindowFromTheReferenceSize) {
    EXPECT_FLOAT_EQ(UiLayout::ScaleFor({1280, 720}), 1);
    EXPECT_FLOAT_EQ(UiLayout::ScaleFor({1920, 1080}), 1.5f);
    EXPECT_FLOAT_EQ(UiLayout::ScaleFor({640, 360}), 0.5f);
    // Another shape: the reference screen fits whole, the spare room along the longer side.
    EXPECT_FLOAT_EQ(UiLayout::ScaleFor({1280, 1440}), 1);
    // The smaller of width / 1280 and height / 720 wins: 0.547 against 0.972, so the width decides
    // and nothing is cut off.
    EXPECT_FLOAT_EQ(UiLayout::ScaleFor({700, 700}), 700.0f / 1280);
    EXPECT_FLOAT_EQ(UiLayout::ScaleFor({2560, 720}), 1);
    // A window without width would give a scale of 0; it falls back to 1.
    EXPECT_FLOAT_EQ(UiLayout::ScaleFor({0, 720}), 1);
}

TEST_F(Ui, RectanglesLandInWindowPixels) {
    auto& c = Canvas();
    Child(c, "PlayBtn", {100, 50}, {200, 80});
    Lay({1920, 1080});
    const UiElement* e = layout.Find(*GameObject::Find("PlayBtn"));
    ASSERT_NE(e, nullptr);
    // Centre (640 + 100, 360 + 50) in reference units, y up; ×1.5 and flipped for the window.
    glm::vec2 centre = (e->corners[0] + e->corners[2]) * 0.5f;
    EXPECT_NEAR(centre.x, 740 * 1.5f, 1e-3f);
    // 410 units up from the bottom are 615 pixels, which is 465 from the top.
    EXPECT_NEAR(centre.y, 1080 - 410 * 1.5f, 1e-3f);
    EXPECT_NEAR(e->corners[1].x - e->corners[0].x, 300, 1e-3f);
    // Corner 3 lies below corner 0 in the window, and corner 1 lies to its right. Corners 0 and 2
    // are therefore opposite, and their average is the centre.
    EXPECT_NEAR(e->corners[3].y - e->corners[0].y, 120, 1e-3f);
}

TEST_F(Ui, ScaleTurnAndOffsetOfTheTransformCarryToChildren) {
    auto& c = Canvas();
    auto& panel = Child(c, "panel", {0, 0}, {400, 400});
    Child(panel, "icon", {100, 0}, {50, 50});
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    panel.transform().SetLocalPosition({0, 100, 0});  // a UI move tween's offset, y up
    Lay();
    const UiElement* icon = layout.Find(*GameObject::Find("icon"));
    glm::vec2 centre = (icon->corners[0] + icon->corners[2]) * 0.5f;
    // The icon's offset of 100 is halved by the panel's scale, and its width of 50 shrinks to 25.
    EXPECT_NEAR(centre.x, 640 + 50, 1e-3f);
    EXPECT_NEAR(centre.y, 360 - 100, 1e-3f);
    EXPECT_NEAR(icon->corners[1].x - icon->corners[0].x, 25, 1e-3f);
    panel.transform().SetLocalScale({1, 1, 1});
    panel.transform().SetLocalEulerAngles({0, 0, 90});  // a quarter turn, anticlockwise on screen
    Lay();
    // Looked up again, because Lay has rebuilt the elements since the earlier pointer was taken.
    icon = layout.Find(*GameObject::Find("icon"));
    centre = (icon->corners[0] + icon->corners[2]) * 0.5f;
    EXPECT_NEAR(centre.x, 640, 1e-3f);
    // The quarter turn carries the icon from the panel's right to above it. The panel's centre is
    // at pixel 260 because of its offset, so the icon is at 160.
    EXPECT_NEAR(centre.y, 260 - 100, 1e-3f);
}

TEST_F(Ui, DrawsActiveObjectsInHierarchyAndCanvasOrder) {
    auto& back = Canvas("back");
    // The fixture's own Canvas function hides the component's name, so the namespace has to be
    // written out.
    back.AddComponent<vorn::Canvas>()->sortingOrder = 5;
    auto& front = Canvas("front");
    Child(front, "a", {0, 0}, {10, 10});
    Child(front, "b", {0, 0}, {10, 10}).SetActive(false);
    Child(back, "c", {0, 0}, {10, 10});
    Lay();
    std::vector<std::string> names;
    for (auto& e : layout.elements()) names.push_back(e.object->name);
    // The sorting order of 5 puts the canvas named back last, although it was created first.
    // Within a canvas the parent comes before its children, and the inactive b is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"front", "a", "back", "c"}));
}

TEST_F(Ui, AClickGoesToTheTopmostControlUnderThePointer) {
    auto& c = Canvas();
    auto& under = Child(c, "UnderBtn", {0, 0}, {300, 300});
    int underClicks = 0, overClicks = 0;
    under.AddComponent<Button>()->onClick.AddListener([&] { ++underClicks; });
    auto& over = Child(c, "OverBtn", {0, 0}, {100, 100});
    over.AddComponent<Button>()->onClick.AddListener([&] { ++overClicks; });
    // A label on the button: the press goes up to the button it sits on.
    Child(over, "label", {0, 0}, {100, 100});
    Lay();
    // The label is drawn on top and has no control itself, so the press is passed up to its parent
    // OverBtn.
    Click({640, 360});
    // Pixel 760 is outside OverBtn, which ends at 690, but inside UnderBtn, which reaches 790.
    Click({640 + 120, 360});
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 1);
    // A panel in front without a control swallows the click (a modal dialog).
    Child(c, "dialog", {0, 0}, {1280, 720});
    Lay();
    Click({640, 360});
    EXPECT_EQ(overClicks, 1);
    // ... unless its canvas group lets the pointer through.
    GameObject::Find("dialog")->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Lay();
    Click({640, 360});
    EXPECT_EQ(overClicks, 2);
}

TEST_F(Ui, APressMovedOffOrOnAGoneButtonClicksNothing) {
    auto& c = Canvas();
    auto& b = Child(c, "PlayBtn", {0, 0}, {100, 100});
    int clicks = 0;
    b.AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Lay();
    input.PointerDown(layout, {640, 360});
    EXPECT_NE(input.pressed(), nullptr);
    // The release is far outside the button, which ends at pixel 690, so the press is dropped.
    input.PointerUp(layout, {900, 360});
    Destroy(&b);
    input.PointerDown(layout, {640, 360});
    Frame();  // the button goes
    // The layout was not rebuilt and still describes the removed button. The release must find
    // that the pressed object is gone and not call into it.
    input.PointerUp(layout, {640, 360});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(input.pressed(), nullptr);
}

TEST_F(Ui, TogglesFlipAndSlidersFollowThePointer) {
    auto& c = Canvas();
    auto* t = Child(c, "musicToggle", {-300, 0}, {100, 50}).AddComponent<Toggle>();
    // Centred at pixel 840 and 400 wide, so it runs from 640 to 1040.
    auto& s = Child(c, "volumeSlider", {200, 0}, {400, 40});
    auto* slider = s.AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    Lay();
    Click({340, 360});
    EXPECT_TRUE(t->isOn());
    input.PointerDown(layout, {640, 360});  // the slider's left end
    EXPECT_NEAR(slider->value(), 0, 1e-4f);
    input.PointerMove(layout, {640 + 300, 360});
    // 300 of 400 pixels along the slider is three quarters of the range from 0 to 10.
    EXPECT_NEAR(slider->value(), 7.5f, 1e-4f);
    // The drag goes on beyond the slider's end, and the value stops at the maximum.
    input.PointerMove(layout, {2000, 360});
    input.PointerUp(layout, {2000, 360});
    EXPECT_NEAR(slider->value(), 10, 1e-4f);
}

TEST_F(Ui, TouchAreasHoldTheirControlAndReportEdges) {
    auto& c = Canvas();
    auto* area = Child(c, "NitroBtn", {0, 0}, {100, 100}).AddComponent<TouchArea>();
    area->control = "nitro";
    int downs = 0, ups = 0;
    area->onPointerDown.AddListener([&] { ++downs; });
    area->onPointerUp.AddListener([&] { ++ups; });
    Lay();
    input.PointerDown(layout, {640, 360});
    EXPECT_TRUE(area->isPressed());
    // The area's control name is what the rest of the input sees as held, from the press until the
    // release.
    EXPECT_EQ(input.heldControls(), std::set<std::string>{"nitro"});
    input.PointerMove(layout, {660, 350});
    // The pointer went from 360 up to 350 in window pixels, which is +10 once y points up.
    EXPECT_EQ(area->dragDelta(), glm::vec2(20, 10));  // y up
    input.PointerUp(layout, {660, 350});
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(input.heldControls().empty());
    // Hidden while held: it lets go.
    input.PointerDown(layout, {640, 360});
    area->gameObject().SetActive(false);
    // The release comes from the deactivation itself: no frame has run and the pointer was never
    // lifted.
    EXPECT_EQ(ups, 2);
    EXPECT_TRUE(input.heldControls().empty());
}

TEST_F(Ui, TouchButtonsAreHeldFromPressToReleaseWhereverThePointerGoes) {
    auto& c = Canvas();
    auto* pedal = Child(c, "throttleButton", {0, 0}, {120, 120}).AddComponent<TouchButton>();
    int downs = 0, ups = 0;
    pedal->onDown.AddListener([&] { ++downs; });
    pedal->onUp.AddListener([&] { ++ups; });
    Lay();
    input.PointerDown(layout, {640, 360});
    EXPECT_EQ(pedal->input(), 1);
    input.PointerMove(layout, {900, 100});  // slid off: still held
    EXPECT_EQ(pedal->input(), 1);
    input.PointerUp(layout, {900, 100});
    EXPECT_EQ(pedal->input(), 0);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    input.PointerDown(layout, {640, 360});
    // Cancelling lets go of the pedal just as lifting the pointer would; otherwise it would stay
    // pressed with no release to come.
    input.Cancel();  // the window lost focus
    EXPECT_EQ(pedal->input(), 0);
    input.PointerDown(layout, {100, 100});  // a press beside it
    // The pedal spans pixels 580 to 700 across, so this press misses it.
    EXPECT_EQ(pedal->input(), 0);
}

TEST_F(Ui, TheWheelTurnsWithThePointerRoundItsCentreAndIsDrawnTurned) {
    auto& c = Canvas();
    auto* wheel = Child(c, "steeringWheel", {0, 0}, {200, 200}).AddComponent<SteeringWheelControl>();
    wheel->maximumSteeringAngle = 200;
    Lay();
    input.PointerDown(layout, {640, 260});  // the top of the wheel
    input.PointerMove(layout, {740, 360});  // a quarter turn clockwise
    EXPECT_NEAR(wheel->angle(), 90, 0.5f);
    // The turn is added up from move to move. Going from the right side straight to the left would
    // be half a turn either way round, so the path needs this point at the bottom to keep its
    // direction.
    input.PointerMove(layout, {640, 460});  // half a turn
    input.PointerMove(layout, {540, 360});  // past the bottom: three quarters, clamped to the limit
    // 180 plus another 90 would be 270, which is held at the limit of 200; the input is the
    // angle's share of that limit, here 1.
    EXPECT_NEAR(wheel->angle(), 200, 0.5f);
    EXPECT_NEAR(wheel->input(), 1, 1e-4f);
    input.PointerMove(layout, {640, 460});  // back a quarter
    // Counted back from the clamped 200 and not from the 270 the pointer travelled, so the wheel
    // answers at once when it is turned back.
    EXPECT_NEAR(wheel->angle(), 110, 0.5f);
    Frame();
    // Positive z turns anticlockwise on the screen, so a wheel turned 110 degrees clockwise is
    // drawn at 250. The frame before this applies the angle to the transform.
    EXPECT_NEAR(wheel->transform().localEulerAngles().z, 360 - 110, 0.5f);
    input.PointerUp(layout, {640, 460});
    EXPECT_FALSE(wheel->pressed());
    Advance(1);  // let go, it turns back
    EXPECT_NEAR(wheel->angle(), 0, 1e-4f);
}

TEST_F(Ui, InputFieldsTakeTypingUntilEnterOrAPressElsewhere) {
    auto& c = Canvas();
    auto* field = Child(c, "playerName", {0, 0}, {300, 60}).AddComponent<InputField>();
    field->characterLimit = 6;
    field->SetTextWithoutNotify("Ab");
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](std::string s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](std::string s) { ends.push_back(s); });
    Lay();
    Click({640, 360});
    ASSERT_TRUE(input.editing());
    input.TypeText("cdé");
    input.Backspace();  // the whole é
    input.TypeText("xyz");
    // "Ab" becomes "Abcdé", loses the é and takes x and y; the limit of six characters leaves no
    // room for the z.
    EXPECT_EQ(field->text(), "Abcdxy");
    input.Submit();
    EXPECT_FALSE(input.editing());
    EXPECT_EQ(ends, (std::vector<std::string>{"Abcdxy"}));
    // One call to TypeText raises one change with the whole new text, not one for each letter.
    EXPECT_EQ(changes.front(), "Abcdé");
    // Escape puts the old text back; a press elsewhere finishes.
    Click({640, 360});
    input.TypeText("!");
    input.CancelEdit();
    // The text goes back to what it was when this edit began, which is the result of the first
    // edit and not the original "Ab".
    EXPECT_EQ(field->text(), "Abcdxy");
    Click({640, 360});
    input.Backspace();
    input.PointerDown(layout, {10, 10});
    EXPECT_FALSE(input.editing());
    // A press outside the field ends the edit as Enter does: the shortened text is kept and
    // reported.
    EXPECT_EQ(ends.back(), "Abcdx");
}

}  // namespace
}  // namespace vorn::test
