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
#include <iosfwd>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vorn {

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
// Plays the run again and gives its outcome line; nothing, with the reason, when it cannot start.
std::optional<nlohmann::ordered_json> Resimulate(const ReplayRun& run, const AppOptions& base, std::string* problem);
int RunReplay(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vorn
