#pragma once
// A box of `size` around `center`, in the object's space.
#include "engine/physics/Collider.h"

namespace vorn {

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderKind::Box) {}
    glm::vec3 size{1, 1, 1};

    ColliderShapeKey ShapeKey() const override;
    btCollisionShape* MakeShape(const glm::vec3& scale, bool forDynamicBody) const override;
    void AppendLocalTriangles(TriangleMesh& out) const override;
};

}  // namespace vorn
