#pragma once
// Triangle geometry as plain data: positions, normals, vertex colours, texture coordinates and
// indices, split into sub-meshes that each take one of a renderer's materials.
//
// Meshes are made by MeshGenerator (or by hand) and shared through std::shared_ptr: a MeshFilter
// holds one, physics may build a collider from the same one. A renderer uploads a mesh the first
// time it draws it and again whenever `version()` moved on, so code that edits the arrays calls
// MarkChanged() afterwards.
//
// Winding: the engine's axes are left-handed (x right, y up, z forward), so a triangle (a, b, c)
// faces the side cross(b - a, c - a) points to, which is clockwise seen from that side.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace vorn {

struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct Bounds {
    glm::vec3 min{0};
    glm::vec3 max{0};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;  // one per vertex, or empty (then computed on upload)
    std::vector<glm::vec4> colors;  // one per vertex, or empty for white
    std::vector<glm::vec2> uv;  // one per vertex, or empty for (0,0)
    std::vector<std::uint32_t> indices;  // three per triangle, see the winding note above
    std::vector<SubMesh> subMeshes;  // empty: one sub-mesh of every index

    std::size_t triangleCount() const { return indices.size() / 3; }
    std::size_t subMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh GetSubMesh(std::size_t i) const;

    // Smooth normals from the triangles (shared vertices average their faces).
    void RecalculateNormals();
    Bounds bounds() const;

    // Adds another mesh's triangles, moved by `transform`, as a new sub-mesh (or into the last one).
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1), bool asNewSubMesh = false);
    // Room for this many vertices (in every per-vertex array) and indices, so that a mesh built
    // piece by piece is not copied on each growth step.
    void Reserve(std::size_t vertexCount, std::size_t indexCount);
    // Paints every vertex one colour.
    void SetColor(const glm::vec4& color);

    // Whether the arrays agree with one another and every index names a vertex; *why says not.
    bool IsValid(std::string* why = nullptr) const;

    std::uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    std::uint64_t version_ = 1;
};

}  // namespace vorn
