#pragma once
// Triangles in an object's local space: the geometry of mesh colliders, track pieces and the
// navigation-mesh input. Triangles wind so that (b − a) × (c − a) points out of the solid side.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace vorn {

struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle

    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.size() < 3 || vertices.empty(); }
    // Out-of-range indices, a count not a multiple of three, or non-finite vertices.
    bool IsValid() const;

    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    // Two triangles a-b-c and a-c-d.
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    void Append(const TriangleMesh& other, const glm::mat4& transform = glm::mat4(1));

    // An axis-aligned box around the origin, faces outward.
    static TriangleMesh Box(const glm::vec3& size);
};

}  // namespace vorn
