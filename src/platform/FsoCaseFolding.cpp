#include "FsoCaseFolding.h"

#include "FolderWalk.h"
#include "PathCodec.h"

#include <QList>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fso::detail {

namespace {

QString folded(const QByteArray &name)
{
    return pathcodec::decode(name).toCaseFolded();
}

bool isAscii(const QByteArray &name)
{
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Whether `entry` is another spelling of `name` (folded as `wanted`): for two ASCII names a
// comparison of their letters, without a copy; otherwise their folded texts.
bool sameFolded(const QByteArray &entry, const QByteArray &name, bool nameAscii, const QString &wanted)
{
    if (nameAscii && isAscii(entry))
        return entry.size() == name.size() && qstrnicmp(entry.constData(), name.constData(), name.size()) == 0;
    return folded(entry) == wanted;
}

// Whether the folder `dir` lists an entry spelled exactly `name`, or an entry other than `except`
// that is another spelling of it. A folder that cannot be read says yes: it cannot tell.
bool listsAnotherEntryFor(int dir, const QByteArray &name, const QByteArray &except)
{
    const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    QList<QByteArray> names;
    const int err = readNames(fd, names);
    ::close(fd);
    if (err != 0)
        return true;
    const QString wanted = folded(name);
    const bool ascii = isAscii(name);
    for (const QByteArray &entry : names) {
        if (entry == name)
            return true;
        if (entry != except && sameFolded(entry, name, ascii, wanted))
            return true;
    }
    return false;
}

} // namespace

bool differOnlyInCase(const QByteArray &a, const QByteArray &b)
{
    return a != b && folded(a) == folded(b);
}

bool findsTheSameEntry(int dir, const QByteArray &s, const QByteArray &t)
{
    if (!differOnlyInCase(s, t))
        return false;
    struct stat old, found;
    if (::fstatat(dir, s.constData(), &old, AT_SYMLINK_NOFOLLOW) != 0
        || ::fstatat(dir, t.constData(), &found, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (old.st_dev != found.st_dev || (old.st_mode & S_IFMT) != (found.st_mode & S_IFMT))
        return false;
    const bool sameInode = old.st_ino == found.st_ino;
    // One inode that has a single name: the folder found it under the other spelling.
    if (sameInode && (S_ISDIR(old.st_mode) || old.st_nlink == 1))
        return true;
    if (!sameInode
        && (old.st_size != found.st_size || old.st_mtim.tv_sec != found.st_mtim.tv_sec
            || old.st_mtim.tv_nsec != found.st_mtim.tv_nsec || old.st_nlink != found.st_nlink))
        return false;
    return !listsAnotherEntryFor(dir, t, s);
}

} // namespace fso::detail
