/*
 * Trigger and collision callbacks turn tags into state changes and calls to the level controller,
 * while FixedUpdate applies the boost or the rest drag and Update switches the boost's view and
 * sound. GameManager's isFinished is the shared gate: a crash or the player's finish sets it,
 * which ends the boost logic and starts the braking, and ResetValues clears it again on a revive.
 * The isFinished member is separate and records that this one car has crossed the line. Start must
 * run first, since the other methods work on the references it looks up and skip those that are
 * null.
 */
#include "game/gameplay/VehicleManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/core/GameManager.h"
#include "game/gameplay/AICarController.h"
#include "game/gameplay/AngleAdjuster.h"
#include "game/gameplay/ReplayRecorder.h"
#include "game/gameplay/Vorn_GameController.h"

namespace vorn {

void VehicleManager::Start() {
    _GameController = FindObjectOfType<Vorn_GameController>();
    cC_Camera = FindObjectOfType<ChaseCamera>();
    _Rigid = GetComponent<Rigidbody>();
    _VehicleController = GetComponent<VehicleController>();
    angleAdjuster = GetComponent<AngleAdjuster>();
    _AICarController = GetComponent<AICarController>();
    _Colliders.clear();
    for (WheelCollider* w : gameObject().GetComponentsInChildren<WheelCollider>(true)) _Colliders.emplace_back(w);
    NitroFlame(false);
    // Read before FixedUpdate can raise the drag; ResetValues relies on this being the driving
    // value.
    if (_Rigid) baseDrag_ = _Rigid->drag;
}

bool VehicleManager::Boosting() const { return _GameController && _GameController->isNitro; }

void VehicleManager::NitroFlame(bool on) {
    // Called on every physics step, so it acts only when the state really changes.
    if (nitroEffect && nitroEffect->activeSelf() != on) nitroEffect->SetActive(on);
}

// With a camera its switch is the truth; useFixedFov stands in only when there is none.
// SetFixedFov writes both.
bool VehicleManager::FixedFov() const { return cC_Camera ? cC_Camera->useFixedFieldOfView : useFixedFov; }

void VehicleManager::SetFixedFov(bool on) {
    useFixedFov = on;
    if (!cC_Camera) return;
    cC_Camera->useFixedFieldOfView = on;
    if (on) cC_Camera->fixedFieldOfView = kBoostFov;
}

void VehicleManager::SetAngleAdjuster(bool on) {
    if (angleAdjuster) angleAdjuster->SetEnabled(on);
}

void VehicleManager::BlurEffect(float _Value) {
    if (_GameController && _GameController->blurMat) _GameController->blurMat->SetFloat("_Size", _Value);
}

void VehicleManager::OnTriggerEnter(Collider& other) {
    GameObject& zone = other.gameObject();
    Vorn_GameController* gc = _GameController.get();
    if (zone.CompareTag("CheckPoint")) {
        glm::vec3 cp = zone.transform().position();
        // The gate gives x and z, the car gives the height plus 1: a gate at (10, 0, 50) crossed
        // at y 3 stores (10, 4, 50).
        glm::vec3 pos(cp.x, transform().position().y + 1, cp.z);
        // The gate stands across the road turned to the driving direction: a revive faces along
        // the road whatever angle the car crossed it at (the car's own heading could point off it).
        glm::vec3 facing(0, zone.transform().eulerAngles().y, 0);
        lastCheckPoint = zone.name;
        if (vehicleType == VehicleType::Player && gc) {
            gc->StorePosition(pos, facing);
            if (gc->replay) gc->replay->Checkpoint(zone.name);
            if (gc->soundProps.checkPointSFX) gc->soundProps.checkPointSFX->Play();
        } else if (vehicleType == VehicleType::AI && _AICarController) {
            _AICarController->reSpawnPos = pos;
            _AICarController->reSpawnRot = facing;
        }
    } else if (zone.CompareTag("Nitro")) {
        // Other cars drive through and leave the pickup in place. The boost itself does not start
        // here: it follows the controller's isNitro.
        if (vehicleType == VehicleType::Player) {
            zone.SetActive(false);
            if (gc && gc->soundProps.nitroPickSFX) gc->soundProps.nitroPickSFX->Play();
        }
    } else if (zone.CompareTag("SpiralEnter")) {
        // Besides the steering changes below, this flag makes AddVelocity do nothing until the
        // exit.
        inSpiral = true;
        SetAngleAdjuster(false);
        if (_VehicleController) {
            _VehicleController->steerHelperLinearVelStrength = 0.01f;
            _VehicleController->steerHelperAngularVelStrength = 0.01f;
            _VehicleController->ABSThreshold = 0.1f;
        }
    } else if (zone.CompareTag("SpiralExit")) {
        SetAngleAdjuster(true);
        inSpiral = false;
        if (_VehicleController) {
            // These are fixed driving values, not the ones held before the entry, so a car tuned
            // differently leaves the spiral with these.
            _VehicleController->steerHelperLinearVelStrength = 0.8f;
            _VehicleController->steerHelperAngularVelStrength = 0.8f;
            _VehicleController->ABSThreshold = 0.5f;
        }
    } else if (zone.CompareTag("Finish")) {
        // Each car counts once; a second entry would raise the shared rank again.
        if (isFinished) return;
        isFinished = true;
        GameManager& gm = GameManager::Instance();
        // The rank counts arrivals of all cars. It starts at 0, so a player behind two others gets
        // 3 and fails; only 1 wins.
        gm.playerRank += 1;
        if (vehicleType == VehicleType::AI) {
            if (_VehicleController) {
                _VehicleController->canControl = false;
                gameObject().SetActive(false);
            }
        } else if (vehicleType == VehicleType::Player) {
            other.SetEnabled(false);
            for (Transform* child : zone.transform().children()) child->gameObject().SetActive(true);
            gm.isFinished = true;
            NitroFlame(false);
            if (gc) {
                if (gc->soundProps.nitroSFX) gc->soundProps.nitroSFX->SetEnabled(false);
                if (gm.playerRank == 1) {
                    if (gc->soundProps.cheerUpSFX) gc->soundProps.cheerUpSFX->Play();
                    gc->LevelComplete();
                } else {
                    gc->LevelFailed();
                }
            }
        }
    } else if (zone.CompareTag("DeadZone")) {
        // Stays set until ReSpawn or ResetValues clears it, so touching another dead zone
        // meanwhile is not a second death.
        if (isDead) return;
        isDead = true;
        if (vehicleType == VehicleType::AI) {
            ReSpawn();
        } else if (vehicleType == VehicleType::Player) {
            GameManager::Instance().isFinished = true;
            NitroFlame(false);
            if (gc) gc->CheckLevelStatus();
        }
    }
}

void VehicleManager::OnCollisionEnter(Collision& collision) {
    if (!collision.CompareTag("Hurdle")) return;
    if (vehicleType == VehicleType::Player) {
        // Already parked and waiting for the revive: a second hit is not a second death.
        if (GameManager::Instance().isFinished) return;
        DestroyVehicle();
    } else {
        ReSpawn();
    }
    NitroFlame(false);
}

// The object is kept, not destroyed: it is stopped, moved to kParking and held there without
// gravity. ResetValues turns gravity back on when the controller revives the car.
void VehicleManager::DestroyVehicle() {
    GameManager::Instance().isFinished = true;
    if (_Rigid) {
        _Rigid->useGravity = false;
        _Rigid->SetVelocity(glm::vec3(0));
        _Rigid->SetAngularVelocity(glm::vec3(0));
        // The body and the transform are both moved, so they agree on the new place.
        _Rigid->SetPosition(kParking);
    }
    transform().SetPosition(kParking);
    if (_GameController) _GameController->CheckLevelStatus();
}

// Without an AICarController there is no pose to return to: the car is only stopped where it is
// and marked alive.
void VehicleManager::ReSpawn() {
    if (AICarController* ai = _AICarController.get()) {
        const glm::vec3 pos = ai->reSpawnPos;
        const glm::vec3 rot = ai->reSpawnRot;
        transform().SetPosition(pos);
        transform().SetEulerAngles(rot);
        if (_Rigid) {
            _Rigid->SetPosition(pos);
            _Rigid->SetRotation(Transform::FromEuler(rot));
        }
    }
    if (_Rigid) {
        _Rigid->SetVelocity(glm::vec3(0));
        _Rigid->SetAngularVelocity(glm::vec3(0));
    }
    isDead = false;
}

// The controller calls this after it has put the car back at the stored pose. The car's own
// isFinished is left alone, so a crossed finish still counts as crossed.
void VehicleManager::ResetValues() {
    GameManager::Instance().isFinished = false;
    BlurEffect(0);
    setBlur = false;
    isDead = false;
    inSpiral = false;
    if (_Rigid) {
        _Rigid->SetVelocity(glm::vec3(0));
        _Rigid->SetAngularVelocity(glm::vec3(0));
        _Rigid->useGravity = true;
        _Rigid->drag = baseDrag_;  // else the rest drag would hold the revived car back
    }
    SetAngleAdjuster(true);
}

void VehicleManager::FixedUpdate() {
    const float dt = static_cast<float>(Time::fixedDeltaTime());
    // This comes before the player check, so computer-driven cars are braked too once the run is
    // over.
    if (GameManager::Instance().isFinished || !_GameController) {
        BlurEffect(0);
        setBlur = false;
        if (_Rigid) {
            float speed = glm::length(_Rigid->velocity());
            // Moves the drag towards kRestDrag by a share that grows with speed. At 20 units/s and
            // a 0.02 s step the share is 0.4, so a drag of 0 becomes 1.2. The clamp keeps a fast
            // car from overshooting the target.
            _Rigid->drag = _Rigid->drag + (kRestDrag - _Rigid->drag) * std::clamp(speed * dt, 0.0f, 1.0f);
        }
        return;
    }
    if (vehicleType != VehicleType::Player) return;
    if (Boosting()) {
        // setBlur remembers what was last written, so the material is touched only when the boost
        // starts or ends.
        if (!setBlur) {
            setBlur = true;
            BlurEffect(kBoostBlur);
        }
        AddVelocity();
        NitroFlame(true);
    } else {
        if (setBlur) {
            setBlur = false;
            BlurEffect(0);
        }
        NitroFlame(false);
    }
}

void VehicleManager::AddVelocity() {
    if (!_Rigid || inSpiral || _Colliders.size() < 4) return;
    // Held at the start (the intro): the keys may already ask for nitro, the car stays put.
    if (_VehicleController && !_VehicleController->canControl) return;
    // A boost, not a launcher: it drives the wheels' way along the road only while every wheel
    // is down. Pushing in the air, or upward, would carry the car far over a jump's landing.
    for (const auto& w : _Colliders)
        if (!w || !w->isGrounded()) return;
    glm::vec3 v = _Rigid->velocity();
    // Uses the full speed, vertical part included; at or above _BoostValue nothing is added, and
    // nothing is taken away either.
    if (glm::length(v) >= _BoostValue) return;
    const float dt = static_cast<float>(Time::fixedDeltaTime());
    const glm::vec3 up = transform().up();
    const glm::vec3 along = v - up * glm::dot(v, up);  // the motion over the road; the springs keep the rest
    glm::vec3 target = transform().forward() * _BoostValue;
    target -= up * glm::dot(target, up);
    // Both vectors lie in the road plane, so the velocity along the car's up axis is unchanged. At
    // a 0.02 s step 4% of the gap is closed: driving straight at 10 towards 28 gains 0.72.
    // Sideways sliding shrinks by the same share.
    _Rigid->SetVelocity(v + (target - along) * std::clamp(2 * dt, 0.0f, 1.0f));
}

void VehicleManager::Update() {
    if (vehicleType != VehicleType::Player || !_GameController || GameManager::Instance().isFinished) return;
    Vorn_GameController& gc = *_GameController;
    // The fixed view doubles as the memory that a boost is on. The first frame of a boost takes
    // the lower branch and sets it, later frames return early, and the first frame after the boost
    // undoes everything once. While the run is over nothing changes, so a view left wide by a
    // crash is restored after the revive.
    if (FixedFov()) {
        if (Boosting()) return;
        NitroFlame(false);
        if (gc.soundProps.nitroSFX) gc.soundProps.nitroSFX->Stop();
        SetFixedFov(false);
    } else if (Boosting()) {
        NitroFlame(true);
        // The controller's NitroDown already starts this sound, so it is not restarted while it
        // plays.
        if (gc.soundProps.nitroSFX && !gc.soundProps.nitroSFX->isPlaying()) gc.soundProps.nitroSFX->Play();
        SetFixedFov(true);
    }
}

}  // namespace vorn
