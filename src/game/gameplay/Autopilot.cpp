#include "game/gameplay/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/time/Time.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/core/GameManager.h"
#include "game/gameplay/RacingLine.h"
#include "game/gameplay/Vorn_GameController.h"

namespace vorn {

void Autopilot::Start() {
    vehicle_ = GetComponent<VehicleController>();
    if (vehicle_) {
        // Taking the player's car off the player's inputs takes it out of the chase camera's
        // search for the player too: a camera that was following it stays on it.
        if (VehicleController::ActivePlayer() == vehicle_)
            for (ChaseCamera* chase : FindObjectsOfType<ChaseCamera>())
                if (!chase->playerCar) chase->playerCar = vehicle_;
        vehicle_->externalController = true;
        // The steering geometry of this car: between its front and rear axles.
        if (vehicle_->frontLeftWheel && vehicle_->rearLeftWheel)
            wheelBase_ = std::max(1.0f,
                                  std::abs(vehicle_->frontLeftWheel->transform().localPosition().z -
                                           vehicle_->rearLeftWheel->transform().localPosition().z));
    }
    if (!line) line = FindObjectOfType<RacingLine>();
    if (!controller) controller = FindObjectOfType<Vorn_GameController>();
    if (line && !line->points.empty()) index = line->Nearest(transform().position());
}

void Autopilot::OnDisable() {
    if (vehicle_) {
        Release(*vehicle_);
        vehicle_->externalController = false;
    }
    SetNitro(false);
}

void Autopilot::Release(VehicleController& vc) {
    vc.throttleInput = 0;
    vc.brakeInput = 0;
    vc.steerInput = 0;
    vc.handbrakeInput = 0;
}

void Autopilot::SetNitro(bool on) {
    if (on == nitro) return;
    nitro = on;
    if (!controller) return;
    if (on)
        controller->NitroDown();
    else
        controller->NitroUp();
}

float Autopilot::PlannedSpeed(float speedKmh) const {
    const auto& pts = line->points;
    // Every slow point ahead, within the distance needed to brake from this speed, caps the speed
    // now at what still lets the car slow down to it in time.
    float v = speedKmh / 3.6f;
    float horizon = v * v / (2 * kBrakingDecel) + 40;
    float plan = 1e9f;
    float along = 0;
    int i = index;
    for (int guard = 0; guard < static_cast<int>(pts.size()) && along <= horizon; ++guard) {
        const RacingLinePoint& p = pts[static_cast<std::size_t>(i)];
        if (p.speedLimit > 0) {
            float limit = p.speedLimit / 3.6f;
            plan = std::min(plan, std::sqrt(limit * limit + 2 * kBrakingDecel * along));
        }
        int j = line->Next(i);
        if (j == i) break;
        along += glm::distance(p.position, pts[static_cast<std::size_t>(j)].position);
        i = j;
    }
    return plan * 3.6f;
}

void Autopilot::FixedUpdate() {
    if (!vehicle_ || !line || line->points.empty()) return;
    VehicleController& vc = *vehicle_;
    vc.externalController = true;
    if (GameManager::Instance().isFinished || !vc.canControl) {
        Release(vc);
        SetNitro(false);
        return;
    }
    float dt = static_cast<float>(Time::fixedDeltaTime());
    const auto& pts = line->points;
    glm::vec3 pos = transform().position();

    // Where on the line: near the last place, or anywhere after a revive moved the car.
    index = line->Nearest(pos, std::max(0, index - 3), 40);
    if (glm::distance(pts[static_cast<std::size_t>(index)].position, pos) > 25) index = line->Nearest(pos);
    const RacingLinePoint& here = pts[static_cast<std::size_t>(index)];

    float speed = vc.speed();
    airborne = !vc.isGrounded();
    if (airborne) {
        // Lift: wheels straight and no drive, so the car lands the way it flies.
        Release(vc);
        SetNitro(false);
        stuckFor_ = 0;
        return;
    }

    // Steering: pure pursuit of a point ahead on the line.
    float v = speed / 3.6f;
    float reach = std::clamp(5 + 0.35f * v, 7.0f, 26.0f);
    glm::vec3 aim = pts[static_cast<std::size_t>(line->Ahead(index, reach))].position;
    glm::vec3 local = glm::inverse(transform().rotation()) * (aim - pos);
    float alpha = std::atan2(local.x, std::max(local.z, 0.1f));
    float lookDistance = std::max(glm::length(glm::vec2(local.x, local.z)), 1.0f);
    float steerDegrees = glm::degrees(std::atan(2 * std::sin(alpha) * wheelBase_ / lookDistance));
    float steer = std::clamp(steerDegrees / std::max(vc.SteerLimit(), 1.0f), -1.0f, 1.0f);

    // Speed: the plan, and never faster than the road allows here.
    targetSpeed = std::min(PlannedSpeed(speed), vc.maxspeed + 40);
    float error = targetSpeed - speed;
    float throttle = std::clamp(error / 8, 0.0f, 1.0f);
    float brake = error < -3 ? std::clamp(-error / 15, 0.2f, 1.0f) : 0.0f;

    // Stuck against something: back up with the wheels turned the other way, then go on.
    if (reverseFor_ > 0) {
        reverseFor_ -= dt;
        vc.direction = -1;
        vc.throttleInput = 0;
        vc.brakeInput = 1;  // backwards, with the direction swapped
        vc.steerInput = -steer;
        SetNitro(false);
        if (reverseFor_ <= 0) vc.direction = 1;
        return;
    }
    stuckFor_ = speed < 3 && throttle > 0.5f ? stuckFor_ + dt : 0;
    if (stuckFor_ > kStuckSeconds) {
        stuckFor_ = 0;
        reverseFor_ = kReverseSeconds;
    }
    vc.direction = 1;
    vc.throttleInput = throttle;
    vc.brakeInput = brake;
    vc.steerInput = steer;
    vc.handbrakeInput = 0;

    // Nitro on straight road with nothing slow coming, outside spirals, pointing along the line.
    bool straight = (here.kind == RacingLineKind::Road || here.kind == RacingLineKind::Ramp) && !here.spiral;
    bool room = targetSpeed > speed + 12 && std::abs(steer) < 0.25f;
    SetNitro(useNitro && straight && room);
}

}  // namespace vorn
