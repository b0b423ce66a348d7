// One physics step of a race: the player and 7 opponent cars driving on a test track, through
// the engine's physics world (colliders, bodies, vehicles, contacts, poses written back), against
// a bare Bullet world with the same static shapes, bodies and ray-cast vehicles stepped directly.
// Prints the ratio of the two, measured in the same run.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TrackBuilder.h"
#include "engine/vehicle/CarBuilder.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"

namespace {

using namespace vorn;

constexpr int kCars = 8;
constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 150;

// The test track: a wide field with ramps, walls, blocks and a few trigger zones.
void BuildTrack() {
    TrackBuilder t("BenchTrack");
    t.Ground({0, 0, 0}, {900, 900});
    for (int i = 0; i < 4; ++i) {
        float x = -300 + 200.0f * static_cast<float>(i);
        t.At({x, 0, 150}).Ramp(20, 4);
        t.Straight(10);
        t.Ramp(20, -4);
        t.Wall({x - 30, 0, -200}, {x + 30, 0, -200}, 2, 1, "Hurdle");
        t.Block({x, 1, 300}, {4, 2, 4});
        t.TriggerBox({x, 2, -100}, {10, 4, 10}, "CheckPoint");
    }
    t.At({0, 0, 350}).Turn(40, 120);
}

glm::vec3 StartOf(int i) { return {-300.0f + 200.0f * static_cast<float>(i % 4), 0, i < 4 ? -30.0f : 40.0f}; }

// The engine's world.
struct EngineRace {
    ManualClock clock;
    Engine engine{clock};
    std::vector<VehicleController*> cars;

    EngineRace() {
        engine.log.SetEcho(false);
        BuildTrack();
        for (int i = 0; i < kCars; ++i) {
            CarDesign design;
            design.name = i == 0 ? "Player" : "Opponent_" + std::to_string(i);
            design.externalController = i != 0;
            GameObject& car = CarBuilder::Build(design);
            car.transform().SetPosition(StartOf(i));
            cars.push_back(car.GetComponent<VehicleController>());
        }
        for (int s = 0; s < kWarmUpSteps; ++s) Step();
    }
    void Step() {
        // The player's inputs as the frame left them; the opponents' written before the step.
        for (auto* c : cars) {
            c->throttleInput = c->speed() < 60 ? 0.8f : 0.2f;
            c->steerInput = 0.35f;
        }
        engine.physics().Step(kStep);
    }
};

// The bare world: Bullet objects only, the same shapes and tuning.
struct BareRace {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
    std::vector<std::unique_ptr<btRigidBody>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    BareRace() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Copy the track's colliders out of an engine that builds it.
        {
            ManualClock clock;
            Engine e(clock);
            e.log.SetEcho(false);
            BuildTrack();
            for (Collider* c : e.world.FindObjectsOfType<Collider>()) {
                const Transform& t = c->transform();
                btCollisionShape* shape = c->MakeShape(t.lossyScale(), false);
                shapes.emplace_back(shape);
                // Static bodies (Bullet's vehicle rays only stand on rigid bodies).
                btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
                auto o = std::make_unique<btRigidBody>(info);
                o->setWorldTransform(MakeBtTransform(t.TransformPoint(c->center), t.rotation()));
                if (c->isTrigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
                world.addRigidBody(o.get());
                statics.push_back(std::move(o));
            }
        }
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        CarDesign design;
        for (int i = 0; i < kCars; ++i) {
            auto compound = std::make_unique<btCompoundShape>(false);
            auto box = std::make_unique<btBoxShape>(ToBt(design.bodySize * 0.5f));
            btTransform child;
            child.setIdentity();
            child.setOrigin(btVector3(0, design.bodyClearance + design.bodySize.y * 0.5f - design.centerOfMassHeight, 0));
            compound->addChildShape(child, box.get());
            btVector3 inertia;
            compound->calculateLocalInertia(design.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(design.mass, nullptr, compound.get(), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            glm::vec3 start = StartOf(i) + glm::vec3(0, design.centerOfMassHeight, 0);
            body->setWorldTransform(MakeBtTransform(start, glm::quat(1, 0, 0, 0)));
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster.get());
            vehicle->setCoordinateSystem(0, 1, 2);
            float top = design.wheelRadius + design.suspensionDistance - design.centerOfMassHeight;
            for (int w = 0; w < 4; ++w) {
                float x = (w % 2 ? 1.0f : -1.0f) * design.track * 0.5f, z = (w < 2 ? 1.0f : -1.0f) * design.wheelBase * 0.5f;
                btWheelInfo& wi = vehicle->addWheel(btVector3(x, top, z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                    design.suspensionDistance, design.wheelRadius, tuning, w < 2);
                wi.m_suspensionStiffness = design.suspensionSpring / design.mass;
                wi.m_wheelsDampingCompression = design.suspensionDamper / design.mass;
                wi.m_wheelsDampingRelaxation = design.suspensionDamper * 1.3f / design.mass;
                wi.m_frictionSlip = 1.8f;
                wi.m_rollInfluence = 0.08f;
                wi.m_maxSuspensionTravelCm = design.suspensionDistance * 100;
                wi.m_maxSuspensionForce = design.mass * 9.81f * 12;
            }
            world.addAction(vehicle.get());
            shapes.push_back(std::move(box));
            shapes.push_back(std::move(compound));
            bodies.push_back(std::move(body));
            vehicles.push_back(std::move(vehicle));
        }
        for (int s = 0; s < kWarmUpSteps; ++s) Step();
    }
    ~BareRace() {
        for (auto& v : vehicles) world.removeAction(v.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeRigidBody(o.get());
    }
    void Step() {
        for (auto& v : vehicles) {
            float kmh = v->getCurrentSpeedKmHour();
            float force = (kmh < 60 ? 0.8f : 0.2f) * 2500;
            for (int w = 0; w < 4; ++w) {
                v->applyEngineForce(force, w);
                v->setBrake(0, w);
                if (w < 2) v->setSteeringValue(0.35f * 0.5f, w);
            }
        }
        world.stepSimulation(kStep, 0, kStep);
    }
};

void BM_BareBulletStep(benchmark::State& state) {
    BareRace race;
    for (auto _ : state) {
        race.Step();
        benchmark::ClobberMemory();
    }
    int grounded = 0;
    for (auto& v : race.vehicles)
        for (int w = 0; w < v->getNumWheels(); ++w)
            if (v->getWheelInfo(w).m_raycastInfo.m_isInContact) {
                ++grounded;
                break;
            }
    state.counters["cars_on_wheels"] = grounded;
}

void BM_EngineStep(benchmark::State& state) {
    EngineRace race;
    for (auto _ : state) {
        race.Step();
        benchmark::ClobberMemory();
    }
    // The cars really drove (and kept their wheels down) while measured.
    int grounded = 0;
    for (auto* c : race.cars) grounded += c->isGrounded() ? 1 : 0;
    state.counters["cars_on_wheels"] = grounded;
}

BENCHMARK(BM_BareBulletStep)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineStep)->Repetitions(5)->ReportAggregatesOnly(true);


}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vorn::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Target: the engine's bookkeeping (changes taken up, helpers, exact wheel rays, contact
    // pairs, poses written back) may cost up to about twice the bare step.
    std::printf("\n");
    vorn::bench::PrintFigure("physics step, 8 cars on a test track / bare Bullet step",
                             reporter.CpuRatio("BM_EngineStep", "BM_BareBulletStep"), 2.0, true);
    benchmark::Shutdown();
    return 0;
}
