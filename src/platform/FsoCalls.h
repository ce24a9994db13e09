#pragma once
/**
 * The system calls a move makes on the items it moves and removes, through one table, so that a
 * test can stand in for any of them (answer as another file system does) and act between any two
 * of them, as another program may. By default the table holds the system's own calls and no
 * test is told anything: a call costs one call through a pointer more.
 *
 * Code of this library calls fso::sys::openat() and its like in place of ::openat(); each tells
 * the gap before it to the test's hook, when one is set, then makes the call in the table. The
 * hook is told the gap's index (0 before the first call after the hook was set, counting every
 * call made through the table) and the call about to be made; errno is kept across it.
 */
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace fso {

/** The calls of the table, each with the system call's arguments and answers (-1 with errno). */
struct SystemCalls {
    int (*openat)(int dir, const char *name, int flags, mode_t mode);
    int (*close)(int fd);
    int (*fstatat)(int dir, const char *name, struct stat *st, int flags);
    int (*fstat)(int fd, struct stat *st);
    int (*statx)(int dir, const char *name, int flags, unsigned mask, struct statx *sx);
    /** fcntl() with an integer argument (F_SETSIG, F_SETLEASE, F_GETLEASE). */
    int (*fcntl)(int fd, int cmd, int arg);
    ssize_t (*pread)(int fd, void *buf, size_t size, off_t at);
    int (*unlinkat)(int dir, const char *name, int flags);
    int (*renameat2)(int fromDir, const char *from, int toDir, const char *to, unsigned flags);
    int (*linkat)(int fromDir, const char *from, int toDir, const char *to, int flags);
    int (*mkdirat)(int dir, const char *name, mode_t mode);
    ssize_t (*pwrite)(int fd, const void *buf, size_t size, off_t at);
};

/** The system's own calls. */
SystemCalls systemCalls();
/** Puts `calls` in place for every later call; returns the calls that were in place. */
SystemCalls setSystemCalls(SystemCalls calls);

/** A test's hook, told of each gap between two calls of the table: its index and the call that
 *  follows it. */
using CallGap = void (*)(int index, const char *call);
/** Sets the hook (nullptr: none) and starts counting gaps from 0; returns the hook before. */
CallGap setCallGap(CallGap gap);

namespace sys {

extern SystemCalls g_calls;
extern CallGap g_gap;
extern int g_gapIndex;

/** Tells the hook, when there is one, of the gap before `call`. */
inline void gap(const char *call)
{
    if (g_gap) [[unlikely]] {
        const int err = errno;
        g_gap(g_gapIndex++, call);
        errno = err;
    }
}

inline int openat(int dir, const char *name, int flags, mode_t mode = 0)
{
    gap("openat");
    return g_calls.openat(dir, name, flags, mode);
}
inline int close(int fd)
{
    gap("close");
    return g_calls.close(fd);
}
inline int fstatat(int dir, const char *name, struct stat *st, int flags)
{
    gap("fstatat");
    return g_calls.fstatat(dir, name, st, flags);
}
inline int fstat(int fd, struct stat *st)
{
    gap("fstat");
    return g_calls.fstat(fd, st);
}
inline int statx(int dir, const char *name, int flags, unsigned mask, struct statx *sx)
{
    gap("statx");
    return g_calls.statx(dir, name, flags, mask, sx);
}
inline int fcntl(int fd, int cmd, int arg = 0)
{
    gap("fcntl");
    return g_calls.fcntl(fd, cmd, arg);
}
inline ssize_t pread(int fd, void *buf, size_t size, off_t at)
{
    gap("pread");
    return g_calls.pread(fd, buf, size, at);
}
inline int unlinkat(int dir, const char *name, int flags)
{
    gap("unlinkat");
    return g_calls.unlinkat(dir, name, flags);
}
inline int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    gap("renameat2");
    return g_calls.renameat2(fromDir, from, toDir, to, flags);
}
inline int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    gap("linkat");
    return g_calls.linkat(fromDir, from, toDir, to, flags);
}
inline int mkdirat(int dir, const char *name, mode_t mode)
{
    gap("mkdirat");
    return g_calls.mkdirat(dir, name, mode);
}
inline ssize_t pwrite(int fd, const void *buf, size_t size, off_t at)
{
    gap("pwrite");
    return g_calls.pwrite(fd, buf, size, at);
}

} // namespace sys

} // namespace fso
