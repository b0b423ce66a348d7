/*
 * Collision callbacks gather flags between physics steps, Sample folds them with the body, wheel
 * and game state into one StuntSample and clears them, and FixedUpdate passes that sample to the
 * detector. A flight the detector returns updates the local statistics first and then goes to the
 * board, if there is one. Sample consumes what it reads, so it must run once per step.
 */
#include "game/gameplay/StuntTracker.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/core/GameManager.h"
#include "game/gameplay/StuntBoard.h"
#include "game/gameplay/VehicleManager.h"

namespace vorn {

void StuntTracker::Start() {
    if (!board) board = FindObjectOfType<StuntBoard>();
    // SetRules replaces the whole detector, so rules belong here, before the first step, and not
    // in the middle of a flight.
    if (board) SetRules(board->rules);
    body_ = GetComponent<Rigidbody>();
    vehicle_ = GetComponent<VehicleController>();
    manager_ = GetComponent<VehicleManager>();
}

void StuntTracker::OnCollisionEnter(Collision& collision) {
    if (collision.collider && collision.collider->isTrigger) return;
    touched_ = true;
    // Or-ed in, so a later contact with something else in the same step does not erase a hurdle
    // hit.
    hurdle_ |= collision.CompareTag("Hurdle");
    // With several collisions in a step the last one that has contacts sets the normal.
    if (!collision.contacts.empty()) touchNormal_ = collision.contacts.front().normal;
}

StuntSample StuntTracker::Sample() {
    StuntSample s;
    s.dt = static_cast<float>(Time::fixedDeltaTime());
    Rigidbody* body = body_.get();
    s.rotation = transform().rotation();
    if (body) {
        glm::vec3 w = body->angularVelocity();
        // World axes the constraints hold: code turns the body there, not physics.
        if (body->constraints & kFreezeRotationX) w.x = 0;
        if (body->constraints & kFreezeRotationY) w.y = 0;
        if (body->constraints & kFreezeRotationZ) w.z = 0;
        s.angularVelocity = w;
    }
    if (VehicleController* car = vehicle_.get()) {
        // The wheel list is rebuilt only when structureCount has changed. The separate flag forces
        // the first search, since the count alone could match the initial 0.
        if (!wheelsFound_ || wheelsFoundAt_ != GameObject::structureCount()) {
            wheels_.clear();
            for (WheelCollider* w : car->allWheelColliders()) wheels_.emplace_back(w);
            wheelsFound_ = true;
            wheelsFoundAt_ = GameObject::structureCount();
        }
    }
    s.wheels = 0;
    glm::vec3 normal(0);
    for (auto& r : wheels_) {
        WheelCollider* w = r.get();
        if (!w) continue;
        ++s.wheels;
        WheelHit hit;
        if (w->isGrounded()) {
            ++s.wheelsGrounded;
            if (w->GetGroundHit(hit)) normal += hit.normal;
        }
    }
    s.bodyTouched = touched_;
    // The normals are summed, not averaged, so only the direction matters. The wheels take
    // precedence over the body's contact; with neither, the sample keeps its default normal.
    if (glm::length(normal) > 1e-6f)
        s.groundNormal = normal;
    else if (touched_)
        s.groundNormal = touchNormal_;
    const VehicleManager* vm = manager_.get();
    const VehicleController* car = vehicle_.get();
    bool stopped = hurdle_ || (vm && vm->isDead) || GameManager::Instance().isFinished || (car && !car->canControl);
    // After a stop the car is put back (a revive drops it onto the road): it must stand on its
    // wheels again before anything takes off.
    if (stopped) waitForGround_ = true;
    // One grounded wheel is enough. A car revived in the air stays a hazard until the first step
    // with a wheel down, and that very step already counts as free.
    if (waitForGround_ && !stopped && s.wheelsGrounded > 0) waitForGround_ = false;
    s.hazard = stopped || waitForGround_;
    // Cleared after use, so a contact is reported in one sample only.
    touched_ = false;
    hurdle_ = false;
    return s;
}

void StuntTracker::FixedUpdate() {
    if (!body_ || !vehicle_) return;
    StuntSample s = Sample();
    std::optional<StuntFlight> flight = detector_.Step(s);
    // The detector sees the hazard sample first; the reset then drops a flight it still holds.
    if (s.hazard && detector_.phase() != StuntDetector::Phase::Ground) detector_.Reset();
    if (!flight) return;
    last_ = flight;
    ++flights_;
    longestAir_ = std::max(longestAir_, flight->airTime);
    totalAir_ += flight->airTime;
    if (StuntBoard* b = board.get()) b->OnStunt(*flight);
}

}  // namespace vorn
