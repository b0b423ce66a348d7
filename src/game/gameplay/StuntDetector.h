#pragma once
// Sees stunts in the stepped physics state of one car: a flight (all wheels off the ground for at
// least the rules' minAirTime), the whole turns the body made in it about its side axis (front and
// back flips), its long axis (barrel rolls) and its up axis (flat spins), and how it came down.
//
// It is fed once per physics step with the state that step left, and keeps its own clock of the
// steps it was fed, so the same steps give the same stunts whatever the frames were (a replay
// re-scores a run exactly). Turns are the integral of the body's angular velocity about each of
// its own axes over the flight, a full turn each, rounded down toward zero: rocking back and forth
// counts nothing, and a rotation set by code (the landing helpers hold the body and turn it
// themselves) never enters, since only the spin physics integrated is summed.
//
// Landing, from the first step a wheel or the body touches something:
//   crashed  the body's up is more than crashTiltDegrees from the ground's normal (roof or side
//            first), at touchdown or before all wheels are down, or a hazard came first: lost
//   clean    touched down within cleanUprightDegrees of upright and all wheels down within
//            cleanWheelsWindow (a body bottoming out on the landing is no fault)
//   rough    anything else
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/gameplay/StuntRules.h"

namespace vorn {

// What one physics step left.
struct StuntSample {
    glm::quat rotation{1, 0, 0, 0};  // the body's pose
    glm::vec3 angularVelocity{0};  // rad/s, world axes: the spin physics integrated in the step
    int wheels = 4;
    int wheelsGrounded = 0;
    glm::vec3 groundNormal{0, 1, 0};  // of what the wheels (or else the body) touch
    bool bodyTouched = false;  // the body itself met something solid
    bool hazard = false;  // a dead zone, a hurdle, or the run was stopped
    float dt = 0.02f;
};

enum class StuntLanding { Clean, Rough, Crashed };

struct StuntFlight {
    float airTime = 0;  // seconds with all wheels off, whole steps
    int frontFlips = 0, backFlips = 0, rolls = 0, spins = 0;
    glm::vec3 turned{0};  // radians about the side, up and long axes over the flight
    StuntLanding landing = StuntLanding::Rough;
    double takeOffAt = 0;  // the detector's clock at the first airborne step
    double landedAt = 0;  // ... and at the step that judged the landing

    int rotations() const { return frontFlips + backFlips + rolls + spins; }
};

class StuntDetector {
public:
    enum class Phase { Ground, Air, Landing };

    explicit StuntDetector(const StuntRules& rules = {}) : rules_(rules) {}

    // One physics step; the stunt whose landing this step judged, if any (crashes included).
    std::optional<StuntFlight> Step(const StuntSample& sample);
    // Forgets a flight under way (the game moved the car: a revive, the run ending).
    void Reset();

    Phase phase() const { return phase_; }
    double clock() const { return clock_; }
    const StuntFlight& current() const { return flight_; }
    // Radians turned in the flight so far about the body's side, up and long axes.
    glm::vec3 turned() const { return turned_; }
    const StuntRules& rules() const { return rules_; }

private:
    std::optional<StuntFlight> Judge(StuntLanding landing);
    static int WholeTurns(float radians);

    StuntRules rules_;
    Phase phase_ = Phase::Ground;
    double clock_ = 0;
    StuntFlight flight_;
    glm::vec3 turned_{0};
    float touchTilt_ = 0;  // degrees from upright at touchdown
    float sinceTouch_ = 0;  // seconds since touchdown
};

}  // namespace vorn
