// The physics world on Bullet.
//
// Sections: bookkeeping · filtering · taking up changes · the step · contacts · ray casts ·
// registration.
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <vector>

#include "engine/log/Log.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsStepParticipant.h"
#include "engine/physics/Rigidbody.h"

namespace vorn {

namespace {

// What a Bullet object's user pointer is.
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;

// A contact point counts as touching up to this separation.
constexpr float kTouching = 0.005f;

// Bullet cannot take an infinite ray.
constexpr float kLongestRay = 1e5f;

// A ray with a direction, a finite origin and some length to go: anything else hits nothing.
bool Castable(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
    float len = glm::length(direction);
    return len > 1e-8f && std::isfinite(len) && maxDistance > 0 && std::isfinite(origin.x) && std::isfinite(origin.y) &&
           std::isfinite(origin.z);
}

// Rays against boxes and hulls by GJK: the default sub-simplex cast loses centimetres against
// large boxes (a ground slab), which makes wheel suspensions jitter.
constexpr unsigned kPreciseConvexRays = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

Rigidbody* BodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyTag ? static_cast<Rigidbody*>(o->getUserPointer()) : nullptr;
}
Collider* ColliderOf(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderTag ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

glm::vec3 CenterWorld(const Collider& c) { return c.transform().TransformPoint(c.center); }

bool SameMatrix(const glm::mat4& a, const glm::mat4& b) {
    for (int i = 0; i < 4; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The newest local change of the Transforms from a collider up to its body (the body's own not
// included): while it stays, so does the collider's pose in the body.
std::uint64_t ChainStamp(const Collider& c, const Rigidbody& b) { return c.transform().NewestLocalStampBelow(b.transform()); }

// Pose of a collider's shape relative to its body's centre of mass.
btTransform ChildPose(const Collider& c, const Rigidbody& b) {
    const Transform& bt = b.transform();
    glm::quat inv = glm::inverse(bt.rotation());
    glm::vec3 com = bt.TransformPoint(b.centerOfMass);
    glm::vec3 rel = inv * (CenterWorld(c) - com);
    glm::quat rot = inv * c.transform().rotation();
    return MakeBtTransform(rel, glm::normalize(rot));
}

glm::mat4 PoseMatrix(const btTransform& t) {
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
    bool Enters(const btDbvtVolume& box, float limit, float& enter) const { return Enters(box.Mins(), box.Maxs(), limit, enter); }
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
    bool operator<(const PairKey& o) const { return a != o.a ? std::less<Collider*>()(a, o.a) : std::less<Collider*>()(b, o.b); }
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

}  // namespace

// ---- bookkeeping ----------------------------------------------------------------------------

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
        if (!a.body && !b.body) return false;          // static against static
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
    std::vector<Touch> touching;             // pairs touching after the last step, sorted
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
    RayCandidates batchCandidates;               // the several-rays Raycast's, kept for their buffer
    // Whether gathered leaves stand for the trees for a ray: one wholly inside their box, with the
    // same filter.
    static bool Covers(const RayCandidates* c, const glm::vec3& from, const glm::vec3& to, LayerMask mask,
                       const Rigidbody* ignore, bool triggers) {
        auto inside = [&](const glm::vec3& p) { return glm::all(glm::greaterThanEqual(p, c->min)) && glm::all(glm::lessThanEqual(p, c->max)); };
        return c && c->ready && c->mask == mask && c->ignore == ignore && c->triggers == triggers && inside(from) && inside(to);
    }
    bool CastRay(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                 QueryTriggerInteraction triggers, const Rigidbody* ignore, bool frontFacesOnly,
                 const RayCandidates* candidates);

    // Taking up changes.
    void Sync();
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

// ---- taking up changes ----------------------------------------------------------------------

void PhysicsWorld::Impl::ResolveOwners() {
    for (Collider* c : colliders) {
        // The nearest enabled body in the world, on the collider's object or above it.
        Rigidbody* owner = nullptr;
        for (Transform* t = &c->transform(); t && !owner; t = t->parent())
            for (Rigidbody* r : t->gameObject().GetComponents<Rigidbody>())
                if (r->world_ == &this->owner) {
                    owner = r;
                    break;
                }
        bool inCompoundBefore = c->owner_ && c->childIndex_ >= 0;
        bool inCompoundNow = owner && !c->isTrigger;
        if (owner != c->owner_ || c->isTrigger != c->isTriggerInWorld_ || c->dirty_) {
            if (inCompoundBefore) {
                // The shape belongs to the compound, which goes at its rebuild.
                c->owner_->shapeDirty_ = true;
                c->shape_ = nullptr;
                c->childIndex_ = -1;
            }
            if (inCompoundNow) {
                owner->shapeDirty_ = true;
                DropOwnObject(*c);
            }
            c->owner_ = owner;
            c->dirty_ = true;
        }
    }
    topologyDirty = false;
}

void PhysicsWorld::Impl::Sync() {
    // Shape and trigger changes made by code since the last look. Which colliders have anything
    // to take up after the bodies is noted on the way: the still pieces of a track are most.
    syncing.clear();
    for (Collider* c : colliders) {
        // A Transform whose stamp stayed put kept its pose and scale: most colliders are track
        // pieces that never move.
        const Transform& t = c->transform();
        t.localToWorldMatrix();
        c->moved_ = t.poseStamp() != c->poseStamp_;
        c->poseStamp_ = t.poseStamp();
        bool rescaled = c->moved_ && t.lossyScale() != c->scale_;
        if (c->dirty_ || c->isTrigger != c->isTriggerInWorld_ || rescaled || !(c->ShapeKey() == c->key_)) {
            c->dirty_ = true;
            topologyDirty = true;
        }
        if (c->owner_ || c->moved_ || !c->object_) syncing.push_back(c);
    }
    // A change of owners or shapes may touch any collider: then all are looked at.
    bool all = topologyDirty;
    if (topologyDirty) ResolveOwners();
    for (Rigidbody* b : bodies) SyncBody(*b);
    for (Collider* c : all ? colliders : syncing) {
        if (!c->owner_ || c->isTrigger) {
            SyncOwnObject(*c);
        } else if (c->childIndex_ >= 0 && c->owner_->compound_) {
            // A collider moved within its body: move its child shape. Worked out afresh only when
            // something between them moved, since the pose read back from a moving body wobbles
            // in its last bits and would nudge the shape every step.
            std::uint64_t chain = ChainStamp(*c, *c->owner_);
            if (chain == c->chainStamp_) continue;
            c->chainStamp_ = chain;
            btTransform local = ChildPose(*c, *c->owner_);
            glm::mat4 m = PoseMatrix(local);
            if (!SameMatrix(m, c->pose_)) {
                c->pose_ = m;
                c->owner_->compound_->updateChildTransform(c->childIndex_, local, true);
                world.updateSingleAabb(c->owner_->body_);
            }
        }
    }
    FreeRetired();
    syncedAt = Transform::watchedChangeCount();
}

void PhysicsWorld::Impl::UpdateMass(Rigidbody& b) {
    btRigidBody* body = b.body_;
    if (b.isKinematic) {
        body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        float m = b.EffectiveMass();
        btVector3 inertia(0, 0, 0);
        btCollisionShape* shape = body->getCollisionShape();
        if (shape && b.compound_ && b.compound_->getNumChildShapes() > 0) {
            shape->calculateLocalInertia(m, inertia);
        } else {
            float i = 0.4f * m * 0.25f;  // a sphere of radius 0.5 for a body without colliders
            inertia = btVector3(i, i, i);
        }
        body->setMassProps(m, inertia);
    }
    body->updateInertiaTensor();
    b.massInBody_ = b.mass;
}

void PhysicsWorld::Impl::RebuildCompound(Rigidbody& b) {
    btRigidBody* body = b.body_;
    std::vector<Collider*> members;
    for (Collider* c : colliders)
        if (c->owner_ == &b && !c->isTrigger) members.push_back(c);

    // The compound owns its child shapes; the old ones go with it, at the end of this sync.
    if (b.compound_) {
        for (int i = 0; i < b.compound_->getNumChildShapes(); ++i) Retire(b.compound_->getChildShape(i));
        Retire(b.compound_);
        b.compound_ = nullptr;
    }
    for (Collider* c : b.compoundColliders_)
        if (c && c->owner_ == &b && c->childIndex_ >= 0) {
            c->shape_ = nullptr;
            c->childIndex_ = -1;
        }
    auto* compound = new btCompoundShape(members.size() > 8);
    for (std::size_t i = 0; i < members.size(); ++i) {
        Collider* c = members[i];
        c->scale_ = c->transform().lossyScale();
        c->key_ = c->ShapeKey();
        c->shape_ = c->MakeShape(c->scale_, true);
        c->childIndex_ = static_cast<int>(i);
        c->isTriggerInWorld_ = false;
        c->dirty_ = false;
        btTransform local = ChildPose(*c, b);
        c->pose_ = PoseMatrix(local);
        c->chainStamp_ = ChainStamp(*c, b);
        compound->addChildShape(local, c->shape_);
    }
    b.compoundColliders_ = members;

    body->setCollisionShape(members.empty() ? b.empty_ : static_cast<btCollisionShape*>(compound));
    b.compound_ = compound;
    if (!members.empty()) {
        body->setFriction(members.front()->friction);
        body->setRestitution(members.front()->bounciness);
    }
    if (body->getBroadphaseHandle()) {
        world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(),
                                                                              &dispatcher);
        world.updateSingleAabb(body);
    }
    // Fast bodies sweep a sphere so that they do not pass through thin track pieces. The sphere
    // sits at the centre of mass and must stay inside the body: one poking out would "hit" the
    // ground the body rests on and stall it.
    btVector3 mn, mx;
    body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 extent = mx - mn;
    float smallest = std::max(0.01f, std::min({extent.x(), extent.y(), extent.z()}));
    float inside = std::min({-mn.x(), -mn.y(), -mn.z(), mx.x(), mx.y(), mx.z()});
    float sphere = std::min(smallest * 0.4f, inside * 0.9f);
    if (b.collisionDetectionMode == CollisionDetectionMode::Continuous && !members.empty() && sphere > 0.01f) {
        body->setCcdMotionThreshold(smallest * 0.5f);
        body->setCcdSweptSphereRadius(sphere);
    } else {
        body->setCcdMotionThreshold(0);
    }
    b.continuousInBody_ = b.collisionDetectionMode == CollisionDetectionMode::Continuous;
    b.lastScale_ = b.transform().lossyScale();
    b.shapeDirty_ = false;
    UpdateMass(b);
}

void PhysicsWorld::Impl::SyncBody(Rigidbody& b) {
    btRigidBody* body = b.body_;
    const Transform& t = b.transform();
    if (b.comInBody_ != b.centerOfMass) {
        b.comInBody_ = b.centerOfMass;
        b.shapeDirty_ = true;
    }
    if (b.continuousInBody_ != (b.collisionDetectionMode == CollisionDetectionMode::Continuous)) b.shapeDirty_ = true;
    if (b.shapeDirty_) RebuildCompound(b);

    // Kinematic switch and mass.
    if (b.kinematicInBody_ != b.isKinematic) {
        b.kinematicInBody_ = b.isKinematic;
        int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setCollisionFlags(flags);
        body->setActivationState(b.isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        UpdateMass(b);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    } else if (b.massInBody_ != b.mass) {
        UpdateMass(b);
    }
    if (b.detectInBody_ != b.detectCollisions) {
        b.detectInBody_ = b.detectCollisions;
        if (body->getBroadphaseHandle())
            world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(),
                                                                                  &dispatcher);
    }

    // Gravity and freeze constraints, in the body each step (cheap, and code may change them).
    body->setGravity(b.useGravity && !b.isKinematic ? world.getGravity() : btVector3(0, 0, 0));
    unsigned c = b.constraints;
    body->setLinearFactor(btVector3((c & kFreezePositionX) ? 0.f : 1.f, (c & kFreezePositionY) ? 0.f : 1.f,
                                    (c & kFreezePositionZ) ? 0.f : 1.f));
    body->setAngularFactor(btVector3((c & kFreezeRotationX) ? 0.f : 1.f, (c & kFreezeRotationY) ? 0.f : 1.f,
                                     (c & kFreezeRotationZ) ? 0.f : 1.f));

    // The Transform moved by code: the body follows at once.
    const glm::mat4& m = t.localToWorldMatrix();
    if (!SameMatrix(m, b.writtenPose_)) {
        glm::vec3 scale = t.lossyScale();
        if (scale != b.lastScale_) {
            b.lastScale_ = scale;
            b.shapeDirty_ = true;
            for (Collider* col : b.compoundColliders_) col->dirty_ = true;
            topologyDirty = true;
        }
        glm::vec3 com = t.TransformPoint(b.centerOfMass);
        btTransform pose = MakeBtTransform(com, t.rotation());
        body->setWorldTransform(pose);
        // A kinematic body keeps its previous pose so that Bullet derives its velocity from the move.
        if (!b.isKinematic) body->setInterpolationWorldTransform(pose);
        if (body->getBroadphaseHandle()) world.updateSingleAabb(body);
        body->activate(true);
        b.writtenPose_ = m;
    }
}

void PhysicsWorld::Impl::DropOwnObject(Collider& c) {
    if (!c.object_) return;
    world.removeCollisionObject(c.object_);
    delete c.object_;
    c.object_ = nullptr;
    Retire(c.shape_);
    c.shape_ = nullptr;
}

void PhysicsWorld::Impl::SyncOwnObject(Collider& c) {
    const Transform& t = c.transform();
    if (c.dirty_ || !c.object_) {
        DropOwnObject(c);
        c.scale_ = t.lossyScale();
        c.key_ = c.ShapeKey();
        c.isTriggerInWorld_ = c.isTrigger;
        c.childIndex_ = -1;
        c.shape_ = c.MakeShape(c.scale_, c.owner_ != nullptr);
        auto* o = new btCollisionObject();
        o->setCollisionShape(c.shape_);
        int flags = c.owner_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        // A piece with no body never moves by itself: asleep, as Bullet keeps its static bodies,
        // so that its box is not redone every step and the broadphase files it with the still ones.
        o->setActivationState(c.owner_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        o->setUserPointer(&c);
        o->setUserIndex(kColliderTag);
        o->setFriction(c.friction);
        o->setRestitution(c.bounciness);
        btTransform pose = MakeBtTransform(CenterWorld(c), t.rotation());
        o->setWorldTransform(pose);
        o->setInterpolationWorldTransform(pose);
        c.pose_ = t.localToWorldMatrix();
        c.object_ = o;
        c.dirty_ = false;
        world.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        return;
    }
    if (!c.moved_) return;
    const glm::mat4& m = t.localToWorldMatrix();
    if (!SameMatrix(m, c.pose_)) {
        c.pose_ = m;
        btTransform pose = MakeBtTransform(CenterWorld(c), t.rotation());
        c.object_->setWorldTransform(pose);
        c.object_->setInterpolationWorldTransform(pose);
        world.updateSingleAabb(c.object_);
    }
}

// ---- the step -------------------------------------------------------------------------------

void PhysicsWorld::Impl::PreStepVelocities(float dt) {
    for (Rigidbody* b : bodies) {
        btRigidBody* body = b->body_;
        if (b->isKinematic) {
            b->preStepVelocity_ = ToGlm(body->getLinearVelocity());
            b->preStepAngular_ = ToGlm(body->getAngularVelocity());
            continue;
        }
        btVector3 v = body->getLinearVelocity();
        btVector3 w = body->getAngularVelocity();
        v *= std::max(0.0f, 1.0f - std::max(0.0f, b->drag) * dt);
        w *= std::max(0.0f, 1.0f - std::max(0.0f, b->angularDrag) * dt);
        // A frozen axis holds, whatever velocity code gave the body.
        v *= body->getLinearFactor();
        w *= body->getAngularFactor();
        float maxW = std::max(0.0f, b->maxAngularVelocity);
        if (w.length2() > maxW * maxW && w.length2() > 0) w *= maxW / w.length();
        body->setLinearVelocity(v);
        body->setAngularVelocity(w);
        b->preStepVelocity_ = ToGlm(v);
        b->preStepAngular_ = ToGlm(w);
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (Rigidbody* b : bodies) {
        if (b->isKinematic) continue;
        btRigidBody* body = b->body_;
        if (!body->isActive() && SameMatrix(b->transform().localToWorldMatrix(), b->writtenPose_)) continue;
        Transform& t = b->transform();
        const btTransform& pose = body->getWorldTransform();
        glm::quat q = glm::normalize(ToGlm(pose.getRotation()));
        glm::vec3 com = ToGlm(pose.getOrigin());
        glm::vec3 offset = q * (b->centerOfMass * t.lossyScale());
        t.SetPositionAndRotation(com - offset, q);
        b->writtenPose_ = t.localToWorldMatrix();
    }
}

void PhysicsWorld::Impl::Step(float dt) {
    if (!(dt > 0)) return;
    stepping = true;
    Sync();
    std::vector<PhysicsStepParticipant*> parts = std::move(stepParts);
    parts.assign(participants.begin(), participants.end());
    for (auto* p : parts)
        if (std::find(participants.begin(), participants.end(), p) != participants.end()) p->BeforePhysicsStep(dt);
    SyncIfMoved();  // participants may have moved bodies
    PreStepVelocities(dt);
    // Bullet redoes the boxes of awake objects only; a body sent to sleep (by Bullet or by code)
    // may have moved since its box was last made.
    for (Rigidbody* b : bodies)
        if (!b->body_->isActive() && b->body_->getBroadphaseHandle()) world.updateSingleAabb(b->body_);
    // One internal step of exactly dt: the fixed step keeps the raycast suspension stable.
    world.stepSimulation(dt, 0, dt);
    bool inStep = syncedAt == Transform::watchedChangeCount();
    WriteBack();
    SettleColliderPoses();
    if (inStep) syncedAt = Transform::watchedChangeCount();  // the poses just written are the world's own
    parts.assign(participants.begin(), participants.end());
    for (auto* p : parts)
        if (std::find(participants.begin(), participants.end(), p) != participants.end()) p->AfterPhysicsStep(dt);
    parts.clear();
    stepParts = std::move(parts);
    ++steps;
    lastDt = dt;
    stepping = false;
    std::vector<Touch> now = std::move(spareTouches);
    now.clear();
    CollectTouching(now);
    DiffAndDeliver(std::move(now));
}

// ---- contacts -------------------------------------------------------------------------------

Collider* PhysicsWorld::Impl::Resolve(const btCollisionObject* o, int index) const {
    if (Collider* c = ColliderOf(o)) return c;
    if (Rigidbody* b = BodyOf(o)) {
        const auto& list = b->compoundColliders_;
        if (list.empty()) return nullptr;
        if (index >= 0 && index < static_cast<int>(list.size())) return list[static_cast<std::size_t>(index)];
        return list.front();  // null while a removed collider awaits the rebuild
    }
    return nullptr;
}

void PhysicsWorld::Impl::CollectTouching(std::vector<Touch>& out) const {
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = const_cast<btCollisionDispatcher&>(dispatcher).getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > kTouching) continue;
            Collider* c0 = Resolve(o0, pt.m_index0);
            Collider* c1 = Resolve(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool swap = std::less<Collider*>()(c1, c0);
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            PairKey key{a, b};
            auto it = std::find_if(out.begin(), out.end(), [&](const Touch& t) { return t.key == key; });
            if (it == out.end()) {
                Touch t;
                t.key = key;
                t.ra = a;
                t.rb = b;
                t.trigger = a->isTriggerInWorld_ || b->isTriggerInWorld_;
                out.push_back(std::move(t));
                it = out.end() - 1;
            }
            if (it->trigger) continue;
            // Bullet's normal points from body 1 toward body 0.
            glm::vec3 nOn0 = ToGlm(pt.m_normalWorldOnB);
            glm::vec3 nOnA = swap ? -nOn0 : nOn0;
            ContactPoint cp;
            cp.point = ToGlm(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
            cp.normal = nOnA;
            cp.separation = pt.getDistance();
            cp.thisCollider = a;
            cp.otherCollider = b;
            if (it->contacts.empty()) {
                // As before the step: after it the solver has already taken the blow.
                auto pointVelocity = [](const btCollisionObject* o, const btVector3& at) {
                    Rigidbody* body = BodyOf(o);
                    if (!body) return glm::vec3(0);
                    glm::vec3 rel = ToGlm(at - body->body_->getCenterOfMassPosition());
                    return body->preStepVelocity_ + glm::cross(body->preStepAngular_, rel);
                };
                glm::vec3 v0 = pointVelocity(o0, pt.getPositionWorldOnA());
                glm::vec3 v1 = pointVelocity(o1, pt.getPositionWorldOnB());
                it->relativeVelocity = swap ? v0 - v1 : v1 - v0;
            }
            it->impulseOnA += nOnA * pt.getAppliedImpulse();
            it->contacts.push_back(cp);
        }
    }
    std::sort(out.begin(), out.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
}

void PhysicsWorld::Impl::DiffAndDeliver(std::vector<Touch> now) {
    auto registered = [&](Collider* c) { return c->world_ == &owner; };
    // Pairs of the last step whose colliders were freed since end without a report.
    std::vector<Touch> before = std::move(touching);
    before.erase(std::remove_if(before.begin(), before.end(), [](const Touch& t) { return !t.ra || !t.rb; }), before.end());

    std::vector<PendingEvent> events;
    std::vector<Touch> kept;
    for (auto& t : before) {
        bool still = std::binary_search(now.begin(), now.end(), t, [](const Touch& x, const Touch& y) { return x.key < y.key; });
        if (still) continue;
        // A sleeping body makes no contacts, but it has not left.
        Collider* a = t.key.a;
        Collider* b = t.key.b;
        auto asleep = [](Collider* c) { return c->owner_ && !c->object_ && !c->owner_->body_->isActive(); };
        if (registered(a) && registered(b) && (asleep(a) || asleep(b))) {
            kept.push_back(t);
            continue;
        }
        if (t.trigger) events.push_back({EventKind::TriggerExit, t});
    }
    for (auto& t : now) {
        bool was = std::binary_search(before.begin(), before.end(), t, [](const Touch& x, const Touch& y) { return x.key < y.key; });
        if (was) continue;
        events.push_back({t.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, t});
    }
    for (auto& t : kept) now.push_back(std::move(t));
    std::sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    touching = std::move(now);

    // Ends first, so that leaving one zone and entering the next leaves the state of the next.
    std::stable_sort(events.begin(), events.end(), [](const PendingEvent& x, const PendingEvent& y) {
        return (x.kind == EventKind::TriggerExit) > (y.kind == EventKind::TriggerExit);
    });
    before.clear();
    spareTouches = std::move(before);
    for (auto& e : events) Deliver(e);
}

void PhysicsWorld::Impl::Deliver(const PendingEvent& e) {
    Collider* a = e.touch.ra.get();
    Collider* b = e.touch.rb.get();
    if (!a || !b) return;
    DeliverTo(*a, *b, e.kind, e.touch, true);
    if (e.touch.ra && e.touch.rb) DeliverTo(*b, *a, e.kind, e.touch, false);
}

void PhysicsWorld::Impl::DeliverTo(Collider& self, Collider& other, EventKind kind, const Touch& t, bool selfIsA) {
    std::vector<Ref<GameObject>> targets{Ref<GameObject>(&self.gameObject())};
    if (Rigidbody* body = self.owner_; body && &body->gameObject() != &self.gameObject())
        targets.emplace_back(&body->gameObject());

    Collision collision;
    if (kind == EventKind::CollisionEnter) {
        collision.collider = &other;
        collision.rigidbody = other.owner_;
        collision.gameObject = &other.gameObject();
        collision.transform = other.owner_ ? &other.owner_->transform() : &other.transform();
        collision.relativeVelocity = selfIsA ? t.relativeVelocity : -t.relativeVelocity;
        collision.impulse = selfIsA ? t.impulseOnA : -t.impulseOnA;
        for (ContactPoint cp : t.contacts) {
            if (!selfIsA) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
            collision.contacts.push_back(cp);
        }
    }
    Ref<Collider> otherRef(&other);
    for (auto& target : targets) {
        if (!target || !target->activeInHierarchy() || target->IsMarkedForDestroy()) continue;
        std::vector<Ref<Behaviour>> behaviours;
        for (auto& comp : target->components())
            if (auto* bh = dynamic_cast<Behaviour*>(comp.get())) behaviours.emplace_back(bh);
        for (auto& rb : behaviours) {
            Behaviour* bh = rb.get();
            if (!bh || !otherRef || !bh->enabled() || !bh->awakened() || bh->IsMarkedForDestroy()) continue;
            if (!bh->gameObject().activeInHierarchy()) break;
            const char* hook = kind == EventKind::TriggerEnter  ? "OnTriggerEnter"
                               : kind == EventKind::TriggerExit ? "OnTriggerExit"
                                                                : "OnCollisionEnter";
            try {
                if (kind == EventKind::TriggerEnter)
                    bh->OnTriggerEnter(other);
                else if (kind == EventKind::TriggerExit)
                    bh->OnTriggerExit(other);
                else
                    bh->OnCollisionEnter(collision);
            } catch (const std::exception& ex) {
                log.Error(std::string(hook) + " of " + bh->gameObject().name + " failed: " + ex.what());
            } catch (...) {
                log.Error(std::string(hook) + " of " + bh->gameObject().name + " failed");
            }
        }
    }
}

// ---- ray casts ------------------------------------------------------------------------------

struct PhysicsWorld::Impl::RayFilter final : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl* impl = nullptr;
    LayerMask mask = Layers::kEverything;
    bool hitTriggers = false;
    const Rigidbody* ignore = nullptr;
    btVector3 from, to;
    btVector3 point, normal;
    Collider* collider = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (Rigidbody* b = BodyOf(o)) return b != ignore && b->detectCollisions;
        if (Collider* c = ColliderOf(o)) {
            if (ignore && c->owner_ == ignore) return false;
            if (c->isTriggerInWorld_ && !hitTriggers) return false;
            return Layers::Contains(mask, c->gameObject().layer);
        }
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const btCollisionObject* o = r.m_collisionObject;
        Collider* c = ColliderOf(o);
        if (Rigidbody* b = BodyOf(o)) {
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            const auto& list = b->compoundColliders_;
            if (index < 0 || index >= static_cast<int>(list.size())) return m_closestHitFraction;
            c = list[static_cast<std::size_t>(index)];
            if (!c || !Layers::Contains(mask, c->gameObject().layer)) return m_closestHitFraction;
        }
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = o;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point.setInterpolate3(from, to, r.m_hitFraction);
        return r.m_hitFraction;
    }
};

// Tests each object the walk of the broadphase along a ray comes to (see RayTest). Boxes and spheres are tested
// exactly: Bullet's iterative ray casts miss or misplace a few percent of the rays against large
// boxes (a ground slab), which would make wheels drop through and suspensions jitter.
struct PhysicsWorld::Impl::RayWalker final {
    RayFilter& filter;
    btVector3 from, to;
    RaySlab slab;

    RayWalker(RayFilter& f, const btVector3& a, const btVector3& b) : filter(f), from(a), to(b), slab(a, b) {}

    bool process(const btBroadphaseProxy* proxy) {
        if (filter.m_closestHitFraction == 0) return false;
        // An object whose box the ray enters no nearer than the closest hit so far cannot give a
        // closer one (an equal one is not taken either): its shape, often a road's triangle
        // tree, is not walked.
        float enter = 0;
        if (filter.m_closestHitFraction < 1 &&
            !slab.Enters(proxy->m_aabbMin, proxy->m_aabbMax, filter.m_closestHitFraction, enter))
            return true;
        if (!filter.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                TestShape(o, compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i), i);
        } else {
            TestShape(o, shape, o->getWorldTransform(), -1);
        }
        return true;
    }

    void Report(const btCollisionObject* o, int index, float fraction, const btVector3& normalWorld) {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = index;
        btCollisionWorld::LocalRayResult r(o, &info, normalWorld, fraction);
        filter.addSingleResult(r, true);
    }

    // Forwards Bullet's own tests, stamping the compound child index.
    struct Adder final : btCollisionWorld::RayResultCallback {
        RayWalker* walker = nullptr;
        int index = -1;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            btCollisionWorld::LocalShapeInfo info;
            info.m_shapePart = -1;
            info.m_triangleIndex = index;
            if (index >= 0 || !r.m_localShapeInfo) r.m_localShapeInfo = &info;
            btScalar f = walker->filter.addSingleResult(r, normalInWorldSpace);
            m_closestHitFraction = walker->filter.m_closestHitFraction;
            return f;
        }
    };

    void TestShape(btCollisionObject* o, const btCollisionShape* shape, const btTransform& t, int index) {
        int type = shape->getShapeType();
        if (type == BOX_SHAPE_PROXYTYPE) {
            btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            btTransform inv = t.inverse();
            btVector3 a = inv * from, b = inv * to, d = b - a;
            // A ray from inside does not hit.
            if (std::abs(a.x()) < half.x() && std::abs(a.y()) < half.y() && std::abs(a.z()) < half.z()) return;
            float enter = 0, exit = 1;
            int axis = -1;
            float sign = 0;
            for (int i = 0; i < 3; ++i) {
                if (std::abs(d[i]) < 1e-12f) {
                    if (a[i] < -half[i] || a[i] > half[i]) return;
                    continue;
                }
                float t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
                float s = -1;
                if (t0 > t1) {
                    std::swap(t0, t1);
                    s = 1;
                }
                if (t0 > enter) {
                    enter = t0;
                    axis = i;
                    sign = s;
                }
                exit = std::min(exit, t1);
                if (enter > exit) return;
            }
            if (axis < 0) return;
            btVector3 n(0, 0, 0);
            n[axis] = sign;
            Report(o, index, enter, t.getBasis() * n);
            return;
        }
        if (type == SPHERE_SHAPE_PROXYTYPE) {
            float r = static_cast<const btSphereShape*>(shape)->getRadius();
            btVector3 c = t.getOrigin(), d = to - from, m = from - c;
            float cc = m.dot(m) - r * r;
            if (cc < 0) return;  // from inside
            float aa = d.dot(d), bb = m.dot(d);
            float disc = bb * bb - aa * cc;
            if (aa <= 0 || disc < 0 || bb > 0) return;
            float f = (-bb - std::sqrt(disc)) / aa;
            if (f < 0 || f > 1) return;
            Report(o, index, f, (from + d * f - c).normalized());
            return;
        }
        Adder adder;
        adder.walker = this;
        adder.index = index;
        adder.m_flags = filter.m_flags;
        adder.m_closestHitFraction = filter.m_closestHitFraction;
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                        o, shape, t, adder);
    }
};

void PhysicsWorld::Impl::RayTest(RayFilter& filter, const btVector3& from, const btVector3& to) {
    RayWalker walker(filter, from, to);
    // Both of the broadphase's trees (the moving objects and the still ones), nearest box first,
    // and a box the ray enters no nearer than the closest hit so far is not opened: a ray that
    // has found the road does not go on through the rest of the track's boxes.
    // A walk holds at most one box per level of a tree and one more, never more than its leaves.
    std::size_t most = static_cast<std::size_t>(broadphase.m_sets[0].m_leaves + broadphase.m_sets[1].m_leaves) + 2;
    if (rayStack.size() < most) rayStack.resize(most);
    RayNode* stack = rayStack.data();
    std::size_t depth = 0;
    const RaySlab& slab = walker.slab;
    for (const btDbvt& tree : broadphase.m_sets) {
        float enter = 0;
        if (tree.m_root && slab.Enters(tree.m_root->volume, 1, enter)) stack[depth++] = {tree.m_root, enter};
    }
    if (depth == 2 && stack[1].enter > stack[0].enter) std::swap(stack[0], stack[1]);
    while (depth > 0) {
        RayNode n = stack[--depth];
        float closest = filter.m_closestHitFraction;
        if (closest <= 0) break;
        if (n.enter >= closest) continue;
        if (n.node->isleaf()) {
            walker.process(static_cast<const btBroadphaseProxy*>(n.node->data));
            continue;
        }
        const btDbvtNode* a = n.node->childs[0];
        const btDbvtNode* b = n.node->childs[1];
        float ea = 0, eb = 0;
        bool inA = slab.Enters(a->volume, closest, ea);
        bool inB = slab.Enters(b->volume, closest, eb);
        if (inA && inB && eb < ea) {
            std::swap(a, b);
            std::swap(ea, eb);
        }
        // The farther one waits below the nearer.
        if (inA && inB) stack[depth++] = {b, eb};
        if (inA) stack[depth++] = {a, ea};
        else if (inB) stack[depth++] = {b, eb};
    }
}

void PhysicsWorld::Impl::RayTestAmong(RayFilter& filter, const btVector3& from, const btVector3& to,
                                      const RayCandidates& candidates) {
    RayWalker walker(filter, from, to);
    const RaySlab& slab = walker.slab;
    candidateOrder.clear();
    for (const btBroadphaseProxy* proxy : candidates.proxies) {
        float enter = 0;
        if (slab.Enters(proxy->m_aabbMin, proxy->m_aabbMax, 1, enter)) candidateOrder.push_back({enter, proxy});
    }
    // A handful of leaves: an insertion sort, stable and without the buffer std::stable_sort takes.
    for (std::size_t i = 1; i < candidateOrder.size(); ++i)
        for (std::size_t j = i; j > 0 && candidateOrder[j].enter < candidateOrder[j - 1].enter; --j)
            std::swap(candidateOrder[j], candidateOrder[j - 1]);
    for (const RayCandidate& c : candidateOrder) {
        if (filter.m_closestHitFraction <= 0 || c.enter >= filter.m_closestHitFraction) break;
        walker.process(c.proxy);
    }
}

// ---- PhysicsWorld ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Log& log) : impl_(std::make_unique<Impl>(log, *this)) {}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still registered (the engine normally destroyed it all before) leaves first.
    auto colliders = impl_->colliders;
    for (Collider* c : colliders) Remove(*c);
    auto bodies = impl_->bodies;
    for (Rigidbody* b : bodies) Remove(*b);
    impl_->FreeRetired();
}

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }
void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

void PhysicsWorld::GatherRayCandidates(const glm::vec3& min, const glm::vec3& max, LayerMask mask,
                                       const Rigidbody* ignore, RayCandidates& out, bool hitTriggers) {
    out.proxies.clear();
    out.triggers = hitTriggers;
    out.min = min;
    out.max = max;
    out.mask = mask;
    out.ignore = ignore;
    out.ready = true;
    Impl::RayFilter filter;
    filter.impl = impl_.get();
    filter.mask = mask;
    filter.ignore = ignore;
    filter.hitTriggers = hitTriggers;
    btVector3 mn = ToBt(min), mx = ToBt(max);
    auto overlaps = [&](const btVector3& a, const btVector3& b) {
        return a.x() <= mx.x() && b.x() >= mn.x() && a.y() <= mx.y() && b.y() >= mn.y() && a.z() <= mx.z() && b.z() >= mn.z();
    };
    auto& stack = impl_->rayStack;
    for (const btDbvt& tree : impl_->broadphase.m_sets) {
        if (!tree.m_root) continue;
        std::size_t most = static_cast<std::size_t>(tree.m_leaves) + 2;
        if (stack.size() < most) stack.resize(most);
        std::size_t depth = 0;
        stack[depth++] = {tree.m_root, 0};
        while (depth > 0) {
            const btDbvtNode* n = stack[--depth].node;
            if (!overlaps(n->volume.Mins(), n->volume.Maxs())) continue;
            if (n->isleaf()) {
                auto* proxy = static_cast<btBroadphaseProxy*>(n->data);
                if (filter.needsCollision(proxy)) out.proxies.push_back(proxy);
                continue;
            }
            stack[depth++] = {n->childs[1], 0};
            stack[depth++] = {n->childs[0], 0};
        }
    }
}

const btCollisionObject* PhysicsWorld::RaycastObject(const glm::vec3& from, const glm::vec3& to, LayerMask mask,
                                                     const Rigidbody* ignore, glm::vec3& point, glm::vec3& normal,
                                                     float& fraction, Collider** collider,
                                                     const RayCandidates* candidates) {
    Impl::RayFilter cb;
    cb.impl = impl_.get();
    cb.mask = mask;
    cb.ignore = ignore;
    cb.from = ToBt(from);
    cb.to = ToBt(to);
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | kPreciseConvexRays;
    if (Impl::Covers(candidates, from, to, mask, ignore, false))
        impl_->RayTestAmong(cb, cb.from, cb.to, *candidates);
    else
        impl_->RayTest(cb, cb.from, cb.to);
    if (!cb.hasHit()) return nullptr;
    point = ToGlm(cb.point);
    normal = glm::normalize(ToGlm(cb.normal));
    fraction = cb.m_closestHitFraction;
    if (collider) *collider = cb.collider;
    return cb.m_collisionObject;
}

bool PhysicsWorld::Impl::CastRay(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                                 LayerMask mask, QueryTriggerInteraction triggers, const Rigidbody* ignore,
                                 bool frontFacesOnly, const RayCandidates* candidates) {
    if (!Castable(origin, direction, maxDistance)) return false;
    float len = glm::length(direction);
    float reach = std::min(maxDistance, kLongestRay);
    glm::vec3 dir = direction / len;
    glm::vec3 end = origin + dir * reach;
    RayFilter cb;
    cb.impl = this;
    cb.mask = mask;
    cb.hitTriggers = triggers == QueryTriggerInteraction::Collide;
    cb.ignore = ignore;
    cb.from = ToBt(origin);
    cb.to = ToBt(end);
    cb.m_flags = kPreciseConvexRays;
    if (frontFacesOnly) cb.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    if (Covers(candidates, origin, end, mask, ignore, cb.hitTriggers))
        RayTestAmong(cb, cb.from, cb.to, *candidates);
    else
        RayTest(cb, cb.from, cb.to);
    if (!cb.hasHit() || !cb.collider) return false;
    hit.point = ToGlm(cb.point);
    glm::vec3 n = ToGlm(cb.normal);
    hit.normal = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0);
    hit.distance = cb.m_closestHitFraction * reach;
    hit.collider = cb.collider;
    hit.rigidbody = cb.collider->owner_;
    return true;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction triggers, const Rigidbody* ignore,
                           bool frontFacesOnly) {
    // A ray that cannot be cast takes nothing up.
    if (!Castable(origin, direction, maxDistance)) return false;
    impl_->SyncIfMoved();
    return impl_->CastRay(origin, direction, hit, maxDistance, mask, triggers, ignore, frontFacesOnly, nullptr);
}

void PhysicsWorld::Raycast(std::span<RayQuery> rays, LayerMask mask, QueryTriggerInteraction triggers,
                           const Rigidbody* ignore, bool frontFacesOnly) {
    impl_->SyncIfMoved();
    // The box round every ray's segment, as far as each would reach.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    int cast = 0;
    for (RayQuery& r : rays) {
        r.hitSomething = false;
        if (!Castable(r.origin, r.direction, r.maxDistance)) continue;
        glm::vec3 end = r.origin + r.direction / glm::length(r.direction) * std::min(r.maxDistance, kLongestRay);
        lo = glm::min(lo, glm::min(r.origin, end));
        hi = glm::max(hi, glm::max(r.origin, end));
        ++cast;
    }
    // Rays far apart, or a single one, walk the trees each on their own.
    bool together = cast > 1 && glm::all(glm::lessThanEqual(hi - lo, glm::vec3(200)));
    RayCandidates& nearby = impl_->batchCandidates;
    nearby.ready = false;
    if (together)
        GatherRayCandidates(lo - glm::vec3(0.01f), hi + glm::vec3(0.01f), mask, ignore, nearby,
                            triggers == QueryTriggerInteraction::Collide);
    for (RayQuery& r : rays)
        r.hitSomething = impl_->CastRay(r.origin, r.direction, r.hit, r.maxDistance, mask, triggers, ignore, frontFacesOnly,
                                        together ? &nearby : nullptr);
    nearby.ready = false;
}

glm::vec3 PhysicsWorld::gravity() const { return ToGlm(impl_->world.getGravity()); }
void PhysicsWorld::SetGravity(const glm::vec3& g) {
    impl_->world.setGravity(ToBt(g));
    for (Rigidbody* b : impl_->bodies) b->body_->activate(true);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) {
        impl_->log.Warning("IgnoreLayerCollision: layer " + std::to_string(a) + " or " + std::to_string(b) +
                           " is out of range; ignored");
        return;
    }
    auto set = [&](int x, int y) {
        if (ignore)
            impl_->collideMask[x] &= ~(1u << y);
        else
            impl_->collideMask[x] |= (1u << y);
    };
    set(a, b);
    set(b, a);
    // Pairs already made between those layers go; new ones are filtered.
    auto* cache = impl_->world.getPairCache();
    for (Rigidbody* body : impl_->bodies)
        if (body->body_->getBroadphaseHandle())
            cache->cleanProxyFromPairs(body->body_->getBroadphaseHandle(), &impl_->dispatcher);
    for (Collider* c : impl_->colliders)
        if (c->object_ && c->object_->getBroadphaseHandle())
            cache->cleanProxyFromPairs(c->object_->getBroadphaseHandle(), &impl_->dispatcher);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !impl_->LayersCollide(a, b); }

std::uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }
float PhysicsWorld::lastStepLength() const { return impl_->lastDt; }
std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return impl_->world; }
Log& PhysicsWorld::log() { return impl_->log; }

// ---- registration ---------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& c) {
    if (c.world_ == this) return;
    c.world_ = this;
    c.owner_ = nullptr;
    c.dirty_ = true;
    c.transform().Watch();
    impl_->colliders.push_back(&c);
    impl_->topologyDirty = true;
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.world_ != this) return;
    auto& list = impl_->colliders;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    if (c.owner_ && c.childIndex_ >= 0) {
        // Its shape stays in the body's compound until the compound is rebuilt; contacts and
        // rays on it find no collider meanwhile.
        auto& members = c.owner_->compoundColliders_;
        std::replace(members.begin(), members.end(), &c, static_cast<Collider*>(nullptr));
        c.owner_->shapeDirty_ = true;
        c.shape_ = nullptr;
    } else {
        impl_->DropOwnObject(c);
    }
    c.owner_ = nullptr;
    c.childIndex_ = -1;
    c.world_ = nullptr;
    impl_->topologyDirty = true;
}

void PhysicsWorld::Add(Rigidbody& b) {
    if (b.world_ == this) return;
    b.world_ = this;
    b.shapeDirty_ = true;
    b.transform().Watch();
    b.writtenPose_ = glm::mat4(0);  // take the Transform's pose
    impl_->bodies.push_back(&b);
    btRigidBody* body = b.body_;
    b.kinematicInBody_ = b.isKinematic;
    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    if (b.isKinematic) body->setActivationState(DISABLE_DEACTIVATION);
    body->setUserPointer(&b);
    body->setUserIndex(kBodyTag);
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    impl_->world.addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    body->activate(true);
    impl_->topologyDirty = true;
}

void PhysicsWorld::Remove(Rigidbody& b) {
    if (b.world_ != this) return;
    auto& list = impl_->bodies;
    list.erase(std::remove(list.begin(), list.end(), &b), list.end());
    impl_->world.removeRigidBody(b.body_);
    for (Collider* c : impl_->colliders)
        if (c->owner_ == &b) {
            // Triggers riding on it drop their objects; shapes in the compound go with it.
            if (c->childIndex_ >= 0)
                c->shape_ = nullptr;
            else
                impl_->DropOwnObject(*c);
            c->owner_ = nullptr;
            c->childIndex_ = -1;
            c->dirty_ = true;
        }
    // The body keeps its pose and velocity; its compound goes, with the shapes in it.
    btCompoundShape* old = b.compound_;
    b.body_->setCollisionShape(b.empty_);
    if (old) {
        for (int i = 0; i < old->getNumChildShapes(); ++i) impl_->Retire(old->getChildShape(i));
        impl_->Retire(old);
    }
    b.compound_ = nullptr;
    b.compoundColliders_.clear();
    b.world_ = nullptr;
    impl_->topologyDirty = true;
}

void PhysicsWorld::MarkDirty() { impl_->topologyDirty = true; }

void PhysicsWorld::ResolveIfDirty() {
    if (impl_->topologyDirty && !impl_->stepping) impl_->ResolveOwners();
}

void PhysicsWorld::AddParticipant(PhysicsStepParticipant& p) {
    auto& list = impl_->participants;
    if (std::find(list.begin(), list.end(), &p) == list.end()) list.push_back(&p);
}

void PhysicsWorld::RemoveParticipant(PhysicsStepParticipant& p) {
    auto& list = impl_->participants;
    list.erase(std::remove(list.begin(), list.end(), &p), list.end());
}

}  // namespace vorn
