#pragma once
// The vehicle physics component: a car on Bullet's ray-cast vehicle.
//
// It sits on the car's root next to a Rigidbody (added when missing) and drives the
// WheelColliders under it. Each physics step, before Bullet integrates:
//   halted (VehicleSettings): throttle input 0, steering input 1, no drive or brakes; nothing else
//   can-control cleared: inputs 0 and the parking brake on
//   otherwise: gearbox and engine (torque through the gears, no drive while changing gear, none
//   past the top speed), brakes with ABS, speed-sensitive steering, the steering helper,
//   anti-roll bars and downforce.
// The driving direction swaps the pedals: with −1 the brake input drives backward and the
// throttle input brakes. Each frame (unless halted) it reads the player's input, unless an
// external controller (a computer driver) writes the inputs, and poses the wheel models.
//
// Stunt handling: a low centre of mass, anti-roll bars, little roll from cornering grip
// (rollInfluence) and a steering helper keep the car on its wheels in ordinary cornering and
// let it land jumps; downforce keeps it on loops and banked pieces at speed.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsStepParticipant.h"

namespace vorn {

class AudioSource;
class MobileControls;
class Rigidbody;
class VehicleLight;
class WheelCollider;

enum class DriveType { FrontWheelDrive, RearWheelDrive, AllWheelDrive };

class VehicleController final : public Behaviour, public PhysicsStepParticipant {
public:
    static constexpr float kBrakeDeadZone = 0.05f;  // brake pedal at or under this is released

    // Inputs. Steering −1 (left) .. 1 (right); throttle, brake and hand brake 0..1 (values outside
    // are clamped when used).
    float throttleInput = 0;
    float brakeInput = 0;
    float steerInput = 0;
    float handbrakeInput = 0;
    int direction = 1;  // 1 forward, −1 reverse
    bool canControl = true;
    bool externalController = false;  // inputs come from a driver behaviour, not the player
    bool autoReverse = true;  // the player's brake held at a standstill selects reverse

    // Engine and gearbox.
    float maxspeed = 200;  // km/h
    float maxReverseSpeed = 45;  // km/h
    float engineTorque = 320;  // N·m
    float minEngineRPM = 900;
    float maxEngineRPM = 7000;
    int totalGears = 6;
    float gearShiftingDelay = 0.25f;  // seconds of scaled time without drive
    float firstGearSpread = 3.2f;  // first gear ratio over top gear ratio
    DriveType driveType = DriveType::AllWheelDrive;

    // Brakes: torque per wheel.
    float brakeTorque = 1500;
    float handbrakeTorque = 2500;
    float parkingBrakeTorque = 6000;
    float rollingResistance = 0.015f;  // of the weight, always
    float engineBraking = 0.04f;  // of the weight, with no throttle

    // Steering: the limit falls from steerAngle at rest to highSpeedSteerAngle at
    // highSpeedSteerAngleAtSpeed and beyond.
    float steerAngle = 38;  // degrees
    float highSpeedSteerAngle = 8;
    float highSpeedSteerAngleAtSpeed = 120;  // km/h

    // Assistance.
    bool steeringHelper = true;
    float steerHelperLinearVelStrength = 0.1f;  // 0..1: sideways sliding taken out of the velocity
    float steerHelperAngularVelStrength = 0.1f;  // 0..1: spin beyond what the steering asks for taken out
    bool ABS = true;
    float ABSThreshold = 0.35f;  // wheel slip (0..1) above which a braked wheel is let go for a step
    float antiRollFrontStiffness = 9000;  // N per unit of travel difference
    float antiRollRearStiffness = 7000;
    float downforce = 1.2f;  // N per (m/s)², while on the ground
    float rollInfluence = 0.08f;  // 0: cornering grip never rolls the body .. 1: fully
    LayerMask groundLayers = Layers::kDefaultRaycastLayers;

    // Nitro: extra drive and top speed while nitroInput is held (when useNitro).
    bool useNitro = false;
    bool nitroInput = false;
    float nitroTorqueMultiplier = 1.6f;
    float nitroTopSpeedBonus = 40;  // km/h

    // Wheels: set, or found among the WheelColliders below by position when empty.
    Ref<WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
    std::vector<Ref<WheelCollider>> extraWheels;

    // Lights and sound.
    bool lowBeamHeadLightsOn = false;
    Ref<AudioSource> engineSound;  // looped, pitched and faded with the engine speed

    VehicleController();
    ~VehicleController() override;

    // State.
    float speed() const { return speed_; }  // km/h, unsigned
    float forwardSpeed() const { return forwardSpeed_; }  // m/s along the car, signed
    int currentGear() const { return gear_; }  // 0 first .. totalGears − 1
    bool changingGear() const { return shiftTimer_ > 0; }
    float engineRPM() const { return rpm_; }
    bool ABSAct() const { return absActive_; }
    bool isGrounded() const;  // any wheel on the ground
    bool allWheelsGrounded() const;
    bool halted() const;
    bool braking() const;  // the brakes are applied by the driver's inputs
    bool reversing() const { return direction < 0; }
    float SteerLimit() const { return SteerLimitAt(speed_); }
    float SteerLimitAt(float speedKmh) const;  // degrees
    // The share of the steering range (0..1) a held key may ask for at `speedKmh` (see
    // VehicleSettings::keyboardLateralAcceleration); analogue input keeps the whole range.
    float DigitalSteerShareAt(float speedKmh) const;
    float wheelbase() const;  // between the front and rear axles; 2.6 before the car is built
    Rigidbody* rigidbody() const;
    std::vector<WheelCollider*> allWheelColliders() const;
    std::vector<VehicleLight*> lights() const;

    // The player's vehicle: the most recently enabled active one without an external controller.
    static VehicleController* ActivePlayer();

    // Wheels tell their vehicle when they come and go.
    void WheelsChanged() { wheelsDirty_ = true; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void BeforePhysicsStep(float dt) override;
    void AfterPhysicsStep(float dt) override;

    struct Impl;

private:
    bool EnsureVehicle();
    void BuildVehicle();
    void DropVehicle();
    void RefreshWheelTuning();
    void ReadPlayerInput(float dt);
    void UpdateGearbox(float dt, float drive);
    // The phases of a physics step: halted, parked (no control) or driven.
    void StepHalted(float dt);
    void StepParked(float dt);
    void StepDriven(float dt);
    float DriveForcePerWheel(float drive);
    void SetBrakesAndSteering(float dt, float drive, float brake, float handbrake, float steer, float perWheel);
    void SetWheel(std::size_t slot, float force, float brakeForce, float steerDeg, float dt);
    float WeightPerWheel();
    void ApplyHelpers(float dt);
    void PoseWheelModels();
    void UpdateEngineSound();

    std::unique_ptr<Impl> impl_;
    Ref<Rigidbody> rigidbody_;
    Ref<MobileControls> onScreen_;  // the player's on-screen controls, as last found
    float speed_ = 0;
    float forwardSpeed_ = 0;
    int gear_ = 0;
    float shiftTimer_ = 0;
    float rpm_ = 0;
    float load_ = 1;  // the wheels' suspension forces over the car's weight, last step
    float keyRamp_ = 0;  // the keys' steering, −1..1 of what the speed allows them
    bool absActive_ = false;
    bool wheelsDirty_ = true;
    bool registered_ = false;
    std::uint64_t enableOrder_ = 0;
    bool warnedMass_ = false;
};

}  // namespace vorn
