// The race mode in its real scene: the intro cuts round the car, counts down and hands over,
// releasing three opponents with the player; the skip control hands over at once; the opponents
// drive a lap of the test circuit on the manual clock; the finish shows the sequence of the rank.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/Camera.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/gameplay/AICarController.h"
#include "game/gameplay/AIWaypointsContainer.h"
#include "game/gameplay/FinishAnimation.h"
#include "game/gameplay/GameplaySessionFixture.h"
#include "game/gameplay/StartAnimation.h"
#include "game/gameplay/VehicleManager.h"
#include "game/scenes/TestLevels.h"

namespace vorn {
namespace {

// The HUD clock of the level's time limit less `elapsed` whole seconds.
std::string Clock(const Vorn_GameController& gc, int elapsed) {
    // Without a level the time left counts as 0. With a limit of 90 and 3 seconds gone, 87 are
    // left and the text is "01 : 27".
    int left = gc.Level() ? gc.Level()->timeInSeconds - elapsed : 0;
    auto pad = [](int v) { return (v <= 9 ? "0" : "") + std::to_string(v); };
    return pad(left / 60) + " : " + pad(left % 60);
}

// The intro, the cameras and the finish sequence are read from the loaded scene through these
// helpers, so a test has to call Open first.
class RaceSession : public test::GameplaySessionFixture {
protected:
    // The argument true also finds an inactive object, which the intro is once it has handed over.
    StartAnimation& Intro() {
        auto* intro = FindObjectOfType<StartAnimation>(true);
        EXPECT_NE(intro, nullptr);
        return *intro;
    }
    // The chase camera can be found while its view is off; enabled() on the returned camera tells
    // whether it is the live one.
    Camera& ChaseView() { return *FindObjectOfType<ChaseCamera>()->camera(); }
    // True only while every opponent is without control; a single released car makes it false.
    bool Held(const StartAnimation& intro) {
        return std::all_of(intro.aiCars.begin(), intro.aiCars.end(),
                           [](const Ref<GameObject>& c) { return !c->GetComponent<VehicleController>()->canControl; });
    }
    // One digit per intro camera in the order of the list, so "0100" means that the second shot
    // alone is live. More than one 1 would show two cameras on at once.
    std::string ShownCut(const StartAnimation& intro) {
        std::string s;
        for (auto& cam : intro._AnimCams) s += cam->activeSelf() ? '1' : '0';
        return s;
    }
    // Joins the names of all active finish cameras. A test that compares with a single name
    // therefore also fails when a second camera is live, and an empty result means that no
    // sequence or no camera was found.
    std::string ActiveFinishCamera() {
        auto* sequence = FindObjectOfType<FinishAnimation>();
        if (!sequence) return "";
        std::string active;
        for (auto* cams : {&sequence->victoryCams, &sequence->defeatCams})
            for (auto& cam : *cams)
                if (cam->activeSelf()) active += cam->name;
        return active;
    }
};

struct CutCase {
    double at;  // seconds after the intro started
    const char* cut;
    const char* count;  // "" while hidden
};

TEST_F(RaceSession, TheIntroCutsRoundTheCarCountsDownAndReleasesEveryoneTogether) {
    Vorn_GameController& gc = Open(3, 0);
    Frame();
    StartAnimation& intro = Intro();
    ASSERT_TRUE(intro.gameObject().activeSelf());
    ASSERT_EQ(intro.aiCars.size(), 3u);
    EXPECT_FALSE(gc.PlayerControls()->activeSelf());
    auto* player = gc.activeCar->GetComponent<VehicleController>();
    EXPECT_FALSE(player->canControl);
    std::vector<glm::vec3> grid;
    // Taken before the intro runs, to measure later whether a car crept while it was held.
    for (auto& car : intro.aiCars) grid.push_back(car->transform().position());

    const double start = Now();
    Text& count = *Cue().countText;
    // The times sit just before or after each change: a cut every 1.5 seconds, the count from 5.5,
    // one number a second, and the hand-over at 8.5. Changing the intro's timing means moving
    // these pairs.
    for (CutCase c :
         {CutCase{0.1, "1000", ""}, CutCase{1.45, "1000", ""}, CutCase{1.55, "0100", ""}, CutCase{3.05, "0010", ""},
          CutCase{4.55, "0001", ""}, CutCase{5.45, "0001", ""}, CutCase{5.55, "0001", "3"}, CutCase{6.55, "0001", "2"},
          CutCase{7.55, "0001", "1"}, CutCase{8.45, "0001", "1"}}) {
        SCOPED_TRACE(c.at);
        // Each step aims at a time counted from `start`, not from the step before, so frame
        // rounding does not add up over the ten cases.
        Advance(start + c.at - Now());
        EXPECT_EQ(ShownCut(intro), c.cut);
        EXPECT_FALSE(ChaseView().enabled());
        EXPECT_EQ(count.gameObject().activeSelf() ? count.text : "", c.count);
        EXPECT_TRUE(Held(intro));
        EXPECT_FALSE(gc.PlayerControls()->activeSelf());
    }
    EXPECT_EQ(gc.gameplay_UI.levelTime->text, Clock(gc, 0));  // the timer waits for the hand-over
    for (std::size_t i = 0; i < grid.size(); ++i) {
        // Only x and z are compared, so a car settling on its wheels does not count as moving.
        glm::vec3 p = intro.aiCars[i]->transform().position();
        EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(grid[i].x, grid[i].z)), 0.3f) << "held at the start";
    }

    Advance(start + 8.55 - Now());
    EXPECT_TRUE(Cue().handedOver());
    EXPECT_FALSE(intro.gameObject().activeSelf());
    EXPECT_EQ(ShownCut(intro), "0000");
    EXPECT_TRUE(ChaseView().enabled());
    EXPECT_TRUE(gc.PlayerControls()->activeSelf());
    EXPECT_TRUE(player->canControl);
    EXPECT_FALSE(Held(intro));
    EXPECT_EQ(count.text, "GO!");
    // This brings the time to about 1.1 seconds after the hand-over: "GO!" has had its second, and
    // the level clock has lost exactly one.
    Advance(1.05);
    EXPECT_FALSE(count.gameObject().activeSelf());
    EXPECT_EQ(gc.gameplay_UI.levelTime->text, Clock(gc, 1));
}

TEST_F(RaceSession, SkippingTheIntroHandsOverAtOnceAndAFirstFinishShowsTheVictory) {
    Vorn_GameController& gc = Open(3, 0);
    Frame();
    StartAnimation& intro = Intro();
    // Two seconds fall inside the second shot, which runs from 1.5 to 3.
    Advance(2);
    ASSERT_EQ(ShownCut(intro), "0100");
    gc.PauseGame();  // no skipping from under the pause panel
    Press("EnableCameras");
    EXPECT_FALSE(Cue().handedOver());
    gc.ResumeGame();
    Press("EnableCameras");
    EXPECT_TRUE(Cue().handedOver());
    EXPECT_FALSE(GameObject::Find("EnableCameras"));
    EXPECT_TRUE(ChaseView().enabled());
    EXPECT_FALSE(Held(intro));
    Advance(3);  // the rest of the timeline never plays
    EXPECT_EQ(ShownCut(intro), "0000");
    // One cut had been made when the intro was skipped. Left running, it would have cut again at 3
    // and 4.5 seconds, both inside the wait above.
    EXPECT_EQ(intro.camCount, 1);
    // Three seconds are gone, not five: the level clock starts at the skip, not with the intro.
    EXPECT_EQ(gc.gameplay_UI.levelTime->text, Clock(gc, 3));

    DriveInto(gc, "Finish");
    EXPECT_EQ(GameManager::Instance().playerRank, 1);
    EXPECT_EQ(ActiveFinishCamera(), "VictoryCam_0");
    EXPECT_FALSE(ChaseView().enabled());
}

TEST_F(RaceSession, OpponentsDriveALapOfTheCircuitAndTheLastPlaceSeesTheDefeat) {
    Vorn_GameController& gc = Open(3, 0);
    Frame();
    StartAnimation& intro = Intro();
    Press("EnableCameras");
    struct Watch {
        Ref<GameObject> car;
        AICarController* ai;
        VehicleManager* vm;
        float longestStuck = 0;
        // Negative until the car finishes, which is also how the loop below tells the cars still
        // racing.
        double finishedAt = -1;
        int lapAtFinish = -1;
        int passed = 0;
    };
    std::vector<Watch> cars;
    for (auto& car : intro.aiCars)
        cars.push_back({car, car->GetComponent<AICarController>(), car->GetComponent<VehicleManager>()});
    ASSERT_EQ(cars.size(), 3u);
    const double start = Now();
    // The player's car stays on the grid while the opponents race (80 s of the level's 90).
    while (Now() - start < 80) {
        Frame();
        bool all = true;
        for (Watch& w : cars) {
            // Lap and waypoints are copied once, in the first frame that reports the finish, so
            // whatever the car does afterwards cannot change what is checked.
            if (w.finishedAt < 0 && w.vm->isFinished) {
                w.finishedAt = Now() - start;
                w.lapAtFinish = w.ai->lap;
                w.passed = w.ai->totalWaypointPassed;
            }
            // The longest stall counts only while the car races; one parked after its finish would
            // stand still for good.
            if (w.finishedAt < 0) w.longestStuck = std::max(w.longestStuck, w.ai->resetTime);
            all = all && w.finishedAt >= 0;
        }
        if (all) break;
    }
    // A full lap passes each waypoint once, so the count at the finish must equal the length of
    // the route.
    const std::size_t route = FindObjectOfType<AIWaypointsContainer>()->waypoints.size();
    for (const Watch& w : cars) {
        SCOPED_TRACE(w.car->name);
        // A car that never finished still has -1 here, so this bound catches it as well.
        EXPECT_GT(w.finishedAt, 15) << "a lap at a sane speed";
        EXPECT_LT(w.finishedAt, 75);
        EXPECT_EQ(w.lapAtFinish, 1);
        EXPECT_EQ(static_cast<std::size_t>(w.passed), route);
        EXPECT_LT(w.longestStuck, 3) << "never stuck for long";
        EXPECT_FALSE(w.car->activeSelf()) << "parked after its finish";
    }
    // The rank counts the cars that are home: three opponents make it 3, and the player's own
    // finish below makes it 4.
    EXPECT_EQ(GameManager::Instance().playerRank, 3);
    EXPECT_FALSE(GameManager::Instance().showStats) << "still inside the time";

    DriveInto(gc, "Finish");
    EXPECT_EQ(GameManager::Instance().playerRank, 4);
    EXPECT_EQ(ActiveFinishCamera(), "DefeatCam_0");
    Frame();
    auto* sequence = FindObjectOfType<FinishAnimation>();
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->driverAnimator->currentState(), "Sulk");
}

}  // namespace
}  // namespace vorn

#include "engine/vehicle/VehicleController.h"
#include "game/gameplay/LevelHud.h"

namespace vorn {
namespace {

// Whether two cars on the start straight (heading along z) touch: their boxes overlap, with a
// little room for the bodies' rounding.
bool Touching(const glm::vec3& a, const glm::vec3& b) {
    // Both distances must be under their limit. Cars 1.9 apart in x and 4 in z touch; at 2.1 in x
    // they are side by side and clear, whatever z is.
    return std::abs(a.x - b.x) < 2.0f && std::abs(a.z - b.z) < 4.4f;
}

struct StartCase {
    int level;
    float steer;  // the player's swerve in the first second: -1 left, 1 right
};

TEST_F(RaceSession, TheGridGivesThePlayerAFairStartAndTheFieldSpreadsOverTheRoad) {
    // Eighteen starts: each of the six levels straight, with a swerve to the left and with one to
    // the right.
    for (int level = 0; level < 6; ++level)
        for (float steer : {0.0f, -1.0f, 1.0f}) {
            SCOPED_TRACE(std::to_string(level) + " steer " + std::to_string(steer));
            Vorn_GameController& gc = Open(3, level);
            Frame();
            Press("EnableCameras");
            StartAnimation& intro = *FindObjectOfType<StartAnimation>(true);
            ASSERT_EQ(intro.aiCars.size(), 3u);
            engine.input.SetControl("throttle", true);
            // With no steer this names "right" but sets it to false, so the straight start holds
            // no direction.
            engine.input.SetControl(steer < 0 ? "left" : "right", steer != 0);
            float closest = 1e9f;
            // The car is driven for 360 frames and steered for the first fifteen only. Contact is
            // looked for in every frame, because two cars can touch and part again before the end.
            for (int f = 0; f < 60 * 6; ++f) {
                if (f == 15) {
                    engine.input.SetControl("left", false);
                    engine.input.SetControl("right", false);
                }
                Frame();
                glm::vec3 p = gc.activeCar->transform().position();
                for (auto& car : intro.aiCars) {
                    glm::vec3 q = car->transform().position();
                    EXPECT_FALSE(Touching(p, q)) << car->name << " at " << Now() << " s";
                    closest = std::min(closest, glm::distance(p, q));
                }
            }
            // The controls belong to the engine and not to the scene, so the pedal is let go
            // before the next level opens.
            engine.input.SetControl("throttle", false);
            std::vector<float> lanes;
            for (auto& car : intro.aiCars) lanes.push_back(car->transform().position().x);
            std::sort(lanes.begin(), lanes.end());
            // The outermost cars must end more than 6 apart across the road: x positions of -4, 0
            // and 3 spread over 7 and pass.
            EXPECT_GT(lanes.back() - lanes.front(), 6.0f) << "not a single file";
            EXPECT_GT(closest, 2.0f);
        }
}

TEST_F(RaceSession, TheHudShowsThePositionOfFourAndTheGapsOnceTheCarsDrive) {
    Vorn_GameController& gc = Open(3, 0);
    Frame();
    auto* hud = FindObjectOfType<LevelHud>();
    ASSERT_NE(hud, nullptr);
    Press("EnableCameras");
    // The player waits on the grid: the two cars ahead stay ahead, the one behind passes.
    Advance(1);
    // Three opponents and the player.
    EXPECT_EQ(hud->racers(), 4);
    EXPECT_EQ(hud->position(), 3);
    EXPECT_EQ(hud->positionText->text, "3rd of 4");
    Advance(6);
    EXPECT_EQ(hud->positionText->text, "4th of 4");
    EXPECT_TRUE(hud->gapAheadText->gameObject().activeSelf());
    EXPECT_FALSE(hud->gapBehindText->gameObject().activeSelf()) << "nobody behind";
    EXPECT_NE(hud->gapAheadText->text.find("AHEAD "), std::string::npos);
    EXPECT_GT(hud->progress(), 0.0f);
    // The player has not left the grid, so no checkpoint is counted, though the position has
    // already changed.
    EXPECT_EQ(hud->checkpointsText->text, "0 / " + std::to_string(hud->checkpointCount()));
    EXPECT_EQ(hud->chancesLeft->text, std::to_string(gc.ChancesLeft()));
}

}  // namespace
}  // namespace vorn
