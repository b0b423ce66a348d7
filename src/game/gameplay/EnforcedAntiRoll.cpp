#include "game/gameplay/EnforcedAntiRoll.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/log/Log.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"

namespace vorn {
namespace {

constexpr float kGravity = 9.81f;

float AntiRollAngle(const glm::vec3& a, const glm::vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0;
    float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

// Shortest signed turn from `from` to `to`, degrees.
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// A turn capped at under a degree a frame could never right a tipped car in one flight, so the
// turn covers that fraction of the remaining angle instead.
glm::quat TurnToward(const glm::quat& from, const glm::quat& to, float fraction) {
    float dot = std::min(std::abs(glm::dot(from, to)), 1.0f);
    if (2.0f * std::acos(dot) <= 1e-6f) return from;
    return glm::normalize(glm::slerp(from, to, fraction));
}

}  // namespace

void EnforcedAntiRoll::Start() {
    if (!playerCar) playerCar = GetComponent<VehicleController>();
}

bool EnforcedAntiRoll::IsInAir() const {
    VehicleController* car = playerCar.get();
    if (!car) return true;
    // Asked every frame: the walk over the car's children is made again only when the objects changed.
    if (wheelsOf_.get() != car || wheelsFoundAt_ != GameObject::structureCount()) {
        wheels_.clear();
        for (WheelCollider* w : car->allWheelColliders()) wheels_.emplace_back(w);
        wheelsOf_ = car;
        wheelsFoundAt_ = GameObject::structureCount();
    }
    for (auto& r : wheels_)
        if (WheelCollider* w = r.get(); w && w->isGrounded()) return false;
    return true;
}

void EnforcedAntiRoll::FixRotation() {
    if (fixAutomatically) {
        Log::info("Fixing automatically");
        return;
    }
    if (!fixingRot) BeginFix();
}

void EnforcedAntiRoll::BeginFix() {
    // Set before the routine's first wait so a second call in the same frame starts nothing.
    fixingRot = true;
    StartRoutine(FixRotationCoroutine(), "FixRotationCoroutine");
}

void EnforcedAntiRoll::Update() {
    float dt = static_cast<float>(Time::deltaTime());
    if (IsInAir()) {
        airTime += dt;
        lastAirTime = airTime;
    } else {
        airTime = 0;
        if (fixingRot) {
            fixingRot = false;
            StopAllRoutines();
        }
    }
    if (fixAutomatically && airTime > airTimeRequiredForActivation && !fixingRot) {
        float pitch = transform().eulerAngles().x;
        if (pitch > 10.0f && pitch < 350.0f) BeginFix();
    }
}

Routine EnforcedAntiRoll::FixRotationCoroutine() {
    fixingRot = true;
    float elapsedTime = 0;
    Rigidbody* body = playerCar ? playerCar->rigidbody() : nullptr;
    float timeToLand = body ? 2.0f * glm::length(body->velocity()) / kGravity : 0.0f;
    while (elapsedTime < timeToLand) {
        // The car may go away between frames; the references are taken afresh each time.
        VehicleController* car = playerCar.get();
        body = car ? car->rigidbody() : nullptr;
        if (!car || !body) break;
        body->SetAngularVelocity(glm::vec3(0));

        Transform& t = transform();
        glm::vec3 euler = t.eulerAngles();
        float targetPitch = euler.x, targetRoll = euler.z;
        WheelCollider* fl = car->frontLeftWheel.get();
        WheelCollider* rl = car->rearLeftWheel.get();
        float h = 0;
        if (fl) h += std::abs(fl->transform().localPosition().y) * 0.5f + fl->radius + fl->suspensionDistance;
        if (rl) h += std::abs(rl->transform().localPosition().y) * 0.5f;
        glm::vec3 p = t.position();
        RaycastHit hit;
        if (Physics::Raycast({p.x, p.y - h, p.z}, {0, -1, 0}, hit, 100.0f, groundLayer)) {
            timeToLand = std::sqrt(2.0f * hit.distance / kGravity);
            glm::vec3 n = glm::normalize(hit.normal);
            glm::vec3 ahead = p + t.forward() * 100.0f;
            glm::vec3 flat = glm::vec3(ahead.x, p.y, ahead.z) - p;
            targetPitch = 90.0f - AntiRollAngle(flat, n);
            targetRoll = AntiRollAngle(n, t.right()) - 90.0f;
        }
        // A landing estimate of 0 (already at the ground) means the full correction now.
        float frac = timeToLand > 0 ? std::clamp(elapsedTime / timeToLand, 0.0f, 1.0f) : 1.0f;
        float newPitch = euler.x + frac * DeltaAngle(euler.x, targetPitch);
        float newRoll = euler.z + frac * DeltaAngle(euler.z, targetRoll);
        glm::quat target = Transform::FromEuler({newPitch, euler.y, newRoll});
        t.SetRotation(TurnToward(t.rotation(), target, frac));

        elapsedTime += static_cast<float>(Time::deltaTime());
        co_await WaitEndOfFrame();
    }
    fixingRot = false;
    if (playerCar)
        if (Rigidbody* b = playerCar->rigidbody()) b->SetAngularVelocity(glm::vec3(0));
}

}  // namespace vorn
