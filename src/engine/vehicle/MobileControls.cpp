/*
 * Applies the configured layout on enable and again each frame, and turns the widgets' state into
 * one VehicleInputs on request. The two halves meet in shown_, which decides whether Read takes
 * steering from the wheel or from the arrow buttons.
 */
#include "engine/vehicle/MobileControls.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/SteeringWheelControl.h"
#include "engine/ui/TouchButton.h"

namespace vorn {

void MobileControls::ShowLayout(MobileController kind) {
    shown_ = kind;
    // Any kind other than SteeringWheel falls to the touch buttons.
    bool wheel = kind == MobileController::SteeringWheel;
    if (touchButtonsLayout) touchButtonsLayout->SetActive(!wheel);
    if (steeringWheelLayout) steeringWheelLayout->SetActive(wheel);
}

void MobileControls::OnEnable() { ShowLayout(Engine::Current().vehicleSettings().mobileController); }

void MobileControls::Update() {
    // Every frame: the layouts may have been set after this was enabled, or shown by other code.
    ShowLayout(Engine::Current().vehicleSettings().mobileController);
}

VehicleInputs MobileControls::Read() const {
    VehicleInputs out;
    auto value = [](const Ref<TouchButton>& b) { return b ? b->input() : 0.0f; };
    out.throttle = value(throttleButton);
    out.brake = value(brakeButton);
    out.handbrake = value(handbrakeButton);
    if (shown_ == MobileController::SteeringWheel && steeringWheel && steeringWheel->isActiveAndEnabled()) {
        out.steer = steeringWheel->input();
        out.analogSteer = true;
    } else {
        // Also reached when the wheel layout is chosen but its wheel is unset or inactive. Both
        // arrows at 1 give 0.
        out.steer = std::clamp(value(rightButton) - value(leftButton), -1.0f, 1.0f);
    }
    return out;
}

}  // namespace vorn
