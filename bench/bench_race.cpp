// A headless frame of a race: the race-mode gameplay scene built by the game's own scene
// catalogue (level, player car, controller, HUD, ads, analytics), the player on the throttle and
// five computer-driven opponents, frames of 1/60 s on the manual clock as in `--headless --fast`.
// Its baseline is a bare Bullet world holding the same static shapes, the same car bodies and
// ray-cast vehicles, stepped as many times as the race ran physics steps.
//
// The scene may bring its own opponents, route and navigation mesh (the race content does); what
// it lacks is added here the way that content sets them up: opponents from the car builder with
// an AICarController, a route through the level's trigger zones, a navigation mesh of the level.
//
// Figures: the frame ratio, the real-time factor (game seconds per wall second), and the heap
// allocations per race frame (reported; Bullet's own allocations are not counted).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "RaceStage.h"
#include "RatioReporter.h"

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/CarBuilder.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/core/GameManager.h"
#include "game/gameplay/AICarController.h"
#include "game/gameplay/AIWaypointsContainer.h"
#include "game/gameplay/Vorn_GameController.h"

namespace {

using namespace vorn;

constexpr int kFramesPerIteration = 60;  // one second of game time
constexpr int kWarmUpFrames = bench::Race::kWarmUpFrames;
constexpr int kIterations = 4;

using bench::Race;

// The bare world: the race's static colliders and cars, as plain Bullet objects.
struct BareRace {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    explicit BareRace(Engine& e) {
        world.setGravity(btVector3(0, -9.81f, 0));
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        // Static shapes: every collider with no body above it (triggers take no contacts).
        for (Collider* c : e.world.FindObjectsOfType<Collider>()) {
            if (c->GetComponentInParent<Rigidbody>()) continue;
            const Transform& t = c->transform();
            btCollisionShape* shape = c->MakeShape(t.lossyScale(), false);
            if (!shape) continue;
            shapes.emplace_back(shape);
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
            auto o = std::make_unique<btRigidBody>(info);
            o->setWorldTransform(MakeBtTransform(t.TransformPoint(c->center), t.rotation()));
            if (c->isTrigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addRigidBody(o.get());
            statics.push_back(std::move(o));
        }
        // Cars: the body's box colliders round the centre of mass, a ray-cast wheel per wheel collider.
        for (VehicleController* v : e.world.FindObjectsOfType<VehicleController>()) {
            Rigidbody* rb = v->GetComponent<Rigidbody>();
            if (!rb) continue;
            const Transform& root = v->transform();
            glm::vec3 com = rb->centerOfMass;
            auto compound = std::make_unique<btCompoundShape>(false);
            for (BoxCollider* box : v->GetComponentsInChildren<BoxCollider>()) {
                if (box->isTrigger) continue;
                auto shape = std::make_unique<btBoxShape>(ToBt(box->size * 0.5f));
                btTransform child;
                child.setIdentity();
                child.setOrigin(ToBt(root.InverseTransformPoint(box->transform().TransformPoint(box->center)) - com));
                compound->addChildShape(child, shape.get());
                shapes.push_back(std::move(shape));
            }
            btVector3 inertia(0, 0, 0);
            compound->calculateLocalInertia(rb->mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(rb->mass, nullptr, compound.get(), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(MakeBtTransform(root.TransformPoint(com), root.rotation()));
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster.get());
            vehicle->setCoordinateSystem(0, 1, 2);
            int index = 0;
            for (WheelCollider* w : v->GetComponentsInChildren<WheelCollider>()) {
                glm::vec3 at = root.InverseTransformPoint(w->transform().position()) - com;
                bool front = at.z > 0;
                btWheelInfo& wi = vehicle->addWheel(ToBt(at), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                    w->suspensionDistance, w->radius, tuning, front);
                wi.m_suspensionStiffness = w->suspensionSpring / rb->mass;
                wi.m_wheelsDampingCompression = w->suspensionDamper / rb->mass;
                wi.m_wheelsDampingRelaxation = w->suspensionDamper * 1.3f / rb->mass;
                wi.m_frictionSlip = w->frictionSlip;
                wi.m_rollInfluence = 0.08f;
                wi.m_maxSuspensionTravelCm = w->suspensionDistance * 100;
                wi.m_maxSuspensionForce = rb->mass * 9.81f * 12;
                ++index;
            }
            world.addAction(vehicle.get());
            shapes.push_back(std::move(compound));
            bodies.push_back(std::move(body));
            vehicles.push_back(std::move(vehicle));
        }
    }
    ~BareRace() {
        for (auto& v : vehicles) world.removeAction(v.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeRigidBody(o.get());
    }
    void Step() {
        // Gentle throttle keeps the cars on the straight for the seconds measured.
        for (auto& v : vehicles) {
            float force = v->getCurrentSpeedKmHour() < 40 ? 2000.0f : 0.0f;
            for (int w = 0; w < v->getNumWheels(); ++w) {
                v->applyEngineForce(force, w);
                v->setBrake(0, w);
            }
        }
        world.stepSimulation(static_cast<btScalar>(Time::kFixedStep), 0, static_cast<btScalar>(Time::kFixedStep));
    }
    int CarsOnWheels() const {
        int n = 0;
        for (auto& v : vehicles)
            for (int w = 0; w < v->getNumWheels(); ++w)
                if (v->getWheelInfo(w).m_raycastInfo.m_isInContact) {
                    ++n;
                    break;
                }
        return n;
    }
};

double g_stepsPerIteration = 50;  // measured by the race, used by the bare world
double g_allocationsPerFrame = -1;

void BM_RaceFrame(benchmark::State& state) {
    Race race;
    if (!race.ok()) {
        state.SkipWithError(race.error.c_str());
        return;
    }
    // For a profiler: more of the steady race, unmeasured.
    if (const char* extra = std::getenv("VORN_BENCH_PROFILE_SECONDS")) race.Frames(60 * std::atoi(extra));
    std::uint64_t steps = race.steps();
    long long allocations = bench::Allocations();
    for (auto _ : state) {
        race.Frames(kFramesPerIteration);
        benchmark::ClobberMemory();
    }
    double iterations = static_cast<double>(state.iterations());
    g_stepsPerIteration = static_cast<double>(race.steps() - steps) / iterations;
    g_allocationsPerFrame = static_cast<double>(bench::Allocations() - allocations) / (iterations * kFramesPerIteration);
    state.counters["steps"] = g_stepsPerIteration;
    state.counters["cars"] = static_cast<double>(FindObjectsOfType<VehicleController>().size());
    state.counters["cars_on_wheels"] = race.CarsOnWheels();
    if (std::getenv("VORN_BENCH_DEBUG"))
        for (VehicleController* v : FindObjectsOfType<VehicleController>()) {
            glm::vec3 p = v->transform().position();
            std::fprintf(stderr, "%s at %.1f %.1f %.1f, %.0f km/h, %s\n", v->gameObject().name.c_str(), p.x, p.y, p.z,
                         v->speed(), v->isGrounded() ? "grounded" : "in the air");
        }
    state.counters["opponents"] = static_cast<double>(FindObjectsOfType<AICarController>().size());
}

void BM_BareWorld(benchmark::State& state) {
    Race race;  // only its objects are read; it does not run while measured
    if (!race.ok()) {
        state.SkipWithError(race.error.c_str());
        return;
    }
    BareRace bare(race.engine());
    for (int i = 0; i < kWarmUpFrames * 5 / 6; ++i) bare.Step();
    int steps = static_cast<int>(g_stepsPerIteration + 0.5);
    for (auto _ : state) {
        for (int i = 0; i < steps; ++i) bare.Step();
        benchmark::ClobberMemory();
    }
    state.counters["steps"] = steps;
    state.counters["cars"] = static_cast<double>(bare.vehicles.size());
    state.counters["cars_on_wheels"] = bare.CarsOnWheels();
}

BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMillisecond)->Iterations(kIterations)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareWorld)->Unit(benchmark::kMillisecond)->Iterations(kIterations)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vorn::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    using vorn::bench::PrintFigure;
    std::printf("\n");
    PrintFigure("race frame, player + 5 opponents / bare Bullet world, same steps",
                reporter.CpuRatio("BM_RaceFrame", "BM_BareWorld"), 1.3, true);
    double second = reporter.Time("BM_RaceFrame");  // wall time of one game second
    PrintFigure("headless real-time factor of the race on the manual clock (wall time)", second > 0 ? 1e9 / second : 0,
                50, false, "x");
    char value[64];
    std::snprintf(value, sizeof value, "%.1f", g_allocationsPerFrame);
    vorn::bench::PrintReported("heap allocations per race frame (operator new; Bullet not counted)", value, "reported",
                               "reported");
    benchmark::Shutdown();
    return 0;
}
