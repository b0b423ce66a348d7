#pragma once
// Drives the vehicle it sits on along the level's racing line (RacingLine, laid by the level
// loader from the track pieces and checkpoints), through the vehicle physics inputs: it steers at
// a point ahead on the line (farther ahead the faster it goes), brakes in time for each curve's
// speed, burns nitro through the level controller on straights with nothing slow ahead, and lifts
// off (no throttle, wheels straight) while the car is in the air. After a revive it finds its
// place on the line again; when it is stuck it backs up for a moment. The demo and the content
// tests put it on the player's vehicle; a player never meets it.
#include <vector>

#include <glm/glm.hpp>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"

namespace vorn {

class RacingLine;
class VehicleController;
class Vorn_GameController;

class Autopilot final : public Behaviour {
public:
    static constexpr float kBrakingDecel = 6;  // m/s² the speed plan counts on
    static constexpr float kStuckSeconds = 2;  // slower than walking pace for this long: back up
    static constexpr float kReverseSeconds = 1.5f;

    Ref<RacingLine> line;  // found in the scene when empty
    Ref<Vorn_GameController> controller;  // for nitro; found in the scene when empty
    bool useNitro = true;

    // State, for tests and the demo's progress lines.
    int index = 0;  // nearest racing-line point
    float targetSpeed = 0;  // km/h the plan wants now
    bool airborne = false;
    bool nitro = false;

    // Round the opponents: a car ahead in its way within kPassReach moves the aim to the side of
    // the road with room (passOffset, units right of the line); with no room it keeps behind.
    static constexpr float kPassReach = 35;
    static constexpr float kCarWidth = 2.6f;  // centre to centre that counts as in the way
    float passOffset = 0;

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void Release(VehicleController& vc);
    void SetNitro(bool on);
    float PlannedSpeed(float speedKmh) const;
    // Sets passOffset; returns the speed (km/h) to keep behind a car with no room past it, or 0.
    float Pass(const glm::vec3& pos, float speedKmh);
    std::vector<Ref<Transform>> others_;
    double nextSearch_ = 0;

    Ref<VehicleController> vehicle_;
    float wheelBase_ = 2.6f;
    float stuckFor_ = 0;
    float reverseFor_ = 0;
};

}  // namespace vorn
