#pragma once
// Base of the controls a player operates (buttons, toggles, sliders, input fields).
//
// A control takes input only when it is interactable itself, allowed by its canvas groups, its
// behaviour is enabled, its object is active in the hierarchy and not about to be destroyed. Input
// arrives through the controls' operations (Click, SubmitText, ...), which the window's UI layer and
// the script runner call alike; setters called from code are not input and always apply.
#include "engine/objects/Behaviour.h"

namespace vorn {

class Selectable : public Behaviour {
public:
    bool interactable = true;
    // Where keyboard and controller focus starts on its screen or pop-up (UiFocus).
    bool focusFirst = false;

    // Whether a player could operate it right now.
    bool IsInteractable() const;
};

}  // namespace vorn
