/*
 * Plays a recorded run again in an App and reports how it ended as one JSON line. RunReplay loads
 * and checks the file, Resimulate makes a scratch folder and a headless App for it, and PlayRun
 * feeds the recorded frame times and inputs to that App one frame at a time. The level's own
 * ReplayRecorder takes part through two static pointers, playing and outcome, which are set only
 * while PlayRun is at work; the outcome it gathers is then compared with the recording.
 */
#include "app/ReplayRunner.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <unistd.h>

#include "Version.h"
#include "app/App.h"
#include "app/ReplayFeeder.h"
#include "engine/Engine.h"
#include "engine/EngineSystem.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/LevelRecords.h"
#include "game/core/ReplayFile.h"
#include "game/core/SaveData.h"
#include "game/gameplay/PlayerDrive.h"
#include "game/gameplay/ReplayRecorder.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/screens/Vorn_LevelSelection.h"

namespace vorn {

namespace {
// Rounds to whole milliseconds, so 41.23649 is printed as 41.236.
double Millis(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

}  // namespace

// Checks the version first, then the level, then the vehicle, and gives the first mismatch. When
// code is not null it is written on every path, also with kReplayOk.
std::string ReplayRefusal(const ReplayRun& run, int* code) {
    auto refuse = [code](int c, std::string why) {
        if (code) *code = c;
        return why;
    };
    if (run.version != VORN_VERSION)
        return refuse(kReplayOtherVersion, "recorded by version " + run.version + ", this is " + VORN_VERSION);
    if (run.levelHash != ReplayRecorder::LevelContentHash(run.mode, run.level))
        return refuse(kReplayContentChanged,
                      "the content of level " + std::to_string(run.level + 1) + " of mode " +
                          LevelRecords::ModeKey(run.mode) + " changed since it was recorded");
    if (run.vehicleHash != ReplayRecorder::VehicleContentHash(run.vehicle))
        return refuse(kReplayContentChanged,
                      "the content of vehicle " + std::to_string(run.vehicle) + " changed since it was recorded");
    if (code) *code = kReplayOk;
    return {};
}

AppOptions ReplayOptions(const ReplayRun& run, const AppOptions& base, const std::string& dataFolder) {
    AppOptions o = base;
    // The options that choose another way of running are dropped, so that a copy of the caller's
    // command line does not start a replay, script, screenshot or benchmark inside the
    // re-simulation.
    o.replay.reset();
    o.script.reset();
    o.screenshot.reset();
    o.benchmark.reset();
    o.headless = true;
    o.fast = true;
    o.dataDir = dataFolder;
    if (auto scene = Vorn_LevelSelection::ModeScene(run.mode)) o.startScene = std::string(SceneName(*scene));
    o.seed = run.seed;
    return o;
}

// Sets the run's level up, starts it the way the recording began, steps through the recorded
// frames and then builds the outcome line. app must have been made with ReplayOptions, since its
// start scene is what Start loads.
std::optional<nlohmann::ordered_json> PlayRun(App& app, const ReplayRun& run, std::string* problem,
                                              const std::function<bool(std::size_t)>& beforeFrame) {
    auto fail = [problem](std::string why) {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    auto scene = Vorn_LevelSelection::ModeScene(run.mode);
    if (!scene) return fail("no scene for mode " + std::to_string(run.mode));
    bool stopped = false;
    auto frame = [&](std::size_t i) {
        // Notes the stop and returns false in one expression; the frame refused here is not run.
        if (beforeFrame && !beforeFrame(i)) return !(stopped = true);
        app.Frame(static_cast<double>(run.ticks[i]) * run.time.tick);
        return true;
    };
    // Replaces the global level choice and saved record, so it has to come before either branch
    // below loads the scene.
    ChooseRunsLevel(run);
    ReplayRun got;
    ReplayRecorder::playing = &run;
    ReplayRecorder::outcome = &got;
    // Clears both static pointers on every way out. It is declared after got and so destroyed
    // before it, which leaves no moment when outcome points at a dead object.
    struct Unset {
        ~Unset() {
            ReplayRecorder::playing = nullptr;
            ReplayRecorder::outcome = nullptr;
        }
    } unset;
    Engine& engine = app.engine();
    ReplayFeeder feeder(engine, run);
    Ref<ReplayRecorder> kept;
    auto findRecorder = [&] {
        auto* gc = FindObjectOfType<Vorn_GameController>();
        if (ReplayRecorder* r = gc ? gc->replay.get() : nullptr) kept = r;
    };
    // The first recorded frame the main loop has to play; it becomes 1 when the asynchronous start
    // has already played frame 0.
    std::size_t first = 0;
    if (run.began == ReplayRun::Began::BetweenFrames) {
        if (!app.Start()) return fail("the level's scene did not load");
        findRecorder();
    } else {
        // As in play: the scene is built by an asynchronous load and wakes inside the first
        // recorded frame, which starts from the readings recorded before it.
        auto op = engine.scenes.LoadSceneAsync(std::string(SceneName(*scene)));
        // Frames of zero length push the load forward without adding game time; ten of them is the
        // limit before the load counts as failed.
        for (int i = 0; i < 10 && op && !op->failed && op->stage < 2; ++i) app.Frame(0.0);
        if (!op || op->failed || op->stage < 2) return fail("the level's scene did not load");
        // Comes after the loading frames, so that nothing they did to the clock carries over into
        // the first recorded frame.
        engine.time.Restore(run.time);
        // The feeder must be in the engine before frame 0 runs, or that frame would read its input
        // without the recorded controls.
        engine.AddSystem(&feeder);
        if (!run.ticks.empty()) {
            feeder.BetweenFrames();
            if (frame(0)) first = 1;
        }
        findRecorder();
    }
    if (!kept || !kept->started()) {
        // The feeder is a local object, so it has to leave the engine before this function
        // returns.
        engine.RemoveSystem(&feeder);
        return fail("the level did not start");
    }
    engine.AddSystem(&feeder);
    for (std::size_t i = first; !stopped && i < run.ticks.size() && kept && !kept->finished(); ++i) {
        // The feeder picks events by this number, so it is set before BetweenFrames and before the
        // frame polls its input.
        feeder.frame = i;
        feeder.BetweenFrames();
        frame(i);
    }
    engine.RemoveSystem(&feeder);
    // A recording that ends without a result was left; the replay ends there too.
    if (kept && !kept->finished()) kept->Finish("quit");
    // got is filled only through the recorder's outcome pointer; an empty result means no ending
    // was ever written to it.
    if (got.result.empty()) return fail("the level ended before its recording did");
    nlohmann::ordered_json j;
    j["mode"] = LevelRecords::ModeKey(run.mode);
    j["level"] = run.level + 1;
    j["vehicle"] = run.vehicle;
    j["sky"] = run.sky;
    j["result"] = got.result;
    j["time"] = Millis(got.seconds);
    // Made as an array explicitly, so a run without splits prints [] and not null.
    nlohmann::ordered_json splits = nlohmann::ordered_json::array();
    for (double s : got.splits) splits.push_back(Millis(s));
    j["splits"] = std::move(splits);
    j["hash"] = got.hash;
    j["frames"] = got.ticks.size();
    // Both the hash and the frame count must agree: a run of 2950 frames that beforeFrame ended
    // after 100 does not match.
    j["matchesRecording"] = got.hash == run.hash && got.ticks.size() == run.ticks.size();
    if (!feeder.missing.empty()) j["missingButton"] = feeder.missing;
    return j;
}

std::optional<nlohmann::ordered_json> Resimulate(const ReplayRun& run, const AppOptions& base, std::string* problem) {
    if (!Vorn_LevelSelection::ModeScene(run.mode)) {
        if (problem) *problem = "no scene for mode " + std::to_string(run.mode);
        return std::nullopt;
    }
    // Declared before the App, so the App is destroyed first and the folder is removed only when
    // nothing plays in it any more.
    ReplayScratchFolder folder;
    if (folder.path.empty()) {
        if (problem) *problem = "no folder to play in";
        return std::nullopt;
    }
    App app(ReplayOptions(run, base, folder.path));
    return PlayRun(app, run, problem);
}

// Goes through reading, decoding and the refusal check, and stops at the first that fails. code
// must not be null here, unlike in ReplayRefusal.
std::optional<ReplayRun> LoadPlayableReplay(const std::string& path, std::ostream& err, int* code) {
    std::string error;
    auto bytes = ReadFile(path, &error, ReplayFile::kMaxFileBytes);
    if (!bytes) {
        err << "vornstunts: replay " << path << ": cannot read it: " << error << '\n';
        *code = kReplayUnreadable;
        return std::nullopt;
    }
    std::string problem;
    auto run = ReplayFile::Decode(*bytes, &problem);
    if (!run) {
        err << "vornstunts: replay " << path << ": refused, damaged: " << problem << '\n';
        *code = kReplayDamaged;
        return std::nullopt;
    }
    // ReplayRefusal has already put the matching exit code in *code.
    if (std::string why = ReplayRefusal(*run, code); !why.empty()) {
        err << "vornstunts: replay " << path << ": refused, " << why << '\n';
        return std::nullopt;
    }
    *code = kReplayOk;
    return run;
}

// options.replay must be set. The exit code tells whether the run could be played, not whether it
// matched: a differing outcome still returns 0, with matchesRecording false in the line.
int RunReplay(const AppOptions& options, std::ostream& out, std::ostream& err) {
    const std::string& path = *options.replay;
    int code = kReplayOk;
    auto run = LoadPlayableReplay(path, err, &code);
    if (!run) return code;
    std::string problem;
    auto line = Resimulate(*run, options, &problem);
    if (!line) {
        err << "vornstunts: replay " << path << ": " << problem << '\n';
        // A file that decoded well but could not be played through shares the exit code of a
        // damaged one.
        return kReplayDamaged;
    }
    out << line->dump() << std::endl;
    return kReplayOk;
}

}  // namespace vorn
