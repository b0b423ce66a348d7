// A headless frame of a race: the race-mode gameplay scene built by the game's own scene
// catalogue (level, player car, controller, HUD, ads, analytics), the race content's first level
// with its opponents and their route, the intro skipped, the player on the throttle, frames of
// 1/60 s on the manual clock as in `--headless --fast`. Its baseline is a bare Bullet world
// holding the same static shapes, the same car bodies and ray-cast vehicles, stepped as many
// times as the race ran physics steps. What RaceStage.h adds to the content: a navigation mesh.
//
// Figures: the frame ratio, the real-time factor (game seconds per wall second), and the heap
// allocations per race frame (reported; Bullet's own allocations are not counted).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BareBulletWorld.h"
#include "RaceStage.h"
#include "RatioReporter.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"

namespace {

using namespace vorn;

constexpr int kFramesPerIteration = 60;  // one second of game time
constexpr int kWarmUpFrames = bench::Race::kWarmUpFrames;
constexpr int kIterations = 4;

using bench::Race;

// The bare world: the race's static colliders and cars, as plain Bullet objects.
struct BareRace {
    bench::BareBulletWorld bare;

    explicit BareRace(Engine& e) {
        // Static shapes: every collider with no body above it.
        for (Collider* c : e.world.FindObjectsOfType<Collider>())
            if (!c->GetComponentInParent<Rigidbody>()) bare.AddStatic(*c);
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
                bare.shapes.push_back(std::move(shape));
            }
            std::vector<bench::BareWheel> wheels;
            for (WheelCollider* w : v->GetComponentsInChildren<WheelCollider>()) {
                glm::vec3 at = root.InverseTransformPoint(w->transform().position()) - com;
                wheels.push_back({ToBt(at), at.z > 0, w->radius, w->suspensionDistance, w->suspensionSpring,
                                  w->suspensionDamper, w->frictionSlip});
            }
            bare.AddVehicle(std::move(compound), rb->mass, MakeBtTransform(root.TransformPoint(com), root.rotation()), wheels);
        }
    }
    void Step() {
        // Gentle throttle keeps the cars on the straight for the seconds measured.
        for (auto& v : bare.vehicles) {
            float force = v->getCurrentSpeedKmHour() < 40 ? 2000.0f : 0.0f;
            for (int w = 0; w < v->getNumWheels(); ++w) {
                v->applyEngineForce(force, w);
                v->setBrake(0, w);
            }
        }
        bare.Step(static_cast<float>(Time::kFixedStep));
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
    if (std::getenv("VORN_BENCH_DEBUG")) {
        std::fprintf(stderr, "%zu colliders, %zu objects\n", FindObjectsOfType<Collider>(true).size(),
                     race.engine().world.ObjectCount());
        for (VehicleController* v : FindObjectsOfType<VehicleController>()) {
            glm::vec3 p = v->transform().position();
            std::fprintf(stderr, "%s at %.1f %.1f %.1f, %.0f km/h, %s\n", v->gameObject().name.c_str(), p.x, p.y, p.z,
                         v->speed(), v->isGrounded() ? "grounded" : "in the air");
        }
    }
    state.counters["opponents"] = race.Opponents();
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
    state.counters["cars"] = static_cast<double>(bare.bare.vehicles.size());
    state.counters["cars_on_wheels"] = bare.bare.CarsOnWheels();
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
    PrintFigure("race frame, player + the content's opponents / bare Bullet world, same steps",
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
