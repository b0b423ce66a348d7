// The camera sequences round the driving: the intro's cuts, sounds, opponents and hand-over; the
// finish's victory and defeat sequences; the camera-angle zone under slow motion and a pause; the
// auto-orbit; the follow camera's first view.
#include <gtest/gtest.h>

#include "engine/physics/TrackBuilder.h"
#include "engine/ui/TouchDragArea.h"
#include "engine/vehicle/VehicleController.h"
#include "game/gameplay/AIWaypointsContainer.h"
#include "game/gameplay/CamRotation.h"
#include "game/gameplay/CameraAngleChanger.h"
#include "game/gameplay/FinishAnimation.h"
#include "game/gameplay/GameplayFixture.h"
#include "game/gameplay/LightManager.h"
#include "game/gameplay/StartAnimation.h"
#include "game/scenes/LevelPieces.h"
#include "game/scenes/OpponentCars.h"

namespace vorn {
namespace {

class CameraSequencesTest : public test::GameplayFixture {
protected:
    // Ground under everything, for cars that must stand or drive.
    void Ground() {
        TrackBuilder ground("Ground");
        ground.Ground({0, 0, 0}, {600, 600});
    }
    Ref<GameObject> Object(const std::string& name, bool active = false) {
        GameObject& g = GameObject::Create(name);
        g.SetActive(active);
        return &g;
    }
    Ref<AudioSource> Clipped(const char* name) {
        Ref<AudioSource> s = Sound(name);
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->length = 0.3;
        s->clip = clip;
        return s;
    }
    Collider& PlayerBody() { return *gc->activeCar->GetComponentInChildren<Collider>(); }
};

// ---- The intro -------------------------------------------------------------------------------

struct OpponentCase {
    int mode;
    std::size_t created;
};

TEST_F(CameraSequencesTest, TheRaceModePlacesOneOpponentPerSpawnPointAndHoldsThemUntilTheHandOver) {
    for (OpponentCase c : {OpponentCase{3, 2}, OpponentCase{0, 0}}) {
        SCOPED_TRACE(c.mode);
        Play(c.mode, 0);
        Ground();
        LevelPieces::Waypoints(nullptr, {{-4, 0, 60}, {-4, 0, 120}, {4, 0, 180}});
        controls->SetActive(true);
        GameObject& go = GameObject::Create("StartAnimation");
        auto* intro = go.AddComponent<StartAnimation>();
        intro->VehicleControls = controls;
        for (int n = 0; n < 3; ++n) intro->aiPrefabs.push_back(OpponentCars::Template(n));
        const glm::vec3 grid[] = {{-4, 0.3f, 10}, {4, 0.3f, 16}};
        for (const glm::vec3& at : grid) {
            Transform& t = GameObject::Create("spawn").transform();
            t.SetPosition(at);
            intro->aiSpawnPoints.emplace_back(&t);
        }
        Frame();
        EXPECT_FALSE(controls->activeSelf());
        ASSERT_EQ(intro->aiCars.size(), c.created);
        if (c.created == 0) continue;
        for (std::size_t i = 0; i < c.created; ++i) {
            GameObject& car = *intro->aiCars[i];
            EXPECT_EQ(car.name, "Opponent" + std::to_string(i + 1));
            EXPECT_LT(glm::distance(car.transform().position(), grid[i]), 0.05f);
            EXPECT_FALSE(car.GetComponent<VehicleController>()->canControl);
        }
        Advance(3);
        for (std::size_t i = 0; i < c.created; ++i) {
            glm::vec3 p = intro->aiCars[i]->transform().position();
            EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(grid[i].x, grid[i].z)), 0.3f) << "held";
        }
        intro->EnableCameras();
        EXPECT_TRUE(controls->activeSelf());
        EXPECT_TRUE(intro->isRaceStart);
        EXPECT_FALSE(go.activeSelf());
        for (auto& car : intro->aiCars) EXPECT_TRUE(car->GetComponent<VehicleController>()->canControl);
        Advance(3);
        for (std::size_t i = 0; i < c.created; ++i)
            EXPECT_GT(intro->aiCars[i]->transform().position().z, grid[i].z + 5) << "released together";
    }
}

TEST_F(CameraSequencesTest, TheFirstCutShowsCameraZeroAndHidesNoneEachNextCutHidesTheLast) {
    Play(2, 0);
    StartAnimation& intro = *GameObject::Create("StartAnimation").AddComponent<StartAnimation>();
    intro._MainCam = chase->camera();
    for (int i = 0; i < 3; ++i) intro._AnimCams.push_back(Object("IntroCam_" + std::to_string(i)));
    intro._Sounds = {Clipped("sting"), Clipped("swish")};  // fewer sounds than cues
    Frame();
    auto shown = [&] {
        std::string s;
        for (auto& cam : intro._AnimCams) s += cam->activeSelf() ? '1' : '0';
        return s;
    };

    intro.StartAnim();
    EXPECT_FALSE(chase->camera()->enabled());
    EXPECT_TRUE(intro._Sounds[0]->isPlaying());
    intro.SwitchCamera();
    EXPECT_EQ(intro.camCount, 0);
    EXPECT_EQ(shown(), "100");
    // Its sound comes half a second of scaled time after the cut.
    Advance(0.45);
    EXPECT_FALSE(intro._Sounds[1]->isPlaying());
    Advance(0.1);
    EXPECT_TRUE(intro._Sounds[1]->isPlaying());
    intro.SwitchCamera();
    EXPECT_EQ(shown(), "010");
    intro.SwitchCamera();
    EXPECT_EQ(shown(), "001");
    // Cues past the last sound play nothing and count on.
    Advance(0.6);
    EXPECT_EQ(intro.soundCount, 4);
    intro.EnableCameras();
    EXPECT_EQ(shown(), "000");
    EXPECT_TRUE(chase->camera()->enabled());
}

// ---- The finish -------------------------------------------------------------------------------

struct FinishCase {
    int before;  // opponents over the line first
    const char* driverState;
    std::vector<const char*> cams;  // the camera shown after each cut
};

TEST_F(CameraSequencesTest, TheFinishPlaysTheVictoryOrTheDefeatSequenceByRank) {
    for (const FinishCase& c : {FinishCase{0, "Cheer", {"VictoryCam_0", "VictoryCam_1", "VictoryCam_2"}},
                                FinishCase{1, "Sulk", {"DefeatCam_0", "DefeatCam_1", "DefeatCam_1"}}}) {
        SCOPED_TRACE(c.before);
        Play(3, 0);
        Ground();
        Collider& finish = Zone("Finish", {0, 2, 20});
        const glm::vec3 display(0, 0, 40);
        FinishAnimation& sequence = LevelPieces::FinishSequence(finish.gameObject(), display, 0);
        Frame();
        GameManager::Instance().playerRank = c.before;
        Manager()->OnTriggerEnter(finish);  // the player's finish shows the finish's children
        ASSERT_TRUE(sequence.gameObject().activeSelf());
        Frames(3);  // its first frame, then the first cut
        EXPECT_TRUE(sequence.m_Animator->IsTriggerSet(c.before == 0 ? "IsWin" : "IsDefeat") ||
                    sequence.m_Animator->currentState() == (c.before == 0 ? "Victory" : "Defeat"));
        EXPECT_FALSE(chase->camera()->enabled());
        // The car is shown frozen on the road at the display pose.
        EXPECT_LT(glm::distance(gc->activeCar->transform().position(), display + glm::vec3(0, 0.05f, 0)), 1e-3f);
        EXPECT_EQ(gc->activeCarRB->constraints, static_cast<unsigned>(kFreezeAll));
        ASSERT_TRUE(sequence.carDriver->activeSelf());
        Frame();
        EXPECT_EQ(sequence.driverAnimator->currentState(), c.driverState);
        const double cuts[] = {0, 1.6, 3.2};
        for (std::size_t i = 0; i < c.cams.size(); ++i) {
            if (i > 0) Advance(cuts[i] - cuts[i - 1]);
            std::string active;
            for (auto* cams : {&sequence.victoryCams, &sequence.defeatCams})
                for (auto& cam : *cams)
                    if (cam->activeSelf()) active += (active.empty() ? "" : ",") + cam->name;
            EXPECT_EQ(active, c.cams[i]) << "after cut " << i;
        }
        EXPECT_LT(glm::distance(gc->activeCar->transform().position(), display + glm::vec3(0, 0.05f, 0)), 1e-3f);
    }
}

// ---- The camera-angle zone ----------------------------------------------------------------------

struct SwingCase {
    const char* name;
    bool pause;  // paused for 5 s of real time, 1 s into the swing
    bool stopFollowing;  // cuts to the side camera
    double resetAfter;  // real seconds from the entry to the reset
};

TEST_F(CameraSequencesTest, ACameraAngleZoneSlowsTimeSwingsTheViewAndResetsAfterItsScaledTime) {
    // 2 s of scaled time at 0.2 is 10 s of real time; a pause 1 s in (0.2 s scaled gone) resumes at
    // time scale 1, so the last 1.8 s pass in 1.8 s, after the 5 s held.
    for (SwingCase c : {SwingCase{"slow motion", false, false, 10}, SwingCase{"side camera", false, true, 10},
                        SwingCase{"paused", true, false, 1 + 5 + 1.8}}) {
        SCOPED_TRACE(c.name);
        Play(2, 0);
        gc->gameplay_UI.voiceOverText = Label("voiceOverText");
        auto clip = std::make_shared<AudioClip>();
        CameraAngleChanger& zone =
            LevelPieces::CameraAngleZone(nullptr, {0, 1, 100}, {10, 6, 8}, 0, c.stopFollowing, {clip});
        Frame();
        ASSERT_EQ(zone.playerCamera.get(), chase.get());

        zone.OnTriggerEnter(Zone("Untagged", {0, 1, 100}));  // only the player's car swings it
        EXPECT_TRUE(zone.canDetect);
        zone.OnTriggerEnter(PlayerBody());
        const double entered = Now();
        EXPECT_FALSE(zone.canDetect);
        EXPECT_NEAR(Time::timeScale(), 0.2, 1e-6);
        EXPECT_EQ(gc->gameplay_UI.voiceOverText->text, "AMAZING!");
        Frame();  // the side camera cuts in once it sees the car off the ground (here it falls)
        EXPECT_EQ(chase->camera()->enabled(), !c.stopFollowing);
        EXPECT_EQ(zone.sideCamera->activeSelf(), c.stopFollowing);
        Advance(0.5);  // the pivot swings in real time
        glm::vec3 pivot = chase->pivot()->localPosition();
        bool atAPose = false;
        for (auto& pose : zone.cameraPositionsToReach)
            atAPose = atAPose || glm::distance(pivot, pose->localPosition()) < 1e-3f;
        EXPECT_TRUE(atAPose);
        zone.OnTriggerEnter(PlayerBody());  // a second entry while swinging is ignored
        if (c.pause) {
            Advance(entered + 1 - Now());
            gc->PauseGame();
            EXPECT_DOUBLE_EQ(Time::timeScale(), 0);
            Advance(5);
            gc->ResumeGame();
            EXPECT_DOUBLE_EQ(Time::timeScale(), 1) << "not back to the slow motion";
        }
        Advance(entered + c.resetAfter - 0.1 - Now());
        EXPECT_FALSE(zone.canDetect);
        Advance(0.2);
        EXPECT_TRUE(zone.canDetect);
        EXPECT_DOUBLE_EQ(Time::timeScale(), 1);
        EXPECT_TRUE(chase->camera()->enabled());
        EXPECT_FALSE(zone.sideCamera->activeSelf());
        Advance(0.5);
        EXPECT_LT(glm::length(chase->pivot()->localPosition()), 1e-3f);
    }
}

// The side camera shows the car side-on, so it only shows while the car flies: on its wheels the
// driver sees the road through the chase camera, before the take-off and again from touch-down.
TEST_F(CameraSequencesTest, ASideCameraZoneCutsAwayOnlyWhileTheCarIsOffTheGround) {
    Play(2, 0);
    TrackBuilder ground("Ground");
    ground.Ground({5, 0, -3}, {300, 300});
    Advance(1.5);  // settled on its wheels
    auto* car = gc->activeCar->GetComponent<VehicleController>();
    ASSERT_TRUE(car->isGrounded());
    CameraAngleChanger& zone = LevelPieces::CameraAngleZone(nullptr, {0, 1, 100}, {10, 6, 8}, 0, true);
    Frame();
    zone.OnTriggerEnter(PlayerBody());
    Advance(0.5);
    EXPECT_FALSE(zone.canDetect);
    EXPECT_TRUE(chase->camera()->enabled()) << "on its wheels";
    EXPECT_FALSE(zone.sideCamera->activeSelf());
    // Off a kick: up and away; the side camera takes over while it flies.
    gc->activeCarRB->SetPosition(gc->activeCarRB->position() + glm::vec3(0, 4, 0));
    gc->activeCarRB->SetVelocity({0, 4, 0});
    for (int i = 0; i < 60 && car->isGrounded(); ++i) Frame();  // slow motion: few physics steps
    ASSERT_FALSE(car->isGrounded());
    Frame();
    EXPECT_FALSE(chase->camera()->enabled()) << "in the air";
    EXPECT_TRUE(zone.sideCamera->activeSelf());
    // Down again (slow motion: a few real seconds): the chase camera is back before the reset.
    for (int i = 0; i < 600 && !car->isGrounded(); ++i) Frame();
    ASSERT_TRUE(car->isGrounded());
    Frame();
    EXPECT_FALSE(zone.canDetect);
    EXPECT_TRUE(chase->camera()->enabled()) << "touched down";
    EXPECT_FALSE(zone.sideCamera->activeSelf());
}

// ---- The auto-orbit and the first view -------------------------------------------------------

TEST_F(CameraSequencesTest, TheAutoOrbitTurnsTheCameraOnlyWhileTheDragAreaIsNotPressed) {
    Play(2, 0);
    GameObject& drag = GameObject::Create("mobileUIDrag");
    auto* area = drag.AddComponent<TouchDragArea>();
    auto* orbit = drag.AddComponent<CamRotation>();
    orbit->cC_Camera = chase;
    Frame();
    float start = chase->orbitAngleOffset;
    Advance(1);
    EXPECT_NEAR(chase->orbitAngleOffset - start, 5, 0.2);
    area->Press();
    start = chase->orbitAngleOffset;
    Advance(1);
    EXPECT_NEAR(chase->orbitAngleOffset, start, 1e-4);
}

TEST_F(CameraSequencesTest, TheLightManagerTurnsTheChaseCameraToTheCarsFrontOnce) {
    Play(2, 0);
    auto* lights = gc->activeCar->AddComponent<LightManager>();
    EXPECT_EQ(lights->followCamera.get(), chase.get());
    EXPECT_FLOAT_EQ(chase->orbitAngleOffset, 215);
    chase->orbitAngleOffset = 0;
    gc->activeCar->SetActive(false);
    gc->activeCar->SetActive(true);
    EXPECT_FLOAT_EQ(chase->orbitAngleOffset, 0);  // it had its camera already
}

}  // namespace
}  // namespace vorn
