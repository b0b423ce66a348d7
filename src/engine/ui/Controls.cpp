// Operations of the UI controls: button, toggle, slider, input field.
#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/log/Guarded.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace vorn {

// ---- button ---------------------------------------------------------------------------------

bool Button::Click() {
    // Tested before the watcher runs, so a refused press is neither recorded nor raised.
    if (!IsInteractable()) return false;
    if (watcher) watcher(*this);
    Guarded("click of " + name(), [&] { onClick.Invoke(); });
    return true;
}

// ---- toggle ---------------------------------------------------------------------------------

void Toggle::SetIsOn(bool on) {
    // Setting the current state again ends here with no event, so a listener that sets the same
    // value back does not loop.
    if (on == isOn_) return;
    // Stored before the event, so listeners that read the toggle see the new state.
    isOn_ = on;
    Guarded("value change of toggle " + name(), [&] { onValueChanged.Invoke(on); });
}

void Toggle::SetIsOnWithoutNotify(bool on) { isOn_ = on; }

bool Toggle::Click() {
    if (!IsInteractable()) return false;
    SetIsOn(!isOn_);
    return true;
}

// ---- slider ---------------------------------------------------------------------------------

float Slider::Constrain(float v) const {
    // The two bounds may be given in either order: minValue 10 and maxValue 0 yield lo 0 and hi
    // 10. std::clamp needs lo not above hi, otherwise its behaviour is undefined.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

bool Slider::Accept(float v) const {
    // NaN has to be stopped here because std::clamp would pass it through, and it compares unequal
    // to everything. Infinities are accepted and end up at a bound.
    if (!std::isnan(v)) return true;
    Engine::Current().log.Warning("slider " + name() + ": value is not a number; ignored");
    return false;
}

float Slider::value() const { return Constrain(value_); }

void Slider::SetValue(float v) {
    if (!Accept(v)) return;
    // Compares against the value as read within the present range, not the raw stored one. With 8
    // stored and maxValue lowered to 5, SetValue(5) stores 5 but raises nothing, since readers
    // already saw 5.
    float before = value();
    value_ = Constrain(v);
    if (value_ != before) {
        float now = value_;
        Guarded("value change of slider " + name(), [&] { onValueChanged.Invoke(now); });
    }
}

void Slider::SetValueWithoutNotify(float v) {
    if (Accept(v)) value_ = Constrain(v);
}

float Slider::normalizedValue() const {
    float span = maxValue - minValue;
    // Avoids dividing by zero when both bounds are equal.
    if (span == 0) return 0;
    // Works for a reversed range too: from 10 to 0, value 7.5 gives (7.5 - 10) / -10 = 0.25.
    return std::clamp((value() - minValue) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    if (!Accept(t)) return;
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

bool Slider::Drag(float v) {
    if (!IsInteractable()) return false;
    SetValue(v);
    return true;
}

// ---- input field ----------------------------------------------------------------------------

std::size_t InputField::CountCharacters(std::string_view s) {
    // Every byte that is not a UTF-8 continuation byte starts a character.
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string InputField::Truncate(std::string_view s, int limit) {
    if (limit <= 0) return std::string(s);
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        // The limit is tested at the start of the next character, so the cut falls after the last
        // kept character's continuation bytes. "aéb" with limit 2 stops at byte 3 and keeps "aé"
        // whole.
        if (seen == static_cast<std::size_t>(limit)) return std::string(s.substr(0, i));
        ++seen;
    }
    return std::string(s);
}

int InputField::Limit() const {
    if (characterLimit < 0) {
        Engine::Current().log.Warning("input field " + name() + ": character limit " + std::to_string(characterLimit) +
                                      " is negative; no limit applied");
        // Zero is what Truncate takes as no limit.
        return 0;
    }
    return characterLimit;
}

void InputField::SetText(std::string_view s) {
    std::string next = Truncate(s, Limit());
    // Compared after the cut: with limit 3 and text "abc", setting "abcd" changes nothing and
    // raises no event.
    if (next == text_) return;
    text_ = std::move(next);
    // Listeners are handed a copy, so one that calls SetText again does not alter the string being
    // reported.
    std::string copy = text_;
    Guarded("value change of input field " + name(), [&] { onValueChanged.Invoke(copy); });
}

void InputField::SetTextWithoutNotify(std::string_view s) { text_ = Truncate(s, Limit()); }

bool InputField::SubmitText(std::string_view s) {
    if (!IsInteractable()) return false;
    SetText(s);
    // Read back after SetText, so it holds the cut text and anything a change listener set.
    // onEndEdit is raised even when the text stayed the same.
    std::string copy = text_;
    Guarded("end of edit of input field " + name(), [&] { onEndEdit.Invoke(copy); });
    return true;
}

}  // namespace vorn
