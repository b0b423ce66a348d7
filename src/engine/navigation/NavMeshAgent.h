#pragma once
// An agent on the navigation mesh: it finds its way to a destination and reports the velocity it
// wants (desiredVelocity), steering around agents of the same or a more important avoidance
// priority (0 most important, 99 least). Its position is its Transform's; with updatePosition it
// also walks there itself at `speed`, turning at `angularSpeed`, otherwise its object is moved by
// something else (a car carrying it).
//
// Off the mesh (no mesh, or nothing within its radius sideways and its height up or down) it
// wants no velocity and takes no destination.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "engine/objects/Behaviour.h"

namespace vorn {

class NavMesh;

class Navigation;

class NavMeshAgent final : public Behaviour {
public:
    float radius = 0.5f;
    float height = 2;
    float speed = 3.5f;  // units per second
    float angularSpeed = 120;  // degrees per second
    float acceleration = 8;  // units per second²
    float stoppingDistance = 0;
    bool autoBraking = true;  // slow down to stop at the destination
    int avoidancePriority = 50;  // 0..99
    bool updatePosition = true;
    bool updateRotation = true;
    bool isStopped = false;

    NavMeshAgent();
    ~NavMeshAgent() override;

    bool isOnNavMesh() const;
    // False (and nothing changes) when the agent is off the mesh.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 destination() const;
    bool hasPath() const;
    void ResetPath();
    // Places the agent at p at once, dropping its path's progress.
    bool Warp(const glm::vec3& p);

    glm::vec3 desiredVelocity() const;
    glm::vec3 velocity() const;
    glm::vec3 steeringTarget() const;  // the next corner of the path
    float remainingDistance() const;  // along the path; infinity when the end is not in sight

    void OnEnable() override;
    void OnDisable() override;

    struct State;

private:
    friend class Navigation;
    // The path and the desired velocity, worked out again only when something they depend on
    // changed; its phases below.
    void Compute() const;
    bool StandOnMesh(NavMesh& mesh, const glm::vec3& pos, glm::vec3& nearest, std::uint64_t& ref) const;
    bool KeepCorridor(NavMesh& mesh, const glm::vec3& nearest, std::uint64_t ref) const;
    bool SteerAlongCorridor(NavMesh& mesh, glm::vec3& desired, float& wanted) const;
    glm::vec3 Avoid(const NavMesh& mesh, const glm::vec3& pos, const glm::vec3& desired, float wanted) const;
    void Move(float dt);
    void Measure(float dt);

    std::unique_ptr<State> state_;
    Navigation* nav_ = nullptr;
};

}  // namespace vorn
