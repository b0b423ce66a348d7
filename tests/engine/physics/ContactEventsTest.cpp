// Trigger begin/end and collision begin, delivered to behaviours after each step.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

// Records what its object is told, in order of delivery. Triggers are noted by the name of the
// other collider's object, collisions by the tag of the other object, so the expected strings
// differ in kind.
struct ContactLog : Behaviour {
    std::vector<std::string> events;
    std::vector<std::uint64_t> steps;
    Collision last;
    // Both lists grow together, so steps[i] is the step count at which events[i] arrived.
    void Note(const std::string& what) {
        events.push_back(what);
        steps.push_back(Engine::Current().physics().stepCount());
    }
    void OnTriggerEnter(Collider& other) override { Note("enter:" + other.gameObject().name); }
    void OnTriggerExit(Collider& other) override { Note("exit:" + other.gameObject().name); }
    void OnCollisionEnter(Collision& c) override {
        Note("hit:" + c.gameObject->tag);
        // Kept as a copy so that a test can look at the contact after the hook has returned.
        last = c;
    }
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(events.begin(), events.end(), what));
    }
};

// Flyer and Zone each point their log member at the newest object they made; a test that needs an
// earlier log must keep its own pointer.
class ContactEventsTest : public test::SceneFixture {
protected:
    // A body flying along +z without gravity, its collider on a child, its log on the root.
    Rigidbody* Flyer(const glm::vec3& at, float speed) {
        auto& root = GameObject::Create("car");
        root.transform().SetPosition(at);
        auto* rb = root.AddComponent<Rigidbody>();
        rb->useGravity = false;
        auto& body = GameObject::Create("carBody", &root.transform());
        body.AddComponent<BoxCollider>()->size = {1, 1, 2};
        rb->SetVelocity({0, 0, speed});
        carLog = root.AddComponent<ContactLog>();
        return rb;
    }
    // A static trigger cube reaching 2 units from its centre on each axis.
    GameObject& Zone(const glm::vec3& at, const char* tag) {
        auto& o = GameObject::Create("zone");
        o.tag = tag;
        o.transform().SetPosition(at);
        auto* c = o.AddComponent<BoxCollider>();
        c->size = {4, 4, 4};
        c->isTrigger = true;
        zoneLog = o.AddComponent<ContactLog>();
        return o;
    }
    ContactLog* carLog = nullptr;
    ContactLog* zoneLog = nullptr;
};

TEST_F(ContactEventsTest, DrivingThroughATriggerOnceReportsOneBeginAndOneEnd) {
    Zone({0, 0, 10}, "CheckPoint");
    Flyer({0, 0, 0}, 10);
    // The car's nose starts at z = 1 and the zone's near face is at 8, so 7 units at speed 10 take
    // 0.7 s. The tail starts at -1 and clears the far face at 12 after 13 units.
    Advance(3);  // in at ~0.7 s, out at ~1.3 s: dozens of steps inside
    EXPECT_EQ(carLog->events, (std::vector<std::string>{"enter:zone", "exit:zone"}));
    // The zone is told the child that carries the collider, not the root that carries the body.
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:carBody", "exit:carBody"}));
    ASSERT_EQ(carLog->steps.size(), 2u);
    // About 0.6 s inside at 0.02 s a step is some 30 steps, so an end reported soon after the
    // begin would fail here.
    EXPECT_GT(carLog->steps[1] - carLog->steps[0], 20u);
}

TEST_F(ContactEventsTest, ATriggerOnATheBodyReportsZonesItPassesToo) {
    // A trigger riding on a body (a pickup magnet), against a static box.
    auto& wall = GameObject::Create("wallPiece");
    wall.transform().SetPosition({0, 0, 10});
    wall.AddComponent<BoxCollider>()->size = {4, 4, 1};
    Rigidbody* rb = Flyer({0, 0, 0}, 10);
    auto& sensor = GameObject::Create("sensor", &rb->transform());
    sensor.transform().SetLocalPosition({0, 3, 0});
    auto* s = sensor.AddComponent<SphereCollider>();
    s->isTrigger = true;
    s->radius = 0.5f;
    // The zone's underside is at y = 1, above the car box's top at 0.5, so only the sensor riding
    // at y = 3 can touch it.
    auto& zone = Zone({0, 3, 20}, "Nitro");
    (void)zone;
    rb->SetVelocity({0, 0, 0});
    // Starts past the wall, whose far face is at 10.5, so the flight to the zone is unobstructed.
    rb->SetPosition({0, 0, 14});
    rb->SetVelocity({0, 0, 10});
    Advance(1);
    EXPECT_EQ(carLog->Count("enter:zone"), 1);  // the sensor, reported to the body's object
    EXPECT_EQ(zoneLog->Count("enter:sensor"), 1);
}

TEST_F(ContactEventsTest, HittingATaggedWallReportsTheTagOncePerContact) {
    auto& wall = GameObject::Create("wall");
    wall.tag = "Hurdle";
    wall.transform().SetPosition({0, 0, 10});
    wall.AddComponent<BoxCollider>()->size = {6, 6, 1};
    wall.AddComponent<ContactLog>();
    Flyer({0, 0, 0}, 10);
    Advance(2);  // the box face against the wall: several contact points, one report
    ASSERT_EQ(carLog->events, (std::vector<std::string>{"hit:Hurdle"}));
    EXPECT_EQ(carLog->last.gameObject, &wall);
    EXPECT_TRUE(carLog->last.CompareTag("Hurdle"));
    EXPECT_FALSE(carLog->last.contacts.empty());
    EXPECT_NEAR(carLog->last.contacts.front().normal.z, -1, 0.05);  // pushes the car back
    // Velocity of the other side minus the receiver's own: 0 - 10 for a wall standing still.
    EXPECT_NEAR(carLog->last.relativeVelocity.z, -10, 0.5);
    // The wall hears of the same contact from its side; the car's objects were given no tag, so
    // the default one is reported.
    EXPECT_EQ(wall.GetComponent<ContactLog>()->events, (std::vector<std::string>{"hit:Untagged"}));
}

TEST_F(ContactEventsTest, LeavingByDeactivationEndsThePairForTheSideThatRemains) {
    auto& zone = Zone({0, 0, 0}, "Untagged");
    Rigidbody* rb = Flyer({0, 0, 0}, 0);
    Advance(0.1);
    ASSERT_EQ(carLog->events, (std::vector<std::string>{"enter:zone"}));
    zone.SetActive(false);
    Advance(0.1);
    EXPECT_EQ(carLog->events, (std::vector<std::string>{"enter:zone", "exit:zone"}));
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:carBody"}));  // inactive: told nothing
    // Coming back forms a new pair, so the car gets a second begin although neither object moved.
    zone.SetActive(true);
    Advance(0.1);
    EXPECT_EQ(carLog->Count("enter:zone"), 2);
    (void)rb;
}

TEST_F(ContactEventsTest, DisabledBehavioursHearNothingAndAThrowingHookIsLogged) {
    struct Thrower : Behaviour {
        // The exception must stop at the delivery code: it is logged with the hook and object
        // name, and the car's log still gets its event.
        void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
    };
    auto& zone = Zone({0, 0, 0}, "Untagged");
    zone.AddComponent<Thrower>();
    zoneLog->SetEnabled(false);
    Flyer({0, 0, 0}, 0);
    Advance(0.1);
    EXPECT_TRUE(zoneLog->events.empty());
    EXPECT_TRUE(LogHas("OnTriggerEnter of zone failed: boom"));
    EXPECT_EQ(carLog->Count("enter:zone"), 1);  // the other side still heard it
}

TEST_F(ContactEventsTest, SlowMotionRunsFewerStepsOfTheSameLength) {
    PhysicsWorld& world = engine.physics();
    // Counts the steps run during one second of unscaled time at the given scale.
    auto steps = [&](double scale) {
        engine.time.SetTimeScaleValue(scale);
        auto before = world.stepCount();
        Advance(1);
        return static_cast<int>(world.stepCount() - before);
    };
    int normal = steps(1);
    // One second holds 50 steps of 0.02 s, and at scale 0.2 only 10. The margin of one allows for
    // time left over between steps.
    EXPECT_NEAR(normal, 50, 1);
    EXPECT_FLOAT_EQ(world.lastStepLength(), 0.02f);
    int slow = steps(0.2);
    EXPECT_NEAR(slow, 10, 1);
    EXPECT_FLOAT_EQ(world.lastStepLength(), 0.02f);
    // At scale 0 no game time passes, so no step may run.
    EXPECT_EQ(steps(0), 0);

    // A ball falls the same path in slow motion, only later.
    auto& o = GameObject::Create("ball");
    o.transform().SetPosition({0, 100, 0});
    o.AddComponent<SphereCollider>();
    auto* rb = o.AddComponent<Rigidbody>();
    engine.time.SetTimeScaleValue(0.2);
    // 5 s at scale 0.2 is 1 s of game time, the same fall as the second run at full speed.
    Advance(5);
    float slowY = o.transform().position().y;
    o.transform().SetPosition({0, 100, 0});
    // The speed gained in the first fall must be cleared, or the second would start already moving
    // and end lower.
    rb->SetVelocity({0, 0, 0});
    engine.time.SetTimeScaleValue(1);
    Advance(1);
    EXPECT_NEAR(o.transform().position().y, slowY, 0.3);
}

}  // namespace
}  // namespace vorn
