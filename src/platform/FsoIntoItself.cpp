// Whether a copy's target lies inside its source by identity, answered before anything is copied.
#include "FileIdentity.h"
#include "FolderWalk.h"
#include "FsoCopy.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fso::detail {

namespace {

// Whether the folder `fd` is the folder `source` or below it in the folders ".." leads up to, to
// the root. At the root of a mount ".." leaves the mount for the folder it is mounted on, so this
// sees the folders above as this process's tree shows them, never those a mount of a folder
// hides above its own root.
bool climbMeets(int fd, const struct stat &source)
{
    struct stat st;
    fd = ::dup(fd);
    bool meets = false;
    while (fd >= 0 && ::fstat(fd, &st) == 0) {
        if (fileidentity::sameFile(st, source)) {
            meets = true;
            break;
        }
        const int up = ::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat above;
        if (up >= 0 && (::fstat(up, &above) != 0 || fileidentity::sameFile(above, st))) {
            ::close(up);
            break;  // the root
        }
        ::close(fd);
        fd = up;
    }
    if (fd >= 0)
        ::close(fd);
    return meets;
}

// The whole text of /proc/self/mountinfo, or an empty text when it cannot be read.
QByteArray mountTable()
{
    const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray text;
    char buffer[1 << 14];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0)
                text.clear();
            break;
        }
        text.append(buffer, n);
    }
    ::close(fd);
    return text;
}

// Whether the file system that holds the folder `fd` is mounted more than once in this process's
// tree (a mount of one of its folders elsewhere, a second mount of the whole), or that cannot be
// told. Only then can a walk reach the folder by another way than the one ".." climbs.
bool mountedElsewhereToo(int fd)
{
    struct statx sx;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MNT_ID, &sx) != 0 || !(sx.stx_mask & STATX_MNT_ID))
        return true;
    // Each line: the mount's ID, its parent's ID, the file system's device "major:minor", ...
    const QList<QByteArray> lines = mountTable().split('\n');
    QByteArray device;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        bool ok = false;
        if (fields.size() > 2 && fields[0].toULongLong(&ok) == sx.stx_mnt_id && ok) {
            device = fields[2];
            break;
        }
    }
    if (device.isEmpty())
        return true;
    int mounts = 0;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 2 && fields[2] == device)
            ++mounts;
    }
    return mounts != 1;
}

// Whether a walk of the folder `source` as a copy walks it (links not followed, into mounts
// below it) meets the folder `folder`. A source that holds itself or cannot be read to the end
// gives false: the copy itself fails on it.
bool walkMeets(int sourceDir, const QByteArray &source, const struct stat &folder)
{
    // A look before the copy, not one of its steps: what tests watch of a walk is the copy's.
    const UnwatchedWalks unwatched;
    FolderWalk walk(1, sourceDir);
    if (walk.enterFolder(sourceDir, source) != 0)
        return false;
    constexpr int Met = EINVAL;
    return walk.run(
               [&](const QByteArray &name) {
                   struct stat child;
                   if (::fstatat(walk.fd(0), name.constData(), &child, AT_SYMLINK_NOFOLLOW) != 0)
                       return errno == ENOENT ? 0 : errno;
                   if (!S_ISDIR(child.st_mode))
                       return 0;
                   return fileidentity::sameFile(child, folder) ? Met : walk.enterFolder(walk.fd(0), name);
               },
               [] { return 0; })
           == Met;
}

} // namespace

bool insideByIdentity(int sourceDir, const QByteArray &source, int targetFolder)
{
    struct stat src;
    if (::fstatat(sourceDir, source.constData(), &src, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(src.st_mode))
        return false;
    struct stat folder;
    // The folders above the target's, by "..", and only when its file system shows its folders
    // by another way too (a mount of one of them elsewhere, as a bind mount of a folder inside the
    // source), the walk the copy would take: whether it meets the target's folder.
    return climbMeets(targetFolder, src)
           || (::fstat(targetFolder, &folder) == 0 && mountedElsewhereToo(targetFolder)
               && walkMeets(sourceDir, source, folder));
}

} // namespace fso::detail
