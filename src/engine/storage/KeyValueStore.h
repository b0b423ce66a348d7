#pragma once
// Per-user integer storage: unlocked levels, coins, settings.
//
// The store lives in memory until Open(path) backs it with a file; from then on every change
// rewrites the whole file atomically, so progress survives a crash or a killed process at any
// moment. The file is a JSON object of integers. A file that cannot be used (unreadable, not JSON,
// not an object, a value that is not an int, absurdly large) is moved aside next to it as
// "<name>.corrupt" (or "<name>.corrupt.N" when taken) with a warning, and the store loads the
// backup "<name>.bak" (the file as it was before the last write) when that one is usable, or
// starts empty rather than refusing to run. A file the system would not let us read (EMFILE, EIO,
// ...) is not damaged: it is left alone and not written over for the rest of the run, the values
// living in memory. A folder, FIFO or device in its place is never opened and is moved aside like
// a damaged file. The backup is always a copy
// of its own; one sharing the store's inode is made again on Open. Temporary files of a killed run
// are removed on Open. A failed write is logged as an error; the value stays in memory and the
// next change (or Save) tries again.
//
// Owned by the Engine and used from the main thread only; game code reaches the running engine's
// store through PlayerPrefs.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {

class Log;

class KeyValueStore {
public:
    // A store file beyond this is not a store file. Writes that would exceed it are refused, so
    // the store never writes a file it would refuse to read back.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
    static constexpr int kMaxJsonDepth = 8;  // the file is one flat object

    explicit KeyValueStore(Log& log) : log_(log) {}
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Loads the file (a missing one is an empty store) and persists to it from now on. Values set
    // before the first Open are newer than the file and are kept over it. Opening another file
    // while one is open switches to it: the values then come from the new file only. Returns false
    // when the file was unusable and moved aside.
    bool Open(const std::string& path);
    bool isOpen() const { return open_; }
    const std::string& path() const { return path_; }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    // Several values with at most one write of the file: settings that are stored together.
    void SetInts(const std::vector<std::pair<std::string, int>>& values);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    std::vector<std::string> Keys() const;  // sorted
    std::size_t size() const { return values_.size(); }

    // Writes now if a write is owed (after a failure). True when the file holds what memory holds,
    // or when no file is open.
    bool Save();
    bool saved() const { return !owed_; }

private:
    void Load();
    bool Persist();
    std::string BackupPath() const { return path_ + ".bak"; }
    // The name it was moved to, or empty when it could not be moved.
    std::string MoveAside();
    void KeepBackupApart(const std::string& bytes);

    Log& log_;
    std::map<std::string, int, std::less<>> values_;
    std::string path_;
    std::string lastFailure_;  // the failure last logged, so a failing disk does not flood the log
    bool open_ = false;
    bool owed_ = false;
    bool loadedCleanly_ = true;
    std::string unread_;  // why the file (or its backup) was not read; nothing is written then
};

// Game code's view of the running engine's store (defined in engine/EngineShorthands.cpp).
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static void SetInts(const std::vector<std::pair<std::string, int>>& values);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();
};

}  // namespace vorn
