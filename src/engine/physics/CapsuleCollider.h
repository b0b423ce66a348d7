#pragma once
// A capsule around `center`: `height` end to end (caps included) along the axis `direction`
// (0 = x, 1 = y, 2 = z), `radius` around it.
#include "engine/physics/Collider.h"

namespace vorn {

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(ColliderKind::Capsule) {}
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    ColliderShapeKey ShapeKey() const override;
    btCollisionShape* MakeShape(const glm::vec3& scale, bool forDynamicBody) const override;
    void AppendLocalTriangles(TriangleMesh& out) const override;
};

}  // namespace vorn
