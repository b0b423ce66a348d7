// Cost of a rendered frame of the showcase track scene at 1280×720 on the offscreen driver, against
// a baseline that draws the same triangles in one call with the same mesh shader and lighting.
// Prints the frame's cost as a ratio to the baseline measured in the same run.
#include <benchmark/benchmark.h>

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

// One offscreen window and the showcase scene, shared by both benchmarks.
struct Stage {
    ManualClock clock;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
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
        engine = std::make_unique<Engine>(clock);
        engine->log.SetEcho(false);
        system = std::make_unique<WindowSystem>(*engine, *window, FindContentFolder());
        system->present = false;
        if (!system->Init(&error)) {
            system.reset();
            return;
        }
        engine->scenes.LoadBuilt("Showcase", FindShowcaseScene("Showcase"));
        // Warm up: particles under way, every mesh uploaded.
        for (int i = 0; i < 30; ++i) {
            clock.Advance(1.0 / 60);
            engine->RunFrame();
        }
        // The baseline's triangles: every drawn mesh in world space, as one mesh.
        merged = std::make_shared<Mesh>("merged");
        for (Renderer* r : engine->world.FindObjectsOfType<Renderer>()) {
            auto* f = r->GetComponent<MeshFilter>();
            if (r->isActiveAndEnabled() && f && f->sharedMesh) merged->Append(*f->sharedMesh, r->transform().localToWorldMatrix());
        }
        triangles = merged->triangleCount();
    }
    ~Stage() {
        if (engine) engine->Shutdown();
        system.reset();
        engine.reset();
        window.reset();
    }
    bool ok() const { return system != nullptr; }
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
        s.engine->RunFrame();
        glFinish();
    }
    const RenderStats& st = s.system->scene().stats();
    state.counters["draws"] = st.drawCalls;
    state.counters["triangles"] = static_cast<double>(st.triangles);
}

BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->MinTime(1.0);


}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vorn::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Target: the whole frame (shadow pass, sky, outlines and blur pass, particles, UI) may cost a
    // few single-call draws of its triangles, not an order of magnitude more.
    constexpr double kTarget = 6.0;
    auto find = [&](const std::string& prefix) {
        for (auto& [name, t] : reporter.ns)
            if (name.rfind(prefix, 0) == 0) return t;
        return 0.0;
    };
    double frame = find("BM_Frame"), base = find("BM_Baseline");
    if (frame > 0 && base > 0) {
        double ratio = frame / base;
        std::printf("\nratio of a frame to the one-call baseline: %.2f  (<= %.1f) %s\n", ratio, kTarget,
                    ratio <= kTarget ? "ok" : "MISSED");
    }
    g_stage.reset();
    benchmark::Shutdown();
    return 0;
}
