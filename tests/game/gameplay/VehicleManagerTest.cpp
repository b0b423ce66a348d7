// The player vehicle's events and effects: nitro, dead zones, hurdles, the finish.
#include <gtest/gtest.h>

#include "engine/physics/Collision.h"
#include "engine/physics/TrackBuilder.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/gameplay/AICarController.h"
#include "game/gameplay/AngleAdjuster.h"
#include "game/gameplay/GameplayFixture.h"

namespace vorn {
namespace {

using test::GameplayFixture;

// Drives the vehicle manager through its events by hand and looks at what they do to the car, the
// camera and the session. Play sets up a level, Manager gives the player's manager, and Zone makes
// a tagged collider that is passed straight to OnTriggerEnter or wrapped in a Collision, so no car
// has to be steered into anything. The outcome is read from the shared GameManager and SaveData as
// well as from the controller, which is why tests that loop over cases put such state back between
// passes.
class VehicleManagerTest : public GameplayFixture {};

struct BoostCase {
    const char* name;
    float speedAhead;  // in shares of the boost speed
    bool inSpiral;
    // Wheel colliders left in the manager's list; with three instead of four the boost does
    // nothing, even though the car stands on the ground.
    int wheels;
    float expected;  // forward speed after one boost step, in shares of the boost speed
    bool held = false;  // can-control cleared, as during the intro
    bool airborne = false;
    float climbing = 0;  // m/s along the car's up, kept by the boost
};

TEST_F(VehicleManagerTest, NitroPullsTowardTheBoostSpeedAheadOnTheGroundAndNeverAbove) {
    // One step closes 4 % of the gap to the boost speed: from rest to 0.04 of it, from 0.98 to
    // 0.98 + 0.02 × 0.04 = 0.9808. Above the boost speed the gap would be negative, and the speed
    // must stay as it is rather than be pulled down.
    const float k = 2 * 0.02f;  // the share of the gap taken per step
    const float boost = VehicleManager{}._BoostValue;
    ASSERT_GT(boost, 20);
    for (BoostCase c :
         {BoostCase{"from rest", 0, false, 4, k}, BoostCase{"near the top", 0.98f, false, 4, 0.98f + 0.02f * k},
          BoostCase{"at the boost speed", 1, false, 4, 1}, BoostCase{"above", 1.2f, false, 4, 1.2f},
          BoostCase{"in a spiral", 0.2f, true, 4, 0.2f}, BoostCase{"three wheels", 0.2f, false, 3, 0.2f},
          BoostCase{"held at the start", 0, false, 4, 0, true},
          BoostCase{"in the air", 0.5f, false, 4, 0.5f, false, true},
          BoostCase{"bouncing on its springs", 0.5f, false, 4, 0.5f + 0.5f * k, false, false, 0.5f}}) {
        SCOPED_TRACE(c.name);
        Play(2, 0);
        TrackBuilder ground("Ground");
        ground.Ground({5, 0, -3}, {200, 200});
        Frames(90);  // settled on its wheels
        VehicleManager& vm = *Manager();
        ASSERT_EQ(vm._Colliders.size(), 4u);
        Rigidbody& rb = *gc->activeCarRB;
        // Without gravity the car stays up there, and the two frames let the wheels notice that
        // they have lost the ground.
        if (c.airborne) {
            rb.useGravity = false;
            rb.SetPosition(rb.position() + glm::vec3(0, 20, 0));
            Frames(2);
        }
        for (auto& w : vm._Colliders) ASSERT_EQ(w->isGrounded(), !c.airborne);
        // Shortened only after the grounded check above, which has to cover all four wheels.
        vm._Colliders.resize(c.wheels);
        vm.inSpiral = c.inSpiral;
        vm._VehicleController->canControl = !c.held;
        glm::vec3 fwd = vm.transform().forward(), up = vm.transform().up();
        rb.SetVelocity(fwd * c.speedAhead * boost + up * c.climbing);
        // Called once and directly, with no frame after it, so that gravity, drag and the tyres
        // cannot blur the result of a single step.
        vm.AddVelocity();
        EXPECT_NEAR(glm::dot(rb.velocity(), fwd), c.expected * boost, 1e-3);
        EXPECT_NEAR(glm::dot(rb.velocity(), up), c.climbing, 1e-3);
        // What remains after taking out the forward and upward parts is sideways speed, and the
        // boost may add none.
        EXPECT_NEAR(glm::length(rb.velocity() - fwd * glm::dot(rb.velocity(), fwd) - up * glm::dot(rb.velocity(), up)),
                    0, 1e-3);
    }
}

TEST_F(VehicleManagerTest, AtFullSpeedNitroStillBlursShowsTheFlameAndWidensTheView) {
    Play(2, 0);
    VehicleManager& vm = *Manager();
    GameObject& flame = GameObject::Create("flame", &vm.transform());
    vm.nitroEffect = &flame;
    flame.SetActive(false);
    ASSERT_EQ(vm.cC_Camera.get(), chase.get());
    EXPECT_FALSE(chase->useFixedFieldOfView);
    gc->NitroDown();
    vm.transform().SetPosition({0, 0, 0});
    // Falling would add to the length of the velocity, which is compared with 55 below.
    gc->activeCarRB->useGravity = false;
    gc->activeCarRB->SetVelocity(vm.transform().forward() * 55.0f);
    Frames(2);
    EXPECT_EQ(gc->blurMat->GetFloat("_Size"), 0.5f);
    EXPECT_TRUE(flame.activeSelf());
    EXPECT_TRUE(chase->useFixedFieldOfView);
    EXPECT_EQ(chase->fixedFieldOfView, 90);
    EXPECT_LE(glm::length(gc->activeCarRB->velocity()), 55.01f);
    gc->NitroUp();
    Frames(2);
    EXPECT_EQ(gc->blurMat->GetFloat("_Size"), 0);
    EXPECT_FALSE(flame.activeSelf());
    EXPECT_FALSE(chase->useFixedFieldOfView);
}

TEST_F(VehicleManagerTest, TwoDeadZoneContactsBeforeTheReviveAreOneDeath) {
    // With chances left a death leads to a revive; with none it would end the level, and the
    // second death could not be reached.
    Play(2, 0, [](Gameplay_Level_Props& l, int) { l.survivalChances = 3; });
    VehicleManager& vm = *Manager();
    Collider& dead = Zone("DeadZone");
    vm.OnTriggerEnter(dead);
    vm.OnTriggerEnter(dead);
    EXPECT_EQ(gc->deadCount, 1);
    EXPECT_TRUE(GameManager::Instance().isFinished);
    // Just past the four seconds to the revive, which clears isDead and lets the next contact
    // count again.
    Advance(4.1);
    EXPECT_FALSE(vm.isDead);
    vm.OnTriggerEnter(dead);
    EXPECT_EQ(gc->deadCount, 2);
}

TEST_F(VehicleManagerTest, AHurdleParksThePlayerHighWithoutGravityAndCountsOneDeath) {
    Play(2, 0, [](Gameplay_Level_Props& l, int) { l.survivalChances = 3; });
    VehicleManager& vm = *Manager();
    // The collision is filled in by hand with the two fields set here; no physics contact takes
    // place.
    Collision hit;
    hit.collider = &Zone("Hurdle", {0, 0, 0}, false);
    hit.gameObject = &hit.collider->gameObject();
    vm.OnCollisionEnter(hit);
    vm.OnCollisionEnter(hit);
    EXPECT_EQ(gc->deadCount, 1);
    EXPECT_FALSE(gc->activeCarRB->useGravity);
    EXPECT_NEAR(vm.transform().position().y, 1000, 1e-3);
}

TEST_F(VehicleManagerTest, AComputerCarIsRespawnedAtItsDriversPoseAndNeverCountsAsADeath) {
    Play(2, 0);
    GameObject& ai = CarBuilder::Build(CarDesign{});
    ai.GetComponent<VehicleController>()->canControl = false;  // parked: only the manager acts
    auto* driver = ai.AddComponent<AICarController>();
    auto* vm = ai.AddComponent<VehicleManager>();
    vm->vehicleType = VehicleType::AI;
    Frame();
    // No link was set by the test: the manager has found the driver on its own object during the
    // frame.
    ASSERT_EQ(vm->_AICarController.get(), driver);
    // A checkpoint moves the driver's respawn pose to the checkpoint at the car's height + 1.
    // It faces along the road there (the gate's heading), not the way the car happened to point.
    ai.transform().SetPosition({3, 2, 10});
    ai.transform().SetEulerAngles({0, 60, 0});
    Collider& gate = Zone("CheckPoint", {4, 7, 11});
    gate.transform().SetEulerAngles({0, -30, 0});
    vm->OnTriggerEnter(gate);
    // Across the ground the pose is the gate's, in height it is the car's 2 + 1 = 3; the gate's
    // own 7 is not used.
    EXPECT_NEAR(glm::distance(driver->reSpawnPos, glm::vec3(4, 3, 11)), 0, 1e-3);
    // Compares the directions the two rotations face, because one heading can be written as
    // different angles, such as -30 and 330.
    EXPECT_NEAR(glm::dot(Transform::FromEuler(driver->reSpawnRot) * glm::vec3(0, 0, 1),
                         Transform::FromEuler({0, -30, 0}) * glm::vec3(0, 0, 1)),
                1, 1e-4);
    ai.transform().SetPosition({50, -20, 80});
    vm->OnTriggerEnter(Zone("DeadZone"));
    EXPECT_NEAR(glm::distance(ai.transform().position(), glm::vec3(4, 3, 11)), 0, 1e-3);
    EXPECT_FALSE(vm->isDead);
    // The driver's own pose (its last waypoint) is where a hurdle puts it back.
    driver->reSpawnPos = {7, 1, 20};
    driver->reSpawnRot = {0, 90, 0};
    Collision hit;
    hit.collider = &Zone("Hurdle", {0, 0, 0}, false);
    hit.gameObject = &hit.collider->gameObject();
    ai.transform().SetPosition({50, -20, 80});
    vm->OnCollisionEnter(hit);
    EXPECT_NEAR(glm::distance(ai.transform().position(), glm::vec3(7, 1, 20)), 0, 1e-3);
    // Position alone would not show that the driver's heading is taken over too, so the yaw is
    // compared as well.
    EXPECT_NEAR(ai.transform().eulerAngles().y, 90, 1e-2);
    EXPECT_EQ(gc->deadCount, 0);
    EXPECT_FALSE(GameManager::Instance().isFinished);
}

struct RankCase {
    int before;  // computer cars over the line first
    int rank;
    bool wins;
};

TEST_F(VehicleManagerTest, TheRaceIsWonOnlyByCrossingTheFinishFirst) {
    for (RankCase c : {RankCase{0, 1, true}, RankCase{2, 3, false}}) {
        SCOPED_TRACE(c.before);
        Play(3, 0);
        // Until the player crosses, playerRank holds the number of cars already home; crossing
        // adds one, so 2 becomes rank 3.
        GameManager::Instance().playerRank = c.before;
        VehicleManager& vm = *Manager();
        Collider& finish = Zone("Finish");
        GameObject& party = GameObject::Create("confetti", &finish.transform());
        party.SetActive(false);
        vm.OnTriggerEnter(finish);
        // Were it counted, the rank would go up once more, and a winner would end as second.
        vm.OnTriggerEnter(Zone("Finish"));  // a second finish reports nothing
        EXPECT_EQ(GameManager::Instance().playerRank, c.rank);
        EXPECT_TRUE(party.activeSelf());
        EXPECT_FALSE(finish.enabled());
        // The result panel comes up only after a short pause, which this outlasts.
        Advance(1.1);
        EXPECT_EQ(Shown(gc->gameplay_UI.levelCompletePanel), c.wins);
        EXPECT_EQ(Shown(gc->gameplay_UI.levelFailPanel), !c.wins);
        EXPECT_EQ(SaveData::Instance().Coins, c.wins ? 200 : 50);
        // The save record outlives the level, so the next case would otherwise start with these
        // coins.
        SaveData::Instance().Coins = 0;
    }
}

TEST_F(VehicleManagerTest, SpiralsLowerTheAssistsAndRestoreThem) {
    Play(2, 0);
    VehicleManager& vm = *Manager();
    auto* aligner = vm.gameObject().AddComponent<AngleAdjuster>();
    vm.angleAdjuster = aligner;
    vm.OnTriggerEnter(Zone("SpiralEnter"));
    EXPECT_TRUE(vm.inSpiral);
    EXPECT_FALSE(aligner->enabled());
    EXPECT_FLOAT_EQ(vm._VehicleController->steerHelperLinearVelStrength, 0.01f);
    EXPECT_FLOAT_EQ(vm._VehicleController->ABSThreshold, 0.1f);
    vm.OnTriggerEnter(Zone("SpiralExit"));
    EXPECT_FALSE(vm.inSpiral);
    EXPECT_TRUE(aligner->enabled());
    EXPECT_FLOAT_EQ(vm._VehicleController->steerHelperAngularVelStrength, 0.8f);
    EXPECT_FLOAT_EQ(vm._VehicleController->ABSThreshold, 0.5f);
    // A revive switches the alignment back on, even when the car died in a spiral.
    vm.OnTriggerEnter(Zone("SpiralEnter"));
    // Stands for the revive: the car is still marked as in the spiral here, and no SpiralExit has
    // come.
    vm.ResetValues();
    EXPECT_TRUE(aligner->enabled());
    EXPECT_FALSE(vm.inSpiral);
    Collider& pickup = Zone("Nitro");
    vm.OnTriggerEnter(pickup);
    EXPECT_FALSE(pickup.gameObject().activeSelf());
}

}  // namespace
}  // namespace vorn
