#pragma once
// Records one play of a level (ReplayFile) and keeps the outcome a replay is judged by.
//
// The gameplay controller adds it to its own object as the scene is built. From then on it notes
// per frame the real time in ticks, the player's driving controls (as
// changes), the buttons pressed and the autopilot taking or leaving the wheel; the controller and
// the vehicle tell it the checkpoints and the result. At the result (won, failed, or the scene
// left first: quit) the run is written atomically into replays/ in the data folder; the last
// kKeepRuns runs are kept and each level's fastest win stays as "best-<mode>-<NN>.vrr".
//
// Recorded runs read the clock in whole ticks (Time::SetTickLength: the game always does, at
// kTick; an engine that does not, a test's, is not recorded) and reseed the game's random choices, so that the
// frame times and the draws are the recording's to give back.
// Times (the result's, the splits) are in the level timer's seconds, real time from the hand-over:
// a slow-motion camera zone does not make a run look faster. Frames the game spends paused (the
// controller's timer held) do not count, as the HUD's clock and the medals do not count them.
// While a replay plays (playing set before the scene is built) the same recorder keeps the
// outcome of the re-simulation and writes nothing.
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "engine/EngineSystem.h"
#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"
#include "engine/routines/Routine.h"
#include "game/core/ReplayFile.h"

namespace vorn {

class Button;
class Vorn_GameController;

class ReplayRecorder final : public Behaviour, private EngineSystem {
public:
    static constexpr double kTick = 0.001;  // seconds
    static constexpr int kKeepRuns = 20;
    static constexpr std::string_view kFolder = "replays";
    static constexpr std::string_view kSuffix = ".vrr";
    static constexpr double kSplitShownFor = 3.0;  // real seconds a split stays on the HUD

    // The run a replay plays: its seed and time readings are used, and nothing is written.
    static inline const ReplayRun* playing = nullptr;
    // Where a replay's recorder leaves its outcome as it finishes (it may be destroyed with its
    // scene right after, as in a quit).
    static inline ReplayRun* outcome = nullptr;

    Ref<Vorn_GameController> controller;

    // The controller calls this once, right after adding it.
    void Begin(Vorn_GameController& gc);
    void Checkpoint(const std::string& name);
    // Ends the recording with "won", "failed" or "quit"; later calls are ignored.
    void Finish(const std::string& result);

    bool started() const { return started_; }
    // Seconds of the level timer since the hand-over (0 before it).
    double sinceHandOver() const;
    // The level's best run this play is measured against, if any.
    const ReplayRun* best() const { return best_ ? &*best_ : nullptr; }
    bool finished() const { return finished_; }
    const ReplayRun& run() const { return run_; }
    // Where the finished run was written (empty before, in a replay, or when it could not be).
    const std::string& storedPath() const { return storedPath_; }
    // A run file the player asked to watch (WATCH REPLAY, the replays list); the app's replay
    // viewer takes it after the frame.
    static inline std::string watchRequest;
    // The frames noted so far (in a replay: played so far).
    std::size_t frames() const { return run_.ticks.size(); }

    // The hashes of the content a run depends on: the level's files, the vehicle's record.
    static std::string LevelContentHash(int mode, int level);
    static std::string VehicleContentHash(int vehicle);
    // The vehicle's name as the showroom shows it (its content record's "playerName"), or
    // "vehicle N" when the content has none for it.
    static std::string VehicleName(int vehicle);
    // replays/ in the data folder; empty without one.
    static std::string Folder();
    static std::string BestFileName(int mode, int level);
    // Writes the run into Folder() (atomically), keeps it as the level's best when it is the
    // fastest win, and trims the folder to the last kKeepRuns runs. The path written, or empty.
    static std::string Store(const ReplayRun& run);
    // The level's best run: its best file, or when that is gone or unusable the fastest win left
    // in the folder, which becomes the best file (and its time the record).
    static std::optional<ReplayRun> LoadBest(int mode, int level);
    // "+1.25" behind, "-0.40" ahead: to the hundredth.
    static std::string SplitText(double delta);

    void OnDestroy() override;

private:
    void PollInput() override;
    void AfterUpdate(double dt) override;
    void Clicked(Button& b);
    void Note(ReplayEvent e);
    void NoteHold();
    std::string OutcomeHash() const;

    void ShowSplit(double split, std::size_t index);
    void ShowSplitTable();
    Routine HideSplit(std::uint64_t shown);

    static inline ReplayRecorder* watching_ = nullptr;  // the recorder Button::watcher calls
    ReplayRun run_;
    std::optional<ReplayRun> best_;
    std::uint64_t splitShown_ = 0;
    bool started_ = false, finished_ = false, joined_ = false;
    bool handedOver_ = false, ghostMade_ = false, lessonLooked_ = false;
    double handOverAt_ = 0;
    double pausedSeconds_ = 0;  // of the frames since the hand-over that ended paused
    std::uint8_t controls_ = 0;
    std::uint8_t driver_ = 0;
    std::array<float, std::size(kReplayAxes)> axes_{};
    bool holdNoted_ = false;  // the hold as last noted (none before the run)
    bool axesNoted_ = true;  // axes_ holds what the run was last given (at rest to begin with)
    std::set<std::string> checkpoints_;
    std::string storedPath_;
};

}  // namespace vorn
