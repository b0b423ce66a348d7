/*
 * Builds indexed triangle meshes from triangles, quads, boxes and transformed copies of other
 * meshes, adding new vertices for each shape so that faces share none, and checks the result for
 * use.
 */
#include "engine/physics/TriangleMesh.h"

#include <cmath>

namespace vorn {

// Checks for whole triangles, indices within range and finite coordinates. An empty mesh passes.
bool TriangleMesh::IsValid() const {
    if (indices.size() % 3 != 0) return false;
    for (auto i : indices)
        if (i >= vertices.size()) return false;
    for (auto& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    return true;
}

void TriangleMesh::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

// Splits along the a-c diagonal into a, b, c and a, c, d. The face looks towards cross(b - a, c -
// a), so the corner order decides which side is the front.
void TriangleMesh::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Indices are shifted past the vertices already present, so `base` must be read before adding any.
// With w = 1 the matrix's translation applies too.
void TriangleMesh::Append(const TriangleMesh& other, const glm::mat4& m) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    for (auto& v : other.vertices) vertices.push_back(glm::vec3(m * glm::vec4(v, 1)));
    for (auto i : other.indices) indices.push_back(base + i);
}

TriangleMesh TriangleMesh::Box(const glm::vec3& size) {
    glm::vec3 h = size * 0.5f;
    TriangleMesh m;
    // Maps corner signs to half extents: for size (2, 4, 6), p(1, 1, 1) is (1, 2, 3).
    auto p = [&](float x, float y, float z) { return glm::vec3(x * h.x, y * h.y, z * h.z); };
    // Each face wound so that its normal points out of the box.
    m.AddQuad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1));  // top
    m.AddQuad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1));  // bottom
    m.AddQuad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1));  // front (+z)
    m.AddQuad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1));  // back
    m.AddQuad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1));  // right (+x)
    m.AddQuad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1));  // left
    return m;
}

}  // namespace vorn
