#pragma once
// The physics world's inside, shared by its files: PhysicsWorld.cpp (bookkeeping, taking up changes,
// registration), PhysicsWorldStep.cpp (the step), PhysicsWorldContacts.cpp (trigger and collision
// events) and PhysicsWorldRays.cpp (ray casts). Not for use outside the physics world.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>
#include <glm/glm.hpp>

#include "engine/objects/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsStepParticipant.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vorn {

class Log;

namespace physics_detail {

// What a Bullet object's user pointer is.
inline constexpr int kBodyTag = 1;
inline constexpr int kColliderTag = 2;

// A contact point counts as touching up to this separation.
inline constexpr float kTouching = 0.005f;

// Bullet cannot take an infinite ray.
inline constexpr float kLongestRay = 1e5f;

// A ray with a direction, a finite origin and some length to go: anything else hits nothing.
inline bool Castable(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
    float len = glm::length(direction);
    return len > 1e-8f && std::isfinite(len) && maxDistance > 0 && std::isfinite(origin.x) && std::isfinite(origin.y) &&
        std::isfinite(origin.z);
}

// Rays against boxes and hulls by GJK: the default sub-simplex cast loses centimetres against
// large boxes (a ground slab), which makes wheel suspensions jitter.
inline constexpr unsigned kPreciseConvexRays = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

inline Rigidbody* BodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyTag ? static_cast<Rigidbody*>(o->getUserPointer()) : nullptr;
}
inline Collider* ColliderOf(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderTag ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

inline glm::vec3 CenterWorld(const Collider& c) { return c.transform().TransformPoint(c.center); }

inline bool SameMatrix(const glm::mat4& a, const glm::mat4& b) {
    for (int i = 0; i < 4; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The newest local change of the Transforms from a collider up to its body (the body's own not
// included): while it stays, so does the collider's pose in the body.
inline std::uint64_t ChainStamp(const Collider& c, const Rigidbody& b) {
    return c.transform().NewestLocalStampBelow(b.transform());
}

// Pose of a collider's shape relative to its body's centre of mass.
inline btTransform ChildPose(const Collider& c, const Rigidbody& b) {
    const Transform& bt = b.transform();
    glm::quat inv = glm::inverse(bt.rotation());
    glm::vec3 com = bt.TransformPoint(b.centerOfMass);
    glm::vec3 rel = inv * (CenterWorld(c) - com);
    glm::quat rot = inv * c.transform().rotation();
    return MakeBtTransform(rel, glm::normalize(rot));
}

inline glm::mat4 PoseMatrix(const btTransform& t) {
    btScalar m[16];
    t.getOpenGLMatrix(m);
    glm::mat4 out;
    for (int i = 0; i < 16; ++i) out[i / 4][i % 4] = m[i];
    return out;
}

// A ray's segment against axis-aligned boxes, as fractions of its length. The near and far
// faces of each axis are chosen once per ray, so that a box test has no branches: most of a ray's
// time is spent walking the broadphase's boxes.
struct RaySlab {
    btVector3 from, inverse;
    int nearMax[3];  // 1 where the ray runs toward −axis: it meets the box's max face first

    RaySlab(const btVector3& a, const btVector3& b) : from(a) {
        btVector3 d = b - a;
        for (int i = 0; i < 3; ++i) {
            // Along a flat axis the fractions come out ±infinity outside the slab (a miss) and
            // ±infinity or NaN inside it, which the min/max below pass over.
            bool flat = std::abs(d[i]) < 1e-20f;
            inverse[i] = flat ? std::numeric_limits<float>::infinity() : 1 / d[i];
            nearMax[i] = !flat && d[i] < 0 ? 1 : 0;
        }
    }
    // Whether the segment meets the box before `limit`; `enter` is where it first does (0 from
    // inside).
    bool Enters(const btDbvtVolume& box, float limit, float& enter) const {
        return Enters(box.Mins(), box.Maxs(), limit, enter);
    }
    bool Enters(const btVector3& mn, const btVector3& mx, float limit, float& enter) const {
        const btVector3* faces[2] = {&mn, &mx};
        float t0 = 0, t1 = limit;
        for (int i = 0; i < 3; ++i) {
            float a = ((*faces[nearMax[i]])[i] - from[i]) * inverse[i];
            float b = ((*faces[1 - nearMax[i]])[i] - from[i]) * inverse[i];
            // Written so that a NaN leaves the bound as it was.
            t0 = t0 < a ? a : t0;
            t1 = b < t1 ? b : t1;
        }
        enter = t0;
        return t0 <= t1 && t0 < limit;
    }
};

struct PairKey {
    Collider* a;
    Collider* b;
    bool operator<(const PairKey& o) const {
        return a != o.a ? std::less<Collider*>()(a, o.a) : std::less<Collider*>()(b, o.b);
    }
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

// A pair touching in a step. For collisions, the contact data as seen from `a`.
struct Touch {
    PairKey key;
    Ref<Collider> ra, rb;
    bool trigger = false;
    std::vector<ContactPoint> contacts;  // normals point from b toward a
    glm::vec3 impulseOnA{0};
    glm::vec3 relativeVelocity{0};  // b minus a
};

enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter };

struct PendingEvent {
    EventKind kind;
    Touch touch;
};

}  // namespace physics_detail

using namespace physics_detail;

struct PhysicsWorld::Impl {
    explicit Impl(Log& l, PhysicsWorld& w)
        : log(l), owner(w), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet would redo every object's box each step, the track's pieces too, which never
        // move unless code moves them (and then Sync redoes theirs): only awake objects are
        // redone, and sleeping bodies just before the step (see Step).
        world.setForceUpdateAllAabbs(false);
        filter.impl = this;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        for (auto& m : collideMask) m = Layers::kEverything;
    }

    struct Filter final : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->ShouldCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                       static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    struct Description {
        Rigidbody* body = nullptr;  // the body itself or the body a trigger rides on
        bool dynamic = false;
        bool trigger = false;
        bool detect = true;
        int layer = 0;
    };

    Description Describe(const btCollisionObject* o) const {
        Description d;
        if (Rigidbody* b = BodyOf(o)) {
            d.body = b;
            d.dynamic = !b->isKinematic;
            d.detect = b->detectCollisions;
            d.layer = b->gameObject().layer;
        } else if (Collider* c = ColliderOf(o)) {
            d.body = c->owner_;
            d.trigger = c->isTriggerInWorld_;
            d.layer = c->gameObject().layer;
            if (c->owner_) d.detect = c->owner_->detectCollisions;
        }
        return d;
    }

    bool LayersCollide(int a, int b) const {
        if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return true;
        return (collideMask[a] & (1u << b)) != 0;
    }

    bool ShouldCollide(const btCollisionObject* o0, const btCollisionObject* o1) const {
        Description a = Describe(o0), b = Describe(o1);
        if (a.body && a.body == b.body) return false;  // a body and the triggers riding on it
        if (!a.detect || !b.detect) return false;
        if (!a.body && !b.body) return false;  // static against static
        if (!a.dynamic && !b.dynamic && !a.trigger && !b.trigger) return false;
        return LayersCollide(a.layer, b.layer);
    }

    Log& log;
    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    Filter filter;
    LayerMask collideMask[Layers::kCount];

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<PhysicsStepParticipant*> participants;
    std::vector<btCollisionShape*> retired;  // freed once nothing refers to them
    std::vector<Touch> touching;  // pairs touching after the last step, sorted
    std::uint64_t steps = 0;
    float lastDt = 0;
    bool topologyDirty = true;
    bool stepping = false;
    std::uint64_t syncedAt = ~0ull;  // Transform::watchedChangeCount() as of the last sync

    // Only when something was added or removed, or a collider's or body's Transform (or one
    // above it) moved: cameras, wheel models and the like move every frame and ask for rays.
    void SyncIfMoved() {
        if (topologyDirty || Transform::watchedChangeCount() != syncedAt) Sync();
    }
    // Leaves every collider's Transform clean, so that a later move above one reaches it and counts.
    void SettleColliderPoses() {
        for (Collider* c : colliders)
            if (c->owner_) c->transform().localToWorldMatrix();
    }

    struct RayFilter;
    struct RayWalker;
    // A box of the broadphase's trees waiting on a ray's walk, with where the ray enters it.
    struct RayNode {
        const btDbvtNode* node;
        float enter;
    };
    std::vector<RayNode> rayStack;  // kept between rays, which are made one at a time
    std::vector<Collider*> syncing;  // Sync's colliders with something to take up
    void RayTest(RayFilter& filter, const btVector3& from, const btVector3& to);
    // The same over leaves gathered before (see GatherRayCandidates), nearest box first.
    void RayTestAmong(RayFilter& filter, const btVector3& from, const btVector3& to, const RayCandidates& candidates);
    struct RayCandidate {
        float enter;
        const btBroadphaseProxy* proxy;
    };
    std::vector<RayCandidate> candidateOrder;  // RayTestAmong's, kept between rays
    RayCandidates batchCandidates;  // the several-rays Raycast's, kept for their buffer
    // Whether gathered leaves stand for the trees for a ray: one wholly inside their box, with the
    // same filter.
    static bool Covers(const RayCandidates* c, const glm::vec3& from, const glm::vec3& to, LayerMask mask,
                       const Rigidbody* ignore, bool triggers) {
        auto inside = [&](const glm::vec3& p) {
            return glm::all(glm::greaterThanEqual(p, c->min)) && glm::all(glm::lessThanEqual(p, c->max));
        };
        return c && c->ready && c->mask == mask && c->ignore == ignore && c->triggers == triggers && inside(from) &&
            inside(to);
    }
    bool CastRay(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 LayerMask mask, QueryTriggerInteraction triggers, const Rigidbody* ignore, bool frontFacesOnly,
                 const RayCandidates* candidates);

    // Taking up changes.
    void Sync();
    // The poses a frame between steps is drawn between (see PhysicsWorld::DrawnPose).
    void NoteStepStart();
    void NoteStepEnd();
    void ResolveOwners();
    void SyncBody(Rigidbody& b);
    void RebuildCompound(Rigidbody& b);
    void UpdateMass(Rigidbody& b);
    void SyncOwnObject(Collider& c);
    void DropOwnObject(Collider& c);
    void Retire(btCollisionShape* s) {
        if (s) retired.push_back(s);
    }
    void FreeRetired() {
        for (auto* s : retired) delete s;
        retired.clear();
    }

    // The step.
    void Step(float dt);
    void PreStepVelocities(float dt);
    void WriteBack();

    // Contacts.
    Collider* Resolve(const btCollisionObject* o, int index) const;
    void CollectTouching(std::vector<Touch>& out) const;
    void DiffAndDeliver(std::vector<Touch> now);
    // Buffers kept between steps, so that a step allocates nothing while nothing changes. A step
    // run from inside another's hooks finds them taken (empty) and makes its own.
    std::vector<PhysicsStepParticipant*> stepParts;
    std::vector<Touch> spareTouches;
    void Deliver(const PendingEvent& e);
    void DeliverTo(Collider& self, Collider& other, EventKind kind, const Touch& t, bool selfIsA);
};

}  // namespace vorn
