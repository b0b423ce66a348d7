#pragma once
// A push button. Scene builders bind onClick to a public operation and name the object after it.
#include <functional>

#include "engine/objects/Event.h"
#include "engine/ui/Selectable.h"

namespace vorn {

class Button final : public Selectable {
public:
    Event<> onClick;

    // A press: calls the listeners when the button is interactable (see Selectable). Returns
    // whether it did. A listener that throws is logged and ends the press.
    bool Click();

    // Told of every press before its listeners run (the replay recorder watches the clicks of a
    // recorded play). One watcher at a time; empty for none.
    static inline std::function<void(Button&)> watcher;
};

}  // namespace vorn
