#include "game/gameplay/AICarController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/gameplay/AIBrakeZone.h"
#include "game/gameplay/AIWaypointsContainer.h"
#include "game/gameplay/RacingLine.h"
#include "game/gameplay/VehicleManager.h"

namespace vorn {
namespace {

float Clamp01(float a) { return std::clamp(a, 0.0f, 1.0f); }

}  // namespace

void AICarController::Awake() {
    if (!carController) carController = GetComponent<VehicleController>();
    if (!rigid) rigid = GetComponent<Rigidbody>();
    if (carController) carController->externalController = true;
    if (!waypointsContainer) waypointsContainer = FindObjectOfType<AIWaypointsContainer>();

    // The agent sits on a child object so that it travels with the car; Update then shifts it to
    // the front axle.
    GameObject& nav = GameObject::Create("Navigator", &transform());
    nav.transform().SetLocalPosition(glm::vec3(0));
    auto* agent = nav.AddComponent<NavMeshAgent>();
    agent->radius = 1;
    agent->speed = 1;
    agent->angularSpeed = 1000;
    agent->height = 1;
    agent->avoidancePriority = 50;
    // The car carries the agent; the agent only plans.
    agent->updatePosition = false;
    agent->updateRotation = false;
    navigator = agent;
    navigatorObject = &nav;

    currentWaypoint = initialWaypoint;
    // Until a first waypoint is passed, the respawn place is where the car started.
    reSpawnPos = transform().position();
    reSpawnRot = transform().eulerAngles();
}

void AICarController::Update() {
    if (!navigatorObject || !carController) return;
    WheelCollider* fl = carController->frontLeftWheel.get();
    if (!fl) return;
    // A wheel right under the car gives its place as it is; one further down is looked up.
    const Transform& wheel = fl->transform();
    glm::vec3 local =
        wheel.parent() == &transform() ? wheel.localPosition() : transform().InverseTransformPoint(wheel.position());
    Transform& nav = navigatorObject->transform();
    glm::vec3 at(0, local.y, local.z);
    if (nav.localPosition() != at) nav.SetLocalPosition(at);
}

void AICarController::FixedUpdate() {
    if (!carController || !carController->canControl) return;
    // In the air (wheels, none touching, for more than a bump's few steps, and moving: a car
    // hung up on something is stuck, not flying): hands off, wheels straight and no drive, so it
    // lands the way it flies; the anti-roll helper keeps it upright.
    const bool off =
        carController->frontLeftWheel && !carController->isGrounded() && carController->speed() > kFlightSpeed;
    airSteps_ = off ? airSteps_ + 1 : 0;
    airborne = airSteps_ > kAirSteps;
    if (!Navigation()) return;
    if (airborne && carController->direction >= 0) {
        carController->throttleInput = 0;
        carController->brakeInput = 0;
        carController->steerInput = 0;
        steerInput = gasInput = brakeInput = 0;
        return;
    }
    RayCasting();
    ApplyTorques();
    Resetting();
}

// Needs a waypointsContainer, which Navigation checks first. The result may be null: a chase
// without a target, or a route whose points have all gone.
Transform* AICarController::CurrentGoal() {
    if (_AIType == AIType::ChasePlayer) return waypointsContainer->target.get();
    auto& points = waypointsContainer->waypoints;
    int count = static_cast<int>(points.size());
    if (currentWaypoint < 0 || currentWaypoint >= count) {
        Log::warning("Waypoint " + std::to_string(currentWaypoint) + " is not on the route of " + gameObject().name +
                     "; heading for the first one");
        currentWaypoint = 0;
    }
    // A waypoint that has gone away is stepped over, as if passed.
    for (int tries = 0; tries < count; ++tries) {
        if (Transform* t = points[static_cast<std::size_t>(currentWaypoint)].get()) return t;
        // Stepping over a missing last point still completes a lap, but totalWaypointPassed is not
        // raised for it.
        if (++currentWaypoint >= count) {
            currentWaypoint = 0;
            ++lap;
        }
    }
    return nullptr;
}

glm::vec3 AICarController::LanePoint(const Transform& goal) const {
    glm::vec3 w = goal.position();
    if (laneOffset == 0 || !waypointsContainer || _AIType != AIType::FollowWaypoints) return w;
    // The road's direction at the waypoint: from the one before to the one after.
    const auto& points = waypointsContainer->waypoints;
    const int count = static_cast<int>(points.size());
    if (count < 2) return w;
    const int i = std::clamp(currentWaypoint, 0, count - 1);
    const Transform* before = points[static_cast<std::size_t>((i + count - 1) % count)].get();
    const Transform* after = points[static_cast<std::size_t>((i + 1) % count)].get();
    glm::vec3 in = w - (before ? before->position() : w), out = (after ? after->position() : w) - w;
    in.y = out.y = 0;
    glm::vec3 along = in + out;
    // Kept through the bends too: a car that left its lane there would meet the one on the line.
    if (glm::length(along) < 1e-3f) return w;
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), along));
    return w + right * laneOffset;
}

void AICarController::KeepClear() {
    if (keepClearDistance <= 0) return;
    if (others_.empty() && Time::realtimeSinceStartup() >= nextSearch_) {
        nextSearch_ = Time::realtimeSinceStartup() + 1;
        if (GameObject* p = GameObject::FindWithTag("Player")) others_.emplace_back(&p->transform());
        for (AICarController* ai : FindObjectsOfType<AICarController>())
            if (ai != this) others_.emplace_back(&ai->transform());
    }
    // The nearest car in the way decides.
    const Transform* nearest = nullptr;
    glm::vec3 at(0);
    for (const auto& other : others_) {
        const Transform* o = other.get();
        if (!o || !o->gameObject().activeInHierarchy()) continue;
        const glm::vec3 local = transform().InverseTransformPoint(o->position());
        if (std::abs(local.x) >= keepClearWidth || local.z < -4.5f || local.z > keepClearDistance) continue;
        if (!nearest || glm::length(local) < glm::length(at)) {
            nearest = o;
            at = local;
        }
    }
    if (!nearest) return;
    const float side = std::abs(at.x);
    if (at.z > 2.5f) {
        // In its path: no pushing from behind. Coming up fast it brakes; slowly it creeps round.
        if (carController->speed() > kCreepSpeed) {
            gasInput = 0;
            brakeInput = std::max(brakeInput, Clamp01(1.0f - at.z / keepClearDistance));
        } else {
            gasInput = std::min(gasInput, 0.5f);
        }
    }
    // Alongside or just ahead of the player: edge away from its side, gently, so that the swerve
    // cannot itself take the car off the road in a bend. Opponents among themselves only give way.
    if (!nearest->gameObject().CompareTag("Player")) return;
    const float away = (at.x >= 0 ? -1.0f : 1.0f) * kSwerve * (1.0f - side / keepClearWidth);
    steerInput = std::clamp(steerInput + away, -2.0f, 2.0f);
}

bool AICarController::Navigation() {
    if (!waypointsContainer) {
        Log::error("Waypoints Container Couldn't Found!");
        SetEnabled(false);
        return false;
    }
    bool follow = _AIType == AIType::FollowWaypoints;
    if (follow && waypointsContainer->waypoints.empty()) {
        Log::error("Waypoints Container Doesn't Have Any Waypoints!");
        SetEnabled(false);
        return false;
    }
    Transform* goal = CurrentGoal();
    if (follow && !goal) {
        Log::error("Waypoints Container Doesn't Have Any Waypoints!");
        SetEnabled(false);
        return false;
    }

    // Steering toward the goal; a chasing car with no target steers by avoidance only.
    float n = 0;
    glm::vec3 w{0};
    glm::vec3 local{0};
    if (goal) {
        w = LanePoint(*goal);
        local = transform().InverseTransformPoint(w);
        NavMeshAgent* agent = navigator.get();
        bool ask = ++stepsSinceNavigation_ >= kNavigationSteps || !(navigationGoal_ == goal);
        if (agent && !ask) {
            n = navigationSteer_;
        } else if (agent && agent->isOnNavMesh() && agent->SetDestination(w)) {
            // The way to this goal (set first: the answer for the last one points at a waypoint
            // now beside the car), as a direction: the agent's own walking speed is no measure.
            glm::vec3 desired = transform().InverseTransformDirection(agent->desiredVelocity());
            desired.y = 0;
            // A path corner right at the nose is the mesh's edge round a bend, not a way on: a
            // car cannot turn on the spot to it, so it steers for the goal itself.
            const glm::vec3 corner = transform().InverseTransformPoint(agent->steeringTarget());
            if (corner.z < kNearCorner && glm::length(local) > kNearCorner) desired = glm::vec3(0);
            const float len = glm::length(desired);
            const float towards =
                len > 1e-4f ? desired.x / len : (glm::length(local) > 1e-5f ? local.x / glm::length(local) : 0.0f);
            n = std::clamp(1.5f * towards, -1.0f, 1.0f);
            stepsSinceNavigation_ = 0;
            navigationSteer_ = n;
            navigationGoal_ = goal;
        } else {
            float len = glm::length(local);
            n = len > 0.00001f ? std::clamp(1.5f * local.x / len, -1.0f, 1.0f) : 0.0f;
        }
    }

    float s;
    if (carController->direction >= 0)
        s = (ignoreWaypointNow || isAvoiding) ? rayInput : n;
    else
        s = -n - rayInput;
    steerInput = std::clamp(s, -2.0f, 2.0f);

    float v = carController->speed();
    bool shifting = carController->changingGear();
    if (inBrakeZone && maximumSpeedInBrakeZone <= 0) {
        // A zone asking for a standstill: full brakes, no throttle.
        brakeInput = v > 0 ? 1.0f : 0.0f;
        gasInput = 0;
    } else if (inBrakeZone) {
        float z = maximumSpeedInBrakeZone;
        brakeInput = Clamp01((v - z) / z);
        gasInput = shifting ? 0.0f : 1.0f - Clamp01(v / z);
    } else {
        brakeInput = v >= 25 ? 0.85f * std::min(std::abs(steerInput), 1.0f) : 0.0f;
        if (shifting)
            gasInput = 0;
        else if (v < 10)
            gasInput = 1;
        else
            gasInput = std::clamp(std::abs(rayInput) / 10 - std::abs(n) / 10 + 1, 0.75f, 1.0f);
    }

    // A gap ahead: arrive at its take-off speed, neither short of it nor far over.
    jumpSpeed = JumpSpeedAhead();
    if (jumpSpeed > 0 && !inBrakeZone) {
        brakeInput = v > jumpSpeed + 3 ? Clamp01((v - jumpSpeed) / 15) : 0.0f;
        gasInput = shifting ? 0.0f : (v < jumpSpeed ? 1.0f : 0.0f);
    }

    KeepClear();

    if (follow && glm::length(local) < static_cast<float>(nextWaypointPassRadius)) {
        reSpawnPos = w;
        reSpawnRot = transform().eulerAngles();
        ++currentWaypoint;
        ++totalWaypointPassed;
        if (currentWaypoint >= static_cast<int>(waypointsContainer->waypoints.size())) {
            currentWaypoint = 0;
            ++lap;
        }
    }
    return true;
}

float AICarController::JumpSpeedAhead() {
    if (!racingLine && Time::realtimeSinceStartup() >= nextLineSearch_) {
        nextLineSearch_ = Time::realtimeSinceStartup() + 1;
        racingLine = FindObjectOfType<RacingLine>();
        lineIndex_ = -1;
    }
    RacingLine* line = racingLine.get();
    if (!line || line->points.size() < 2) return 0;
    const auto& pts = line->points;
    // Another line (or this one laid again): measured afresh, and the place on it looked for anew.
    if (measuredLine_.get() != line || pts.size() != measuredPoints_ || line->closed != measuredClosed_) {
        MeasureLine(*line);
        lineIndex_ = -1;
    }
    const glm::vec3 pos = transform().position();
    lineIndex_ = lineIndex_ < 0 ? line->Nearest(pos) : line->Nearest(pos, std::max(0, lineIndex_ - 3), 40);
    // A revive or a long way off the windowed search: look along the whole line again.
    if (glm::distance(pts[static_cast<std::size_t>(lineIndex_)].position, pos) > 25) lineIndex_ = line->Nearest(pos);
    const float v = carController->speed() / 3.6f;
    const float horizon = v * v / (2 * 5.0f) + 30;
    // The first gap from here along the line, within the braking reach: the limit of the road
    // leading into it is the speed that clears it.
    const int from = lineIndex_;
    const int gap = nextGap_[static_cast<std::size_t>(from)];
    if (gap < 0 || gap == from) return 0;
    float along = lineAlong_[static_cast<std::size_t>(gap)] - lineAlong_[static_cast<std::size_t>(from)];
    if (gap < from) along += lineAlong_.back();  // round the end of a circuit
    if (along > horizon) return 0;
    return pts[static_cast<std::size_t>(gap > 0 ? gap - 1 : pts.size() - 1)].speedLimit;
}

void AICarController::MeasureLine(RacingLine& line) {
    const auto& pts = line.points;
    const std::size_t n = pts.size();
    measuredLine_ = &line;
    measuredPoints_ = n;
    measuredClosed_ = line.closed;
    // Along from the first point; one more entry closes a circuit (its length).
    lineAlong_.assign(n + 1, 0.0f);
    for (std::size_t i = 1; i < n; ++i)
        lineAlong_[i] = lineAlong_[i - 1] + glm::distance(pts[i - 1].position, pts[i].position);
    lineAlong_[n] = n > 1 && line.closed ? lineAlong_[n - 1] + glm::distance(pts[n - 1].position, pts[0].position)
                                         : lineAlong_[n - 1];
    nextGap_.assign(n, -1);
    int gap = -1;
    // Backwards: each point's next gap is its own or its follower's; on a circuit the walk goes
    // round once more so that the points after the last gap find the first one.
    const std::size_t rounds = line.closed ? 2 : 1;
    for (std::size_t r = 0; r < rounds; ++r)
        for (std::size_t k = n; k-- > 0;) {
            if (pts[k].kind == RacingLineKind::Air) gap = static_cast<int>(k);
            nextGap_[k] = gap;
        }
}

void AICarController::RayCasting() {
    if (!isAvoiding) {
        isLeft = isRight = isMiddle = false;
        rayInput = 0;
    }
    const Transform& t = transform();
    glm::vec3 up = t.up(), fwd = t.forward(), right = t.right();
    glm::vec3 start = t.position() + fwd;
    float length = static_cast<float>(std::max(wideRayLength, 0));
    bool fired = false;
    auto fraction = [&](const RaycastHit& hit) { return Clamp01(hit.distance / length); };

    // The three feelers are cast together (nothing moves between them): right, left, middle.
    std::array<PhysicsWorld::RayQuery, 3> feelers;
    feelers[0].origin = start + right;
    feelers[0].direction = glm::angleAxis(glm::radians(10.0f), up) * fwd;
    feelers[1].origin = start - right;
    feelers[1].direction = glm::angleAxis(glm::radians(-10.0f), up) * fwd;
    feelers[2].origin = start;
    feelers[2].direction = fwd;
    for (auto& f : feelers) f.maxDistance = length;
    if (length > 0) Engine::Current().physics().Raycast(feelers, obstacleLayers);
    for (auto& f : feelers)
        if (f.hitSomething && std::abs(t.InverseTransformPoint(f.hit.point).x) > kPathHalfWidth) f.hitSomething = false;

    if (feelers[0].hitSomething && !isRight && !isMiddle) {
        isLeft = true;
        rayInput = 2 * fraction(feelers[0].hit) - 2;
        fired = true;
    }
    if (feelers[1].hitSomething && !isLeft && !isMiddle) {
        isRight = true;
        rayInput = 2 - 2 * fraction(feelers[1].hit);
        fired = true;
    }
    if (const RaycastHit& hit = feelers[2].hit; feelers[2].hitSomething && !isLeft && !isRight) {
        isMiddle = true;
        rayInput = hit.normal.x < 0 ? 2 * fraction(hit) - 2 : 2 - 2 * fraction(hit);
        fired = true;
    }
    if (fired && !isAvoiding) {
        isAvoiding = true;
        StartRoutine(ResetIsAvoiding(), "ResetIsAvoiding");
    }
}

// Clears isAvoiding alone; the side flags and rayInput are cleared by the next RayCasting, which
// may begin a new avoidance straight away.
Routine AICarController::ResetIsAvoiding() {
    co_await WaitSeconds(0.5);
    isAvoiding = false;
}

void AICarController::ApplyTorques() {
    VehicleController& car = *carController;
    bool forward = car.direction >= 0;
    float v = car.speed();
    float throttle = 0;
    if (forward) {
        throttle = gasInput;
        // A jump's take-off speed may be above the car's own top speed.
        float top = std::max(maximumSpeed, jumpSpeed * 1.03f);
        if (limitSpeed && maximumSpeed > 0) throttle *= Clamp01(10 * (1 - Clamp01(v / top)));
    }
    car.throttleInput = throttle;
    if (smoothedSteer) {
        float k = Clamp01(20 * static_cast<float>(Time::fixedDeltaTime()));
        car.steerInput += (steerInput - car.steerInput) * k;
    } else {
        car.steerInput = steerInput;
    }
    car.brakeInput = forward ? brakeInput : gasInput;
}

void AICarController::Resetting() {
    VehicleController& car = *carController;
    float v = car.speed();
    // On its side or roof and going nowhere: backing up cannot help; after a while it is put
    // back on the route, as a fall would put it.
    const bool helpless = transform().up().y < 0.5f;
    overturnedFor_ = helpless && v < 5 ? overturnedFor_ + static_cast<float>(Time::fixedDeltaTime()) : 0.0f;
    if (overturnedFor_ >= kOverturnedSeconds) {
        overturnedFor_ = 0;
        resetTime = 0;
        car.direction = 1;
        if (auto* manager = GetComponent<VehicleManager>()) manager->ReSpawn();
        return;
    }
    float forwardVelocity = 0;
    if (rigid) forwardVelocity = transform().InverseTransformDirection(rigid->velocity()).z;
    if (v <= 5 && forwardVelocity < 1) resetTime += static_cast<float>(Time::fixedDeltaTime());
    if (resetTime >= 2) car.direction = -1;
    if (resetTime >= 4 || v >= 25) {
        car.direction = 1;
        resetTime = 0;
    }
}

void AICarController::OnTriggerEnter(Collider& other) {
    if (auto* zone = other.gameObject().GetComponent<AIBrakeZone>()) {
        inBrakeZone = true;
        // The speed is copied on entry, so a later change to the zone's targetSpeed goes unnoticed
        // until the car enters again.
        maximumSpeedInBrakeZone = zone->targetSpeed;
    }
}

void AICarController::OnTriggerExit(Collider& other) {
    if (other.gameObject().GetComponent<AIBrakeZone>()) {
        inBrakeZone = false;
        maximumSpeedInBrakeZone = 0;
    }
}

}  // namespace vorn
