#pragma once
// Drives the vehicle it sits on along the level's racing line (RacingLine, laid by the level
// loader from the track pieces and checkpoints), through the vehicle physics inputs: it steers at
// a point ahead on the line (farther ahead the faster it goes), brakes in time for each curve's
// speed, burns nitro through the level controller on straights with nothing slow ahead, and lifts
// off (no throttle, wheels straight) while the car is in the air. After a revive it finds its
// place on the line again; when it is stuck it backs up for a moment. The demo and the content
// tests put it on the player's vehicle; a player never meets it.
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

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void Release(VehicleController& vc);
    void SetNitro(bool on);
    float PlannedSpeed(float speedKmh) const;

    Ref<VehicleController> vehicle_;
    float wheelBase_ = 2.6f;
    float stuckFor_ = 0;
    float reverseFor_ = 0;
};

}  // namespace vorn
