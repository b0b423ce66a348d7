// Keyboard and controller focus on laid-out controls: where the arrows go, what a press does,
// pop-ups keeping the focus, the mouse hiding the ring, and driving scenes keeping the keys.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ModalFocusOnly.h"
#include "engine/ui/PageKeys.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiInput.h"
#include "support/SceneFixture.h"

namespace vorn::test {
namespace {

// Lays out small screens, feeds keys and stick positions into the engine's input and checks which
// control UiFocus picks and what a press does to it. Btn records its name in clicks when pressed,
// so a test can compare the focused name and the list of presses. The screens run a frame before
// their first key, so that the controls are laid out. While no ring is shown, the first arrow only
// reveals the focus, which is why many cases spend one key before the move they are about.
class Focus : public SceneFixture {
protected:
    GameObject& Canvas() {
        auto& c = GameObject::Create("canvas");
        c.AddComponent<RectTransform>()->Stretch();
        return c;
    }
    GameObject& Rect(Transform* parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
        auto& o = GameObject::Create(name, parent);
        auto* r = o.AddComponent<RectTransform>();
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        o.AddComponent<Image>();
        return o;
    }
    Button& Btn(Transform* parent, const std::string& name, glm::vec2 pos, glm::vec2 size = {160, 60}) {
        auto* b = Rect(parent, name, pos, size).AddComponent<Button>();
        // The name is captured by value because the argument is gone when the click comes.
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return *b;
    }
    // A pop-up card: its sprite dims and blocks everything drawn before it.
    GameObject& Card(Transform* parent, const std::string& name) {
        auto& o = Rect(parent, name, {0, 0}, {500, 400});
        auto s = std::make_shared<Sprite>();
        s->name = "modal";
        o.GetComponent<Image>()->sprite = s;
        return o;
    }
    // Holds the key for one frame and releases it for another. Without the released frame, two
    // calls with the same key would look like one long press.
    void Key(const char* key) {
        engine.input.SetKey(key, true);
        Frame();
        engine.input.SetKey(key, false);
        Frame();
    }
    std::string Focused() const { return focus.focusName(); }

    UiFocus focus{engine};
    std::vector<std::string> clicks;
};

// A menu laid out as
//        Top
//   Left  Mid  Right
//        Bottom (wide)
TEST_F(Focus, ArrowsFollowTheLayoutAndEnterPresses) {
    Transform* c = &Canvas().transform();
    Btn(c, "Top", {0, 200});
    Btn(c, "Left", {-300, 0});
    Btn(c, "Mid", {0, 0}).focusFirst = true;
    Btn(c, "Right", {300, 0});
    // At 900 wide it reaches from -450 to 450, so it also lies below Right, whose centre is at
    // 300.
    Btn(c, "Bottom", {0, -200}, {900, 60});
    Frame();
    EXPECT_EQ(Focused(), "");
    // The first key shows where the focus starts: the control the screen marked, not a move.
    Key("down");
    EXPECT_EQ(Focused(), "Mid");
    EXPECT_TRUE(focus.ringShown());
    // The steps run on from Mid. The second left and the second up find nothing further and leave
    // the focus where it is. Down from Right lands on the wide Bottom, and up from there goes to
    // Mid, the control straight above its centre. The last four repeat moves with the controller's
    // direction pad.
    struct Step {
        const char* key;
        const char* to;
    } steps[] = {{"left", "Left"},
                 {"left", "Left"},
                 {"up", "Top"},
                 {"up", "Top"},
                 {"down", "Mid"},
                 {"right", "Right"},
                 {"down", "Bottom"},
                 {"up", "Mid"},
                 {"gamepad_dpleft", "Left"},
                 {"gamepad_dpright", "Mid"},
                 {"gamepad_dpup", "Top"},
                 {"gamepad_dpdown", "Mid"}};
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Focused(), s.to) << "after " << s.key;
    }
    // Moving the focus must not press anything. After this, each of the three confirm keys presses
    // Mid once.
    EXPECT_TRUE(clicks.empty());
    Key("return");
    Key("gamepad_a");
    Key("enter");
    EXPECT_EQ(clicks, (std::vector<std::string>{"Mid", "Mid", "Mid"}));
}

TEST_F(Focus, TheStickMovesOncePerPush) {
    Transform* c = &Canvas().transform();
    Btn(c, "A", {-400, 0}).focusFirst = true;
    Btn(c, "B", {0, 0});
    Btn(c, "C", {400, 0});
    Frame();
    Key("right");
    ASSERT_EQ(Focused(), "A");
    // Held over: one step. Eased back past the line but not home: still none.
    engine.input.SetAxis("gamepad_leftx", 0.9f);
    // Ten frames with the stick held over give one step. If each frame counted, the focus would
    // already be on C.
    Frames(10);
    EXPECT_EQ(Focused(), "B");
    // 0.4 is eased back but not home, so pushing over again from there is still the same push.
    // Only after the return to 0.1 does the next push count.
    engine.input.SetAxis("gamepad_leftx", 0.4f);
    Frames(2);
    engine.input.SetAxis("gamepad_leftx", 0.9f);
    Frames(2);
    EXPECT_EQ(Focused(), "B");
    engine.input.SetAxis("gamepad_leftx", 0.1f);
    Frames(2);
    engine.input.SetAxis("gamepad_leftx", 0.9f);
    Frames(2);
    EXPECT_EQ(Focused(), "C");
}

TEST_F(Focus, APopUpKeepsTheFocusAndGivesItBack) {
    Transform* c = &Canvas().transform();
    Btn(c, "Play", {0, 0}).focusFirst = true;
    Btn(c, "Exit", {300, 0});
    Frame();
    Key("down");
    Key("right");
    ASSERT_EQ(Focused(), "Exit");
    // Created after the two buttons, so it is drawn on top of them and takes over the focus.
    GameObject& card = Card(c, "exitDialog");
    Btn(&card.transform(), "Yes", {-100, -100});
    Btn(&card.transform(), "No", {100, -100}).focusFirst = true;
    Frame();
    // The focus moved to the card's marked button without a key being pressed.
    EXPECT_EQ(Focused(), "No");
    // Nothing under the card can be reached.
    Key("up");
    Key("left");
    // Up from No would lead to Play, which lies higher on the screen but under the card. The focus
    // stays on No, so one left reaches Yes.
    EXPECT_EQ(Focused(), "Yes");
    Key("left");
    EXPECT_EQ(Focused(), "Yes");
    card.SetActive(false);
    Frame();
    // The focus returns to the control that had it before the card opened, and not to Play, which
    // is marked as the first one.
    EXPECT_EQ(Focused(), "Exit");
}

TEST_F(Focus, CoveredOrDisabledControlsAreSkipped) {
    Transform* c = &Canvas().transform();
    Btn(c, "A", {-400, 0}).focusFirst = true;
    Btn(c, "Off", {-200, 0}).interactable = false;
    Btn(c, "Covered", {0, 0});
    // It spans -150 to 150 across and hides the whole Covered button, but it leaves A and D free.
    Rect(c, "cover", {0, 0}, {300, 200});  // an image drawn after it takes the pointer there
    Btn(c, "D", {400, 0});
    Frame();
    Key("right");
    // The first right only shows the focus on A. This one has to pass both the disabled and the
    // covered button in a single step.
    Key("right");
    EXPECT_EQ(Focused(), "D");
}

TEST_F(Focus, TheMouseHidesTheRingAndThePressAfterItOnlyShowsIt) {
    Transform* c = &Canvas().transform();
    Btn(c, "Play", {0, 0}).focusFirst = true;
    Frame();
    Key("down");
    ASSERT_TRUE(focus.ringShown());
    // Tells the focus that the mouse is in use. The focused control is remembered, only its ring
    // goes.
    focus.PointerUsed();
    EXPECT_FALSE(focus.ringShown());
    // Enter after the mouse: the ring comes back, nothing is pressed unseen.
    Key("return");
    EXPECT_TRUE(focus.ringShown());
    EXPECT_TRUE(clicks.empty());
    Key("return");
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST_F(Focus, ASliderStepsByATenth) {
    Transform* c = &Canvas().transform();
    auto* s = Rect(c, "volume", {0, 0}, {400, 40}).AddComponent<Slider>();
    s->focusFirst = true;
    s->SetValue(0.5f);
    Frame();
    Key("down");
    // On a focused slider, left and right change the value instead of moving the focus: 0.5 goes
    // to 0.6, then two steps back to 0.4.
    Key("right");
    EXPECT_NEAR(s->value(), 0.6f, 1e-5f);
    Key("left");
    Key("left");
    EXPECT_NEAR(s->value(), 0.4f, 1e-5f);
}

TEST_F(Focus, ShoulderButtonsTurnThePages) {
    Transform* c = &Canvas().transform();
    Btn(c, "Next", {0, 0});
    int page = 0;
    // The page keys work from an object outside the canvas, and no control needs the focus for
    // them.
    auto* keys = GameObject::Create("pages").AddComponent<PageKeys>();
    keys->previous = [&] { --page; };
    keys->next = [&] { ++page; };
    Frame();
    Key("gamepad_rightshoulder");
    Key("gamepad_rightshoulder");
    Key("gamepad_leftshoulder");
    Key("pagedown");
    // Two forward, one back and one more forward with Page Down: 1, 2, 1, 2.
    EXPECT_EQ(page, 2);
    // A page function that throws is a log line.
    keys->next = [] { throw std::runtime_error("no such page"); };
    // The exception must stop inside the frame; if it escaped, it would end the test here.
    Key("gamepad_rightshoulder");
    EXPECT_TRUE(LogHas("page key failed: no such page"));
}

TEST_F(Focus, WhileDrivingTheKeysBelongToTheCar) {
    Transform* c = &Canvas().transform();
    Btn(c, "pauseBtn", {500, 300});
    Rect(c, "NitroDown", {500, -250}, {120, 120}).AddComponent<TouchButton>();
    GameObject& pause = Rect(c, "pausePanel", {0, 0}, {1280, 720});
    Btn(&pause.transform(), "ResumeGame", {0, 0}).focusFirst = true;
    pause.SetActive(false);
    GameObject& keys = GameObject::Create("GameplayKeys");
    // While this component is there, the focus may go only to the listed panels. With the pause
    // panel inactive nothing can be focused, although the pause button is visible.
    keys.AddComponent<ModalFocusOnly>()->panels = {Ref<GameObject>(&pause)};
    Frame();
    Key("down");
    Key("return");
    EXPECT_EQ(Focused(), "");
    EXPECT_TRUE(clicks.empty());
    // With the listed panel open the keys work on the interface again, and the first arrow shows
    // its marked button.
    pause.SetActive(true);
    Key("down");
    EXPECT_EQ(Focused(), "ResumeGame");
    Key("gamepad_a");
    EXPECT_EQ(clicks, std::vector<std::string>{"ResumeGame"});
}

TEST_F(Focus, NothingMovesOrIsPressedUnderAFullScreenAd) {
    Transform* c = &Canvas().transform();
    Btn(c, "Play", {0, 0}).focusFirst = true;
    Btn(c, "Exit", {300, 0});
    Frame();
    Key("down");
    // Blocking keeps the focus where it was, but moves and presses are dropped.
    focus.blocked = true;
    Key("right");
    Key("return");
    EXPECT_EQ(Focused(), "Play");
    EXPECT_TRUE(clicks.empty());
    focus.blocked = false;
    // One move goes straight to Exit: the focus was not lost, and the keys pressed meanwhile are
    // not carried out later.
    Key("right");
    EXPECT_EQ(Focused(), "Exit");
}

TEST_F(Focus, PressingAFieldGivesItTheKeyboard) {
    Transform* c = &Canvas().transform();
    auto* f = Rect(c, "inputName", {0, 0}, {400, 60}).AddComponent<InputField>();
    f->focusFirst = true;
    std::string ended;
    f->onEndEdit.AddListener([&](std::string s) { ended = s; });
    UiInput text;
    // Connects the focus to the text input, so that pressing a field can start an edit there.
    focus.UseWindow(nullptr, &text);
    Frame();
    Key("down");
    Key("return");
    ASSERT_TRUE(text.editing());
    text.TypeText("kit");
    // Arrows belong to the field while typing.
    Key("left");
    EXPECT_EQ(Focused(), "inputName");
    text.Submit();
    EXPECT_EQ(ended, "kit");
    // The text input is a local variable and dies before the fixture's focus does, so the pointer
    // is taken back first.
    focus.UseWindow(nullptr, nullptr);
}

}  // namespace
}  // namespace vorn::test
