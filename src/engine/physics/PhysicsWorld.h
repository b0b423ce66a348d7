#pragma once
// The physics world: a Bullet dynamics world stepped with the engine's physics steps.
//
// One per engine (Engine::physics()), made on first use. Each step, in order:
//   take up what code changed (colliders added or removed, Transforms moved, body settings)
//   participants before the step (vehicles: inputs, engine, brakes, steering, helpers)
//   drag, freeze constraints → one Bullet step of exactly the step length
//   body poses written to their Transforms → participants after the step
//   trigger begin/end and collision begin delivered to behaviours
// Contacts are pairs of colliders, each reported once per step whatever the number of contact
// points; a trigger pair ends when it is no longer touching after a step, or when one side left
// the world (a pair of a sleeping body is kept). Only pairs with a body on at least one side
// report.
//
// Components register themselves while enabled; nothing else adds to the world.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
struct btBroadphaseProxy;

namespace vorn {

class Collider;
class Log;
class PhysicsStepParticipant;
class Rigidbody;
class Transform;

class PhysicsWorld final : public EngineSystem {
public:
    explicit PhysicsWorld(Log& log);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(double dt) override { Step(static_cast<float>(dt)); }
    // One physics step of dt seconds (the engine calls it with its fixed step).
    void Step(float dt);
    void SyncTransforms();

    // See Physics::Raycast. `ignore` skips a body and the triggers that ride on it; with
    // frontFacesOnly off, triangle meshes are hit from both sides.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 LayerMask mask, QueryTriggerInteraction triggers, const Rigidbody* ignore = nullptr,
                 bool frontFacesOnly = true);
    // What the broadphase holds inside a box, for rays cast one after another within it (a car's
    // wheels in one vehicle update): the trees are searched once for the box instead of once per
    // ray. Good only while nothing moves, comes or goes: gather, cast, drop.
    struct RayCandidates {
        glm::vec3 min{0}, max{0};
        LayerMask mask = Layers::kEverything;
        const Rigidbody* ignore = nullptr;
        bool triggers = false;  // whether triggers were taken
        bool ready = false;
        std::vector<const btBroadphaseProxy*> proxies;
    };
    void GatherRayCandidates(const glm::vec3& min, const glm::vec3& max, LayerMask mask, const Rigidbody* ignore,
                             RayCandidates& out, bool hitTriggers = false);
    // Several rays at once, with one mask and trigger rule (an opponent's obstacle feelers): each
    // answers as Raycast does, and the broadphase is searched once round them all.
    struct RayQuery {
        glm::vec3 origin{0};
        glm::vec3 direction{0};
        float maxDistance = 0;
        RaycastHit hit;
        bool hitSomething = false;
    };
    void Raycast(std::span<RayQuery> rays, LayerMask mask,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore, const Rigidbody* ignore = nullptr,
                 bool frontFacesOnly = true);
    // The same as Raycast, answering with Bullet's object for the vehicles' wheel rays. With
    // candidates gathered for the same mask and body, a ray inside their box tests only those.
    const btCollisionObject* RaycastObject(const glm::vec3& from, const glm::vec3& to, LayerMask mask,
                                           const Rigidbody* ignore, glm::vec3& point, glm::vec3& normal,
                                           float& fraction, Collider** collider = nullptr,
                                           const RayCandidates* candidates = nullptr);

    // Drawing between steps (rigid-body interpolation). Frames come at their own rate and steps
    // at 50 a second, so a moving body is drawn at its pose interpolated between its last two
    // steps by the frame's fraction of a step past the last one (Time::StepFraction); otherwise
    // some frames would show no movement and others a double one. Its Transform keeps the stepped
    // pose that logic, triggers and records see. A kinematic body, one not yet stepped, and one
    // moved by code since its last step are drawn where they are.
    bool interpolate = true;
    // The body's drawn pose; false, with its Transform's pose, when it is drawn where it is.
    bool DrawnPose(const Rigidbody& body, float fraction, glm::vec3& position, glm::quat& rotation) const;
    // For each body drawn away from its Transform, the matrix that takes the world matrices of its
    // object and everything under it to where they are drawn.
    struct DrawnOffset {
        const Transform* root = nullptr;
        glm::mat4 offset{1};
        glm::quat turn{1, 0, 0, 0};  // the offset's rotation
    };
    void DrawnOffsets(float fraction, std::vector<DrawnOffset>& out) const;
    // Where t is drawn, given this frame's offsets: its world matrix moved by the nearest body at
    // or above it that is drawn away from its Transform.
    static glm::mat4 DrawnMatrix(const Transform& t, std::span<const DrawnOffset> offsets);
    // That body's offset, or null when t is drawn where it is.
    static const DrawnOffset* DrawnOffsetOf(const Transform& t, std::span<const DrawnOffset> offsets);

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    std::uint64_t stepCount() const;
    float lastStepLength() const;
    std::size_t bodyCount() const;
    std::size_t colliderCount() const;

    // Registration, by the components.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void MarkDirty();
    void ResolveIfDirty();
    void AddParticipant(PhysicsStepParticipant& participant);
    void RemoveParticipant(PhysicsStepParticipant& participant);

    btDiscreteDynamicsWorld& bullet();
    Log& log();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace vorn
