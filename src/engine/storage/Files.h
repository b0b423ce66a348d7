#pragma once
// Whole-file reads and writes for everything the engine keeps on disk.
//
// Writes go through WriteFileAtomic only: the bytes land in a temporary file in the same folder,
// are flushed and synced, and then renamed over the target. A crash or a full disk leaves either
// the old file or the new one, never a torn mix. Nothing here throws; failures come back as
// false or an empty optional, with a reason in plain words when the caller asks for one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// Why a read gave no bytes. Only a file that was read whole can be judged by its content: a file
// the system would not let us read (too many open files, an I/O error, no memory, no permission)
// may be perfectly good, and must not be taken for a damaged one.
enum class ReadStatus {
    Ok,
    Missing,  // nothing at the path
    NotRegular,  // a folder, FIFO, socket or device: never opened for reading, so it cannot block
    TooLarge,  // larger than the limit: not read
    Unread,  // the system refused to open or read it; errno says why
};

struct ReadOutcome {
    std::optional<std::string> bytes;  // set only when status is Ok
    ReadStatus status = ReadStatus::Ok;
    int err = 0;  // errno of an Unread file
    std::string reason;  // plain words, empty when Ok
    // A refusal that may well pass on a later try (EMFILE, ENFILE, EIO, ENOMEM, EINTR, ...).
    bool transient() const;
};

// Reads the whole file: opened without blocking, checked to be a regular file, at most maxBytes.
// Transient refusals are tried again a few times (at once, never with a sleep).
ReadOutcome ReadWholeFile(const std::string& path, std::size_t maxBytes = SIZE_MAX);

// The same, when only the bytes and a reason matter.
std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr,
                                    std::size_t maxBytes = SIZE_MAX);

// Errors after which the same call may well succeed: not a property of the file.
bool IsTransientError(int err);

// True when the path names a regular file (following links). Checked before handing a path to a
// library that opens it itself, so a FIFO in its place cannot block the game.
bool IsRegularFile(const std::string& path);

// Whether two paths are one file (same device and inode), e.g. a backup hard-linked to its file.
bool SameFile(const std::string& a, const std::string& b);

// True when something (file, folder, even a dangling link) exists at the path.
bool PathExists(const std::string& path);

// The UTC time now as "YYYYMMDDTHHMMSSZ", for names of files kept aside.
std::string UtcFileStamp();
// A free name beside path for a file kept aside: path, suffix and UtcFileStamp(), with "-N" after it
// while that name is taken.
std::string UniqueAsidePath(const std::string& path, std::string_view suffix = ".corrupt-");
bool IsFolder(const std::string& path);

// Removes a file or link. Succeeds when nothing is left at the path, so a missing file is fine.
bool DeleteFile(const std::string& path, std::string* error = nullptr);

// Creates the folder and any missing parents. Succeeds when the folder exists afterwards.
bool CreateDirectories(const std::string& path, std::string* error = nullptr);

// Renames a file or folder; never replaces an existing target.
bool MovePath(const std::string& from, const std::string& to, std::string* error = nullptr);

// Replaces the file at path with bytes, atomically. On failure the temporary file is removed, the
// old file (if any) is left as it was, and the reason goes to *error. With a backup path, a copy of
// the file being replaced becomes the backup (atomically too) once the new bytes are safely on
// disk, so at every moment the target holds the old or the new bytes and the backup the old or the
// older ones. The backup is always a file of its own, never a link to the target: damage to one
// is never damage to both. A path that is a symbolic link is written through: the link's target
// is replaced and the link stays; a link that points nowhere is refused. More than maxBytes is
// refused before anything is written, so nothing is written that its reader would refuse.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error,
                     const std::string& backupPath = {}, std::size_t maxBytes = SIZE_MAX);

// Makes backupPath a fresh copy of bytes (the content of the file it backs up), atomically.
bool WriteBackupCopy(const std::string& backupPath, std::string_view bytes, std::string* error = nullptr);

// The start of the names WriteFileAtomic gives its temporary files for path (".name.tmp.").
std::string TemporaryPrefix(std::string_view path);
// Removes temporary files a killed process left beside path (its own and its backup's). Call it
// before the first write of a run; returns how many were removed.
int RemoveStaleTemporaries(const std::string& path);

// Appends bytes to the file, creating it (mode 0644) when missing: for records that only grow, such
// as the analytics lines. Opened without blocking; anything but a regular file is refused. When the
// bytes cannot all be written, the file is cut back to its length before the call, so a record is
// there whole or not at all (readers still skip a line they cannot parse, for a kill mid-write).
// Safe from any thread.
bool AppendFile(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Cuts a file of lines back to its last complete line: what a full disk or a kill in the middle of
// an append left. Returns the number of bytes cut (0 when the file ends whole or is missing).
std::size_t CutTornTail(const std::string& path, std::string* error = nullptr);

// When the file at path has reached maxBytes, it becomes path + ".old" (replacing an older one) and
// path starts afresh: a file that only grows keeps one previous file. True when it rotated.
bool RotateIfLarger(const std::string& path, std::uintmax_t maxBytes, std::string* error = nullptr);
std::string PreviousFilePath(const std::string& path);  // path + ".old"

// "a" + "b" → "a/b", without doubling the slash.
std::string JoinPath(std::string_view folder, std::string_view name);
// The folder part of a path: "a/b/c" → "a/b", "c" → ".", "/c" → "/".
std::string ParentFolder(std::string_view path);

}  // namespace vorn
