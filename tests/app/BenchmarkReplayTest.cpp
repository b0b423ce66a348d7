// `vornstunts --benchmark FILE` given a recorded run, as a user runs it: the run re-simulated to
// its recorded outcome while drawn offscreen, its frame figures as one JSON line, nothing written
// into the player's data folder; a file --replay refuses is refused with the very same line and
// exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Options.h"
#include "app/ReplayRunner.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/GameManager.h"
#include "game/core/ReplayFile.h"
#include "game/core/SaveData.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/ReplayRecorder.h"
#include "game/gameplay/Vorn_GameController.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

// A short run of GT level 1: the autopilot drives for two seconds after the hand-over, then the
// player leaves the level. The file it was recorded into.
std::string RecordShortRun(const std::string& folder) {
    ParseResult r = ParseOptions({"--headless", "--fast", "--data-dir", folder, "--seed", "3"});
    r.options.startScene = "MyGamePlayGT";
    App app(r.options);
    GameManager& gm = GameManager::Instance();
    gm.currentMode = 0;
    gm.selectedLevel = 0;
    gm.Initialized = true;
    SaveData::instance = std::make_shared<SaveData>();
    if (!app.Start()) return {};
    auto* gc = FindObjectOfType<Vorn_GameController>();
    for (int i = 0; i < 200 && gc && !gc->activeCar; ++i) app.Frame();
    if (!gc || !gc->activeCar || !gc->replay) return {};
    if (GameObject* start = GameObject::Find("StartPlaying"))
        if (Button* b = start->GetComponent<Button>(); b && b->isActiveAndEnabled()) b->Click();
    gc->activeCar->AddComponent<Autopilot>();
    auto handedOver = [&] {
        auto* vc = gc->activeCar ? gc->activeCar->GetComponent<VehicleController>() : nullptr;
        return vc && vc->canControl;
    };
    for (int i = 0; i < 600 && !handedOver(); ++i) app.Frame();
    for (int i = 0; i < 120; ++i) app.Frame();
    app.engine().scenes.LoadNow("MyMainMenu");
    app.Frame();
    std::string path;
    for (const auto& e : std::filesystem::directory_iterator(folder + "/replays")) path = e.path().string();
    app.engine().Shutdown();
    return path;
}

class BenchmarkReplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        recorded_ = new test::TempFolder();
        run_ = new std::string(RecordShortRun(recorded_->path()));
    }
    static void TearDownTestSuite() {
        delete run_;
        delete recorded_;
        run_ = nullptr;
        recorded_ = nullptr;
    }
    // The program without a display (so offscreen) and what it printed, its log lines too, or
    // only its standard output. Mesa's driver leaves allocations behind at exit that a sanitizer
    // build would count as the program's.
    int Run(const std::string& args, std::string* printed, bool outputOnly = false) {
        int status = 0;
        std::string command = "env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 " + std::string(VORN_BINARY) +
            " --data-dir " + data.path() + " " + args;
        if (outputOnly) command = "(" + command + " 2>/dev/null)";
        *printed = test::RunCommand(command, status);
        return status;
    }
    test::TempFolder data, files;
    static inline test::TempFolder* recorded_ = nullptr;
    static inline std::string* run_ = nullptr;
};

TEST_F(BenchmarkReplay, PlaysTheRunToItsRecordedOutcomeAndPrintsItsFrameFigures) {
    ASSERT_FALSE(run_->empty());
    auto recorded = ReplayFile::Decode(ReadFile(*run_).value_or(""), nullptr);
    ASSERT_TRUE(recorded);
    ASSERT_EQ(recorded->result, "quit");
    std::string out;
    int status = Run("--benchmark " + *run_ + " --graphics low --size 320x180", &out, true);
    if (status != 0 && out.empty()) {
        std::string said;
        Run("--benchmark " + *run_ + " --graphics low --size 320x180", &said);
        if (said.find("no window for the benchmark") != std::string::npos) GTEST_SKIP() << said;
        FAIL() << said;
    }
    ASSERT_EQ(status, 0) << out;
    // One line, and it is JSON.
    ASSERT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    auto line = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(line.is_discarded()) << out;
    EXPECT_EQ(line["offscreen"], true);
    EXPECT_EQ(line["preset"], "LOW");
    EXPECT_EQ(line["size"], "320x180");
    EXPECT_EQ(line["scene"], "MyGamePlayGT");
    // Every recorded frame but the first (it carries the level's loading) is counted.
    EXPECT_EQ(line["frames"].get<std::size_t>(), recorded->ticks.size() - 1) << out;
    EXPECT_GT(line["p50Ms"].get<double>(), 0) << out;
    EXPECT_GE(line["p99Ms"].get<double>(), line["p50Ms"].get<double>()) << out;
    EXPECT_GT(line["steadyFps"].get<double>(), 0) << out;
    // Re-simulated exactly, as --replay plays it.
    EXPECT_EQ(line["replay"]["result"], "quit");
    EXPECT_EQ(line["replay"]["matchesRecording"], true) << out;
    EXPECT_EQ(line["replay"]["level"], 1);
    // The player's folder gets nothing of the run.
    EXPECT_FALSE(PathExists(data / "replays"));
    EXPECT_FALSE(PathExists(data / "SavedGame.json"));
}

TEST_F(BenchmarkReplay, AFileReplayRefusesIsRefusedWithTheSameLineAndExitCode) {
    ASSERT_FALSE(run_->empty());
    const std::string good = ReadFile(*run_).value_or("");
    ASSERT_FALSE(good.empty());
    auto reencoded = [&](auto change) {
        auto run = ReplayFile::Decode(good, nullptr);
        change(*run);
        return ReplayFile::Encode(*run);
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string flipped = good;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
    const Case cases[] = {
        {"torn", good.substr(0, good.size() / 3)},
        {"bit_flipped", flipped},
        {"another_version", reencoded([](ReplayRun& r) { r.version = "0.0.1"; })},
        {"changed_vehicle", reencoded([](ReplayRun& r) { r.vehicleHash = "x"; })},
    };
    for (const Case& c : cases) {
        const std::string file = files / (std::string(c.name) + ".vrr");
        ASSERT_TRUE(WriteFileAtomic(file, c.bytes, nullptr));
        std::string replayed, benchmarked;
        int replayCode = Run("--replay " + file, &replayed);
        int benchmarkCode = Run("--benchmark " + file, &benchmarked);
        EXPECT_NE(replayCode, 0) << c.name;
        EXPECT_EQ(benchmarkCode, replayCode) << c.name;
        EXPECT_EQ(benchmarked, replayed) << c.name;
        EXPECT_EQ(std::count(benchmarked.begin(), benchmarked.end(), '\n'), 1) << c.name << ": " << benchmarked;
    }
}

}  // namespace
}  // namespace vorn
