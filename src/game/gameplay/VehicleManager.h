#pragma once
// On every drivable vehicle: turns the level's tagged triggers and obstacles into game events for
// the level controller (checkpoint, nitro pickup, spiral, finish, dead zone, hurdle) and adds the
// player vehicle's nitro boost with its blur and 90° view, and the drag that brings a dead or
// finished vehicle to rest. Steering, engine and wheels stay with the VehicleController.
//
// A computer-driven vehicle never counts as a death of the player: a dead zone or a hurdle puts it
// back at the respawn pose its AICarController keeps (its start, then its last waypoint or
// checkpoint). The boost's wide view is the chase camera's fixed field of view; inside a spiral
// the vehicle's AngleAdjuster is off.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/objects/Behaviour.h"
#include "engine/objects/GameObject.h"
#include "game/gameplay/VehicleType.h"

namespace vorn {

class AICarController;
class AngleAdjuster;
class ChaseCamera;
class Rigidbody;
class VehicleController;
class Vorn_GameController;
class WheelCollider;

class VehicleManager final : public Behaviour {
public:
    static constexpr float kBoostBlur = 0.5f;
    static constexpr float kBoostFov = 90;
    static constexpr float kRestDrag = 3;
    static constexpr glm::vec3 kParking{0, 1000, 0};

    // Designer-set.
    VehicleType vehicleType = VehicleType::None;
    Ref<GameObject> nitroEffect;

    // Set by code.
    Ref<Vorn_GameController> _GameController;
    Ref<Rigidbody> _Rigid;
    float _BoostValue = 28;
    Ref<ChaseCamera> cC_Camera;
    bool isDead = false;
    std::vector<Ref<WheelCollider>> _Colliders;
    Ref<VehicleController> _VehicleController;
    Ref<AICarController> _AICarController;
    Ref<AngleAdjuster> angleAdjuster;
    bool setBlur = false;
    bool inSpiral = false;
    bool isFinished = false;
    std::string lastCheckPoint;  // the name of the last "CheckPoint" gate this car passed, for the script state
    // Whether the boost's wide view is on; the chase camera's fixed-view switch when there is one.
    bool useFixedFov = false;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(Collision& collision) override;

    void ResetValues();
    void DestroyVehicle();
    void BlurEffect(float _Value);
    void ReSpawn();
    void AddVelocity();

private:
    bool Boosting() const;
    bool FixedFov() const;
    void SetFixedFov(bool on);
    void SetAngleAdjuster(bool on);
    void NitroFlame(bool on);
    float baseDrag_ = 0;  // the drag the vehicle drives with; a revive gives it back
};

}  // namespace vorn
