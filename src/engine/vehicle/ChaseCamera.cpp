#include "engine/vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/TouchDragArea.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSettings.h"

namespace vorn {

namespace {

constexpr float kSnapDistance = 40;
constexpr float kTrailSpacing = 0.5f;  // units between the remembered points of the car's way
constexpr std::size_t kTrailSamples = 64;  // enough way for the farthest the camera stands back
constexpr float kAirGrace = 0.4f;  // seconds off the wheels before the view leaves the road's frame
const glm::vec3 kWorldUp(0, 1, 0);

// The car as it is drawn this frame, between its last two physics steps: following the stepped
// pose would jerk the view at every frame that saw no step or two.
struct CarPose {
    glm::vec3 position{0};
    glm::vec3 forward{0, 0, 1};
    glm::vec3 up{0, 1, 0};
};

CarPose DrawnPoseOf(const VehicleController& car) {
    CarPose pose{car.transform().position(), car.transform().forward(), car.transform().up()};
    Engine& e = Engine::Current();
    PhysicsWorld* physics = e.physicsIfMade();
    Rigidbody* body = car.rigidbody();
    if (!physics || !body) return pose;
    glm::vec3 p;
    glm::quat q;
    if (physics->DrawnPose(*body, static_cast<float>(e.time.StepFraction()), p, q))
        pose = {p, q * glm::vec3(0, 0, 1), q * glm::vec3(0, 1, 0)};
    return pose;
}

// Brings an angle into -180 up to but not including 180. fmod keeps the sign, hence the
// correction: -190 gives -10, then 350, then 170.
float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

// Critically damped follow, frame-rate independent.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    return target + (change + temp) * e;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt) {
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, dt);
    return out;
}

glm::quat ChaseLookRotation(const glm::vec3& forward, glm::vec3 up) {
    glm::vec3 f = glm::length(forward) > 1e-5f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    if (std::abs(glm::dot(f, up)) > 0.999f) up = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    glm::vec3 r = glm::normalize(glm::cross(up, f));
    glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

float ChaseSmoothstep(float from, float to, float x) {
    float t = std::clamp((x - from) / std::max(to - from, 1e-4f), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

Camera* ChaseCamera::camera() const { return camera_.get(); }
Transform* ChaseCamera::pivot() const { return pivot_.get(); }

// Can be null when no car is set and no player is active, so callers check it.
VehicleController* ChaseCamera::target() const {
    if (playerCar) return playerCar.get();
    return VehicleController::ActivePlayer();
}

void ChaseCamera::Awake() {
    // A rig that already has a "Pivot" child or a camera keeps them; only what is absent gets
    // created.
    Transform* p = transform().Find("Pivot");
    if (!p) {
        GameObject& o = GameObject::Create("Pivot", &transform());
        p = &o.transform();
    }
    pivot_ = p;
    Camera* cam = GetComponentInChildren<Camera>(true);
    if (!cam) {
        GameObject& o = GameObject::Create("Camera", p);
        o.tag = Camera::kMainCameraTag;
        cam = o.AddComponent<Camera>();
    }
    camera_ = cam;
    pivotFromPosition_ = pivotToPosition_ = p->localPosition();
    pivotFromRotation_ = pivotToRotation_ = p->localRotation();
}

void ChaseCamera::SetPivot(const glm::vec3& localPosition, const glm::quat& localRotation) {
    if (!pivot_) return;
    // Starting from the pose of this moment lets a switch made in mid-swing carry on without a
    // jump.
    pivotFromPosition_ = pivot_->localPosition();
    pivotFromRotation_ = pivot_->localRotation();
    pivotToPosition_ = localPosition;
    pivotToRotation_ = glm::normalize(localRotation);
    pivotBlend_ = pivotSwitchTime > 0 ? 0.0f : 1.0f;
    if (pivotBlend_ >= 1) {
        pivot_->SetLocalPosition(pivotToPosition_);
        pivot_->SetLocalRotation(pivotToRotation_);
    }
}

void ChaseCamera::AutoRotate(float speed) {
    // A NaN would stay in orbitAngleOffset for good, since each later value builds on the last.
    if (!std::isfinite(speed)) return;
    float dt = static_cast<float>(Engine::Current().time.UnscaledDeltaTime());
    orbitAngleOffset = WrapDegrees(orbitAngleOffset + speed * dt);
    rotatedThisFrame_ = true;
}

glm::vec3 ChaseCamera::DesiredPosition(const VehicleController& car, float& fov) const {
    const CarPose ct = DrawnPoseOf(car);
    float speed = car.speed();
    float d = distance * (1.0f + speed / 500.0f);
    float yaw = glm::radians(yaw_ + orbitAngleOffset);
    float pitch = glm::radians(std::clamp(tilt_ + orbitPitch, -30.0f, 75.0f));
    glm::vec3 back(-std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch));
    fov = useFixedFieldOfView ? fixedFieldOfView
                              : minFieldOfView +
            (maxFieldOfView - minFieldOfView) * std::clamp(speed / std::max(1.0f, car.maxspeed), 0.0f, 1.0f);
    glm::vec3 level = ct.position + glm::vec3(0, height, 0) + back * d;
    if (roadFrame_ <= 0) return level;
    // Turned with the road: above the way the car came, along the road's up there, which inside a
    // loop is towards its middle, on the side the car drives on.
    glm::vec3 upThere;
    glm::vec3 behind = Behind(d, ct.position, ct.forward, upThere);
    return glm::mix(level, behind + upThere * height, roadFrame_);
}

void ChaseCamera::Remember(const glm::vec3& position, const glm::vec3& up) {
    if (!trail_.empty() && glm::distance(trail_.front().position, position) < kTrailSpacing) return;
    trail_.push_front({position, up});
    while (trail_.size() > kTrailSamples) trail_.pop_back();
}

glm::vec3 ChaseCamera::Behind(float back, const glm::vec3& carPosition, const glm::vec3& carForward,
                              glm::vec3& upThere) const {
    glm::vec3 at = carPosition;
    upThere = carUp_;
    float left = back;
    for (const TrailSample& s : trail_) {
        float step = glm::distance(at, s.position);
        if (step >= left && step > 1e-5f) {
            float t = left / step;
            glm::vec3 u = glm::mix(upThere, s.up, t);
            if (glm::length(u) > 1e-4f) upThere = glm::normalize(u);
            return glm::mix(at, s.position, t);
        }
        left -= step;
        at = s.position;
        upThere = s.up;
    }
    // Not that much way yet (just placed): on along the way's last stretch, or straight back.
    glm::vec3 dir = -carForward;
    if (trail_.size() >= 2) {
        glm::vec3 d = trail_[trail_.size() - 1].position - trail_[trail_.size() - 2].position;
        if (glm::length(d) > 1e-4f) dir = glm::normalize(d);
    }
    return at + dir * left;
}

void ChaseCamera::UpdateRoadFrame(const glm::vec3& carUp, bool onWheels, float dt) {
    airborne_ = onWheels ? 0 : airborne_ + dt;
    if (dt > 0) {
        glm::vec3 u = carUp_ + (carUp - carUp_) * (1.0f - std::exp(-dt / 0.1f));
        carUp_ = glm::length(u) > 1e-3f ? glm::normalize(u) : carUp;
    } else {
        carUp_ = carUp;
    }
    float lean = glm::degrees(std::acos(std::clamp(glm::dot(carUp_, kWorldUp), -1.0f, 1.0f)));
    float wanted = airborne_ < kAirGrace ? ChaseSmoothstep(roadFrameFrom, roadFrameFull, lean) : 0.0f;
    roadFrame_ =
        dt > 0 ? roadFrame_ + (wanted - roadFrame_) * (1.0f - std::exp(-dt / std::max(roadFrameTime, 1e-3f))) : wanted;
    if (roadFrame_ < 1e-3f) roadFrame_ = 0;
    // The vertical turned towards the car's up by that much. Upside down the axis is the last one
    // it had, so that the view never flips over the top.
    glm::vec3 axis = glm::cross(kWorldUp, carUp_);
    if (glm::length(axis) > 0.05f) tiltAxis_ = glm::normalize(axis);
    up_ = glm::angleAxis(glm::radians(lean) * roadFrame_, tiltAxis_) * kWorldUp;
}

// Ahead of the car along its nose while the wheels are down (down a slope the view dips with the
// road), along the camera's own heading in the air or nose up or down; turned with the road,
// along the nose.
glm::vec3 ChaseCamera::LookPoint(const VehicleController& car) const {
    const CarPose ct = DrawnPoseOf(car);
    glm::vec3 ahead = ct.forward;
    float yaw = glm::radians(yaw_);
    glm::vec3 heading(std::sin(yaw), 0, std::cos(yaw));
    if (!car.isGrounded()) {
        ahead = heading;
    } else {
        // Going steeper the aim slides over to the heading, rather than jumping there.
        float k = ChaseSmoothstep(0.55f, 0.85f, std::abs(ahead.y));
        glm::vec3 mixed = glm::mix(ahead, heading, k);
        ahead = glm::length(mixed) > 1e-3f ? glm::normalize(mixed) : heading;
    }
    glm::vec3 level = ct.position + glm::vec3(0, lookHeight, 0) + ahead * lookAhead;
    if (roadFrame_ <= 0) return level;
    return glm::mix(level, ct.position + up_ * lookHeight + ct.forward * lookAhead, roadFrame_);
}

void ChaseCamera::Place(const glm::vec3& position, const VehicleController& car, float dt) {
    glm::vec3 look = LookPoint(car);
    glm::vec3 at = position;
    if (avoidObstacles) {
        // Pull in before a wall between the car and the camera: at once, so that the wall never
        // hides the car, then back out gently, so that a ray grazing the road does not shake it.
        glm::vec3 from = DrawnPoseOf(car).position + up_ * lookHeight;
        glm::vec3 dir = at - from;
        float len = glm::length(dir);
        RaycastHit hit;
        float free = len;
        if (len > 0.5f &&
            Engine::Current().physics().Raycast(from, dir, hit, len, obstacleLayers, QueryTriggerInteraction::Ignore,
                                                car.rigidbody()))
            free = std::max(0.5f, hit.distance - 0.3f);
        if (pull_ < 0 || free <= pull_)
            pull_ = free;
        else
            pull_ += (free - pull_) * (1.0f - std::exp(-std::max(dt, 0.0f) / 0.4f));
        if (pull_ >= len - 1e-3f)
            pull_ = -1;
        else if (len > 1e-4f)
            at = from + dir / len * pull_;
    }
    transform().SetPositionAndRotation(at, ChaseLookRotation(look - at, up_));
}

void ChaseCamera::SnapToTarget() {
    VehicleController* car = target();
    if (!car) return;
    const CarPose drawn = DrawnPoseOf(*car);
    glm::vec3 f = drawn.forward;
    if (f.x * f.x + f.z * f.z > 0.01f) yaw_ = glm::degrees(std::atan2(f.x, f.z));
    yawVelocity_ = 0;
    tilt_ = 0;
    trail_.clear();
    airborne_ = 0;
    UpdateRoadFrame(drawn.up, car->isGrounded(), 0);
    Remember(drawn.position, drawn.up);
    float fov = 0;
    position_ = DesiredPosition(*car, fov);
    velocity_ = glm::vec3(0);
    lastTarget_ = drawn.position;
    placed_ = true;
    pull_ = -1;
    Place(position_, *car, 0);
    if (camera_) camera_->fieldOfView = fov;
}

void ChaseCamera::LateUpdate() {
    Engine& e = Engine::Current();
    bool rotated = rotatedThisFrame_;
    rotatedThisFrame_ = false;
    if (e.vehicleSettings().Halted()) return;
    float real = static_cast<float>(e.time.UnscaledDeltaTime());

    // The pivot swings in real time, so that it also swings in slow motion.
    if (pivot_ && pivotBlend_ < 1) {
        pivotBlend_ = std::min(1.0f, pivotBlend_ + real / std::max(pivotSwitchTime, 1e-4f));
        float t = pivotBlend_ * pivotBlend_ * (3 - 2 * pivotBlend_);
        pivot_->SetLocalPosition(glm::mix(pivotFromPosition_, pivotToPosition_, t));
        pivot_->SetLocalRotation(glm::slerp(pivotFromRotation_, pivotToRotation_, t));
    }

    VehicleController* car = target();
    if (!car) return;
    const CarPose ct = DrawnPoseOf(*car);
    glm::vec3 p = ct.position;
    // Coming back on (the intro's hand-over, the end of a cut-away), the view starts behind the
    // car looking along the road, wherever it was left or turned meanwhile.
    bool viewing = camera_ && camera_->isActiveAndEnabled();
    bool cameBack = viewing && !viewing_;
    viewing_ = viewing;
    if (cameBack) {
        orbitAngleOffset = 0;
        orbitPitch = 0;
    }
    if (!placed_ || cameBack || glm::distance(p, lastTarget_) > kSnapDistance) {
        SnapToTarget();
        return;
    }
    lastTarget_ = p;
    float dt = static_cast<float>(e.time.DeltaTime());
    if (dt > 0) {
        Remember(p, ct.up);
        UpdateRoadFrame(ct.up, car->isGrounded(), dt);
    }

    // Orbit: drags turn it; untouched for a while, it swings back behind a moving car.
    bool dragging = dragArea && dragArea->pressed();
    if (dragArea) {
        glm::vec2 d = dragArea->TakeDelta();
        orbitAngleOffset = WrapDegrees(orbitAngleOffset + d.x * dragSensitivity);
        orbitPitch = std::clamp(orbitPitch - d.y * dragSensitivity, -15.0f, 60.0f);
    }
    if (dragging || rotated)
        idle_ = 0;
    else
        idle_ += real;
    if (!dragging && !rotated && idle_ >= orbitReturnDelay && car->speed() > 5) {
        float step = orbitReturnSpeed * real;
        orbitAngleOffset =
            std::abs(orbitAngleOffset) <= step ? 0 : orbitAngleOffset - std::copysign(step, orbitAngleOffset);
        orbitPitch = std::abs(orbitPitch) <= step ? 0 : orbitPitch - std::copysign(step, orbitPitch);
    }
    if (dt <= 0) {
        Place(position_, *car, 0);
        return;
    }

    // Heading: the car's, lagging; in the air, pointing up or down, or upside down over the top of
    // a loop (where its nose points back the way it came), it holds.
    bool grounded = car->isGrounded();
    glm::vec3 f = ct.forward;
    float flat = std::sqrt(f.x * f.x + f.z * f.z);
    if (grounded && flat > 0.5f && carUp_.y > 0.2f) {
        float wanted = glm::degrees(std::atan2(f.x, f.z));
        float target = yaw_ + WrapDegrees(wanted - yaw_);
        yaw_ = WrapDegrees(SmoothDamp(yaw_, target, yawVelocity_, headingSmoothTime, dt));
    } else {
        yawVelocity_ *= std::max(0.0f, 1.0f - 2.0f * dt);
        yaw_ = WrapDegrees(yaw_ + yawVelocity_ * dt * 0.5f);
    }
    // Tilt: half the car's slope on the ground (behind and below it up a ramp), level in the air.
    float carPitch = glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)));
    float wantedTilt = grounded ? std::clamp(-carPitch * slopeTilt, -25.0f, 25.0f) : 0.0f;
    tilt_ += (wantedTilt - tilt_) * (1.0f - std::exp(-dt / (grounded ? 0.25f : 0.67f)));

    float fov = 0;
    glm::vec3 desired = DesiredPosition(*car, fov);
    position_ = SmoothDamp(position_, desired, velocity_, grounded ? followSmoothTime : followSmoothTime * 2, dt);
    Place(position_, *car, dt);
    if (camera_) camera_->fieldOfView += (fov - camera_->fieldOfView) * (1.0f - std::exp(-dt / 0.33f));
}

}  // namespace vorn
