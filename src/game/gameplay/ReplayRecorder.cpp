// Sections: starting and noting frames; checkpoints and the result; content hashes; the folder.
#include "game/gameplay/ReplayRecorder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include "game/core/Sha256.h"

#include "Version.h"
#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CuePalette.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ads/MyAdsManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelRecords.h"
#include "game/core/SaveData.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/ReplayGhost.h"
#include "game/gameplay/RoadEyesDriver.h"
#include "game/presentation/GameTutorial.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/Content.h"

namespace vorn {

namespace {

std::string TwoDigits(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

std::uint8_t HeldControls(const Input& in) {
    // The actions the vehicle and the gameplay keys read, through the player's bindings, as one
    // mask: a replay plays them back as actions, whatever is bound where it plays.
    std::uint8_t m = 0;
    if (in.ActionDigital("throttle")) m |= kReplayThrottle;
    if (in.ActionDigital("brake")) m |= kReplayBrake;
    if (in.ActionDigital("left")) m |= kReplayLeft;
    if (in.ActionDigital("right")) m |= kReplayRight;
    if (in.ActionHeld("nitro")) m |= kReplayNitro;
    if (in.ActionDigital("handbrake")) m |= kReplayHandbrake;
    if (in.ActionDown("pause")) m |= kReplayPause;
    return m;
}
}  // namespace

// ---- starting and noting frames ---------------------------------------------------------------

void ReplayRecorder::Begin(Vorn_GameController& gc) {
    controller = &gc;
    Engine& e = Engine::Current();
    GameManager& gm = GameManager::Instance();
    run_.version = VORN_VERSION;
    run_.mode = gm.currentMode;
    run_.level = gm.selectedLevel;
    run_.vehicle = gm.selectedPlayer;
    run_.sky = gm.selectedSky;
    run_.eventsUnlocked = SaveData::instance ? SaveData::Instance().EventsUnlocked : 0;
    run_.levelHash = LevelContentHash(run_.mode, run_.level);
    run_.vehicleHash = VehicleContentHash(run_.vehicle);
    run_.recordedAt = UtcFileStamp();
    run_.began = e.inFrame() ? ReplayRun::Began::InFrame : ReplayRun::Began::BetweenFrames;
    if (playing) {
        // A replay starts from the recording's readings (a replay of a run that began inside a
        // frame restored them before that frame).
        run_.seed = playing->seed;
        if (!e.inFrame()) e.time.Restore(playing->time);
    } else {
        // Only a clock read in whole ticks can be given back frame by frame (the game's always
        // is); an engine reading it otherwise (a test's) plays unrecorded, as it always did.
        if (e.time.TickLength() <= 0) return;
        run_.seed = std::random_device{}();
        // A play of a level of the player's own: the ads held back for a watched replay come back.
        MyAdsManager::heldForReplay = false;
        // Built between frames (a direct load), the recording starts with the next frame; built
        // inside a frame (an asynchronous load's activation), with this frame, from the readings
        // before it.
        run_.time = e.inFrame() ? e.time.SavedBeforeFrame() : e.time.Save();
    }
    started_ = true;
    // What this play is measured against; a replay's outcome does not depend on it.
    if (!playing) best_ = LoadBest(run_.mode, run_.level);
    if (e.inFrame()) {
        run_.ticks.push_back(static_cast<std::uint32_t>(std::clamp<std::int64_t>(e.time.FrameTicks(), 0, 0xffffffff)));
        NoteHold();
    }
    e.random.Seed(run_.seed);
    e.AddSystem(this);
    joined_ = true;
    Button::watcher = [this](Button& b) { Clicked(b); };
    watching_ = this;
}

void ReplayRecorder::PollInput() {
    if (!started_ || finished_) return;
    run_.ticks.push_back(
        static_cast<std::uint32_t>(std::clamp<std::int64_t>(Engine::Current().time.FrameTicks(), 0, 0xffffffff)));
    NoteHold();
}

void ReplayRecorder::NoteHold() {
    // The frames a full-screen ad held: a replay shows no ads, so it is told where the game stood.
    bool held = Engine::Current().time.FrameHeld();
    if (held == holdNoted_ || run_.ticks.empty()) return;
    holdNoted_ = held;
    Note({static_cast<std::uint32_t>(run_.ticks.size() - 1),
          ReplayEvent::Kind::Hold,
          static_cast<std::uint8_t>(held ? 1 : 0),
          {}});
}

void ReplayRecorder::AfterUpdate(double) {
    if (!started_ || finished_ || run_.ticks.empty()) return;
    const auto frame = static_cast<std::uint32_t>(run_.ticks.size() - 1);
    Engine& e = Engine::Current();
    Vorn_GameController* gc = controller.get();
    GameObject* car = gc ? gc->activeCar.get() : nullptr;
    // Who drives: the inputs (0), the autopilot (1) or the driver that sees only the road (2).
    auto* pilot = car ? car->GetComponent<Autopilot>() : nullptr;
    auto* eyes = car ? car->GetComponent<RoadEyesDriver>() : nullptr;
    std::uint8_t driver = pilot && pilot->isActiveAndEnabled() ? 1 : eyes && eyes->isActiveAndEnabled() ? 2 : 0;
    if (driver != driver_) {
        driver_ = driver;
        Note({frame, ReplayEvent::Kind::Autopilot, driver, {}});
    }
    // A driver's own presses are its to make again in a replay; the player's are noted. Back at
    // the inputs, what is held then is noted afresh.
    if (driver_ != 0) {
        controls_ = 0xff;
        axesNoted_ = false;
    } else {
        if (std::uint8_t held = HeldControls(e.input); held != controls_) {
            controls_ = held;
            Note({frame, ReplayEvent::Kind::Controls, held, {}});
        }
        // A controller's stick and triggers, to the bit: a replay gives back the very values read
        // (a run and its replay both begin with them at rest).
        for (std::size_t i = 0; i < axes_.size(); ++i) {
            float v = e.input.GetAxis(kReplayAxes[i]);
            if (axesNoted_ && std::bit_cast<std::uint32_t>(v) == std::bit_cast<std::uint32_t>(axes_[i])) continue;
            axes_[i] = v;
            ReplayEvent a{frame, ReplayEvent::Kind::Axis, static_cast<std::uint8_t>(i), {}};
            a.amount = v;
            Note(std::move(a));
        }
        axesNoted_ = true;
    }
    if (!lessonLooked_) {
        // The lesson is built with the level's scene, before its first frame.
        lessonLooked_ = true;
        if (!playing) run_.lesson = FindObjectOfType<GameTutorial>() != nullptr;
    }
    // A frame that ends with the game paused, or that a full-screen ad held, is not the run's time.
    if (handedOver_ && gc && gc->clockHeld()) pausedSeconds_ += e.time.UnscaledDeltaTime();
    if (!handedOver_ && car)
        if (auto* vc = car->GetComponent<VehicleController>(); vc && vc->canControl) {
            handedOver_ = true;
            handOverAt_ = e.time.UnscaledTime();
        }
    if (car && !ghostMade_) {
        ghostMade_ = true;
        if (best_ && !playing && ReplayGhost::Wanted()) ReplayGhost::Create(*car, *best_, *this);
    }
    // The car's pose for a ghost, every kPoseEvery seconds of the timer from the hand-over.
    if (handedOver_ && car && sinceHandOver() + 1e-9 >= static_cast<double>(run_.poses.size()) * ReplayRun::kPoseEvery)
        run_.poses.push_back({car->transform().position(), car->transform().rotation()});
}

double ReplayRecorder::sinceHandOver() const {
    return handedOver_ ? Engine::Current().time.UnscaledTime() - handOverAt_ - pausedSeconds_ : 0.0;
}

void ReplayRecorder::Clicked(Button& b) {
    if (!started_ || finished_) return;
    // A press between frames belongs before the next one; inside a frame, to that frame.
    bool inFrame = Engine::Current().inFrame();
    std::size_t frame = inFrame && !run_.ticks.empty() ? run_.ticks.size() - 1 : run_.ticks.size();
    Note({static_cast<std::uint32_t>(frame), ReplayEvent::Kind::Click, static_cast<std::uint8_t>(inFrame ? 1 : 0),
          b.gameObject().name});
}

void ReplayRecorder::Note(ReplayEvent e) {
    if (!playing) run_.events.push_back(std::move(e));
}

// ---- checkpoints and the result ---------------------------------------------------------------

void ReplayRecorder::Checkpoint(const std::string& name) {
    if (!started_ || finished_ || !checkpoints_.insert(name).second) return;
    run_.splits.push_back(sinceHandOver());
    ShowSplit(run_.splits.back(), run_.splits.size() - 1);
}

std::string ReplayRecorder::SplitText(double delta) {
    char b[32];
    double hundredths = std::round(std::abs(delta) * 100.0) / 100.0;
    std::snprintf(b, sizeof b, "%s%.2f", delta < 0 && hundredths > 0 ? "-" : "+", hundredths);
    return b;
}

void ReplayRecorder::ShowSplit(double split, std::size_t index) {
    Vorn_GameController* gc = controller.get();
    Text* text = gc ? gc->gameplay_UI.splitText.get() : nullptr;
    if (!text || playing) return;
    // Against the best run's split at the same checkpoint: ahead or behind by colour and by the
    // mark after it (time down, time up), so it reads without the colour.
    if (best_ && index < best_->splits.size()) {
        double delta = split - best_->splits[index];
        bool ahead = delta <= 0;
        text->text = SplitText(delta);
        text->text += ahead ? " \u25BC" : " \u25B2";
        text->color = CuePalette::Of(ahead ? Cue::SplitAhead : Cue::SplitBehind);
    } else {
        char b[32];
        std::snprintf(b, sizeof b, "%.2f", split);
        text->text = b;
        text->color = glm::vec4(1);
    }
    text->halo = CuePalette::kHalo;  // reads on the sky as on the road, in either palette
    text->gameObject().SetActive(true);
    StartRoutine(HideSplit(++splitShown_), "HideSplit");
}

Routine ReplayRecorder::HideSplit(std::uint64_t shown) {
    co_await WaitRealSeconds(kSplitShownFor);
    Vorn_GameController* gc = controller.get();
    if (shown == splitShown_ && gc && gc->gameplay_UI.splitText) gc->gameplay_UI.splitText->text.clear();
}

void ReplayRecorder::ShowSplitTable() {
    Vorn_GameController* gc = controller.get();
    if (!gc || playing) return;
    // "CP1 12.34 (-0.20)   CP2 ..." for each checkpoint of this run; the best's time beside it.
    std::string table;
    for (std::size_t i = 0; i < run_.splits.size(); ++i) {
        char b[64];
        std::snprintf(b, sizeof b, "CP%zu %.2f", i + 1, run_.splits[i]);
        if (!table.empty()) table += "   ";
        table += b;
        if (best_ && i < best_->splits.size()) table += " (" + SplitText(run_.splits[i] - best_->splits[i]) + ")";
    }
    if (table.empty()) return;
    for (const Ref<Text>* t : {&gc->gameplay_UI.levelCompleteSplits, &gc->gameplay_UI.levelFailedSplits,
                               &gc->gameplay_UI.gameCompleteSplits})
        if (*t) (*t)->text = table;
}

void ReplayRecorder::Finish(const std::string& result) {
    if (!started_ || finished_) return;
    finished_ = true;
    run_.result = result;
    run_.seconds = sinceHandOver();
    // A press after the last frame cannot be given back: nothing follows it in the run.
    std::erase_if(run_.events, [&](const ReplayEvent& e) { return e.frame >= run_.ticks.size(); });
    run_.hash = OutcomeHash();
    ShowSplitTable();
    if (playing && outcome) *outcome = run_;
    if (!playing) storedPath_ = Store(run_);
}

std::string ReplayRecorder::OutcomeHash() const {
    // FNV-1a over the car's final pose (by bits) and the outcome.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    const Vorn_GameController* gc = controller.get();
    if (GameObject* car = gc ? gc->activeCar.get() : nullptr) {
        glm::vec3 p = car->transform().position();
        glm::quat q = car->transform().rotation();
        float f[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        mix(f, sizeof f);
    }
    mix(run_.result.data(), run_.result.size());
    mix(&run_.seconds, sizeof run_.seconds);
    for (double s : run_.splits) mix(&s, sizeof s);
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(h));
    return b;
}

void ReplayRecorder::OnDestroy() {
    // Leaving before a result (the menu, a retry, closing the game) is a quit.
    if (started_ && !finished_) Finish("quit");
    if (joined_) Engine::Current().RemoveSystem(this);
    joined_ = false;
    // A retry's next recorder may be watching already: the old scene goes after the new one woke.
    if (watching_ == this) {
        Button::watcher = nullptr;
        watching_ = nullptr;
    }
}

// ---- content hashes --------------------------------------------------------------------------

std::string ReplayRecorder::LevelContentHash(int mode, int level) {
    std::string key = LevelRecords::ModeKey(mode);
    std::string bytes;
    // The mode's level list and the level's own layout, and the stunt rules that score it.
    for (const std::string& rel :
         {"levels/" + key + "/levels.json", "levels/" + key + "/" + TwoDigits(level + 1) + ".json",
          std::string("stunts.json")}) {
        bytes += rel;
        bytes.push_back('\0');
        if (auto text = ReadFile(Content::Folder() + "/" + rel, nullptr, std::size_t{8} << 20)) bytes += *text;
        bytes.push_back('\0');
    }
    return Sha256Hex(bytes);
}

std::string ReplayRecorder::VehicleContentHash(int vehicle) {
    auto doc = Content::ReadJson("vehicles.json");
    if (!doc || !doc->contains("vehicles") || !(*doc)["vehicles"].is_array()) return Sha256Hex("no vehicles");
    const auto& list = (*doc)["vehicles"];
    if (vehicle < 0 || vehicle >= static_cast<int>(list.size()))
        return Sha256Hex("no vehicle " + std::to_string(vehicle));
    return Sha256Hex(list[static_cast<std::size_t>(vehicle)].dump());
}

std::string ReplayRecorder::VehicleName(int vehicle) {
    auto doc = Content::ReadJson("vehicles.json");
    if (doc && doc->contains("vehicles") && (*doc)["vehicles"].is_array() && vehicle >= 0 &&
        vehicle < static_cast<int>((*doc)["vehicles"].size())) {
        const auto& v = (*doc)["vehicles"][static_cast<std::size_t>(vehicle)];
        if (v.is_object() && v.contains("playerName") && v["playerName"].is_string() &&
            !v["playerName"].get<std::string>().empty())
            return v["playerName"].get<std::string>();
    }
    return "vehicle " + std::to_string(vehicle);
}

// ---- the folder ------------------------------------------------------------------------------

std::string ReplayRecorder::Folder() {
    const std::string& data = Engine::Current().dataFolder;
    return data.empty() ? std::string() : data + "/" + std::string(kFolder);
}

std::string ReplayRecorder::BestFileName(int mode, int level) {
    return "best-" + LevelRecords::ModeKey(mode) + "-" + TwoDigits(level + 1) + std::string(kSuffix);
}

std::optional<ReplayRun> ReplayRecorder::LoadBest(int mode, int level) {
    std::string folder = Folder();
    if (folder.empty()) return std::nullopt;
    const std::string best = folder + "/" + BestFileName(mode, level);
    std::string problem;
    if (PathExists(best)) {
        auto bytes = ReadFile(best, nullptr, ReplayFile::kMaxFileBytes);
        auto run = bytes ? ReplayFile::Decode(*bytes, &problem) : std::nullopt;
        if (run && run->result == "won" && run->mode == mode && run->level == level) return run;
        // Not usable: kept aside, and the next best takes its place.
        std::string aside = best + ".aside-" + UtcFileStamp();
        std::string error;
        if (MovePath(best, aside, &error))
            Log::warning("Replay: " + best + " is not a usable best run (" + problem + "), moved to " + aside);
        else
            return std::nullopt;  // it stays; nothing is written over it
    }
    // The fastest win left in the folder becomes the best.
    namespace fs = std::filesystem;
    std::error_code ec;
    std::optional<ReplayRun> fastest;
    std::string bytesOfFastest;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(ec) || name.rfind("best-", 0) == 0 || name.size() < kSuffix.size() ||
            name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
            continue;
        auto bytes = ReadFile(entry.path().string(), nullptr, ReplayFile::kMaxFileBytes);
        auto run = bytes ? ReplayFile::Decode(*bytes, nullptr) : std::nullopt;
        if (!run || run->result != "won" || run->mode != mode || run->level != level) continue;
        if (!fastest || run->seconds < fastest->seconds) {
            fastest = std::move(run);
            bytesOfFastest = std::move(*bytes);
        }
    }
    if (!fastest) return std::nullopt;
    std::string error;
    if (WriteFileAtomic(best, bytesOfFastest, &error))
        Log::info("Replay: the next best run is the best now --> " + best);
    LevelRecords& records = LevelRecords::Instance();
    LevelRecord rec = records.Get(mode, level);
    rec.bestTime = fastest->seconds;
    rec.splits = fastest->splits;
    records.Set(mode, level, rec);
    return fastest;
}

std::string ReplayRecorder::Store(const ReplayRun& run) {
    std::string folder = Folder();
    if (folder.empty()) return {};
    std::string error;
    if (!CreateDirectories(folder, &error)) {
        Log::warning("Replay: cannot make " + folder + ": " + error);
        return {};
    }
    std::string bytes = ReplayFile::Encode(run);
    if (bytes.empty()) {
        Log::warning("Replay: the run could not be packed");
        return {};
    }
    auto runPath = [&folder](const ReplayRun& r) {
        std::string base =
            folder + "/" + r.recordedAt + "-" + LevelRecords::ModeKey(r.mode) + "-" + TwoDigits(r.level + 1);
        std::string path = base + std::string(kSuffix);
        for (int n = 1; PathExists(path); ++n) path = base + "-" + std::to_string(n) + std::string(kSuffix);
        return path;
    };

    // The fastest win of the level is its best file; a slower one leaves that as it was. The best
    // it replaces goes back among the runs, so deleting a best leaves the next one to take over.
    std::string path;
    if (run.result == "won") {
        LevelRecords& records = LevelRecords::Instance();
        LevelRecord rec = records.Get(run.mode, run.level);
        if (!rec.bestTime || run.seconds < *rec.bestTime) {
            std::string best = folder + "/" + BestFileName(run.mode, run.level);
            if (PathExists(best)) {
                auto old = ReadFile(best, nullptr, ReplayFile::kMaxFileBytes);
                auto oldRun = old ? ReplayFile::Decode(*old, nullptr) : std::nullopt;
                std::string to = oldRun ? runPath(*oldRun) : best + ".aside-" + UtcFileStamp();
                if (!MovePath(best, to, &error))
                    Log::warning("Replay: cannot move " + best + " to " + to + ": " + error);
            }
            if (!PathExists(best)) {
                path = best;
                rec.bestTime = run.seconds;
                rec.splits = run.splits;
                records.Set(run.mode, run.level, rec);
            }
        }
    }
    if (path.empty()) path = runPath(run);
    if (!WriteFileAtomic(path, bytes, &error)) {
        Log::warning("Replay: cannot write " + path + ": " + error);
        return {};
    }
    Log::info("Replay saved --> " + path);

    // The last kKeepRuns runs stay; a file that is not one of ours is moved aside, never deleted.
    namespace fs = std::filesystem;
    std::vector<std::string> runs;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        std::string name = entry.path().filename().string();
        if (name.size() < kSuffix.size() || name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
            continue;
        if (name.rfind("best-", 0) == 0 || name[0] == '.') continue;
        std::string file = folder + "/" + name;
        std::string problem;
        auto head = ReadFile(file, nullptr, ReplayFile::kMaxFileBytes);
        if (!head || !ReplayFile::Decode(*head, &problem)) {
            std::string aside = UniqueAsidePath(file, ".aside-");
            if (MovePath(file, aside, &error))
                Log::warning("Replay: " + file + " is not a usable replay (" + problem + "), moved to " + aside);
            continue;
        }
        runs.push_back(file);
    }
    std::sort(runs.begin(), runs.end());
    for (std::size_t i = 0; i + kKeepRuns < runs.size(); ++i) DeleteFile(runs[i], &error);
    return path;
}

}  // namespace vorn
