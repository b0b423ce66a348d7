// The script's `drive` line and the state's `player` record, on the real binary: the player's-eye
// driver and the autopilot each take GT level 1 to its result panel, `drive off` gives the car back
// to the inputs, and misuse is an error with the line number.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;

std::string PlayGt(const std::string& dataDir, const std::string& script, int& status) {
    return vorn::test::RunGame(
        "--headless --fast --seed 1 --start-scene MyGamePlayGT --data-dir " + dataDir + " --script -", script, status);
}

// The state lines the run printed, in order.
std::vector<json> States(const std::string& out) {
    std::vector<json> states;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') states.push_back(json::parse(line, nullptr, false));
    return states;
}

bool Shows(const json& state, const std::string& name) {
    for (const auto& a : state["active"])
        if (a == name) return true;
    return false;
}

constexpr const char* kHandedOver = "wait 1\\nclick EnableCameras\\nwait 0.5\\n";

TEST(DriveScript, EachDriverTakesTheLevelToItsResultPanel) {
    for (const char* driver : {"eyes", "autopilot"}) {
        SCOPED_TRACE(driver);
        vorn::test::TempFolder dir;
        int status = 0;
        std::string out = PlayGt(
            dir.path(), std::string(kHandedOver) + "drive " + driver + "\\nwait 3\\nstate\\nwait 80\\nstate\\nquit\\n",
            status);
        ASSERT_EQ(status, 0) << out;
        auto states = States(out);
        ASSERT_EQ(states.size(), 2u) << out;
        const json& early = states[0]["player"];
        ASSERT_TRUE(early.is_object()) << states[0].dump();
        EXPECT_EQ(early["driver"], driver);
        EXPECT_GT(early["speedKmh"].get<double>(), 20);
        EXPECT_GT(early["progress"].get<double>(), 0);
        EXPECT_LT(early["progress"].get<double>(), 0.5);
        EXPECT_EQ(early["position"].size(), 3u);
        const json& late = states[1];
        EXPECT_TRUE(Shows(late, "levelCompletePanel")) << late["active"].dump();
        ASSERT_TRUE(late["player"].is_object());
        EXPECT_TRUE(late["player"]["lastCheckpoint"].is_string());
        EXPECT_GT(late["player"]["progress"].get<double>(), 0.9);
        EXPECT_GE(late["player"]["chancesLeft"].get<int>(), 0);
    }
}

TEST(DriveScript, OffGivesTheCarBackToTheInputs) {
    vorn::test::TempFolder dir;
    int status = 0;
    std::string out =
        PlayGt(dir.path(),
               std::string(kHandedOver) +
                   "drive eyes\\nwait 2\\ndrive off\\nstate\\ninput throttle on\\nwait 3\\nstate\\nquit\\n",
               status);
    ASSERT_EQ(status, 0) << out;
    auto states = States(out);
    ASSERT_EQ(states.size(), 2u) << out;
    EXPECT_EQ(states[0]["player"]["driver"], "inputs");
    // The driver let go of every control it held: only the script's throttle drives now.
    EXPECT_EQ(states[1]["player"]["driver"], "inputs");
    EXPECT_GT(states[1]["player"]["speedKmh"].get<double>(), 30);
    EXPECT_TRUE(states[1]["player"]["grounded"].get<bool>());
}

TEST(DriveScript, MisuseIsAnErrorWithItsLine) {
    struct Case {
        const char* script;
        const char* says;
    } cases[] = {{"drive fast\\n", "script line 1: drive needs autopilot|eyes|off"},
                 {"drive\\n", "script line 1: drive needs autopilot|eyes|off"}};
    for (const Case& c : cases) {
        vorn::test::TempFolder dir;
        int status = 0;
        std::string out = PlayGt(dir.path(), c.script, status);
        EXPECT_NE(status, 0) << c.script;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }
    // Outside a level there is no car to hand over.
    vorn::test::TempFolder dir;
    int status = 0;
    std::string out = vorn::test::RunGame("--headless --fast --seed 1 --data-dir " + dir.path() + " --script -",
                                          "drive eyes\\n", status);
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("script line 1: drive: no level with the player's car is running"), std::string::npos) << out;
}

}  // namespace
