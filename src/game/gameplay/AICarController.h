#pragma once
// Drives an opponent car: writes the vehicle's throttle, brake and steering every physics step
// while it may be controlled. It heads for the waypoints of the scene's route (or at the route's
// target when chasing), with a navigation agent riding at its front axle; three forward rays steer
// it round obstacles; brake zones and the speed limit slow it; a stuck car backs up and tries again.
#include <vector>

#include <glm/glm.hpp>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"
#include "engine/physics/Layers.h"
#include "game/gameplay/AIType.h"

namespace vorn {

class AIWaypointsContainer;
class GameObject;
class NavMeshAgent;
class RacingLine;
class Rigidbody;
class VehicleController;

class AICarController final : public Behaviour {
public:
    Ref<VehicleController> carController;
    Ref<Rigidbody> rigid;
    Ref<AIWaypointsContainer> waypointsContainer;
    AIType _AIType = AIType::FollowWaypoints;

    int initialWaypoint = 0;
    int currentWaypoint = 0;
    int nextWaypointPassRadius = 40;
    int lap = 0;
    int totalWaypointPassed = 0;
    bool ignoreWaypointNow = false;

    LayerMask obstacleLayers = Layers::kEverything;
    int wideRayLength = 20;

    bool limitSpeed = false;
    float maximumSpeed = 100;  // km/h
    bool smoothedSteer = true;

    float steerInput = 0;
    float gasInput = 0;
    float brakeInput = 0;
    float rayInput = 0;  // −2 .. 2
    bool isLeft = false;
    bool isRight = false;
    bool isMiddle = false;
    bool isAvoiding = false;

    bool inBrakeZone = false;
    float maximumSpeedInBrakeZone = 0;
    float resetTime = 0;  // seconds stuck

    Ref<NavMeshAgent> navigator;
    Ref<GameObject> navigatorObject;

    // Beyond the route: the lane this car keeps, in units to the right of the waypoints' line (so
    // that a field spreads over the road instead of driving in single file), and the room it keeps
    // round the other cars (the player's, tag "Player", and the other opponents): with a car in its
    // path within keepClearDistance it lifts off and brakes, and with one alongside it steers
    // away. 0 switches either off.
    float laneOffset = 0;
    float keepClearDistance = 0;
    float keepClearWidth = 3.2f;  // side to side, centre to centre, that counts as in the way
    static constexpr float kCreepSpeed = 20;  // km/h: below it a car edges round the one in its way
    static constexpr float kSwerve = 0.5f;  // the most steering it adds to keep clear

    // Jumps: the level's racing line (found in the scene when empty) gives the take-off speed of
    // each gap; within sight of one the car holds that speed, above its own top speed if it must.
    // In the air it lets go of everything, so it lands the way it flies.
    Ref<RacingLine> racingLine;
    float jumpSpeed = 0;  // km/h held for the jump ahead, 0: none
    bool airborne = false;
    // Feelers answer only to what stands in the car's own path, this far either side of its
    // middle: a hurdle beside its lane is no reason to swerve into the next one.
    static constexpr float kPathHalfWidth = 2.0f;

    // Read and written by the player-vehicle manager (checkpoints, respawns).
    glm::vec3 reSpawnPos{0};
    glm::vec3 reSpawnRot{0};  // Euler degrees

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    bool Navigation();  // false once the controller has disabled itself
    void RayCasting();
    void ApplyTorques();
    void Resetting();
    Routine ResetIsAvoiding();
    Transform* CurrentGoal();
    // The goal's point in this car's lane.
    glm::vec3 LanePoint(const Transform& goal) const;
    void KeepClear();
    float JumpSpeedAhead();  // km/h, 0: no gap within braking reach
    // What JumpSpeedAhead reads along the line, measured once per line (a line is laid as its
    // level is built) instead of walked each step: the distance along it from its first point to
    // each point, and each point's first gap at or after it (−1: none before the line ends).
    void MeasureLine(RacingLine& line);
    Ref<RacingLine> measuredLine_;
    std::size_t measuredPoints_ = 0;
    bool measuredClosed_ = false;
    std::vector<float> lineAlong_;
    std::vector<int> nextGap_;
    int lineIndex_ = -1;
    static constexpr int kAirSteps = 5;  // physics steps off the ground before it counts as flight
    static constexpr float kFlightSpeed = 15;  // km/h
    static constexpr float kNearCorner = 5;  // units ahead
    static constexpr float kOverturnedSeconds = 3;  // scaled time helpless before it is put back
    float overturnedFor_ = 0;
    int airSteps_ = 0;
    double nextLineSearch_ = 0;
    // The cars to keep clear of, looked for once a second until there are any.
    std::vector<Ref<Transform>> others_;
    double nextSearch_ = 0;

    // The agent's steering is asked every kNavigationSteps physics steps (and at once for a new
    // goal); the steps between steer by its last answer. Its path and avoidance queries are the
    // dearest part of a computer driver, and a car covers well under a metre in between.
    static constexpr int kNavigationSteps = 2;
    int stepsSinceNavigation_ = kNavigationSteps;
    float navigationSteer_ = 0;
    Ref<Transform> navigationGoal_;  // the goal of that answer
};

}  // namespace vorn
