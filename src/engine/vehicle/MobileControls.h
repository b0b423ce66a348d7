#pragma once
// The on-screen driving controls. Shows the layout the vehicle settings choose (touch buttons,
// or a steering wheel) and hides the other; reports what the visible controls ask for. Controls
// of a hidden layout are released, so they ask for nothing.
#include "engine/objects/Behaviour.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "engine/vehicle/VehicleInputs.h"
#include "engine/vehicle/VehicleSettings.h"

namespace vorn {

class SteeringWheelControl;
class TouchButton;

class MobileControls final : public Behaviour {
public:
    Ref<GameObject> touchButtonsLayout;
    Ref<GameObject> steeringWheelLayout;
    Ref<TouchButton> throttleButton;
    Ref<TouchButton> brakeButton;
    Ref<TouchButton> leftButton;
    Ref<TouchButton> rightButton;
    Ref<TouchButton> handbrakeButton;
    Ref<SteeringWheelControl> steeringWheel;

    // The layout shown (as of the last frame or ShowLayout).
    MobileController shownLayout() const { return shown_; }
    void ShowLayout(MobileController kind);
    VehicleInputs Read() const;

    void OnEnable() override;
    void Update() override;

private:
    MobileController shown_ = MobileController::TouchScreen;
};

}  // namespace vorn
