#include "game/gameplay/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/time/Time.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/WheelCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/gameplay/AICarController.h"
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

float Autopilot::Pass(const glm::vec3& pos, float speedKmh) {
    // The opponents, looked for once a second until there are any.
    if (others_.empty() && Time::realtimeSinceStartup() >= nextSearch_) {
        nextSearch_ = Time::realtimeSinceStartup() + 1;
        for (AICarController* ai : FindObjectsOfType<AICarController>()) others_.emplace_back(&ai->transform());
    }
    if (others_.empty()) {
        passOffset = 0;
        return 0;
    }
    const auto& pts = line->points;
    // Offsets across the road from the line here, and distances along it.
    const glm::vec3 here = pts[static_cast<std::size_t>(index)].position;
    glm::vec3 along = pts[static_cast<std::size_t>(line->Next(index))].position - here;
    along.y = 0;
    if (glm::length(along) < 1e-4f) return 0;
    const glm::vec3 flatFwd = glm::normalize(along);
    const glm::vec3 right(flatFwd.z, 0, -flatFwd.x);
    const float half = pts[static_cast<std::size_t>(index)].width * 0.5f - kCarWidth * 0.5f;
    const float own = glm::dot(pos - here, right);
    struct Near {
        float ahead, at, kmh;
    };
    std::vector<Near> cars;
    for (const auto& other : others_) {
        const Transform* o = other.get();
        if (!o || !o->gameObject().activeInHierarchy()) continue;
        const glm::vec3 rel = o->position() - pos;
        const float ahead = glm::dot(rel, flatFwd);
        if (ahead < -6 || ahead > kPassReach || std::abs(rel.y) > 3) continue;
        float kmh = 0;
        if (auto* rb = o->gameObject().GetComponent<Rigidbody>()) kmh = glm::length(rb->velocity()) * 3.6f;
        cars.push_back({ahead, glm::dot(o->position() - here, right), kmh});
    }
    // A lane is free when no car beside or ahead sits within a car's width of it.
    auto free = [&](float lane) {
        if (std::abs(lane) > half) return false;
        for (const Near& c : cars)
            if (std::abs(c.at - lane) < kCarWidth) return false;
        return true;
    };
    const Near* blocking = nullptr;
    for (const Near& c : cars)
        if (c.ahead > 2 && std::abs(c.at - own) < kCarWidth && (!blocking || c.ahead < blocking->ahead)) blocking = &c;
    if (!blocking) {
        // Nothing in the way: ease back to the line where that is free.
        const float back = passOffset * 0.98f;
        if (free(back) || std::abs(back) < 0.05f) passOffset = std::abs(back) < 0.05f ? 0.0f : back;
        return 0;
    }
    // Past it on the side nearer to where the car is, if that lane is free, else the other side.
    float best = 1e9f;
    bool found = false;
    for (const Near& c : cars) {
        if (c.ahead <= 2) continue;
        for (float lane : {c.at - kCarWidth - 0.2f, c.at + kCarWidth + 0.2f})
            if (free(lane) && std::abs(lane - own) < std::abs(best - own)) {
                best = lane;
                found = true;
            }
    }
    if (found) {
        passOffset = best;
        return 0;
    }
    (void)speedKmh;
    return std::max(blocking->kmh - 3, 10.0f);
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
    const float behind = Pass(pos, speed);
    glm::vec3 aim = pts[static_cast<std::size_t>(line->Ahead(index, reach))].position;
    if (passOffset != 0) {
        const int a = line->Ahead(index, reach), b = line->Next(a);
        glm::vec3 d = pts[static_cast<std::size_t>(b)].position - pts[static_cast<std::size_t>(a)].position;
        d.y = 0;
        if (glm::length(d) > 1e-4f) aim += glm::vec3(d.z, 0, -d.x) / glm::length(d) * passOffset;
    }
    glm::vec3 local = glm::inverse(transform().rotation()) * (aim - pos);
    float alpha = std::atan2(local.x, std::max(local.z, 0.1f));
    float lookDistance = std::max(glm::length(glm::vec2(local.x, local.z)), 1.0f);
    float steerDegrees = glm::degrees(std::atan(2 * std::sin(alpha) * wheelBase_ / lookDistance));
    float steer = std::clamp(steerDegrees / std::max(vc.SteerLimit(), 1.0f), -1.0f, 1.0f);

    // Speed: the plan, and never faster than the road allows here.
    targetSpeed = std::min(PlannedSpeed(speed), vc.maxspeed + 40);
    if (behind > 0) targetSpeed = std::min(targetSpeed, behind);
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
