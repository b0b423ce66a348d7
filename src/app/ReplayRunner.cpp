#include "app/ReplayRunner.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <unistd.h>

#include "Version.h"
#include "app/App.h"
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
// Gives each frame the inputs the recording noted for it, as the frame reads its input.
class ReplayFeeder final : public EngineSystem {
public:
    ReplayFeeder(Engine& engine, const ReplayRun& run) : engine_(engine), run_(run) {}
    std::size_t frame = 0;
    std::size_t next = 0;  // the first event not yet given
    std::string missing;  // a button the run pressed that was not there

    void PollInput() override {
        Input& in = engine_.input;
        for (std::size_t i = next; i < run_.events.size() && run_.events[i].frame == frame; ++i) {
            const ReplayEvent& e = run_.events[i];
            if (e.kind == ReplayEvent::Kind::Controls) {
                in.SetControl("throttle", (e.value & kReplayThrottle) != 0);
                in.SetControl("brake", (e.value & kReplayBrake) != 0);
                in.SetControl("left", (e.value & kReplayLeft) != 0);
                in.SetControl("right", (e.value & kReplayRight) != 0);
                in.SetControl("nitro", (e.value & kReplayNitro) != 0);
                in.SetControl("handbrake", (e.value & kReplayHandbrake) != 0);
                in.SetControl("pause", (e.value & kReplayPause) != 0);
            } else if (e.kind == ReplayEvent::Kind::Click && e.value) {
                Press(e.name);
            }
        }
    }

    // The inputs that came between frames, before frame `frame`.
    void BetweenFrames() {
        for (; next < run_.events.size() && run_.events[next].frame < frame; ++next) {}
        for (std::size_t i = next; i < run_.events.size() && run_.events[i].frame == frame; ++i) {
            const ReplayEvent& e = run_.events[i];
            if (e.kind == ReplayEvent::Kind::Click && !e.value) Press(e.name);
            if (e.kind == ReplayEvent::Kind::Autopilot)
                PlayerDrive::Hand(e.value == 1       ? PlayerDrive::Driver::Autopilot
                                      : e.value == 2 ? PlayerDrive::Driver::Eyes
                                                     : PlayerDrive::Driver::Inputs);
        }
    }

private:
    void Press(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        if (b && b->isActiveAndEnabled())
            b->Click();
        else if (missing.empty())
            missing = name + " at frame " + std::to_string(frame);
    }

    Engine& engine_;
    const ReplayRun& run_;
};

double Millis(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

// A data folder for the re-simulation alone, removed when it ends.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornstunts-replay-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path = made;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};
}  // namespace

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

std::optional<nlohmann::ordered_json> Resimulate(const ReplayRun& run, const AppOptions& base, std::string* problem) {
    auto fail = [problem](std::string why) {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    auto scene = Vorn_LevelSelection::ModeScene(run.mode);
    if (!scene) return fail("no scene for mode " + std::to_string(run.mode));
    ScratchFolder folder;
    if (folder.path.empty()) return fail("no folder to play in");
    AppOptions o = base;
    o.replay.reset();
    o.script.reset();
    o.screenshot.reset();
    o.headless = true;
    o.fast = true;
    o.dataDir = folder.path;
    o.startScene = std::string(SceneName(*scene));
    o.seed = run.seed;

    std::optional<nlohmann::ordered_json> line;
    {
        App app(o);
        GameManager& gm = GameManager::Instance();
        gm.currentMode = run.mode;
        gm.selectedLevel = run.level;
        gm.selectedPlayer = run.vehicle;
        gm.selectedSky = run.sky;
        // A fresh record with what shapes the level list, not the player's save.
        gm.Initialized = true;
        SaveData::instance = std::make_shared<SaveData>();
        SaveData::Instance().EventsUnlocked = run.eventsUnlocked;
        ReplayRun got;
        ReplayRecorder::playing = &run;
        ReplayRecorder::outcome = &got;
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
        std::size_t first = 0;
        if (run.began == ReplayRun::Began::BetweenFrames) {
            if (!app.Start()) return fail("the level's scene did not load");
            findRecorder();
        } else {
            // As in play: the scene is built by an asynchronous load and wakes inside the first
            // recorded frame, which starts from the readings recorded before it.
            auto op = engine.scenes.LoadSceneAsync(*o.startScene);
            for (int i = 0; i < 10 && op && !op->failed && op->stage < 2; ++i) app.Frame(0.0);
            if (!op || op->failed || op->stage < 2) return fail("the level's scene did not load");
            engine.time.Restore(run.time);
            engine.AddSystem(&feeder);
            if (!run.ticks.empty()) {
                feeder.BetweenFrames();
                app.Frame(static_cast<double>(run.ticks[0]) * run.time.tick);
                first = 1;
            }
            findRecorder();
        }
        if (!kept || !kept->started()) {
            engine.RemoveSystem(&feeder);
            return fail("the level did not start");
        }
        engine.AddSystem(&feeder);
        for (std::size_t i = first; i < run.ticks.size() && kept && !kept->finished(); ++i) {
            feeder.frame = i;
            feeder.BetweenFrames();
            app.Frame(static_cast<double>(run.ticks[i]) * run.time.tick);
        }
        engine.RemoveSystem(&feeder);
        // A recording that ends without a result was left; the replay ends there too.
        if (kept && !kept->finished()) kept->Finish("quit");
        if (got.result.empty()) return fail("the level ended before its recording did");
        nlohmann::ordered_json j;
        j["mode"] = LevelRecords::ModeKey(run.mode);
        j["level"] = run.level + 1;
        j["vehicle"] = run.vehicle;
        j["sky"] = run.sky;
        j["result"] = got.result;
        j["time"] = Millis(got.seconds);
        nlohmann::ordered_json splits = nlohmann::ordered_json::array();
        for (double s : got.splits) splits.push_back(Millis(s));
        j["splits"] = std::move(splits);
        j["hash"] = got.hash;
        j["frames"] = got.ticks.size();
        j["matchesRecording"] = got.hash == run.hash && got.ticks.size() == run.ticks.size();
        if (!feeder.missing.empty()) j["missingButton"] = feeder.missing;
        line = std::move(j);
    }
    return line;
}

int RunReplay(const AppOptions& options, std::ostream& out, std::ostream& err) {
    const std::string& path = *options.replay;
    std::string error;
    auto bytes = ReadFile(path, &error, ReplayFile::kMaxFileBytes);
    if (!bytes) {
        err << "vornstunts: replay " << path << ": cannot read it: " << error << '\n';
        return kReplayUnreadable;
    }
    std::string problem;
    auto run = ReplayFile::Decode(*bytes, &problem);
    if (!run) {
        err << "vornstunts: replay " << path << ": refused, damaged: " << problem << '\n';
        return kReplayDamaged;
    }
    int code = kReplayOk;
    if (std::string why = ReplayRefusal(*run, &code); !why.empty()) {
        err << "vornstunts: replay " << path << ": refused, " << why << '\n';
        return code;
    }
    auto line = Resimulate(*run, options, &problem);
    if (!line) {
        err << "vornstunts: replay " << path << ": " << problem << '\n';
        return kReplayDamaged;
    }
    out << line->dump() << std::endl;
    return kReplayOk;
}

}  // namespace vorn
