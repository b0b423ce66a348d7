#pragma once
// The engine's navigation: the current navigation mesh and the agents on it. One per engine
// (Engine::navigation()), made on first use. After the frame's updates it moves the agents that
// move themselves and measures the velocity of the others (carried by their objects).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/EngineSystem.h"

class dtObstacleAvoidanceQuery;

namespace vorn {

class Log;
class NavMesh;
class NavMeshAgent;

class Navigation final : public EngineSystem {
public:
    explicit Navigation(Log& log);
    ~Navigation() override;

    // The mesh agents use; null for none (agents are then off the mesh).
    void SetNavMesh(std::shared_ptr<NavMesh> mesh);
    NavMesh* navMesh() const { return mesh_.get(); }
    const std::shared_ptr<NavMesh>& sharedNavMesh() const { return mesh_; }

    void AfterUpdate(double dt) override;
    // Rises each frame and with each mesh change; agents recompute when it moves.
    std::uint64_t revision() const { return revision_; }

    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    const std::vector<NavMeshAgent*>& agents() const { return agents_; }
    dtObstacleAvoidanceQuery& avoidance() { return *avoidance_; }
    Log& log() { return log_; }

private:
    Log& log_;
    std::shared_ptr<NavMesh> mesh_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshAgent*> stepping_;  // AfterUpdate's copy of agents_, kept for its buffer
    dtObstacleAvoidanceQuery* avoidance_;
    std::uint64_t revision_ = 1;
};

}  // namespace vorn
