// The engine's own frame: N updating behaviours and M routines waiting on a timer, no physics,
// against a bare loop making the same N virtual calls. Also counts heap allocations per frame in
// the steady state (this program counts operator new), and checks that frames five times longer
// than the physics step do not pile up steps.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace {

using namespace vorn;

constexpr int kBehaviours = 2000;
constexpr int kRoutines = 2000;

struct Counter : Behaviour {
    long ticks = 0;
    void Update() override { ++ticks; }
};

// Routines that wait a long time on both clocks: the common case of a timer not yet due.
struct Waiter : Behaviour {
    Routine WaitScaled() {
        for (;;) co_await WaitSeconds(1e9);
    }
    Routine WaitReal() {
        for (;;) co_await WaitRealSeconds(1e9);
    }
};

// The baseline: the same number of virtual calls, nothing else.
struct BareBase {
    virtual ~BareBase() = default;
    virtual void Update() = 0;
};
struct BareCounter final : BareBase {
    long ticks = 0;
    void Update() override { ++ticks; }
};

void BM_Bare(benchmark::State& state) {
    std::vector<std::unique_ptr<BareBase>> objects;
    for (int i = 0; i < state.range(0); ++i) objects.push_back(std::make_unique<BareCounter>());
    for (auto _ : state) {
        for (auto& o : objects) o->Update();
        benchmark::ClobberMemory();
    }
}

// An engine with the behaviours and routines, one frame run so that everything has started.
struct FrameStage {
    ManualClock clock;
    Engine engine{clock};
    FrameStage(int behaviours, int routines) {
        engine.log.SetEcho(false);
        for (int i = 0; i < behaviours; ++i) GameObject::Create("c").AddComponent<Counter>();
        auto& host = GameObject::Create("host");
        auto* w = host.AddComponent<Waiter>();
        for (int i = 0; i < routines; ++i) {
            if (i % 2)
                w->StartRoutine(w->WaitReal(), "waitReal");
            else
                w->StartRoutine(w->WaitScaled(), "waitScaled");
        }
        clock.Advance(1.0 / 60);
        engine.RunFrame();
    }
};

void BM_Frame(benchmark::State& state) {
    FrameStage s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        // Time stands still so no physics steps are owed: this is the cost of the frame itself.
        s.engine.RunFrame();
        benchmark::ClobberMemory();
    }
}

// The same virtual calls on the engine's own behaviour objects, straight from a list: the
// baseline with the objects where the engine's allocator put them.
void BM_BareSameObjects(benchmark::State& state) {
    FrameStage s(static_cast<int>(state.range(0)), 0);
    std::vector<Behaviour*> objects;
    for (Counter* c : s.engine.world.FindObjectsOfType<Counter>()) objects.push_back(c);
    for (auto _ : state) {
        for (Behaviour* b : objects) b->Update();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_Bare)->Arg(kBehaviours)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareSameObjects)->Arg(kBehaviours)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_Frame)
    ->Args({0, 0})
    ->Args({kBehaviours, 0})
    ->Args({0, kRoutines})
    ->Args({kBehaviours, kRoutines})
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// Heap allocations per frame once running: frames of 1/60 s, timers running on both clocks,
// behaviours updating. The first frames may grow the engine's reusable lists; after that nothing.
long long AllocationsPerSteadyFrame(int frames) {
    FrameStage s(kBehaviours, kRoutines);
    for (int i = 0; i < 120; ++i) {
        s.clock.Advance(1.0 / 60);
        s.engine.RunFrame();
    }
    long long before = bench::Allocations();
    for (int i = 0; i < frames; ++i) {
        s.clock.Advance(1.0 / 60);
        s.engine.RunFrame();
    }
    return bench::Allocations() - before;
}

// Frames five times longer than the physics step: the steps owed per frame must stay at the
// catch-up limit instead of growing frame after frame. Returns the most steps any frame ran and
// the steps of the last frame.
struct SpiralCheck {
    int most = 0;
    int last = 0;
    int limit = 0;
};

struct StepCounter : Behaviour {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

SpiralCheck SlowFrames() {
    ManualClock clock;
    Engine engine(clock);
    engine.log.SetEcho(false);
    auto* counter = GameObject::Create("steps").AddComponent<StepCounter>();
    SpiralCheck out;
    out.limit = engine.time.maxCatchUpSteps;
    for (int i = 0; i < 200; ++i) {
        // Each frame costs 5 steps of wall time, and the late ones more: the clock jumps ahead.
        double frame = Time::kFixedStep * (i < 100 ? 5 : 5 + i % 7);
        clock.Advance(frame);
        int before = counter->steps;
        engine.RunFrame();
        int ran = counter->steps - before;
        out.most = std::max(out.most, ran);
        out.last = ran;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    return vorn::bench::RunBenchmarks(argc, argv, [](const vorn::bench::RatioReporter& reporter) {
        using vorn::bench::PrintFigure;
        using vorn::bench::PrintReported;
        PrintFigure("engine frame, 2000 behaviours + 2000 waiting routines / 2000 virtual calls on them",
                    reporter.CpuRatio("BM_Frame/2000/2000", "BM_BareSameObjects/2000"), 2.0, true);
        // The same against calls on small objects packed together: the behaviours' spread on the heap
        // counts here too.
        char packed[32];
        std::snprintf(packed, sizeof packed, "%.2f", reporter.CpuRatio("BM_Frame/2000/2000", "BM_Bare/2000"));
        PrintReported("  the same / 2000 virtual calls on packed 16-byte objects", packed, "reported", "reported");
        constexpr int kFrames = 600;
        long long allocations = AllocationsPerSteadyFrame(kFrames);
        char value[64];
        std::snprintf(value, sizeof value, "%.2f", static_cast<double>(allocations) / kFrames);
        PrintReported("heap allocations per steady engine frame", value, "0", allocations == 0 ? "ok" : "MISSED");
        SpiralCheck spiral = SlowFrames();
        std::snprintf(value, sizeof value, "max %d, last %d steps", spiral.most, spiral.last);
        PrintReported("steps per frame at frames 5x the step (and slower)", value,
                      "<= " + std::to_string(spiral.limit) + " steps",
                      spiral.most <= spiral.limit && spiral.last <= spiral.limit ? "ok" : "MISSED");
    });
}
