/*
 * Reads, replaces, appends to and tidies files through POSIX calls, reporting failure by return
 * value and an optional reason. ReadWholeFile repeats ReadOnce after a transient error. A
 * replacement runs in a fixed order in ReplaceUnsynced: temporary file, write, fsync, optional
 * backup, rename; its caller then syncs the folder so the new name lasts too. Backups pass through
 * the same routine with no backup path of their own, which ends the recursion after one level. For
 * files that only grow, AppendFile adds records, CutTornTail drops an incomplete last line and
 * RotateIfLarger moves a full file aside.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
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

// The result is a view into the argument and lives only as long as the caller's string.
std::string_view StripTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

// "a/b/" gives "b"; the root gives an empty name, because nothing follows its only slash.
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

// Decides what is tried again, both in ReadWholeFile and in the temporary-file loop of
// ReplaceUnsynced. A code not listed, such as EACCES, ends the attempts at once.
bool IsTransientError(int err) {
    switch (err) {
        case EINTR:
        case EAGAIN:
        case EMFILE:
        case ENFILE:
        case ENOMEM:
        case EIO:
        case ENOBUFS:
        case EBUSY:
        case ETIMEDOUT:
        case ENOLCK:
        case ESTALE:
        case ENOSPC:
        case EDQUOT: return true;
        default: return false;
    }
}

// The status is tested too, since a Missing file also carries an errno.
bool ReadOutcome::transient() const { return status == ReadStatus::Unread && IsTransientError(err); }

namespace {

// Total tries, the first included: one call and at most two repeats.
constexpr int kReadAttempts = 3;

// One attempt at a read. bytes is filled only at the very end, so a read that breaks off halfway
// leaves no partial content in the outcome.
ReadOutcome ReadOnce(const std::string& path, std::size_t maxBytes) {
    ReadOutcome r;
    auto refuse = [&](ReadStatus status, int err, std::string reason) {
        r.status = status;
        r.err = err;
        r.reason = std::move(reason);
        return r;
    };
    // O_NONBLOCK: a FIFO put in the file's place must not hold the game at open(2).
    int fd = -1;
    do fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        int err = errno;
        // ENOTDIR means that a parent in the path is not a folder, so nothing can exist there; it
        // counts as Missing like ENOENT.
        if (err == ENOENT || err == ENOTDIR) return refuse(ReadStatus::Missing, err, path + " does not exist");
        return refuse(ReadStatus::Unread, err, "cannot open " + path + ": " + Reason(err));
    }
    struct stat st {};
    // The checks run on the open descriptor, not on the path, so the file examined is the very one
    // read below even if the name is switched in between.
    if (::fstat(fd, &st) != 0) {
        // Saved before close, which may overwrite errno.
        int err = errno;
        ::close(fd);
        return refuse(ReadStatus::Unread, err, "cannot read " + path + ": " + Reason(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(
            ReadStatus::NotRegular, 0,
            path + (S_ISDIR(st.st_mode) ? " is a folder" : " is not a regular file (a FIFO, socket or device)"));
    }
    std::string out;
    auto size = static_cast<std::uint64_t>(st.st_size);
    // Refused before any memory is reserved; a file of exactly maxBytes passes.
    if (size > maxBytes) {
        ::close(fd);
        return refuse(ReadStatus::TooLarge, 0, path + " is larger than " + std::to_string(maxBytes) + " bytes");
    }
    out.reserve(static_cast<std::size_t>(size));
    // The size seen by fstat is only a hint: the file may grow while it is read.
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return refuse(ReadStatus::Unread, err, "cannot read " + path + ": " + Reason(err));
        }
        // Zero marks the end of the file; this, not st_size, ends the loop.
        if (n == 0) break;
        // The limit is tested again because of that growth. With maxBytes 100000 and 98304 bytes
        // held, a further 1696 bytes fit and 1697 are refused.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            return refuse(ReadStatus::TooLarge, 0, path + " is larger than " + std::to_string(maxBytes) + " bytes");
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    r.bytes = std::move(out);
    return r;
}

}  // namespace

ReadOutcome ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    ReadOutcome r = ReadOnce(path, maxBytes);
    // Success, a missing file or an oversized one ends the loop at once; after repeated refusals
    // the caller gets the last outcome.
    for (int attempt = 1; attempt < kReadAttempts && r.transient(); ++attempt) r = ReadOnce(path, maxBytes);
    return r;
}

std::optional<std::string> ReadFile(const std::string& path, std::string* error, std::size_t maxBytes) {
    ReadOutcome r = ReadWholeFile(path, maxBytes);
    // bytes is empty for every status but Ok, so the return below serves both cases.
    if (r.status != ReadStatus::Ok)
        SetError(error, r.status == ReadStatus::Missing ? "cannot open " + path + ": " + Reason(r.err) : r.reason);
    return std::move(r.bytes);
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A path that stat cannot examine gives false, so false alone does not prove that two files
// differ.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
        sa.st_ino == sb.st_ino;
}

bool PathExists(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, so a link pointing nowhere still counts; UniqueAsidePath
    // relies on this to treat such a name as taken.
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& path, std::string* error) {
    // unlink acts on a symbolic link itself and leaves the file behind it alone.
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
    // A fresh look at the path decides the outcome, not ec, so a folder that was there already or
    // that another process made meanwhile counts as success.
    if (IsFolder(path)) return true;
    if (ec)
        SetError(error, "cannot create folder " + path + ": " + ec.message());
    else
        SetError(error, "cannot create folder " + path + ": something else is in the way");
    return false;
}

bool MovePath(const std::string& from, const std::string& to, std::string* error) {
    // rename(2) by itself replaces an existing file, so the target is looked up first and reported
    // as EEXIST.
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
    int fd = -1;
    do fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        SetError(error, "cannot open " + path + " to append: " + Reason(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(error, "cannot append to " + path + ": it is not a regular file");
        return false;
    }
    // The length to go back to. If a file of 500 bytes takes 30 bytes of an 80-byte record before
    // the disk fills up, it is cut back to 500.
    const off_t before = st.st_size;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO takes its place.
            int err = n < 0 ? errno : EIO;
            // Whole records or none: what went out of this call is taken back.
            if (left != bytes.size()) (void)::ftruncate(fd, before);
            ::close(fd);
            SetError(error, "cannot append to " + path + ": " + Reason(err));
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only at close. The bytes are not taken back here, as
    // the descriptor can no longer be used.
    if (::close(fd) != 0) {
        SetError(error, "cannot close " + path + ": " + Reason(errno));
        return false;
    }
    return true;
}

// Scans backwards in blocks, so only the tail of a long file is read. "one\ntwo\nthr" is 11 bytes
// with its last newline at offset 7: keep becomes 8 and 3 bytes are cut.
std::size_t CutTornTail(const std::string& path, std::string* error) {
    int fd = -1;
    // Without O_CREAT a missing file stays missing, and it returns 0 with no error text.
    do fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno != ENOENT) SetError(error, "cannot open " + path + ": " + Reason(errno));
        return 0;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
        ::close(fd);
        return 0;
    }
    // Walk back from the end to the last newline; everything after it is a torn record.
    off_t end = st.st_size;
    // Zero also means that no newline was found yet; a hit is at least 1, since keep lies one past
    // the newline. A file without any newline is cut to nothing.
    off_t keep = 0;
    char buffer[4096];
    for (off_t at = end; at > 0 && keep == 0;) {
        // A file of 10000 bytes is read from offset 5904, then from 1808, then the first 1808
        // bytes from 0.
        off_t from = at > static_cast<off_t>(sizeof buffer) ? at - static_cast<off_t>(sizeof buffer) : 0;
        ssize_t n = ::pread(fd, buffer, static_cast<std::size_t>(at - from), from);
        if (n <= 0) {
            ::close(fd);
            SetError(error, "cannot read " + path + ": " + Reason(n < 0 ? errno : EIO));
            return 0;
        }
        for (ssize_t i = n - 1; i >= 0; --i)
            if (buffer[i] == '\n') {
                keep = from + i + 1;
                break;
            }
        if (keep != 0) break;
        at = from;
    }
    std::size_t cut = static_cast<std::size_t>(end - keep);
    // When the cut fails the count goes back to 0, so the caller is told only of bytes really
    // removed.
    if (cut > 0 && ::ftruncate(fd, keep) != 0) {
        SetError(error, "cannot cut " + path + " back: " + Reason(errno));
        cut = 0;
    }
    ::close(fd);
    return cut;
}

std::string PreviousFilePath(const std::string& path) { return path + ".old"; }

bool RotateIfLarger(const std::string& path, std::uintmax_t maxBytes, std::string* error) {
    struct stat st {};
    // lstat leaves a symbolic link alone, as a rename would move the link and not the file behind
    // it. A missing file gives false with no error text.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // With maxBytes 1000, a file of 999 bytes stays and one of 1000 moves.
    if (static_cast<std::uintmax_t>(st.st_size) < maxBytes) return false;
    // rename(2) replaces the older previous file in one step.
    if (::rename(path.c_str(), PreviousFilePath(path).c_str()) != 0) {
        SetError(error, "cannot move " + path + " to " + PreviousFilePath(path) + ": " + Reason(errno));
        return false;
    }
    return true;
}

namespace {

// One write may take only part of the bytes, so it repeats until none are left. err is set only on
// failure, and an empty view succeeds without a write.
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

// A copy, never a hard link: a link would make the backup the same file as the one it backs up,
// and the next damage to one the damage of both.
bool ReplaceUnsynced(const std::string& linkPath, std::string_view bytes, std::string* error,
                     const std::string& backupPath, std::size_t maxBytes, std::string& folder);

// The backup's own name is left for the caller's folder sync when it shares the folder: one sync
// then settles both renames, which the file system keeps in order.
void KeepPrevious(const std::string& path, const std::string& backupPath, const std::string& folder) {
    auto old = ReadWholeFile(path);
    // On a first write there is no previous file; an existing backup then stays as it is.
    if (old.status != ReadStatus::Ok) return;
    std::string backupFolder;
    // The null error pointer keeps a failed backup from stopping the main write, and the empty
    // backup path keeps the backup from being backed up in turn.
    if (ReplaceUnsynced(backupPath, *old.bytes, nullptr, {}, SIZE_MAX, backupFolder) && backupFolder != folder)
        SyncFolder(backupFolder);
}

// The file a path names, following a symbolic link: writes replace the target and keep the link.
bool ResolveLink(const std::string& path, std::string& target, std::string* error) {
    target = path;
    struct stat st {};
    // A path that is missing or is no link is its own target; a new file has nothing to follow.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {
        SetError(error, "cannot write " + path + ": it is a link that points nowhere (" + Reason(errno) + ")");
        return false;
    }
    // realpath allocates its result with malloc, so it is copied and then released with free.
    target = resolved;
    std::free(resolved);
    return true;
}

}  // namespace

bool WriteBackupCopy(const std::string& backupPath, std::string_view bytes, std::string* error) {
    return WriteFileAtomic(backupPath, bytes, error);
}

bool WriteFileAtomic(const std::string& linkPath, std::string_view bytes, std::string* error,
                     const std::string& backupPath, std::size_t maxBytes) {
    // Receives the folder of the resolved target, which is not that of linkPath when the link
    // leads elsewhere.
    std::string folder;
    if (!ReplaceUnsynced(linkPath, bytes, error, backupPath, maxBytes, folder)) return false;
    SyncFolder(folder);
    return true;
}

namespace {

// WriteFileAtomic but the folder's sync: the new bytes are on the disk, their name not yet.
bool ReplaceUnsynced(const std::string& linkPath, std::string_view bytes, std::string* error,
                     const std::string& backupPath, std::size_t maxBytes, std::string& folder) {
    // A trailing slash names a folder, and an empty name would otherwise end up as a temporary
    // file in ".".
    if (linkPath.empty() || linkPath.back() == '/') {
        SetError(error, "cannot write a file named \"" + linkPath + "\"");
        return false;
    }
    if (bytes.size() > maxBytes) {
        SetError(error,
                 "the new " + linkPath + " would be " + std::to_string(bytes.size()) + " bytes, more than the " +
                     std::to_string(maxBytes) + " it may be read back with");
        return false;
    }
    std::string path;
    if (!ResolveLink(linkPath, path, error)) return false;
    folder = ParentFolder(path);
    // The temporary file shares the target's folder because rename cannot cross file systems. For
    // "save/a.json" the pattern is "save/.a.json.tmp.XXXXXX", whose last six characters mkostemp
    // replaces.
    std::string pattern = JoinPath(folder, TemporaryPrefix(path) + "XXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');

    int fd = -1;
    for (int attempt = 0; attempt < kReadAttempts && fd < 0; ++attempt) {
        // A failed mkostemp may have altered the buffer, so the pattern is restored before each
        // try; the terminating null lies past the copied range.
        std::copy(pattern.begin(), pattern.end(), name.begin());
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0 && !IsTransientError(errno)) break;
    }
    if (fd < 0) {
        SetError(error, "cannot create a temporary file in " + folder + ": " + Reason(errno));
        return false;
    }
    std::string temp(name.data());
    // Callers close fd first. Their reason text is built before unlink runs, so it names the
    // original error.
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
    // The sync must come before the rename, or a power cut could leave the target's name on a file
    // whose bytes never reached the disk.
    int synced = -1;
    do synced = ::fsync(fd);
    while (synced != 0 && errno == EINTR);
    if (synced != 0) {
        err = errno;
        ::close(fd);
        return fail("cannot sync " + temp + ": " + Reason(err));
    }
    if (::close(fd) != 0) return fail("cannot close " + temp + ": " + Reason(errno));
    // Only now, with the new bytes safe on disk, does the previous file become the backup.
    if (!backupPath.empty()) KeepPrevious(path, backupPath, folder);
    int renamed = -1;
    do renamed = ::rename(temp.c_str(), path.c_str());
    while (renamed != 0 && errno == EINTR);
    // Until this rename succeeds the target keeps its old content, so a failure discards only the
    // temporary file. The backup may already be refreshed by then.
    if (renamed != 0) return fail("cannot replace " + path + ": " + Reason(errno));
    return true;
}

}  // namespace

// "data/save.json" gives ".save.json.tmp.". Writing and cleanup both build on this form, so they
// must change together.
std::string TemporaryPrefix(std::string_view path) {
    // Appended piece by piece: GCC 12 warns of a bogus overflow in `"." + std::string&&`.
    std::string prefix = ".";
    prefix += BaseName(path);
    prefix += ".tmp.";
    return prefix;
}

int RemoveStaleTemporaries(const std::string& path) {
    std::string folder = ParentFolder(path);
    // Both the file's own temporaries and those of its backup (".name.bak.tmp.").
    std::string own = TemporaryPrefix(path);
    // Covers only a backup named path plus ".bak".
    std::string backup = TemporaryPrefix(std::string(path) + ".bak");
    int removed = 0;
    std::error_code ec;
    // Errors land in ec instead of being thrown; a folder that cannot be opened skips the loop and
    // gives 0.
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.starts_with(own) && !name.starts_with(backup)) continue;
        // The match is by prefix alone, so the temporary file of a write still under way would go
        // too; hence the call before the first write.
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

std::string UtcFileStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // gmtime_r fills the local tm, while gmtime would use a buffer shared between threads.
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

std::string UniqueAsidePath(const std::string& path, std::string_view suffix) {
    std::string aside = path;
    aside += suffix;
    aside += UtcFileStamp();
    std::string candidate = aside;
    // The first candidate has no number; a second file put aside within the same second gets "-1",
    // a third "-2".
    for (int n = 1; PathExists(candidate); ++n) candidate = aside + "-" + std::to_string(n);
    return candidate;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    // With no folder the name comes back unchanged, a leading slash included.
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    // "/data/" and "/x" give "/data/x": one slash is kept from the folder and those of the name
    // are dropped.
    if (out.back() != '/') out += '/';
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    out += name;
    return out;
}

std::string ParentFolder(std::string_view path) {
    path = StripTrailingSlashes(path);
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    // Stripped again for doubled slashes: "a//b" is cut at its last slash to "a/", which becomes
    // "a".
    return std::string(StripTrailingSlashes(path.substr(0, slash)));
}

}  // namespace vorn
