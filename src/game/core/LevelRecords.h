#pragma once
// The player's records per mode and level, in "records.json" beside the save (never in
// SavedGame.json, whose shape and digest stay as they are):
//
//   {"format": 1, "modes": {"gt": {"1": {"bestStuntScore": 2450}}, "race": {...}}}
//
// Modes by name ("gt", "mega", "impossible", "race"), levels by their 1-based number. A record
// has the best stunt score; the best time, medal and splits have their keys here for the runs that
// keep them, and any key this build does not know is kept as it was, so an older build never
// drops what a newer one wrote.
//
// The same discipline as the save: whole-file atomic writes (temporary file, sync, rename) with
// the file it replaces kept as "records.json.bak", read with the same size and depth limits. A
// file that cannot be read, parsed or that holds a value of the wrong type is moved aside as
// "records.json.corrupt-<UTC time>" (never deleted) and the backup is used when it is good; when
// it cannot be moved aside, nothing is written over it this run. Temporary files of a killed run
// are removed by the next load. Failures are log lines. Main thread only; nothing throws.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/Medals.h"

namespace vorn {

struct LevelRecord {
    int bestStuntScore = 0;
    std::optional<double> bestTime;  // seconds of the fastest win
    std::string medal;  // the best medal won, by its key (Medals::Key); empty for none
    std::vector<double> splits;  // seconds at each checkpoint of the fastest win
};

class LevelRecords {
public:
    static constexpr std::string_view kFileName = "records.json";
    static constexpr std::string_view kBackupSuffix = ".bak";
    static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;
    static constexpr int kMaxJsonDepth = 16;
    static constexpr int kModes = 4;

    // The records of the running engine's data folder, loaded on first use and again when the
    // engine's data folder is another one. Without a data folder they live in memory only.
    static LevelRecords& Instance();
    // Forgets the loaded records (a new run, or a test).
    static void Reset();

    // "gt", "mega", "impossible", "race"; empty outside 0..3.
    static std::string ModeKey(int mode);

    // The level's record; an empty one when there is none (or mode/level are out of range).
    LevelRecord Get(int mode, int level) const;
    // Keeps score as the level's best stunt score when it beats the one kept, and writes the file.
    // True when it was a new best.
    bool OfferStuntScore(int mode, int level, int score);
    // Keeps medal as the level's best medal when it is better than the one kept (a slower win never
    // lowers it), and writes the file. True when it was better.
    bool OfferMedal(int mode, int level, Medal medal);
    // Replaces the level's record (the keys this build does not know stay) and writes the file.
    bool Set(int mode, int level, const LevelRecord& record);

    const std::string& path() const { return path_; }
    std::string backupPath() const { return path_.empty() ? std::string() : path_ + std::string(kBackupSuffix); }
    // The reason the file was not usable at load, or empty.
    const std::string& loadProblem() const { return loadProblem_; }

    // Checks a records document: empty when good, else what is wrong.
    static std::string Check(const nlohmann::ordered_json& doc);

private:
    explicit LevelRecords(std::string folder);
    void Load();
    bool Write();
    bool ReadDocument(const std::string& file, nlohmann::ordered_json& into, std::string& problem) const;
    std::string KeepAside(const std::string& file, const std::string& problem);
    nlohmann::ordered_json* Slot(int mode, int level, bool create);
    const nlohmann::ordered_json* Slot(int mode, int level) const;

    static inline std::unique_ptr<LevelRecords> instance_;
    std::string folder_;
    std::string path_;
    std::string loadProblem_;
    nlohmann::ordered_json doc_;
    bool writeRefused_ = false;  // an unusable file could not be moved aside
};

}  // namespace vorn
