// Replays: what recording costs the race frame, how fast a recorded run re-simulates headless,
// and what a seek costs the viewer on a 2-minute run.
//
//   recording   the race of bench_race (RaceStage.h), its recorder's hooks timed where they run in
//               the frame loop: the race frame over the race frame less the recorder's part, the
//               median of rounds of a game second (wall time: see TimedSystem). Timing the hooks
//               themselves, rather than turning the recorder off and on, keeps a share of a few
//               microseconds out of the race's own second-to-second changes.
//   re-simulate a 2-minute run, recorded here (the autopilot's drive, then the car left standing
//               and the level quit at two minutes), re-simulated as --replay does; its length over
//               the wall time the re-simulation took.
//   seek        the same run in the viewer: seeks to times spread over the run once the viewer has
//               simulated it (a look-up of what it kept), and the first seek to the end straight
//               after opening, which re-simulates the whole run first (the worst case).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "Clocks.h"
#include "RaceStage.h"
#include "RatioReporter.h"
#include "app/ReplayRunner.h"
#include "app/ReplayViewer.h"
#include "engine/storage/Files.h"
#include "game/core/ReplayFile.h"
#include "game/core/SaveData.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/PlayerDrive.h"
#include "game/gameplay/ReplayRecorder.h"

namespace vorn::bench {
namespace {

constexpr int kRounds = 25;
constexpr int kFramesPerRound = 60;
constexpr double kLongRun = 120;  // seconds from the hand-over

struct Figures {
    double recordingRatio = 0;
    double resimFactor = 0;
    double warmSeekMs = 0;
    double coldSeekMs = 0;
    double runSeconds = 0;
};
Figures g_replay;

// Stands in the frame loop for another system and times the hooks it has (input and after the
// updates) on the steady clock, whose reading costs some tens of nanoseconds: the thread's processor
// clock costs more to read than the recorder's work.
struct TimedSystem final : EngineSystem {
    EngineSystem* inner = nullptr;
    double spent = 0;
    void PollInput() override {
        double s = WallSeconds();
        inner->PollInput();
        spent += WallSeconds() - s;
    }
    void AfterUpdate(double dt) override {
        double s = WallSeconds();
        inner->AfterUpdate(dt);
        spent += WallSeconds() - s;
    }
    void FixedStep(double dt) override { inner->FixedStep(dt); }
    void Render() override { inner->Render(); }
    void EndFrame() override { inner->EndFrame(); }
};

void BM_RecordingInTheRaceFrame(benchmark::State& state) {
    Race race;
    if (!race.ok()) {
        state.SkipWithError(race.error.c_str());
        return;
    }
    ReplayRecorder* recorder = race.controller ? race.controller->replay.get() : nullptr;
    if (!recorder || !recorder->started()) {
        state.SkipWithError("the race is not recorded");
        return;
    }
    // The recorder joins the frame loop as a system of its own (a private base: the cast is the
    // bench's way in). Its hooks are timed where they run, inside the race's own frames.
    auto* noting = (EngineSystem*)recorder;  // NOLINT: an inaccessible base, on purpose
    Engine& engine = race.engine();
    TimedSystem timed;
    timed.inner = noting;
    engine.RemoveSystem(noting);
    engine.AddSystem(&timed);
    std::vector<double> ratios;
    for (auto _ : state) {
        double before = timed.spent;
        double start = WallSeconds();
        race.Frames(kFramesPerRound);
        double frames = WallSeconds() - start;
        double spent = timed.spent - before;
        if (frames > spent) ratios.push_back(frames / (frames - spent));
    }
    engine.RemoveSystem(&timed);
    engine.AddSystem(noting);
    g_replay.recordingRatio = Median(ratios);
    state.counters["ratio"] = g_replay.recordingRatio;
    state.counters["recorder_us_per_frame"] =
        timed.spent / (static_cast<double>(state.iterations()) * kFramesPerRound) * 1e6;
    state.counters["frames_noted"] = static_cast<double>(recorder->frames());
}
BENCHMARK(BM_RecordingInTheRaceFrame)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

// The 2-minute run: GT level 1, the autopilot for its first half minute, then the car left to
// stand until two minutes have passed, and the level quit from the pause panel.
std::optional<ReplayRun> RecordLongRun(const std::string& folder) {
    auto app = QuietApp(folder);
    GameManager& gm = GameManager::Instance();
    gm.currentMode = 0;
    gm.selectedLevel = 0;
    gm.Initialized = true;
    SaveData::instance = std::make_shared<SaveData>();
    if (!app->engine().scenes.LoadNow("MyGamePlayGT")) return std::nullopt;
    auto* gc = FindObjectOfType<Vorn_GameController>();
    for (int i = 0; i < 200 && gc && !gc->activeCar; ++i) app->Frame();
    if (!gc || !gc->activeCar || !gc->replay) return std::nullopt;
    Ref<ReplayRecorder> recorder = gc->replay;
    auto click = [](const char* name) {
        GameObject* o = GameObject::Find(name);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        if (b && b->isActiveAndEnabled()) b->Click();
    };
    click("StartPlaying");
    PlayerDrive::Hand(PlayerDrive::Driver::Autopilot);
    for (int i = 0; i < 60 * 30 * 2 && recorder && recorder->sinceHandOver() < 30; ++i) app->Frame();
    PlayerDrive::Hand(PlayerDrive::Driver::Inputs);
    for (int i = 0; i < 60 * 200 && recorder && !recorder->finished() && recorder->sinceHandOver() < kLongRun; ++i)
        app->Frame();
    click("pauseBtn");
    click("MainMenu");
    for (int i = 0; i < 60 && recorder; ++i) app->Frame();
    std::string path;
    for (const auto& e : std::filesystem::directory_iterator(folder + "/replays")) path = e.path().string();
    auto bytes = ReadFile(path);
    return bytes ? ReplayFile::Decode(*bytes, nullptr) : std::nullopt;
}

std::string g_longRunFile;
TempDir g_longRunFolder;

void BM_Resimulate(benchmark::State& state) {
    auto run = RecordLongRun(g_longRunFolder.path);
    if (!run) {
        state.SkipWithError("no long run recorded");
        return;
    }
    g_longRunFile = g_longRunFolder.path + "/long.vrr";
    WriteFileAtomic(g_longRunFile, ReplayFile::Encode(*run), nullptr);
    double length = 0;
    for (std::uint32_t t : run->ticks) length += static_cast<double>(t) * run->time.tick;
    g_replay.runSeconds = length;
    std::vector<double> factors;
    AppOptions base;
    base.offline = true;
    for (auto _ : state) {
        double start = WallSeconds();
        std::string problem;
        auto line = Resimulate(*run, base, &problem);
        double took = WallSeconds() - start;
        if (!line || !(*line)["matchesRecording"].get<bool>()) {
            state.SkipWithError(("the re-simulation did not match: " + problem).c_str());
            return;
        }
        factors.push_back(length / took);
    }
    g_replay.resimFactor = Median(factors);
    state.counters["run_s"] = length;
    state.counters["factor"] = g_replay.resimFactor;
}
BENCHMARK(BM_Resimulate)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Seek(benchmark::State& state) {
    if (g_longRunFile.empty()) {
        state.SkipWithError("no long run");
        return;
    }
    TempDir data;
    auto app = QuietApp(data.path);
    ReplayViewer& v = app->viewer();
    std::vector<double> warm, cold;
    std::mt19937 random(7);
    for (auto _ : state) {
        double start = WallSeconds();
        if (!v.Open(g_longRunFile)) {
            state.SkipWithError(v.message().c_str());
            return;
        }
        double opened = WallSeconds();
        v.Seek(v.length());  // straight after opening: the whole run simulated first
        cold.push_back(WallSeconds() - opened);
        (void)start;
        std::uniform_real_distribution<double> at(0, v.length());
        for (int i = 0; i < 50; ++i) {
            double t = at(random);
            double s = WallSeconds();
            v.Seek(t);
            warm.push_back(WallSeconds() - s);
        }
        v.Close();
    }
    g_replay.coldSeekMs = Median(cold) * 1e3;
    g_replay.warmSeekMs = Median(warm) * 1e3;
    state.counters["cold_ms"] = g_replay.coldSeekMs;
    state.counters["warm_ms"] = g_replay.warmSeekMs;
}
BENCHMARK(BM_Seek)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vorn::bench

int main(int argc, char** argv) {
    using namespace vorn::bench;
    return RunBenchmarks(argc, argv, [](const RatioReporter&) {
        PrintFigure("recording's share added to the race frame (%)", (g_replay.recordingRatio - 1) * 100, 2, true, "%");
        PrintFigure("re-simulation of a 2-minute run, headless: run length / wall time", g_replay.resimFactor, 300,
                    false, "x");
        char warm[32];
        std::snprintf(warm, sizeof warm, "%.4f ms", g_replay.warmSeekMs);
        PrintReported("viewer seek on a 2-minute run it has simulated (median of random seeks)", warm, "<= 200.0 ms",
                      g_replay.warmSeekMs > 0 && g_replay.warmSeekMs <= 200 ? "ok" : "MISSED");
        PrintFigure("viewer seek to the end straight after opening a 2-minute run (ms, re-simulates it all)",
                    g_replay.coldSeekMs, 200, true, " ms");
    });
}
