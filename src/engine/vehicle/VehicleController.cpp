// The vehicle physics component on btRaycastVehicle.
//
// Sections: wheel rays · building the Bullet vehicle · the physics step (halt, gearbox, engine,
// brakes, steering, helpers) · after the step · each frame · queries.
#include "engine/vehicle/VehicleController.h"

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <glm/gtc/constants.hpp>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/PlayerVehicleInput.h"
#include "engine/vehicle/VehicleLight.h"
#include "engine/vehicle/VehicleSettings.h"
#include "engine/vehicle/WheelCollider.h"

namespace vorn {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kKmh = 3.6f;
constexpr float kRadPerSecToRpm = 60.0f / glm::two_pi<float>();
constexpr float kBumpStopGain = 6;  // extra stiffness of the bump stops, times the spring
std::uint64_t g_enableCounter = 0;
// The enabled vehicles of every engine, so that finding the player's does not walk the world.
std::vector<VehicleController*> g_enabled;

void Unlist(VehicleController* v) {
    g_enabled.erase(std::remove(g_enabled.begin(), g_enabled.end(), v), g_enabled.end());
}

float Clamp01(float v) { return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f); }
float ClampSigned(float v) { return std::clamp(std::isfinite(v) ? v : 0.0f, -1.0f, 1.0f); }

// The wheels' rays: the closest solid surface on the ground layers, never the car itself nor a
// trigger, and triangle meshes only from their driving side.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    PhysicsWorld* world = nullptr;
    const Rigidbody* self = nullptr;
    LayerMask mask = Layers::kDefaultRaycastLayers;
    const btRaycastVehicle* vehicle = nullptr;
    std::vector<Collider*> hits;  // per wheel, in the order Bullet casts them
    std::size_t next = 0;
    // What lies round all the wheels' rays, gathered at the first wheel of each vehicle update:
    // Bullet casts them one after another with nothing moving in between.
    PhysicsWorld::RayCandidates nearby;

    void GatherNearby() {
        nearby.ready = false;
        int n = vehicle ? vehicle->getNumWheels() : 0;
        if (n < 2) return;
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (int i = 0; i < n; ++i) {
            // Bullet's own ray for the wheel, from its hard point down its travel and radius.
            const btWheelInfo& w = vehicle->getWheelInfo(i);
            glm::vec3 a = ToGlm(w.m_raycastInfo.m_hardPointWS);
            glm::vec3 b = ToGlm(w.m_raycastInfo.m_hardPointWS +
                                w.m_raycastInfo.m_wheelDirectionWS * (w.getSuspensionRestLength() + w.m_wheelsRadius));
            lo = glm::min(lo, glm::min(a, b));
            hi = glm::max(hi, glm::max(a, b));
        }
        // A little room: a ray outside the box is walked on its own, so this only has to be close.
        if (!glm::all(glm::lessThanEqual(hi - lo, glm::vec3(50)))) return;
        world->GatherRayCandidates(lo - glm::vec3(0.01f), hi + glm::vec3(0.01f), mask, self, nearby);
    }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        glm::vec3 point, normal;
        float fraction = 1;
        Collider* collider = nullptr;
        if (hits.empty() || next % hits.size() == 0) GatherNearby();
        const btCollisionObject* o =
            world->RaycastObject(ToGlm(from), ToGlm(to), mask, self, point, normal, fraction, &collider, &nearby);
        if (!hits.empty()) hits[next++ % hits.size()] = o ? collider : nullptr;
        if (hits.empty() || next % hits.size() == 0) nearby.ready = false;  // the last wheel of this update
        if (!o) return nullptr;
        result.m_hitPointInWorld = ToBt(point);
        result.m_hitNormalInWorld = ToBt(normal);
        result.m_distFraction = fraction;
        return const_cast<btCollisionObject*>(o);
    }
};

// The wheel's centre on the chassis as it is now (Bullet's own wheel transform is from before the
// step, and refreshing it would clear the contact state).
glm::vec3 WheelCenter(const btRigidBody& chassis, const btWheelInfo& info) {
    const btTransform& t = chassis.getCenterOfMassTransform();
    btVector3 hard = t * info.m_chassisConnectionPointCS;
    btVector3 dir = t.getBasis() * info.m_wheelDirectionCS;
    return ToGlm(hard + dir * info.m_raycastInfo.m_suspensionLength);
}

// Where a wheel sits on the car, for drive and steering.
struct WheelSlot {
    Ref<WheelCollider> wheel;
    int index = -1;  // in the Bullet vehicle
    bool front = false;
    bool left = false;
    bool steers = false;
    bool driven = false;
    bool absReleased = false;
    // The wheel model's parent seen from the car's root, inverted, while the Transforms between
    // keep still (see PoseWheelModels).
    const Transform* modelParent = nullptr;  // compared only
    std::uint64_t modelParentStamp = ~0ull;
    glm::mat4 intoModelParent{1};
    glm::quat intoModelParentRotation{1, 0, 0, 0};
    // The model's pose as last written: Bullet's wheel moves only in a step, so frames between
    // two steps (several in slow motion) find it posed already.
    const Transform* posedModel = nullptr;  // compared only
    std::uint64_t posedAtStep = ~0ull;
    std::uint64_t posedStamp = ~0ull;  // the model's localStamp() after the write
    std::uint64_t posedParentStamp = ~0ull;
    glm::vec3 posedCenterOfMass{0};
};

}  // namespace

struct VehicleController::Impl {
    btRaycastVehicle::btVehicleTuning tuning;
    WheelRaycaster raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRigidBody* chassis = nullptr;
    PhysicsWorld* world = nullptr;
    std::vector<WheelSlot> slots;
    std::vector<float> gearRatios;  // overall, engine turns per wheel turn
    glm::vec4 gearRatiosFor{-1};  // the top speed, engine limit, spread and radius they were made for
    float driveRadius = 0.36f;
};

VehicleController::VehicleController() : impl_(std::make_unique<Impl>()) {}

VehicleController::~VehicleController() {
    Unlist(this);
    DropVehicle();
}

// ---- building the Bullet vehicle ------------------------------------------------------------

Rigidbody* VehicleController::rigidbody() const {
    if (rigidbody_) return rigidbody_.get();
    return GetComponent<Rigidbody>();
}

void VehicleController::Awake() {
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb) {
        rb = gameObject().AddComponent<Rigidbody>();
        rb->mass = 1300;
    }
    rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
    rigidbody_ = rb;
}

void VehicleController::OnEnable() {
    enableOrder_ = ++g_enableCounter;
    Unlist(this);
    g_enabled.push_back(this);
    PhysicsWorld& world = Engine::Current().physics();
    world.AddParticipant(*this);
    impl_->world = &world;
    registered_ = true;
    wheelsDirty_ = true;
}

void VehicleController::OnDisable() {
    Unlist(this);
    DropVehicle();
    if (registered_ && impl_->world) impl_->world->RemoveParticipant(*this);
    registered_ = false;
}

void VehicleController::DropVehicle() {
    if (!impl_ || !impl_->vehicle) return;
    impl_->vehicle.reset();
    impl_->chassis = nullptr;
    impl_->slots.clear();
}

std::vector<WheelCollider*> VehicleController::allWheelColliders() const {
    std::vector<WheelCollider*> out;
    for (WheelCollider* w : GetComponentsInChildren<WheelCollider>(true))
        if (w->vehicle() == this) out.push_back(w);
    return out;
}

std::vector<VehicleLight*> VehicleController::lights() const {
    std::vector<VehicleLight*> out;
    for (VehicleLight* l : GetComponentsInChildren<VehicleLight>(true)) {
        VehicleController* owner = l->vehicle ? l->vehicle.get() : l->GetComponentInParent<VehicleController>();
        if (owner == this) out.push_back(l);
    }
    return out;
}

bool VehicleController::EnsureVehicle() {
    Rigidbody* rb = rigidbody();
    if (!rb || !rb->isSimulated() || !impl_->world) {
        DropVehicle();
        return false;
    }
    if (impl_->vehicle && (wheelsDirty_ || impl_->chassis != rb->bulletBody())) DropVehicle();
    if (!impl_->vehicle) BuildVehicle();
    return impl_->vehicle != nullptr;
}

void VehicleController::BuildVehicle() {
    wheelsDirty_ = false;
    Rigidbody* rb = rigidbody();
    PhysicsWorld& world = *impl_->world;
    world.SyncTransforms();  // the body's shape and centre of mass as they are now

    // Wheels: the ones named, then the rest found below, sorted into corners by position.
    const Transform& root = transform();
    std::vector<WheelCollider*> found;
    for (WheelCollider* w : GetComponentsInChildren<WheelCollider>())
        if (w->isActiveAndEnabled() && w->vehicle() == this) found.push_back(w);
    if (found.empty()) return;
    float midZ = 0;
    for (WheelCollider* w : found) midZ += root.InverseTransformPoint(w->transform().position()).z;
    midZ /= static_cast<float>(found.size());
    auto named = [&](const Ref<WheelCollider>& r, bool front, bool left) -> int {
        if (!r) return -1;
        auto it = std::find(found.begin(), found.end(), r.get());
        if (it == found.end()) return -1;
        impl_->slots.push_back({r, -1, front, left, front, false, false});
        found.erase(it);
        return 0;
    };
    impl_->slots.clear();
    named(frontLeftWheel, true, true);
    named(frontRightWheel, true, false);
    named(rearLeftWheel, false, true);
    named(rearRightWheel, false, false);
    for (auto& r : extraWheels)
        if (r) {
            glm::vec3 p = root.InverseTransformPoint(r->transform().position());
            named(r, p.z > midZ, p.x < 0);
        }
    for (WheelCollider* w : found) {
        glm::vec3 p = root.InverseTransformPoint(w->transform().position());
        impl_->slots.push_back({Ref<WheelCollider>(w), -1, p.z > midZ, p.x<0, p.z> midZ, false, false});
    }
    for (auto& s : impl_->slots)
        s.driven = driveType == DriveType::AllWheelDrive || (driveType == DriveType::FrontWheelDrive) == s.front;

    if (rb->mass < 100 && !warnedMass_) {
        warnedMass_ = true;
        Engine::Current().log.Warning("vehicle " + name() + ": a body of " + std::to_string(rb->mass) +
                                      " kg is far too light for a car; its springs and engine will throw it about");
    }
    btRigidBody* body = rb->bulletBody();
    impl_->raycaster.world = &world;
    impl_->raycaster.self = rb;
    impl_->raycaster.hits.assign(impl_->slots.size(), nullptr);
    impl_->vehicle = std::make_unique<btRaycastVehicle>(impl_->tuning, body, &impl_->raycaster);
    impl_->raycaster.vehicle = impl_->vehicle.get();
    impl_->vehicle->setCoordinateSystem(0, 1, 2);
    impl_->chassis = body;
    glm::vec3 com = rb->centerOfMass;
    float radiusSum = 0;
    int drivenCount = 0;
    for (auto& s : impl_->slots) {
        WheelCollider& w = *s.wheel;
        glm::vec3 local = root.InverseTransformPoint(w.transform().position()) - com;
        btWheelInfo& info = impl_->vehicle->addWheel(ToBt(local), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                     std::max(0.01f, w.suspensionDistance), std::max(0.05f, w.radius),
                                                     impl_->tuning, s.front);
        (void)info;
        s.index = impl_->vehicle->getNumWheels() - 1;
        if (s.driven) {
            radiusSum += std::max(0.05f, w.radius);
            ++drivenCount;
        }
    }
    impl_->driveRadius = drivenCount ? radiusSum / static_cast<float>(drivenCount) : 0.36f;
    RefreshWheelTuning();
    body->setActivationState(DISABLE_DEACTIVATION);
}

void VehicleController::RefreshWheelTuning() {
    Rigidbody* rb = rigidbody();
    float mass = std::max(rb ? rb->mass : 1.0f, 1.0f);
    for (auto& s : impl_->slots) {
        if (!s.wheel) continue;
        WheelCollider& w = *s.wheel;
        btWheelInfo& info = impl_->vehicle->getWheelInfo(s.index);
        float travel = std::max(0.01f, w.suspensionDistance);
        // Bullet's spring and damper are per unit of chassis mass.
        // Bump stops: in the last 15 % of its travel the spring stiffens steeply, so that hard
        // landings and loops end on the tyres instead of the floor pan. Taken from the last step.
        float spring = std::max(0.0f, w.suspensionSpring);
        float length = info.m_raycastInfo.m_isInContact ? info.m_raycastInfo.m_suspensionLength : travel;
        float into = std::max(0.0f, travel * 0.15f - length);
        float squeezed = std::max(travel - length, 1e-4f);
        float stiffness = spring * (1 + kBumpStopGain * into / squeezed);
        info.m_suspensionStiffness = stiffness / mass;
        info.m_wheelsDampingCompression = std::max(0.0f, w.suspensionDamper) * (into > 0 ? 2.0f : 1.0f) / mass;
        info.m_wheelsDampingRelaxation = std::max(0.0f, w.suspensionDamper) * 1.3f / mass;
        info.m_frictionSlip = std::max(0.0f, w.frictionSlip);
        info.m_rollInfluence = std::clamp(rollInfluence, 0.0f, 1.0f);
        info.m_suspensionRestLength1 = travel;
        info.m_maxSuspensionTravelCm = travel * 100;
        info.m_maxSuspensionForce = mass * kGravity * 12;  // hard landings do not bottom out
        info.m_wheelsRadius = std::max(0.05f, w.radius);
    }
    // Gear ratios from the top speed: the top gear reaches it at the engine's limit.
    // (Made again only when one of those changed: a pow per gear per step adds up over a field.)
    int gears = std::max(1, totalGears);
    glm::vec4 madeFor(maxspeed, maxEngineRPM, firstGearSpread, impl_->driveRadius);
    if (impl_->gearRatios.size() != static_cast<std::size_t>(gears) || madeFor != impl_->gearRatiosFor) {
        impl_->gearRatiosFor = madeFor;
        float topWheel = std::max(1.0f, maxspeed / kKmh) / impl_->driveRadius;  // rad/s
        float top = std::max(0.1f, maxEngineRPM / kRadPerSecToRpm / topWheel);
        float spread = std::max(1.0f, firstGearSpread);
        impl_->gearRatios.resize(static_cast<std::size_t>(gears));
        for (int i = 0; i < gears; ++i) {
            float t = gears == 1 ? 1.0f : static_cast<float>(i) / static_cast<float>(gears - 1);
            impl_->gearRatios[static_cast<std::size_t>(i)] = top * std::pow(spread, 1.0f - t);
        }
    }
    gear_ = std::clamp(gear_, 0, gears - 1);
}

// ---- the physics step -----------------------------------------------------------------------

float VehicleController::SteerLimitAt(float speedKmh) const {
    float at = std::max(1.0f, highSpeedSteerAngleAtSpeed);
    float t = std::clamp(speedKmh / at, 0.0f, 1.0f);
    return steerAngle + (highSpeedSteerAngle - steerAngle) * t;
}

float VehicleController::wheelbase() const {
    float frontZ = -1e9f, rearZ = 1e9f;
    if (impl_->vehicle)
        for (auto& s : impl_->slots) {
            float z = impl_->vehicle->getWheelInfo(s.index).m_chassisConnectionPointCS.z();
            frontZ = std::max(frontZ, z);
            rearZ = std::min(rearZ, z);
        }
    return frontZ > rearZ ? frontZ - rearZ : 2.6f;
}

float VehicleController::DigitalSteerShareAt(float speedKmh) const {
    // The tyres carry more sideways the harder the road presses on them (a loop, a banked dip).
    float lateral = Engine::Current().vehicleSettings().keyboardLateralAcceleration * std::max(1.0f, load_);
    float limit = SteerLimitAt(speedKmh);
    if (!(lateral > 0) || !(limit > 0)) return 1.0f;
    // The wheel angle of a bend of radius v²/a on a bicycle model: tan δ = L·a / v².
    float v = std::max(speedKmh, 0.0f) / kKmh;
    float wanted = glm::degrees(std::atan2(wheelbase() * lateral, v * v));
    return std::clamp(wanted / limit, 0.0f, 1.0f);
}

bool VehicleController::halted() const { return Engine::Current().vehicleSettings().Halted(); }

bool VehicleController::braking() const {
    float b = direction >= 0 ? brakeInput : throttleInput;
    return canControl && (Clamp01(b) > kBrakeDeadZone || Clamp01(handbrakeInput) > 0.05f);
}

void VehicleController::UpdateGearbox(float dt, float drive) {
    auto& ratios = impl_->gearRatios;
    int gears = static_cast<int>(ratios.size());
    float wheelOmega = std::abs(forwardSpeed_) / impl_->driveRadius;
    float ratio = ratios[static_cast<std::size_t>(gear_)];
    float engineOmegaRpm = wheelOmega * ratio * kRadPerSecToRpm;
    rpm_ = std::clamp(std::max(engineOmegaRpm, minEngineRPM), minEngineRPM, maxEngineRPM * 1.05f);
    if (shiftTimer_ > 0) {
        shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
        return;
    }
    if (direction < 0) {
        gear_ = 0;
        return;
    }
    auto shift = [&](int to) {
        gear_ = to;
        shiftTimer_ = std::max(0.0f, gearShiftingDelay);
    };
    if (engineOmegaRpm > maxEngineRPM * 0.92f && gear_ < gears - 1 && drive > 0.05f)
        shift(gear_ + 1);
    else if (gear_ > 0 &&
             wheelOmega * ratios[static_cast<std::size_t>(gear_ - 1)] * kRadPerSecToRpm < maxEngineRPM * 0.7f)
        shift(gear_ - 1);
}

void VehicleController::BeforePhysicsStep(float dt) {
    if (!EnsureVehicle()) return;
    RefreshWheelTuning();
    Rigidbody& rb = *rigidbody();
    glm::vec3 vel = rb.velocity();
    forwardSpeed_ = glm::dot(vel, transform().forward());
    speed_ = glm::length(vel) * kKmh;
    impl_->raycaster.next = 0;
    impl_->raycaster.mask = groundLayers;
    if (halted())
        StepHalted(dt);
    else if (!canControl)
        StepParked(dt);
    else
        StepDriven(dt);
    // The wheels act before Bullet integrates (not as an action after it), so that the velocity
    // read after a step is the car's motion, not the motion plus next step's spring impulse.
    impl_->vehicle->updateVehicle(dt);
}

float VehicleController::WeightPerWheel() {
    return rigidbody()->mass * kGravity / static_cast<float>(std::max<std::size_t>(1, impl_->slots.size()));
}

void VehicleController::SetWheel(std::size_t slot, float force, float brakeForce, float steerDeg, float dt) {
    WheelSlot& s = impl_->slots[slot];
    btRaycastVehicle& v = *impl_->vehicle;
    v.applyEngineForce(force, s.index);
    v.setBrake(std::max(0.0f, brakeForce) * dt, s.index);  // Bullet takes the brake as an impulse
    v.setSteeringValue(glm::radians(steerDeg), s.index);
    if (s.wheel) {
        s.wheel->driveForce_ = force;
        s.wheel->brakeForce_ = brakeForce;
        s.wheel->steerAngle_ = steerDeg;
    }
}

// Halted: the run is over; roll on, wheels at full right lock, nothing else.
void VehicleController::StepHalted(float dt) {
    throttleInput = 0;
    steerInput = 1;
    absActive_ = false;
    float lock = SteerLimit();
    float rolling = std::max(0.0f, rollingResistance) * WeightPerWheel();
    for (std::size_t i = 0; i < impl_->slots.size(); ++i)
        SetWheel(i, 0, rolling, impl_->slots[i].steers ? lock : 0, dt);
}

// No control: parked on the parking brake.
void VehicleController::StepParked(float dt) {
    throttleInput = brakeInput = steerInput = handbrakeInput = 0;
    absActive_ = false;
    for (std::size_t i = 0; i < impl_->slots.size(); ++i) {
        const WheelSlot& s = impl_->slots[i];
        float r = s.wheel ? std::max(0.05f, s.wheel->radius) : 0.36f;
        SetWheel(i, 0, parkingBrakeTorque / r, 0, dt);
    }
    ApplyHelpers(dt);
    // The tyres' grip is a velocity rule and lets a braked car creep down a slope: a parked
    // car that has come to rest is held where it stands (along the ground; the springs
    // still work).
    Rigidbody& rb = *rigidbody();
    if (allWheelsGrounded() && speed_ < 1.0f) {
        glm::vec3 up = transform().up();
        glm::vec3 now = rb.velocity();
        rb.SetVelocity(up * glm::dot(now, up));
        glm::vec3 g = impl_->world->gravity();
        if (rb.useGravity) rb.AddForce(-(g - up * glm::dot(g, up)) * std::max(rb.mass, 0.0001f));
    }
}

// Driven: the pedals by direction, the gearbox, the engine's force and each wheel's brakes and
// steering, then the helpers.
void VehicleController::StepDriven(float dt) {
    // Pedals by direction: in reverse the brake pedal drives and the throttle brakes.
    float throttle = Clamp01(throttleInput);
    float brakePedal = Clamp01(brakeInput);
    float drive = direction >= 0 ? throttle : brakePedal;
    float brake = direction >= 0 ? brakePedal : throttle;
    // A pedal resting under the braking threshold is not pressed: a braked wheel gets no drive,
    // and a driver's faint brake while steering must not cut the engine.
    if (brake <= kBrakeDeadZone) brake = 0;
    float handbrake = Clamp01(handbrakeInput);
    float steer = ClampSigned(steerInput);
    if (direction < 0 && forwardSpeed_ > 1.0f) {
        // Still rolling forward with reverse selected: the pedal that drives brakes first.
        brake = std::max(brake, drive);
        drive = 0;
    } else if (direction >= 0 && forwardSpeed_ < -1.0f) {
        brake = std::max(brake, drive);
        drive = 0;
    }

    UpdateGearbox(dt, drive);
    float perWheel = DriveForcePerWheel(drive);
    SetBrakesAndSteering(dt, drive, brake, handbrake, steer, perWheel);
    ApplyHelpers(dt);
}

// Engine: torque through the gear, none while changing gear or past the top speed, shared by the
// driven wheels.
float VehicleController::DriveForcePerWheel(float drive) {
    bool nitro = useNitro && nitroInput && direction >= 0;
    float limit = direction >= 0 ? maxspeed + (nitro ? nitroTopSpeedBonus : 0) : maxReverseSpeed;
    float total = 0;
    if (drive > 0 && !changingGear() && speed_ < limit) {
        float n = rpm_ / std::max(1.0f, maxEngineRPM);
        float curve = n < 0.85f ? 1.0f : std::clamp((1.05f - n) / 0.2f, 0.0f, 1.0f);  // the rev limiter
        float ratio = impl_->gearRatios[static_cast<std::size_t>(gear_)];
        total = engineTorque * curve * ratio / impl_->driveRadius * drive * (nitro ? nitroTorqueMultiplier : 1.0f);
        // Ease off over the last few km/h rather than hitting a wall.
        total *= std::clamp((limit - speed_) / 5.0f, 0.0f, 1.0f);
    }
    int driven = 0;
    for (auto& s : impl_->slots) driven += s.driven ? 1 : 0;
    return driven ? total / static_cast<float>(driven) * (direction >= 0 ? 1.0f : -1.0f) : 0;
}

// Brakes, with ABS letting go of a wheel that slips too much, the drive less the brakes, and the
// steering lock.
void VehicleController::SetBrakesAndSteering(float dt, float drive, float brake, float handbrake, float steer,
                                             float perWheel) {
    btRaycastVehicle& v = *impl_->vehicle;
    float weightPerWheel = WeightPerWheel();
    float rolling = std::max(0.0f, rollingResistance) * weightPerWheel;
    absActive_ = false;
    float lock = steer * SteerLimit();
    for (std::size_t i = 0; i < impl_->slots.size(); ++i) {
        WheelSlot& s = impl_->slots[i];
        WheelCollider* w = s.wheel.get();
        float r = w ? std::max(0.05f, w->radius) : 0.36f;
        float service = brake * brakeTorque / r;
        if (ABS && service > 0 && w && w->grounded_) {
            float slip = 1.0f - v.getWheelInfo(s.index).m_skidInfo;
            if (slip > ABSThreshold && !s.absReleased) {
                service = 0;
                s.absReleased = true;
                absActive_ = true;
            } else {
                s.absReleased = false;
            }
        } else {
            s.absReleased = false;
        }
        float hold = handbrake * handbrakeTorque / r;
        float resist = rolling + (drive <= 0.01f ? std::max(0.0f, engineBraking) * weightPerWheel : 0);
        float brakeForce = service + hold + resist;
        // Bullet drops the brake of a wheel that is driven, so a wheel with both pedals gets their
        // difference: the drive less the service brake while the drive is the stronger, else the
        // brake less the drive. (Giving the braked wheel no drive at all would pin a car that
        // brakes lightly while steering — as the computer drivers do — at the speed it starts to.)
        float force = 0;
        if (s.driven && perWheel != 0 && hold <= 0) {
            float net = std::abs(perWheel) - service;
            if (net > 0) {
                force = std::copysign(net, perWheel);
            } else {
                brakeForce = -net + resist;
            }
        }
        SetWheel(i, force, force != 0 ? 0 : brakeForce, s.steers ? lock : 0, dt);
    }
}

void VehicleController::ApplyHelpers(float dt) {
    Rigidbody& rb = *rigidbody();
    btRaycastVehicle& v = *impl_->vehicle;
    const Transform& t = transform();
    glm::vec3 up = t.up(), fwd = t.forward();
    glm::vec3 vel = rb.velocity();
    int grounded = 0;
    for (auto& s : impl_->slots) grounded += v.getWheelInfo(s.index).m_raycastInfo.m_isInContact ? 1 : 0;
    bool allDown = grounded == static_cast<int>(impl_->slots.size()) && grounded > 0;

    // Anti-roll bars: a wheel hanging lower than its partner is pulled down, the other pushed up.
    auto antiRoll = [&](bool front, float stiffness) {
        WheelSlot* l = nullptr;
        WheelSlot* r = nullptr;
        for (auto& s : impl_->slots)
            if (s.front == front) (s.left ? l : r) = &s;
        if (!l || !r || stiffness <= 0) return;
        auto travel = [&](WheelSlot& s) {
            const btWheelInfo& info = v.getWheelInfo(s.index);
            if (!info.m_raycastInfo.m_isInContact) return 1.0f;
            return std::clamp(info.m_raycastInfo.m_suspensionLength / std::max(0.01f, info.getSuspensionRestLength()),
                              0.0f, 1.0f);
        };
        float force = (travel(*l) - travel(*r)) * stiffness;
        const btWheelInfo& li = v.getWheelInfo(l->index);
        const btWheelInfo& ri = v.getWheelInfo(r->index);
        if (li.m_raycastInfo.m_isInContact) rb.AddForceAtPosition(-up * force, ToGlm(li.m_raycastInfo.m_hardPointWS));
        if (ri.m_raycastInfo.m_isInContact) rb.AddForceAtPosition(up * force, ToGlm(ri.m_raycastInfo.m_hardPointWS));
    };
    antiRoll(true, antiRollFrontStiffness);
    antiRoll(false, antiRollRearStiffness);

    if (grounded > 0 && downforce > 0) rb.AddForce(-up * (downforce * glm::dot(vel, vel)));

    // The steering helper works while the car stands on its wheels.
    if (!steeringHelper || !allDown) return;
    glm::vec3 planar = vel - up * glm::dot(vel, up);
    glm::vec3 side = glm::cross(up, fwd);
    float lateral = glm::dot(planar, side);
    float linear = std::clamp(steerHelperLinearVelStrength, 0.0f, 1.0f);
    if (linear > 0 && glm::length(planar) > 1.0f) {
        float take = std::clamp(linear * 2.5f * dt, 0.0f, 1.0f);
        rb.SetVelocity(vel - side * (lateral * take));
    }
    float angular = std::clamp(steerHelperAngularVelStrength, 0.0f, 1.0f);
    if (angular > 0) {
        glm::vec3 w = rb.angularVelocity();
        float yawRate = glm::dot(w, up);
        // What the steering asks for: a bicycle model over the wheelbase.
        float steerRad = glm::radians(ClampSigned(steerInput) * SteerLimit());
        float wanted = forwardSpeed_ * std::tan(steerRad) / wheelbase();
        float excess = yawRate - wanted;
        float take = std::clamp(angular * 2.5f * dt, 0.0f, 1.0f);
        rb.SetAngularVelocity(w - up * (excess * take));
    }
}

// ---- after the step -------------------------------------------------------------------------

void VehicleController::AfterPhysicsStep(float dt) {
    if (!impl_->vehicle) return;
    btRaycastVehicle& v = *impl_->vehicle;
    Rigidbody& rb = *rigidbody();
    glm::vec3 vel = rb.velocity();
    forwardSpeed_ = glm::dot(vel, transform().forward());
    speed_ = glm::length(vel) * kKmh;
    float carried = 0;
    for (std::size_t i = 0; i < impl_->slots.size(); ++i) {
        WheelSlot& s = impl_->slots[i];
        if (!s.wheel) continue;
        WheelCollider& w = *s.wheel;
        const btWheelInfo& info = v.getWheelInfo(s.index);
        w.grounded_ = info.m_raycastInfo.m_isInContact;
        float rest = std::max(0.01f, info.getSuspensionRestLength());
        w.compression_ =
            w.grounded_ ? std::clamp(1.0f - info.m_raycastInfo.m_suspensionLength / rest, 0.0f, 1.0f) : 0.0f;
        w.rpm_ = dt > 0 ? info.m_deltaRotation / dt * kRadPerSecToRpm : 0;
        w.spin_ = info.m_rotation;
        w.center_ = WheelCenter(*impl_->chassis, info);
        w.hit_.point = ToGlm(info.m_raycastInfo.m_contactPointWS);
        w.hit_.normal = ToGlm(info.m_raycastInfo.m_contactNormalWS);
        w.hit_.force = info.m_wheelsSuspensionForce;
        w.hit_.skid = 1.0f - info.m_skidInfo;
        w.hit_.collider = w.grounded_ && i < impl_->raycaster.hits.size() ? impl_->raycaster.hits[i] : nullptr;
        if (w.grounded_) carried += std::max(0.0f, static_cast<float>(info.m_wheelsSuspensionForce));
    }
    // How hard the road presses on the tyres, in weights: more in a loop or a dip, less over a crest.
    float weight = std::max(rb.mass, 1.0f) * kGravity;
    load_ = std::clamp(carried / weight, 0.0f, 4.0f);
}

// ---- each frame -----------------------------------------------------------------------------

void VehicleController::ReadPlayerInput(float dt) {
    VehicleInputs in = PlayerVehicleInput::Read(onScreen_);
    throttleInput = in.throttle;
    brakeInput = in.brake;
    handbrakeInput = in.handbrake;
    if (in.analogSteer) {
        steerInput = in.steer;
        keyRamp_ = 0;
    } else {
        // Keys steer gradually (slower at speed) up to the share of the lock the speed allows,
        // so that a tap is a correction, not a swerve; released, the wheel comes back at its
        // own rate. The ramp runs in shares of that allowance, so a tap turns the wheels less
        // the faster the car goes.
        VehicleSettings& s = Engine::Current().vehicleSettings();
        float key = std::clamp(std::isfinite(in.steer) ? in.steer : 0.0f, -1.0f, 1.0f);
        bool turning = std::abs(key) > 0.01f && key * keyRamp_ >= 0 && std::abs(key) > std::abs(keyRamp_);
        float rate =
            turning ? s.keyboardSteerSpeed / (1.0f + speed_ / 60.0f) : s.keyboardReturnSpeed / (1.0f + speed_ / 120.0f);
        rate = std::max(rate, 0.0f) * dt;
        keyRamp_ += std::clamp(key - keyRamp_, -rate, rate);
        steerInput = keyRamp_ * DigitalSteerShareAt(speed_);
    }
    // Brake held at a standstill selects reverse, throttle selects forward again.
    if (autoReverse && std::abs(forwardSpeed_) < 1.0f) {
        if (direction >= 0 && in.brake > 0.1f && in.throttle < 0.1f)
            direction = -1;
        else if (direction < 0 && in.throttle > 0.1f && in.brake < 0.1f)
            direction = 1;
    }
}

void VehicleController::Update() {
    if (halted()) return;
    float dt = static_cast<float>(Engine::Current().time.DeltaTime());
    if (!externalController && canControl)
        ReadPlayerInput(dt);
    else
        keyRamp_ = 0;
    PoseWheelModels();
    UpdateEngineSound();
}

void VehicleController::PoseWheelModels() {
    if (!impl_->vehicle) return;
    const Transform& root = transform();
    glm::quat body = root.rotation();
    // A model below the car (unscaled) is posed in the car's own terms: its place in the chassis
    // is Bullet's, and the way from the root down to its parent is kept while it keeps still,
    // which spares two matrix inversions per wheel per frame.
    Rigidbody* rb = rigidbody();
    bool carTerms = rb && root.lossyScale() == glm::vec3(1);
    const std::uint64_t step = impl_->world ? impl_->world->stepCount() : ~0ull;
    for (auto& s : impl_->slots) {
        if (!s.wheel || !s.wheel->wheelModel) continue;
        WheelCollider& w = *s.wheel;
        Transform& model = *w.wheelModel;
        const Transform* parent = model.parent();
        bool underRoot = false;
        std::uint64_t stamp = carTerms && parent ? parent->NewestLocalStampBelow(root, &underRoot) : 0;
        // In the car's terms the pose depends on the wheel and the Transforms above the model
        // only: with no step since it was written and nothing moved it, it stands.
        if (underRoot && &model == s.posedModel && step == s.posedAtStep && model.localStamp() == s.posedStamp &&
            stamp == s.posedParentStamp && rb->centerOfMass == s.posedCenterOfMass)
            continue;
        const btWheelInfo& info = impl_->vehicle->getWheelInfo(s.index);
        glm::quat steer = glm::angleAxis(static_cast<float>(info.m_steering), glm::vec3(0, 1, 0));
        glm::quat spin = glm::angleAxis(static_cast<float>(info.m_rotation), glm::vec3(1, 0, 0));
        if (!underRoot) {
            s.posedModel = nullptr;
            model.SetPositionAndRotation(WheelCenter(*impl_->chassis, info), body * steer * spin);
            continue;
        }
        if (parent != s.modelParent || stamp != s.modelParentStamp) {
            glm::mat4 toRoot(1);
            glm::quat turnToRoot(1, 0, 0, 0);
            for (const Transform* t = parent; t != &root; t = t->parent()) {
                toRoot = t->localToParentMatrix() * toRoot;
                turnToRoot = t->localRotation() * turnToRoot;
            }
            s.intoModelParent = glm::inverse(toRoot);
            s.intoModelParentRotation = glm::inverse(glm::normalize(turnToRoot));
            s.modelParent = parent;
            s.modelParentStamp = stamp;
        }
        glm::vec3 inChassis =
            ToGlm(info.m_chassisConnectionPointCS + info.m_wheelDirectionCS * info.m_raycastInfo.m_suspensionLength);
        glm::vec3 inCar = rb->centerOfMass + inChassis;
        model.SetLocalPosition(glm::vec3(s.intoModelParent * glm::vec4(inCar, 1)));
        model.SetLocalRotation(s.intoModelParentRotation * steer * spin);
        s.posedModel = &model;
        s.posedAtStep = step;
        s.posedStamp = model.localStamp();
        s.posedParentStamp = stamp;
        s.posedCenterOfMass = rb->centerOfMass;
    }
}

void VehicleController::UpdateEngineSound() {
    AudioSource* src = engineSound.get();
    if (!src || !src->isActiveAndEnabled()) return;
    float n = std::clamp((rpm_ - minEngineRPM) / std::max(1.0f, maxEngineRPM - minEngineRPM), 0.0f, 1.0f);
    src->pitch = 0.6f + 1.2f * n;
    src->volume = 0.35f + 0.65f * std::max(Clamp01(direction >= 0 ? throttleInput : brakeInput), n * 0.5f);
    src->loop = true;
    if (src->clip && !src->isPlaying()) src->Play();
}

// ---- queries --------------------------------------------------------------------------------

bool VehicleController::isGrounded() const {
    if (!impl_->vehicle) return false;
    for (auto& s : impl_->slots)
        if (impl_->vehicle->getWheelInfo(s.index).m_raycastInfo.m_isInContact) return true;
    return false;
}

bool VehicleController::allWheelsGrounded() const {
    if (!impl_->vehicle || impl_->slots.empty()) return false;
    for (auto& s : impl_->slots)
        if (!impl_->vehicle->getWheelInfo(s.index).m_raycastInfo.m_isInContact) return false;
    return true;
}

VehicleController* VehicleController::ActivePlayer() {
    VehicleController* best = nullptr;
    if (g_enabled.empty()) return best;
    Engine& e = Engine::Current();
    PhysicsWorld* world = e.physicsIfMade();
    for (VehicleController* v : g_enabled)
        if (world && v->impl_->world == world && e.world.Findable(v->gameObject(), false) && v->isActiveAndEnabled() &&
            !v->externalController && (!best || v->enableOrder_ > best->enableOrder_))
            best = v;
    return best;
}

// ---- wheels ---------------------------------------------------------------------------------

VehicleController* WheelCollider::vehicle() const { return GetComponentInParent<VehicleController>(); }

void WheelCollider::OnEnable() {
    if (VehicleController* v = vehicle()) v->WheelsChanged();
}

void WheelCollider::OnDisable() {
    grounded_ = false;
    if (VehicleController* v = vehicle()) v->WheelsChanged();
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

}  // namespace vorn
