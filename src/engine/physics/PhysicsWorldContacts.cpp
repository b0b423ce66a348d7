// The physics world's contacts: the pairs touching after a step, compared with the step before, delivered as trigger and collision events.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace vorn {

// Finds the collider behind one side of a contact. An object that stands for a single collider
// answers directly; a body's object is looked up by the contact's child index in its compound
// list. With three colliders, index 2 gives the third, while -1 or 3 falls back to the first.
// Callers must accept null.
Collider* PhysicsWorld::Impl::Resolve(const btCollisionObject* o, int index) const {
    if (Collider* c = ColliderOf(o)) return c;
    if (Rigidbody* b = BodyOf(o)) {
        const auto& list = b->compoundColliders_;
        if (list.empty()) return nullptr;
        if (index >= 0 && index < static_cast<int>(list.size())) return list[static_cast<std::size_t>(index)];
        return list.front();  // null while a removed collider awaits the rebuild
    }
    return nullptr;
}

// Turns Bullet's manifolds into one Touch per pair of colliders, merging points from several
// manifolds or compound children. The result is sorted by key because DiffAndDeliver searches it
// by bisection.
void PhysicsWorld::Impl::CollectTouching(std::vector<Touch>& out) const {
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = const_cast<btCollisionDispatcher&>(dispatcher).getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // A manifold can hold points whose surfaces are still apart, so having points does not
            // by itself mean touching.
            if (pt.getDistance() > kTouching) continue;
            Collider* c0 = Resolve(o0, pt.m_index0);
            Collider* c1 = Resolve(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // Ordering the two by address gives a pair the same key whichever way round Bullet
            // lists its bodies. Everything stored from here on is from a's side, so a swapped pair
            // needs its normal, point and velocity turned round.
            bool swap = std::less<Collider*>()(c1, c0);
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            PairKey key{a, b};
            auto it = std::find_if(out.begin(), out.end(), [&](const Touch& t) { return t.key == key; });
            if (it == out.end()) {
                Touch t;
                t.key = key;
                // The key holds plain pointers for comparing; these references are what later show
                // that a collider has been freed.
                t.ra = a;
                t.rb = b;
                t.trigger = a->isTriggerInWorld_ || b->isTriggerInWorld_;
                out.push_back(std::move(t));
                // The push may have moved the vector's storage, so the iterator is taken again.
                it = out.end() - 1;
            }
            // Trigger pairs need no contact details, since their hooks receive only the other
            // collider.
            if (it->trigger) continue;
            // Bullet's normal points from body 1 toward body 0.
            glm::vec3 nOn0 = ToGlm(pt.m_normalWorldOnB);
            glm::vec3 nOnA = swap ? -nOn0 : nOn0;
            ContactPoint cp;
            cp.point = ToGlm(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
            cp.normal = nOnA;
            cp.separation = pt.getDistance();
            cp.thisCollider = a;
            cp.otherCollider = b;
            // The relative velocity is taken once per pair, at its first touching point.
            if (it->contacts.empty()) {
                // As before the step: after it the solver has already taken the blow.
                auto pointVelocity = [](const btCollisionObject* o, const btVector3& at) {
                    Rigidbody* body = BodyOf(o);
                    if (!body) return glm::vec3(0);
                    // A point's velocity is the body's plus spin cross offset: spinning at 2 rad/s
                    // about z, a point 1.5 m out along x adds 3 m/s along y. A side without a body
                    // counts as still.
                    glm::vec3 rel = ToGlm(at - body->body_->getCenterOfMassPosition());
                    return body->preStepVelocity_ + glm::cross(body->preStepAngular_, rel);
                };
                glm::vec3 v0 = pointVelocity(o0, pt.getPositionWorldOnA());
                glm::vec3 v1 = pointVelocity(o1, pt.getPositionWorldOnB());
                // Both branches give the other side's velocity minus a's own.
                it->relativeVelocity = swap ? v0 - v1 : v1 - v0;
            }
            // Sums the normal impulses over the pair's points; friction is not included.
            it->impulseOnA += nOnA * pt.getAppliedImpulse();
            it->contacts.push_back(cp);
        }
    }
    std::sort(out.begin(), out.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
}

// Compares this step's pairs with the last step's, stores the new set, then runs the hooks.
// Expects `now` sorted by key, as CollectTouching leaves it.
void PhysicsWorld::Impl::DiffAndDeliver(std::vector<Touch> now) {
    auto registered = [&](Collider* c) { return c->world_ == &owner; };
    // Pairs of the last step whose colliders were freed since end without a report.
    std::vector<Touch> before = std::move(touching);
    // Must come before the loop below, which follows the key's plain pointers. Removing this way
    // keeps the order, so `before` can still be bisected.
    before.erase(std::remove_if(before.begin(), before.end(), [](const Touch& t) { return !t.ra || !t.rb; }),
                 before.end());

    std::vector<PendingEvent> events;
    std::vector<Touch> kept;
    for (auto& t : before) {
        bool still =
            std::binary_search(now.begin(), now.end(), t, [](const Touch& x, const Touch& y) { return x.key < y.key; });
        if (still) continue;
        // A sleeping body makes no contacts, but it has not left.
        Collider* a = t.key.a;
        Collider* b = t.key.b;
        // Only a collider that is part of its body's own object is judged by that body's sleep;
        // one with a separate object is not.
        auto asleep = [](Collider* c) { return c->owner_ && !c->object_ && !c->owner_->body_->isActive(); };
        if (registered(a) && registered(b) && (asleep(a) || asleep(b))) {
            kept.push_back(t);
            continue;
        }
        // A collision pair that ends is dropped silently; only triggers report an exit.
        if (t.trigger) events.push_back({EventKind::TriggerExit, t});
    }
    for (auto& t : now) {
        bool was = std::binary_search(before.begin(), before.end(), t,
                                      [](const Touch& x, const Touch& y) { return x.key < y.key; });
        if (was) continue;
        events.push_back({t.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, t});
    }
    // Kept pairs join the stored set, so waking up still in contact is not reported as a new
    // enter. They go in after the search for new pairs, which needs `now` sorted.
    for (auto& t : kept) now.push_back(std::move(t));
    std::sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    touching = std::move(now);

    // Ends first, so that leaving one zone and entering the next leaves the state of the next.
    std::stable_sort(events.begin(), events.end(), [](const PendingEvent& x, const PendingEvent& y) {
        // True sorts before false here, and the stable sort keeps key order within each group:
        // enter P, exit Q, enter R becomes exit Q, enter P, enter R.
        return (x.kind == EventKind::TriggerExit) > (y.kind == EventKind::TriggerExit);
    });
    before.clear();
    // Hands the emptied vector back so that its storage can be used again.
    spareTouches = std::move(before);
    // Hooks run last, once `touching` is complete, because they may destroy colliders or change
    // the world.
    for (auto& e : events) Deliver(e);
}

void PhysicsWorld::Impl::Deliver(const PendingEvent& e) {
    Collider* a = e.touch.ra.get();
    Collider* b = e.touch.rb.get();
    if (!a || !b) return;
    DeliverTo(*a, *b, e.kind, e.touch, true);
    // The first side's hooks may have destroyed either collider, so both are checked again.
    if (e.touch.ra && e.touch.rb) DeliverTo(*b, *a, e.kind, e.touch, false);
}

void PhysicsWorld::Impl::DeliverTo(Collider& self, Collider& other, EventKind kind, const Touch& t, bool selfIsA) {
    std::vector<Ref<GameObject>> targets{Ref<GameObject>(&self.gameObject())};
    // A collider on a child object reports to that object first, then to the body's object; when
    // they are the same it is told once.
    if (Rigidbody* body = self.owner_; body && &body->gameObject() != &self.gameObject())
        targets.emplace_back(&body->gameObject());

    Collision collision;
    if (kind == EventKind::CollisionEnter) {
        collision.collider = &other;
        collision.rigidbody = other.owner_;
        collision.gameObject = &other.gameObject();
        collision.transform = other.owner_ ? &other.owner_->transform() : &other.transform();
        collision.relativeVelocity = selfIsA ? t.relativeVelocity : -t.relativeVelocity;
        collision.impulse = selfIsA ? t.impulseOnA : -t.impulseOnA;
        // Copied by value, so turning the contact round for b leaves the stored touch as it was.
        for (ContactPoint cp : t.contacts) {
            if (!selfIsA) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
            collision.contacts.push_back(cp);
        }
    }
    Ref<Collider> otherRef(&other);
    for (auto& target : targets) {
        if (!target || !target->activeInHierarchy() || target->IsMarkedForDestroy()) continue;
        // The behaviours are listed before any hook runs, since a hook may add or remove
        // components while the loop is going.
        std::vector<Ref<Behaviour>> behaviours;
        for (auto& comp : target->components())
            if (auto* bh = dynamic_cast<Behaviour*>(comp.get())) behaviours.emplace_back(bh);
        for (auto& rb : behaviours) {
            Behaviour* bh = rb.get();
            if (!bh || !otherRef || !bh->enabled() || !bh->awakened() || bh->IsMarkedForDestroy()) continue;
            // An earlier hook may have switched the whole object off, which ends delivery to the
            // rest of its behaviours.
            if (!bh->gameObject().activeInHierarchy()) break;
            const char* hook = kind == EventKind::TriggerEnter ? "OnTriggerEnter"
                : kind == EventKind::TriggerExit               ? "OnTriggerExit"
                                                               : "OnCollisionEnter";
            // An exception is logged and goes no further, so one failing hook does not keep the
            // event from the others.
            try {
                if (kind == EventKind::TriggerEnter)
                    bh->OnTriggerEnter(other);
                else if (kind == EventKind::TriggerExit)
                    bh->OnTriggerExit(other);
                else
                    bh->OnCollisionEnter(collision);
            } catch (const std::exception& ex) {
                log.Error(std::string(hook) + " of " + bh->gameObject().name + " failed: " + ex.what());
            } catch (...) {
                log.Error(std::string(hook) + " of " + bh->gameObject().name + " failed");
            }
        }
    }
}

}  // namespace vorn
