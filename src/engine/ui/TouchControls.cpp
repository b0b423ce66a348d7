// Operations of the held controls: touch button, steering wheel, touch-drag area.
#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/log/Guarded.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/SteeringWheelControl.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchDragArea.h"

namespace vorn {

// ---- touch button ---------------------------------------------------------------------------

bool TouchButton::Press() {
    if (!IsInteractable()) return false;
    // Already held: reports success without raising onDown again.
    if (pressed_) return true;
    // Set before the event, so a listener sees the button as pressed and a nested Press does not
    // raise onDown twice.
    pressed_ = true;
    Guarded("press of " + name(), [&] { onDown.Invoke(); });
    return true;
}

bool TouchButton::Release() {
    // Interactability is not checked here, so a button blocked while held can still be let go.
    if (!pressed_) return false;
    pressed_ = false;
    Guarded("release of " + name(), [&] { onUp.Invoke(); });
    return true;
}

void TouchButton::OnDisable() { Release(); }

// ---- steering wheel -------------------------------------------------------------------------

float SteeringWheelControl::input() const {
    if (!isActiveAndEnabled()) return 0;
    // The floor of 1 avoids dividing by zero when the maximum is 0. With a maximum of 200, an
    // angle of 50 gives 0.25.
    float max = std::max(1.0f, std::abs(maximumSteeringAngle));
    return std::clamp(angle_ / max, -1.0f, 1.0f);
}

bool SteeringWheelControl::Press() {
    if (!IsInteractable()) return false;
    pressed_ = true;
    return true;
}

bool SteeringWheelControl::Drag(float degrees) {
    // std::clamp lets NaN through, so a non-finite angle has to be stopped before it reaches
    // angle_.
    if (!pressed_ || !IsInteractable() || !std::isfinite(degrees)) return false;
    float max = std::abs(maximumSteeringAngle);
    angle_ = std::clamp(degrees, -max, max);
    return true;
}

bool SteeringWheelControl::Release() {
    if (!pressed_) return false;
    // The angle stays as it is; Update then brings it back to the centre.
    pressed_ = false;
    return true;
}

void SteeringWheelControl::Update() {
    if (!pressed_ && angle_ != 0) {
        // At 400 degrees per second, a frame of 0.02 s gives a step of 8. A negative returnSpeed
        // counts as 0 and leaves the wheel where it is.
        float step = std::max(0.0f, returnSpeed) * static_cast<float>(Engine::Current().time.UnscaledDeltaTime());
        // Bounding at 0 keeps the last step from swinging past the centre: 5 - 8 becomes 0, not
        // -3.
        angle_ = angle_ > 0 ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step);
    }
    // The wheel is drawn turned as far as it is (UI turns are counter-clockwise).
    glm::vec3 e = transform().localEulerAngles();
    transform().SetLocalEulerAngles({e.x, e.y, -angle_});
}

void SteeringWheelControl::OnDisable() {
    // Centres the wheel at once instead of turning it back gradually.
    pressed_ = false;
    angle_ = 0;
}

// ---- touch-drag area ------------------------------------------------------------------------

bool TouchDragArea::Press() {
    if (!IsInteractable()) return false;
    pressed_ = true;
    return true;
}

bool TouchDragArea::Drag(const glm::vec2& delta) {
    if (!pressed_ || !IsInteractable() || !std::isfinite(delta.x) || !std::isfinite(delta.y)) return false;
    delta_ += delta;
    return true;
}

bool TouchDragArea::Release() {
    if (!pressed_) return false;
    // delta_ is kept, so movement gathered before the release can still be read.
    pressed_ = false;
    return true;
}

glm::vec2 TouchDragArea::TakeDelta() {
    glm::vec2 d = delta_;
    // Several drags may add up between reads; emptying the sum hands each movement out once.
    delta_ = glm::vec2(0);
    return d;
}

void TouchDragArea::OnDisable() {
    pressed_ = false;
    delta_ = glm::vec2(0);
}

}  // namespace vorn
