#pragma once
// A place on the screen the player presses and holds: the on-screen pedals, the nitro button, the
// steering wheel, the camera's drag area. The window's UI input (the mouse standing in for a touch)
// presses and releases it; game code reads the state or listens for the edges.
//
// While pressed, a named driving control ("throttle", "brake", "left", "right", "nitro") is held
// for as long as the press lasts. `dragDelta` is how far the pointer moved since the last frame in
// UI units (y up); `pointerPosition` is where it is, relative to the area's rectangle (0..1 across).
#include <glm/glm.hpp>
#include <string>

#include "engine/objects/Event.h"
#include "engine/ui/Selectable.h"

namespace vorn {

class TouchArea final : public Selectable {
public:
    std::string control;  // a driving control held while pressed; empty for none
    Event<> onPointerDown;
    Event<> onPointerUp;

    bool isPressed() const { return pressed_; }
    glm::vec2 dragDelta() const { return dragDelta_; }
    glm::vec2 pointerPosition() const { return pointer_; }

    // Input operations, called by the UI input layer (and tests). Press is refused (false) when
    // the area is not interactable; Release always ends a press.
    bool Press(const glm::vec2& at);
    void Drag(const glm::vec2& at, const glm::vec2& delta);
    void Release();

    void LateUpdate() override;  // the drag is per frame
    void OnDisable() override;  // a hidden area lets go

private:
    bool pressed_ = false;
    glm::vec2 dragDelta_{0};
    glm::vec2 pointer_{0};
};

}  // namespace vorn
