#pragma once
// A sphere of `radius` around `center`; the largest axis of the object's scale sizes it.
#include "engine/physics/Collider.h"

namespace vorn {

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderKind::Sphere) {}
    float radius = 0.5f;

    ColliderShapeKey ShapeKey() const override;
    btCollisionShape* MakeShape(const glm::vec3& scale, bool forDynamicBody) const override;
    void AppendLocalTriangles(TriangleMesh& out) const override;
};

}  // namespace vorn
