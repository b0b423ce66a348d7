// Cost of a rendered gameplay frame (the race: level, player and opponents, HUD) at 1280×720 on the
// offscreen driver, against a baseline that draws the triangles the frame draws (what its culling
// keeps) in one call with the same mesh shader and lighting (shadow lookups included). The two run
// turn about in rounds; prints the median round's ratio, and where the frame's time goes pass by pass.
#include <benchmark/benchmark.h>

#include "RaceStage.h"
#include "Clocks.h"
#include "RatioReporter.h"
#include <epoxy/gl.h>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ContentFolder.h"
#include "app/ShowcaseScenes.h"
#include "engine/Engine.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/render/Mesh.h"
#include "engine/render/SceneRenderer.h"
#include "engine/window/Window.h"
#include "engine/window/WindowSystem.h"

namespace {

using namespace vorn;
using bench::Median;
using bench::ProcessSeconds;
using bench::WallSeconds;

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
        // The baseline's triangles: every mesh the frame draws (culling keeps) in world space, as one.
        merged = system->scene().MergeDrawnMeshes(kWidth, kHeight);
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

constexpr int kRounds = 15;
constexpr int kFramesPerSide = 4;
constexpr int kBreakdownFrames = 15;

struct Figures {
    double ratio = 0;  // median of the rounds' frame / baseline wall times
    double frameMs = 0;  // median round's frame and baseline, per frame
    double baselineMs = 0;
    int draws = 0;
    double triangles = 0;
    std::size_t baselineTriangles = 0;
    std::string breakdown;  // each pass as a share of the baseline
    std::string processor;  // each pass's processor time (all threads) as a share of the baseline's
};
// The target rows draw the shadow map every frame, as a race in motion (and the showcase's turning
// wheels) makes the renderer do. Time stands still in these frames, so left to itself the
// renderer would keep last frame's map: that still frame is printed beside them.
Figures g_figures[2];
Figures g_stillFrame;

// Turn about: frames, then as many baselines (the other way round every second round), each side
// on the wall clock, as the rasteriser's threads do the work. A busy spell of a shared machine
// falls on both sides of a round alike, and the median round stands for the run. Time stands still
// in the frames: the cost of drawing the frame, not of new simulation.
void BM_FrameAndBaseline(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const bool drawShadowsAnew = state.range(1) != 0;
    Stage& s = TheStage(kind);
    s.system->scene().reuseShadowMap = !drawShadowsAnew;
    if (!s.ok()) {
        state.SkipWithError(("no offscreen GL: " + s.error).c_str());
        return;
    }
    auto frames = [&] {
        double start = WallSeconds();
        for (int i = 0; i < kFramesPerSide; ++i) {
            s.engine().RunFrame();
            glFinish();
        }
        return (WallSeconds() - start) / kFramesPerSide;
    };
    auto baselines = [&] {
        double start = WallSeconds();
        for (int i = 0; i < kFramesPerSide; ++i) {
            s.system->scene().RenderBaseline(s.merged, kWidth, kHeight);
            glFinish();
        }
        return (WallSeconds() - start) / kFramesPerSide;
    };
    frames();
    baselines();
    std::vector<double> ratios, frameTimes, baselineTimes;
    int round = 0;
    for (auto _ : state) {
        double f = 0, b = 0;
        if (round++ % 2 == 0) {
            f = frames();
            b = baselines();
        } else {
            b = baselines();
            f = frames();
        }
        frameTimes.push_back(f);
        baselineTimes.push_back(b);
        if (b > 0) ratios.push_back(f / b);
    }
    Figures& out = drawShadowsAnew ? g_figures[kind] : g_stillFrame;
    out.ratio = Median(ratios);
    out.frameMs = Median(frameTimes) * 1e3;
    out.baselineMs = Median(baselineTimes) * 1e3;
    s.engine().RunFrame();
    glFinish();
    const RenderStats& st = s.system->scene().stats();
    out.draws = st.drawCalls;
    out.triangles = static_cast<double>(st.triangles);
    out.baselineTriangles = s.triangles;

    // Where the time goes: each pass waited out on its own, as shares of the baseline. The waits
    // make the whole a little dearer than a frame of the rounds.
    // The same in processor time of all threads: the work each pass is, however many threads share
    // it. A pass whose wall share stays while its processor share falls is one more threads do not
    // shorten.
    SceneRenderer& scene = s.system->scene();
    scene.timePasses = true;
    struct Passes {
        std::vector<double> prepare, shadows, meshes, sky, seeThrough, screen, rest;
        void Add(const RenderPassTimes& t, double whole) {
            prepare.push_back(t.prepare);
            shadows.push_back(t.shadows);
            meshes.push_back(t.meshes);
            sky.push_back(t.sky);
            seeThrough.push_back(t.seeThrough);
            screen.push_back(t.screen);
            rest.push_back(whole - (t.prepare + t.shadows + t.meshes + t.sky + t.seeThrough + t.screen));
        }
        std::string Shares(double base) const {
            char line[320];
            std::snprintf(
                line, sizeof line,
                "prepare %.2f, shadows %.2f, meshes %.2f, sky %.2f, see-through %.2f, screen %.2f, UI and the rest "
                "%.2f (screen %.1f ms)",
                Median(prepare) / base, Median(shadows) / base, Median(meshes) / base, Median(sky) / base,
                Median(seeThrough) / base, Median(screen) / base, Median(rest) / base, Median(screen) * 1e3);
            return line;
        }
    };
    Passes wall, processor;
    std::vector<double> baselineProcessor;
    for (int i = 0; i < kBreakdownFrames; ++i) {
        double start = WallSeconds(), startProcessor = ProcessSeconds();
        s.engine().RunFrame();
        glFinish();
        wall.Add(scene.passTimes(), WallSeconds() - start);
        processor.Add(scene.passProcessorTimes(), ProcessSeconds() - startProcessor);
        startProcessor = ProcessSeconds();
        scene.RenderBaseline(s.merged, kWidth, kHeight);
        glFinish();
        baselineProcessor.push_back(ProcessSeconds() - startProcessor);
    }
    out.breakdown = wall.Shares(out.baselineMs / 1e3);
    out.processor = processor.Shares(Median(baselineProcessor));
    scene.timePasses = false;
    scene.reuseShadowMap = true;

    state.counters["ratio"] = out.ratio;
    state.counters["frame_ms"] = out.frameMs;
    state.counters["baseline_ms"] = out.baselineMs;
    state.counters["draws"] = out.draws;
    state.counters["triangles"] = out.triangles;
    state.counters["baseline_triangles"] = static_cast<double>(out.baselineTriangles);
}

BENCHMARK(BM_FrameAndBaseline)
    ->Args({kGameplay, 1})
    ->Args({kGameplay, 0})
    ->Args({kShowcase, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRounds);

// The graphics presets: the gameplay frame at LOW, MEDIUM and HIGH turn about in rounds (the
// order turning each round), the shadow map drawn anew as in a moving race; each round's LOW and
// MEDIUM frames over its HIGH one, the median round printed.
struct PresetFigures {
    double low = 0, medium = 0;  // ratios to HIGH
    double lowMs = 0, mediumMs = 0, highMs = 0;
};
PresetFigures g_presets;

void BM_Presets(benchmark::State& state) {
    Stage& s = TheStage(kGameplay);
    if (!s.ok()) {
        state.SkipWithError(("no offscreen GL: " + s.error).c_str());
        return;
    }
    SceneRenderer& scene = s.system->scene();
    scene.reuseShadowMap = false;
    GraphicsSettings before = s.engine().graphics;
    auto frames = [&](GraphicsPreset p) {
        s.engine().graphics.ApplyPreset(p);
        s.engine().RunFrame();  // applies the preset; its first frame makes its targets
        glFinish();
        double start = WallSeconds();
        for (int i = 0; i < kFramesPerSide; ++i) {
            s.engine().RunFrame();
            glFinish();
        }
        return (WallSeconds() - start) / kFramesPerSide;
    };
    const GraphicsPreset order[3] = {GraphicsPreset::Low, GraphicsPreset::Medium, GraphicsPreset::High};
    std::vector<double> low, medium, lowT, mediumT, highT;
    int round = 0;
    for (auto _ : state) {
        double t[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            int i = (k + round) % 3;
            t[i] = frames(order[i]);
        }
        ++round;
        if (t[2] > 0) {
            low.push_back(t[0] / t[2]);
            medium.push_back(t[1] / t[2]);
        }
        lowT.push_back(t[0]);
        mediumT.push_back(t[1]);
        highT.push_back(t[2]);
    }
    g_presets = {Median(low), Median(medium), Median(lowT) * 1e3, Median(mediumT) * 1e3, Median(highT) * 1e3};
    s.engine().graphics = before;
    scene.reuseShadowMap = true;
    state.counters["low_to_high"] = g_presets.low;
    state.counters["medium_to_high"] = g_presets.medium;
}

BENCHMARK(BM_Presets)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

// The rasteriser's worker threads: LP_NUM_THREADS, else one per processor this process may use.
int RasteriserThreads() {
    if (const char* n = std::getenv("LP_NUM_THREADS")) return std::atoi(n);
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

// Figure names carry the thread count: scripts/bench runs this program at several.
std::string AtThreads(const char* name) {
    std::string s(name);
    s += " (";
    s += std::to_string(RasteriserThreads());
    s += " threads)";
    return s;
}

void PrintRow(int kind, const char* name, double target) {
    const Figures& f = g_figures[kind];
    vorn::bench::PrintFigure(AtThreads(name).c_str(), f.ratio, target, true);
    char value[160];
    std::snprintf(value, sizeof value, "%.1f ms / %.1f ms; %.0f triangles in %d draws, baseline %zu", f.frameMs,
                  f.baselineMs, f.triangles, f.draws, f.baselineTriangles);
    vorn::bench::PrintReported("  its frame and baseline", value, "reported", "reported");
    vorn::bench::PrintReported("  its passes / baseline", f.breakdown, "reported", "reported");
    vorn::bench::PrintReported("  its passes' processor time / baseline's", f.processor, "reported", "reported");
}

}  // namespace

int main(int argc, char** argv) {
    return vorn::bench::RunBenchmarks(argc, argv, [](const vorn::bench::RatioReporter&) {
        PrintRow(kGameplay, "gameplay frame at 1280x720 offscreen / its triangles in one call", 1.3);
        {
            const Figures& f = g_stillFrame;
            char value[400];
            std::snprintf(value, sizeof value, "%.2f (%.1f ms / %.1f ms; %d draws; passes: %s)", f.ratio, f.frameMs,
                          f.baselineMs, f.draws, f.breakdown.c_str());
            vorn::bench::PrintReported("  the same frame standing still, its shadow map kept", value, "reported",
                                       "reported");
        }
        vorn::bench::PrintFigure(AtThreads("gameplay frame at LOW / at HIGH").c_str(), g_presets.low, 0.4, true);
        vorn::bench::PrintFigure(AtThreads("gameplay frame at MEDIUM / at HIGH").c_str(), g_presets.medium, 0.7, true);
        {
            char value[160];
            std::snprintf(value, sizeof value, "%.1f ms / %.1f ms / %.1f ms", g_presets.lowMs, g_presets.mediumMs,
                          g_presets.highMs);
            vorn::bench::PrintReported("  its LOW, MEDIUM and HIGH frames", value, "reported", "reported");
        }
        PrintRow(kShowcase, "showcase track frame at 1280x720 offscreen / its triangles in one call", 1.5);
        vorn::bench::PrintReported("  software rasteriser threads, both sides", std::to_string(RasteriserThreads()),
                                   "reported", "reported");
        g_stage.reset();
    });
}
