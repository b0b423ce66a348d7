// The designer data of content/: every file validates (in the game and by the validator tool), a
// broken copy does not, and every level scene and template loads with what a level needs.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/objects/GameObject.h"
#include "engine/storage/Files.h"
#include "game/core/SaveData.h"
#include "game/gameplay/RacingLine.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/ContentValidator.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelCatalogue.h"
#include "game/scenes/LevelLayoutReader.h"
#include "game/scenes/LevelLoader.h"
#include "support/GameFixture.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

class LevelContent : public test::GameFixture {};

TEST_F(LevelContent, EveryContentFileValidates) {
    auto problems = ContentValidator::ValidateAll();
    EXPECT_THAT(problems, IsEmpty());
}

TEST_F(LevelContent, EveryLevelSceneAndTemplateLoadsWithItsTags) {
    RegisterGameScenes(engine);
    for (int mode = 0; mode < LevelCatalogue::kModes; ++mode) {
        auto entries = LevelCatalogue::Entries(mode);
        EXPECT_GE(entries.size(), mode == 3 ? 6u : 15u);
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            SCOPED_TRACE(std::string(LevelCatalogue::Folder(mode)) + " " + std::to_string(i + 1));
            if (mode <= 1) {
                int index = (mode == 0 ? kGTLevelSceneBase : kMegaLevelSceneBase) + i;
                ASSERT_TRUE(engine.scenes.Entry(index));
                EXPECT_EQ(engine.scenes.Entry(index)->name, LevelCatalogue::SceneName(mode, i));
                ASSERT_TRUE(engine.scenes.LoadNow(LevelCatalogue::SceneName(mode, i)));
            } else {
                Build("Holder", [] {});
                ASSERT_NE(Instantiate(LevelCatalogue::Template(mode, i)), nullptr);
            }
            Frame();
            EXPECT_NE(GameObject::Find(LevelCatalogue::RootName(i)), nullptr);
            for (const char* tag : {"CheckPoint", "Nitro", "Finish", "DeadZone", "Hurdle"})
                EXPECT_NE(GameObject::FindWithTag(tag), nullptr) << tag;
            if (mode == 0) {
                EXPECT_NE(GameObject::FindWithTag("SpiralEnter"), nullptr);
                EXPECT_NE(GameObject::FindWithTag("SpiralExit"), nullptr);
            }
            auto* line = FindObjectOfType<RacingLine>();
            ASSERT_NE(line, nullptr);
            EXPECT_GT(line->points.size(), 20u);
        }
    }
    for (auto& l : engine.log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(LevelContent, SpecialLevelsJoinTheGameplayListOnceBought) {
    RegisterGameScenes(engine);
    for (int bought : {0, 1}) {
        SaveData::Instance().EventsUnlocked = bought;
        ASSERT_TRUE(engine.scenes.LoadNow("MyGamePlayGT"));
        auto* gc = FindObjectOfType<Vorn_GameController>();
        ASSERT_NE(gc, nullptr);
        EXPECT_EQ(gc->LevelCount(), 15 + bought) << "with " << bought << " bought";
    }
}

// Broken layouts, each with the message it must get.
struct Broken {
    const char* what;
    const char* json;
    int mode;
    const char* message;
};

const Broken kBroken[] = {
    {"unknown step", R"({"name": "x", "steps": [{"type": "straight", "length": 40}, {"type": "wormhole"}]})", 0,
     "unknown type"},
    {"misspelt field", R"({"name": "x", "steps": [{"type": "straight", "lenght": 40}]})", 0,
     "unknown field \"lenght\""},
    {"out of range", R"({"name": "x", "width": 100, "steps": [{"type": "straight", "length": 40}]})", 0,
     "\"width\" must be from 4 to 30"},
    {"no finish", R"({"name": "x", "steps": [{"type": "straight", "length": 40}, {"type": "checkpoint"}]})", 0,
     "exactly one finish"},
    {"gap too long",
     R"({"name": "x", "steps": [{"type": "straight", "length": 40}, {"type": "gap", "length": 150}, {"type": "straight", "length": 40}, {"type": "finish"}]})",
     0, "cannot be cleared"},
    {"gap without landing",
     R"({"name": "x", "steps": [{"type": "straight", "length": 40}, {"type": "ramp", "length": 10, "rise": 2}, {"type": "gap", "length": 10}, {"type": "finish"}]})",
     0, "must land on a straight"},
    {"open spiral",
     R"({"name": "x", "steps": [{"type": "straight", "length": 40}, {"type": "spiralEnter"}, {"type": "curve", "radius": 30, "angle": 360}, {"type": "finish"}]})",
     0, "never leaves"},
    {"blocked road",
     R"({"name": "x", "width": 6, "steps": [{"type": "straight", "length": 40}, {"type": "hurdle", "size": [5, 1, 1]}, {"type": "finish"}]})",
     0, "no free lane"},
    {"open circuit", R"({"name": "x", "steps": [{"type": "straight", "length": 40}, {"type": "finish"}]})", 3,
     "closed circuit"},
    {"wide impossible track",
     R"({"name": "x", "width": 12, "steps": [{"type": "straight", "length": 40}, {"type": "finish"}]})", 2,
     "must be narrow"},
    {"flat mega level", R"({"name": "x", "steps": [{"type": "straight", "length": 40}, {"type": "finish"}]})", 1,
     "long steep ramp"},
    {"spawn on a curve",
     R"({"name": "x", "steps": [{"type": "curve", "radius": 30, "angle": 90}, {"type": "finish"}]})", 0,
     "must start with a straight"},
};

class BrokenLayout : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenLayout, GetsItsMessage) {
    const Broken& b = GetParam();
    std::vector<std::string> problems;
    LevelLayout layout = LevelLayoutReader::Read(nlohmann::json::parse(b.json), "levels/x.json", problems);
    ContentValidator::CheckLayout(b.mode, layout, problems);
    EXPECT_THAT(problems, ::testing::Contains(HasSubstr(b.message))) << b.what;
    for (const auto& p : problems) EXPECT_THAT(p, HasSubstr("levels/x.json")) << "every message names its file";
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenLayout, ::testing::ValuesIn(kBroken));

TEST(ContentJump, ReachAndTakeoffSpeedFollowTheThrow) {
    EXPECT_NEAR(LevelLoader::JumpReach(20, 0, 4.905f), 20, 0.1f);  // one second of fall
    EXPECT_GT(LevelLoader::JumpReach(30, 15, 0), 40);
    EXPECT_EQ(LevelLoader::JumpReach(5, 0, -10), 0);  // cannot climb ten units
    EXPECT_NEAR(LevelLoader::TakeoffSpeed(20, 0, 4.905f), 20, 0.05f);
    EXPECT_NEAR(LevelLoader::JumpReach(LevelLoader::TakeoffSpeed(37, 11, 3), 11, 3), 37, 0.05f);
}

TEST(ContentTool, PassesTheContentAndFailsABrokenCopy) {
    namespace fs = std::filesystem;
    std::string good = std::string(VORN_VALIDATOR) + " " + VORN_SOURCE_DIR "/content > /dev/null";
    EXPECT_EQ(std::system(good.c_str()), 0);
    test::TempFolder folder;
    fs::path root(folder.path());
    for (const char* part : {"levels", "vehicles.json", "level_selection.json"})
        fs::copy(fs::path(VORN_SOURCE_DIR) / "content" / part, root / part, fs::copy_options::recursive);
    // A level list that names a layout which is not there.
    {
        std::ofstream list(root / "levels/gt/levels.json");
        list << R"({"levels": [{"layout": "missing.json", "winReward": 10, "loseReward": 1, "survivalChances": 1}]})";
    }
    // A vehicle cheaper than the one before it, and a showroom speed that is not its top speed.
    {
        auto vehicles = nlohmann::json::parse(vorn::ReadFile((root / "vehicles.json").string()).value_or("{}"));
        vehicles["vehicles"][2]["unlockCoins"] = 100;
        vehicles["vehicles"][3]["playerHealth"] = 50;
        std::ofstream(root / "vehicles.json") << vehicles.dump(1);
    }
    std::string out = (root / "out.txt").string();
    std::string bad = std::string(VORN_VALIDATOR) + " " + root.string() + " > " + out;
    EXPECT_NE(std::system(bad.c_str()), 0);
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_THAT(text, HasSubstr("levels/gt/missing.json"));
    EXPECT_THAT(text, HasSubstr("playableLevels \"gt\" must be 1"));
    EXPECT_THAT(text, HasSubstr("vehicle 2 must cost more than the one before"));
    EXPECT_THAT(text, HasSubstr("vehicle 3 shows 150 km/h but its handling \"maxspeed\" is 215"));
}

}  // namespace
}  // namespace vorn
