#pragma once
// A push button. Scene builders bind onClick to a public operation and name the object after it.
#include "engine/objects/Event.h"
#include "engine/ui/Selectable.h"

namespace vorn {

class Button final : public Selectable {
public:
    Event<> onClick;

    // A press: calls the listeners when the button is interactable (see Selectable). Returns
    // whether it did. A listener that throws is logged and ends the press.
    bool Click();
};

}  // namespace vorn
