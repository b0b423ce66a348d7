/*
 * Tracks one press on an area, summing its drag movement until LateUpdate clears it, and raises
 * the down and up events once per press.
 */
#include "engine/ui/TouchArea.h"

#include "engine/log/Guarded.h"

namespace vorn {

bool TouchArea::Press(const glm::vec2& at) {
    if (!IsInteractable()) return false;
    pointer_ = at;
    // A repeated press only moves the pointer.
    if (pressed_) return true;
    pressed_ = true;
    Guarded("pointer down of " + name(), [&] { onPointerDown.Invoke(); });
    return true;
}

void TouchArea::Drag(const glm::vec2& at, const glm::vec2& delta) {
    if (!pressed_) return;
    pointer_ = at;
    dragDelta_ += delta;
}

void TouchArea::Release() {
    if (!pressed_) return;
    // Cleared before the event, so a listener that calls Release again returns at once.
    pressed_ = false;
    dragDelta_ = glm::vec2(0);
    Guarded("pointer up of " + name(), [&] { onPointerUp.Invoke(); });
}

void TouchArea::LateUpdate() { dragDelta_ = glm::vec2(0); }

void TouchArea::OnDisable() { Release(); }

}  // namespace vorn
