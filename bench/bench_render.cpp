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
#include "engine/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"
#include "engine/window/WindowSystem.h"

namespace {

using namespace vorn;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// One offscreen window and the race, shared by both benchmarks.
struct Stage {
    std::unique_ptr<Window> window;
    std::unique_ptr<bench::Race> race;
    std::unique_ptr<WindowSystem> system;
    std::shared_ptr<Mesh> merged;
    std::size_t triangles = 0;
    std::string error;

    Stage() {
        WindowConfig config;
        config.offscreen = true;
        config.width = kWidth;
        config.height = kHeight;
        window = Window::Open(config, &error);
        if (!window) return;
        race = std::make_unique<bench::Race>();
        if (!race->ok()) {
            error = race->error;
            return;
        }
        Engine& engine = race->engine();
        system = std::make_unique<WindowSystem>(engine, *window, FindContentFolder());
        system->present = false;
        if (!system->Init(&error)) {
            system.reset();
            return;
        }
        // Warm up: the cars under way, every mesh uploaded.
        race->Frames(30);
        // The baseline's triangles: every drawn mesh in world space, as one mesh.
        merged = std::make_shared<Mesh>("merged");
        for (Renderer* r : engine.world.FindObjectsOfType<Renderer>()) {
            auto* f = r->GetComponent<MeshFilter>();
            if (r->isActiveAndEnabled() && f && f->sharedMesh) merged->Append(*f->sharedMesh, r->transform().localToWorldMatrix());
        }
        triangles = merged->triangleCount();
    }
    ~Stage() {
        if (race && race->app) race->engine().Shutdown();
        system.reset();
        race.reset();
        window.reset();
    }
    bool ok() const { return system != nullptr; }
    Engine& engine() { return race->engine(); }
};

std::unique_ptr<Stage> g_stage;  // made on first use; main lets it go before the program ends

Stage& TheStage() {
    if (!g_stage) g_stage = std::make_unique<Stage>();
    return *g_stage;
}

void BM_Baseline(benchmark::State& state) {
    Stage& s = TheStage();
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
    Stage& s = TheStage();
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

BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);


}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vorn::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    vorn::bench::PrintFigure("gameplay frame at 1280x720 offscreen / its triangles in one call",
                             reporter.Ratio("BM_Frame", "BM_Baseline"), 1.5, true);
    g_stage.reset();
    benchmark::Shutdown();
    return 0;
}
