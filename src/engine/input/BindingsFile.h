#pragma once
// The player's bindings on disk: "bindings.json" in the data folder, beside prefs.json and never
// in SavedGame.json.
//
//   {"format": 1, "keys": {"throttle": ["up", "w"], ...}, "pads": {"playstation": {...}, ...}}
//
// The save's discipline: whole-file atomic writes with the file it replaces kept as
// "bindings.json.bak". A file that cannot be read, parsed or checked (Bindings::FromJson) is moved
// aside as "bindings.json.corrupt-<UTC time>", never deleted, with a log line; the backup is used
// when it is good, else the defaults. When it cannot be moved aside it is left alone and nothing
// is written over it this run. Actions and families this build does not know are kept in the file
// as they were. Main thread only; nothing throws.
#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

class Bindings;
class Log;

class BindingsFile {
public:
    static constexpr std::string_view kFileName = "bindings.json";
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 10;
    static constexpr int kMaxJsonDepth = 8;

    explicit BindingsFile(Log& log) : log_(log) {}

    // Reads the folder's file into `bindings` (the defaults when there is none) and writes there
    // from now on. False when the file was damaged.
    bool Load(const std::string& folder, Bindings& bindings);
    // Writes the bindings; false (logged) when they could not be written, or with no folder.
    bool Save(const Bindings& bindings);

    const std::string& path() const { return path_; }
    std::string backupPath() const { return path_ + ".bak"; }

private:
    bool Read(const std::string& file, Bindings& into, std::string& problem) const;
    std::string KeepAside(const std::string& file, const std::string& problem);

    Log& log_;
    std::string path_;
    bool writeRefused_ = false;
};

}  // namespace vorn
