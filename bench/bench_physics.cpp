// One physics step of a race: the player and 7 opponent cars driving on a test track, through
// the engine's physics world (colliders, bodies, vehicles, contacts, poses written back), against
// a bare Bullet world with the same static shapes, bodies and ray-cast vehicles stepped directly.
// Prints the ratio of the two, measured in the same run.
#include <benchmark/benchmark.h>

#include "BareBulletWorld.h"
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
    bench::BareBulletWorld bare;

    BareRace() {
        // Copy the track's colliders out of an engine that builds it.
        {
            ManualClock clock;
            Engine e(clock);
            e.log.SetEcho(false);
            BuildTrack();
            for (Collider* c : e.world.FindObjectsOfType<Collider>()) bare.AddStatic(*c);
        }
        CarDesign design;
        float top = design.wheelRadius + design.suspensionDistance - design.centerOfMassHeight;
        std::vector<bench::BareWheel> wheels;
        for (int w = 0; w < 4; ++w) {
            float x = (w % 2 ? 1.0f : -1.0f) * design.track * 0.5f,
                  z = (w < 2 ? 1.0f : -1.0f) * design.wheelBase * 0.5f;
            wheels.push_back({btVector3(x, top, z), w < 2, design.wheelRadius, design.suspensionDistance,
                              design.suspensionSpring, design.suspensionDamper, 1.8f});
        }
        for (int i = 0; i < kCars; ++i) {
            auto compound = std::make_unique<btCompoundShape>(false);
            auto box = std::make_unique<btBoxShape>(ToBt(design.bodySize * 0.5f));
            btTransform child;
            child.setIdentity();
            child.setOrigin(
                btVector3(0, design.bodyClearance + design.bodySize.y * 0.5f - design.centerOfMassHeight, 0));
            compound->addChildShape(child, box.get());
            bare.shapes.push_back(std::move(box));
            glm::vec3 start = StartOf(i) + glm::vec3(0, design.centerOfMassHeight, 0);
            bare.AddVehicle(std::move(compound), design.mass, MakeBtTransform(start, glm::quat(1, 0, 0, 0)), wheels);
        }
        for (int s = 0; s < kWarmUpSteps; ++s) Step();
    }
    void Step() {
        for (auto& v : bare.vehicles) {
            float kmh = v->getCurrentSpeedKmHour();
            float force = (kmh < 60 ? 0.8f : 0.2f) * 2500;
            for (int w = 0; w < 4; ++w) {
                v->applyEngineForce(force, w);
                v->setBrake(0, w);
                if (w < 2) v->setSteeringValue(0.35f * 0.5f, w);
            }
        }
        bare.Step(kStep);
    }
};

void BM_BareBulletStep(benchmark::State& state) {
    BareRace race;
    for (auto _ : state) {
        race.Step();
        benchmark::ClobberMemory();
    }
    state.counters["cars_on_wheels"] = race.bare.CarsOnWheels();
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
    return vorn::bench::RunBenchmarks(argc, argv, [](const vorn::bench::RatioReporter& reporter) {
        // Target: the engine's bookkeeping (changes taken up, helpers, exact wheel rays, contact
        // pairs, poses written back) may cost up to about twice the bare step.
        vorn::bench::PrintFigure("physics step, 8 cars on a test track / bare Bullet step",
                                 reporter.CpuRatio("BM_EngineStep", "BM_BareBulletStep"), 2.0, true);
    });
}
