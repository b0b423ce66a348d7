#pragma once
// An on/off switch. Changing the value raises onValueChanged with the new value.
#include "engine/objects/Event.h"
#include "engine/ui/Selectable.h"

namespace vorn {

class Toggle final : public Selectable {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);  // raises onValueChanged when the value changes
    void SetIsOnWithoutNotify(bool on);  // for builders restoring saved state
    // A press: flips the value when interactable; returns whether it did.
    bool Click();

private:
    bool isOn_ = false;
};

}  // namespace vorn
