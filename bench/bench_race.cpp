// A headless frame of a race: the race-mode gameplay scene built by the game's own scene
// catalogue (level, player car, controller, HUD, ads, analytics), the race content's first level
// with its opponents and their route, the intro skipped, the player's car raced by the game's
// autopilot (so that it keeps to the road as a player does), frames of 1/60 s on the manual clock
// as in `--headless --fast`. Its baseline is a bare Bullet world
// holding the same static shapes, the same car bodies and ray-cast vehicles, stepped as many
// times as the race ran physics steps. What RaceStage.h adds to the content: a navigation mesh.
//
// The two sides run turn about, a game second of the race and then as many bare steps, each
// round timed on the thread's processor clock; the figure is the median round's ratio, so that a
// busy spell of a shared machine falls on both sides of a round alike.
//
// Figures: the frame ratio, the real-time factor (game seconds per wall second), and the heap
// allocations per race frame (reported; Bullet's own allocations are not counted).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BareBulletWorld.h"
#include "RaceStage.h"
#include "Clocks.h"
#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/gameplay/PlayerDrive.h"

namespace {

using namespace vorn;
using bench::Median;
using bench::ThreadSeconds;
using bench::WallSeconds;

constexpr int kFramesPerRound = 60;  // one second of game time
constexpr int kWarmUpFrames = bench::Race::kWarmUpFrames;
constexpr int kRounds = 25;

using bench::Race;

// The bare world: the race's static colliders and cars, as plain Bullet objects.
struct BareRace {
    bench::BareBulletWorld bare;
    std::vector<Ref<VehicleController>> cars;  // the race's car each bare vehicle stands for
    std::vector<std::vector<Ref<WheelCollider>>> wheelsOf;  // and its wheels, in the bare order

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
            wheelsOf.emplace_back();
            for (WheelCollider* w : v->GetComponentsInChildren<WheelCollider>()) {
                wheelsOf.back().emplace_back(w);
                glm::vec3 at = root.InverseTransformPoint(w->transform().position()) - com;
                wheels.push_back({ToBt(at), at.z > 0, w->radius, w->suspensionDistance, w->suspensionSpring,
                                  w->suspensionDamper, w->frictionSlip});
            }
            bare.AddVehicle(std::move(compound), rb->mass, MakeBtTransform(root.TransformPoint(com), root.rotation()),
                            wheels);
            cars.emplace_back(v);
        }
    }
    // Each bare car where its race car is now, at its speed and steering: the bare world drives
    // the same stretch of the track as the race did, on its wheels, however the two drifted apart.
    void Follow() {
        for (std::size_t i = 0; i < cars.size(); ++i) {
            VehicleController* v = cars[i].get();
            Rigidbody* rb = v ? v->GetComponent<Rigidbody>() : nullptr;
            if (!rb) continue;
            btRigidBody& body = *bare.bodies[i];
            const Transform& root = v->transform();
            body.setWorldTransform(MakeBtTransform(root.TransformPoint(rb->centerOfMass), root.rotation()));
            body.setInterpolationWorldTransform(body.getWorldTransform());
            body.setLinearVelocity(ToBt(rb->velocity()));
            body.setAngularVelocity(ToBt(rb->angularVelocity()));
            body.clearForces();
            // Steered as the race car is, so that a bare car takes the same curve.
            btRaycastVehicle& vehicle = *bare.vehicles[i];
            for (std::size_t w = 0; w < wheelsOf[i].size(); ++w)
                if (WheelCollider* wheel = wheelsOf[i][w].get())
                    vehicle.setSteeringValue(glm::radians(wheel->steerAngle()), static_cast<int>(w));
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

struct Figures {
    double ratio = 0;  // median of the rounds' race / bare processor times
    double raceSecond = 0;  // median wall time of one game second of the race
    double allocationsPerFrame = -1;
    // The same median over the rounds run at full speed and over those in slow motion (a camera
    // zone's): there a round's 60 frames share a fifth of the steps.
    double fullSpeedRatio = 0, slowMotionRatio = 0;
    int slowMotionRounds = 0;
};
Figures g_figures;

// Turn about: one game second of the race, then the bare world stepped as many times as the race
// ran physics steps in it, each timed on this thread's processor clock. Both sides of a round
// see the same moments of a shared machine, and the median round stands for the run.
void BM_RaceAndBareWorld(benchmark::State& state) {
    Race race;
    if (!race.ok()) {
        state.SkipWithError(race.error.c_str());
        return;
    }
    // The player's car races as a player would, on the road: the game's autopilot takes it
    // over. Held flat out and never steered it would leave the road at the first bend, and
    // the race would stand while it is put back.
    race.engine().input.SetControl("throttle", false);
    if (!PlayerDrive::Hand(PlayerDrive::Driver::Autopilot)) {
        state.SkipWithError("the player's car could not be handed to the autopilot");
        return;
    }
    BareRace bare(race.engine());  // the same bodies where the warmed-up race has them
    for (int i = 0; i < kWarmUpFrames * 5 / 6; ++i) bare.Step();
    // For a profiler: more of the steady race, unmeasured.
    if (const char* extra = std::getenv("VORN_BENCH_PROFILE_SECONDS")) race.Frames(60 * std::atoi(extra));
    std::vector<double> raceCpu, bareCpu, ratios, raceWall, fullSpeed, slowMotion;
    long long allocations = 0;
    std::uint64_t steps = 0;
    for (auto _ : state) {
        std::uint64_t before = race.steps();
        long long allocated = bench::Allocations();
        double wall = WallSeconds(), start = ThreadSeconds();
        race.Frames(kFramesPerRound);
        double raced = ThreadSeconds();
        raceWall.push_back(WallSeconds() - wall);
        allocations += bench::Allocations() - allocated;
        auto n = static_cast<int>(race.steps() - before);
        bare.Follow();
        for (int i = 0; i < n; ++i) bare.Step();
        double stepped = ThreadSeconds();
        benchmark::ClobberMemory();
        steps += static_cast<std::uint64_t>(n);
        raceCpu.push_back(raced - start);
        bareCpu.push_back(stepped - raced);
        if (stepped > raced) {
            ratios.push_back((raced - start) / (stepped - raced));
            (n < kFramesPerRound * 5 / 6 ? slowMotion : fullSpeed).push_back(ratios.back());
        }
    }
    double rounds = static_cast<double>(state.iterations());
    g_figures.ratio = Median(ratios);
    g_figures.fullSpeedRatio = fullSpeed.empty() ? 0 : Median(fullSpeed);
    g_figures.slowMotionRatio = slowMotion.empty() ? 0 : Median(slowMotion);
    g_figures.slowMotionRounds = static_cast<int>(slowMotion.size());
    g_figures.raceSecond = Median(raceWall);
    g_figures.allocationsPerFrame = static_cast<double>(allocations) / (rounds * kFramesPerRound);
    state.counters["race_ms"] = Median(raceCpu) * 1e3;
    state.counters["bare_ms"] = Median(bareCpu) * 1e3;
    state.counters["ratio"] = g_figures.ratio;
    state.counters["steps"] = static_cast<double>(steps) / rounds;
    state.counters["cars"] = static_cast<double>(FindObjectsOfType<VehicleController>().size());
    state.counters["cars_on_wheels"] = race.CarsOnWheels();
    state.counters["bare_cars_on_wheels"] = bare.bare.CarsOnWheels();
    state.counters["opponents"] = race.Opponents();
    if (std::getenv("VORN_BENCH_DEBUG"))
        for (VehicleController* v : FindObjectsOfType<VehicleController>()) {
            glm::vec3 p = v->transform().position();
            std::fprintf(stderr, "%s at %.1f %.1f %.1f, %.0f km/h, %s\n", v->gameObject().name.c_str(), p.x, p.y, p.z,
                         v->speed(), v->isGrounded() ? "grounded" : "in the air");
        }
}

BENCHMARK(BM_RaceAndBareWorld)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

}  // namespace

int main(int argc, char** argv) {
    return vorn::bench::RunBenchmarks(argc, argv, [](const vorn::bench::RatioReporter&) {
        using vorn::bench::PrintFigure;
        PrintFigure("race frame, player + the content's opponents / bare Bullet world, same steps", g_figures.ratio,
                    0.8, true);
        double second = g_figures.raceSecond;  // wall time of one game second
        PrintFigure("headless real-time factor of the race on the manual clock (wall time)",
                    second > 0 ? 1 / second : 0, 50, false, "x");
        char value[64];
        std::snprintf(value, sizeof value, "%.2f at full speed, %.2f in slow motion (%d of %d rounds)",
                      g_figures.fullSpeedRatio, g_figures.slowMotionRatio, g_figures.slowMotionRounds, kRounds);
        vorn::bench::PrintReported("race frame / bare world, rounds at full speed and in slow motion apart", value,
                                   "reported", "reported");
        std::snprintf(value, sizeof value, "%.1f", g_figures.allocationsPerFrame);
        vorn::bench::PrintReported("heap allocations per race frame (operator new; Bullet not counted)", value,
                                   "reported", "reported");
    });
}
