/* Preloaded (LD_PRELOAD) into the game by the fault tests: makes one folder behave like a full
 * disk or a read-only file system, without root, mounts or a real full disk.
 *
 *   VORN_FAULT_DIR=/path   the folder (and everything under it) that misbehaves
 *   VORN_FAULT=enospc      files there open and rename, but no byte can be written: ENOSPC
 *   VORN_FAULT=erofs       nothing there can be created, written, renamed, linked or removed: EROFS
 *   VORN_FAULT=nth         one call fails, as a busy or broken system fails it:
 *     VORN_FAULT_CALL=open|read|write|fsync|rename   which kind of call (calls on paths or
 *                          descriptors in the folder only; open counts mkostemp too)
 *     VORN_FAULT_N=N       the N-th such call (from 1) fails; the others work
 *     VORN_FAULT_ERRNO=EIO|EMFILE|EINTR|ENOMEM       with this error
 *     VORN_FAULT_COUNT=FILE  at exit, the number of such calls made is written to FILE (so a
 *                          test can run every N)
 *   VORN_FAULT=record      nothing fails; every call that changes the folder, or syncs it, is logged
 *     VORN_FAULT_RECORD=FILE one line per call, in the order made, for the power-loss replay:
 *       open FD FLAGS NAME          (also mkostemp; FLAGS in hex, NAME relative to the folder, "."
 *                                   for the folder itself)
 *       write FD OFFSET HEXBYTES    (write and pwrite: the bytes that went out, where they landed)
 *       truncate FD LENGTH
 *       fsync FD                    (fdatasync too)
 *       rename FROM TO | link FROM TO | unlink NAME | remove NAME
 *       mkdir NAME | rmdir NAME | renameat NAME NAME | outside CALL NAME
 *                                   changes the replay does not model (sub-folders, calls relative
 *                                   to another folder, a move across the folder's edge): it refuses them
 *
 * Reads always work, except the N-th of VORN_FAULT=nth. Anything outside the folder, and standard output, is left alone. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

enum { kNone, kFull, kReadOnly, kNth, kRecord };

static int Mode(void) {
    const char* m = getenv("VORN_FAULT");
    if (!m) return kNone;
    if (strcmp(m, "enospc") == 0) return kFull;
    if (strcmp(m, "erofs") == 0) return kReadOnly;
    if (strcmp(m, "nth") == 0) return kNth;
    if (strcmp(m, "record") == 0) return kRecord;
    return kNone;
}

/* ---- nth: the N-th call of one kind fails ---- */

static long calls_made = 0;

static void WriteCount(void) {
    const char* file = getenv("VORN_FAULT_COUNT");
    if (!file || !*file) return;
    int (*real_open)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    ssize_t (*real_write)(int, const void*, size_t) = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    int fd = real_open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    char text[32];
    int n = snprintf(text, sizeof text, "%ld\n", calls_made);
    if (n > 0) (void)real_write(fd, text, (size_t)n);
    close(fd);
}

__attribute__((constructor)) static void Start(void) {
    if (Mode() == kNth) atexit(WriteCount);
}

static int ErrnoByName(void) {
    const char* e = getenv("VORN_FAULT_ERRNO");
    if (!e) return EIO;
    if (strcmp(e, "EMFILE") == 0) return EMFILE;
    if (strcmp(e, "EINTR") == 0) return EINTR;
    if (strcmp(e, "ENOMEM") == 0) return ENOMEM;
    return EIO;
}

/* True when this call (of kind `call`, inside the folder) is the one to fail. */
static int NthFails(const char* call, int inside) {
    if (Mode() != kNth || !inside) return 0;
    const char* which = getenv("VORN_FAULT_CALL");
    if (!which || strcmp(which, call) != 0) return 0;
    long n = __atomic_add_fetch(&calls_made, 1, __ATOMIC_SEQ_CST);
    const char* want = getenv("VORN_FAULT_N");
    return want && atol(want) == n;
}

/* Compares text on whole path components. With the folder /tmp/save, both /tmp/save and
   /tmp/save/a are inside, but /tmp/saves is not, because its next character is 's'. Trailing
   slashes of the folder are dropped first. An unset or empty folder matches nothing. */
static int Inside(const char* path) {
    const char* dir = getenv("VORN_FAULT_DIR");
    if (!dir || !*dir || !path) return 0;
    size_t n = strlen(dir);
    while (n > 1 && dir[n - 1] == '/') --n;
    /* path[n] is read only after the first n characters matched, so it is at worst the terminator. */
    return strncmp(path, dir, n) == 0 && (path[n] == '/' || path[n] == '\0');
}

/* Finds the path behind a descriptor through its link in /proc. readlink adds no terminator, hence
   the byte kept free for it. A descriptor that can't be resolved counts as outside. */
static int FdInside(int fd) {
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return 0;
    target[n] = '\0';
    return Inside(target);
}

static int Refuse(int err) {
    errno = err;
    return -1;
}

/* ---- record: a log of the calls that change the folder ---- */

static pthread_mutex_t record_lock = PTHREAD_MUTEX_INITIALIZER;
static int record_fd = -1;

static int Recording(void) { return Mode() == kRecord; }

/* The name inside the folder ("." for the folder itself), or NULL outside it. */
static const char* NameInside(const char* path) {
    const char* dir = getenv("VORN_FAULT_DIR");
    if (!Inside(path)) return NULL;
    size_t n = strlen(dir);
    while (n > 1 && dir[n - 1] == '/') --n;
    const char* rest = path + n;
    while (*rest == '/') ++rest;
    return *rest ? rest : ".";
}

/* Appends one line (head, then the bytes in hex when there are any) to the record file. */
static void Record(const char* head, const void* bytes, size_t count) {
    const char* file = getenv("VORN_FAULT_RECORD");
    if (!file || !*file) return;
    size_t headLength = strlen(head);
    size_t size = headLength + 2 + 2 * count + 1;
    char* line = malloc(size);
    if (!line) return;
    memcpy(line, head, headLength);
    size_t at = headLength;
    if (bytes) {
        static const char hex[] = "0123456789abcdef";
        line[at++] = ' ';
        for (size_t i = 0; i < count; ++i) {
            unsigned char b = ((const unsigned char*)bytes)[i];
            line[at++] = hex[b >> 4];
            line[at++] = hex[b & 15];
        }
    }
    line[at++] = '\n';
    pthread_mutex_lock(&record_lock);
    if (record_fd < 0) {
        int (*real_open)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
        record_fd = real_open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    if (record_fd >= 0) {
        ssize_t (*real_write)(int, const void*, size_t) =
            (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
        const char* p = line;
        size_t left = at;
        while (left > 0) {
            ssize_t n = real_write(record_fd, p, left);
            if (n <= 0 && errno == EINTR) continue;
            if (n <= 0) break;
            p += n;
            left -= (size_t)n;
        }
    }
    pthread_mutex_unlock(&record_lock);
    free(line);
}

static void RecordOpen(int fd, int flags, const char* path) {
    const char* name;
    if (fd < 0 || !Recording() || !(name = NameInside(path))) return;
    char head[4200];
    snprintf(head, sizeof head, "open %d %x %s", fd, (unsigned)flags, name);
    Record(head, NULL, 0);
}

static void RecordWrite(int fd, off_t at, const void* bytes, ssize_t n) {
    if (n <= 0 || !Recording() || !FdInside(fd)) return;
    char head[64];
    snprintf(head, sizeof head, "write %d %lld", fd, (long long)at);
    Record(head, bytes, (size_t)n);
}

static void RecordFd(const char* call, int fd, long long value, int withValue) {
    if (!Recording() || !FdInside(fd)) return;
    char head[64];
    if (withValue)
        snprintf(head, sizeof head, "%s %d %lld", call, fd, value);
    else
        snprintf(head, sizeof head, "%s %d", call, fd);
    Record(head, NULL, 0);
}

/* A change by name: both ends inside are logged as they are; one end outside cannot be replayed. */
static void RecordNames(const char* call, const char* from, const char* to) {
    if (!Recording()) return;
    const char* a = NameInside(from);
    const char* b = to ? NameInside(to) : NULL;
    char head[8400];
    if (!a && !b) return;
    if (to && (!a || !b))
        snprintf(head, sizeof head, "outside %s %s", call, a ? a : b);
    else if (to)
        snprintf(head, sizeof head, "%s %s %s", call, a, b);
    else
        snprintf(head, sizeof head, "%s %s", call, a);
    Record(head, NULL, 0);
}

/* Paths relative to a descriptor other than the working folder are not followed: logged as outside. */
static int AtWorkingFolder(int dirfd, const char* path) { return dirfd == AT_FDCWD || (path && path[0] == '/'); }

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

/* O_RDONLY has no bit of its own, so a plain read gives 0. O_CREAT and O_TRUNC count as writing
   even when combined with reading. */
static int Writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0; }

/* The mode argument exists only with O_CREAT or O_TMPFILE, and fetching an absent one is
   undefined. O_TMPFILE contains the O_DIRECTORY bit, so all its bits are compared; otherwise
   opening a directory would look like it. */
static int OpenMode(int flags, va_list ap) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(ap, int) : 0;
}

static int FdInside(int fd);

int open(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    int mode = OpenMode(flags, ap);
    va_end(ap);
    if (Mode() == kReadOnly && Writes(flags) && Inside(path)) return Refuse(EROFS);
    if (NthFails("open", Inside(path))) return Refuse(ErrnoByName());
    int fd = NEXT(open)(path, flags, mode);
    RecordOpen(fd, flags, path);
    return fd;
}

int open64(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    int mode = OpenMode(flags, ap);
    va_end(ap);
    if (Mode() == kReadOnly && Writes(flags) && Inside(path)) return Refuse(EROFS);
    if (NthFails("open", Inside(path))) return Refuse(ErrnoByName());
    int fd = NEXT(open64)(path, flags, mode);
    RecordOpen(fd, flags, path);
    return fd;
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    int mode = OpenMode(flags, ap);
    va_end(ap);
    if (Mode() == kReadOnly && Writes(flags) && Inside(path)) return Refuse(EROFS);
    if (NthFails("open", Inside(path))) return Refuse(ErrnoByName());
    int fd = NEXT(openat)(dirfd, path, flags, mode);
    /* Relative to another folder's descriptor: not followed; calls on the descriptor then show as unknown. */
    if (AtWorkingFolder(dirfd, path)) RecordOpen(fd, flags, path);
    return fd;
}

FILE* fopen(const char* path, const char* how) {
    /* "r" and "rb" pass; "w", "ab" and "r+" contain one of these characters and are refused. */
    if (Mode() == kReadOnly && strpbrk(how, "wa+") && Inside(path)) {
        errno = EROFS;
        return NULL;
    }
    return NEXT(fopen)(path, how);
}

FILE* fopen64(const char* path, const char* how) {
    if (Mode() == kReadOnly && strpbrk(how, "wa+") && Inside(path)) {
        errno = EROFS;
        return NULL;
    }
    return NEXT(fopen64)(path, how);
}

int mkostemp(char* pattern, int flags) {
    if (Mode() == kReadOnly && Inside(pattern)) return Refuse(EROFS);
    if (NthFails("open", Inside(pattern))) return Refuse(ErrnoByName());
    int fd = NEXT(mkostemp)(pattern, flags);
    RecordOpen(fd, O_RDWR | O_CREAT | O_EXCL | flags, pattern);
    return fd;
}

int mkstemp(char* pattern) {
    if (Mode() == kReadOnly && Inside(pattern)) return Refuse(EROFS);
    int fd = NEXT(mkstemp)(pattern);
    RecordOpen(fd, O_RDWR | O_CREAT | O_EXCL, pattern);
    return fd;
}

ssize_t write(int fd, const void* bytes, size_t count) {
    if (Recording()) {
        ssize_t n = NEXT(write)(fd, bytes, count);
        /* Where the bytes landed: the offset after the call, less what went out (right for O_APPEND too). */
        if (n > 0) RecordWrite(fd, lseek(fd, 0, SEEK_CUR) - n, bytes, n);
        return n;
    }
    if (Mode() == kNth) {
        if (NthFails("write", count > 0 && FdInside(fd))) return Refuse(ErrnoByName());
        return NEXT(write)(fd, bytes, count);
    }
    if (Mode() != kNone && count > 0 && FdInside(fd)) return Refuse(Mode() == kFull ? ENOSPC : EROFS);
    return NEXT(write)(fd, bytes, count);
}

ssize_t pwrite(int fd, const void* bytes, size_t count, off_t at) {
    if (Recording()) {
        ssize_t n = NEXT(pwrite)(fd, bytes, count, at);
        RecordWrite(fd, at, bytes, n);
        return n;
    }
    if (Mode() == kNth) return NEXT(pwrite)(fd, bytes, count, at);
    if (Mode() != kNone && count > 0 && FdInside(fd)) return Refuse(Mode() == kFull ? ENOSPC : EROFS);
    return NEXT(pwrite)(fd, bytes, count, at);
}

int fallocate(int fd, int mode, off_t offset, off_t len) {
    if (Mode() == kFull && FdInside(fd)) return Refuse(ENOSPC);
    return NEXT(fallocate)(fd, mode, offset, len);
}

ssize_t read(int fd, void* bytes, size_t count) {
    if (NthFails("read", Mode() == kNth && FdInside(fd))) return Refuse(ErrnoByName());
    return NEXT(read)(fd, bytes, count);
}

int fsync(int fd) {
    if (NthFails("fsync", Mode() == kNth && FdInside(fd))) return Refuse(ErrnoByName());
    int r = NEXT(fsync)(fd);
    if (r == 0) RecordFd("fsync", fd, 0, 0);
    return r;
}

int fdatasync(int fd) {
    int r = NEXT(fdatasync)(fd);
    if (r == 0) RecordFd("fsync", fd, 0, 0);
    return r;
}

int ftruncate(int fd, off_t length) {
    int r = NEXT(ftruncate)(fd, length);
    if (r == 0) RecordFd("truncate", fd, (long long)length, 1);
    return r;
}

int rename(const char* from, const char* to) {
    if (Mode() == kReadOnly && (Inside(from) || Inside(to))) return Refuse(EROFS);
    if (NthFails("rename", Inside(from) || Inside(to))) return Refuse(ErrnoByName());
    int r = NEXT(rename)(from, to);
    if (r == 0) RecordNames("rename", from, to);
    return r;
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (Mode() == kReadOnly && (Inside(from) || Inside(to))) return Refuse(EROFS);
    if (NthFails("rename", Inside(from) || Inside(to))) return Refuse(ErrnoByName());
    int r = NEXT(renameat)(fromDir, from, toDir, to);
    if (r == 0) {
        if (AtWorkingFolder(fromDir, from) && AtWorkingFolder(toDir, to))
            RecordNames("rename", from, to);
        else
            RecordNames("renameat", from, to);
    }
    return r;
}

int link(const char* from, const char* to) {
    if (Mode() == kReadOnly && Inside(to)) return Refuse(EROFS);
    int r = NEXT(link)(from, to);
    if (r == 0) RecordNames("link", from, to);
    return r;
}

int unlink(const char* path) {
    if (Mode() == kReadOnly && Inside(path)) return Refuse(EROFS);
    int r = NEXT(unlink)(path);
    if (r == 0) RecordNames("unlink", path, NULL);
    return r;
}

int mkdir(const char* path, mode_t mode) {
    if (Mode() == kReadOnly && Inside(path)) return Refuse(EROFS);
    int r = NEXT(mkdir)(path, mode);
    if (r == 0) RecordNames("mkdir", path, NULL);
    return r;
}

int remove(const char* path) {
    if (Mode() == kReadOnly && Inside(path)) return Refuse(EROFS);
    int r = NEXT(remove)(path);
    if (r == 0) RecordNames("remove", path, NULL);
    return r;
}

int unlinkat(int dirfd, const char* path, int flags) {
    if (Mode() == kReadOnly && Inside(path)) return Refuse(EROFS);
    int r = NEXT(unlinkat)(dirfd, path, flags);
    if (r == 0 && AtWorkingFolder(dirfd, path)) RecordNames(flags & AT_REMOVEDIR ? "rmdir" : "unlink", path, NULL);
    return r;
}
