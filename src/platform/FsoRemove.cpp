#include "FolderWalk.h"
#include "FsoCopy.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fso::detail {

namespace {

// Opens the folder `name` of `dirFd` for removing what is in it, never through a link. With
// `openUp`, the folder is first given its owner's read, write and search permission, through a
// handle of the folder itself: its name may have been given to a link meanwhile, and what such a
// link leads to keeps its mode. Returns the descriptor, or -1 with errno set.
int openForRemoval(int dirFd, const char *name, bool openUp)
{
    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd >= 0) {
        if (openUp && ::fstat(fd, &st) == 0 && (st.st_mode & S_IRWXU) != S_IRWXU)
            (void)::fchmod(fd, (st.st_mode & 07777) | S_IRWXU);
        return fd;
    }
    if (!openUp || errno != EACCES)
        return -1;
    // Not readable by its owner (and no permission override): held by a path handle, whose own
    // entry in /proc names the very folder held, then opened for reading through it.
    const int held = ::openat(dirFd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (held < 0)
        return -1;
    int opened = -1;
    if (::fstat(held, &st) == 0 && S_ISDIR(st.st_mode)) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(held);
        if (::chmod(self.constData(), (st.st_mode & 07777) | S_IRWXU) == 0)
            opened = ::openat(held, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else {
        errno = ENOTDIR;
    }
    const int err = errno;
    ::close(held);
    errno = err;
    return opened;
}

// Removes the item `name` of the folder `dirFd`, a folder with everything in it, each folder
// once it is empty (see FolderWalk). With `openUp`, each folder is first given its owner's read,
// write and search permission (only for a copy this program made, never for the user's own
// folders).
int removeAt(int dirFd, const char *name, bool openUp)
{
    struct stat st;
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(dirFd, name, 0) == 0 ? 0 : errno;

    FolderWalk walk(1, dirFd);
    const auto enter = [&](int parent, const QByteArray &child) {
        const int fd = openForRemoval(parent, child.constData(), openUp);
        return fd < 0 ? errno : walk.enter(&fd, child);
    };
    if (const int err = enter(dirFd, QByteArray(name)); err != 0)
        return err;
    return walk.run(
        [&](const QByteArray &child) {
            if (::fstatat(walk.fd(0), child.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                return errno == ENOENT ? 0 : errno;
            if (S_ISDIR(st.st_mode))
                return enter(walk.fd(0), child);
            return ::unlinkat(walk.fd(0), child.constData(), 0) == 0 ? 0 : errno;
        },
        [&] { return ::unlinkat(walk.parentFd(0), walk.name().constData(), AT_REMOVEDIR) == 0 ? 0 : errno; });
}

} // namespace

int removeItem(const QByteArray &path)
{
    return removeAt(AT_FDCWD, path.constData(), false);
}

int removeCopy(const QByteArray &path)
{
    return removeAt(AT_FDCWD, path.constData(), true);
}

} // namespace fso::detail
