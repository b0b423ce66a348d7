/*
 * Listens for one key, button or axis at a time and puts it into the engine's bindings for the
 * chosen action. Rebind opens a wait, Update looks for an input each frame, and Bound, Cancel,
 * GiveUp, a reset or the closing of the page ends it through StopWaiting. A non-empty waitingFor_
 * is what marks a wait as open. Refresh redraws the rows from the bindings, and Update calls it
 * when the bindings' revision or the controller family differs from what was last shown.
 */
#include "game/screens/ControlsPage.h"

#include <cmath>
#include <iterator>

#include "engine/Engine.h"
#include "engine/input/InputGlyphs.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/SceneUi.h"

namespace vorn {

namespace {
// Every axis a controller has, as the input names them, with the binding each half makes.
struct AxisCapture {
    const char* source;
    const char* negative;  // empty for a trigger
    const char* positive;
};
const AxisCapture kCaptureAxes[] = {
    {"gamepad_leftx", "leftx-", "leftx+"},      {"gamepad_lefty", "lefty-", "lefty+"},
    {"gamepad_rightx", "rightx-", "rightx+"},   {"gamepad_righty", "righty-", "righty+"},
    {"gamepad_lefttrigger", "", "lefttrigger"}, {"gamepad_righttrigger", "", "righttrigger"},
};
// An axis held at 0.8 when the wait begins is ignored until it falls below 0.3, and from then on
// has to reach 0.5 to bind.
constexpr float kCaptureTravel = 0.5f;
constexpr float kCaptureRest = 0.3f;

// An action that is not in the table gives an empty label, so the table is not read at a negative
// index.
const char* LabelOf(const std::string& action) {
    int i = Bindings::IndexOf(action);
    return i < 0 ? "" : Bindings::Actions()[static_cast<std::size_t>(i)].label;
}
}  // namespace

// Called during a wait, it moves the wait to the new action, and the raised wait_ makes the
// earlier time-out do nothing when it wakes. An unknown action is refused before anything changes,
// so an open wait goes on.
void ControlsPage::Rebind(const std::string& action) {
    Engine& e = Engine::Current();
    if (Bindings::IndexOf(action) < 0) {
        e.log.Warning("controls: no action \"" + action + "\" to bind");
        return;
    }
    waitingFor_ = action;
    since_ = e.time.FrameCount();
    axesAtStart_.clear();
    for (const AxisCapture& a : kCaptureAxes) axesAtStart_.push_back(e.input.GetAxis(a.source));
    e.input.BeginCapture();
    if (status) status->text = std::string(LabelOf(action)) + ": " + kPressText;
    StartRoutine(GiveUp(++wait_), "ControlsPage.GiveUp");
    Refresh();
}

// Each time-out carries the number of its own wait. If wait 3 is cancelled and wait 4 begins two
// seconds later, the routine of wait 3 wakes to find wait_ at 4 and leaves.
Routine ControlsPage::GiveUp(std::uint64_t wait) {
    co_await WaitRealSeconds(kWaitSeconds);
    if (wait_ != wait || !waiting()) co_return;
    StopWaiting();
    if (status) status->text = "NOTHING PRESSED: UNCHANGED";
    Refresh();
}

void ControlsPage::StopWaiting() {
    waitingFor_.clear();
    Engine::Current().input.EndCapture();
}

void ControlsPage::Cancel() {
    if (!waiting()) return;
    StopWaiting();
    if (status) status->text = "CANCELLED";
    Refresh();
}

void ControlsPage::OnDisable() {
    // The page closing mid-wait gives the keys back.
    if (waiting()) StopWaiting();
}

// An open wait ends first, so that the next press is not bound on top of the restored defaults.
void ControlsPage::ResetBindings() {
    Engine& e = Engine::Current();
    if (waiting()) StopWaiting();
    e.input.bindings.ResetDefaults();
    e.bindingsFile.Save(e.input.bindings);
    if (status) status->text = "DEFAULT CONTROLS RESTORED";
    Refresh();
}

// Called after the binding is made, to end the wait, save and report. moved is the index in
// Bindings::Actions() of the action that lost the input; a negative value adds no such note to the
// text.
void ControlsPage::Bound(int moved, const std::string& label, bool pad) {
    Engine& e = Engine::Current();
    // Copied first, because StopWaiting clears waitingFor_ and the text below still needs the
    // name.
    std::string action = waitingFor_;
    StopWaiting();
    e.bindingsFile.Save(e.input.bindings);
    std::string text = label + " \u2192 " + LabelOf(action);
    if (moved >= 0) {
        auto from = Bindings::Actions()[static_cast<std::size_t>(moved)].name;
        // Looks only at the kind of input that moved: an action that lost its last key reads as
        // NOW UNBOUND even if it still has a controller input.
        bool left =
            pad ? e.input.bindings.PadNames(from, e.input.padFamily).empty() : e.input.bindings.Keys(from).empty();
        text += std::string(" (TAKEN FROM ") + LabelOf(from) + (left ? ", NOW UNBOUND)" : ")");
    }
    if (status) status->text = text;
    e.log.Info("controls: " + text);
    Refresh();
}

void ControlsPage::Update() {
    Engine& e = Engine::Current();
    Input& in = e.input;
    if (shownRevision_ != in.bindings.revision() || shownFamily_ != in.padFamily) Refresh();
    if (!waiting() || e.time.FrameCount() == since_) return;
    for (const std::string& key : in.KeysDown()) {
        if (key == "escape") {
            Cancel();
            return;
        }
        if (key.rfind("gamepad_", 0) == 0) {
            // The prefix "gamepad_" is eight characters long; the bindings take the name without
            // it.
            std::string pad = key.substr(8);
            int moved = in.bindings.BindPad(waitingFor_, in.padFamily, pad);
            // A result of -2 counts as not taken: the loop tries the frame's other presses and the
            // wait stays open.
            if (moved != -2) {
                Bound(moved, PadLabel(pad, in.padFamily), true);
                return;
            }
            continue;
        }
        if (Bindings::IsReservedKey(key)) {
            if (status) status->text = KeyLabel(key) + " IS KEPT FOR THE WINDOW: " + kPressText;
            continue;
        }
        int moved = in.bindings.BindKey(waitingFor_, key);
        if (moved != -2) {
            Bound(moved, KeyLabel(key), false);
            return;
        }
    }
    // An axis counts once it travels past half way from where it rested when the wait began
    // (a trigger or stick held then does not bind itself).
    for (std::size_t i = 0; i < std::size(kCaptureAxes) && i < axesAtStart_.size(); ++i) {
        const AxisCapture& a = kCaptureAxes[i];
        float v = in.GetAxis(a.source);
        if (std::abs(axesAtStart_[i]) >= kCaptureRest) {
            if (std::abs(v) < kCaptureRest) axesAtStart_[i] = 0;  // back at rest: it may count now
            continue;
        }
        if (std::abs(v) < kCaptureTravel) continue;
        std::string pad = v < 0 ? a.negative : a.positive;
        // A direction without a name, such as a trigger reading below zero, binds nothing.
        if (pad.empty()) continue;
        Bound(in.bindings.BindPad(waitingFor_, in.padFamily, pad), PadLabel(pad, in.padFamily), true);
        return;
    }
}

void ControlsPage::Refresh() {
    const Input& in = Engine::Current().input;
    // Noted on every redraw, so that Update does not ask for another one until the revision or the
    // family changes again.
    shownRevision_ = in.bindings.revision();
    shownFamily_ = in.padFamily;
    for (Row& r : rows) {
        if (r.keys) r.keys->text = r.action == waitingFor_ ? kPressText : ActionKeysLabel(in.bindings, r.action);
        std::vector<std::string> pads = in.bindings.PadNames(r.action, in.padFamily);
        // One face button shows larger on its round badge; anything else on a pill.
        const char* shape = pads.size() == 1 ? PadShape(pads[0]) : "pill";
        bool face = std::string(shape) == "circle";
        if (r.pad) {
            r.pad->text = ActionPadLabel(in.bindings, r.action, in.padFamily);
            r.pad->fontSize = face ? 20 : 15;
        }
        if (r.padBadge) {
            r.padBadge->sprite = SceneUi::Shape(shape);
            if (auto* rect = r.padBadge->gameObject().GetComponent<RectTransform>())
                rect->sizeDelta = face ? glm::vec2(40, 40) : glm::vec2(130, 36);
            // With no input for this family the shape falls back to the pill, but the badge is
            // hidden.
            r.padBadge->gameObject().SetActive(!pads.empty());
        }
    }
    if (familyText) familyText->text = "CONTROLLER: " + PadFamilyLabel(in.padFamily);
}

}  // namespace vorn
