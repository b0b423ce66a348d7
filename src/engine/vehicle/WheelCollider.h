#pragma once
// A wheel of a vehicle: a ray-cast suspension and tyre, driven by the VehicleController above it.
//
// Its Transform is the top of the suspension (fully compressed); the wheel hangs up to
// `suspensionDistance` below it, on a spring of `suspensionSpring` newtons per unit of travel with
// `suspensionDamper` damping, and grips with the friction coefficient `frictionSlip`. Its state
// (grounded, contact, spin, compression) is the vehicle's after its last physics step. A wheel
// without a VehicleController above it does nothing.
#include <glm/glm.hpp>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"

namespace vorn {

class Collider;
class VehicleController;

struct WheelHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    Collider* collider = nullptr;  // valid for the frame
    float force = 0;  // suspension force, newtons
    float skid = 0;  // 0 gripping .. 1 sliding
};

class WheelCollider final : public Behaviour {
public:
    float radius = 0.36f;
    float suspensionDistance = 0.25f;
    float suspensionSpring = 38000;  // N per unit of travel
    float suspensionDamper = 4200;  // N per unit/s
    float frictionSlip = 1.8f;
    Ref<Transform> wheelModel;  // the visible wheel, posed every frame to spin and steer

    bool isGrounded() const { return grounded_; }
    bool GetGroundHit(WheelHit& hit) const;
    float rpm() const { return rpm_; }
    float steerAngle() const { return steerAngle_; }  // degrees, positive to the right
    float driveForce() const { return driveForce_; }  // newtons at the contact, + forward
    float brakeForce() const { return brakeForce_; }
    float compression() const { return compression_; }  // 0 hanging free .. 1 fully compressed
    glm::vec3 wheelCenter() const { return center_; }
    VehicleController* vehicle() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class VehicleController;
    bool grounded_ = false;
    WheelHit hit_;
    float rpm_ = 0;
    float steerAngle_ = 0;
    float driveForce_ = 0;
    float brakeForce_ = 0;
    float compression_ = 0;
    float spin_ = 0;  // radians
    glm::vec3 center_{0};
};

}  // namespace vorn
