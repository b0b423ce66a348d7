// Frame cost of the engine with N updating behaviours and M routines waiting on a timer, against
// a bare loop that makes the same N virtual calls. Prints each figure as a ratio to the baseline
// measured in the same run.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace {

using namespace vorn;

struct Counter : Behaviour {
    long ticks = 0;
    void Update() override { ++ticks; }
};

struct Waiter : Behaviour {
    Routine Wait() {
        for (;;) co_await WaitSeconds(1e9);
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

void BM_Frame(benchmark::State& state) {
    ManualClock clock;
    Engine engine(clock);
    engine.log.SetEcho(false);
    auto behaviours = static_cast<int>(state.range(0));
    auto routines = static_cast<int>(state.range(1));
    for (int i = 0; i < behaviours; ++i) GameObject::Create("c").AddComponent<Counter>();
    auto& host = GameObject::Create("host");
    auto* w = host.AddComponent<Waiter>();
    for (int i = 0; i < routines; ++i) w->StartRoutine(w->Wait(), "wait");
    clock.Advance(1.0 / 60);
    engine.RunFrame();
    for (auto _ : state) {
        // Time stands still so no physics steps are owed: this is the cost of the frame itself.
        engine.RunFrame();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_Bare)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Frame)->Args({1000, 0})->Args({1000, 1000})->Args({10000, 1000});


}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vorn::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    struct Ratio {
        const char* frame;
        const char* bare;
        double target;
    };
    // Targets: the frame loop may cost a few times the bare calls it makes, not orders more.
    const Ratio ratios[] = {{"BM_Frame/1000/0", "BM_Bare/1000", 4.0},
                            {"BM_Frame/1000/1000", "BM_Bare/1000", 12.0},
                            {"BM_Frame/10000/1000", "BM_Bare/10000", 6.0}};
    std::printf("\nratio to the bare loop (target):\n");
    for (auto& r : ratios) {
        auto f = reporter.ns.find(r.frame);
        auto b = reporter.ns.find(r.bare);
        if (f == reporter.ns.end() || b == reporter.ns.end() || b->second <= 0) continue;
        double ratio = f->second / b->second;
        std::printf("  %-22s / %-14s %7.2f  (<= %.1f) %s\n", r.frame, r.bare, ratio, r.target,
                    ratio <= r.target ? "ok" : "MISSED");
    }
    benchmark::Shutdown();
    return 0;
}
