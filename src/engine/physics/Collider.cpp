// The collider base and its four shapes.
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace vorn {

// ---- base -----------------------------------------------------------------------------------

Collider::~Collider() {
    // Remove clears world_, so a collider already taken out by OnDisable skips this. One that dies
    // while registered has to leave here, or the world's list would keep a dangling pointer.
    if (world_) world_->Remove(*this);
}

// Add only registers the collider and marks it dirty. Its Bullet shape is made at the next Sync,
// so fields set just after enabling still count.
void Collider::OnEnable() { Engine::Current().physics().Add(*this); }

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // While registered, the owner is the one the world resolved; pending changes are resolved
    // first, except during a step, when the last known owner is returned.
    if (world_) {
        world_->ResolveIfDirty();
        return owner_;
    }
    // Outside the world nothing keeps owner_ up to date, so the hierarchy is searched from this
    // object upward.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody* r : t->gameObject().GetComponents<Rigidbody>())
            if (r->enabled()) return r;
    return nullptr;
}

void Collider::AppendWorldTriangles(TriangleMesh& out) const {
    TriangleMesh local;
    AppendLocalTriangles(local);
    const Transform& t = transform();
    // The local triangles lie around the origin, so the centre offset goes on first and the
    // object's matrix after it. With center (0, 1, 0) on an unrotated object at (5, 0, 0) scaled
    // by 2, the middle lands at (5, 2, 0).
    glm::mat4 m = t.localToWorldMatrix() * glm::translate(glm::mat4(1), center);
    out.Append(local, m);
}

void Collider::GetBounds(glm::vec3& mn, glm::vec3& mx) const {
    TriangleMesh world;
    AppendWorldTriangles(world);
    // Starting inside out lets the first vertex set both corners.
    mn = glm::vec3(std::numeric_limits<float>::max());
    mx = glm::vec3(-std::numeric_limits<float>::max());
    for (auto& v : world.vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    // Without triangles the inverted start values would leak out; the bounds shrink to the centre
    // point instead.
    if (world.vertices.empty()) mn = mx = transform().TransformPoint(center);
}

namespace {
glm::vec3 Abs(const glm::vec3& v) { return glm::abs(v); }
float MaxAxis(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// A triangle mesh shape that owns its triangles.
struct MeshHolder {
    std::unique_ptr<btTriangleMesh> mesh;
};
// The base order matters: the holder comes first, so the triangles exist before Bullet builds its
// tree from them and are freed only after the shape is gone.
struct OwnedMeshShape final : MeshHolder, btBvhTriangleMeshShape {
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
        // Plain, not quantised, bounds: the tree builds in about half the time (a level load
        // builds one per bend) and track pieces are small enough that the memory does not matter.
        : MeshHolder{std::move(m)}, btBvhTriangleMeshShape(MeshHolder::mesh.get(), false) {}
};

// A UV sphere / capsule as triangles, for navigation and bounds.
void AppendRound(TriangleMesh& out, float radius, float halfCylinder, int axis) {
    constexpr int kRings = 6, kSegments = 8;
    auto point = [&](int ring, int seg) {
        float phi = glm::pi<float>() * static_cast<float>(ring) / kRings;  // 0 top .. pi bottom
        float theta = glm::two_pi<float>() * static_cast<float>(seg) / kSegments;
        glm::vec3 p(radius * std::sin(phi) * std::cos(theta), radius * std::cos(phi),
                    radius * std::sin(phi) * std::sin(theta));
        // Rings 0 to 3 shift up and 4 to 6 down, so the quads between rings 3 and 4 stretch over
        // the gap. With halfCylinder 0 nothing shifts and the result is a sphere.
        p.y += (ring <= kRings / 2 ? halfCylinder : -halfCylinder);
        if (axis == 0) return glm::vec3(p.y, p.x, p.z);
        if (axis == 2) return glm::vec3(p.x, p.z, p.y);
        return p;
    };
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s)
            out.AddQuad(point(r, s), point(r, s + 1), point(r + 1, s + 1), point(r + 1, s));
}
}  // namespace

// ---- box ------------------------------------------------------------------------------------

ColliderShapeKey BoxCollider::ShapeKey() const {
    // Sync compares this key with the one stored when the shape was built and rebuilds on a
    // difference. Scale is left out because Sync checks it separately.
    return {ColliderKind::Box, glm::vec4(size, 0), glm::vec4(center, 0), nullptr};
}

btCollisionShape* BoxCollider::MakeShape(const glm::vec3& scale, bool) const {
    // Bullet takes half extents. Abs copes with mirrored scales, and the floor keeps flat boxes
    // from vanishing: size (1, 0, 1) at scale 2 gives (1, 0.001, 1).
    glm::vec3 half = glm::max(Abs(size * scale) * 0.5f, glm::vec3(0.001f));
    return new btBoxShape(btVector3(half.x, half.y, half.z));
}

void BoxCollider::AppendLocalTriangles(TriangleMesh& out) const { out.Append(TriangleMesh::Box(size)); }

// ---- sphere ---------------------------------------------------------------------------------

ColliderShapeKey SphereCollider::ShapeKey() const {
    return {ColliderKind::Sphere, glm::vec4(radius, 0, 0, 0), glm::vec4(center, 0), nullptr};
}

btCollisionShape* SphereCollider::MakeShape(const glm::vec3& scale, bool) const {
    // A Bullet sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 3,
    // 2) becomes 1.5.
    return new btSphereShape(std::max(0.001f, std::abs(radius) * MaxAxis(scale)));
}

void SphereCollider::AppendLocalTriangles(TriangleMesh& out) const { AppendRound(out, std::abs(radius), 0, 1); }

// ---- capsule --------------------------------------------------------------------------------

ColliderShapeKey CapsuleCollider::ShapeKey() const {
    return {ColliderKind::Capsule, glm::vec4(radius, height, static_cast<float>(direction), 0), glm::vec4(center, 0),
            nullptr};
}

btCollisionShape* CapsuleCollider::MakeShape(const glm::vec3& scale, bool) const {
    int axis = std::clamp(direction, 0, 2);
    glm::vec3 s = Abs(scale);
    float along = s[axis];
    float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float r = std::max(0.001f, std::abs(radius) * across);
    // Bullet's capsule height runs between the cap centres, so both caps are taken off. Radius 0.5
    // and height 2 along y at scale (1, 2, 1) give r = 0.5 and cylinder = 4 - 1 = 3. A height
    // below the diameter leaves a plain sphere.
    float cylinder = std::max(0.0f, std::abs(height) * along - 2 * r);
    if (axis == 0) return new btCapsuleShapeX(r, cylinder);
    if (axis == 2) return new btCapsuleShapeZ(r, cylinder);
    return new btCapsuleShape(r, cylinder);
}

void CapsuleCollider::AppendLocalTriangles(TriangleMesh& out) const {
    float r = std::abs(radius);
    AppendRound(out, r, std::max(0.0f, std::abs(height) * 0.5f - r), std::clamp(direction, 0, 2));
}

// ---- mesh -----------------------------------------------------------------------------------

ColliderShapeKey MeshCollider::ShapeKey() const {
    // The mesh is compared by address: assigning another one triggers a rebuild, while altered
    // vertices behind the same pointer leave the key equal.
    return {ColliderKind::Mesh, glm::vec4(convex ? 1.f : 0.f, 0, 0, 0), glm::vec4(center, 0), mesh.get()};
}

btCollisionShape* MeshCollider::MakeShape(const glm::vec3& scale, bool forDynamicBody) const {
    auto warn = [&](const std::string& why) {
        // Shapes are rebuilt on changes of scale or owner, so the mesh last warned about is
        // remembered to keep the log from repeating itself.
        if (warnedFor_ == mesh.get()) return;
        warnedFor_ = mesh.get();
        Engine::Current().log.Warning("mesh collider " + name() + ": " + why);
    };
    if (!mesh || mesh->empty() || !mesh->IsValid()) {
        warn(!mesh ? "no mesh; it collides with nothing" : "the mesh is empty or malformed; it collides with nothing");
        // Callers hand the result straight to Bullet, so they get an empty shape rather than null.
        // Returning here also keeps an invalid mesh from the unchecked indexing below.
        return new btEmptyShape();
    }
    if (convex || forDynamicBody) {
        if (!convex) warn("a moving body cannot carry a triangle mesh; its convex hull is used");
        auto* hull = new btConvexHullShape();
        // Scale is baked into the points. Passing false puts off the bounds update, which
        // recalcLocalAabb then does once for the whole hull.
        for (auto& v : mesh->vertices) hull->addPoint(btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        return hull;
    }
    auto tm = std::make_unique<btTriangleMesh>(true, false);
    const auto& vs = mesh->vertices;
    // The bound passes over one or two leftover indices: 7 indices would give two triangles.
    for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        glm::vec3 a = vs[mesh->indices[i]] * scale, b = vs[mesh->indices[i + 1]] * scale,
                  c = vs[mesh->indices[i + 2]] * scale;
        // The last argument turns off Bullet's search for duplicate vertices, which would compare
        // each new vertex with those already stored.
        tm->addTriangle(btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z), btVector3(c.x, c.y, c.z), false);
    }
    return new OwnedMeshShape(std::move(tm));
}

void MeshCollider::AppendLocalTriangles(TriangleMesh& out) const {
    // The triangles go out as they are, even with convex set, so bounds and navigation see the
    // mesh and not its hull.
    if (mesh && mesh->IsValid()) out.Append(*mesh);
}

}  // namespace vorn
