/*
 * Keeps one vertex array per mesh and refills it when the mesh changes. Get looks up the entry by
 * the mesh's address, drops it if that address now belongs to another mesh, and returns the stored
 * copy while its version equals the mesh's. Otherwise the mesh is validated, and Upload packs it
 * into one interleaved buffer. Release is the single place where GL objects are deleted; Get,
 * Sweep and the destructor go through it.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/log/Log.h"

namespace vorn {

namespace {
// 12 + 12 + 4 + 8 = 36 bytes without padding, since every field is 4-byte aligned. Upload takes
// stride and offsets from this struct.
struct PackedVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float uv[2];
};

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [key, e] : entries_) Release(e.gpu);
}

// Resetting to a default GpuMesh makes a second call harmless and lets the next Upload create new
// names.
void GlMeshCache::Release(GpuMesh& gpu) {
    if (gpu.ebo) glDeleteBuffers(1, &gpu.ebo);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    gpu = GpuMesh{};
}

void GlMeshCache::Upload(GpuMesh& gpu, const Mesh& source) {
    // Meshes without normals get smooth ones here, not in the caller's copy.
    const Mesh* mesh = &source;
    Mesh withNormals;
    // The packing loop reads a normal for each vertex, so the counts must match first.
    if (source.normals.size() != source.vertices.size()) {
        withNormals = source;
        withNormals.RecalculateNormals();
        mesh = &withNormals;
    }
    std::vector<PackedVertex> packed(mesh->vertices.size());
    for (std::size_t i = 0; i < packed.size(); ++i) {
        auto& v = packed[i];
        std::memcpy(v.position, &mesh->vertices[i], sizeof v.position);
        std::memcpy(v.normal, &mesh->normals[i], sizeof v.normal);
        // Colours and uvs may be fewer than the vertices; the rest get white, which leaves the
        // shader's product unchanged, and (0, 0).
        glm::vec4 c = i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1);
        v.color[0] = Byte(c.r);
        v.color[1] = Byte(c.g);
        v.color[2] = Byte(c.b);
        v.color[3] = Byte(c.a);
        glm::vec2 t = i < mesh->uv.size() ? mesh->uv[i] : glm::vec2(0);
        v.uv[0] = t.x;
        v.uv[1] = t.y;
    }
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    // The vertex array is bound before the index buffer because it records that binding.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)), packed.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    glBindVertexArray(0);

    // Taken from source, not the local copy, because Get compares it with the caller's mesh.
    gpu.version = source.version();
    static std::uint64_t uploads = 0;
    gpu.upload = ++uploads;
    gpu.triangles = mesh->triangleCount();
    gpu.bounds = mesh->bounds();
    gpu.subMeshes.clear();
    for (std::size_t i = 0; i < mesh->subMeshCount(); ++i) gpu.subMeshes.push_back(mesh->GetSubMesh(i));
    gpu.valid = true;
}

const GpuMesh* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto it = entries_.find(mesh.get());
    // A freed mesh's address may come back for a new one: the weak owner tells them apart.
    if (it != entries_.end() && it->second.owner.lock() != mesh) {
        // GpuMesh has no destructor, so erasing the entry alone would leak its GL objects.
        Release(it->second.gpu);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) it = entries_.emplace(mesh.get(), Entry{mesh, GpuMesh{}}).first;
    GpuMesh& gpu = it->second.gpu;
    if (gpu.version == mesh->version()) return gpu.valid ? &gpu : nullptr;
    std::string why;
    if (!mesh->IsValid(&why)) {
        log_.Warning("mesh " + mesh->name + " is not drawn: " + why);
        // Release sets the version back to 0, so the refused version has to be stored after it.
        Release(gpu);
        gpu.version = mesh->version();  // refused once per version, not every frame
        return nullptr;
    }
    Upload(gpu, *mesh);
    return &gpu;
}

void GlMeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            Release(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace vorn
