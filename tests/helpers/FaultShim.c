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
 *
 * Reads always work, except the N-th of VORN_FAULT=nth. Anything outside the folder, and standard output, is left alone. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

enum { kNone, kFull, kReadOnly, kNth };

static int Mode(void) {
    const char* m = getenv("VORN_FAULT");
    if (!m) return kNone;
    if (strcmp(m, "enospc") == 0) return kFull;
    if (strcmp(m, "erofs") == 0) return kReadOnly;
    if (strcmp(m, "nth") == 0) return kNth;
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

static int Inside(const char* path) {
    const char* dir = getenv("VORN_FAULT_DIR");
    if (!dir || !*dir || !path) return 0;
    size_t n = strlen(dir);
    while (n > 1 && dir[n - 1] == '/') --n;
    return strncmp(path, dir, n) == 0 && (path[n] == '/' || path[n] == '\0');
}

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

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static int Writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0; }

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
    return NEXT(open)(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    int mode = OpenMode(flags, ap);
    va_end(ap);
    if (Mode() == kReadOnly && Writes(flags) && Inside(path)) return Refuse(EROFS);
    if (NthFails("open", Inside(path))) return Refuse(ErrnoByName());
    return NEXT(open64)(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    int mode = OpenMode(flags, ap);
    va_end(ap);
    if (Mode() == kReadOnly && Writes(flags) && Inside(path)) return Refuse(EROFS);
    if (NthFails("open", Inside(path))) return Refuse(ErrnoByName());
    return NEXT(openat)(dirfd, path, flags, mode);
}

FILE* fopen(const char* path, const char* how) {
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
    return NEXT(mkostemp)(pattern, flags);
}

int mkstemp(char* pattern) {
    if (Mode() == kReadOnly && Inside(pattern)) return Refuse(EROFS);
    return NEXT(mkstemp)(pattern);
}

ssize_t write(int fd, const void* bytes, size_t count) {
    if (Mode() == kNth) {
        if (NthFails("write", count > 0 && FdInside(fd))) return Refuse(ErrnoByName());
        return NEXT(write)(fd, bytes, count);
    }
    if (Mode() != kNone && count > 0 && FdInside(fd)) return Refuse(Mode() == kFull ? ENOSPC : EROFS);
    return NEXT(write)(fd, bytes, count);
}

ssize_t pwrite(int fd, const void* bytes, size_t count, off_t at) {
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
    return NEXT(fsync)(fd);
}

int rename(const char* from, const char* to) {
    if (Mode() == kReadOnly && (Inside(from) || Inside(to))) return Refuse(EROFS);
    if (NthFails("rename", Inside(from) || Inside(to))) return Refuse(ErrnoByName());
    return NEXT(rename)(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (Mode() == kReadOnly && (Inside(from) || Inside(to))) return Refuse(EROFS);
    if (NthFails("rename", Inside(from) || Inside(to))) return Refuse(ErrnoByName());
    return NEXT(renameat)(fromDir, from, toDir, to);
}

int link(const char* from, const char* to) {
    if (Mode() == kReadOnly && Inside(to)) return Refuse(EROFS);
    return NEXT(link)(from, to);
}

int unlink(const char* path) {
    if (Mode() == kReadOnly && Inside(path)) return Refuse(EROFS);
    return NEXT(unlink)(path);
}

int mkdir(const char* path, mode_t mode) {
    if (Mode() == kReadOnly && Inside(path)) return Refuse(EROFS);
    return NEXT(mkdir)(path, mode);
}
