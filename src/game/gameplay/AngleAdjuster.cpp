/*
 * Turns an airborne car toward a landing attitude, through Adjust, which updateMode ties to one of
 * the three update callbacks. A ray down measures the height, delayBefore counts the time above
 * safeDistance, and the carDirection helper is aimed and tilted to give the target the car is
 * eased to.
 */
#include "game/gameplay/AngleAdjuster.h"

#include <algorithm>
#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"

namespace vorn {
namespace {

// Vectors too short to have a direction give 0. The clamp keeps rounding from pushing acos outside
// its domain, which would yield NaN.
float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

// Builds the rotation from right, up and forward axes; forward must not be zero, since it is
// normalised.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);  // looking straight up or down
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

glm::quat Lerp(const glm::quat& a, glm::quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation; flipping the sign takes the shorter way round.
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(a * (1 - t) + b * t);
}

}  // namespace

void AngleAdjuster::Start() {
    if (!carDirection) {
        GameObject& o = GameObject::Create("CarDirection", &transform());
        o.transform().SetLocalPosition(glm::vec3(0));
        o.transform().SetLocalEulerAngles(glm::vec3(0));
        carDirection = &o;
    }
    if (!_Rigid) _Rigid = GetComponent<Rigidbody>();
}

void AngleAdjuster::Update() {
    if (updateMode == UpdateMode::perFrame) Adjust(static_cast<float>(Time::deltaTime()));
}

void AngleAdjuster::FixedUpdate() {
    if (updateMode == UpdateMode::perPhysicsStep) Adjust(static_cast<float>(Time::fixedDeltaTime()));
}

void AngleAdjuster::LateUpdate() {
    if (updateMode == UpdateMode::afterFrame) Adjust(static_cast<float>(Time::deltaTime()));
}

void AngleAdjuster::Adjust(float dt) {
    if (!carDirection || GameManager::Instance().isFinished) return;
    Transform& dir = carDirection->transform();
    Transform& car = transform();
    // Aiming afresh wipes the tilt of the previous call, so corrections do not pile up.
    dir.LookAt(car.position() + car.forward() * 5.0f, glm::vec3(0, 1, 0));

    // The car's origin sits on the road, below it once the springs compress, and a ray that starts
    // inside the road never sees it (it would find whatever lies under the road instead): cast
    // from a little above the origin, still under the body, and measure from the origin.
    constexpr float kRayLift = 0.4f;
    RaycastHit hit;
    bool ground = Physics::Raycast(car.position() + glm::vec3(0, kRayLift, 0), {0, -1, 0}, hit, maxRayLength + kRayLift,
                                   detectionLayer);
    // A hit above the origin, possible because the ray starts higher, counts as height 0.
    if (ground) groundDistance = hit.point.y <= car.position().y ? glm::distance(car.position(), hit.point) : 0.0f;
    if (ground && groundDistance >= safeDistance) {
        if (delayBefore >= initialDelay) {
            if (_Rigid) _Rigid->constraints = kFreezeRotation;
            leftAngle = AngleBetween(car.right(), hit.normal) - 90;
            // Over flat ground with the nose 10° down, the angle is 100, forwardAngle is 8, and
            // the pitch goes from 10 to 2.
            forwardAngle = AngleBetween(dir.forward(), hit.normal) - 92;
            glm::vec3 e = dir.eulerAngles();
            e.x -= forwardAngle;
            e.z -= leftAngle;
            dir.SetEulerAngles(e);
            // Only the forward direction is carried over, so roll set on the helper does not reach
            // the car.
            targetRotation = LookRotation(dir.forward(), glm::vec3(0, 1, 0));
            // A 0.02 s step at speed 5 turns a tenth of the way; Lerp's clamp makes a very long
            // frame stop at the target.
            car.SetRotation(Lerp(car.rotation(), targetRotation, dt * adjustSpeed));
        }
        delayBefore += dt;
    } else {
        if (_Rigid) _Rigid->constraints = kFreezeNone;
        delayBefore = 0;
    }
}

}  // namespace vorn
