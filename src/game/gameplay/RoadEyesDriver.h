#pragma once
// A driver that knows only what a player sees: it finds the road with rays (straight down onto
// the way ahead, to follow the surface and its edges, and straight ahead at bumper height, to see
// what stands on it) and drives with the player's own on/off controls — throttle, brake, left,
// right, nitro — pressed a reaction time after it decided to press them. It never reads the
// racing line or any level data: a level it cannot finish is a level a player cannot read.
//
// Sections of the .cpp: seeing the road (the march of rows down the road ahead, gaps), seeing
// obstacles, the speed plan, steering with keys, the reaction delay.
//
// It sits on the player's car and presses the engine's input controls, so the car's own keyboard
// handling (steering ramp, nitro key) applies as for a person. Disabling it lets go of every
// control it held. Scripts hand it the car with `drive eyes`; the content tests drive every level
// with it.
#include <deque>
#include <vector>

#include <glm/glm.hpp>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"

namespace vorn {

class Rigidbody;
class VehicleController;

class RoadEyesDriver final : public Behaviour {
public:
    static constexpr double kReactionSeconds = 0.2;  // scaled time from seeing to pressing
    static constexpr float kRowSpacing = 3;  // units between rows of down rays
    static constexpr float kLateralGrip = 6.5f;  // m/s² it dares to ask of the tyres in a bend
    static constexpr float kBraking = 5;  // m/s² it counts on when braking
    static constexpr float kCruise = 19;  // m/s it keeps to where nothing asks for more
    static constexpr float kWideCruise = 23;  // the same on a road at least kWideRoad across
    static constexpr float kWideRoad = 16;
    // Speed² a loop asks at its foot, per unit of its height, times g: the climb plus the pull at
    // the top, and a margin for the tyres' loss on the way.
    static constexpr float kLoopSpeedPerHeight = 3.0f;
    static constexpr float kLoopSeconds = 6;  // longest it holds on in a loop before looking again
    static constexpr float kStuckSeconds = 2;
    static constexpr float kReverseSeconds = 1.5f;

    struct Keys {
        bool throttle = false, brake = false, left = false, right = false, nitro = false;
        bool operator==(const Keys&) const = default;
    };

    // One row of what it saw: the road's middle there and its edges, or a gap.
    struct Row {
        float along = 0;  // path length from the car, units
        glm::vec3 centre{0};  // on the surface, halfway between the edges
        glm::vec3 dir{0, 0, 1};  // the road's way on, horizontal
        float halfWidth = 0;
        bool road = false;  // false: nothing to drive on here (a jump's gap)
    };
    // A gap it saw ahead: where the road ends and where it comes back.
    struct Gap {
        float lip = -1, landing = 0;  // along the path from the car; lip < 0: no gap seen
        float drop = 0;  // lip height minus landing height
        float lipAngle = 0;  // degrees the road points up at the lip
        bool found = false;  // a landing was seen
    };
    // A loop it saw ahead: the road rising into a wall that curls back over the way in.
    struct LoopSight {
        float foot = -1;  // along the path from the car to where the climb begins; < 0: none seen
        float height = 0;  // of the road overhead above the foot
    };

    bool useNitro = true;

    // What it saw and wants, for tests, traces and the script state.
    std::vector<Row> rows;
    Gap gap;
    LoopSight loop;
    // Committed to a loop: throttle held and the wheels straight until the car is out of it.
    bool looping = false;
    float targetSpeed = 0;  // km/h the plan wants now
    float wantSteer = 0;  // steering input it aims for
    float laneOffset = 0;  // units right of the road's middle it keeps to (to pass obstacles)
    Keys decided;  // pressed a reaction time from now
    Keys pressed;  // held now
    // Things seen standing on the road: world points and when, kept a while (they may move).
    struct Seen {
        glm::vec3 point;
        double at;
        bool moving = false;  // on a car: where it was a moment ago is no longer in the way
    };
    std::vector<Seen> obstacles;
    // Along the road to something in the way with no lane past it wide enough for the car (it
    // follows at a distance until one opens), < 0: none.
    float blockedAt = -1;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void See(const glm::vec3& pos, const glm::vec3& fwd);
    // Looks up from where the rows climb steeply: road overhead there makes the climb a loop.
    void SeeLoop();
    // The lane past what stands on the road: sets laneOffset, or blockedAt when none is wide enough.
    void ChooseLane(const glm::vec3& pos, float v);
    void SeeObstacles(const glm::vec3& pos, const glm::vec3& fwd, double now);
    float PlanSpeed(float v);  // m/s
    float SteerFor(const glm::vec3& pos, const glm::vec3& fwd, float v) const;
    Keys Decide(const glm::vec3& pos, const glm::vec3& fwd, float v, float dt, double now);
    float PredictSteer(float steer, float speedKmh, double now) const;
    void Press(const Keys& k);
    void Learn(float steer, float dt);
    // The steering the keys hold now, as a share of what the speed lets them turn.
    static float KeyShare(const VehicleController& vc);

    Ref<VehicleController> vehicle_;
    Ref<Rigidbody> body_;
    float wheelBase_ = 2.6f;
    struct Pending {
        double at;
        Keys keys;
    };
    std::deque<Pending> pending_;
    double lastDecision_ = -1;
    // How fast the steering follows a held key and returns when let go, learned while driving.
    float turnRate_ = 1.5f, returnRate_ = 3;
    float lastSteer_ = 0;
    int steadyFrames_ = 0;
    Keys lastApplied_;
    float stuckFor_ = 0, reverseFor_ = 0;
    float jumpSpeed_ = 0;  // m/s the gap ahead asks for at its lip, 0: none
    float slowBeforeLip_ = 0;  // m/s the slowest place before that lip allows
    float loopSpeed_ = 0;  // m/s the loop ahead asks for at its foot, 0: none
    int frame_ = 0;
    bool passing_ = false;  // laneOffset is a lane chosen past something
    bool tilted_ = false;  // in the loop the car has been well off level
    float loopFor_ = 0;  // seconds since it committed to the loop
};

}  // namespace vorn
