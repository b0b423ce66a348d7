#pragma once
// Power-loss replay of one folder: the calls a process made in it (recorded by the fault shim's
// record mode, tests/helpers/FaultShim.c) are applied to a model of the folder, and after every
// prefix of them the model lists the states a power cut at that moment may leave on the disk.
//
// The crash model is that of a journalling file system with ordered metadata (ext4-like), taken
// strictly:
// - Directory changes (creating a name, rename, link, unlink) are atomic and reach the disk in
//   the order made, but only those before the folder's last fsync are sure to: a power cut keeps
//   any prefix of the changes made since.
// - File data reaches the disk only with an fsync of that file. Bytes written since may be lost,
//   kept, kept in part (a prefix of them in order, the last write torn), or leave the file at its
//   new length with zeros where they were (metadata ahead of data). Data and directory changes
//   are independent: a rename may be on the disk while the renamed file's data is not.
// - An fsync of a file makes its data safe, not its name; only the folder's fsync does that.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorn::test {

struct TraceOp {
    enum Kind { Open, Write, Truncate, Sync, Rename, Link, Unlink, Unsupported } kind = Unsupported;
    int fd = -1;
    unsigned flags = 0;
    long long offset = 0;  // of a write; the length of a truncate
    std::string name, to;  // names inside the folder
    std::string bytes;  // of a write
    std::string line;  // the record's line, without the bytes
};

// Parses the record; a line it cannot read goes to *error and the result is empty.
std::vector<TraceOp> ParseTrace(const std::string& text, std::string* error);

// What a folder holds: names, and which names are one file (hard links) with its bytes.
struct FolderState {
    std::map<std::string, int> names;  // name -> file
    std::map<int, std::string> files;  // file -> bytes
    std::string how;  // the choices that made it, for messages

    // The same text for the same names, links and bytes, whatever the file numbers.
    std::string Key() const;
    // Name -> bytes, links taken as copies.
    std::map<std::string, std::string> Contents() const;
};

// The regular files directly in a folder; false (and *error) for anything else there.
bool ReadFolder(const std::string& folder, std::map<std::string, std::string>& out, std::string* error);
// Makes folder hold exactly state (created afresh; links as hard links).
bool WriteFolder(const std::string& folder, const FolderState& state, std::string* error);

class CrashModel {
public:
    // The folder as it was on the disk, all of it synced, before the recorded process started.
    explicit CrashModel(const std::map<std::string, std::string>& before);

    // Applies the next recorded call; false (and *error) for a call the model does not know or
    // that does not fit what it holds.
    bool Apply(const TraceOp& op, std::string* error);

    // What the process sees now: every change kept.
    FolderState Current() const;
    // Every state a power cut now may leave on the disk (without repeats).
    std::vector<FolderState> CrashStates() const;
    // The one where nothing unsynced survives.
    FolderState OnlySynced() const;

private:
    struct DataOp {
        bool truncate = false;
        long long offset = 0;
        std::string bytes;
    };
    struct File {
        std::string synced, current;
        std::vector<DataOp> pending;
    };
    struct DirOp {
        TraceOp::Kind kind;
        std::string name, to;
        int file = -1;  // of a new name
    };
    static void ApplyData(std::string& content, const DataOp& op, std::size_t keep);
    static void ApplyDir(std::map<std::string, int>& names, const DirOp& op);
    // The contents a power cut may leave in one file, with how each came about.
    std::vector<std::pair<std::string, std::string>> DataChoices(const File& f) const;
    bool ToFile(int fd, int& file, const TraceOp& op, std::string* error) const;

    std::map<int, File> files_;
    int nextFile_ = 0;
    std::map<std::string, int> synced_, current_;
    std::vector<DirOp> pendingDir_;
    std::map<int, int> fds_;  // descriptor -> file, or kFolder
    static constexpr int kFolder = -1;
};

// A save path gone wrong, made from a recorded one: each file's fsync moved after the rename that
// puts it in place (the rename-before-fsync fault); a file never renamed loses its fsync.
std::vector<TraceOp> SyncAfterRename(const std::vector<TraceOp>& ops);
// The record without the fsyncs of files (folder = false) or of the folder (folder = true).
std::vector<TraceOp> WithoutSyncs(const std::vector<TraceOp>& ops, bool folder);

}  // namespace vorn::test
