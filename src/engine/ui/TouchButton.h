#pragma once
// A control held down by a touch or the mouse (pedals, steering arrows, nitro): pressed while
// held. Press and Release are the player's input (the window's UI layer calls them); they apply
// only while the control is interactable. onDown and onUp fire on each change; hiding or
// disabling a held button releases it.
#include "engine/objects/Event.h"
#include "engine/ui/Selectable.h"

namespace vorn {

class TouchButton final : public Selectable {
public:
    Event<> onDown;
    Event<> onUp;

    bool pressed() const { return pressed_; }
    // 1 while pressed and interactable, else 0.
    float input() const { return pressed_ && IsInteractable() ? 1.0f : 0.0f; }
    bool Press();
    bool Release();

    void OnDisable() override;

private:
    bool pressed_ = false;
};

}  // namespace vorn
