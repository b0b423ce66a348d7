// Cost of a rendered gameplay frame (the race: level, player and opponents, HUD) at 1280×720 on the
// offscreen driver, against a baseline that draws the same triangles in one call with the same mesh
// shader and lighting. Prints the frame's cost as a ratio to the baseline measured in the same run.
#include <benchmark/benchmark.h>

#include "RaceStage.h"
#include "RatioReporter.h"
#include <epoxy/gl.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ContentFolder.h"
#include "app/ShowcaseScenes.h"
#include "engine/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"
#include "engine/window/WindowSystem.h"

namespace {

using namespace vorn;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

enum SceneKind { kGameplay = 0, kShowcase = 1 };

// One offscreen window and a scene: the race (the game's gameplay scene) or the renderer's
// showcase stretch of track (the scene with real meshes while the levels are laid in code).
struct Stage {
    int kind = kGameplay;
    std::unique_ptr<Window> window;
    std::unique_ptr<bench::Race> race;
    ManualClock showcaseClock;
    std::unique_ptr<Engine> showcase;
    std::unique_ptr<WindowSystem> system;
    std::shared_ptr<Mesh> merged;
    std::size_t triangles = 0;
    std::string error;

    explicit Stage(int k) : kind(k) {
        WindowConfig config;
        config.offscreen = true;
        config.width = kWidth;
        config.height = kHeight;
        window = Window::Open(config, &error);
        if (!window) return;
        if (kind == kGameplay) {
            race = std::make_unique<bench::Race>();
            if (!race->ok()) {
                error = race->error;
                return;
            }
        } else {
            showcase = std::make_unique<Engine>(showcaseClock);
            showcase->log.SetEcho(false);
        }
        system = std::make_unique<WindowSystem>(engine(), *window, FindContentFolder());
        system->present = false;
        if (!system->Init(&error)) {
            system.reset();
            return;
        }
        if (showcase) showcase->scenes.LoadBuilt("Showcase", FindShowcaseScene("Showcase"));
        // Warm up: the cars or particles under way, every mesh uploaded.
        for (int i = 0; i < 30; ++i) {
            if (race) {
                race->Frames(1);
            } else {
                showcaseClock.Advance(1.0 / 60);
                showcase->RunFrame();
            }
        }
        // The baseline's triangles: every drawn mesh in world space, as one mesh.
        merged = std::make_shared<Mesh>("merged");
        for (Renderer* r : engine().world.FindObjectsOfType<Renderer>()) {
            auto* f = r->GetComponent<MeshFilter>();
            if (r->isActiveAndEnabled() && f && f->sharedMesh) merged->Append(*f->sharedMesh, r->transform().localToWorldMatrix());
        }
        triangles = merged->triangleCount();
    }
    ~Stage() {
        if (system) engine().Shutdown();
        system.reset();
        race.reset();
        showcase.reset();
        window.reset();
    }
    bool ok() const { return system != nullptr; }
    Engine& engine() { return race ? race->engine() : *showcase; }
};

std::unique_ptr<Stage> g_stage;  // made on first use; main lets it go before the program ends

Stage& TheStage(int kind) {
    if (!g_stage || g_stage->kind != kind) {
        g_stage.reset();
        g_stage = std::make_unique<Stage>(kind);
    }
    return *g_stage;
}

void BM_Baseline(benchmark::State& state) {
    Stage& s = TheStage(static_cast<int>(state.range(0)));
    if (!s.ok()) {
        state.SkipWithError(("no offscreen GL: " + s.error).c_str());
        return;
    }
    for (auto _ : state) {
        s.system->scene().RenderBaseline(s.merged, kWidth, kHeight);
        glFinish();
    }
    state.counters["triangles"] = static_cast<double>(s.triangles);
}

void BM_Frame(benchmark::State& state) {
    Stage& s = TheStage(static_cast<int>(state.range(0)));
    if (!s.ok()) {
        state.SkipWithError(("no offscreen GL: " + s.error).c_str());
        return;
    }
    for (auto _ : state) {
        // Time stands still: the cost of drawing the frame, not of new simulation.
        s.engine().RunFrame();
        glFinish();
    }
    const RenderStats& st = s.system->scene().stats();
    state.counters["draws"] = st.drawCalls;
    state.counters["triangles"] = static_cast<double>(st.triangles);
}

// The scene renderer alone (shadows, sky, meshes, particles, the screen pass), without the UI.
void BM_ScenePass(benchmark::State& state) {
    Stage& s = TheStage(static_cast<int>(state.range(0)));
    if (!s.ok()) {
        state.SkipWithError(("no offscreen GL: " + s.error).c_str());
        return;
    }
    for (auto _ : state) {
        s.system->scene().Render(kWidth, kHeight, 0);
        glFinish();
    }
}

BENCHMARK(BM_ScenePass)->Arg(kGameplay)->Arg(kShowcase)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Baseline)->Arg(kGameplay)->Arg(kShowcase)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Frame)->Arg(kGameplay)->Arg(kShowcase)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);


}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vorn::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    vorn::bench::PrintFigure("gameplay frame at 1280x720 offscreen / its triangles in one call",
                             reporter.Ratio("BM_Frame/0", "BM_Baseline/0"), 1.5, true);
    char value[96];
    std::snprintf(value, sizeof value, "%.0f triangles in %.0f draws", reporter.Counter("BM_Frame/0", "triangles"),
                  reporter.Counter("BM_Frame/0", "draws"));
    vorn::bench::PrintReported("  what that gameplay frame drew", value, "reported", "reported");
    vorn::bench::PrintFigure("showcase track frame at 1280x720 offscreen / its triangles in one call",
                             reporter.Ratio("BM_Frame/1", "BM_Baseline/1"), 1.5, true);
    g_stage.reset();
    benchmark::Shutdown();
    return 0;
}
