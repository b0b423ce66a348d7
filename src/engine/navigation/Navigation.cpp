#include "engine/navigation/Navigation.h"

#include <recastnavigation/DetourObstacleAvoidance.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"

namespace vorn {

namespace {
constexpr int kMaxNeighbours = 8;
constexpr int kMaxSegments = 8;
}  // namespace

Navigation::Navigation(Log& log) : log_(log), avoidance_(dtAllocObstacleAvoidanceQuery()) {
    avoidance_->init(kMaxNeighbours, kMaxSegments);
}

Navigation::~Navigation() {
    // Agents may outlive the system, so their pointers back to it are cleared.
    for (NavMeshAgent* a : agents_) a->nav_ = nullptr;
    dtFreeObstacleAvoidanceQuery(avoidance_);
}

// The engine's navigation, made here so that the core, below navigation, never needs its type.
Navigation& Engine::navigation() { return SystemPart(navigation_); }

void Navigation::SetNavMesh(std::shared_ptr<NavMesh> mesh) {
    mesh_ = std::move(mesh);
    ++revision_;
}

void Navigation::Add(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
    agent.nav_ = this;
}

void Navigation::Remove(NavMeshAgent& agent) {
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
    agent.nav_ = nullptr;
}

void Navigation::AfterUpdate(double dt) {
    ++revision_;
    auto f = static_cast<float>(dt);
    // Written as a negation so that NaN is turned away along with zero and negative steps; the
    // revision has risen by then.
    if (!(f > 0)) return;
    // A copy, as an agent may leave while the others move; its buffer is kept between frames.
    std::vector<NavMeshAgent*> agents = std::move(stepping_);
    agents.assign(agents_.begin(), agents_.end());
    // Remove clears nav_, so an agent that left during the walk is skipped; one added meanwhile
    // waits for the next frame.
    for (NavMeshAgent* a : agents)
        if (a->nav_ == this) a->Move(f);
    for (NavMeshAgent* a : agents)
        if (a->nav_ == this) a->Measure(f);
    agents.clear();
    stepping_ = std::move(agents);
}

}  // namespace vorn
