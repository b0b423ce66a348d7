// Buttons, toggles, sliders and input fields: when they take input and what they raise.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace vorn;

namespace {

// Calls UI controls directly, without layout or pointer, and checks when they accept input and
// which events they raise. Click, Drag and SubmitText stand for the player and return false when
// the control is closed to input. SetIsOn, SetValue and SetText stand for code: they raise an
// event when the value really changes, and the WithoutNotify forms change it silently. Listeners
// push into local lists, so a test compares the whole sequence of events. Bad values and throwing
// listeners show up as lines in the engine's log.
struct ControlsTest : ::testing::Test {
    // Declared before the engine, because members are built in this order and the engine's
    // constructor is handed the clock.
    ManualClock clock;
    Engine engine{clock};
    ControlsTest() { engine.log.SetEcho(false); }
    void Frame() {
        clock.Advance(1.0 / 60);
        engine.RunFrame();
    }
};

TEST_F(ControlsTest, ButtonClickCallsListenersInOrder) {
    auto* b = GameObject::Create("PlayBtn").AddComponent<Button>();
    std::vector<int> calls;
    b->onClick.AddListener([&] { calls.push_back(1); });
    b->onClick.AddListener([&] { calls.push_back(2); });
    EXPECT_TRUE(b->Click());
    EXPECT_TRUE(b->Click());
    // Listeners run in the order they were added, and a second click runs the same list again.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 2}));
}

// One row of the gate table: the state of each gate and whether a click should get through. The
// values in a row are matched by position, so a new flag has to go into the same place in the rows
// below.
struct ClickCase {
    const char* what;
    bool interactable, enabled, activeSelf, parentActive, groupInteractable, groupIgnoresParents,
        outerGroupInteractable;
    bool clicks;
};

class ButtonClickCases : public ControlsTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClickCases, ClickHonoursEveryGate) {
    const ClickCase& c = GetParam();
    auto& outer = GameObject::Create("outer");
    // The button sits in a panel with its own group, and the panel sits in an object with a second
    // group, so a row can close either level by itself.
    auto* outerGroup = outer.AddComponent<CanvasGroup>();
    outerGroup->interactable = c.outerGroupInteractable;
    auto& panel = GameObject::Create("panel", &outer.transform());
    auto* group = panel.AddComponent<CanvasGroup>();
    group->interactable = c.groupInteractable;
    group->ignoreParentGroups = c.groupIgnoresParents;
    auto& o = GameObject::Create("BackBtn", &panel.transform());
    auto* b = o.AddComponent<Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });

    b->interactable = c.interactable;
    b->SetEnabled(c.enabled);
    o.SetActive(c.activeSelf);
    panel.SetActive(c.parentActive);

    // The query, the result of Click and the listener count must agree; a button that reports
    // itself closed but still runs its listeners would fail the last check.
    EXPECT_EQ(b->IsInteractable(), c.clicks) << c.what;
    EXPECT_EQ(b->Click(), c.clicks) << c.what;
    EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.what;
}

// The first row opens the gates and the next six close one gate each. The last two cover
// ignoreParentGroups: it cuts off the closed outer group, but the panel's own closed group still
// counts.
INSTANTIATE_TEST_SUITE_P(
    Gates, ButtonClickCases,
    ::testing::Values(ClickCase{"all open", true, true, true, true, true, false, true, true},
                      ClickCase{"not interactable", false, true, true, true, true, false, true, false},
                      ClickCase{"behaviour disabled", true, false, true, true, true, false, true, false},
                      ClickCase{"object inactive", true, true, false, true, true, false, true, false},
                      ClickCase{"parent inactive", true, true, true, false, true, false, true, false},
                      ClickCase{"group closed", true, true, true, true, false, false, true, false},
                      ClickCase{"outer group closed", true, true, true, true, true, false, false, false},
                      ClickCase{"inner group ignores closed outer", true, true, true, true, true, true, false, true},
                      ClickCase{"ignoring parents does not reopen own group", true, true, true, true, false, true, true,
                                false}));

TEST_F(ControlsTest, DisabledCanvasGroupDoesNotCount) {
    auto& panel = GameObject::Create("panel");
    auto* group = panel.AddComponent<CanvasGroup>();
    group->interactable = false;
    auto* b = GameObject::Create("OkBtn", &panel.transform()).AddComponent<Button>();
    EXPECT_FALSE(b->Click());
    // The group's interactable flag is still false here; switching off the component is enough to
    // take it out of the decision.
    group->SetEnabled(false);
    EXPECT_TRUE(b->Click());
}

TEST_F(ControlsTest, ButtonReopensWhenGatesOpenAgain) {
    auto& o = GameObject::Create("BuyBtn");
    auto* b = o.AddComponent<Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    o.SetActive(false);
    EXPECT_FALSE(b->Click());
    o.SetActive(true);
    b->interactable = false;
    EXPECT_FALSE(b->Click());
    b->interactable = true;
    // The refused clicks must not be saved up: when the gates open again, this one click runs the
    // listener once.
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ButtonMarkedForDestroyTakesNoClick) {
    auto& o = GameObject::Create("QuitBtn");
    auto* b = o.AddComponent<Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // No frame runs after Destroy, so the object is marked but not yet removed and the pointer can
    // still be used. The mark alone has to refuse the click.
    Destroy(&o);
    EXPECT_FALSE(b->Click());
    EXPECT_EQ(clicks, 0);
}

TEST_F(ControlsTest, ThrowingListenerIsLoggedAndDoesNotEscape) {
    auto* b = GameObject::Create("PlayBtn").AddComponent<Button>();
    b->onClick.AddListener([] { throw std::runtime_error("boom"); });
    bool clicked = false;
    // The assignment sits inside the macro so that the result can be checked afterwards. A click
    // whose listener throws still counts as taken.
    EXPECT_NO_THROW(clicked = b->Click());
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(engine.log.Contains("click of PlayBtn failed: boom"));
}

TEST_F(ControlsTest, ListenerMayDeactivateItsOwnButton) {
    auto& o = GameObject::Create("CloseBtn");
    auto* b = o.AddComponent<Button>();
    // The listener closes the button while its click is still being handled. That click still
    // returns true, and the next one is refused.
    b->onClick.AddListener([&] { o.SetActive(false); });
    EXPECT_TRUE(b->Click());
    EXPECT_FALSE(b->Click());
}

TEST_F(ControlsTest, ToggleRaisesOnlyOnChange) {
    auto* t = GameObject::Create("soundToggle").AddComponent<Toggle>();
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    // A new toggle is off, so setting it to false changes nothing and raises nothing.
    t->SetIsOn(false);
    t->SetIsOn(true);
    t->SetIsOn(true);
    // This puts the toggle back to off without an event, so the Click below flips it on and raises
    // a second true in a row.
    t->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(t->isOn());
    EXPECT_TRUE(t->Click());
    t->interactable = false;
    EXPECT_FALSE(t->Click());
    EXPECT_TRUE(t->isOn());
    t->SetIsOn(false);  // code, not input: applies while not interactable
    // The entries come from SetIsOn(true), the accepted Click and the last SetIsOn(false).
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
}

TEST_F(ControlsTest, SliderClampsRoundsAndRaisesOnChange) {
    auto* s = GameObject::Create("volumeSlider").AddComponent<Slider>();
    s->minValue = 0;
    s->maxValue = 10;
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s->SetValue(4);
    s->SetValue(14);  // clamped to 10
    s->SetValue(12);  // still 10: no event
    s->SetValue(-3);  // 0
    s->wholeNumbers = true;
    s->SetValue(2.6f);  // 3
    // The five calls give four events: 14 is cut to 10, 12 is cut to the same 10 and stays silent,
    // -3 becomes 0, and 2.6 is rounded to 3.
    EXPECT_EQ(seen, (std::vector<float>{4, 10, 0, 3}));
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.3f);
    s->maxValue = 2;  // the range shrank under the value
    // Nobody called SetValue after the range changed: the 3 set before reads back as 2, so value()
    // respects the current limits.
    EXPECT_FLOAT_EQ(s->value(), 2);
    // NaN compares false with any number, so a clamp cannot be relied on to catch it. It is
    // dropped with a log line and the old value stays.
    s->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(s->value(), 2);
    EXPECT_TRUE(engine.log.Contains("slider volumeSlider: value is not a number; ignored"));
    s->interactable = false;
    EXPECT_FALSE(s->Drag(1));
    EXPECT_FLOAT_EQ(s->value(), 2);
}

// The limit counts characters and not bytes, and 0 means no limit.
struct LimitCase {
    int limit;
    const char* input;
    const char* expected;
};

class InputFieldLimits : public ControlsTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(InputFieldLimits, SetTextCutsToTheLimit) {
    const LimitCase& c = GetParam();
    auto* f = GameObject::Create("nameField").AddComponent<InputField>();
    f->characterLimit = c.limit;
    std::vector<std::string> seen;
    f->onValueChanged.AddListener([&](std::string s) { seen.push_back(std::move(s)); });
    f->SetText(c.input);
    EXPECT_EQ(f->text(), c.expected);
    // The field starts out empty, so a case that expects an empty text changes nothing and must
    // raise no event; the others raise exactly one, even when the text was cut.
    ASSERT_EQ(seen.size(), std::string(c.expected).empty() ? 0u : 1u);
    if (!seen.empty()) {
        EXPECT_EQ(seen[0], c.expected);
    }
}

// The rows with multi-byte characters tell characters from bytes: a limit of 2 keeps three bytes
// of the é word, and a limit of 3 keeps nine bytes of euro signs. Cutting by bytes would split a
// character.
INSTANTIATE_TEST_SUITE_P(Limits, InputFieldLimits,
                         ::testing::Values(LimitCase{0, "anything at all", "anything at all"},
                                           LimitCase{5, "abc", "abc"}, LimitCase{5, "abcde", "abcde"},
                                           LimitCase{5, "abcdef", "abcde"}, LimitCase{1, "xyz", "x"},
                                           LimitCase{2, "h\xc3\xa9llo", "h\xc3\xa9"},  // é is one character
                                           LimitCase{3, "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac",
                                                     "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"},  // four euro signs
                                           LimitCase{4, "", ""}));

TEST_F(ControlsTest, NegativeLimitIsLoggedAndIgnored) {
    auto* f = GameObject::Create("nameField").AddComponent<InputField>();
    // A negative limit is treated like none, so the text goes in whole instead of being cut to
    // nothing.
    f->characterLimit = -3;
    f->SetText("hello");
    EXPECT_EQ(f->text(), "hello");
    EXPECT_TRUE(engine.log.Contains("input field nameField: character limit -3 is negative; no limit applied"));
}

TEST_F(ControlsTest, InputFieldEventsInOrder) {
    auto* f = GameObject::Create("nameField").AddComponent<InputField>();
    f->characterLimit = 4;
    std::vector<std::string> seen;
    f->onValueChanged.AddListener([&](std::string s) { seen.push_back("changed:" + s); });
    f->onEndEdit.AddListener([&](std::string s) { seen.push_back("end:" + s); });

    // The text is cut to four characters before the events, so both carry "Ride". The change comes
    // first and the end of the edit second.
    EXPECT_TRUE(f->SubmitText("Rider"));
    f->SetText("Ride");  // same text after the cut: no change event
    EXPECT_TRUE(f->SubmitText("Ride"));  // no change, but the edit still ends
    f->SetTextWithoutNotify("Ace");
    EXPECT_EQ(f->text(), "Ace");
    EXPECT_EQ(seen, (std::vector<std::string>{"changed:Ride", "end:Ride", "end:Ride"}));
}

TEST_F(ControlsTest, SubmitRefusedWhenNotInteractable) {
    auto& o = GameObject::Create("nameField");
    auto* f = o.AddComponent<InputField>();
    int events = 0;
    f->onValueChanged.AddListener([&](std::string) { ++events; });
    f->onEndEdit.AddListener([&](std::string) { ++events; });
    f->interactable = false;
    EXPECT_FALSE(f->SubmitText("x"));
    f->interactable = true;
    // The flag is open again here, so the second refusal comes from the inactive object alone.
    o.SetActive(false);
    EXPECT_FALSE(f->SubmitText("y"));
    EXPECT_EQ(f->text(), "");
    EXPECT_EQ(events, 0);
    f->SetText("code");  // code may still set it
    EXPECT_EQ(f->text(), "code");
    // SetText raises the change event but not the end of an edit; otherwise this would be 2.
    EXPECT_EQ(events, 1);
}

}  // namespace
