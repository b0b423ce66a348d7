// The room a level gives for stunts, as the validator reports it: the autopilot's drive of a level
// with kickers counts its flights.
#include <gtest/gtest.h>

#include "game/scenes/GameScenes.h"
#include "game/scenes/StuntRoom.h"
#include "support/GameFixture.h"
#include "support/RunProgram.h"

namespace vorn {
namespace {

class StuntRoomTest : public test::GameFixture {};

TEST_F(StuntRoomTest, TheAutopilotsDriveOfAJumpLevelCountsItsFlights) {
    RegisterGameScenes(engine);
    LevelAir a = StuntRoom::Drive(clock, 1, 0);  // the first mega-ramp level: a ramp into open air
    EXPECT_TRUE(a.finished);
    EXPECT_GE(a.flights, 1);
    EXPECT_GE(a.longest, 0.3f);
    EXPECT_GE(a.total, a.longest);
    EXPECT_NE(a.Describe().find("mega 1: "), std::string::npos) << a.Describe();
}

TEST(StuntRoomTool, TheValidatorReportsEveryLevelsAirTime) {
    int status = 0;
    std::string command = VORN_VALIDATOR;
    command.append(" --air-time");
    std::string out = test::RunCommand(command, status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("content: all good"), std::string::npos) << out;
    EXPECT_NE(out.find("air: gt 1: "), std::string::npos) << out;
    EXPECT_NE(out.find("air: race 1: "), std::string::npos) << out;
    EXPECT_NE(out.find(" levels give the autopilot no flight of a stunt's length"), std::string::npos) << out;
}

}  // namespace
}  // namespace vorn
