#pragma once
// A collider made of triangles: a static triangle mesh (track pieces), or, with `convex`, the
// convex hull of the vertices (the only form a moving body can carry: a non-convex mesh on a
// body is simulated as its hull, with a warning). An empty or malformed mesh collides with nothing
// and is logged once.
#include <memory>

#include "engine/physics/Collider.h"

namespace vorn {

class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(ColliderKind::Mesh) {}
    std::shared_ptr<const TriangleMesh> mesh;
    bool convex = false;

    ColliderShapeKey ShapeKey() const override;
    btCollisionShape* MakeShape(const glm::vec3& scale, bool forDynamicBody) const override;
    void AppendLocalTriangles(TriangleMesh& out) const override;

private:
    mutable const void* warnedFor_ = nullptr;
};

}  // namespace vorn
