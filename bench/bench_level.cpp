// A level scene's load from the request to its activation: LoadSceneAsync of the first GT level
// scene from the game's build list, frames of 1/60 s on the manual clock until the operation is
// done (its progress steps, the build, the colliders and meshes, the hooks).
//
// Its baseline is reading and parsing that level's content file. The levels are still laid in
// code, so the bench writes their file itself: a JSON description of the level as a content file
// would hold it, one entry per object of the loaded level scene (name, tag, layer, parent, pose,
// collider kind and sizes), read back and parsed with the same JSON library the game uses.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/storage/Files.h"
#include "game/scenes/GameScenes.h"

namespace {

using namespace vorn;
using json = nlohmann::json;

constexpr const char* kLevelScene = "GTLevel1";

struct TempDir {
    std::string path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

json Vec(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

// The content file the level would have: its objects as data.
std::string Describe(Scene& scene) {
    json objects = json::array();
    std::map<const GameObject*, int> index;
    std::vector<GameObject*> all;
    for (GameObject* o : Engine::Current().world.AllObjects(true))
        if (o->scene() == &scene) {
            index[o] = static_cast<int>(all.size());
            all.push_back(o);
        }
    for (GameObject* o : all) {
        const Transform& t = o->transform();
        json j;
        j["name"] = o->name;
        j["tag"] = o->tag;
        j["layer"] = o->layer;
        j["parent"] = t.parent() ? index[&t.parent()->gameObject()] : -1;
        j["position"] = Vec(t.localPosition());
        j["rotation"] = Vec(t.localEulerAngles());
        j["scale"] = Vec(t.localScale());
        json colliders = json::array();
        for (Collider* c : o->GetComponents<Collider>()) {
            json cj;
            cj["center"] = Vec(c->center);
            cj["trigger"] = c->isTrigger;
            if (auto* b = dynamic_cast<BoxCollider*>(c)) {
                cj["kind"] = "box";
                cj["size"] = Vec(b->size);
            } else if (auto* s = dynamic_cast<SphereCollider*>(c)) {
                cj["kind"] = "sphere";
                cj["radius"] = s->radius;
            } else if (auto* k = dynamic_cast<CapsuleCollider*>(c)) {
                cj["kind"] = "capsule";
                cj["radius"] = k->radius;
                cj["height"] = k->height;
                cj["direction"] = k->direction;
            } else if (dynamic_cast<MeshCollider*>(c)) {
                cj["kind"] = "mesh";  // a track piece: the mesh is made from the piece's sizes
            }
            colliders.push_back(cj);
        }
        if (!colliders.empty()) j["colliders"] = colliders;
        objects.push_back(j);
    }
    json level;
    level["scene"] = scene.name();
    level["objects"] = objects;
    return level.dump(2);
}

struct LevelStage {
    TempDir data;
    std::unique_ptr<App> app;
    std::string contentFile;
    std::size_t objects = 0;
    std::size_t bytes = 0;
    std::string error;

    LevelStage() {
        AppOptions o;
        o.headless = true;
        o.fast = true;
        o.offline = true;
        o.dataDir = data.path;
        o.script = std::string("-");
        app = std::make_unique<App>(o);
        app->engine().log.SetEcho(false);
        // One load to write the content file from (and to make the physics world).
        if (!Load()) {
            error = std::string("no level scene ") + kLevelScene;
            return;
        }
        Scene* scene = app->engine().world.FindScene(kLevelScene);
        std::string text = Describe(*scene);
        objects = json::parse(text)["objects"].size();
        bytes = text.size();
        contentFile = data.path + "/" + kLevelScene + ".json";
        std::string why;
        if (!WriteFileAtomic(contentFile, text, &why)) error = why;
        Unload();
    }
    bool Load() {
        auto op = SceneManager::LoadSceneAsync(kLevelScene, LoadSceneMode::Additive);
        if (!op || op->failed) return false;
        for (int i = 0; i < 100 && !op->isDone; ++i) app->Frame();
        return op->isDone;
    }
    void Unload() {
        if (Scene* s = app->engine().world.FindScene(kLevelScene)) app->engine().world.UnloadScene(*s);
        app->Frame();
    }
};

std::unique_ptr<LevelStage> g_stage;
LevelStage& Stage() {
    if (!g_stage) g_stage = std::make_unique<LevelStage>();
    return *g_stage;
}

void BM_ParseContentFile(benchmark::State& state) {
    LevelStage& s = Stage();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    for (auto _ : state) {
        auto text = ReadFile(s.contentFile);
        json level = json::parse(*text);
        benchmark::DoNotOptimize(level);
    }
    state.counters["objects"] = static_cast<double>(s.objects);
    state.counters["bytes"] = static_cast<double>(s.bytes);
}

void BM_LoadLevelScene(benchmark::State& state) {
    LevelStage& s = Stage();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    std::size_t loaded = 0;
    for (auto _ : state) {
        if (!s.Load()) state.SkipWithError("the level did not load");
        state.PauseTiming();
        loaded = s.app->engine().world.ObjectCount();
        s.Unload();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(loaded);  // in the world once loaded
}

BENCHMARK(BM_ParseContentFile)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadLevelScene)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vorn::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    vorn::bench::PrintFigure("level scene load, request to activation / parsing its content file (JSON stand-in)",
                             reporter.CpuRatio("BM_LoadLevelScene", "BM_ParseContentFile"), 3.0, true);
    g_stage.reset();
    benchmark::Shutdown();
    return 0;
}
