// Level props: the airborne attitude correction, flying paths, trigger-shown props, dead zones,
// vehicle lights and the random pick of a group.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"
#include "engine/vehicle/VehicleLight.h"
#include "game/core/GameManager.h"
#include "game/gameplay/AngleAdjuster.h"
#include "game/gameplay/AnimationManager.h"
#include "game/gameplay/HurdleDisabler.h"
#include "game/gameplay/LightManager.h"
#include "game/gameplay/RandomActivate.h"
#include "game/gameplay/TriggerAnimations.h"
#include "game/presentation/MRS_Manager.h"
#include "support/DrivingFixture.h"

namespace vorn {
namespace {

class LevelPropsTest : public test::DrivingFixture {
protected:
    // isFinished lives in the shared GameManager and stops AngleAdjuster, so a value left by
    // another test would change the results here.
    void SetUp() override { GameManager::Instance().isFinished = false; }
    void TearDown() override {
        GameManager::Instance().isFinished = false;
        DrivingFixture::TearDown();
    }
    // A floating body (no gravity) with an AngleAdjuster, `height` above the ground at y = 0.
    AngleAdjuster& Floating(float height, float x = 0) {
        GameObject& o = GameObject::Create("Vehicle");
        o.transform().SetPosition({x, height, 0});
        // The body sits above the origin, as a car's does above its wheels.
        auto* box = o.AddComponent<BoxCollider>();
        // With the centre at 0.8 and a height of 0.5, the box spans 0.55 to 1.05 above the origin.
        box->size = {1, 0.5f, 2};
        box->center = {0, 0.8f, 0};
        auto* rb = o.AddComponent<Rigidbody>();
        // Without gravity the body keeps the height the test gave it, so the distance to the
        // ground is known exactly.
        rb->useGravity = false;
        return *o.AddComponent<AngleAdjuster>();
    }
    GameObject& Body(const std::string& name, const std::string& tag, const glm::vec3& at) {
        GameObject& o = GameObject::Create(name);
        o.tag = tag;
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>();
        // A moving body is needed for the trigger zones to notice the object; without gravity it
        // stays where it was put.
        o.AddComponent<Rigidbody>()->useGravity = false;
        return o;
    }
};

TEST_F(LevelPropsTest, AngleAdjusterSeesTheRoadItsOriginSinksInto) {
    // A road deck high over solid ground; the car's origin 0.2 below the deck's top, as when its
    // springs compress. It is on the road, not 10 m up in the air.
    Flat(200);
    track.Ground({0, 10, 0}, {20, 20});
    // The origin is at 9.8 and the deck's top at 10, so a search that began at the origin and went
    // down would miss the deck and find the ground 9.8 below.
    AngleAdjuster& a = Floating(9.8f);
    // Far beyond the initial delay: were the car taken for airborne, this frame would freeze its
    // rotation. On the road the timer goes back to 0 instead.
    a.delayBefore = 5;
    Frame();
    EXPECT_EQ(a.delayBefore, 0);
    EXPECT_EQ(a._Rigid->constraints, unsigned(kFreezeNone));
}

TEST_F(LevelPropsTest, AngleAdjusterCountsAsAirborneFromTheSafeDistance) {
    Flat(200);
    struct Case {
        float height;
        float x;
        bool airborne;
    };
    // 1.4 is just under the safe distance and 1.5 exactly on it, which already counts as airborne.
    // The third body is far outside the flat ground: with nothing below it, it does not count as
    // airborne, however high it is.
    for (Case c : {Case{1.4f, 0, false}, Case{1.5f, 0, true}, Case{50, 5000, false}}) {
        SCOPED_TRACE(c.height);
        AngleAdjuster& a = Floating(c.height, c.x);
        a.delayBefore = 5;  // would be correcting if airborne
        Frame();
        // The timer grows only while airborne, so a value above the 5 set here tells the cases
        // apart.
        EXPECT_EQ(a.delayBefore > 5, c.airborne);
        EXPECT_EQ(a._Rigid->constraints, c.airborne ? unsigned(kFreezeRotation) : unsigned(kFreezeNone));
        if (c.airborne) {
            EXPECT_NEAR(a.groundDistance, 1.5f, 1e-3);
        }
        // The frame lets the removal finish before the next case puts its body in the same place.
        Destroy(&a.gameObject());
        Frame();
    }
}

TEST_F(LevelPropsTest, AngleAdjusterWaitsForTheInitialDelay) {
    Flat(200);
    struct Case {
        float airborneFor;
        bool corrects;
    };
    // One frame from 0.9 must not start the correction and one from 1.0 must, which places the
    // initial delay between them.
    for (Case c : {Case{0.9f, false}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.airborneFor);
        AngleAdjuster& a = Floating(10);
        Frame();  // Start made the direction carrier
        ASSERT_TRUE(a.carDirection);
        EXPECT_EQ(a.carDirection->name, "CarDirection");
        // Written straight into the timer, after the first frame, to save waiting out the time in
        // the air.
        a.delayBefore = c.airborneFor;
        Frame();
        EXPECT_EQ(a._Rigid->constraints != kFreezeNone, c.corrects);
        Destroy(&a.gameObject());
        Frame();
    }
}

TEST_F(LevelPropsTest, AngleAdjusterAimsTwoDegreesNoseDownWithNoRollOverFlatGround) {
    Flat(200);
    AngleAdjuster& a = Floating(10);
    // Pitch and roll are both wrong on purpose and must be replaced, while the heading of 30 must
    // be kept.
    a.gameObject().transform().SetRotation(Transform::FromEuler({-20, 30, 15}));
    a.delayBefore = 1;
    Frame();
    glm::vec3 target = Transform::ToEuler(a.targetRotation);
    EXPECT_NEAR(target.x, 2, 0.1);
    EXPECT_NEAR(target.y, 30, 0.1);
    // Angles come back as 0 to 360, so a tiny negative roll reads as nearly 360. Taking the
    // smaller of z and 360 - z turns 359.95 into 0.05.
    EXPECT_NEAR(std::min(target.z, 360 - target.z), 0, 0.1);
    Advance(3);
    glm::vec3 now = a.transform().eulerAngles();
    EXPECT_NEAR(now.x, 2, 0.3);
    EXPECT_NEAR(now.y, 30, 2);  // the blend may swing the heading a little on the way
    EXPECT_NEAR(std::min(now.z, 360 - now.z), 0, 0.3);
}

TEST_F(LevelPropsTest, AngleAdjusterRestsWhenTheLevelIsFinishedOrTheCarrierIsGone) {
    Flat(200);
    AngleAdjuster& a = Floating(10);
    Frame();
    GameManager::Instance().isFinished = true;
    // An airborne body would count on from 3, so an unchanged value shows that the update was
    // skipped.
    a.delayBefore = 3;
    Frame();
    EXPECT_EQ(a.delayBefore, 3);
    GameManager::Instance().isFinished = false;
    Destroy(a.carDirection.get());
    Frame();
    // Read after the frame that follows the removal, so that only frames without the carrier are
    // compared.
    float before = a.delayBefore;
    Frames(2);
    EXPECT_EQ(a.delayBefore, before);
}

TEST_F(LevelPropsTest, AngleAdjusterRunsInTheChosenUpdate) {
    Flat(200);
    for (UpdateMode mode : {UpdateMode::perFrame, UpdateMode::perPhysicsStep, UpdateMode::afterFrame}) {
        SCOPED_TRACE(static_cast<int>(mode));
        AngleAdjuster& a = Floating(10);
        a.updateMode = mode;
        Advance(0.5);
        // Half a second in the air must add up to 0.5 in each mode. Counting in two updates at
        // once would give about 1; the tolerance leaves room for a frame or physics step at either
        // end.
        EXPECT_NEAR(a.delayBefore, 0.5, 0.03);
        Destroy(&a.gameObject());
        Frame();
    }
}

TEST_F(LevelPropsTest, AnimationManagerFliesItsTargetAlongThePath) {
    struct Case {
        AnimType type;
        double half;  // seconds for half a pass; 0: stays still
    };
    // Half a pass of 7.5 s means a full pass of 15 s for the plane, and 20 s for the birds.
    for (Case c : {Case{AnimType::FlyPlane, 7.5}, Case{AnimType::FlyBirds, 10}, Case{AnimType::FlyBalloon, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        GameObject& prop = GameObject::Create("Prop");
        GameObject& plane = GameObject::Create("Plane");
        GameObject& path = GameObject::Create("Path", &prop.transform());
        path.AddComponent<TweenPath>()->nodes = {{0, 50, 0}, {100, 50, 0}};
        auto* am = prop.AddComponent<AnimationManager>();
        am->animType = c.type;
        am->_Target = &plane;
        Frame();
        if (c.half == 0) {
            Advance(5);
            EXPECT_FALSE(Tween::IsTweening(&plane));
            // Still at the origin, so it was not even moved to the path's first node, which is 50
            // up.
            EXPECT_EQ(plane.transform().position(), glm::vec3(0));
        } else {
            EXPECT_TRUE(Tween::IsTweening(&plane, TweenKind::MovePath));
            Advance(c.half);
            EXPECT_NEAR(plane.transform().position().x, 50, 1);
            // For the plane this makes 7.5 + 11.25 = 18.75 s, which is 3.75 s into the second
            // pass: a quarter of the way, so x is 25. The birds reach the same point after 25 s.
            Advance(c.half * 1.5);  // round again from the first node
            EXPECT_NEAR(plane.transform().position().x, 25, 1);
            EXPECT_NEAR(plane.transform().forward().x, 1, 0.01);  // facing the way it flies
        }
        Destroy(&prop);
        Destroy(&plane);
        Frame();
    }
}

TEST_F(LevelPropsTest, AnimationManagerWithoutAPathOrTargetDoesNothing) {
    GameObject& prop = GameObject::Create("Prop");
    prop.AddComponent<AnimationManager>();
    Frames(3);
    // The component's own object must not be moved in place of the missing target.
    EXPECT_FALSE(Tween::IsTweening(&prop));
}

TEST_F(LevelPropsTest, TriggerAnimationsShowsThePropWhenThePlayerDrivesIn) {
    GameObject& prop = GameObject::Create("Prop");
    auto* mrs = prop.AddComponent<MRS_Manager>();
    GameObject& zone = GameObject::Create("Zone");
    auto* box = zone.AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {4, 4, 4};
    zone.AddComponent<TriggerAnimations>()->mRS_Manager = mrs;
    Frame();
    // The prop is visible when created; it is hidden during the first frame, and its manager
    // disabled with it.
    EXPECT_FALSE(prop.activeSelf());
    EXPECT_FALSE(mrs->enabled());
    // Overlaps the zone just as the player will, so only the tag differs between the two visits.
    GameObject& other = Body("Other", "Untagged", {0, 0, 0});
    Frames(3);
    EXPECT_FALSE(prop.activeSelf());
    Destroy(&other);
    Body("Player", "Player", {0, 0, 0});
    Frames(3);
    EXPECT_TRUE(prop.activeSelf());
    // Both were switched off, so showing the object alone would leave its manager disabled.
    EXPECT_TRUE(mrs->enabled());
}

TEST_F(LevelPropsTest, HurdleDisablerRemovesAnObstacleInADeadZoneOnly) {
    for (const char* tag : {"DeadZone", "Untagged"}) {
        SCOPED_TRACE(tag);
        GameObject& zone = GameObject::Create("Zone");
        zone.tag = tag;
        auto* box = zone.AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {4, 4, 4};
        GameObject& hurdle = Body("Hurdle", "Untagged", {0, 0, 0});
        hurdle.AddComponent<HurdleDisabler>();
        Frames(3);
        // The obstacle is deactivated and not destroyed, which is why its flag can still be read
        // here.
        EXPECT_EQ(hurdle.activeSelf(), std::string(tag) != "DeadZone");
        Destroy(&zone);
        Destroy(&hurdle);
        Frame();
    }
}

TEST_F(LevelPropsTest, LightManagerSwitchesTheHeadlightsOnAFifthOfASecondAfterEnabling) {
    Flat(200);
    VehicleController& vc = Car();
    // Set on first, so that the check below shows the lights being switched off as the component
    // is added, before any frame has run.
    vc.lowBeamHeadLightsOn = true;
    auto* lm = vc.gameObject().AddComponent<LightManager>();
    lm->frontLigthIntensity = 3;
    lm->backLightIntensity = 1.5f;
    for (VehicleLight* l : vc.lights()) {
        if (l->lightType == VehicleLightType::HeadLight)
            lm->forntlights.push_back(l);
        else
            lm->backlights.push_back(l);
    }
    lm->forntlights.push_back(nullptr);  // a slot the designer left empty
    EXPECT_EQ(lm->carController.get(), &vc);
    EXPECT_FALSE(vc.lowBeamHeadLightsOn);
    Advance(0.15);
    EXPECT_FALSE(vc.lowBeamHeadLightsOn);
    // 0.25 s in total, past the fifth of a second that 0.15 s had not reached.
    Advance(0.1);
    EXPECT_TRUE(vc.lowBeamHeadLightsOn);
    // The field reads 2 although the lights came on within 0.25 s, so it is not the wait in
    // seconds.
    EXPECT_EQ(lm->lightDelay, 2);
    for (auto& l : lm->forntlights)
        if (l) {
            EXPECT_EQ(l->frontLightIntensity, 3);
        }
    for (auto& l : lm->backlights) EXPECT_EQ(l->backLightIntensity, 1.5f);
    // Enabled again: off, then on again after the delay.
    vc.gameObject().SetActive(false);
    vc.gameObject().SetActive(true);
    // No frame has run since the object was enabled, so switching off is immediate and only
    // switching on waits.
    EXPECT_FALSE(vc.lowBeamHeadLightsOn);
    Advance(0.25);
    EXPECT_TRUE(vc.lowBeamHeadLightsOn);
}

TEST_F(LevelPropsTest, RandomActivateLeavesExactlyOneShown) {
    GameObject& holder = GameObject::Create("Buttons");
    // Inactive before the component is added, so the pick first runs when the holder is shown,
    // with the list already filled.
    holder.SetActive(false);
    auto* ra = holder.AddComponent<RandomActivate>();
    std::vector<GameObject*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(&GameObject::Create("Button" + std::to_string(i), &holder.transform()));
        ra->btnsList.push_back(items.back());
    }
    // The pick is random, so several rounds are needed: an item left on from an earlier round
    // would only show up as a count of 2 when another one is picked.
    for (int round = 0; round < 5; ++round) {
        holder.SetActive(true);
        int shown = 0;
        for (auto* o : items) shown += o->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1);
        holder.SetActive(false);
    }
    GameObject& empty = GameObject::Create("Empty");
    empty.AddComponent<RandomActivate>();  // nothing to show: nothing happens
    Frame();
}

}  // namespace
}  // namespace vorn
