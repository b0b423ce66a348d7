// Recorded plays given back: the autopilot's run of every shipped level, recorded into replays/,
// re-simulates three times to the very outcome it was recorded with; a run whose level was loaded
// the menus' way (asynchronously, waking inside a frame) too; and `--replay` refuses a file from
// another version, for changed content, or damaged, with one line and a non-zero exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/App.h"
#include "app/Options.h"
#include "app/ReplayRunner.h"
#include "app/ReplayViewer.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/GameManager.h"
#include "game/core/LevelRecords.h"
#include "game/core/ReplayFile.h"
#include "game/core/SaveData.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/PlayerDrive.h"
#include "game/gameplay/ReplayGhost.h"
#include "game/gameplay/ReplayRecorder.h"
#include "engine/ui/Text.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/presentation/GameTutorial.h"
#include "game/scenes/TutorialObjects.h"
#include "engine/storage/KeyValueStore.h"
#include "game/scenes/LevelCatalogue.h"
#include "game/screens/Vorn_LevelSelection.h"
#include "support/TempFolder.h"
#include "Version.h"

#if defined(__SANITIZE_ADDRESS__)
#define VORN_REPLAY_SHORT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_REPLAY_SHORT 1
#endif
#endif

namespace vorn {
namespace {

struct LevelCase {
    int mode;
    int level;
};

// Every shipped level; under the address sanitizer (a slower pass of the suite) the first two of
// each mode.
std::vector<LevelCase> ShippedLevels() {
    std::vector<LevelCase> out;
    for (int mode = 0; mode < LevelCatalogue::kModes; ++mode) {
        std::vector<std::string> problems;
        int n = static_cast<int>(LevelCatalogue::Entries(mode, problems).size());
#ifdef VORN_REPLAY_SHORT
        n = std::min(n, 2);
#endif
        for (int i = 0; i < n; ++i) out.push_back({mode, i});
    }
    return out;
}

AppOptions Options(const std::string& folder) {
    ParseResult r = ParseOptions({"--headless", "--fast", "--data-dir", folder, "--seed", "11"});
    EXPECT_EQ(r.error, "");
    return r.options;
}

double Millis(double s) { return std::round(s * 1000.0) / 1000.0; }

// Plays the level with the autopilot as the demo does (the instruction panel's button pressed,
// the autopilot on the car) until the recording ends, and reads back the run it wrote.
std::optional<ReplayRun> RecordAutopilotRun(const LevelCase& c, const std::string& folder, bool likeTheMenus,
                                            bool roadDriver = false) {
    AppOptions o = Options(folder);
    std::string scene(SceneName(*Vorn_LevelSelection::ModeScene(c.mode)));
    if (!likeTheMenus) o.startScene = scene;
    App app(o);
    GameManager& gm = GameManager::Instance();
    gm.currentMode = c.mode;
    gm.selectedLevel = c.level;
    gm.selectedPlayer = (c.level + c.mode) % 6;
    gm.selectedSky = c.level % 4;
    gm.Initialized = true;
    SaveData::instance = std::make_shared<SaveData>();
    SaveData::Instance().EventsUnlocked = 1;  // the special levels are bought
    if (likeTheMenus) {
        for (int i = 0; i < 7; ++i) app.Frame();  // some time in the menus first
        app.engine().scenes.LoadSceneAsync(scene);
    } else if (!app.Start()) {
        return std::nullopt;
    }
    Vorn_GameController* gc = nullptr;
    for (int i = 0; i < 200 && !(gc && gc->activeCar); ++i) {
        app.Frame();
        gc = FindObjectOfType<Vorn_GameController>();
    }
    if (!gc || !gc->activeCar || !gc->replay) return std::nullopt;
    Ref<ReplayRecorder> recorder = gc->replay;
    if (GameObject* panel = gc->gameplay_UI.instructionPanel.get())
        for (Button* b : panel->GetComponentsInChildren<Button>())
            if (b->gameObject().name == "StartPlaying" && b->isActiveAndEnabled()) b->Click();
    if (roadDriver)
        PlayerDrive::Hand(PlayerDrive::Driver::Eyes);
    else
        gc->activeCar->AddComponent<Autopilot>();
    for (int i = 0; i < 300 * 60 && recorder && !recorder->finished(); ++i) app.Frame();
    if (!recorder || !recorder->finished()) return std::nullopt;
    // The folder's one file: a first win is the level's best.
    std::string path;
    for (const auto& e : std::filesystem::directory_iterator(ReplayRecorder::Folder())) path = e.path().string();
    auto bytes = ReadFile(path);
    return bytes ? ReplayFile::Decode(*bytes, nullptr) : std::nullopt;
}

void ExpectThreeSameReplays(const ReplayRun& run, const std::string& folder) {
    std::string first;
    for (int i = 0; i < 3; ++i) {
        std::string problem;
        auto line = Resimulate(run, Options(folder), &problem);
        ASSERT_TRUE(line) << problem;
        EXPECT_EQ((*line)["result"], run.result);
        EXPECT_EQ((*line)["time"].get<double>(), Millis(run.seconds));
        ASSERT_EQ((*line)["splits"].size(), run.splits.size());
        for (std::size_t k = 0; k < run.splits.size(); ++k)
            EXPECT_EQ((*line)["splits"][k].get<double>(), Millis(run.splits[k]));
        EXPECT_EQ((*line)["hash"], run.hash);
        EXPECT_EQ((*line)["matchesRecording"], true);
        if (i == 0)
            first = line->dump();
        else
            EXPECT_EQ(line->dump(), first);
    }
}

class ReplayOfLevel : public ::testing::TestWithParam<LevelCase> {
protected:
    test::TempFolder folder;
};

TEST_P(ReplayOfLevel, TheAutopilotsRunReplaysThreeTimesToTheRecordedOutcome) {
    auto run = RecordAutopilotRun(GetParam(), folder.path(), false);
    ASSERT_TRUE(run) << "no recorded run";
    EXPECT_EQ(run->result, "won");
    EXPECT_FALSE(run->splits.empty());
    EXPECT_GT(run->seconds, 5.0);
    ExpectThreeSameReplays(*run, folder.path());
}

INSTANTIATE_TEST_SUITE_P(Shipped, ReplayOfLevel, ::testing::ValuesIn(ShippedLevels()), [](const auto& tc) {
    return "mode" + std::to_string(tc.param.mode) + "_level" + std::to_string(tc.param.level + 1);
});

TEST(ReplayRun, ARunWhoseLevelWokeInsideAFrameReplaysToo) {
    test::TempFolder folder;
    auto run = RecordAutopilotRun({0, 1}, folder.path(), true);
    ASSERT_TRUE(run) << "no recorded run";
    EXPECT_EQ(run->began, ReplayRun::Began::InFrame);
    ExpectThreeSameReplays(*run, folder.path());
}

TEST(ReplayRun, TheRoadDriversRunReplaysToo) {
    test::TempFolder folder;
    auto run = RecordAutopilotRun({1, 2}, folder.path(), false, true);
    ASSERT_TRUE(run) << "no recorded run";
    int handed = 0;
    for (const ReplayEvent& e : run->events) handed += e.kind == ReplayEvent::Kind::Autopilot && e.value == 2;
    EXPECT_EQ(handed, 1);
    ExpectThreeSameReplays(*run, folder.path());
}

TEST(ReplayRun, AMinuteOfTheAutopilotsDrivingTakesAtMostFourKilobytes) {
    test::TempFolder folder;
    auto run = RecordAutopilotRun({3, 0}, folder.path(), false);
    ASSERT_TRUE(run);
    double minutes = static_cast<double>(run->ticks.size()) / 3600.0;
    EXPECT_LE(static_cast<double>(ReplayFile::Encode(*run).size()), 4096.0 * std::max(1.0, minutes));
}

// A player at the keys: the throttle held from the hand-over, a steer left and a pause and resume
// on the way, and the menu before the finish (a quit). The recording gives it back exactly; with
// one of its inputs changed it no longer does.
TEST(ReplayRun, APlayersKeysReplayExactlyAndAChangedInputShows) {
    test::TempFolder folder;
    AppOptions o = Options(folder.path());
    o.startScene = "MyGamePlayGT";
    std::optional<ReplayRun> run;
    {
        App app(o);
        GameManager& gm = GameManager::Instance();
        gm.currentMode = 0;
        gm.selectedLevel = 4;
        gm.selectedPlayer = 2;
        gm.selectedSky = 1;
        gm.Initialized = true;
        SaveData::instance = std::make_shared<SaveData>();
        ASSERT_TRUE(app.Start());
        Vorn_GameController* gc = FindObjectOfType<Vorn_GameController>();
        ASSERT_NE(gc, nullptr);
        Ref<ReplayRecorder> recorder = gc->replay;
        auto click = [](const char* name) {
            GameObject* obj = GameObject::Find(name);
            Button* b = obj ? obj->GetComponent<Button>() : nullptr;
            if (b && b->isActiveAndEnabled()) b->Click();
            return b != nullptr;
        };
        for (int i = 0; i < 60 * 15 && !(gc->activeCar && gc->activeCar->GetComponent<VehicleController>()->canControl);
             ++i) {
            if (i == 30) click("StartPlaying");
            app.Frame();
        }
        Input& in = app.engine().input;
        in.SetKey("up", true);
        for (int i = 0; i < 60 * 3; ++i) app.Frame();
        in.SetKey("a", true);
        for (int i = 0; i < 30; ++i) app.Frame();
        in.SetKey("a", false);
        in.SetKey("escape", true);
        app.Frame();
        in.SetKey("escape", false);
        for (int i = 0; i < 20; ++i) app.Frame();
        EXPECT_TRUE(click("ResumeGame"));
        for (int i = 0; i < 60 * 2; ++i) app.Frame();
        EXPECT_TRUE(click("pauseBtn"));
        EXPECT_TRUE(click("MainMenu"));
        for (int i = 0; i < 60 * 3 && recorder; ++i) app.Frame();
        EXPECT_FALSE(recorder) << "the scene was left";
        std::string path;
        for (const auto& e : std::filesystem::directory_iterator(ReplayRecorder::Folder())) path = e.path().string();
        auto bytes = ReadFile(path);
        ASSERT_TRUE(bytes);
        run = ReplayFile::Decode(*bytes, nullptr);
    }
    ASSERT_TRUE(run);
    EXPECT_EQ(run->result, "quit");
    int clicks = 0, controls = 0;
    for (const ReplayEvent& e : run->events) {
        clicks += e.kind == ReplayEvent::Kind::Click;
        controls += e.kind == ReplayEvent::Kind::Controls;
    }
    EXPECT_GE(clicks, 3);
    EXPECT_GE(controls, 4);
    ExpectThreeSameReplays(*run, folder.path());

    // The steer left comes a second later: another run.
    ReplayRun changed = *run;
    for (ReplayEvent& e : changed.events)
        if (e.kind == ReplayEvent::Kind::Controls && (e.value & kReplayLeft)) {
            e.frame += 60;
            break;
        }
    std::string problem;
    auto line = Resimulate(changed, Options(folder.path()), &problem);
    ASSERT_TRUE(line) << problem;
    EXPECT_EQ((*line)["matchesRecording"], false);
    EXPECT_NE((*line)["hash"], run->hash);
}

// The second play of a level meets the first as its ghost and its splits, unless the player
// switched the ghost off in the settings.
class GhostOfTheBest : public ::testing::TestWithParam<bool> {};

TEST_P(GhostOfTheBest, DrivesBesideTheNextPlayAndTheSplitsAreShown) {
    const bool on = GetParam();
    test::TempFolder folder;
    ASSERT_TRUE(RecordAutopilotRun({0, 0}, folder.path(), false));
    AppOptions o = Options(folder.path());
    o.startScene = "MyGamePlayGT";
    App app(o);
    if (!on) {
        app.engine().prefs.SetInt(ReplayGhost::kSettingKey, 0);
    } else {
        EXPECT_TRUE(ReplayGhost::Wanted()) << "on by default";
    }
    GameManager& gm = GameManager::Instance();
    gm.currentMode = 0;
    gm.selectedLevel = 0;
    ASSERT_TRUE(app.Start());
    auto* gc = FindObjectOfType<Vorn_GameController>();
    ASSERT_NE(gc, nullptr);
    for (int i = 0; i < 200 && !gc->activeCar; ++i) app.Frame();
    ASSERT_TRUE(gc->activeCar);
    ReplayGhost* ghost = FindObjectOfType<ReplayGhost>();
    EXPECT_EQ(ghost != nullptr, on);
    ASSERT_TRUE(gc->replay && gc->replay->best());
    gc->activeCar->AddComponent<Autopilot>();
    Ref<ReplayRecorder> recorder = gc->replay;
    std::string firstSplit;
    for (int i = 0; i < 300 * 60 && recorder && !recorder->finished(); ++i) {
        app.Frame();
        if (firstSplit.empty() && gc->gameplay_UI.splitText) firstSplit = gc->gameplay_UI.splitText->text;
    }
    ASSERT_TRUE(recorder && recorder->finished());
    // The same seed, the same drive: level with the best at every checkpoint, shown in green.
    EXPECT_EQ(firstSplit, "+0.00 \u25BC");
    EXPECT_EQ(gc->gameplay_UI.splitText->color, glm::vec4(0.3f, 0.95f, 0.4f, 1));
    std::string table = gc->gameplay_UI.levelCompleteSplits->text;
    EXPECT_EQ(table.rfind("CP1 ", 0), 0u) << table;
    EXPECT_NE(table.find("(+0.00)"), std::string::npos) << table;
    if (on && ghost) {
        // At the end the ghost stands where the best run ended: where this car is now.
        glm::vec3 end = recorder->best()->poses.back().position;
        EXPECT_LT(glm::length(ghost->transform().position() - end), 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Setting, GhostOfTheBest, ::testing::Values(true, false),
                         [](const auto& tc) { return std::string(tc.param ? "on" : "off"); });

// A retry records the next play from its start: the presses in it are noted though the scene
// left behind (and its recorder) goes only after the new one woke.
TEST(ReplayRun, ARetryRecordsTheNextPlaysPresses) {
    test::TempFolder folder;
    AppOptions o = Options(folder.path());
    o.startScene = "MyGamePlayGT";
    App app(o);
    GameManager& gm = GameManager::Instance();
    gm.currentMode = 0;
    gm.selectedLevel = 1;
    ASSERT_TRUE(app.Start());
    auto press = [](const char* name) {
        GameObject* obj = GameObject::Find(name);
        Button* b = obj ? obj->GetComponent<Button>() : nullptr;
        return b && b->isActiveAndEnabled() && b->Click();
    };
    for (int i = 0; i < 60; ++i) app.Frame();
    ASSERT_TRUE(press("pauseBtn"));
    ASSERT_TRUE(press("RetryLevel"));
    auto* first = FindObjectOfType<Vorn_GameController>();
    Ref<ReplayRecorder> old = first->replay;
    Vorn_GameController* next = nullptr;
    for (int i = 0; i < 600 && !next; ++i) {
        app.Frame();
        for (auto* gc : FindObjectsOfType<Vorn_GameController>())
            if (gc != first && gc->replay && gc->replay.get() != old.get()) next = gc;
    }
    ASSERT_NE(next, nullptr);
    Ref<ReplayRecorder> recorder = next->replay;
    for (int i = 0; i < 60; ++i) app.Frame();
    EXPECT_FALSE(old) << "the first play's recorder went with its scene";
    ASSERT_TRUE(press("pauseBtn"));
    app.Frame();
    ASSERT_TRUE(recorder);
    int presses = 0;
    for (const ReplayEvent& e : recorder->run().events)
        presses += e.kind == ReplayEvent::Kind::Click && e.name == "pauseBtn";
    EXPECT_EQ(presses, 1);
}

// The autopilot's win of GT level 1, paused for `pausedSeconds` three seconds after the hand-over
// (the pause panel's RESUME ends it); the run as recorded, and the HUD's clock at the finish.
struct PausedPlay {
    std::optional<ReplayRun> run;
    double hudSeconds = 0;
    std::optional<double> bestTime;  // the level's record after the run
};
PausedPlay PlayPausedFor(double pausedSeconds, const std::string& folder) {
    AppOptions o = Options(folder);
    o.startScene = "MyGamePlayGT";
    App app(o);
    GameManager& gm = GameManager::Instance();
    gm.currentMode = 0;
    gm.selectedLevel = 0;
    gm.Initialized = true;
    SaveData::instance = std::make_shared<SaveData>();
    PausedPlay out;
    if (!app.Start()) return out;
    auto press = [](const char* name) {
        GameObject* obj = GameObject::Find(name);
        Button* b = obj ? obj->GetComponent<Button>() : nullptr;
        return b && b->isActiveAndEnabled() && b->Click();
    };
    auto* gc = FindObjectOfType<Vorn_GameController>();
    for (int i = 0; i < 200 && gc && !gc->activeCar; ++i) app.Frame();
    if (!gc || !gc->activeCar || !gc->replay) return out;
    Ref<ReplayRecorder> recorder = gc->replay;
    press("StartPlaying");
    gc->activeCar->AddComponent<Autopilot>();
    auto handedOver = [&] {
        auto* vc = gc->activeCar ? gc->activeCar->GetComponent<VehicleController>() : nullptr;
        return vc && vc->canControl;
    };
    for (int i = 0; i < 600 && !handedOver(); ++i) app.Frame();
    for (int i = 0; i < 180; ++i) app.Frame();
    if (pausedSeconds > 0) {
        if (!press("pauseBtn")) return out;
        for (int i = 0; i < static_cast<int>(pausedSeconds * 60); ++i) app.Frame();
        if (!press("ResumeGame")) return out;
    }
    for (int i = 0; i < 300 * 60 && recorder && !recorder->finished(); ++i) app.Frame();
    if (!recorder || !recorder->finished()) return out;
    out.run = recorder->run();
    out.hudSeconds = gc->ElapsedSeconds();
    out.bestTime = LevelRecords::Instance().Get(0, 0).bestTime;
    return out;
}

// The time of a run and its splits are the level timer's, as the HUD and the medals count it: a
// minute spent on the pause panel is not part of them.
TEST(ReplayRun, AMinutePausedLeavesTheRecordedTimeAndSplitsAsWithoutThePause) {
    test::TempFolder plain, paused;
    PausedPlay a = PlayPausedFor(0, plain.path());
    PausedPlay b = PlayPausedFor(60, paused.path());
    ASSERT_TRUE(a.run && b.run);
    ASSERT_EQ(a.run->result, "won");
    ASSERT_EQ(b.run->result, "won");
    // The HUD's clock says how long the paused run really took; the recorder must agree with it.
    EXPECT_NEAR(b.hudSeconds, a.hudSeconds, 0.05);
    EXPECT_NEAR(b.run->seconds, a.run->seconds, 0.05);
    ASSERT_EQ(b.run->splits.size(), a.run->splits.size());
    ASSERT_FALSE(a.run->splits.empty());
    for (std::size_t i = 0; i < a.run->splits.size(); ++i)
        EXPECT_NEAR(b.run->splits[i], a.run->splits[i], 0.05) << "checkpoint " << i + 1;
    // The best time kept is the run's, pause or not.
    ASSERT_TRUE(a.bestTime && b.bestTime);
    EXPECT_NEAR(*b.bestTime, *a.bestTime, 0.05);
}

// The first play's lesson is part of the run: its replay shows it where the run had it and not
// where it had not, whatever the folder it plays in has seen, and watching it leaves the player's
// own "shown" flag as it was.
TEST(ReplayRun, AReplayShowsTheLessonWhereItsRunHadItAndLeavesThePlayersFlagAlone) {
    test::TempFolder first, again;
    {
        // A player who has had the lesson already.
        AppOptions o = Options(again.path());
        App app(o);
        PlayerPrefs::SetInt(TutorialObjects::kShownKey, 1);
    }
    auto withLesson = RecordAutopilotRun({0, 0}, first.path(), false);
    auto without = RecordAutopilotRun({0, 0}, again.path(), false);
    ASSERT_TRUE(withLesson && without);
    EXPECT_TRUE(withLesson->lesson);
    EXPECT_FALSE(without->lesson);
    for (const ReplayRun* run : {&*withLesson, &*without}) {
        test::TempFolder scratch;
        App app(ReplayOptions(*run, Options(first.path()), scratch.path()));
        bool seen = false;
        std::string problem;
        auto line = PlayRun(app, *run, &problem, [&](std::size_t) {
            seen = seen || FindObjectOfType<GameTutorial>() != nullptr;
            return true;
        });
        ASSERT_TRUE(line) << problem;
        EXPECT_EQ((*line)["matchesRecording"], true);
        EXPECT_EQ(seen, run->lesson) << (run->lesson ? "the run had the lesson" : "the run had no lesson");
    }
    // Watched by a player who has never had the lesson: it is still theirs to have.
    test::TempFolder fresh;
    AppOptions o = Options(fresh.path());
    o.startScene = "MyLevelSelection";
    App app(o);
    ASSERT_TRUE(app.Start());
    app.Frame();
    ASSERT_TRUE(app.viewer().Open(*withLesson, "run"));
    app.viewer().Seek(5);
    app.viewer().Close();
    app.Frame();
    EXPECT_FALSE(PlayerPrefs::HasKey(TutorialObjects::kShownKey));
}

// A run this build would play, whose header a case then spoils.
ReplayRun PlayableRun() {
    ReplayRun run;
    run.version = VORN_VERSION;
    run.mode = 0;
    run.level = 2;
    run.vehicle = 1;
    run.levelHash = ReplayRecorder::LevelContentHash(0, 2);
    run.vehicleHash = ReplayRecorder::VehicleContentHash(1);
    run.time.tick = 0.001;
    run.result = "quit";
    run.ticks.assign(10, 17);
    return run;
}

struct Refusal {
    const char* name;
    void (*spoil)(ReplayRun& run, std::string& bytes);
    int code;
    const char* says;
};

const Refusal kRefusals[] = {
    {"another_version",
     [](ReplayRun& r, std::string& b) {
         r.version = "0.0.1";
         b = ReplayFile::Encode(r);
     },
     kReplayOtherVersion, "recorded by version 0.0.1"},
    {"level_content_changed",
     [](ReplayRun& r, std::string& b) {
         r.levelHash = std::string(64, '0');
         b = ReplayFile::Encode(r);
     },
     kReplayContentChanged, "the content of level 3 of mode gt changed"},
    {"vehicle_content_changed",
     [](ReplayRun& r, std::string& b) {
         r.vehicleHash = "x";
         b = ReplayFile::Encode(r);
     },
     kReplayContentChanged, "the content of vehicle 1 changed"},
    {"torn", [](ReplayRun& r, std::string& b) { b = ReplayFile::Encode(r).substr(0, 50); }, kReplayDamaged, "damaged"},
    {"bit_flipped",
     [](ReplayRun& r, std::string& b) {
         b = ReplayFile::Encode(r);
         b[30] = static_cast<char>(b[30] ^ 1);
     },
     kReplayDamaged, "damaged"},
    {"foreign", [](ReplayRun&, std::string& b) { b = "{\"Coins\": 100}"; }, kReplayDamaged, "not a replay"},
};

class ReplayRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(ReplayRefused, WithOneLineThatSaysWhyAndANonZeroExit) {
    test::TempFolder folder;
    ReplayRun run = PlayableRun();
    std::string bytes;
    GetParam().spoil(run, bytes);
    const std::string file = folder / "run.vrr";
    ASSERT_TRUE(WriteFileAtomic(file, bytes, nullptr));
    std::string arg0 = "vornstunts", arg1 = "--replay";
    std::vector<char*> argv = {arg0.data(), arg1.data(), const_cast<char*>(file.c_str())};
    std::istringstream in;
    std::ostringstream out, err;
    int code = RunMain(static_cast<int>(argv.size()), argv.data(), in, out, err);
    EXPECT_EQ(code, GetParam().code);
    EXPECT_EQ(out.str(), "");
    const std::string said = err.str();
    EXPECT_NE(said.find(GetParam().says), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplayRefused, ::testing::ValuesIn(kRefusals),
                         [](const auto& tc) { return tc.param.name; });

TEST(ReplayRun, AFileOfThisBuildPrintsOneJsonLineAndExitsZero) {
    test::TempFolder folder;
    const std::string file = folder / "run.vrr";
    ASSERT_TRUE(WriteFileAtomic(file, ReplayFile::Encode(PlayableRun()), nullptr));
    std::string arg0 = "vornstunts", arg1 = "--replay";
    std::vector<char*> argv = {arg0.data(), arg1.data(), const_cast<char*>(file.c_str())};
    std::istringstream in;
    std::ostringstream out, err;
    ASSERT_EQ(RunMain(static_cast<int>(argv.size()), argv.data(), in, out, err), 0) << err.str();
    std::string text = out.str();
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    auto line = nlohmann::json::parse(text);
    EXPECT_EQ(line["mode"], "gt");
    EXPECT_EQ(line["level"], 3);
    EXPECT_EQ(line["vehicle"], 1);
    EXPECT_EQ(line["result"], "quit");  // ten frames in: still in the intro
    EXPECT_TRUE(line["splits"].is_array());
    EXPECT_TRUE(line["hash"].is_string());
}

}  // namespace
}  // namespace vorn
