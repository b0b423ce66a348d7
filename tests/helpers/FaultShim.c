/* Preloaded (LD_PRELOAD) into the game by the fault tests: makes one folder behave like a full
 * disk or a read-only file system, without root, mounts or a real full disk.
 *
 *   VORN_FAULT_DIR=/path   the folder (and everything under it) that misbehaves
 *   VORN_FAULT=enospc      files there open and rename, but no byte can be written: ENOSPC
 *   VORN_FAULT=erofs       nothing there can be created, written, renamed, linked or removed: EROFS
 *
 * Reads always work. Anything outside the folder, and standard output, is left alone. */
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

enum { kNone, kFull, kReadOnly };

/* The environment is read again on each call and nothing is cached. An unset or unknown VORN_FAULT
   gives kNone, and the wrappers then pass their calls straight on. */
static int Mode(void) {
    const char* m = getenv("VORN_FAULT");
    if (!m) return kNone;
    if (strcmp(m, "enospc") == 0) return kFull;
    if (strcmp(m, "erofs") == 0) return kReadOnly;
    return kNone;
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

/* RTLD_NEXT finds the definition after this library in the search order. Calling the plain name
   here would land in the wrapper again and recurse without end. */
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

int open(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    int mode = OpenMode(flags, ap);
    va_end(ap);
    if (Mode() == kReadOnly && Writes(flags) && Inside(path)) return Refuse(EROFS);
    return NEXT(open)(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    int mode = OpenMode(flags, ap);
    va_end(ap);
    if (Mode() == kReadOnly && Writes(flags) && Inside(path)) return Refuse(EROFS);
    return NEXT(open64)(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    int mode = OpenMode(flags, ap);
    va_end(ap);
    if (Mode() == kReadOnly && Writes(flags) && Inside(path)) return Refuse(EROFS);
    return NEXT(openat)(dirfd, path, flags, mode);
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
    return NEXT(mkostemp)(pattern, flags);
}

int mkstemp(char* pattern) {
    if (Mode() == kReadOnly && Inside(pattern)) return Refuse(EROFS);
    return NEXT(mkstemp)(pattern);
}

ssize_t write(int fd, const void* bytes, size_t count) {
    /* The cheap tests come first, so /proc is consulted only when a fault is set and there are
       bytes to write. An empty write goes through. */
    if (Mode() != kNone && count > 0 && FdInside(fd)) return Refuse(Mode() == kFull ? ENOSPC : EROFS);
    return NEXT(write)(fd, bytes, count);
}

ssize_t pwrite(int fd, const void* bytes, size_t count, off_t at) {
    if (Mode() != kNone && count > 0 && FdInside(fd)) return Refuse(Mode() == kFull ? ENOSPC : EROFS);
    return NEXT(pwrite)(fd, bytes, count, at);
}

int fallocate(int fd, int mode, off_t offset, off_t len) {
    if (Mode() == kFull && FdInside(fd)) return Refuse(ENOSPC);
    return NEXT(fallocate)(fd, mode, offset, len);
}

int rename(const char* from, const char* to) {
    /* A rename changes the folders of both names, so either one inside is enough to refuse it. */
    if (Mode() == kReadOnly && (Inside(from) || Inside(to))) return Refuse(EROFS);
    return NEXT(rename)(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (Mode() == kReadOnly && (Inside(from) || Inside(to))) return Refuse(EROFS);
    return NEXT(renameat)(fromDir, from, toDir, to);
}

int link(const char* from, const char* to) {
    /* Only the new name matters, since that is where the entry would be made. */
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
