#pragma once
// A body the physics world moves: mass, velocities, gravity, drag, freeze constraints.
//
// The body is built from the colliders on its object and its children (those not under another
// body). It is in the world while it is enabled and its object active; a deactivated body keeps
// its velocity and pose for when it comes back. After each step its pose is written to the
// Transform. Moving the Transform from code, or SetPosition/SetRotation, moves the body at once
// (a teleport: velocities are kept). A kinematic body follows its Transform and pushes dynamic
// bodies without being pushed.
//
// Drag slows the velocity by drag × step each step (and angularDrag the spin); a drag of 1/step
// or more stops it. Freeze constraints hold position axes and rotation axes (world axes).
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/objects/Behaviour.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace vorn {

class Collider;
class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum class CollisionDetectionMode { Discrete, Continuous };

// Bit flags; combine with |.
enum RigidbodyConstraints : unsigned {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody final : public Behaviour {
public:
    float mass = 1;  // kg; at least 0.0001
    float drag = 0;  // per second, on the velocity
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    unsigned constraints = kFreezeNone;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    glm::vec3 centerOfMass{0};  // in the object's space
    float maxAngularVelocity = 7;  // rad/s
    bool detectCollisions = true;

    Rigidbody();
    ~Rigidbody() override;

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // rad/s, world axes
    void SetAngularVelocity(const glm::vec3& w);

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    // Kinematic bodies move there in the next step (pushing what is in the way); dynamic ones
    // are placed at once.
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& point, ForceMode mode = ForceMode::Force);

    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;
    glm::vec3 worldCenterOfMass() const;
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // Whether the body is in the world now.
    bool isSimulated() const { return world_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    // For the physics world and the vehicles.
    btRigidBody* bulletBody() const { return body_; }

private:
    friend class PhysicsWorld;
    void ApplyPoseToBody(const glm::vec3& p, const glm::quat& q);
    float EffectiveMass() const;
    void EnsureMassInBody();

    btRigidBody* body_ = nullptr;
    btCompoundShape* compound_ = nullptr;
    btCollisionShape* empty_ = nullptr;
    std::vector<Collider*> compoundColliders_;  // index = child index in the compound
    PhysicsWorld* world_ = nullptr;
    glm::mat4 writtenPose_{0};  // the Transform's matrix as the world last wrote or read it
    // The object's world pose as the last step began (after code's moves) and as it ended: the
    // two poses a frame between steps is drawn between. stepStamp_ is the Transform's stamp just
    // after the step; another means code has moved it since, and it is drawn where it is.
    glm::vec3 stepFromPosition_{0}, stepToPosition_{0};
    glm::quat stepFromRotation_{1, 0, 0, 0}, stepToRotation_{1, 0, 0, 0};
    std::uint64_t stepStamp_ = 0;
    bool stepped_ = false;
    float massInBody_ = -1;
    glm::vec3 comInBody_{0};
    glm::vec3 lastScale_{1};
    bool kinematicInBody_ = false;
    bool continuousInBody_ = false;
    bool detectInBody_ = true;
    bool shapeDirty_ = true;
    glm::vec3 preStepVelocity_{0};
    glm::vec3 preStepAngular_{0};
};

}  // namespace vorn
