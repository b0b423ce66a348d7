// A level scene's load from the request to its activation: LoadSceneAsync of the first GT level
// scene from the game's build list, frames of 1/60 s on the manual clock until the operation is
// done (its progress steps, reading the level's content, laying the track, the colliders and
// meshes, the hooks).
//
// Its baseline is reading and parsing that level's own content files, the ones the load reads:
// the GT mode's level list and the first level's track layout, parsed with the same JSON library
// the game uses.
//
// The two run turn about: a round parses the files ten times and then loads the level once, each
// timed on the thread's processor clock, and the figure is the median round's ratio, so that a
// busy spell of a shared machine falls on both sides of a round alike.
#include <benchmark/benchmark.h>

#include "BenchApp.h"
#include "Clocks.h"
#include "RatioReporter.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/Files.h"
#include "game/scenes/Content.h"
#include "game/scenes/LevelCatalogue.h"

namespace {

using namespace vorn;
using bench::Median;
using bench::ThreadSeconds;
using json = nlohmann::json;

constexpr int kGTMode = 0;
constexpr int kLevel = 0;

struct LevelStage {
    bench::TempDir data;
    std::unique_ptr<App> app;
    std::string sceneName;
    std::vector<std::string> contentFiles;  // what loading the level reads
    std::size_t bytes = 0;
    std::string error;

    LevelStage() {
        app = bench::QuietApp(data.path);
        sceneName = LevelCatalogue::SceneName(kGTMode, kLevel);
        std::vector<std::string> problems;
        auto entries = LevelCatalogue::Entries(kGTMode, problems);
        if (entries.empty()) {
            error = "no GT levels in " + LevelCatalogue::ListFile(kGTMode);
            return;
        }
        for (const std::string& file :
             {LevelCatalogue::ListFile(kGTMode), LevelCatalogue::LayoutFile(kGTMode, entries[kLevel])}) {
            std::string path = JoinPath(Content::Folder(), file);
            auto text = ReadFile(path);
            if (!text) {
                error = "cannot read " + path;
                return;
            }
            bytes += text->size();
            contentFiles.push_back(path);
        }
        // One load first (it also makes the physics world).
        if (!Load()) {
            error = "no level scene " + sceneName;
            return;
        }
        Unload();
    }
    bool Load() {
        auto op = SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Additive);
        if (!op || op->failed) return false;
        for (int i = 0; i < 100 && !op->isDone; ++i) app->Frame();
        return op->isDone;
    }
    void Unload() {
        if (Scene* s = app->engine().world.FindScene(sceneName)) app->engine().world.UnloadScene(*s);
        app->Frame();
    }
};

std::unique_ptr<LevelStage> g_stage;
LevelStage& Stage() {
    if (!g_stage) g_stage = std::make_unique<LevelStage>();
    return *g_stage;
}

constexpr int kParsesPerRound = 10;
double g_ratio = 0;

void ParseContentFiles(const LevelStage& s) {
    for (const std::string& path : s.contentFiles) {
        auto text = ReadFile(path);
        json parsed = json::parse(*text);
        benchmark::DoNotOptimize(parsed);
    }
}

void BM_LoadLevelSceneAndParse(benchmark::State& state) {
    LevelStage& s = Stage();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    std::vector<double> parse, load, ratios;
    std::size_t loaded = 0;
    for (auto _ : state) {
        double start = ThreadSeconds();
        for (int i = 0; i < kParsesPerRound; ++i) ParseContentFiles(s);
        double parsed = ThreadSeconds();
        if (!s.Load()) state.SkipWithError("the level did not load");
        double done = ThreadSeconds();
        loaded = s.app->engine().world.ObjectCount();
        s.Unload();
        double oneParse = (parsed - start) / kParsesPerRound;
        parse.push_back(oneParse);
        load.push_back(done - parsed);
        if (oneParse > 0) ratios.push_back((done - parsed) / oneParse);
    }
    g_ratio = Median(ratios);
    state.counters["parse_us"] = Median(parse) * 1e6;
    state.counters["load_us"] = Median(load) * 1e6;
    state.counters["ratio"] = g_ratio;
    state.counters["files"] = static_cast<double>(s.contentFiles.size());
    state.counters["bytes"] = static_cast<double>(s.bytes);
    state.counters["objects"] = static_cast<double>(loaded);  // in the world once loaded
}

BENCHMARK(BM_LoadLevelSceneAndParse)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    return vorn::bench::RunBenchmarks(argc, argv, [](const vorn::bench::RatioReporter&) {
        vorn::bench::PrintFigure("level scene load, request to activation / reading and parsing its content files",
                                 g_ratio, 3.0, true);
        g_stage.reset();
    });
}
