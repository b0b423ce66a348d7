// What the player sees while driving the first GT level: after the intro's GO the chase camera is
// behind the car looking along the road, and through the level's camera-angle zone the road two
// seconds ahead stays in view above the car whenever the car is on its wheels.
#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/AnalyticsBridge.h"
#include "game/core/GameManager.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/CameraAngleChanger.h"
#include "game/gameplay/RacingLine.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameplayCameras.h"
#include "game/scenes/IntroCue.h"
#include "support/GameFixture.h"
#include "support/RoadAheadView.h"

namespace vorn {
namespace {

class DrivingView : public test::GameFixture {
protected:
    void SetUp() override {
        RegisterGameScenes(engine);
        Build("Boot", [] { GameObject::Create("AnalyticsBridge").AddComponent<AnalyticsBridge>(); });
        MakeAnalyticsReady();
        GameManager& gm = GameManager::Instance();
        gm.currentMode = 0;
        gm.selectedLevel = 0;
        gm.selectedPlayer = 0;
        ASSERT_TRUE(engine.scenes.LoadNow("MyGamePlayGT"));
        gc = FindObjectOfType<Vorn_GameController>();
        ASSERT_NE(gc, nullptr);
        for (int i = 0; i < 30 && !gc->activeCar; ++i) Frame();
        ASSERT_TRUE(gc->activeCar);
        car = gc->activeCar->GetComponent<VehicleController>();
        chase = FindObjectOfType<ChaseCamera>();
        line = FindObjectOfType<RacingLine>();
        cue = FindObjectOfType<IntroCue>();
        ASSERT_TRUE(car && chase && line && cue);
    }
    // The camera drawn last, on top of the others: what the player sees.
    static Camera* Seen() {
        auto all = Camera::AllCameras();
        return all.empty() ? nullptr : all.back();
    }
    // The road's centre two seconds of travel ahead of the car, at its speed (at least 20 units: the road past the bonnet).
    glm::vec3 TwoSecondsAhead(int& at) {
        at = line->Nearest(car->transform().position(), std::max(0, at - 5), 40);
        float ahead = std::max(20.0f, car->speed() / 3.6f * 2);
        return line->points[static_cast<std::size_t>(line->Ahead(at, ahead))].position;
    }

    Vorn_GameController* gc = nullptr;
    VehicleController* car = nullptr;
    ChaseCamera* chase = nullptr;
    RacingLine* line = nullptr;
    IntroCue* cue = nullptr;
};

TEST_F(DrivingView, AfterGoTheCameraIsBehindTheCarLookingAlongTheRoad) {
    // The whole intro, to its GO.
    double began = Now();
    while (!cue->handedOver() && Now() - began < GameplayCameras::kGoTime + 3) Frame();
    ASSERT_TRUE(cue->handedOver());
    Frame();
    ASSERT_EQ(Seen(), chase->camera());
    glm::vec3 off = car->transform().InverseTransformPoint(chase->camera()->transform().position());
    EXPECT_LT(off.z, -5);
    EXPECT_NEAR(off.x, 0, 0.5f);
    int at = 0;
    test::RoadAheadView view = test::SeeRoadAhead(*chase->camera(), *car, TwoSecondsAhead(at));
    EXPECT_TRUE(view.inFrame) << view.Describe();
    EXPECT_TRUE(view.aboveCar) << view.Describe();
    // And as it drives off, still from behind.
    engine.input.SetKey("up", true);
    Advance(1.5);
    off = car->transform().InverseTransformPoint(chase->camera()->transform().position());
    EXPECT_LT(off.z, -5);
    EXPECT_NEAR(off.x, 0, 1);
}

// A script's `drive autopilot` hands the car to the autopilot, which takes it off the player's
// inputs: the camera must still follow it, not stay where the player left it.
TEST_F(DrivingView, TheCameraFollowsTheCarWhenTheAutopilotDrivesIt) {
    double began = Now();
    while (!cue->handedOver() && Now() - began < GameplayCameras::kGoTime + 3) Frame();
    ASSERT_TRUE(cue->handedOver());
    car->gameObject().AddComponent<Autopilot>();
    Advance(4);
    ASSERT_GT(car->speed(), 30);
    glm::vec3 off = car->transform().InverseTransformPoint(chase->camera()->transform().position());
    EXPECT_LT(off.z, -3) << glm::to_string(off);
    EXPECT_LT(glm::length(off), 20) << glm::to_string(off);
}

// Each of the zone's poses in turn (the zone picks one at random).
class DrivingViewInAZone : public DrivingView, public ::testing::WithParamInterface<int> {};

TEST_P(DrivingViewInAZone, ThroughTheCameraZoneTheRoadAheadStaysInViewOnTheWheels) {
    for (int i = 0; i < 30 && !cue->introStarted(); ++i) Frame();
    Frames(2);
    cue->Skip();
    auto* zone = FindObjectOfType<CameraAngleChanger>();
    ASSERT_NE(zone, nullptr);
    ASSERT_LT(GetParam(), static_cast<int>(zone->cameraPositionsToReach.size()));
    zone->cameraPositionsToReach = {zone->cameraPositionsToReach[static_cast<std::size_t>(GetParam())]};
    engine.input.SetKey("up", true);
    int at = 0, checked = 0;
    bool entered = false;
    double began = Now();
    while (Now() - began < 40 && gc->deadCount == 0) {
        Frame();
        if (!zone->canDetect)
            entered = true;
        else if (entered)
            break;  // reset: the zone is over
        if (!entered || !car->isGrounded()) continue;
        Camera* seen = Seen();
        ASSERT_EQ(seen, chase->camera()) << "a cut-away while the car is on its wheels";
        test::RoadAheadView view = test::SeeRoadAhead(*seen, *car, TwoSecondsAhead(at));
        ASSERT_TRUE(view.inFrame) << view.Describe() << " at " << glm::to_string(car->transform().position());
        ASSERT_TRUE(view.aboveCar) << view.Describe() << " at " << glm::to_string(car->transform().position());
        ++checked;
    }
    EXPECT_TRUE(entered);
    EXPECT_GT(checked, 100);
    EXPECT_EQ(gc->deadCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Poses, DrivingViewInAZone, ::testing::Values(0, 1));

}  // namespace
}  // namespace vorn
