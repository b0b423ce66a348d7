#pragma once
// An on-screen steering wheel. The player grabs it (Press), turns it (Drag, to an angle in
// degrees, clockwise positive, held within ±maximumSteeringAngle) and lets go (Release); let go,
// it turns back to the centre at returnSpeed degrees per second of real time. input() is the
// angle over the maximum, −1..1. Its object is turned to the angle each frame, so it is drawn
// as turned.
#include "engine/ui/Selectable.h"

namespace vorn {

class SteeringWheelControl final : public Selectable {
public:
    float maximumSteeringAngle = 200;
    float returnSpeed = 400;

    bool pressed() const { return pressed_; }
    float angle() const { return angle_; }
    float input() const;
    bool Press();
    bool Drag(float angleDegrees);
    bool Release();

    void Update() override;
    void OnDisable() override;

private:
    bool pressed_ = false;
    float angle_ = 0;
};

}  // namespace vorn
