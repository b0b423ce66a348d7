// The replay viewer: a recorded run opened in the game's own engine, on the manual clock. A seek
// lands on the very pose that playing through shows (before and after the simulation has run past
// it), the re-simulation reaches the recorded outcome, speeds, steps, the `replay` script lines and
// state, no ad while a replay is watched or on leaving it, the player's own files untouched, and a
// bad file refused with a reason while the game stays where it was. A run driven with a controller's
// analogue stick and triggers replays exactly too.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "app/App.h"
#include "app/Options.h"
#include "app/ReplayRunner.h"
#include "app/ReplayViewer.h"
#include "app/ReplayViewerWindow.h"
#include "app/ScriptRunner.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ads/MyAdsManager.h"
#include "game/core/AnalyticsBridge.h"
#include "game/core/GameManager.h"
#include "game/core/ReplayFile.h"
#include "game/core/SaveData.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/ReplayRecorder.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/Content.h"
#include "game/scenes/PlayerSelectionScene.h"
#include "services/ads/AdSimulator.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

AppOptions ViewerOptions(const std::string& folder) {
    ParseResult r = ParseOptions({"--headless", "--fast", "--data-dir", folder, "--seed", "5"});
    EXPECT_EQ(r.error, "");
    return r.options;
}

bool ClickNamed(const char* name) {
    GameObject* obj = GameObject::Find(name);
    Button* b = obj ? obj->GetComponent<Button>() : nullptr;
    if (!b || !b->isActiveAndEnabled()) return false;
    b->Click();
    return true;
}

// Plays GT level 1 with the autopilot from the level's own scene until its result; the run's file.
std::string RecordViewerRun(App& app) {
    GameManager& gm = GameManager::Instance();
    gm.currentMode = 0;
    gm.selectedLevel = 0;
    gm.Initialized = true;
    SaveData::instance = std::make_shared<SaveData>();
    if (!app.Start()) return {};
    auto* gc = FindObjectOfType<Vorn_GameController>();
    for (int i = 0; i < 200 && gc && !gc->activeCar; ++i) app.Frame();
    if (!gc || !gc->activeCar || !gc->replay) return {};
    Ref<ReplayRecorder> recorder = gc->replay;
    ClickNamed("StartPlaying");
    gc->activeCar->AddComponent<Autopilot>();
    for (int i = 0; i < 300 * 60 && recorder && !recorder->finished(); ++i) app.Frame();
    return recorder ? recorder->storedPath() : std::string();
}

struct Pose {
    std::size_t frame = 0;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
};

Pose PoseOf(const ReplayViewer& v) {
    Pose p;
    p.frame = v.shownFrame();
    if (auto pose = v.carPose()) {
        p.position = pose->first;
        p.rotation = pose->second;
    }
    return p;
}

void ExpectSamePose(const Pose& a, const Pose& b, const std::string& what) {
    EXPECT_EQ(a.frame, b.frame) << what;
    // To the bit: the same simulation, not a close one.
    EXPECT_EQ(std::memcmp(&a.position, &b.position, sizeof a.position), 0)
        << what << ": " << a.position.y << " against " << b.position.y;
    EXPECT_EQ(std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation), 0) << what;
}

// A frame's end in seconds of the recording (what a seek to that frame asks for).
double FrameEnd(const ReplayViewer& v, std::size_t frame) {
    double at = 0;
    for (std::size_t i = 0; i <= frame && i < v.run().ticks.size(); ++i)
        at += static_cast<double>(v.run().ticks[i]) * v.run().time.tick;
    return at;
}

class ReplayViewerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new test::TempFolder();
        AppOptions o = ViewerOptions(folder_->path());
        o.startScene = "MyGamePlayGT";
        App app(o);
        path_ = new std::string(RecordViewerRun(app));
    }
    static void TearDownTestSuite() {
        delete path_;
        delete folder_;
        path_ = nullptr;
        folder_ = nullptr;
    }
    // An app on the level selection screen, as a player who opens the list of replays.
    std::unique_ptr<App> MenuApp() {
        AppOptions o = ViewerOptions(folder_->path());
        o.startScene = "MyLevelSelection";
        auto app = std::make_unique<App>(o);
        EXPECT_TRUE(app->Start());
        for (int i = 0; i < 5; ++i) app->Frame();
        return app;
    }
    static inline test::TempFolder* folder_ = nullptr;
    static inline std::string* path_ = nullptr;
};

// A replay left within its first frames leaves the level's own loads (its parts, loaded after it
// wakes) behind with it: the next one plays as the first did, not some frames behind.
TEST_F(ReplayViewerTest, AReplayLeftInItsFirstFramesLeavesNothingThatHoldsUpTheNext) {
    ASSERT_FALSE(path_->empty());
    auto app = MenuApp();
    ReplayViewer& v = app->viewer();
    ASSERT_TRUE(v.Open(*path_));
    v.Seek(FrameEnd(v, 59));
    const Pose first = PoseOf(v);
    v.Close();
    for (std::size_t leftAt : {0, 1, 2, 5}) {
        ASSERT_TRUE(v.Open(*path_));
        v.Seek(FrameEnd(v, leftAt));
        v.Close();
        ASSERT_TRUE(v.Open(*path_));
        v.Seek(FrameEnd(v, 59));
        ExpectSamePose(PoseOf(v), first, "after one left at frame " + std::to_string(leftAt));
        v.Close();
    }
}

TEST_F(ReplayViewerTest, TheRunWasRecorded) {
    ASSERT_FALSE(path_->empty());
    EXPECT_TRUE(PathExists(*path_));
}

// Seek targets as frames: the first, around the end of the first slice simulated ahead
// (kAheadPerTick), in the middle, around the handover and the last frames.
TEST_F(ReplayViewerTest, ASeekLandsOnThePoseOfPlayingThroughBeforeAndAfterTheSimulationPassedIt) {
    ASSERT_FALSE(path_->empty());
    std::vector<std::size_t> targets;
    {
        auto app = MenuApp();
        ReplayViewer& v = app->viewer();
        ASSERT_TRUE(v.Open(*path_)) << v.message();
        const std::size_t n = v.frameCount();
        const std::size_t slice = ReplayViewer::kAheadPerTick;
        targets = {0, 1, slice - 1, slice, slice + 1, 2 * slice, n / 3, n / 2, n - 2, n - 1};
        std::vector<Pose> through;
        // Playing through: one frame at a time, as the step control does.
        for (std::size_t f = 0; f + 1 < n; ++f) {
            if (std::find(targets.begin(), targets.end(), v.shownFrame()) != targets.end())
                through.push_back(PoseOf(v));
            v.Step(1);
        }
        through.push_back(PoseOf(v));
        ASSERT_EQ(through.size(), targets.size());
        // The re-simulation in the game's engine reached the outcome it was recorded with.
        EXPECT_EQ(v.outcome().hash, v.run().hash);
        EXPECT_EQ(v.outcome().result, "won");

        // Back, once everything has run: a look-up of what was kept.
        for (std::size_t i = targets.size(); i-- > 0;) {
            v.Seek(FrameEnd(v, targets[i]));
            ExpectSamePose(PoseOf(v), through[i], "back to frame " + std::to_string(targets[i]));
        }
        // Fresh viewers that seek straight to each target: the simulation runs up to it first.
        for (std::size_t i = 0; i < targets.size(); ++i) {
            v.Close();
            ASSERT_TRUE(v.Open(*path_));
            v.Seek(FrameEnd(v, targets[i]));
            ExpectSamePose(PoseOf(v), through[i], "straight to frame " + std::to_string(targets[i]));
            EXPECT_EQ(v.simulated(), targets[i] + 1) << "no more than asked for";
        }
    }
}

// The chase view is behind the car and above it, looking at it, from the first frame the car is
// there: through the intro too, while the cut cameras have the screen in play and the chase
// camera's own is off, and after the hand-over.
TEST_F(ReplayViewerTest, TheChaseViewStandsBehindTheCarFromItsFirstFrame) {
    ASSERT_FALSE(path_->empty());
    auto app = MenuApp();
    ReplayViewer& v = app->viewer();
    ASSERT_TRUE(v.Open(*path_)) << v.message();
    int checked = 0, beforeGo = 0;
    bool handedOver = false;
    for (std::size_t f = 0; f < v.frameCount() && !handedOver; ++f) {
        v.Seek(FrameEnd(v, f));
        auto pose = v.carPose();
        if (!pose) continue;
        if (v.runTime() > 1) handedOver = true;
        if (v.runTime() == 0) ++beforeGo;
        auto view = v.ShownView();
        ASSERT_TRUE(view) << "no view at frame " << f;
        glm::vec3 off = glm::inverse(pose->second) * (view->position - pose->first);
        ASSERT_LT(off.z, -4) << "not behind the car at frame " << f;
        ASSERT_GT(off.y, 1) << "not above the car at frame " << f;
        glm::vec3 toCar = glm::normalize(pose->first - view->position);
        ASSERT_GT(glm::dot(view->rotation * glm::vec3(0, 0, 1), toCar), 0.9f) << "looking away at frame " << f;
        ++checked;
    }
    EXPECT_TRUE(handedOver);
    EXPECT_GT(beforeGo, 30) << "the intro's frames";
    EXPECT_GT(checked, beforeGo);
}

struct SpeedCase {
    double asked, played;
};

TEST_F(ReplayViewerTest, ThePlayheadMovesAtTheSpeedAskedWithinAQuarterAndFourTimes) {
    ASSERT_FALSE(path_->empty());
    auto app = MenuApp();
    ReplayViewer& v = app->viewer();
    ASSERT_TRUE(v.Open(*path_));
    for (SpeedCase c : {SpeedCase{1, 1}, {0.25, 0.25}, {2, 2}, {4, 4}, {8, 4}, {0.1, 0.25}, {-3, 0.25}}) {
        v.Seek(5);
        v.Play();
        v.SetSpeed(c.asked);
        EXPECT_EQ(v.speed(), c.played) << c.asked;
        // A second of frames, as the app shows them.
        for (int i = 0; i < 60; ++i) app->Frame();
        EXPECT_NEAR(v.playhead(), 5 + c.played, 1e-6) << c.asked;
    }
    // Paused, frames pass and the playhead stays.
    v.Pause();
    double at = v.playhead();
    for (int i = 0; i < 30; ++i) app->Frame();
    EXPECT_EQ(v.playhead(), at);
}

TEST_F(ReplayViewerTest, AStepPausesAndMovesOneFrameEitherWayWithinTheRun) {
    ASSERT_FALSE(path_->empty());
    auto app = MenuApp();
    ReplayViewer& v = app->viewer();
    ASSERT_TRUE(v.Open(*path_));
    EXPECT_FALSE(v.paused());
    v.Seek(10);
    std::size_t at = v.shownFrame();
    v.Step(1);
    EXPECT_TRUE(v.paused());
    EXPECT_EQ(v.shownFrame(), at + 1);
    v.Step(-1);
    EXPECT_EQ(v.shownFrame(), at);
    v.Seek(0);
    v.Step(-1);
    EXPECT_EQ(v.shownFrame(), 0u);
    v.Seek(1e9);
    EXPECT_EQ(v.shownFrame(), v.frameCount() - 1);
    v.Step(1);
    EXPECT_EQ(v.shownFrame(), v.frameCount() - 1);
    // Playing on from the end starts again from the beginning.
    v.Play();
    EXPECT_EQ(v.shownFrame(), 0u);
}

TEST_F(ReplayViewerTest, NoAdShowsWhileAReplayIsWatchedNorOnLeavingIt) {
    ASSERT_FALSE(path_->empty());
    auto app = MenuApp();
    ReplayViewer& v = app->viewer();
    AdSimulator& sim = app->ads().simulator();
    std::size_t before = sim.calls().size();
    ASSERT_TRUE(v.Open(*path_));
    EXPECT_TRUE(MyAdsManager::heldForReplay);
    // The whole run, through its result (where the game asks for an interstitial).
    v.Seek(1e9);
    for (int i = 0; i < 120; ++i) app->Frame();
    v.Close();
    for (int i = 0; i < 60 * 5; ++i) app->Frame();
    // And the game's own asks for them on the way out are dropped too.
    if (MyAdsManager* ads = MyAdsManager::instance.get()) {
        ads->ShowInterstitialAds();
        ads->ShowOpenAppAdIfAvailable();
        ads->ShowPrimaryBanner();
    }
    for (int i = 0; i < 60; ++i) app->Frame();
    for (std::size_t i = before; i < sim.calls().size(); ++i) {
        const std::string& what = sim.calls()[i].what;
        EXPECT_EQ(what.find(".show"), std::string::npos) << what;
    }
    EXPECT_EQ(sim.showing(), nullptr);
    EXPECT_TRUE(app->State()["ads"]["banners"].empty() || !app->State()["ads"]["banners"][0].value("visible", false));
}

TEST_F(ReplayViewerTest, ThePlayersSaveRecordsAndReplaysStayAsTheyWere) {
    ASSERT_FALSE(path_->empty());
    namespace fs = std::filesystem;
    auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(folder_->path()))
            if (e.is_regular_file() && e.path().filename() != "vornstunts.log" &&
                e.path().filename() != "analytics.jsonl")
                files[e.path().string()] = ReadFile(e.path().string()).value_or("?");
        return files;
    };
    auto app = MenuApp();
    // Analytics on, as after the game's start-up.
    if (!AnalyticsBridge::instance) GameObject::Create("AnalyticsBridge").AddComponent<AnalyticsBridge>();
    for (int i = 0; i < 600 && !AnalyticsBridge::isReady.load(); ++i) app->Frame();
    ASSERT_TRUE(AnalyticsBridge::isReady.load());
    SaveData::Instance().Coins = 1234;
    auto before = snapshot();
    ReplayViewer& v = app->viewer();
    ASSERT_TRUE(v.Open(*path_));
    v.Seek(1e9);  // through the win, which pays coins and sets a best time in the replay's own records
    v.Close();
    for (int i = 0; i < 120; ++i) app->Frame();  // past the analytics' own delay
    EXPECT_EQ(SaveData::Instance().Coins, 1234);
    // What the replay played is not the player's play: none of its level events are sent.
    const auto state = app->State();
    for (const auto& e : state["events"]) EXPECT_EQ(e.dump().find("_level_"), std::string::npos) << e.dump();
    EXPECT_EQ(app->engine().scenes.activeSceneName(), "MyLevelSelection");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ReplayViewerTest, TheScriptLinesOpenSeekAndShowTheReplayInTheState) {
    ASSERT_FALSE(path_->empty());
    auto app = MenuApp();
    std::ostringstream out, err;
    ScriptRunner runner(*app, out, err);
    std::istringstream script(
        "expect replay.mode off\n"
        "replay open " +
        *path_ +
        "\n"
        "expect replay.mode playing\n"
        "replay pause\n"
        "replay seek 12.5\n"
        "expect replay.time 12.5\n"
        "expect replay.paused true\n"
        "replay speed 0.5\n"
        "expect replay.speed 0.5\n"
        "replay step 2\n"
        "replay camera orbit\n"
        "expect replay.camera orbit\n"
        "replay play\n"
        "wait 1\n"
        "replay close\n"
        "expect replay.mode off\n"
        "expect scene MyLevelSelection\n");
    EXPECT_EQ(runner.Run(script), 0) << err.str();
    std::istringstream bad("replay speed 9\n");
    EXPECT_NE(runner.Run(bad), 0);
    EXPECT_NE(err.str().find("no replay is open"), std::string::npos) << err.str();
}

// The header names the run's vehicle as the showroom does, not by its number.
TEST_F(ReplayViewerTest, TheHeaderNamesTheVehicleAsTheShowroomDoes) {
    ASSERT_FALSE(path_->empty());
    auto app = MenuApp();
    auto content = Content::ReadJson("vehicles.json");
    ASSERT_TRUE(content);
    const std::vector<PlayerProperties> showroom = VehiclesFromContent(*content);
    ASSERT_GE(showroom.size(), 3u);
    std::string good = ReadFile(*path_).value_or("");
    auto run = ReplayFile::Decode(good, nullptr);
    ASSERT_TRUE(run);
    for (int vehicle : {0, 2}) {
        run->vehicle = vehicle;
        run->vehicleHash = ReplayRecorder::VehicleContentHash(vehicle);
        ReplayViewer& v = app->viewer();
        ASSERT_TRUE(v.Open(*run, "run")) << v.message();
        const std::string head = ReplayViewerWindow::Heading(v);
        const std::string& name = showroom[static_cast<std::size_t>(vehicle)].playerName;
        EXPECT_NE(head.find("   " + name + "   "), std::string::npos) << head;
        EXPECT_EQ(head.find("vehicle " + std::to_string(vehicle)), std::string::npos) << head;
        v.Close();
    }
}

TEST(ReplayViewerState, SaysWhileAPlayIsRecorded) {
    test::TempFolder folder;  // the play is kept: not among the suite's runs
    AppOptions o = ViewerOptions(folder.path());
    o.startScene = "MyGamePlayGT";
    App app(o);
    GameManager::Instance().Initialized = true;
    ASSERT_TRUE(app.Start());
    for (int i = 0; i < 30; ++i) app.Frame();
    auto s = app.State()["replay"];
    EXPECT_EQ(s["mode"], "recording");
    EXPECT_GT(s["frame"].get<int>(), 0);
}

// WATCH REPLAY on the result panel: the run just played, in the viewer after the frame; back
// from it, level selection.
TEST(ReplayViewerFromTheGame, WatchReplayOnTheResultPanelShowsTheRunJustPlayed) {
    test::TempFolder folder;
    AppOptions o = ViewerOptions(folder.path());
    o.startScene = "MyGamePlayGT";
    App app(o);
    std::string path = RecordViewerRun(app);
    ASSERT_FALSE(path.empty());
    for (int i = 0; i < 60 * 4 && !ClickNamed("WatchReplay"); ++i) app.Frame();
    app.Frame();
    ReplayViewer& v = app.viewer();
    ASSERT_TRUE(v.isOpen()) << v.message();
    EXPECT_EQ(app.State()["replay"]["file"], path);
    v.Seek(1e9);
    EXPECT_EQ(v.outcome().hash, v.run().hash);
    v.Close();
    EXPECT_EQ(app.engine().scenes.activeSceneName(), "MyLevelSelection");
}

// The REPLAYS list of level selection: the kept runs with what they were, the best marked; a row
// opens its run.
TEST_F(ReplayViewerTest, TheReplaysListShowsTheKeptRunsAndARowOpensItsRun) {
    ASSERT_FALSE(path_->empty());
    auto app = MenuApp();
    ASSERT_TRUE(ClickNamed("ShowReplays"));
    app->Frame();
    auto texts = app->State()["texts"];
    ASSERT_TRUE(texts.contains("WatchReplay_0Label"));
    std::string row = texts["WatchReplay_0Label"];
    for (const char* part : {"GT 01", "car 0", "WON", " s ", "BEST"})
        EXPECT_NE(row.find(part), std::string::npos) << part << " in " << row;
    EXPECT_FALSE(texts.contains("WatchReplay_1Label")) << "one run kept";
    ASSERT_TRUE(ClickNamed("WatchReplay_0"));
    app->Frame();
    EXPECT_TRUE(app->viewer().isOpen());
    EXPECT_EQ(app->State()["replay"]["file"], *path_);
}

// Bad files: the viewer says why and the game stays on its screen.
struct BadFile {
    const char* name;
    std::function<std::string(const std::string&)> make;
    const char* says;
};

TEST_F(ReplayViewerTest, ABadFileIsRefusedWithAReasonAndTheGameStaysWhereItWas) {
    ASSERT_FALSE(path_->empty());
    std::string good = ReadFile(*path_).value_or("");
    ASSERT_FALSE(good.empty());
    auto reencoded = [&](auto change) {
        auto run = ReplayFile::Decode(good, nullptr);
        change(*run);
        return ReplayFile::Encode(*run);
    };
    std::vector<BadFile> cases = {
        {"truncated", [](const std::string& g) { return g.substr(0, g.size() / 2); }, "damaged"},
        {"bit-flipped",
         [](const std::string& g) {
             std::string b = g;
             b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x10);
             return b;
         },
         "damaged"},
        {"oversized", [](const std::string& g) { return g + std::string(ReplayFile::kMaxFileBytes, 'x'); },
         "cannot read"},
        {"foreign", [](const std::string&) { return std::string("PK\x03\x04 not a replay at all"); }, "damaged"},
        {"empty", [](const std::string&) { return std::string(); }, "damaged"},
        {"another version", [&](const std::string&) { return reencoded([](ReplayRun& r) { r.version = "0.0.1"; }); },
         "version"},
        {"changed level", [&](const std::string&) { return reencoded([](ReplayRun& r) { r.levelHash = "00"; }); },
         "changed"},
    };
    auto app = MenuApp();
    for (const BadFile& c : cases) {
        std::string file = folder_->path() + "/bad.vrr";
        ASSERT_TRUE(WriteFileAtomic(file, c.make(good), nullptr));
        ReplayViewer& v = app->viewer();
        EXPECT_FALSE(v.Open(file)) << c.name;
        EXPECT_FALSE(v.isOpen()) << c.name;
        EXPECT_NE(v.message().find(c.says), std::string::npos) << c.name << ": " << v.message();
        EXPECT_EQ(app->State()["replay"]["message"], v.message()) << c.name;
        EXPECT_EQ(app->engine().scenes.activeSceneName(), "MyLevelSelection") << c.name;
        for (int i = 0; i < 5; ++i) app->Frame();
    }
    DeleteFile(folder_->path() + "/bad.vrr", nullptr);
}

// A run driven with a controller: the right trigger for the throttle and the stick swept left and
// right, values a real pad gives (not only -1, 0, 1). Its replay reaches the same pose to the bit.
TEST(ReplayOfAPad, AnalogueStickAndTriggerReplayExactly) {
    test::TempFolder folder;
    AppOptions o = ViewerOptions(folder.path());
    o.startScene = "MyGamePlayGT";
    std::optional<ReplayRun> run;
    {
        App app(o);
        GameManager& gm = GameManager::Instance();
        gm.currentMode = 0;
        gm.selectedLevel = 2;
        gm.Initialized = true;
        SaveData::instance = std::make_shared<SaveData>();
        ASSERT_TRUE(app.Start());
        auto* gc = FindObjectOfType<Vorn_GameController>();
        ASSERT_NE(gc, nullptr);
        Ref<ReplayRecorder> recorder = gc->replay;
        for (int i = 0; i < 60 * 15 && !(gc->activeCar && gc->activeCar->GetComponent<VehicleController>()->canControl);
             ++i) {
            if (i == 30) ClickNamed("StartPlaying");
            app.Frame();
        }
        Input& in = app.engine().input;
        for (int i = 0; i < 60 * 6; ++i) {
            in.SetAxis("gamepad_righttrigger", 0.55f + 0.3f * std::sin(static_cast<float>(i) * 0.05f));
            in.SetAxis("gamepad_leftx", 0.4f * std::sin(static_cast<float>(i) * 0.037f));
            app.Frame();
        }
        in.SetAxis("gamepad_righttrigger", 0);
        in.SetAxis("gamepad_leftx", 0);
        app.Frame();
        ASSERT_TRUE(ClickNamed("pauseBtn"));
        ASSERT_TRUE(ClickNamed("MainMenu"));
        for (int i = 0; i < 60 * 3 && recorder; ++i) app.Frame();
        std::string path;
        for (const auto& e : std::filesystem::directory_iterator(folder.path() + "/replays")) path = e.path().string();
        auto bytes = ReadFile(path);
        ASSERT_TRUE(bytes);
        run = ReplayFile::Decode(*bytes, nullptr);
    }
    ASSERT_TRUE(run);
    int axes = 0;
    for (const ReplayEvent& e : run->events) axes += e.kind == ReplayEvent::Kind::Axis;
    EXPECT_GT(axes, 300);
    std::string problem;
    auto line = Resimulate(*run, ViewerOptions(folder.path()), &problem);
    ASSERT_TRUE(line) << problem;
    EXPECT_EQ((*line)["matchesRecording"], true);

    // The same run with the stick a little further over: no longer the same.
    ReplayRun changed = *run;
    for (ReplayEvent& e : changed.events)
        if (e.kind == ReplayEvent::Kind::Axis && e.value == 0 && e.frame > run->events.front().frame + 100) {
            e.amount = std::clamp(e.amount + 0.2f, -1.0f, 1.0f);
        }
    line = Resimulate(changed, ViewerOptions(folder.path()), &problem);
    ASSERT_TRUE(line) << problem;
    EXPECT_EQ((*line)["matchesRecording"], false);
}

}  // namespace
}  // namespace vorn
