/*
 * Routes pointer events and typed text to the UI controls. A press looks up the control under the
 * pixel and keeps it in weak handles; moves and the release act on those handles, so a drag goes
 * on after the pointer leaves the control. Text editing has its own handle and buffer, which
 * outlive the press that started it. PointerDown comes before the moves of a drag, since it sets
 * the scale and starting angles they are measured with.
 */
#include "engine/ui/UiInput.h"

#include <algorithm>
#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/SteeringWheelControl.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/UiLayout.h"

namespace vorn {

// Climbs from the hit object to its ancestors, so a press on a child picture reaches the control
// above it. Only enabled is tested: a control that is not interactable still stops the climb, and
// PointerDown then refuses it.
Selectable* UiInput::ControlAt(const UiLayout& layout, const glm::vec2& pixel) const {
    const UiElement* hit = layout.HitTest(pixel);
    if (!hit || !hit->object) return nullptr;
    for (Transform* t = &hit->object->transform(); t; t = t->parent())
        for (Selectable* s : t->gameObject().GetComponents<Selectable>())
            if (s->enabled()) return s;
    return nullptr;
}

void UiInput::DragSlider(const UiLayout& layout, const glm::vec2& pixel) {
    auto* slider = dynamic_cast<Slider*>(pressed_.get());
    if (!slider) return;
    const UiElement* e = layout.Find(slider->gameObject());
    if (!e) return;
    // Clamped so that a pointer past either end holds the slider there; on a slider from 0 to 10,
    // a quarter of the way across gives 2.5.
    float f = std::clamp(UiLayout::LocalFraction(*e, pixel).x, 0.0f, 1.0f);
    slider->Drag(slider->minValue + (slider->maxValue - slider->minValue) * f);
}

namespace {
// The pointer's angle round an element's centre, in degrees clockwise on screen from straight up.
float AngleRound(const UiElement& e, const glm::vec2& pixel) {
    // Corners 0 and 2 are opposite, so their midpoint is the centre even when the element is drawn
    // turned.
    glm::vec2 c = (e.corners[0] + e.corners[2]) * 0.5f, d = pixel - c;
    // Pixel y grows downward, hence the minus: straight up gives 0, right 90 and left -90.
    return glm::degrees(std::atan2(d.x, -d.y));
}
}  // namespace

void UiInput::TurnWheel(const UiLayout& layout, const glm::vec2& pixel) {
    if (!wheel_) return;
    const UiElement* e = layout.Find(wheel_->gameObject());
    if (!e) return;
    // From 170 to -170 the raw step is -340, which the loops below turn into 20.
    float now = AngleRound(*e, pixel), step = now - wheelPointer_;
    // The shorter way round, so a turn past straight down keeps adding up.
    while (step > 180) step -= 360;
    while (step < -180) step += 360;
    wheelPointer_ = now;
    float max = std::abs(wheel_->maximumSteeringAngle);
    // The sum stops at the limit while wheelPointer_ keeps following the pointer, so turning back
    // acts at once: with a maximum of 200, 190 plus 20 gives 200, and a step of -20 then gives
    // 180.
    wheelAngle_ = std::clamp(wheelAngle_ + step, -max, max);
    wheel_->Drag(wheelAngle_);
}

void UiInput::LetGo() {
    if (touch_) touch_->Release();
    touch_ = nullptr;
    if (touchButton_) touchButton_->Release();
    touchButton_ = nullptr;
    if (wheel_) wheel_->Release();
    wheel_ = nullptr;
}

void UiInput::PointerDown(const UiLayout& layout, const glm::vec2& pixel) {
    last_ = pixel;
    scale_ = layout.scale();
    Selectable* target = ControlAt(layout, pixel);
    // A press anywhere but the field being edited finishes the edit.
    if (focused_ && target != focused_.get()) Submit();
    if (!target || !target->IsInteractable()) {
        pressed_ = nullptr;
        return;
    }
    pressed_ = Ref<Selectable>(target);
    if (auto* area = dynamic_cast<TouchArea*>(target)) {
        const UiElement* e = layout.Find(area->gameObject());
        if (area->Press(e ? UiLayout::LocalFraction(*e, pixel) : glm::vec2(0.5f))) touch_ = Ref<TouchArea>(area);
    }
    if (auto* b = dynamic_cast<TouchButton*>(target); b && b->Press()) touchButton_ = Ref<TouchButton>(b);
    if (auto* w = dynamic_cast<SteeringWheelControl*>(target); w && w->Press()) {
        wheel_ = Ref<SteeringWheelControl>(w);
        const UiElement* e = layout.Find(w->gameObject());
        wheelPointer_ = e ? AngleRound(*e, pixel) : 0;
        // Starts from the wheel's present angle, so grabbing it while it turns back to the centre
        // makes no jump.
        wheelAngle_ = w->angle();
    }
    DragSlider(layout, pixel);
}

void UiInput::PointerMove(const UiLayout& layout, const glm::vec2& pixel) {
    // Pixels become UI units by the scale stored at the press: at 1.5, 30 pixels are 20 units.
    glm::vec2 delta = (pixel - last_) / std::max(scale_, 1e-6f);
    last_ = pixel;
    Selectable* over = ControlAt(layout, pixel);
    hovered_ = over ? Ref<Selectable>(over) : Ref<Selectable>();
    if (touch_) {
        const UiElement* e = layout.Find(touch_->gameObject());
        touch_->Drag(e ? UiLayout::LocalFraction(*e, pixel) : glm::vec2(0.5f), glm::vec2(delta.x, -delta.y));
    }
    TurnWheel(layout, pixel);
    DragSlider(layout, pixel);
}

void UiInput::PointerUp(const UiLayout& layout, const glm::vec2& pixel) {
    last_ = pixel;
    Selectable* was = pressed_.get();
    pressed_ = nullptr;
    LetGo();
    if (!was || ControlAt(layout, pixel) != was) return;
    if (auto* b = dynamic_cast<Button*>(was))
        b->Click();
    else if (auto* t = dynamic_cast<Toggle*>(was))
        t->Click();
    else if (auto* f = dynamic_cast<InputField*>(was))
        BeginEdit(*f);
}

void UiInput::BeginEdit(InputField& f) {
    // Pressing the field already being edited must not start over, or textBefore_ would lose the
    // text that CancelEdit restores.
    if (!f.IsInteractable() || &f == focused_.get()) return;
    if (focused_) Submit();
    focused_ = Ref<InputField>(&f);
    editText_ = textBefore_ = f.text();
}

void UiInput::Cancel() {
    pressed_ = nullptr;
    hovered_ = nullptr;
    LetGo();
}

bool UiInput::editing() const { return focused_ && focused_->IsInteractable(); }

void UiInput::TypeText(std::string_view utf8) {
    if (!editing()) return;
    std::string next = InputField::Truncate(editText_ + std::string(utf8), focused_->characterLimit);
    editText_ = next;
    focused_->SetText(editText_);
}

void UiInput::Backspace() {
    if (!editing() || editText_.empty()) return;
    // Drop the last whole character, not just its last byte.
    std::size_t i = editText_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(editText_[i]) & 0xC0) == 0x80) --i;
    // For a character stored as the bytes C3 A9, i has stepped back from A9 to C3, so both are
    // erased.
    editText_.erase(i);
    focused_->SetText(editText_);
}

void UiInput::Submit() {
    if (focused_) focused_->SubmitText(editText_);
    focused_ = nullptr;
}

void UiInput::CancelEdit() {
    if (focused_) focused_->SetText(textBefore_);
    focused_ = nullptr;
}

std::set<std::string> UiInput::heldControls() const {
    std::set<std::string> out;
    if (touch_ && touch_->isPressed() && !touch_->control.empty()) out.insert(touch_->control);
    return out;
}

}  // namespace vorn
