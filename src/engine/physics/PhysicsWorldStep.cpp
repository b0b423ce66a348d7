// The physics world's step: velocities before it, Bullet's step, poses written back, contacts after.
#include "engine/physics/PhysicsWorldImpl.h"

#include <exception>

namespace vorn {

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

}  // namespace vorn
