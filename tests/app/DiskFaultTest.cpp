// A full disk and a read-only data folder, made by a preloaded library that refuses writes in the
// data folder: the game keeps running through the menus, says what failed, and the last good
// files stay exactly as they were.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/storage/Files.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

struct GameRun {
    int status = -1;
    std::vector<nlohmann::json> states;  // every `state` line, in order
    std::string output;
};

GameRun RunGame(const std::string& dir, const std::string& script, const std::string& fault) {
    std::string scriptPath = dir + ".script";
    WriteFileAtomic(scriptPath, script, nullptr);
    std::vector<std::string> env;
    if (!fault.empty())
        env = {"LD_PRELOAD=" + std::string(VORN_FAULT_SHIM), "VORN_FAULT=" + fault, "VORN_FAULT_DIR=" + dir,
               // A sanitizer build checks that its runtime comes first; the shim has none of its own.
               "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
    test::ChildProcess game(
        {VORN_BINARY, "--headless", "--fast", "--offline", "--data-dir", dir, "--script", scriptPath}, env);
    GameRun run;
    std::string line;
    while (game.ReadLine(line)) {
        if (line.starts_with("{")) {
            run.states.push_back(nlohmann::json::parse(line, nullptr, false));
            run.output += "  log: " + run.states.back()["log"].dump() + "\n";
        } else {
            run.output += line + "\n";
        }
    }
    run.status = game.Wait();
    DeleteFile(scriptPath);
    return run;
}

bool LogHas(const GameRun& run, const std::string& start) {
    for (auto& state : run.states)
        for (auto& line : state["log"])
            if (line.is_string() && line.get<std::string>().find(start) != std::string::npos) return true;
    return false;
}

const char* kFirstStart = "wait 1\nclick Yes\nwait 5\nexpect scene MyMainMenu\nstate\n";
// A returning player changes two settings; each change asks for a save.
const char* kChangeSettings =
    "wait 6\nexpect scene MyMainMenu\nclick ShowSettingsPanel\nclick AdjustMusic\nwait 0.5\nstate\n"
    "click LeftControls\nwait 0.5\nexpect SaveData.isMusic false\nexpect SaveData.isRightControls false\n"
    "expect scene MyMainMenu\nstate\n";

// clang links its sanitizer runtime into the program itself, and the program's own definitions of
// the file calls come before any preloaded library: the shim cannot step in there. (GCC's runtime
// is a shared library the shim is preloaded ahead of, so the GCC sanitizer build runs these.)
#if defined(__clang__) && defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_STATIC_SANITIZER_RUNTIME 1
#endif
#endif

class DiskFaults : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
#ifdef VORN_STATIC_SANITIZER_RUNTIME
        GTEST_SKIP() << "a preloaded library cannot replace the file calls of a clang sanitizer build";
#endif
    }
};

TEST_P(DiskFaults, AReturningPlayerKeepsPlayingAndTheLastGoodFilesStay) {
    test::TempFolder dir;
    ASSERT_TRUE(dir.ok());
    GameRun first = RunGame(dir.path(), kFirstStart, "");
    ASSERT_EQ(first.status, 0) << first.output;
    auto save = ReadFile(dir / "SavedGame.json"), prefs = ReadFile(dir / "prefs.json");
    ASSERT_TRUE(save && prefs);

    GameRun faulty = RunGame(dir.path(), kChangeSettings, GetParam());
    EXPECT_EQ(faulty.status, 0) << faulty.output;
    ASSERT_EQ(faulty.states.size(), 2u) << faulty.output;
    EXPECT_TRUE(LogHas(faulty, "Game Load Successful --> " + (dir / "SavedGame.json")));
    EXPECT_TRUE(LogHas(faulty, "Saving the game failed (")) << faulty.output;
    EXPECT_TRUE(
        LogHas(faulty,
               std::string(GetParam()) == std::string("enospc") ? "No space left on device" : "Read-only file system"));
    EXPECT_EQ(ReadFile(dir / "SavedGame.json"), save) << "the last good save, byte for byte";
    EXPECT_EQ(ReadFile(dir / "prefs.json"), prefs);
    for (auto& name : dir.Entries()) EXPECT_EQ(name.find(".tmp."), std::string::npos) << name;

    // With the disk back, the same changes are saved.
    GameRun healed = RunGame(dir.path(), kChangeSettings, "");
    EXPECT_EQ(healed.status, 0) << healed.output;
    EXPECT_NE(ReadFile(dir / "SavedGame.json"), save);
    EXPECT_NE(ReadFile(dir / "SavedGame.json").value_or("").find("\"isMusic\": false"), std::string::npos);
}

TEST_P(DiskFaults, AFirstStartThatCannotWriteStillReachesTheMainMenu) {
    test::TempFolder dir;
    ASSERT_TRUE(dir.ok());
    GameRun run = RunGame(dir.path(), kFirstStart, GetParam());
    EXPECT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(run.states.size(), 1u) << run.output;
    EXPECT_EQ(run.states[0]["scene"], "MyMainMenu");
    EXPECT_TRUE(LogHas(run, "Saving the game failed (")) << run.output;
    EXPECT_TRUE(LogHas(run, "prefs: could not save ")) << run.output;
    for (auto& name : dir.Entries())
        EXPECT_TRUE(name == "vornstunts.log" || !PathExists(dir / name) || ReadFile(dir / name).value_or("x").empty())
            << name << " was written";
}

INSTANTIATE_TEST_SUITE_P(Faults, DiskFaults, ::testing::Values("enospc", "erofs"));

}  // namespace
}  // namespace vorn
