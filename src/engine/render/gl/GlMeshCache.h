#pragma once
// The GPU copies of meshes: a vertex array per Mesh, uploaded when first drawn and again when the
// mesh's version moves on. Entries hold the mesh weakly; Sweep frees those whose mesh is gone.
// Needs a current GL context for its whole life.
#include <epoxy/gl.h>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"

namespace vorn {

class Log;

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::uint64_t version = 0;
    std::uint64_t upload = 0;  // unique to each upload of any mesh: tells contents apart where addresses repeat
    std::vector<SubMesh> subMeshes;
    std::size_t triangles = 0;
    Bounds bounds;
    bool valid = false;  // false: the mesh was refused (logged once) and draws nothing
};

class GlMeshCache {
public:
    explicit GlMeshCache(Log& log) : log_(log) {}
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The uploaded form of the mesh; null for a mesh that cannot be drawn.
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
    void Sweep();
    std::size_t size() const { return entries_.size(); }

    // The interleaved layout every mesh program reads: position, normal, colour, uv.
    static void Upload(GpuMesh& gpu, const Mesh& mesh);
    static void Release(GpuMesh& gpu);

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;
        GpuMesh gpu;
    };
    Log& log_;
    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace vorn
