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

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Shipped content and small layouts written as JSON in the tests go through the same code the game
// uses. The LevelContent tests run in an engine: they take level names and templates from
// LevelCatalogue, load them and look for the objects a level needs. The layout tests need no
// scene: LevelLayoutReader turns JSON into a LevelLayout, ContentValidator judges it, and both
// write their messages into a list the test passes along. The jump test calls LevelLoader's
// formulas directly, and the last test runs the validator as a separate process on an edited copy
// of the content.
class LevelContent : public test::GameFixture {};

TEST_F(LevelContent, EveryContentFileValidates) {
    // Matching the list itself and not its size makes a failure print the messages.
    auto problems = ContentValidator::ValidateAll();
    EXPECT_THAT(problems, IsEmpty());
}

TEST_F(LevelContent, EveryLevelSceneAndTemplateLoadsWithItsTags) {
    // The scenes are looked up by index and by name below, so they have to be registered first.
    RegisterGameScenes(engine);
    for (int mode = 0; mode < LevelCatalogue::kModes; ++mode) {
        auto entries = LevelCatalogue::Entries(mode);
        // These are lower bounds, so adding levels to a mode does not break the test; mode 3 needs
        // 6 and the others 15.
        EXPECT_GE(entries.size(), mode == 3 ? 6u : 15u);
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            // Adds the folder and the level's number, counted from 1, to a failure inside this
            // pass: i = 2 is shown as 3.
            SCOPED_TRACE(std::string(LevelCatalogue::Folder(mode)) + " " + std::to_string(i + 1));
            // Modes 0 and 1 have a registered scene for each level; the other modes have
            // templates, which need a scene to be instantiated into.
            if (mode <= 1) {
                // Catalogue order and scene index must run in step: the third GT level, i = 2, has
                // to sit at kGTLevelSceneBase + 2 under the name the catalogue gives it.
                int index = (mode == 0 ? kGTLevelSceneBase : kMegaLevelSceneBase) + i;
                ASSERT_TRUE(engine.scenes.Entry(index));
                EXPECT_EQ(engine.scenes.Entry(index)->name, LevelCatalogue::SceneName(mode, i));
                ASSERT_TRUE(engine.scenes.LoadNow(LevelCatalogue::SceneName(mode, i)));
            } else {
                Build("Holder", [] {});
                ASSERT_NE(Instantiate(LevelCatalogue::Template(mode, i)), nullptr);
            }
            // One frame passes before the lookups, so they see the level after the engine has run
            // it.
            Frame();
            // The root's name depends on the level's index alone, not on its mode.
            EXPECT_NE(GameObject::Find(LevelCatalogue::RootName(i)), nullptr);
            for (const char* tag : {"CheckPoint", "Nitro", "Finish", "DeadZone", "Hurdle"})
                EXPECT_NE(GameObject::FindWithTag(tag), nullptr) << tag;
            // The spiral pair is demanded of mode 0 alone; a level of another mode may do without
            // one.
            if (mode == 0) {
                EXPECT_NE(GameObject::FindWithTag("SpiralEnter"), nullptr);
                EXPECT_NE(GameObject::FindWithTag("SpiralExit"), nullptr);
            }
            auto* line = FindObjectOfType<RacingLine>();
            ASSERT_NE(line, nullptr);
            EXPECT_GT(line->points.size(), 20u);
        }
    }
    // Read once after all the levels, outside the trace scope, so a failure shows the text of the
    // log line but not which level wrote it.
    for (auto& l : engine.log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(LevelContent, SpecialLevelsJoinTheGameplayListOnceBought) {
    RegisterGameScenes(engine);
    for (int bought : {0, 1}) {
        // Set before the scene loads, because the controller is looked up anew after each load and
        // must count its levels with this value.
        SaveData::Instance().EventsUnlocked = bought;
        ASSERT_TRUE(engine.scenes.LoadNow("MyGamePlayGT"));
        auto* gc = FindObjectOfType<Vorn_GameController>();
        ASSERT_NE(gc, nullptr);
        // With 0 the list holds the 15 ordinary GT levels, with 1 it holds 16.
        EXPECT_EQ(gc->LevelCount(), 15 + bought) << "with " << bought << " bought";
    }
}

// Broken layouts, each with the message it must get.
struct Broken {
    // Names the row when its check fails; nothing is matched against it.
    const char* what;
    const char* json;
    // The same layout can break different rules by mode: a straight and a finish are an open
    // circuit in mode 3 and a flat level in mode 1.
    int mode;
    // A part of the expected message, so the wording around it may change freely.
    const char* message;
};

// A row may break more than the rule it is named for: the unknown step row has no finish either.
// That is why the test looks for its message among all those reported. The numbers sit clearly
// past a limit, such as a width of 100 where 4 to 30 is allowed, or a hurdle of size 5 on a road 6
// wide.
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
    // The reader and CheckLayout share one list, so a row passes whichever of the two reports its
    // fault. No file of this name is opened; the path is a label that the layout carries on to the
    // second step.
    LevelLayout layout = LevelLayoutReader::Read(nlohmann::json::parse(b.json), "levels/x.json", problems);
    ContentValidator::CheckLayout(b.mode, layout, problems);
    EXPECT_THAT(problems, ::testing::Contains(HasSubstr(b.message))) << b.what;
    for (const auto& p : problems) EXPECT_THAT(p, HasSubstr("levels/x.json")) << "every message names its file";
}

// A new row in the table becomes a test without more code. No name generator is given, so tests
// are numbered in table order, with 0 for the unknown step.
INSTANTIATE_TEST_SUITE_P(Table, BrokenLayout, ::testing::ValuesIn(kBroken));

// Two layouts that differ only in a straight's length, a hurdle's side and a few units of gap and
// bend are one design twice; a layout of other elements is not.
TEST(ContentVariety, ANearCopyIsRejectedByNameAndADifferentLayoutPasses) {
    // Each layout must read without problems, so that a typing error in the JSON shows here and is
    // not mistaken for a wrong likeness.
    auto read = [](const char* file, const char* json) {
        std::vector<std::string> problems;
        LevelLayout l = LevelLayoutReader::Read(nlohmann::json::parse(json), file, problems);
        EXPECT_THAT(problems, IsEmpty());
        return l;
    };
    LevelLayout original = read("levels/gt/a.json", R"({"name": "a", "steps": [{"type": "straight", "length": 80},
        {"type": "ramp", "length": 15, "rise": 3}, {"type": "gap", "length": 12, "drop": 3},
        {"type": "straight", "length": 60}, {"type": "curve", "radius": 50, "angle": 90, "bank": 10},
        {"type": "hurdle", "offset": 3}, {"type": "straight", "length": 30},
        {"type": "curve", "radius": 30, "angle": 360, "rise": 10, "bank": 8}, {"type": "straight", "length": 30},
        {"type": "twist", "length": 60, "roll": 20}, {"type": "finish"}]})");
    // This one also has a straight and a ramp added before the finish, so the likeness has to hold
    // between layouts of different length.
    LevelLayout copy = read("levels/gt/b.json", R"({"name": "b", "steps": [{"type": "straight", "length": 120},
        {"type": "ramp", "length": 15, "rise": 3}, {"type": "gap", "length": 13, "drop": 3},
        {"type": "straight", "length": 45}, {"type": "curve", "radius": 48, "angle": 90, "bank": 12},
        {"type": "hurdle", "offset": -3}, {"type": "straight", "length": 50},
        {"type": "curve", "radius": 30, "angle": 360, "rise": 12, "bank": 8}, {"type": "straight", "length": 30},
        {"type": "twist", "length": 60, "roll": 20}, {"type": "straight", "length": 30},
        {"type": "ramp", "length": 30, "rise": 5}, {"type": "finish"}]})");
    // It is built from the same kinds of step as the first, but with other values: a gap of 30
    // instead of 12, a twist of -35 instead of 20, curves to the other side. Comparing kinds alone
    // would not tell them apart.
    LevelLayout other = read("levels/gt/c.json", R"({"name": "c", "steps": [{"type": "straight", "length": 80},
        {"type": "ramp", "length": 20, "rise": 4}, {"type": "gap", "length": 30, "drop": 12},
        {"type": "ramp", "length": 60, "rise": -8}, {"type": "twist", "length": 60, "roll": -35},
        {"type": "curve", "radius": 40, "angle": -150, "bank": 20}, {"type": "hurdle", "offset": 3, "moveDistance": 2,
        "moveSeconds": 1.5}, {"type": "straight", "length": 30},
        {"type": "curve", "radius": 25, "angle": -720, "rise": 24, "bank": 10}, {"type": "finish"}]})");

    EXPECT_FLOAT_EQ(ContentValidator::Likeness(original, original), 1);
    // Both comparisons use the validator's own limit, so it can be tuned as long as it stays
    // between these two scores.
    EXPECT_GT(ContentValidator::Likeness(original, copy), ContentValidator::kMaxLikeness);
    EXPECT_LT(ContentValidator::Likeness(original, other), ContentValidator::kMaxLikeness);

    std::vector<std::string> problems;
    ContentValidator::CheckVariety({original, copy, other}, problems);
    // Three layouts make three pairs and one message is expected, so the copy must also pass
    // against the third layout. The assertion is fatal because the next line indexes the list.
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_THAT(problems[0], HasSubstr("levels/gt/a.json and levels/gt/b.json are near-copies"));
    problems.clear();
    ContentValidator::CheckVariety({original, other}, problems);
    EXPECT_THAT(problems, IsEmpty());
}

// A gap of another size or a bend the other way is another element: the bins tell them apart.
TEST(ContentVariety, ElementsCarryTheirMainValues) {
    std::vector<std::string> problems;
    // Wraps the given steps between a straight and a finish to make a complete layout. All the
    // sequences report into the same list, which is checked once after the last of them.
    auto sequence = [&](const char* steps) {
        std::string json = std::string(R"({"name": "x", "steps": [{"type": "straight", "length": 40}, )") + steps +
            R"(, {"type": "finish"}]})";
        return ContentValidator::ElementSequence(
            LevelLayoutReader::Read(nlohmann::json::parse(json), "levels/x.json", problems));
    };
    auto gap = sequence(R"({"type": "gap", "length": 12, "drop": 3}, {"type": "straight", "length": 40})");
    auto longGap = sequence(R"({"type": "gap", "length": 40, "drop": 3}, {"type": "straight", "length": 40})");
    auto right = sequence(R"({"type": "curve", "radius": 40, "angle": 90})");
    auto left = sequence(R"({"type": "curve", "radius": 40, "angle": -90})");
    auto spiral = sequence(R"({"type": "curve", "radius": 30, "angle": 720, "rise": 20})");
    EXPECT_THAT(problems, IsEmpty());
    // Four steps go in (straight, gap, straight, finish) and one element comes out.
    ASSERT_EQ(gap.size(), 1u) << "the straights only join the elements";
    EXPECT_NE(gap, longGap);
    EXPECT_NE(right, left);
    ASSERT_EQ(spiral.size(), 1u);
    // Two full turns with a rise, 720 degrees and 20 units, count as one spiral element and not as
    // a plain bend.
    EXPECT_THAT(spiral[0], HasSubstr("spiral"));
}

// Levels that between them leave out a kind of step get one line naming each kind left out; a
// kind used by any one level counts as used.
TEST(ContentVariety, AKindNoLevelUsesIsNamed) {
    std::vector<std::string> problems;
    auto read = [&](const char* steps) {
        std::string json = std::string(R"({"name": "x", "steps": [{"type": "straight", "length": 40}, )") + steps +
            R"(, {"type": "finish"}]})";
        return LevelLayoutReader::Read(nlohmann::json::parse(json), "levels/x.json", problems);
    };
    LevelLayout looped = read(R"({"type": "loop", "radius": 7, "shift": 22}, {"type": "straight", "length": 40})");
    LevelLayout swung = read(R"({"type": "swing", "offset": -2.5, "length": 5, "angle": 30})");
    // The list must be empty here, since the check below writes into it too and the counts at the
    // end compare its size.
    ASSERT_THAT(problems, IsEmpty());
    ContentValidator::CheckEveryKindUsed({looped, swung}, problems);
    EXPECT_THAT(problems, Contains(HasSubstr("no shipped level uses a \"platform\" step")));
    EXPECT_THAT(problems, Not(Contains(HasSubstr("\"loop\""))));
    EXPECT_THAT(problems, Not(Contains(HasSubstr("\"swing\""))));
    EXPECT_THAT(problems, Not(Contains(HasSubstr("\"finish\""))));
    // Run on the spot with a list of its own, so the messages of the first check are not counted
    // again.
    const std::size_t withoutLoops = [&] {
        std::vector<std::string> more;
        ContentValidator::CheckEveryKindUsed({swung}, more);
        EXPECT_THAT(more, Contains(HasSubstr("no shipped level uses a \"loop\" step")));
        return more.size();
    }();
    // Dropping the looped layout loses just the loop, as its straights and finish are also in the
    // other one. One kind fewer must therefore give one line more.
    EXPECT_EQ(withoutLoops, problems.size() + 1);
}

TEST(ContentJump, ReachAndTakeoffSpeedFollowTheThrow) {
    // The arguments end with the drop: falling 4.905 units at 9.81 takes one second, and at a
    // speed of 20 that carries the car 20 units.
    EXPECT_NEAR(LevelLoader::JumpReach(20, 0, 4.905f), 20, 0.1f);  // one second of fall
    EXPECT_GT(LevelLoader::JumpReach(30, 15, 0), 40);
    // A negative drop is a landing above the takeoff; a height that cannot be reached gives 0, not
    // an invalid number.
    EXPECT_EQ(LevelLoader::JumpReach(5, 0, -10), 0);  // cannot climb ten units
    EXPECT_NEAR(LevelLoader::TakeoffSpeed(20, 0, 4.905f), 20, 0.05f);
    // TakeoffSpeed is the inverse of JumpReach: the speed found for a reach of 37 must give 37
    // again when put back.
    EXPECT_NEAR(LevelLoader::JumpReach(LevelLoader::TakeoffSpeed(37, 11, 3), 11, 3), 37, 0.05f);
}

TEST(ContentTool, PassesTheContentAndFailsABrokenCopy) {
    namespace fs = std::filesystem;
    // The output is thrown away because the exit code alone decides here.
    std::string good = std::string(VORN_VALIDATOR) + " " + VORN_SOURCE_DIR "/content > /dev/null";
    EXPECT_EQ(std::system(good.c_str()), 0);
    test::TempFolder folder;
    fs::path root(folder.path());
    for (const char* part : {"levels", "vehicles.json", "level_selection.json"})
        fs::copy(fs::path(VORN_SOURCE_DIR) / "content" / part, root / part, fs::copy_options::recursive);
    // A level list that names a layout which is not there.
    {
        // The block closes the stream, so the list is fully written before the tool reads it. The
        // new list has a single level, which also puts the copied level_selection.json at odds
        // with it: hence the message below that playableLevels must be 1.
        std::ofstream list(root / "levels/gt/levels.json");
        list << R"({"levels": [{"layout": "missing.json", "winReward": 10, "loseReward": 1, "survivalChances": 1}]})";
    }
    // A vehicle cheaper than the one before it, and a showroom speed that is not its top speed.
    {
        auto vehicles = nlohmann::json::parse(vorn::ReadFile((root / "vehicles.json").string()).value_or("{}"));
        // Indices count from 0, as in the tool's messages: entry 2 is reported as vehicle 2. The
        // health of 50 set on entry 3 comes back as a shown speed of 150 km/h.
        vehicles["vehicles"][2]["unlockCoins"] = 100;
        vehicles["vehicles"][3]["playerHealth"] = 50;
        std::ofstream(root / "vehicles.json") << vehicles.dump(1);
    }
    std::string out = (root / "out.txt").string();
    std::string bad = std::string(VORN_VALIDATOR) + " " + root.string() + " > " + out;
    EXPECT_NE(std::system(bad.c_str()), 0);
    std::ifstream in(out);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // All four messages must come from one run, so the tool has to carry on after the first
    // problem it finds.
    EXPECT_THAT(text, HasSubstr("levels/gt/missing.json"));
    EXPECT_THAT(text, HasSubstr("playableLevels \"gt\" must be 1"));
    EXPECT_THAT(text, HasSubstr("vehicle 2 must cost more than the one before"));
    EXPECT_THAT(text, HasSubstr("vehicle 3 shows 150 km/h but its handling \"maxspeed\" is 215"));
}

}  // namespace
}  // namespace vorn
