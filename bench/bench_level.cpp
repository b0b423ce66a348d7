// A level scene's load from the request to its activation: LoadSceneAsync of a level scene from
// the game's build list, frames of 1/60 s on the manual clock until the operation is done (its
// progress steps, reading the level's content, laying the track, the colliders and meshes, the
// navigation mesh where the level has one, the hooks).
//
// Its baseline is the work the libraries must do for that level anyway, with nothing of the game
// in between: the level's own content files (the mode's level list and the level's layout) read
// and parsed with the same JSON library; a Bullet collision object for every collider the loaded
// level holds, its shape made by Bullet directly (a bounding-volume tree over a track piece's
// triangles, a box for a primitive), in a Bullet world of its own; and, where the level has a
// navigation surface, one Recast build over the same static triangles with the same settings.
// The triangles are taken from the loaded level once, before timing: laying them out is the
// game's work, and stays on the load's side.
//
// The two turn about: a round runs the baseline and then the load, each timed on the thread's
// processor clock, and the figure is the median round's ratio, so that a busy spell of a shared
// machine falls on both sides of a round alike.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <recastnavigation/Recast.h>

#include "BenchApp.h"
#include "Clocks.h"
#include "RatioReporter.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/objects/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/storage/Files.h"
#include "game/scenes/Content.h"
#include "game/scenes/LevelCatalogue.h"

namespace {

using namespace vorn;
using bench::Median;
using bench::ThreadSeconds;
using json = nlohmann::json;

// What the baseline gives Bullet for one collider.
struct BareCollider {
    bool mesh = false;  // a triangle mesh; else a box round the local triangles
    TriangleMesh local;  // the collider's own triangles, in its object's space
    glm::vec3 halfExtents{0};
    glm::vec3 boxCentre{0};
    btTransform at;
};

// The navigation surface's input, when the level has one.
struct BareNavInput {
    bool present = false;
    std::vector<float> verts;
    std::vector<int> tris;
    NavMeshBuildSettings settings;
};

struct LevelStage {
    int mode = 0;
    int level = 0;
    bench::TempDir data;
    std::unique_ptr<App> app;
    std::string sceneName;
    std::vector<std::string> contentFiles;  // what loading the level reads
    std::size_t bytes = 0;
    std::vector<BareCollider> colliders;
    BareNavInput nav;
    std::string error;

    LevelStage(int mode_, int level_) : mode(mode_), level(level_) {
        app = bench::QuietApp(data.path);
        sceneName = LevelCatalogue::SceneName(mode, level);
        std::vector<std::string> problems;
        auto entries = LevelCatalogue::Entries(mode, problems);
        if (static_cast<int>(entries.size()) <= level) {
            error = "no level " + std::to_string(level + 1) + " in " + LevelCatalogue::ListFile(mode);
            return;
        }
        for (const std::string& file :
             {LevelCatalogue::ListFile(mode), LevelCatalogue::LayoutFile(mode, entries[level])}) {
            std::string path = JoinPath(Content::Folder(), file);
            auto text = ReadFile(path);
            if (!text) {
                error = "cannot read " + path;
                return;
            }
            bytes += text->size();
            contentFiles.push_back(path);
        }
        // One load first (it also makes the physics world), and the baseline's input from it.
        if (!Load()) {
            error = "no level scene " + sceneName;
            return;
        }
        TakeBaselineInput();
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
    void TakeBaselineInput() {
        for (Collider* c : FindObjectsOfType<Collider>()) {
            if (!c->isActiveAndEnabled()) continue;
            BareCollider b;
            c->AppendLocalTriangles(b.local);
            if (b.local.empty()) continue;
            const Transform& t = c->transform();
            b.at = MakeBtTransform(t.TransformPoint(c->center), t.rotation());
            auto* mesh = dynamic_cast<MeshCollider*>(c);
            b.mesh = mesh && !mesh->convex;
            if (!b.mesh) {
                glm::vec3 lo = b.local.vertices.front(), hi = lo;
                for (const glm::vec3& v : b.local.vertices) {
                    lo = glm::min(lo, v);
                    hi = glm::max(hi, v);
                }
                b.halfExtents = (hi - lo) * 0.5f;
                b.boxCentre = (hi + lo) * 0.5f;
            }
            colliders.push_back(std::move(b));
        }
        if (NavMeshSurface* surface = FindObjectOfType<NavMeshSurface>()) {
            TriangleMesh geometry = NavMeshBuilder::CollectGeometry(
                surface->layers, surface->childrenOnly ? &surface->gameObject() : nullptr);
            nav.present = !geometry.empty();
            nav.settings = surface->settings;
            for (const glm::vec3& v : geometry.vertices) nav.verts.insert(nav.verts.end(), {v.x, v.y, v.z});
            nav.tris.assign(geometry.indices.begin(), geometry.indices.end());
        }
    }
};

// ---- the baseline ----------------------------------------------------------------------------

void ParseContentFiles(const LevelStage& s) {
    for (const std::string& path : s.contentFiles) {
        auto text = ReadFile(path);
        json parsed = json::parse(*text);
        benchmark::DoNotOptimize(parsed);
    }
}

// A Bullet collision world holding every collider's shape, made and taken down again.
void BuildBulletShapes(const LevelStage& s) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> arrays;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    arrays.reserve(s.colliders.size());
    shapes.reserve(s.colliders.size());
    objects.reserve(s.colliders.size());
    for (const BareCollider& c : s.colliders) {
        btTransform at = c.at;
        if (c.mesh) {
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(c.local.triangleCount());
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(c.local.indices.data());
            part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
            part.m_numVertices = static_cast<int>(c.local.vertices.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(c.local.vertices.data());
            part.m_vertexStride = sizeof(glm::vec3);
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            auto array = std::make_unique<btTriangleIndexVertexArray>();
            array->addIndexedMesh(part, PHY_INTEGER);
            shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(array.get(), true));
            arrays.push_back(std::move(array));
        } else {
            shapes.push_back(
                std::make_unique<btBoxShape>(btVector3(c.halfExtents.x, c.halfExtents.y, c.halfExtents.z)));
            at = at * btTransform(btQuaternion::getIdentity(), btVector3(c.boxCentre.x, c.boxCentre.y, c.boxCentre.z));
        }
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(at);
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
    world.updateAabbs();
    benchmark::DoNotOptimize(world.getNumCollisionObjects());
    for (auto& o : objects) world.removeCollisionObject(o.get());
}

// One Recast build over the whole surface (a single tile), to its polygon and detail meshes.
void BuildRecastMesh(const BareNavInput& nav) {
    if (!nav.present) return;
    const NavMeshBuildSettings& st = nav.settings;
    rcContext ctx(false);
    int nverts = static_cast<int>(nav.verts.size() / 3);
    int ntris = static_cast<int>(nav.tris.size() / 3);
    rcConfig cfg{};
    cfg.cs = st.cellSize;
    cfg.ch = st.cellHeight;
    cfg.walkableSlopeAngle = st.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(st.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(st.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(st.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(st.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = st.edgeMaxError;
    cfg.minRegionArea = static_cast<int>(st.regionMinSize * st.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(st.regionMergeSize * st.regionMergeSize);
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = st.detailSampleDistance < 0.9f ? 0 : cfg.cs * st.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * st.detailSampleMaxError;
    rcCalcBounds(nav.verts.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    bool ok = rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    if (ok) {
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, nav.verts.data(), nverts, nav.tris.data(), ntris,
                                areas.data());
        ok = rcRasterizeTriangles(&ctx, nav.verts.data(), nverts, nav.tris.data(), areas.data(), ntris, *solid,
                                  cfg.walkableClimb);
    }
    if (ok) {
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
            rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
            rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
            rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
            rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
            rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    }
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(pmesh->npolys);
    rcFreePolyMeshDetail(dmesh);
    rcFreePolyMesh(pmesh);
    rcFreeContourSet(cset);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightField(solid);
}

void Baseline(const LevelStage& s) {
    ParseContentFiles(s);
    BuildBulletShapes(s);
    BuildRecastMesh(s.nav);
}

// ---- the rows ---------------------------------------------------------------------------------

struct Row {
    const char* name;
    int mode;
    int level;
    double ratio = 0;
};
Row g_rows[] = {{"GT 1", 0, 0}, {"race 1", 3, 0}};

void BM_LoadLevelAgainstLibraries(benchmark::State& state) {
    Row& row = g_rows[state.range(0)];
    LevelStage s(row.mode, row.level);
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    std::vector<double> bare, load, ratios;
    std::size_t loaded = 0;
    for (auto _ : state) {
        double start = ThreadSeconds();
        Baseline(s);
        double based = ThreadSeconds();
        if (!s.Load()) state.SkipWithError("the level did not load");
        double done = ThreadSeconds();
        loaded = s.app->engine().world.ObjectCount();
        s.Unload();
        bare.push_back(based - start);
        load.push_back(done - based);
        if (based > start) ratios.push_back((done - based) / (based - start));
    }
    row.ratio = Median(ratios);
    state.SetLabel(row.name);
    state.counters["libraries_us"] = Median(bare) * 1e6;
    state.counters["load_us"] = Median(load) * 1e6;
    state.counters["ratio"] = row.ratio;
    state.counters["colliders"] = static_cast<double>(s.colliders.size());
    state.counters["nav_tris"] = static_cast<double>(s.nav.tris.size() / 3);
    state.counters["bytes"] = static_cast<double>(s.bytes);
    state.counters["objects"] = static_cast<double>(loaded);  // in the world once loaded
}

BENCHMARK(BM_LoadLevelAgainstLibraries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

int main(int argc, char** argv) {
    return vorn::bench::RunBenchmarks(argc, argv, [](const vorn::bench::RatioReporter&) {
        for (const Row& row : g_rows) {
            std::string name = "level scene load (";
            name += row.name;
            name += ") / its files parsed, Bullet shapes and Recast mesh built directly";
            vorn::bench::PrintFigure(name.c_str(), row.ratio, 2.0, true);
        }
    });
}
