/*
 * Holds the table that the inline fso::sys wrappers call through. Each system* function forwards
 * to the kernel call unchanged, Own gathers them, and g_calls starts as Own, so wrappers work
 * before any setup. setSystemCalls and setCallGap each return what was in place, so a test can put
 * it back.
 */
#include "FsoCalls.h"

#include <cstdio>
#include <unistd.h>

namespace fso {

namespace {

// Each passes its arguments through unchanged and returns the call's own answer, -1 with errno set
// on failure.
int systemOpenat(int dir, const char *name, int flags, mode_t mode) { return ::openat(dir, name, flags, mode); }
int systemClose(int fd) { return ::close(fd); }
int systemFstatat(int dir, const char *name, struct stat *st, int flags) { return ::fstatat(dir, name, st, flags); }
int systemFstat(int fd, struct stat *st) { return ::fstat(fd, st); }
int systemStatx(int dir, const char *name, int flags, unsigned mask, struct statx *sx)
{
    return ::statx(dir, name, flags, mask, sx);
}
int systemFcntl(int fd, int cmd, int arg) { return ::fcntl(fd, cmd, arg); }
ssize_t systemPread(int fd, void *buf, size_t size, off_t at) { return ::pread(fd, buf, size, at); }
int systemUnlinkat(int dir, const char *name, int flags) { return ::unlinkat(dir, name, flags); }
int systemRenameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    return ::renameat2(fromDir, from, toDir, to, flags);
}
int systemLinkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    return ::linkat(fromDir, from, toDir, to, flags);
}
int systemMkdirat(int dir, const char *name, mode_t mode) { return ::mkdirat(dir, name, mode); }
ssize_t systemPwrite(int fd, const void *buf, size_t size, off_t at) { return ::pwrite(fd, buf, size, at); }

// The table of the system's calls, a constant: in place before any code runs.
constexpr SystemCalls Own{systemOpenat, systemClose,     systemFstatat, systemFstat,   systemStatx, systemFcntl,
                          systemPread,  systemUnlinkat, systemRenameat2, systemLinkat, systemMkdirat, systemPwrite};

} // namespace

namespace sys {

SystemCalls g_calls = Own;
CallGap g_gap = nullptr;
// Counts gaps since the hook was set; gap() advances it only while a hook is set.
int g_gapIndex = 0;

} // namespace sys

SystemCalls systemCalls()
{
    // Always the built-in table, even after setSystemCalls replaced g_calls.
    return Own;
}

SystemCalls setSystemCalls(SystemCalls calls)
{
    const SystemCalls previous = sys::g_calls;
    sys::g_calls = calls;
    return previous;
}

CallGap setCallGap(CallGap gap)
{
    const CallGap previous = sys::g_gap;
    sys::g_gap = gap;
    // Restarting the count gives a new hook's first gap index 0, whatever calls came before.
    sys::g_gapIndex = 0;
    return previous;
}

} // namespace fso
