// What the stunt detector adds to a race frame. The race is RaceStage's (the race-mode scene built
// by the game, the content's opponents, the player on the throttle); the player's car carries its
// StuntTracker as in play, so the race's time includes the detector's. Each round runs a game
// second of the race, then the player's tracker alone as many times as the round ran physics
// steps (repeated, for a measurable time), on the race's own state; both on the thread's
// processor clock. The figure is the median round's detector time as a share of the race's
// without it: race / (race − detector) − 1, in percent.
#include <benchmark/benchmark.h>

#include "Clocks.h"
#include "RaceStage.h"
#include "RatioReporter.h"

#include <cstdio>
#include <vector>

#include "game/gameplay/StuntTracker.h"

namespace {

using namespace vorn;
using bench::Median;
using bench::ThreadSeconds;

constexpr int kFramesPerRound = 60;
constexpr int kRounds = 25;
constexpr int kRepeats = 20;  // the tracker's steps of a round, timed this many times over

double g_share = 0;
double g_stepMicros = 0;

void BM_RaceWithStuntDetector(benchmark::State& state) {
    bench::Race race;
    if (!race.ok()) {
        state.SkipWithError(race.error.c_str());
        return;
    }
    StuntTracker* tracker =
        race.controller->activeCar ? race.controller->activeCar->GetComponent<StuntTracker>() : nullptr;
    if (!tracker) {
        state.SkipWithError("the player's car has no stunt tracker");
        return;
    }
    std::vector<double> shares, perStep;
    for (auto _ : state) {
        std::uint64_t before = race.steps();
        double start = ThreadSeconds();
        race.Frames(kFramesPerRound);
        double raced = ThreadSeconds() - start;
        int n = static_cast<int>(race.steps() - before);
        double t0 = ThreadSeconds();
        for (int r = 0; r < kRepeats; ++r)
            for (int i = 0; i < n; ++i) tracker->FixedUpdate();
        double detector = (ThreadSeconds() - t0) / kRepeats;
        benchmark::ClobberMemory();
        if (raced > detector && n > 0) {
            shares.push_back((raced / (raced - detector) - 1) * 100);
            perStep.push_back(detector / n * 1e6);
        }
    }
    g_share = Median(shares);
    g_stepMicros = Median(perStep);
    state.counters["detector_share_pct"] = g_share;
    state.counters["detector_us_per_step"] = g_stepMicros;
}

BENCHMARK(BM_RaceWithStuntDetector)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

}  // namespace

int main(int argc, char** argv) {
    return vorn::bench::RunBenchmarks(argc, argv, [](const vorn::bench::RatioReporter&) {
        vorn::bench::PrintFigure("stunt detector's cost in the race frame, % of the frame without it", g_share, 1.0,
                                 true, "%");
        char value[64];
        std::snprintf(value, sizeof value, "%.2f us", g_stepMicros);
        vorn::bench::PrintReported("stunt detector per physics step (player car)", value, "reported", "reported");
    });
}
