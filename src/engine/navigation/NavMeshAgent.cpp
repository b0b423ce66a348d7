// The navigation agent: path corridor on the mesh, desired velocity with avoidance, and walking.
#include "engine/navigation/NavMeshAgent.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourObstacleAvoidance.h>
#include <recastnavigation/DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/Navigation.h"
#include "engine/objects/GameObject.h"

namespace vorn {

namespace {
// Both the corridor's capacity and the size of the findPath buffer, so a path that was found fits
// the corridor.
constexpr int kMaxPath = 256;
// Corners looked at ahead. A path whose end lies beyond them reports an infinite remaining
// distance.
constexpr int kCorners = 4;
constexpr float kReplanSeconds = 1.0f;  // a corridor is re-found now and then, the mesh may differ
// Polygons of the corridor checked each step: the next stretch is what the agent drives on, and
// a changed mesh is a new mesh (the corridor is made again).
constexpr int kValidLookAhead = 16;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Detour takes points as three floats in a row. The pointer lives no longer than v, so a temporary
// may be passed within one call but not kept.
const float* F(const glm::vec3& v) { return &v.x; }
glm::vec3 V(const float* f) { return {f[0], f[1], f[2]}; }
float Flat(const glm::vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
}  // namespace

struct NavMeshAgent::State {
    // Compute is const yet writes here, since constness does not reach through the unique_ptr.
    dtPathCorridor corridor;
    const NavMesh* mesh = nullptr;  // the mesh the corridor was made on
    bool corridorValid = false;
    bool hasDestination = false;
    // Asks Compute for a new search where the corridor cannot simply be shifted: a far
    // destination, a new mesh, a warp or enabling.
    bool needReplan = false;
    bool warnedOff = false;
    glm::vec3 destination{0};
    float sinceReplan = 0;

    // Last computation, reused while nothing it depends on changed.
    std::uint64_t revision = 0;
    // NaN equals nothing, so the first Compute cannot mistake these fields for a finished result.
    glm::vec3 computedAt{std::numeric_limits<float>::quiet_NaN()};
    glm::vec3 computedFor{std::numeric_limits<float>::quiet_NaN()};
    bool onMesh = false;
    glm::vec3 onMeshPoint{0};
    std::uint64_t lastPoly = 0;  // the polygon it stood on, tried first next time (of `mesh`)
    glm::vec3 desired{0};
    glm::vec3 steering{0};
    float remaining = kInfinity;

    // Velocity: measured from the Transform's motion, or the walking velocity.
    glm::vec3 velocity{0};
    glm::vec3 walkVelocity{0};
    glm::vec3 lastPosition{0};
    bool measured = false;

    State() { corridor.init(kMaxPath); }
};

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<State>()) {}

NavMeshAgent::~NavMeshAgent() {
    // Other agents walk Navigation's list through plain pointers, so this one must leave it before
    // it is gone.
    if (nav_) nav_->Remove(*this);
}

void NavMeshAgent::OnEnable() {
    Engine::Current().navigation().Add(*this);
    // The object may have moved while disabled; that distance must not be measured as velocity.
    state_->measured = false;
    state_->needReplan = state_->hasDestination;
    state_->revision = 0;
}

void NavMeshAgent::OnDisable() {
    if (nav_) nav_->Remove(*this);
}

// ---- path and desired velocity --------------------------------------------------------------

void NavMeshAgent::Compute() const {
    State& s = *state_;
    NavMesh* mesh = nav_ ? nav_->navMesh() : nullptr;
    glm::vec3 pos = transform().position();
    std::uint64_t rev = nav_ ? nav_->revision() : 0;
    if (rev == s.revision && pos == s.computedAt && s.destination == s.computedFor && mesh == s.mesh) return;
    s.revision = rev;
    s.computedAt = pos;
    s.computedFor = s.destination;
    s.desired = glm::vec3(0);
    s.steering = pos;
    s.remaining = kInfinity;
    s.onMesh = false;
    if (!mesh || !isActiveAndEnabled()) return;
    if (mesh != s.mesh) {
        s.mesh = mesh;
        s.lastPoly = 0;
        s.corridorValid = false;
        s.needReplan = s.hasDestination;
    }

    glm::vec3 nearest;
    std::uint64_t ref = 0;
    if (!StandOnMesh(*mesh, pos, nearest, ref) || !s.hasDestination) return;
    if (!KeepCorridor(*mesh, nearest, ref)) return;
    glm::vec3 desired;
    float wanted = 0;
    if (!SteerAlongCorridor(*mesh, desired, wanted)) return;
    s.desired = Avoid(*mesh, pos, desired, wanted);
}

// On the mesh: a polygon under or over it within its height, and within its radius sideways.
bool NavMeshAgent::StandOnMesh(NavMesh& mesh, const glm::vec3& pos, glm::vec3& nearest, std::uint64_t& ref) const {
    State& s = *state_;
    float r = std::max(radius, 0.05f);
    if (!mesh.FindNearest(pos, {r, std::max(height, 0.1f), r}, s.lastPoly, nearest, ref)) {
        s.lastPoly = 0;
        return false;
    }
    s.lastPoly = ref;
    if (Flat(nearest - pos) > r + 1e-3f) return false;
    s.onMesh = true;
    s.onMeshPoint = nearest;
    return true;
}

// The corridor of polygons to the destination: followed from where the agent stands, and found
// again when asked, now and then, or when the agent left it.
bool NavMeshAgent::KeepCorridor(NavMesh& mesh, const glm::vec3& nearest, std::uint64_t ref) const {
    State& s = *state_;
    float r = std::max(radius, 0.05f);
    dtNavMeshQuery& q = mesh.query();
    const dtQueryFilter* filter = &mesh.filter();
    auto polyRef = static_cast<dtPolyRef>(ref);
    bool replan = s.needReplan || !s.corridorValid || s.sinceReplan >= kReplanSeconds;
    if (!replan) {
        s.corridor.movePosition(F(nearest), &q, filter);
        // The carrier jumped (a respawn, a teleport): start again from where it is now.
        if (glm::distance(V(s.corridor.getPos()), nearest) > r * 2 + 0.5f ||
            !s.corridor.isValid(kValidLookAhead, &q, filter))
            replan = true;
    }
    if (!replan) return true;
    s.needReplan = false;
    s.sinceReplan = 0;
    s.corridorValid = false;
    glm::vec3 end;
    std::uint64_t endRef = 0;
    glm::vec3 reach(std::max(2.0f, r * 2), std::max(4.0f, height * 2), std::max(2.0f, r * 2));
    if (!mesh.FindNearest(s.destination, reach, end, &endRef)) return false;
    dtPolyRef path[kMaxPath];
    int n = 0;
    if (dtStatusFailed(
            // One short of the corridor's room: it holds fewer polygons than it was made for, and a
            // path that fills the buffer (a long way round) would overflow it.
            q.findPath(polyRef, static_cast<dtPolyRef>(endRef), F(nearest), F(end), filter, path, &n, kMaxPath - 1)) ||
        n == 0)
        return false;
    // A partial path ends at the closest point it can reach.
    if (path[n - 1] != static_cast<dtPolyRef>(endRef)) {
        float closest[3];
        if (dtStatusSucceed(q.closestPointOnPoly(path[n - 1], F(end), closest, nullptr))) end = V(closest);
    }
    s.corridor.reset(polyRef, F(nearest));
    s.corridor.setCorridor(F(end), path, n);
    s.corridorValid = true;
    return true;
}

// Towards the corridor's next corner at the agent's speed, braking for the end when it is in
// sight; false when there is nowhere to go.
bool NavMeshAgent::SteerAlongCorridor(NavMesh& mesh, glm::vec3& desired, float& wanted) const {
    State& s = *state_;
    dtNavMeshQuery& q = mesh.query();
    const dtQueryFilter* filter = &mesh.filter();
    float cornerVerts[kCorners * 3];
    unsigned char cornerFlags[kCorners];
    dtPolyRef cornerPolys[kCorners];
    int nc = s.corridor.findCorners(cornerVerts, cornerFlags, cornerPolys, kCorners, &q, filter);
    glm::vec3 from = V(s.corridor.getPos());
    glm::vec3 target = nc > 0 ? V(cornerVerts) : V(s.corridor.getTarget());
    bool endInSight = nc == 0 || (cornerFlags[nc - 1] & DT_STRAIGHTPATH_END) != 0;
    float along = 0;
    glm::vec3 prev = from;
    for (int i = 0; i < nc; ++i) {
        along += glm::distance(prev, V(&cornerVerts[i * 3]));
        prev = V(&cornerVerts[i * 3]);
    }
    if (nc == 0) along = glm::distance(from, target);
    s.steering = target;
    s.remaining = endInSight ? along : kInfinity;

    glm::vec3 dir = target - from;
    float len = glm::length(dir);
    if (isStopped || len < 1e-4f || (endInSight && s.remaining <= stoppingDistance)) return false;
    wanted = std::max(0.0f, speed);
    if (autoBraking && endInSight) {
        float brake = wanted * wanted / (2 * std::max(acceleration, 0.01f));
        if (s.remaining - stoppingDistance < brake)
            wanted *= std::clamp((s.remaining - stoppingDistance) / std::max(brake, 1e-4f), 0.0f, 1.0f);
    }
    desired = dir / len * wanted;
    return true;
}

// Avoidance: steer around agents that matter as much or more (lower priority numbers).
glm::vec3 NavMeshAgent::Avoid(const NavMesh& mesh, const glm::vec3& pos, const glm::vec3& desired, float wanted) const {
    const State& s = *state_;
    float r = std::max(radius, 0.05f);
    dtObstacleAvoidanceQuery& avoid = nav_->avoidance();
    avoid.reset();
    int neighbours = 0;
    float range = r * 2 + wanted * 2.5f + 1;
    for (NavMeshAgent* other : nav_->agents()) {
        if (other == this || !other->isActiveAndEnabled() || other->avoidancePriority > avoidancePriority) continue;
        const State& o = *other->state_;
        if (!o.onMesh || o.mesh != &mesh) continue;
        glm::vec3 op = other->transform().position();
        if (Flat(op - pos) > range + other->radius || std::abs(op.y - pos.y) > std::max(height, other->height))
            continue;
        avoid.addCircle(F(op), std::max(other->radius, 0.05f), F(o.velocity), F(o.desired));
        if (++neighbours >= 8) break;
    }
    if (neighbours == 0 || wanted <= 0) return desired;
    dtObstacleAvoidanceParams params;
    params.velBias = 0.4f;
    params.weightDesVel = 2.0f;
    params.weightCurVel = 0.75f;
    params.weightSide = 0.75f;
    params.weightToi = 2.5f;
    params.horizTime = 2.5f;
    params.gridSize = 33;
    params.adaptiveDivs = 7;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 5;
    float nvel[3];
    glm::vec3 vel = s.velocity;
    glm::vec3 dvel = desired;
    avoid.sampleVelocityAdaptive(F(pos), r, wanted, F(vel), F(dvel), nvel, &params);
    return {nvel[0], desired.y, nvel[2]};
}

// ---- operations -----------------------------------------------------------------------------

bool NavMeshAgent::isOnNavMesh() const {
    Compute();
    return state_->onMesh;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    State& s = *state_;
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        Engine::Current().log.Warning("navigation agent " + name() + ": destination is not a finite point; ignored");
        return false;
    }
    if (!isOnNavMesh()) {
        if (!s.warnedOff)
            Engine::Current().log.Warning("navigation agent " + name() +
                                          " is not on a navigation mesh; SetDestination ignored");
        s.warnedOff = true;
        return false;
    }
    if (s.hasDestination && glm::distance(s.destination, target) < 0.01f) return true;
    // A small move of the target shifts the corridor's end; a larger one finds a new path.
    if (s.hasDestination && s.corridorValid && s.mesh && glm::distance(s.destination, target) < 2.0f) {
        s.corridor.moveTargetPosition(F(target), &s.mesh->query(), &s.mesh->filter());
    } else {
        s.needReplan = true;
    }
    s.destination = target;
    s.hasDestination = true;
    return true;
}

glm::vec3 NavMeshAgent::destination() const {
    return state_->hasDestination ? state_->destination : transform().position();
}

bool NavMeshAgent::hasPath() const {
    Compute();
    return state_->hasDestination && state_->corridorValid && state_->onMesh;
}

void NavMeshAgent::ResetPath() {
    state_->hasDestination = false;
    state_->corridorValid = false;
    // Position and destination are unchanged here, so the revision is the part of the cache key
    // that is cleared.
    state_->revision = 0;
}

bool NavMeshAgent::Warp(const glm::vec3& p) {
    // Moves before anything is computed, so the returned answer is for p. An agent warped off the
    // mesh stays at p and false is returned.
    transform().SetPosition(p);
    state_->corridorValid = false;
    state_->needReplan = state_->hasDestination;
    state_->measured = false;
    state_->walkVelocity = glm::vec3(0);
    state_->revision = 0;
    return isOnNavMesh();
}

glm::vec3 NavMeshAgent::desiredVelocity() const {
    Compute();
    return state_->desired;
}

// An agent that walks reports its own walking velocity, a carried one what Measure saw its object
// do.
glm::vec3 NavMeshAgent::velocity() const { return updatePosition ? state_->walkVelocity : state_->velocity; }

glm::vec3 NavMeshAgent::steeringTarget() const {
    Compute();
    return state_->steering;
}

float NavMeshAgent::remainingDistance() const {
    Compute();
    return state_->remaining;
}

// ---- each frame -----------------------------------------------------------------------------

void NavMeshAgent::Move(float dt) {
    State& s = *state_;
    s.sinceReplan += dt;
    if (!updatePosition || !isActiveAndEnabled()) return;
    Compute();
    if (!s.onMesh || !s.mesh) {
        s.walkVelocity = glm::vec3(0);
        return;
    }
    // Accelerate toward the desired velocity, then slide along the mesh surface.
    glm::vec3 dv = s.desired - s.walkVelocity;
    float maxDv = std::max(acceleration, 0.0f) * dt;
    float dvLen = glm::length(dv);
    if (dvLen > maxDv && dvLen > 0) dv *= maxDv / dvLen;
    s.walkVelocity += dv;
    if (glm::length(s.walkVelocity) < 1e-5f) return;
    glm::vec3 start = s.onMeshPoint;
    glm::vec3 wantedEnd = start + s.walkVelocity * dt;
    dtNavMeshQuery& q = s.mesh->query();
    std::uint64_t ref = 0;
    glm::vec3 tmp;
    if (!s.mesh->FindNearest(start, {0.1f, 0.5f, 0.1f}, tmp, &ref)) return;
    float result[3];
    dtPolyRef visited[16];
    int nvisited = 0;
    if (dtStatusFailed(q.moveAlongSurface(static_cast<dtPolyRef>(ref), F(start), F(wantedEnd), &s.mesh->filter(),
                                          result, visited, &nvisited, 16)))
        return;
    glm::vec3 end = V(result);
    float h = end.y;
    if (nvisited > 0 && dtStatusSucceed(q.getPolyHeight(visited[nvisited - 1], result, &h))) end.y = h;
    transform().SetPosition(end);
    if (updateRotation && Flat(s.walkVelocity) > 0.05f) {
        float yawWanted = glm::degrees(std::atan2(s.walkVelocity.x, s.walkVelocity.z));
        float yaw = transform().eulerAngles().y;
        float delta = std::fmod(yawWanted - yaw + 540.0f, 360.0f) - 180.0f;
        float step = std::max(angularSpeed, 0.0f) * dt;
        yaw += std::clamp(delta, -step, step);
        transform().SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    }
}

// Works from the Transform, so it sees motion from any source. The first call after enabling or a
// warp just records the position, and velocity keeps its former value until the next call.
void NavMeshAgent::Measure(float dt) {
    State& s = *state_;
    glm::vec3 pos = transform().position();
    if (s.measured && dt > 0) s.velocity = (pos - s.lastPosition) / dt;
    s.lastPosition = pos;
    s.measured = true;
}

}  // namespace vorn
