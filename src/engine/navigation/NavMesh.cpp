/*
 * Answers nearest-point and path questions on a Detour navigation mesh and exports its surface as
 * triangles. Points are first snapped to a polygon by FindNearest; FindPath then searches from
 * polygon to polygon and pulls the result into straight corners. The searches share one query
 * object and one filter, both made in the constructor.
 */
#include "engine/navigation/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cmath>

namespace vorn {

namespace {
// A search that uses up its nodes ends with a path to the closest polygon it reached, not with a
// failure.
constexpr int kMaxQueryNodes = 4096;
}  // namespace

// Takes ownership of mesh, which must not be null: the destructor frees it, and the query keeps
// pointing at it until then.
NavMesh::NavMesh(dtNavMesh* mesh, const glm::vec3& mn, const glm::vec3& mx)
    : mesh_(mesh), query_(dtAllocNavMeshQuery()), filter_(new dtQueryFilter()), min_(mn), max_(mx) {
    query_->init(mesh_, kMaxQueryNodes);
    filter_->setIncludeFlags(kNavWalkableFlag);
    filter_->setExcludeFlags(0);
}

NavMesh::~NavMesh() {
    delete filter_;
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

int NavMesh::polygonCount() const {
    int n = 0;
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* t = m.getTile(i);
        // Tile slots can be empty, and an empty one has no header.
        if (t && t->header) n += t->header->polyCount;
    }
    return n;
}

bool NavMesh::FindNearest(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3& nearest,
                          std::uint64_t* polygon) const {
    float pos[3] = {p.x, p.y, p.z};
    float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float out[3];
    dtPolyRef ref = 0;
    // Detour reports success with a zero reference when no polygon lies in the box, so both are
    // checked. On false, nearest and polygon are left unwritten.
    if (dtStatusFailed(query_->findNearestPoly(pos, ext, filter_, &ref, out)) || !ref) return false;
    nearest = {out[0], out[1], out[2]};
    if (polygon) *polygon = ref;
    return true;
}

// Tries the polygon found last time before paying for a full search, which suits a point that
// moves little between calls. Any doubt about the old polygon falls through to the search.
bool NavMesh::FindNearest(const glm::vec3& p, const glm::vec3& halfExtents, std::uint64_t lastPolygon,
                          glm::vec3& nearest, std::uint64_t& polygon) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    auto ref = static_cast<dtPolyRef>(lastPolygon);
    if (ref && query_->isValidPolyRef(ref, filter_) && dtStatusSucceed(mesh_->getTileAndPolyByRef(ref, &tile, &poly)) &&
        tile->header) {
        float pos[3] = {p.x, p.y, p.z};
        float out[3];
        bool over = false;
        if (dtStatusFailed(query_->closestPointOnPoly(ref, pos, out, &over))) over = false;
        float rise = std::abs(out[1] - p.y);
        float climb = tile->header->walkableClimb;
        // Two layers within reach of one point would need a climb of near half an agent's height.
        bool layersApart = 2 * climb < 0.7f * tile->header->walkableHeight;
        // The point must lie above or below the polygon itself, within climbing reach and within
        // the height of the caller's box, so the shortcut accepts nothing outside that box.
        if (over && layersApart && rise <= climb && rise <= halfExtents.y && std::isfinite(out[1])) {
            nearest = {out[0], out[1], out[2]};
            polygon = lastPolygon;
            return true;
        }
    }
    return FindNearest(p, halfExtents, nearest, &polygon);
}

// Returns the corners from start to end, or nothing when either point has no polygon within 2
// units sideways and 4 up or down. Although const, it writes to the query's node pool, so calls on
// one NavMesh must not overlap between threads.
std::vector<glm::vec3> NavMesh::FindPath(const glm::vec3& a, const glm::vec3& b) const {
    std::vector<glm::vec3> out;
    glm::vec3 sa, sb;
    std::uint64_t ra = 0, rb = 0;
    if (!FindNearest(a, {2, 4, 2}, sa, &ra) || !FindNearest(b, {2, 4, 2}, sb, &rb)) return out;
    constexpr int kMax = 256;
    dtPolyRef path[kMax];
    int n = 0;
    float fa[3] = {sa.x, sa.y, sa.z}, fb[3] = {sb.x, sb.y, sb.z};
    if (dtStatusFailed(query_->findPath(static_cast<dtPolyRef>(ra), static_cast<dtPolyRef>(rb), fa, fb, filter_, path,
                                        &n, kMax)) ||
        n == 0)
        return out;
    float end[3] = {fb[0], fb[1], fb[2]};
    // An unreachable goal, or a route beyond kMax polygons, still counts as success but stops
    // short. The end then moves to the point nearest the goal on the last polygon reached, since
    // the corners must stay inside the path.
    if (path[n - 1] != static_cast<dtPolyRef>(rb)) query_->closestPointOnPoly(path[n - 1], fb, end, nullptr);
    float corners[kMax * 3];
    int ncorners = 0;
    query_->findStraightPath(fa, end, path, n, corners, nullptr, nullptr, &ncorners, kMax);
    for (int i = 0; i < ncorners; ++i) out.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    return out;
}

TriangleMesh NavMesh::Triangles() const {
    TriangleMesh out;
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* tile = m.getTile(i);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections are links between two points and have no surface to export.
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            const dtPolyDetail& pd = tile->detailMeshes[p];
            for (int j = 0; j < pd.triCount; ++j) {
                // Each detail triangle takes four bytes: three vertex indices, then edge flags,
                // which are not used here.
                const unsigned char* t = &tile->detailTris[(pd.triBase + static_cast<unsigned>(j)) * 4];
                glm::vec3 v[3];
                for (int k = 0; k < 3; ++k) {
                    // Indices below vertCount name the polygon's own corners, the rest its extra
                    // detail vertices. With vertCount 4, vertBase 10 and index 5, the detail
                    // vertex is 11, starting at float 33.
                    const float* f = t[k] < poly.vertCount
                        ? &tile->verts[poly.verts[t[k]] * 3]
                        : &tile->detailVerts[(pd.vertBase + t[k] - poly.vertCount) * 3];
                    v[k] = {f[0], f[1], f[2]};
                }
                out.AddTriangle(v[0], v[1], v[2]);
            }
        }
    }
    return out;
}

}  // namespace vorn
