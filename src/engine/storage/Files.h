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

// Reads the whole file. Fails on a missing or unreadable file, a folder, or one larger than maxBytes.
std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr,
                                    std::size_t maxBytes = SIZE_MAX);

// True when something (file, folder, even a dangling link) exists at the path.
bool PathExists(const std::string& path);
bool IsFolder(const std::string& path);

// Removes a file or link. Succeeds when nothing is left at the path, so a missing file is fine.
bool DeleteFile(const std::string& path, std::string* error = nullptr);

// Creates the folder and any missing parents. Succeeds when the folder exists afterwards.
bool CreateDirectories(const std::string& path, std::string* error = nullptr);

// Renames a file or folder; never replaces an existing target.
bool MovePath(const std::string& from, const std::string& to, std::string* error = nullptr);

// Replaces the file at path with bytes, atomically. On failure the temporary file is removed, the
// old file (if any) is left as it was, and the reason goes to *error. With a backup path, the file
// being replaced becomes the backup (atomically too) once the new bytes are safely on disk, so at
// every moment the target holds the old or the new bytes and the backup the old or the older ones.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error,
                     const std::string& backupPath = {});

// The start of the names WriteFileAtomic gives its temporary files for path (".name.tmp.").
std::string TemporaryPrefix(std::string_view path);
// Removes temporary files a killed process left beside path (its own and its backup's). Call it
// before the first write of a run; returns how many were removed.
int RemoveStaleTemporaries(const std::string& path);

// Appends bytes to the file, creating it (mode 0644) when missing: for records that only grow, such
// as the analytics lines. Not atomic like WriteFileAtomic: a failed write may leave a partial last
// record, so readers of such files skip a last line they cannot parse. Safe from any thread.
bool AppendFile(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// "a" + "b" → "a/b", without doubling the slash.
std::string JoinPath(std::string_view folder, std::string_view name);
// The folder part of a path: "a/b/c" → "a/b", "c" → ".", "/c" → "/".
std::string ParentFolder(std::string_view path);

}  // namespace vorn
