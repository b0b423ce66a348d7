// A driver that sees only the road (RoadEyesDriver: rays down onto the way ahead and straight
// ahead, the player's on/off controls, a reaction time) finishes every shipped level of every
// mode with the starting vehicle, within the level's time limit and its survival chances, in the
// real gameplay scene of its mode on the manual clock. It never reads the racing line: a level it
// cannot finish is one a player cannot read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include <glm/gtx/string_cast.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/SaveData.h"
#include "game/gameplay/RoadEyesDriver.h"
#include "game/gameplay/Vorn_GameController.h"
#include "support/LevelDriveFixture.h"
#include "support/ShippedLevels.h"

namespace vorn {
namespace {

using test::LevelCase;

class EyesDrive : public test::LevelDriveFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(EyesDrive, APlayersEyeDriverFinishesWithinTheLimitAndTheChances) {
    const LevelCase c = GetParam();
    // The vehicle a new player starts with.
    ASSERT_TRUE(LoadLevel(c, 0, 0));
    auto* driver = gc->activeCar->AddComponent<RoadEyesDriver>();
    ASSERT_TRUE(SkipIntro());
    int coins = SaveData::Instance().Coins;

    // VORN_DRIVE_TRACE=1 prints what the driver sees and does twice a second, for tuning tracks.
    const bool trace = std::getenv("VORN_DRIVE_TRACE") != nullptr;
    int deaths = 0;
    const double began = Now();
    Drive drive = DriveToTheEnd([&] {
        if (trace && (engine.time.FrameCount() % 30 == 0 || gc->deadCount != deaths)) {
            deaths = gc->deadCount;
            auto* vc = gc->activeCar->GetComponent<VehicleController>();
            const auto& k = driver->pressed;
            std::cout << "  t " << Now() - began << " at " << glm::to_string(gc->activeCar->transform().position())
                      << " " << vc->speed() << " km/h wants " << driver->targetSpeed << " steer " << vc->steerInput
                      << " aim " << driver->wantSteer << " lane " << driver->laneOffset << " rows "
                      << driver->rows.size()
                      << (driver->gap.lip >= 0
                              ? " gap " + std::to_string(driver->gap.lip) + ".." + std::to_string(driver->gap.landing)
                              : "")
                      << " keys " << (k.throttle ? "T" : "") << (k.brake ? "B" : "") << (k.left ? "L" : "")
                      << (k.right ? "R" : "") << (k.nitro ? "N" : "") << (vc->isGrounded() ? "" : " air") << " deaths "
                      << gc->deadCount;
            if (auto* rb = gc->activeCar->GetComponent<Rigidbody>(); rb && glm::length(rb->velocity()) > 1) {
                glm::vec3 f = gc->activeCar->transform().forward(), u = glm::normalize(rb->velocity());
                std::cout << " slip " << glm::degrees(std::atan2(f.z * u.x - f.x * u.z, f.x * u.x + f.z * u.z));
            }
            std::cout << "\n";
            if (std::string(std::getenv("VORN_DRIVE_TRACE")) == "rows")
                for (const auto& o : driver->obstacles) std::cout << "    obstacle " << glm::to_string(o.point) << "\n";
            if (std::string(std::getenv("VORN_DRIVE_TRACE")) == "rows")
                for (const auto& r : driver->rows)
                    std::cout << "    row " << r.along << " " << glm::to_string(r.centre) << " half " << r.halfWidth
                              << "\n";
        }
    });
    std::cout << "[ eyes     ] mode " << c.mode << " level " << c.level + 1 << ": "
              << (drive.finished ? "finished" : "NOT finished") << " in " << drive.seconds << " s of game time, deaths "
              << gc->deadCount << "\n";
    ExpectWonWithinTheLimitAndTheChances(drive, coins);
}

// Every shipped level of every mode, the specials too.
INSTANTIATE_TEST_SUITE_P(AllLevels, EyesDrive, ::testing::ValuesIn(test::ShippedLevels()), test::LevelCaseName);

}  // namespace
}  // namespace vorn
