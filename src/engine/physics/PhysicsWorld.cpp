// The physics world on Bullet: bookkeeping, taking up changes, registration. The step, contacts
// and ray casts live in PhysicsWorldStep/Contacts/Rays.cpp, what they share in PhysicsWorldImpl.h.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace vorn {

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
        world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(), &dispatcher);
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

// ---- PhysicsWorld ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Log& log) : impl_(std::make_unique<Impl>(log, *this)) {}

// The engine's world, made here so that the core, below physics, never needs its type.
PhysicsWorld& Engine::physics() { return SystemPart(physics_); }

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
