// The medal times of the shipped levels are the autopilot's own, and the tool that makes them
// gives a new level its times (which the validator demands) without touching the level files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/storage/Files.h"
#include "game/core/AnalyticsBridge.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelMedals.h"
#include "game/scenes/MedalMaker.h"
#include "game/scenes/VehicleHandling.h"
#include "support/GameFixture.h"
#include "support/ShippedLevels.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ShippedMedals : public test::GameFixture, public ::testing::WithParamInterface<test::LevelCase> {
protected:
    void SetUp() override {
        RegisterGameScenes(engine);
        Build("Boot", [] { GameObject::Create("AnalyticsBridge").AddComponent<AnalyticsBridge>(); });
        MakeAnalyticsReady();
    }
};

// The author time is the autopilot's fastest win over the vehicles: a level, a vehicle or the
// autopilot that changed without the tool run again leaves the file behind. Within a small margin:
// another compiler may round the physics a little differently.
TEST_P(ShippedMedals, TheAuthorTimeIsTheAutopilotsFastestWin) {
    const test::LevelCase c = GetParam();
    auto times = LevelMedals::For(c.mode, c.level);
    ASSERT_TRUE(times) << "run tools/make_medals";
    std::optional<double> fastest;
    const int vehicles = static_cast<int>(VehicleHandling::FromContentFile().size());
    for (int v = 0; v < vehicles; ++v) {
        AutopilotRun run = MedalMaker::Drive(clock, c.mode, c.level, v);
        if (run.won) fastest = std::min(fastest.value_or(run.seconds), run.seconds);
    }
    ASSERT_TRUE(fastest) << "the autopilot wins with no vehicle";
    EXPECT_NEAR(times->author, *fastest, std::max(0.3, *fastest * 0.02))
        << "the medal times are not the autopilot's: run tools/make_medals";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ShippedMedals, ::testing::ValuesIn(test::ShippedLevels()), test::LevelCaseName);

std::string RunMedalTool(const std::string& command, const std::string& out, int* code) {
    int status = std::system((command + " > " + out + " 2>&1").c_str());
    *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ReadFile(out).value_or("");
}

TEST(MedalTool, GivesANewLevelItsTimesAndLeavesTheLevelFilesAsTheyWere) {
    namespace fs = std::filesystem;
    test::TempFolder folder;
    fs::path root = fs::path(folder.path()) / "content";
    fs::copy(fs::path(VORN_SOURCE_DIR) / "content", root, fs::copy_options::recursive);
    std::size_t listed = 0;  // levels in the GT list with the new one
    // A new GT level after the last normal one: a copy of level 10 as added.json.
    fs::copy_file(root / "levels/gt/10.json", root / "levels/gt/added.json");
    {
        auto list = nlohmann::ordered_json::parse(ReadFile((root / "levels/gt/levels.json").string()).value_or("{}"));
        auto& levels = list["levels"];
        auto added = levels[9];
        added["layout"] = "added.json";
        auto firstSpecial =
            std::find_if(levels.begin(), levels.end(), [](const auto& l) { return l.value("special", false); });
        const std::size_t count = levels.size() + 1;
        levels.insert(firstSpecial, added);
        ASSERT_EQ(levels.size(), count);
        listed = count;
        std::ofstream(root / "levels/gt/levels.json") << list.dump(1);
    }
    const std::string out = (fs::path(folder.path()) / "out.txt").string();
    int code = 0;
    std::string validate = std::string(VORN_VALIDATOR) + " " + root.string();
    std::string text = RunMedalTool(validate, out, &code);
    EXPECT_NE(code, 0);
    EXPECT_THAT(text, HasSubstr("levels/gt/medals.json: added.json has no medal times"));

    std::map<std::string, std::string> before;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) before[e.path().string()] = ReadFile(e.path().string()).value_or("");

    text = RunMedalTool(std::string(VORN_MEDAL_MAKER) + " --mode gt --vehicles 1 " + root.string(), out, &code);
    EXPECT_EQ(code, 0) << text;
    EXPECT_THAT(text, HasSubstr("gt added.json: author "));
    EXPECT_THAT(text, HasSubstr("wrote levels/gt/medals.json"));

    // Only the GT medal file changed; no level file, no other mode's medals.
    for (const auto& [path, bytes] : before) {
        if (path.ends_with("levels/gt/medals.json")) continue;
        EXPECT_EQ(ReadFile(path).value_or(""), bytes) << path << " changed";
    }
    std::vector<std::string> problems;
    auto medals = nlohmann::json::parse(ReadFile((root / "levels/gt/medals.json").string()).value_or("{}"));
    ASSERT_TRUE(medals.contains("levels"));
    EXPECT_EQ(medals["levels"].size(), listed);
    ASSERT_TRUE(medals["levels"].contains("added.json"));
    const auto& added = medals["levels"]["added.json"];
    EXPECT_LE(added["author"].get<double>(), added["gold"].get<double>());
    EXPECT_LE(added["gold"].get<double>(), added["silver"].get<double>());
    EXPECT_LE(added["silver"].get<double>(), added["bronze"].get<double>());
    EXPECT_EQ(medals["margins"], nlohmann::json::parse(R"({"gold": 0.08, "silver": 0.2, "bronze": 0.45})"));

    text = RunMedalTool(validate, out, &code);
    EXPECT_THAT(text, Not(HasSubstr("medals.json")));
}

TEST(MedalTool, RefusesABadCommandLine) {
    test::TempFolder folder;
    const std::string out = folder / "out.txt";
    int code = 0;
    for (const char* args : {"--mode nowhere", "--vehicles 0", "--vehicles", "--frobnicate"}) {
        std::string text = RunMedalTool(std::string(VORN_MEDAL_MAKER) + " " + args, out, &code);
        EXPECT_EQ(code, 2) << args;
        EXPECT_THAT(text, HasSubstr("usage: vorn_make_medals")) << args;
    }
}

}  // namespace
}  // namespace vorn
