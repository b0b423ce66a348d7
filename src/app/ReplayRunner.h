#pragma once
// `vornstunts --replay FILE`: plays a recorded run again headless on the manual clock, frame by
// frame with the recorded real times and inputs, and prints one JSON line with its outcome:
//
//   {"mode":"gt","level":1,"vehicle":0,"sky":0,"result":"won","time":41.236,"splits":[...],
//    "hash":"…","frames":2950,"matchesRecording":true}
//
// (level counted from 1, times in seconds from the hand-over). A file that cannot be read or is
// damaged, made by another version, or whose level or vehicle content changed since, is refused
// with one line on err saying which, and a non-zero exit. The re-simulation plays in a data folder
// of its own, made and removed here: it never touches the player's save or records.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vorn {

class App;
struct AppOptions;
struct ReplayRun;

enum ReplayExit : int {
    kReplayOk = 0,
    kReplayUnreadable = 2,
    kReplayDamaged = 3,
    kReplayOtherVersion = 4,
    kReplayContentChanged = 5
};

// Why this build cannot play the run (another version, changed content); empty when it can.
std::string ReplayRefusal(const ReplayRun& run, int* code = nullptr);
// Reads and checks a run file; nothing, with the refusal said on err as --replay says it (one
// line) and its exit code in *code, when it cannot be played.
std::optional<ReplayRun> LoadPlayableReplay(const std::string& path, std::ostream& err, int* code);
// The options a re-simulation of the run plays with: the run's scene and seed, the manual clock,
// the data folder given; the rest (graphics, size) from base.
AppOptions ReplayOptions(const ReplayRun& run, const AppOptions& base, const std::string& dataFolder);
// Plays the run again in an app made with ReplayOptions and gives its outcome line; nothing, with
// the reason, when it cannot start. beforeFrame, when set, hears the index of each recorded frame
// just before it runs; false from it ends the run there, as a run that was left.
std::optional<nlohmann::ordered_json> PlayRun(App& app, const ReplayRun& run, std::string* problem,
                                              const std::function<bool(std::size_t)>& beforeFrame = {});
// Plays the run again headless, in a data folder of its own, and gives its outcome line.
std::optional<nlohmann::ordered_json> Resimulate(const ReplayRun& run, const AppOptions& base, std::string* problem);
int RunReplay(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vorn
