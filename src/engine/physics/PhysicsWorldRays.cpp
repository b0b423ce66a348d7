// The physics world's ray casts: the broadphase walked nearest box first, exact tests against boxes and spheres, rays cast together.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {

// Bullet's ray callback for one ray: says which objects are worth testing, and keeps the closest
// hit with its collider, point and normal. `from` and `to` must be set before a hit is reported,
// since the point is interpolated between them; a filter used just for `needsCollision` can leave
// them unset.
struct PhysicsWorld::Impl::RayFilter final : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl* impl = nullptr;
    LayerMask mask = Layers::kEverything;
    bool hitTriggers = false;
    const Rigidbody* ignore = nullptr;
    btVector3 from, to;
    btVector3 point, normal;
    Collider* collider = nullptr;

    // A body passes whatever the layer mask says, because its colliders may lie on different
    // layers: `addSingleResult` checks the mask for the child that was hit. A collider with its
    // own object has one layer and is checked here.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (Rigidbody* b = BodyOf(o)) return b != ignore && b->detectCollisions;
        if (Collider* c = ColliderOf(o)) {
            if (ignore && c->owner_ == ignore) return false;
            if (c->isTriggerInWorld_ && !hitTriggers) return false;
            return Layers::Contains(mask, c->gameObject().layer);
        }
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // An equal fraction is refused, so of two hits at the same distance the first one reported
        // stays. The fraction starts at 1, so a hit at the very end of the ray is not taken
        // either.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const btCollisionObject* o = r.m_collisionObject;
        Collider* c = ColliderOf(o);
        if (Rigidbody* b = BodyOf(o)) {
            // For a body the triangle index holds the compound child's number, put there by
            // `Report` and `Adder`. `compoundColliders_` must therefore keep the order of the
            // compound's children.
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            const auto& list = b->compoundColliders_;
            if (index < 0 || index >= static_cast<int>(list.size())) return m_closestHitFraction;
            c = list[static_cast<std::size_t>(index)];
            // Leaving the closest fraction as it was lets the ray pass through a collider on a
            // masked-out layer and still hit what lies behind it.
            if (!c || !Layers::Contains(mask, c->gameObject().layer)) return m_closestHitFraction;
        }
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = o;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point.setInterpolate3(from, to, r.m_hitFraction);
        return r.m_hitFraction;
    }
};

// Tests each object the walk of the broadphase along a ray comes to (see RayTest). Boxes and spheres are tested
// exactly: Bullet's iterative ray casts miss or misplace a few percent of the rays against large
// boxes (a ground slab), which would make wheels drop through and suspensions jitter.
struct PhysicsWorld::Impl::RayWalker final {
    RayFilter& filter;
    btVector3 from, to;
    RaySlab slab;

    RayWalker(RayFilter& f, const btVector3& a, const btVector3& b) : filter(f), from(a), to(b), slab(a, b) {}

    bool process(const btBroadphaseProxy* proxy) {
        if (filter.m_closestHitFraction == 0) return false;
        // An object whose box the ray enters no nearer than the closest hit so far cannot give a
        // closer one (an equal one is not taken either): its shape, often a road's triangle
        // tree, is not walked.
        float enter = 0;
        if (filter.m_closestHitFraction < 1 &&
            !slab.Enters(proxy->m_aabbMin, proxy->m_aabbMax, filter.m_closestHitFraction, enter))
            return true;
        // The cast only fits Bullet's signature: `needsCollision` reads the proxy and changes
        // nothing.
        if (!filter.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = o->getCollisionShape();
        // Children are tested one by one under their own number, which is how a hit on a body
        // finds its way back to one of its colliders.
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                TestShape(o, compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i), i);
        } else {
            // No child number here: for a collider's own object the filter takes the collider from
            // the user pointer. A body's hit with -1 would be refused.
            TestShape(o, shape, o->getWorldTransform(), -1);
        }
        return true;
    }

    // Passes a hit found by the exact tests to the filter in the form Bullet's own tests use. The
    // shape info lives on this stack frame, so the filter must not keep a pointer to it.
    void Report(const btCollisionObject* o, int index, float fraction, const btVector3& normalWorld) {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = index;
        btCollisionWorld::LocalRayResult r(o, &info, normalWorld, fraction);
        filter.addSingleResult(r, true);
    }

    // Forwards Bullet's own tests, stamping the compound child index.
    struct Adder final : btCollisionWorld::RayResultCallback {
        RayWalker* walker = nullptr;
        int index = -1;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            btCollisionWorld::LocalShapeInfo info;
            info.m_shapePart = -1;
            info.m_triangleIndex = index;
            // The child's number replaces the one Bullet gives: a hit on triangle 812 of a mesh
            // that is child 2 must reach the filter as 2, or it would look up collider 812.
            // Outside a compound, Bullet's own info stays.
            if (index >= 0 || !r.m_localShapeInfo) r.m_localShapeInfo = &info;
            btScalar f = walker->filter.addSingleResult(r, normalInWorldSpace);
            // Bullet goes by this callback's fraction when it drops farther hits, so it has to
            // follow the filter's. After a refused hit it stays unchanged and the search goes on.
            m_closestHitFraction = walker->filter.m_closestHitFraction;
            return f;
        }
    };

    // Tests one shape at world pose `t`. Boxes and spheres are solved directly and give no hit for
    // a ray that starts inside; other shapes go to Bullet through `Adder`.
    void TestShape(btCollisionObject* o, const btCollisionShape* shape, const btTransform& t, int index) {
        int type = shape->getShapeType();
        if (type == BOX_SHAPE_PROXYTYPE) {
            btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            btTransform inv = t.inverse();
            // The ray is moved into the box's frame, where the faces lie at ±half on each axis.
            // Fractions along the segment are the same in both frames, so `enter` needs no
            // converting back.
            btVector3 a = inv * from, b = inv * to, d = b - a;
            // A ray from inside does not hit.
            if (std::abs(a.x()) < half.x() && std::abs(a.y()) < half.y() && std::abs(a.z()) < half.z()) return;
            // The segment is clipped against one pair of faces after another. With half extents of
            // 1 and a ray from x = -3 to x = 3, the x faces give 2/6 and 4/6: `enter` is 1/3,
            // `axis` 0 and `sign` -1, so the normal points back at the origin.
            float enter = 0, exit = 1;
            int axis = -1;
            float sign = 0;
            for (int i = 0; i < 3; ++i) {
                // Running parallel to these faces, the ray is either outside them all the way, a
                // miss, or between them all the way, and then they set no bound. This also avoids
                // dividing by almost zero.
                if (std::abs(d[i]) < 1e-12f) {
                    if (a[i] < -half[i] || a[i] > half[i]) return;
                    continue;
                }
                float t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
                float s = -1;
                // Running toward the negative side, the ray meets the +half face first, so the
                // fractions change places and the normal turns positive.
                if (t0 > t1) {
                    std::swap(t0, t1);
                    s = 1;
                }
                if (t0 > enter) {
                    enter = t0;
                    axis = i;
                    sign = s;
                }
                exit = std::min(exit, t1);
                // The ray has left one pair of faces, or ended, before entering another.
                if (enter > exit) return;
            }
            // No face was crossed after the start, as when the ray starts exactly on a face and
            // heads in: its `t0` is 0, which is not above `enter`. That counts as no hit.
            if (axis < 0) return;
            btVector3 n(0, 0, 0);
            n[axis] = sign;
            Report(o, index, enter, t.getBasis() * n);
            return;
        }
        if (type == SPHERE_SHAPE_PROXYTYPE) {
            float r = static_cast<const btSphereShape*>(shape)->getRadius();
            btVector3 c = t.getOrigin(), d = to - from, m = from - c;
            // Solves aa·f² + 2·bb·f + cc = 0 for the fraction where the distance to the centre
            // equals the radius. With radius 1, a start 5 before the centre and a ray 10 long: cc
            // = 24, aa = 100, bb = -50, disc = 100, and f = (50 - 10) / 100 = 0.4, which is 4
            // along.
            float cc = m.dot(m) - r * r;
            if (cc < 0) return;  // from inside
            float aa = d.dot(d), bb = m.dot(d);
            float disc = bb * bb - aa * cc;
            // No hit for a ray without length, one that passes by the sphere, or one that starts
            // outside and heads away from the centre.
            if (aa <= 0 || disc < 0 || bb > 0) return;
            float f = (-bb - std::sqrt(disc)) / aa;
            if (f < 0 || f > 1) return;
            Report(o, index, f, (from + d * f - c).normalized());
            return;
        }
        Adder adder;
        adder.walker = this;
        adder.index = index;
        adder.m_flags = filter.m_flags;
        // Starting from the closest hit so far lets Bullet drop whatever lies beyond it.
        adder.m_closestHitFraction = filter.m_closestHitFraction;
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), o, shape, t, adder);
    }
};

void PhysicsWorld::Impl::RayTest(RayFilter& filter, const btVector3& from, const btVector3& to) {
    RayWalker walker(filter, from, to);
    // Both of the broadphase's trees (the moving objects and the still ones), nearest box first,
    // and a box the ray enters no nearer than the closest hit so far is not opened: a ray that
    // has found the road does not go on through the rest of the track's boxes.
    // A walk holds at most one box per level of a tree and one more, never more than its leaves.
    std::size_t most = static_cast<std::size_t>(broadphase.m_sets[0].m_leaves + broadphase.m_sets[1].m_leaves) + 2;
    if (rayStack.size() < most) rayStack.resize(most);
    // The raw pointer holds for the whole walk, because nothing resizes `rayStack` until it ends.
    RayNode* stack = rayStack.data();
    std::size_t depth = 0;
    const RaySlab& slab = walker.slab;
    for (const btDbvt& tree : broadphase.m_sets) {
        float enter = 0;
        if (tree.m_root && slab.Enters(tree.m_root->volume, 1, enter)) stack[depth++] = {tree.m_root, enter};
    }
    // The top of the stack is taken first, so the root the ray enters sooner belongs there.
    if (depth == 2 && stack[1].enter > stack[0].enter) std::swap(stack[0], stack[1]);
    while (depth > 0) {
        RayNode n = stack[--depth];
        float closest = filter.m_closestHitFraction;
        if (closest <= 0) break;
        // The closest hit may have moved nearer since this box was put on the stack: one waiting
        // at 0.6 is dropped after a hit at 0.4. The walk goes on, since a box further down may
        // still be entered sooner.
        if (n.enter >= closest) continue;
        if (n.node->isleaf()) {
            walker.process(static_cast<const btBroadphaseProxy*>(n.node->data));
            continue;
        }
        const btDbvtNode* a = n.node->childs[0];
        const btDbvtNode* b = n.node->childs[1];
        float ea = 0, eb = 0;
        bool inA = slab.Enters(a->volume, closest, ea);
        bool inB = slab.Enters(b->volume, closest, eb);
        if (inA && inB && eb < ea) {
            std::swap(a, b);
            std::swap(ea, eb);
        }
        // The farther one waits below the nearer.
        if (inA && inB) stack[depth++] = {b, eb};
        if (inA)
            stack[depth++] = {a, ea};
        else if (inB)
            stack[depth++] = {b, eb};
    }
}

// Expects candidates for which `Covers` holds for this ray. They are pointers to broadphase
// proxies, so they serve only while those objects stay in the world.
void PhysicsWorld::Impl::RayTestAmong(RayFilter& filter, const btVector3& from, const btVector3& to,
                                      const RayCandidates& candidates) {
    RayWalker walker(filter, from, to);
    const RaySlab& slab = walker.slab;
    candidateOrder.clear();
    for (const btBroadphaseProxy* proxy : candidates.proxies) {
        float enter = 0;
        if (slab.Enters(proxy->m_aabbMin, proxy->m_aabbMax, 1, enter)) candidateOrder.push_back({enter, proxy});
    }
    // A handful of leaves: an insertion sort, stable and without the buffer std::stable_sort takes.
    for (std::size_t i = 1; i < candidateOrder.size(); ++i)
        for (std::size_t j = i; j > 0 && candidateOrder[j].enter < candidateOrder[j - 1].enter; --j)
            std::swap(candidateOrder[j], candidateOrder[j - 1]);
    for (const RayCandidate& c : candidateOrder) {
        // The candidates are sorted by where the ray enters them, so the first one no nearer than
        // the closest hit ends the search: with entries at 0.1, 0.3 and 0.5, a hit at 0.25 in the
        // first spares the other two.
        if (filter.m_closestHitFraction <= 0 || c.enter >= filter.m_closestHitFraction) break;
        walker.process(c.proxy);
    }
}

// Collects the broadphase leaves that overlap a box and pass the filter, and notes the box and
// filter settings for `Covers` to compare. It takes up no moved Transforms itself; the
// several-rays `Raycast` syncs before calling it.
void PhysicsWorld::GatherRayCandidates(const glm::vec3& min, const glm::vec3& max, LayerMask mask,
                                       const Rigidbody* ignore, RayCandidates& out, bool hitTriggers) {
    out.proxies.clear();
    out.triggers = hitTriggers;
    out.min = min;
    out.max = max;
    out.mask = mask;
    out.ignore = ignore;
    // An empty list is an answer too: rays inside this box then hit nothing, without a walk of the
    // trees.
    out.ready = true;
    Impl::RayFilter filter;
    filter.impl = impl_.get();
    filter.mask = mask;
    filter.ignore = ignore;
    filter.hitTriggers = hitTriggers;
    btVector3 mn = ToBt(min), mx = ToBt(max);
    auto overlaps = [&](const btVector3& a, const btVector3& b) {
        return a.x() <= mx.x() && b.x() >= mn.x() && a.y() <= mx.y() && b.y() >= mn.y() && a.z() <= mx.z() &&
            b.z() >= mn.z();
    };
    // Borrows the buffer `RayTest` walks with, so the two must not run inside one another. The
    // entry fractions go unused here and are set to 0.
    auto& stack = impl_->rayStack;
    for (const btDbvt& tree : impl_->broadphase.m_sets) {
        if (!tree.m_root) continue;
        std::size_t most = static_cast<std::size_t>(tree.m_leaves) + 2;
        if (stack.size() < most) stack.resize(most);
        std::size_t depth = 0;
        stack[depth++] = {tree.m_root, 0};
        while (depth > 0) {
            const btDbvtNode* n = stack[--depth].node;
            // A node's box encloses its children's, so a miss here rules out the whole branch.
            if (!overlaps(n->volume.Mins(), n->volume.Maxs())) continue;
            if (n->isleaf()) {
                auto* proxy = static_cast<btBroadphaseProxy*>(n->data);
                if (filter.needsCollision(proxy)) out.proxies.push_back(proxy);
                continue;
            }
            stack[depth++] = {n->childs[1], 0};
            stack[depth++] = {n->childs[0], 0};
        }
    }
}

// Casts between two points and returns the Bullet object hit, or null with the outputs left as
// they were. Triggers are never hit and back faces are skipped. It does not sync, so it sees the
// world as last taken up.
const btCollisionObject* PhysicsWorld::RaycastObject(const glm::vec3& from, const glm::vec3& to, LayerMask mask,
                                                     const Rigidbody* ignore, glm::vec3& point, glm::vec3& normal,
                                                     float& fraction, Collider** collider,
                                                     const RayCandidates* candidates) {
    Impl::RayFilter cb;
    cb.impl = impl_.get();
    cb.mask = mask;
    cb.ignore = ignore;
    cb.from = ToBt(from);
    cb.to = ToBt(to);
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | kPreciseConvexRays;
    if (Impl::Covers(candidates, from, to, mask, ignore, false))
        impl_->RayTestAmong(cb, cb.from, cb.to, *candidates);
    else
        impl_->RayTest(cb, cb.from, cb.to);
    if (!cb.hasHit()) return nullptr;
    point = ToGlm(cb.point);
    normal = glm::normalize(ToGlm(cb.normal));
    fraction = cb.m_closestHitFraction;
    if (collider) *collider = cb.collider;
    return cb.m_collisionObject;
}

// Casts one ray without syncing, which is left to both `Raycast` functions. It checks `Castable`
// itself because the several-rays version passes on every query, castable or not. `hit` is written
// only on success.
bool PhysicsWorld::Impl::CastRay(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                                 float maxDistance, LayerMask mask, QueryTriggerInteraction triggers,
                                 const Rigidbody* ignore, bool frontFacesOnly, const RayCandidates* candidates) {
    if (!Castable(origin, direction, maxDistance)) return false;
    float len = glm::length(direction);
    float reach = std::min(maxDistance, kLongestRay);
    glm::vec3 dir = direction / len;
    glm::vec3 end = origin + dir * reach;
    RayFilter cb;
    cb.impl = this;
    cb.mask = mask;
    cb.hitTriggers = triggers == QueryTriggerInteraction::Collide;
    cb.ignore = ignore;
    cb.from = ToBt(origin);
    cb.to = ToBt(end);
    cb.m_flags = kPreciseConvexRays;
    if (frontFacesOnly) cb.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    // Both ends inside the gathered box mean the whole segment is, as a box is convex. Otherwise
    // the ray walks the trees.
    if (Covers(candidates, origin, end, mask, ignore, cb.hitTriggers))
        RayTestAmong(cb, cb.from, cb.to, *candidates);
    else
        RayTest(cb, cb.from, cb.to);
    if (!cb.hasHit() || !cb.collider) return false;
    hit.point = ToGlm(cb.point);
    glm::vec3 n = ToGlm(cb.normal);
    hit.normal = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0);
    // Fractions count along the shortened ray, so they scale by `reach`: with an infinite
    // `maxDistance`, a hit at 0.25 is 25000 away.
    hit.distance = cb.m_closestHitFraction * reach;
    hit.collider = cb.collider;
    hit.rigidbody = cb.collider->owner_;
    return true;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction triggers, const Rigidbody* ignore,
                           bool frontFacesOnly) {
    // A ray that cannot be cast takes nothing up.
    if (!Castable(origin, direction, maxDistance)) return false;
    impl_->SyncIfMoved();
    return impl_->CastRay(origin, direction, hit, maxDistance, mask, triggers, ignore, frontFacesOnly, nullptr);
}

// Casts several rays with one sync and, when they lie close together, one walk of the trees to
// gather candidates they all share. Each query gets its own result, and one that cannot be cast
// ends with `hitSomething` false.
void PhysicsWorld::Raycast(std::span<RayQuery> rays, LayerMask mask, QueryTriggerInteraction triggers,
                           const Rigidbody* ignore, bool frontFacesOnly) {
    impl_->SyncIfMoved();
    // The box round every ray's segment, as far as each would reach.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    int cast = 0;
    for (RayQuery& r : rays) {
        r.hitSomething = false;
        if (!Castable(r.origin, r.direction, r.maxDistance)) continue;
        // The same end point `CastRay` works out. The small margin added to the box when gathering
        // keeps rounding from putting an end outside it.
        glm::vec3 end = r.origin + r.direction / glm::length(r.direction) * std::min(r.maxDistance, kLongestRay);
        lo = glm::min(lo, glm::min(r.origin, end));
        hi = glm::max(hi, glm::max(r.origin, end));
        ++cast;
    }
    // Rays far apart, or a single one, walk the trees each on their own.
    bool together = cast > 1 && glm::all(glm::lessThanEqual(hi - lo, glm::vec3(200)));
    RayCandidates& nearby = impl_->batchCandidates;
    nearby.ready = false;
    if (together)
        GatherRayCandidates(lo - glm::vec3(0.01f), hi + glm::vec3(0.01f), mask, ignore, nearby,
                            triggers == QueryTriggerInteraction::Collide);
    for (RayQuery& r : rays)
        r.hitSomething = impl_->CastRay(r.origin, r.direction, r.hit, r.maxDistance, mask, triggers, ignore,
                                        frontFacesOnly, together ? &nearby : nullptr);
    // Only the buffer is kept for next time; the proxies in it may be gone by then, so they must
    // no longer count as gathered.
    nearby.ready = false;
}

}  // namespace vorn
