/*
 * Wraps one Bullet body that lives as long as its component, while enabling and disabling only put
 * it into the physics world or take it out. Velocity calls go straight to the Bullet body. Pose
 * calls that place the body write the Transform first and derive the body's pose from it. Forces
 * bring the body's mass up to date, convert the mode into Bullet's units and then wake the body.
 * Velocity, force and torque calls do nothing on a kinematic body.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace vorn {

Rigidbody::Rigidbody() {
    empty_ = new btEmptyShape();
    // A non-zero mass makes Bullet treat the body as dynamic from the start; with no motion state,
    // its pose has to be set directly.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, empty_, btVector3(0.1f, 0.1f, 0.1f));
    info.m_linearDamping = 0;  // drag is applied by the world, per step
    info.m_angularDamping = 0;
    body_ = new btRigidBody(info);
}

Rigidbody::~Rigidbody() {
    // The world must let go first, since it refers to the body; the body in turn goes before the
    // shapes it points to. A btCompoundShape does not own its children, so they are deleted one by
    // one.
    if (world_) world_->Remove(*this);
    delete body_;
    if (compound_) {
        for (int i = 0; i < compound_->getNumChildShapes(); ++i) delete compound_->getChildShape(i);
        delete compound_;
    }
    delete empty_;
}

// Bullet reads a mass of 0 as immovable, hence the floor.
float Rigidbody::EffectiveMass() const { return std::max(mass, 0.0001f); }

// Impulses need the body's mass and inertia as they are now.
void Rigidbody::EnsureMassInBody() {
    if (world_ && (shapeDirty_ || massInBody_ != mass || kinematicInBody_ != isKinematic)) world_->SyncTransforms();
}

void Rigidbody::OnEnable() { Engine::Current().physics().Add(*this); }

void Rigidbody::OnDisable() {
    if (world_) world_->Remove(*this);
}

glm::vec3 Rigidbody::velocity() const { return ToGlm(body_->getLinearVelocity()); }

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (isKinematic) return;
    // An axis whose linear factor is 0 gets no velocity: a factor of (1, 0, 1) turns (3, 4, 5)
    // into (3, 0, 5).
    body_->setLinearVelocity(ToBt(v) * body_->getLinearFactor());
    // Setting zero does not wake a sleeping body, so code that keeps stopping it lets it rest.
    if (glm::dot(v, v) > 0) body_->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const { return ToGlm(body_->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (isKinematic) return;
    body_->setAngularVelocity(ToBt(w) * body_->getAngularFactor());
    if (glm::dot(w, w) > 0) body_->activate(true);
}

glm::vec3 Rigidbody::position() const { return transform().position(); }
glm::quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::ApplyPoseToBody(const glm::vec3& p, const glm::quat& q) {
    Transform& t = transform();
    t.SetPositionAndRotation(p, q);
    writtenPose_ = t.localToWorldMatrix();
    // Bullet places a body by its centre of mass, so the Transform must already hold the new pose
    // here. With centerOfMass (0, -0.5, 0), no rotation and unit scale, p = (0, 2, 0) puts the
    // body at (0, 1.5, 0).
    btTransform pose = MakeBtTransform(t.TransformPoint(centerOfMass), t.rotation());
    body_->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between these two poses, so that gap
    // is kept; for a dynamic body it is closed.
    if (!isKinematic) body_->setInterpolationWorldTransform(pose);
    if (world_ && body_->getBroadphaseHandle()) world_->bullet().updateSingleAabb(body_);
    body_->activate(true);
}

void Rigidbody::SetPosition(const glm::vec3& p) { ApplyPoseToBody(p, transform().rotation()); }
void Rigidbody::SetRotation(const glm::quat& q) { ApplyPoseToBody(transform().position(), glm::normalize(q)); }

void Rigidbody::MovePosition(const glm::vec3& p) {
    // A kinematic body follows its Transform in the next step, with the velocity of the move.
    if (isKinematic)
        transform().SetPosition(p);
    else
        SetPosition(p);
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    if (isKinematic)
        transform().SetRotation(glm::normalize(q));
    else
        SetRotation(q);
}

namespace {
// Force and torque in the units Bullet integrates: a force over the next step, or an impulse now.
enum class Apply { OverStep, Now };
Apply KindOf(ForceMode m) {
    return (m == ForceMode::Force || m == ForceMode::Acceleration) ? Apply::OverStep : Apply::Now;
}
bool ScalesByMass(ForceMode m) { return m == ForceMode::Acceleration || m == ForceMode::VelocityChange; }
}  // namespace

// With mass 2, a value of 10 and a step of 0.02, the speed gained is 0.1 for Force, 0.2 for
// Acceleration, 5 for Impulse and 10 for VelocityChange.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) return;
    EnsureMassInBody();
    btVector3 f = ToBt(force);
    if (ScalesByMass(mode)) f *= EffectiveMass();
    if (KindOf(mode) == Apply::OverStep)
        body_->applyCentralForce(f);
    else
        body_->applyCentralImpulse(f);
    body_->activate(true);
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
    AddForce(transform().TransformDirection(force), mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (isKinematic) return;
    EnsureMassInBody();
    btVector3 t = ToBt(torque);
    if (ScalesByMass(mode)) {
        // Per unit of inertia: scale by the inertia along the torque's axis.
        btVector3 axis = t.length2() > 0 ? t.normalized() : btVector3(0, 1, 0);
        // The product with the axis gives the inverse inertia about it: at 0.5, a torque of 3
        // becomes 6, and Bullet's own multiplication brings it back to 3. A zero inverse leaves
        // the torque as it is.
        btVector3 inv = body_->getInvInertiaTensorWorld() * axis;
        float invAlong = inv.dot(axis);
        if (invAlong > 0) t /= invAlong;
    }
    if (KindOf(mode) == Apply::OverStep)
        body_->applyTorque(t);
    else
        body_->applyTorqueImpulse(t);
    body_->activate(true);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    AddTorque(transform().TransformDirection(torque), mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& point, ForceMode mode) {
    if (isKinematic) return;
    EnsureMassInBody();
    btVector3 f = ToBt(force);
    if (ScalesByMass(mode)) f *= EffectiveMass();
    // Bullet wants the lever arm from the centre of mass in world axes, not from the object's
    // origin.
    btVector3 rel = ToBt(point) - body_->getCenterOfMassPosition();
    if (KindOf(mode) == Apply::OverStep)
        body_->applyForce(f, rel);
    else
        body_->applyImpulse(f, rel);
    body_->activate(true);
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
    return ToGlm(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

glm::vec3 Rigidbody::worldCenterOfMass() const { return transform().TransformPoint(centerOfMass); }

// A body outside the world counts as awake.
bool Rigidbody::IsSleeping() const { return world_ && !body_->isActive(); }
void Rigidbody::WakeUp() { body_->activate(true); }
void Rigidbody::Sleep() {
    // Bullet ignores the change to sleeping in this state, so without the check the body would
    // lose its velocities yet stay awake.
    if (body_->getActivationState() != DISABLE_DEACTIVATION) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->setActivationState(ISLAND_SLEEPING);
    }
}

}  // namespace vorn
