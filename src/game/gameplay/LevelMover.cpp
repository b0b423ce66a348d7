#include "game/gameplay/LevelMover.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "engine/time/Time.h"

namespace vorn {

void LevelMover::PoseAt(double seconds, glm::vec3& position, glm::quat& rot) const {
    double cycle = period > 0 ? seconds / period : 0;
    auto s = static_cast<float>(std::sin(glm::two_pi<double>() * (cycle + phase)));
    position = origin;
    rot = rotation;
    glm::vec3 a = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
    if (motion == LevelMotion::Slide)
        position += a * (amplitude * s);
    else
        rot = glm::angleAxis(glm::radians(amplitude * s), a) * rotation;
}

void LevelMover::Restart() {
    steps_ = 0;
    Place(false);
}

void LevelMover::Start() { StartRoutine(Move(), "LevelMover.Move"); }

void LevelMover::Place(bool moveBody) {
    glm::vec3 p;
    glm::quat q;
    PoseAt(static_cast<double>(steps_) * Time::kFixedStep, p, q);
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (moveBody && rb && motion == LevelMotion::Slide) Carry(*rb, p - transform().position());
    if (moveBody && rb && rb->isKinematic) {
        // Followed in the next step with the velocity of the move.
        rb->MovePosition(p);
        rb->MoveRotation(q);
    } else {
        transform().SetPositionAndRotation(p, q);
    }
}

void LevelMover::Carry(Rigidbody& body, const glm::vec3& by) {
    if (glm::length(by) < 1e-7f) return;
    // A car's wheels are rays onto ground they take for fixed: a car standing on the platform
    // rides along by the platform's own move, its speed over the platform its own.
    for (VehicleController* car : FindObjectsOfType<VehicleController>()) {
        bool onThis = false;
        for (const Ref<WheelCollider>& w :
             {car->frontLeftWheel, car->frontRightWheel, car->rearLeftWheel, car->rearRightWheel}) {
            WheelHit hit;
            if (w && w->GetGroundHit(hit) && hit.collider && hit.collider->attachedRigidbody() == &body) onThis = true;
        }
        Rigidbody* rb = car->rigidbody();
        if (onThis && rb && !rb->isKinematic) rb->SetPosition(rb->position() + by);
    }
}

Routine LevelMover::Move() {
    Restart();
    // One pose per physics step: the step count is the clock, so the motion never depends on
    // how frames fell.
    while (true) {
        co_await WaitFixedStep();
        ++steps_;
        Place(true);
    }
}

}  // namespace vorn
