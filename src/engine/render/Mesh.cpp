/*
 * Edits and checks the parallel arrays of a mesh. The optional per-vertex arrays are meant to be
 * empty or as long as the vertices; Append keeps to this by padding colours and texture
 * coordinates and by dropping normals that do not cover both meshes. RecalculateNormals, Append
 * and SetColor end with MarkChanged so that version() moves on, while Reserve touches capacity
 * alone and leaves it. IsValid reports the first broken rule, and the editing methods do not call
 * it.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {
// Room for `size` items, growing geometrically: an exact reserve per call would copy the whole
// array again on every one of many small appends.
template <class T>
void Grow(std::vector<T>& v, std::size_t size) {
    // With a capacity of 100, a request for 101 reserves 200 and a request for 500 reserves 500.
    if (v.capacity() < size) v.reserve(std::max(size, v.capacity() * 2));
}
}  // namespace

// Without a list, any index gives the whole index array. With one, an index past its end gives an
// empty range.
SubMesh Mesh::GetSubMesh(std::size_t i) const {
    if (subMeshes.empty()) return SubMesh{0, static_cast<std::uint32_t>(indices.size())};
    return i < subMeshes.size() ? subMeshes[i] : SubMesh{};
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0));
    // The bound skips an incomplete triangle at the end: eight indices run t = 0 and t = 3.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Area-weighted, so slivers do not tilt the average.
        glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // A vertex that no triangle uses, or whose faces cancel out, sums to nearly zero; dividing
        // by that length would give NaN, so it points up instead.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    MarkChanged();
}

Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    // Starting from a real vertex keeps the origin out of the box of a mesh that lies away from
    // it.
    Bounds b{vertices.front(), vertices.front()};
    for (auto& v : vertices) {
        b.min = glm::min(b.min, v);
        b.max = glm::max(b.max, v);
    }
    return b;
}

// The counts are totals, not additions. Arrays that are empty stay empty and gain capacity only.
void Mesh::Reserve(std::size_t vertexCount, std::size_t indexCount) {
    Grow(vertices, vertexCount);
    Grow(normals, vertexCount);
    Grow(colors, vertexCount);
    Grow(uv, vertexCount);
    Grow(indices, indexCount);
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform, bool asNewSubMesh) {
    // Both are read before anything is added: base shifts the incoming indices, and firstIndex is
    // where a new sub-mesh begins.
    auto base = static_cast<std::uint32_t>(vertices.size());
    auto firstIndex = static_cast<std::uint32_t>(indices.size());
    const std::size_t n = other.vertices.size(), total = vertices.size() + n;
    const glm::mat3 linear(transform);
    const glm::vec3 offset(transform[3]);
    // The inverse transpose keeps normals perpendicular under uneven scaling: doubling x turns (1,
    // 1, 0) into (0.5, 1, 0) before it is normalised.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // Optional arrays stay only when both sides have them, or are padded with their neutral value.
    bool keepNormals = (vertices.empty() || normals.size() == vertices.size()) && other.normals.size() == n;
    bool keepColors = !colors.empty() || !other.colors.empty();
    bool keepUv = !uv.empty() || !other.uv.empty();
    Grow(vertices, total);
    for (const glm::vec3& v : other.vertices) vertices.push_back(linear * v + offset);
    if (keepNormals) {
        Grow(normals, total);
        for (const glm::vec3& v : other.normals) {
            glm::vec3 m = normalMatrix * v;
            float len2 = glm::dot(m, m);
            normals.push_back(len2 > 1e-24f ? m * (1 / std::sqrt(len2)) : glm::vec3(0, 1, 0));
        }
    } else {
        // Normals for part of the vertices would break the length rule, so the whole array goes.
        normals.clear();
    }
    if (keepColors) {
        Grow(colors, total);
        // The first resize gives white to vertices that had no colours, and the last one does so
        // for the incoming ones. Four plain vertices plus three coloured ones give four whites,
        // then the three colours.
        colors.resize(base, glm::vec4(1));
        colors.insert(colors.end(), other.colors.begin(),
                      other.colors.begin() + static_cast<std::ptrdiff_t>(std::min(n, other.colors.size())));
        colors.resize(total, glm::vec4(1));
    }
    if (keepUv) {
        Grow(uv, total);
        uv.resize(base, glm::vec2(0));
        uv.insert(uv.end(), other.uv.begin(),
                  other.uv.begin() + static_cast<std::ptrdiff_t>(std::min(n, other.uv.size())));
        uv.resize(total, glm::vec2(0));
    }
    // A mirroring transform turns the triangles inside out unless their winding is swapped.
    bool mirror = glm::determinant(linear) < 0;
    Grow(indices, indices.size() + other.indices.size());
    for (std::size_t t = 0; t + 2 < other.indices.size(); t += 3) {
        indices.push_back(base + other.indices[t]);
        indices.push_back(base + other.indices[mirror ? t + 2 : t + 1]);
        indices.push_back(base + other.indices[mirror ? t + 1 : t + 2]);
    }
    auto added = static_cast<std::uint32_t>(other.indices.size());
    if (asNewSubMesh) {
        // Earlier triangles without a list were one implied sub-mesh, which must be written down
        // before the list gains an entry. Appending 12 indices to 36 gives {0, 36} and {36, 12}.
        if (subMeshes.empty() && firstIndex > 0) subMeshes.push_back(SubMesh{0, firstIndex});
        subMeshes.push_back(SubMesh{firstIndex, added});
    } else if (!subMeshes.empty()) {
        // The new indices lie at the end of the array, so this relies on the last sub-mesh ending
        // where they begin.
        subMeshes.back().indexCount += added;
    }
    MarkChanged();
}

void Mesh::SetColor(const glm::vec4& color) {
    colors.assign(vertices.size(), color);
    MarkChanged();
}

bool Mesh::IsValid(std::string* why) const {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    std::size_t n = vertices.size();
    if (!normals.empty() && normals.size() != n) return fail("normals do not match the vertices");
    if (!colors.empty() && colors.size() != n) return fail("colours do not match the vertices");
    if (!uv.empty() && uv.size() != n) return fail("texture coordinates do not match the vertices");
    if (indices.size() % 3 != 0) return fail("the index count is not a multiple of three");
    for (auto i : indices)
        if (i >= n) return fail("an index names no vertex");
    for (auto& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return fail("a vertex is not finite");
    // The cast widens the sum, so that on 64-bit platforms a large first index plus count cannot
    // wrap round and pass.
    for (auto& s : subMeshes)
        if (s.indexCount % 3 != 0 || static_cast<std::size_t>(s.firstIndex) + s.indexCount > indices.size())
            return fail("a sub-mesh reaches past the indices");
    return true;
}

}  // namespace vorn
