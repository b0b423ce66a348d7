// The autopilot drives every level of content/levels/ to its finish in the real gameplay scene of
// its mode, on the manual clock: within the level's time limit and its survival chances. In the
// race levels the opponents drive their lap to the finish.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

#include <glm/gtx/string_cast.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gameplay/AICarController.h"
#include "game/gameplay/AIWaypointsContainer.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/RacingLine.h"
#include "game/gameplay/Vorn_GameController.h"
#include "support/LevelDriveFixture.h"
#include "support/ShippedLevels.h"

namespace vorn {
namespace {

using test::LevelCase;

// Plays the shipped levels through in simulated time, one test for each level and test suite.
// LevelDrive loads the level, puts an Autopilot on the player's car, skips the intro and lets the
// fixture drive to the end before judging the result. RaceLaps reuses that fixture for the mode 3
// levels, but adds no pilot and steps the frames itself until the opponents are done. Setting
// VORN_DRIVE_TRACE adds printed progress to both and changes none of the checks.
class LevelDrive : public test::LevelDriveFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelDrive, TheAutopilotFinishesWithinTheLimitAndTheChances) {
    // Levels count from 0 here and from 1 in the printed lines. Level 7 of mode 2 gets vehicle (7
    // + 2) % 6 = 3 and sky 7 % 4 = 3.
    const LevelCase c = GetParam();
    auto start = std::chrono::steady_clock::now();
    // Every vehicle and sky takes its turn, so each handling drives levels of every mode.
    ASSERT_TRUE(LoadLevel(c, (c.level + c.mode) % 6, c.level % 4));
    // The autopilot waits while the intro holds the car; the intro's skip control hands over.
    auto* pilot = gc->activeCar->AddComponent<Autopilot>();
    ASSERT_TRUE(SkipIntro());
    // Taken before the drive, so that the final check can compare the coins after the win with it.
    int coins = SaveData::Instance().Coins;

    // VORN_DRIVE_TRACE=1 prints the drive twice a second, for tuning tracks.
    const bool trace = std::getenv("VORN_DRIVE_TRACE") != nullptr;
    // The death count last printed; a difference from the controller's count makes the trace print
    // at once.
    int deaths = 0;
    bool lineShown = false;
    const double began = Now();
    Drive drive = DriveToTheEnd([&] {
        // The pilot's line can still be null in early calls, so the points are printed once, on
        // the first call that finds it set.
        if (trace && !lineShown && pilot->line) {
            lineShown = true;
            for (std::size_t i = 0; i < pilot->line->points.size(); ++i)
                std::cout << "  line " << i << " " << glm::to_string(pilot->line->points[i].position) << " kind "
                          << static_cast<int>(pilot->line->points[i].kind) << " limit "
                          << pilot->line->points[i].speedLimit << "\n";
        }
        // Besides every 30th frame, a frame with a new death is printed too, so a crash between
        // two samples is not missed.
        if (trace && (engine.time.FrameCount() % 30 == 0 || gc->deadCount != deaths)) {
            deaths = gc->deadCount;
            auto* vc = gc->activeCar->GetComponent<VehicleController>();
            std::cout << "  t " << Now() - began << " at " << glm::to_string(gc->activeCar->transform().position())
                      << " " << vc->speed() << " km/h, point " << pilot->index << ", wants " << pilot->targetSpeed
                      << (pilot->airborne ? " air" : "") << (pilot->nitro ? " nitro" : "") << " deaths "
                      << gc->deadCount << " up " << glm::to_string(gc->activeCar->transform().up()) << " fwd "
                      << glm::to_string(gc->activeCar->transform().forward()) << " steer " << vc->steerInput << "\n";
        }
    });
    // Real time spent, reported beside the game time and not checked, since it depends on the
    // machine.
    auto wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "[ level    ] mode " << c.mode << " level " << c.level + 1 << " vehicle "
              << GameManager::Instance().selectedPlayer + 1 << ": " << (drive.finished ? "finished" : "NOT finished")
              << " in " << drive.seconds << " s of game time, deaths " << gc->deadCount << ", line point "
              << pilot->index << ", wall " << wall << " s\n";
    if (c.mode == 3) {
        // Opponents that have finished are inactive by now, so the search is told to include
        // inactive objects.
        EXPECT_FALSE(FindObjectsOfType<AICarController>(true).empty()) << "a race against nobody";
    }
    ExpectWonWithinTheLimitAndTheChances(drive, coins);
}

// With the player's car left at the start, every opponent drives its lap round the circuit and
// crosses the finish line.
class RaceLaps : public LevelDrive {};

TEST_P(RaceLaps, TheOpponentsFinishTheirLap) {
    const LevelCase c = GetParam();
    GameManager& gm = GameManager::Instance();
    ASSERT_TRUE(LoadScene(c, 0));
    ASSERT_TRUE(SkipIntro());
    // Held as Ref and tested before use in the loops below, because the list outlives many frames
    // in which the objects may change.
    std::vector<Ref<AICarController>> opponents;
    for (auto* ai : FindObjectsOfType<AICarController>()) opponents.push_back(ai);
    ASSERT_FALSE(opponents.empty());
    int waypoints = 0;
    // Without a route the count stays 0, and the assertion below stops the test before a lap is
    // measured against it.
    if (auto* route = FindObjectOfType<AIWaypointsContainer>()) waypoints = static_cast<int>(route->waypoints.size());
    ASSERT_GE(waypoints, 4);
    // Finishing takes an opponent off the track (the vehicle manager deactivates it).
    auto running = [&] {
        int n = 0;
        for (auto& ai : opponents)
            if (ai && ai->gameObject().activeSelf()) ++n;
        return n;
    };
    double began = Now();
    const bool trace = std::getenv("VORN_DRIVE_TRACE") != nullptr;
    // The limit is 240 seconds of game time: an opponent that is stuck ends the loop and fails the
    // check below instead of hanging the test.
    while (running() > 0 && Now() - began < 240) {
        Frame();
        if (trace && engine.time.FrameCount() % 120 == 0)
            for (auto& ai : opponents)
                if (ai)
                    std::cout << "  " << ai->gameObject().name << " at " << glm::to_string(ai->transform().position())
                              << " waypoint " << ai->currentWaypoint << " passed " << ai->totalWaypointPassed << " lap "
                              << ai->lap << " " << ai->carController->speed() << " km/h, steer " << ai->steerInput
                              << " ray " << ai->rayInput << " brake " << ai->brakeInput << " gas " << ai->gasInput
                              << " zone " << ai->inBrakeZone << " throttle " << ai->carController->throttleInput
                              << " gear " << ai->carController->currentGear() << " dir " << ai->carController->direction
                              << " can " << ai->carController->canControl << " rpm " << ai->carController->engineRPM()
                              << " shifting " << ai->carController->changingGear() << " drag " << ai->rigid->drag
                              << "\n";
    }
    EXPECT_EQ(running(), 0) << "after " << Now() - began << " s";
    // The player has not moved, so the rank equals the number of cars ahead: with three opponents
    // home it is 3.
    EXPECT_EQ(gm.playerRank, static_cast<int>(opponents.size()));
    for (auto& ai : opponents) {
        ASSERT_TRUE(ai);
        // Being off the track is not enough, as a car could get there by a short cut. One waypoint
        // may be missing: on a route of 12, passing 11 is accepted.
        EXPECT_GE(ai->totalWaypointPassed, waypoints - 1) << ai->gameObject().name << " cut its lap short";
    }
    std::cout << "[ race     ] level " << c.level + 1 << ": " << opponents.size() << " opponents finished in "
              << Now() - began << " s of game time\n";
}

std::vector<LevelCase> RaceLevels() {
    std::vector<LevelCase> out;
    for (const LevelCase& c : test::ShippedLevels())
        if (c.mode == 3) out.push_back(c);
    return out;
}

// GoogleTest evaluates these lists while registering the tests, before a fixture exists, so
// ShippedLevels has to work without a running engine.
INSTANTIATE_TEST_SUITE_P(AllLevels, LevelDrive, ::testing::ValuesIn(test::ShippedLevels()), test::LevelCaseName);
// RaceLaps is a suite of its own despite its base class, so the autopilot test is not run a second
// time for these levels.
INSTANTIATE_TEST_SUITE_P(RaceLevels, RaceLaps, ::testing::ValuesIn(RaceLevels()), test::LevelCaseName);

}  // namespace
}  // namespace vorn
