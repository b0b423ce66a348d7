#pragma once
// A built navigation mesh (Detour) with its query object. Made by NavMeshBuilder, handed to the
// engine's Navigation, shared by the agents. Not copyable.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/TriangleMesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace vorn {

// The flag every polygon the builder makes carries; queries include only it.
inline constexpr unsigned short kNavWalkableFlag = 1;

class NavMesh {
public:
    // Takes ownership of the Detour mesh.
    NavMesh(dtNavMesh* mesh, const glm::vec3& boundsMin, const glm::vec3& boundsMax);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    int polygonCount() const;
    glm::vec3 boundsMin() const { return min_; }
    glm::vec3 boundsMax() const { return max_; }

    // The nearest point on the mesh within the box of halfExtents around p.
    bool FindNearest(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3& nearest,
                     std::uint64_t* polygon = nullptr) const;
    // The same, trying first the polygon the last answer gave (0: none). While p stands over it
    // and within the mesh's climb of it, that polygon is the answer the search would give, and the
    // search is spared: no other walkable polygon can be as near, since the mesh's layers lie an
    // agent's height apart.
    bool FindNearest(const glm::vec3& p, const glm::vec3& halfExtents, std::uint64_t lastPolygon, glm::vec3& nearest,
                     std::uint64_t& polygon) const;
    // The corners of the shortest path from a to b (both taken to the mesh within 2 units
    // sideways and 4 up or down); empty when there is none. A path that cannot reach b ends at
    // the closest point it can.
    std::vector<glm::vec3> FindPath(const glm::vec3& a, const glm::vec3& b) const;
    // The surface as triangles (for drawing and tests).
    TriangleMesh Triangles() const;

    dtNavMesh& detour() const { return *mesh_; }
    dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return *filter_; }

private:
    dtNavMesh* mesh_;
    dtNavMeshQuery* query_;
    dtQueryFilter* filter_;
    glm::vec3 min_, max_;
};

}  // namespace vorn
