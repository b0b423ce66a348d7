/*
 * File helpers over POSIX calls that report failure through the return value and, where the caller
 * passes a string, a message with the reason. The central path is WriteFileAtomic: it writes and
 * syncs a temporary beside the target, keeps the old file as a backup if asked, then renames the
 * temporary over the target and syncs the folder. TemporaryPrefix ties it to
 * RemoveStaleTemporaries, which finds what an interrupted write left behind by that same prefix.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vorn {

namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string Reason(int err) { return std::strerror(err); }

std::string_view StripTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

// "saves/a/" gives "a", and a path without a slash is its own base name.
std::string BaseName(std::string_view path) {
    path = StripTrailingSlashes(path);
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Syncing the folder makes the rename itself survive a power cut. Best effort: some file systems
// refuse to sync a folder, and the data is already safe in the file.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// The limit is applied twice: up front to the size of a regular file, which saves reading it, and
// again to the bytes as they arrive, which also covers pipes, devices and files that grow.
std::optional<std::string> ReadFile(const std::string& path, std::string* error, std::size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "cannot open " + path + ": " + Reason(errno));
        return std::nullopt;
    }
    std::string out;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        auto size = static_cast<std::uint64_t>(st.st_size);
        if (size > maxBytes) {
            ::close(fd);
            SetError(error, path + " is larger than " + std::to_string(maxBytes) + " bytes");
            return std::nullopt;
        }
        out.reserve(static_cast<std::size_t>(size));
    }
    // The size seen by fstat is only a hint: the file may grow while it is read.
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved before close, which may overwrite errno.
            int err = errno;
            ::close(fd);
            SetError(error, "cannot read " + path + ": " + Reason(err));
            return std::nullopt;
        }
        if (n == 0) break;
        // Checked before appending, so the result never exceeds the limit. With a limit of 20000,
        // a first read of 16384 bytes fits and a second of 4000 is refused, since 20384 is too
        // many.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            SetError(error, path + " is larger than " + std::to_string(maxBytes) + " bytes");
            return std::nullopt;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

bool PathExists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a symbolic link that points nowhere still counts as
    // existing.
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a folder counts as a folder.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& path, std::string* error) {
    // A file that is already gone is a success: the caller wants it absent.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    SetError(error, "cannot delete " + path + ": " + Reason(errno));
    return false;
}

bool CreateDirectories(const std::string& path, std::string* error) {
    if (path.empty()) {
        SetError(error, "cannot create a folder with an empty name");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The folder's presence decides, not the error code, so a folder that already existed is a
    // success too.
    if (IsFolder(path)) return true;
    if (ec)
        SetError(error, "cannot create folder " + path + ": " + ec.message());
    else
        SetError(error, "cannot create folder " + path + ": something else is in the way");
    return false;
}

bool MovePath(const std::string& from, const std::string& to, std::string* error) {
    // rename would silently replace an existing file, so a taken name is refused first.
    if (PathExists(to)) {
        SetError(error, "cannot move " + from + " to " + to + ": " + Reason(EEXIST));
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        SetError(error, "cannot move " + from + " to " + to + ": " + Reason(errno));
        return false;
    }
    return true;
}

bool AppendFile(const std::string& path, std::string_view bytes, std::string* error) {
    // With O_APPEND each write goes to the current end of the file, even if another writer has
    // extended it since the open. The bytes are not synced here, unlike in WriteFileAtomic.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot open " + path + " to append: " + Reason(errno));
        return false;
    }
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO stands in for the reason.
            int err = n < 0 ? errno : EIO;
            ::close(fd);
            SetError(error, "cannot append to " + path + ": " + Reason(err));
            return false;
        }
        // write may accept only part of the bytes: if 100 are left and it takes 60, the next round
        // sends the other 40.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only at close, so its result counts.
    if (::close(fd) != 0) {
        SetError(error, "cannot close " + path + ": " + Reason(errno));
        return false;
    }
    return true;
}

namespace {

// On failure part of the bytes may already be in the file; the caller closes it and discards it.
// err is set only when this returns false.
bool WriteAll(int fd, std::string_view bytes, int& err) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Hard-links the current target under the backup's name: no bytes are copied, and the backup
// appears whole or not at all. A file system without hard links gets a copy written atomically.
void KeepPrevious(const std::string& path, const std::string& backupPath) {
    struct stat st {};
    // Without a previous regular file there is nothing to keep, and any older backup stays as it
    // is.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    static std::atomic<unsigned> counter{0};
    // The process id and the counter keep names apart between processes and between calls: for
    // "a.bak" the name could be ".a.bak.tmp.412.3".
    std::string temp = JoinPath(ParentFolder(backupPath), "." + BaseName(backupPath) + ".tmp." +
                                                          std::to_string(::getpid()) + "." + std::to_string(++counter));
    // link refuses a name that exists while rename replaces it, so the link is made under a
    // temporary name and then moved over the old backup.
    if (::link(path.c_str(), temp.c_str()) == 0) {
        if (::rename(temp.c_str(), backupPath.c_str()) != 0) ::unlink(temp.c_str());
        return;
    }
    if (errno == EEXIST) ::unlink(temp.c_str());
    // Passes no backup path, so the nested call does not come back here. A backup that fails is
    // not reported and does not stop the main write.
    if (auto bytes = ReadFile(path)) WriteFileAtomic(backupPath, *bytes, nullptr);
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error,
                     const std::string& backupPath) {
    if (path.empty() || path.back() == '/') {
        SetError(error, "cannot write a file named \"" + path + "\"");
        return false;
    }
    std::string folder = ParentFolder(path);
    // The temporary must be in the target's own folder, because rename does not work across file
    // systems.
    std::string pattern = JoinPath(folder, TemporaryPrefix(path) + "XXXXXX");
    // mkostemp replaces the six X in place, so it needs a writable buffer with a terminating zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');

    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "cannot create a temporary file in " + folder + ": " + Reason(errno));
        return false;
    }
    std::string temp(name.data());
    // Removes the temporary but does not close the descriptor: a caller that still has it open
    // closes it first and saves errno before doing so.
    auto fail = [&](std::string reason) {
        ::unlink(temp.c_str());
        SetError(error, std::move(reason));
        return false;
    };

    // mkostemp makes the file private; keep the target's mode, or the usual one for a new file.
    struct stat st {};
    ::fchmod(fd, ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0644);

    // Plain write(2), no stdio buffer: every refusal of the disk shows up here, with its errno.
    int err = 0;
    if (!WriteAll(fd, bytes, err)) {
        ::close(fd);
        return fail("cannot write " + temp + ": " + Reason(err));
    }
    // The bytes must reach the disk before the rename; otherwise a power cut could leave the
    // target's name on an incomplete file.
    if (::fsync(fd) != 0) {
        err = errno;
        ::close(fd);
        return fail("cannot sync " + temp + ": " + Reason(err));
    }
    if (::close(fd) != 0) return fail("cannot close " + temp + ": " + Reason(errno));
    // Only now, with the new bytes safe on disk, does the previous file become the backup.
    if (!backupPath.empty()) KeepPrevious(path, backupPath);
    // The switch is a single step: whoever opens the path gets either the whole old file or the
    // whole new one.
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace " + path + ": " + Reason(errno));
    SyncFolder(folder);
    return true;
}

// "saves/a.json" gives ".a.json.tmp.". Writing and cleaning up both build on this, so a change
// here also decides which leftovers are found.
std::string TemporaryPrefix(std::string_view path) {
    // Appended piece by piece: GCC 12 warns of a bogus overflow in `"." + std::string&&`.
    std::string prefix = ".";
    prefix += BaseName(path);
    prefix += ".tmp.";
    return prefix;
}

// Matches by prefix alone and cannot tell a leftover from a temporary in use, so it must not run
// while the same path is being written.
int RemoveStaleTemporaries(const std::string& path) {
    std::string folder = ParentFolder(path);
    // Both the file's own temporaries and those of its backup (".name.bak.tmp.").
    std::string own = TemporaryPrefix(path);
    std::string backup = TemporaryPrefix(std::string(path) + ".bak");
    int removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    // A folder that cannot be opened sets ec, so the loop is skipped and the result is 0.
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.starts_with(own) && !name.starts_with(backup)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

// Exactly one slash joins the parts: "/a/" and "/b" give "/a/b". With an empty folder the name
// comes back unchanged, including any leading slash.
std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    if (out.back() != '/') out += '/';
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    out += name;
    return out;
}

// "a.json" gives ".", "/a" gives "/", and "x//y/" gives "x", so the result is never empty and can
// be opened as a folder name.
std::string ParentFolder(std::string_view path) {
    path = StripTrailingSlashes(path);
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return std::string(StripTrailingSlashes(path.substr(0, slash)));
}

}  // namespace vorn
