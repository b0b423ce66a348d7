#pragma once
// Colliders: the shapes the physics world simulates.
//
// A collider belongs to the nearest enabled Rigidbody on its object or above it, and moves with
// that body; without one it is static and follows its Transform (a script may move it; the world
// picks the move up before the next step or query). A trigger collider takes part in no contact
// response and reports OnTriggerEnter / OnTriggerExit instead. Size follows the object's world
// scale. A collider is in the world while it is enabled and its object active in the hierarchy.
// Moves are taken up before the next step or query; changes to its size or trigger flag before
// the next step (or Physics::SyncTransforms).
//
// Contacts are delivered to the enabled behaviours of the collider's object and, when it belongs
// to a body on another object, of the body's object too.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/physics/TriangleMesh.h"

class btCollisionObject;
class btCollisionShape;

namespace vorn {

class PhysicsWorld;
class Rigidbody;

enum class ColliderKind { Box, Sphere, Capsule, Mesh };

// What the world compares to see whether a collider's shape must be rebuilt.
struct ColliderShapeKey {
    ColliderKind kind = ColliderKind::Box;
    glm::vec4 a{0};
    glm::vec4 b{0};
    const void* mesh = nullptr;
    bool operator==(const ColliderShapeKey&) const = default;
};

class Collider : public Behaviour {
public:
    bool isTrigger = false;
    glm::vec3 center{0};  // offset of the shape in the object's space
    float friction = 0.6f;
    float bounciness = 0;

    ColliderKind kind() const { return kind_; }
    // The body it moves with, or null for a static collider (as of the last step or query).
    Rigidbody* attachedRigidbody() const;
    // World-space bounds as of now.
    void GetBounds(glm::vec3& min, glm::vec3& max) const;
    // The shape as world-space triangles (for navigation); spheres and capsules as coarse solids.
    void AppendWorldTriangles(TriangleMesh& out) const;

    ~Collider() override;
    void OnEnable() final;
    void OnDisable() final;

    // For the physics world.
    virtual ColliderShapeKey ShapeKey() const = 0;
    // A shape for the given world scale, centre offset not included. Owned by the caller.
    virtual btCollisionShape* MakeShape(const glm::vec3& scale, bool forDynamicBody) const = 0;
    virtual void AppendLocalTriangles(TriangleMesh& out) const = 0;

protected:
    explicit Collider(ColliderKind kind) : kind_(kind) {}

private:
    friend class PhysicsWorld;
    ColliderKind kind_;
    PhysicsWorld* world_ = nullptr;  // set while registered
    // World bookkeeping.
    Rigidbody* owner_ = nullptr;
    btCollisionObject* object_ = nullptr;  // own object (static or trigger); else null
    btCollisionShape* shape_ = nullptr;  // the shape in use (own object or body compound)
    int childIndex_ = -1;  // index in the owner's compound
    ColliderShapeKey key_;
    glm::vec3 scale_{1};
    glm::mat4 pose_{0};  // world matrix last synced (static) or local to owner
    std::uint64_t poseStamp_ = ~0ull;  // the Transform's pose stamp at the last sync
    std::uint64_t chainStamp_ = ~0ull;  // newest local stamp between it and its body, then
    bool moved_ = true;  // its pose may have changed since the sync before
    bool isTriggerInWorld_ = false;
    bool dirty_ = true;
};

}  // namespace vorn
