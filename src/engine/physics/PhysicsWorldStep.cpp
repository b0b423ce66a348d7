// The physics world's step: velocities before it, Bullet's step, poses written back, contacts after.
#include "engine/physics/PhysicsWorldImpl.h"

#include <exception>
#include <glm/gtc/matrix_transform.hpp>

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

void PhysicsWorld::Impl::NoteStepStart() {
    for (Rigidbody* b : bodies) {
        if (b->isKinematic) {
            b->stepped_ = false;  // moved by code each frame: drawn where it is
            continue;
        }
        const Transform& t = b->transform();
        b->stepFromPosition_ = t.position();
        b->stepFromRotation_ = t.rotation();
    }
}

void PhysicsWorld::Impl::NoteStepEnd() {
    for (Rigidbody* b : bodies) {
        if (b->isKinematic) continue;
        const Transform& t = b->transform();
        b->stepToPosition_ = t.position();
        b->stepToRotation_ = t.rotation();
        t.localToWorldMatrix();
        b->stepStamp_ = t.poseStamp();
        b->stepped_ = true;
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
    NoteStepStart();
    // One internal step of exactly dt: the fixed step keeps the raycast suspension stable.
    world.stepSimulation(dt, 0, dt);
    bool inStep = syncedAt == Transform::watchedChangeCount();
    WriteBack();
    NoteStepEnd();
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

// ---- drawing between steps ----

bool PhysicsWorld::DrawnPose(const Rigidbody& b, float fraction, glm::vec3& position, glm::quat& rotation) const {
    const Transform& t = b.transform();
    position = t.position();
    rotation = t.rotation();
    if (!interpolate || !b.stepped_ || b.isKinematic || !b.isSimulated()) return false;
    t.localToWorldMatrix();
    if (t.poseStamp() != b.stepStamp_) return false;  // code moved it after the step
    float f = std::clamp(fraction, 0.0f, 1.0f);
    if (b.stepFromPosition_ == b.stepToPosition_ && b.stepFromRotation_ == b.stepToRotation_) return false;
    position = glm::mix(b.stepFromPosition_, b.stepToPosition_, f);
    rotation = glm::normalize(glm::slerp(b.stepFromRotation_, b.stepToRotation_, f));
    return true;
}

void PhysicsWorld::DrawnOffsets(float fraction, std::vector<DrawnOffset>& out) const {
    out.clear();
    if (!interpolate) return;
    for (const Rigidbody* b : impl_->bodies) {
        glm::vec3 p;
        glm::quat q;
        if (!DrawnPose(*b, fraction, p, q)) continue;
        // drawn = D × S⁻¹ × world, with S and D the stepped and drawn rigid poses: scale and
        // children's own poses ride along unchanged.
        glm::mat4 drawn = glm::translate(glm::mat4(1), p) * glm::mat4_cast(q);
        glm::mat4 steppedInverse =
            glm::mat4_cast(glm::conjugate(b->stepToRotation_)) * glm::translate(glm::mat4(1), -b->stepToPosition_);
        out.push_back(
            {&b->transform(), drawn * steppedInverse, glm::normalize(q * glm::conjugate(b->stepToRotation_))});
    }
}

const PhysicsWorld::DrawnOffset* PhysicsWorld::DrawnOffsetOf(const Transform& t, std::span<const DrawnOffset> offsets) {
    if (offsets.empty()) return nullptr;
    for (const Transform* at = &t; at; at = at->parent())
        for (const DrawnOffset& o : offsets)
            if (o.root == at) return &o;
    return nullptr;
}

glm::mat4 PhysicsWorld::DrawnMatrix(const Transform& t, std::span<const DrawnOffset> offsets) {
    const DrawnOffset* o = DrawnOffsetOf(t, offsets);
    return o ? o->offset * t.localToWorldMatrix() : t.localToWorldMatrix();
}

}  // namespace vorn
