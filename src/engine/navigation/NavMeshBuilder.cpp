// Recast build of a tiled Detour navigation mesh.
#include "engine/navigation/NavMeshBuilder.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/Collider.h"

namespace vorn {

namespace {

// Frees what Recast allocated, in reverse order, on every way out of a tile build.
struct TileScratch {
    // These start null so that an early return frees just what was made; the Recast free functions
    // accept null.
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~TileScratch() {
        rcFreePolyMeshDetail(dmesh);
        rcFreePolyMesh(pmesh);
        rcFreeContourSet(cset);
        rcFreeCompactHeightfield(chf);
        rcFreeHeightField(solid);
    }
};

// The whole geometry flattened once for Recast and shared by the tiles: x, y, z per vertex, three
// indices per triangle, and at index i the horizontal extent of triangle i, so a tile can reject
// it without reading its vertices.
struct BuildInput {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<float> triMinX, triMaxX, triMinZ, triMaxZ;
};

// One tile's navigation data, or null for an empty tile.
unsigned char* BuildTile(rcContext& ctx, const BuildInput& in, const NavMeshBuildSettings& s, const float* bmin,
                         const float* bmax, int tx, int ty, int& outSize) {
    outSize = 0;
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Sizes become whole cells, rounded against the agent: height and radius up, climb down. With
    // 0.3 high cells, a height of 2 gives 7 cells and a climb of 0.4 gives 1; rounding the other
    // way would open gaps and steps the agent does not fit.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The region settings are side lengths in cells and Recast wants areas, so a size of 8 becomes
    // 64 cells.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // The margin lets erosion and region building see the ground beyond the tile's edge; without
    // it the edge would be treated as a border of the world and neighbouring tiles would not join.
    // A radius of 3 cells gives a border of 6, and a 64 cell tile is then rasterized as 76 by 76.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // A distance of 0 tells Recast to take no height samples inside the polygons.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;

    float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    // With 64 cells of 0.25 a tile is 16 units wide, so tile 2 starts 32 units from the origin,
    // and a border of 6 cells widens it to 30.5 through 49.5. The vertical range is the whole
    // geometry's for each tile, so their height steps share one base.
    cfg.bmin[0] = bmin[0] + static_cast<float>(tx) * tileWorld;
    cfg.bmin[1] = bmin[1];
    cfg.bmin[2] = bmin[2] + static_cast<float>(ty) * tileWorld;
    cfg.bmax[0] = cfg.bmin[0] + tileWorld;
    cfg.bmax[1] = bmax[1];
    cfg.bmax[2] = cfg.bmin[2] + tileWorld;
    float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] -= border;
    cfg.bmin[2] -= border;
    cfg.bmax[0] += border;
    cfg.bmax[2] += border;

    // The triangles reaching into this tile.
    std::vector<int> tris;
    std::size_t count = in.tris.size() / 3;
    for (std::size_t i = 0; i < count; ++i) {
        // Tested against the widened bounds, so a triangle that lies just in the border still
        // counts, and one that spans several tiles goes into each of them.
        if (in.triMaxX[i] < cfg.bmin[0] || in.triMinX[i] > cfg.bmax[0] || in.triMaxZ[i] < cfg.bmin[2] ||
            in.triMinZ[i] > cfg.bmax[2])
            continue;
        // The indices still point into the full vertex array, which is why the full vertex count
        // is passed along with them.
        tris.insert(tris.end(), {in.tris[i * 3], in.tris[i * 3 + 1], in.tris[i * 3 + 2]});
    }
    if (tris.empty()) return nullptr;
    int ntris = static_cast<int>(tris.size() / 3);
    int nverts = static_cast<int>(in.verts.size() / 3);

    TileScratch t;
    t.solid = rcAllocHeightfield();
    if (!t.solid || !rcCreateHeightfield(&ctx, *t.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    // Area 0 is unwalkable. Marking raises the triangles that are flat enough; steep ones keep 0
    // but are still rasterized, so they stand as obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.verts.data(), nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, in.verts.data(), nverts, tris.data(), areas.data(), ntris, *t.solid,
                              cfg.walkableClimb))
        return nullptr;
    // The order matters: this filter makes low obstacles such as kerbs walkable again, and run
    // after the ledge filter it would undo that one's work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *t.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *t.solid);

    t.chf = rcAllocCompactHeightfield();
    if (!t.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.solid, *t.chf))
        return nullptr;
    // Shrinks the ground by the agent's radius, so paths can treat the agent as a point and still
    // keep its body off the walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *t.chf)) return nullptr;
    // The region step reads this distance field, so it must come first.
    if (!rcBuildDistanceField(&ctx, *t.chf)) return nullptr;
    if (!rcBuildRegions(&ctx, *t.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

    t.cset = rcAllocContourSet();
    if (!t.cset || !rcBuildContours(&ctx, *t.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *t.cset)) return nullptr;
    if (t.cset->nconts == 0) return nullptr;
    t.pmesh = rcAllocPolyMesh();
    if (!t.pmesh || !rcBuildPolyMesh(&ctx, *t.cset, cfg.maxVertsPerPoly, *t.pmesh)) return nullptr;
    t.dmesh = rcAllocPolyMeshDetail();
    if (!t.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *t.pmesh, *t.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *t.dmesh))
        return nullptr;
    if (t.pmesh->npolys == 0) return nullptr;
    for (int i = 0; i < t.pmesh->npolys; ++i) {
        // Recast's walkable area number is mapped to Detour's area 0. The flags come out of Recast
        // as zero, and a polygon without a flag would be passed over by the queries.
        if (t.pmesh->areas[i] == RC_WALKABLE_AREA) t.pmesh->areas[i] = 0;
        t.pmesh->flags[i] = kNavWalkableFlag;
    }

    dtNavMeshCreateParams p;
    std::memset(&p, 0, sizeof p);
    p.verts = t.pmesh->verts;
    p.vertCount = t.pmesh->nverts;
    p.polys = t.pmesh->polys;
    p.polyAreas = t.pmesh->areas;
    p.polyFlags = t.pmesh->flags;
    p.polyCount = t.pmesh->npolys;
    p.nvp = t.pmesh->nvp;
    p.detailMeshes = t.dmesh->meshes;
    p.detailVerts = t.dmesh->verts;
    p.detailVertsCount = t.dmesh->nverts;
    p.detailTris = t.dmesh->tris;
    p.detailTriCount = t.dmesh->ntris;
    // World units here, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    // Taken from the polygon mesh, whose bounds no longer include the border; those in cfg still
    // do.
    rcVcopy(p.bmin, t.pmesh->bmin);
    rcVcopy(p.bmax, t.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    // Detour packs its own copy, so the scratch may go on return; the caller owns the data.
    if (!dtCreateNavMeshData(&p, &data, &outSize)) return nullptr;
    return data;
}

bool SaneSettings(const NavMeshBuildSettings& s) {
    // NaN fails these comparisons too. The cell sizes must be above zero because the tile build
    // divides by them.
    auto pos = [](float v) { return std::isfinite(v) && v > 0; };
    return pos(s.cellSize) && pos(s.cellHeight) && pos(s.agentHeight) && s.agentRadius >= 0 && s.agentMaxClimb >= 0 &&
        s.agentMaxSlope > 0 && s.agentMaxSlope < 90 && s.tileSize >= 16 && s.tileSize <= 1024;
}

}  // namespace

// ---- geometry -------------------------------------------------------------------------------

TriangleMesh NavMeshBuilder::CollectGeometry(LayerMask layers, const GameObject* root) {
    TriangleMesh out;
    std::vector<Collider*> colliders;
    if (root)
        colliders = root->GetComponentsInChildren<Collider>();
    else
        colliders = FindObjectsOfType<Collider>();
    for (Collider* c : colliders) {
        if (!c->isActiveAndEnabled() || c->isTrigger || !Layers::Contains(layers, c->gameObject().layer)) continue;
        if (c->attachedRigidbody()) continue;  // moving things are not ground
        c->AppendWorldTriangles(out);
    }
    return out;
}

// ---- build ----------------------------------------------------------------------------------

std::shared_ptr<NavMesh> NavMeshBuilder::Build(const TriangleMesh& geometry, const NavMeshBuildSettings& s, Log& log) {
    // The steps below index vertices straight from the geometry and divide by the settings, so
    // both are checked before anything is allocated.
    if (geometry.empty() || !geometry.IsValid()) {
        log.Warning("navigation mesh: no usable geometry to build from");
        return nullptr;
    }
    if (!SaneSettings(s)) {
        log.Warning("navigation mesh: the build settings are out of range; nothing built");
        return nullptr;
    }
    BuildInput in;
    in.verts.reserve(geometry.vertices.size() * 3);
    for (auto& v : geometry.vertices) in.verts.insert(in.verts.end(), {v.x, v.y, v.z});
    in.tris.assign(geometry.indices.begin(), geometry.indices.end());
    std::size_t count = in.tris.size() / 3;
    in.triMinX.resize(count);
    in.triMaxX.resize(count);
    in.triMinZ.resize(count);
    in.triMaxZ.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        float mnx = 1e30f, mxx = -1e30f, mnz = 1e30f, mxz = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const float* v = &in.verts[static_cast<std::size_t>(in.tris[i * 3 + static_cast<std::size_t>(k)]) * 3];
            mnx = std::min(mnx, v[0]);
            mxx = std::max(mxx, v[0]);
            mnz = std::min(mnz, v[2]);
            mxz = std::max(mxz, v[2]);
        }
        in.triMinX[i] = mnx;
        in.triMaxX[i] = mxx;
        in.triMinZ[i] = mnz;
        in.triMaxZ[i] = mxz;
    }

    float bmin[3], bmax[3];
    rcCalcBounds(in.verts.data(), static_cast<int>(in.verts.size() / 3), bmin, bmax);
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
    // Rounded up, so a partly filled last tile counts: 130 cells with tiles of 64 give (130 + 63)
    // / 64 = 3. A width of 0 cells gives no tiles and ends at the "nothing walkable" warning.
    int tw = (gw + s.tileSize - 1) / s.tileSize;
    int th = (gh + s.tileSize - 1) / s.tileSize;
    // Tile and polygon numbers share 22 bits, which leaves 10 of a 32-bit Detour reference for its
    // salt. Twelve tiles round up to 16, so 4 bits, leaving 18 for polygons: 262144 per tile.
    int tileBits = std::min(static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tw * th)))), 14);
    if (tileBits < 1) tileBits = 1;
    int polyBits = 22 - tileBits;

    dtNavMeshParams params;
    std::memset(&params, 0, sizeof params);
    // Origin and tile size must match those the tile build uses, since Detour finds a tile from a
    // position by them.
    rcVcopy(params.orig, bmin);
    params.tileWidth = static_cast<float>(s.tileSize) * s.cellSize;
    params.tileHeight = static_cast<float>(s.tileSize) * s.cellSize;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    // Reached when the 14 bit cap applies: 128 by 128 tiles just fit in 16384, 129 by 128 do not.
    if (tw * th > params.maxTiles) {
        log.Warning("navigation mesh: the track is too large for the tile size; nothing built");
        return nullptr;
    }
    dtNavMesh* nav = dtAllocNavMesh();
    if (!nav || dtStatusFailed(nav->init(&params))) {
        dtFreeNavMesh(nav);
        log.Error("navigation mesh: Detour could not start a mesh");
        return nullptr;
    }
    // False turns off Recast's own logging and timers.
    rcContext ctx(false);
    int tiles = 0;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            int size = 0;
            unsigned char* data = BuildTile(ctx, in, s, bmin, bmax, x, y, size);
            // A tile without ground and one whose build failed both come back null and are left
            // out; the rest of the mesh is still built.
            if (!data) continue;
            // The flag hands the data to the mesh, but just when adding succeeds; otherwise it is
            // still ours to free.
            if (dtStatusFailed(nav->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr)))
                dtFree(data);
            else
                ++tiles;
        }
    if (tiles == 0) {
        dtFreeNavMesh(nav);
        log.Warning("navigation mesh: nothing of the geometry is walkable");
        return nullptr;
    }
    // The NavMesh now owns the Detour mesh. The bounds are those of the input geometry, not of its
    // walkable part.
    return std::make_shared<NavMesh>(nav, glm::vec3(bmin[0], bmin[1], bmin[2]), glm::vec3(bmax[0], bmax[1], bmax[2]));
}

}  // namespace vorn
