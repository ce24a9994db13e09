#include "StoredNames.h"

#include "FolderWalk.h"
#include "FsoRefusals.h"
#include "PathCodec.h"
#include "PathParts.h"

#include <QList>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fso {

namespace {

QString folded(const QByteArray &name)
{
    return pathcodec::decode(name).toCaseFolded();
}

// Whether two looks (`a` by one name, `b` by another) saw one entry: the same kind, size and
// modification time on one device (a FUSE driver gives each spelling an inode number of its own).
bool sameLook(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT) && a.st_size == b.st_size
           && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

} // namespace

bool mayFoldCase(int dir)
{
    if (detail::mayRefuseWindowsNames(dir))
        return true;
    // A case-folding folder of a file system that otherwise tells case apart.
    const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    const bool folds = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL) != 0;
    ::close(fd);
    return folds;
}

bool StoredNames::mayFold(const QString &folder)
{
    if (const auto known = m_folds.constFind(folder); known != m_folds.constEnd())
        return *known;
    const int fd = ::open(pathcodec::encode(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const bool folds = fd >= 0 && mayFoldCase(fd);
    if (fd >= 0)
        ::close(fd);
    m_folds.insert(folder, folds);
    return folds;
}

QString StoredNames::of(const QString &folder, const QString &name)
{
    if (name.isEmpty() || !mayFold(folder))
        return name;
    // One descriptor of the folder for its listing and both looks: the names are asked of the
    // folder that was listed, whatever is renamed in its path meanwhile.
    const int fd = ::open(pathcodec::encode(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return name;
    const QByteArray given = pathcodec::encode(name);
    if (m_listed != folder || m_listed.isNull()) {
        m_listed = folder;
        m_names.clear();
        m_byFolded.clear();
        QList<QByteArray> names;
        detail::readNames(fd, names);
        for (const QByteArray &entry : names) {
            m_names.insert(entry);
            m_byFolded.insert(folded(entry), entry);
        }
    }
    QString stored = name;
    if (!m_names.contains(given)) {
        const QList<QByteArray> spellings = m_byFolded.values(folded(given));
        struct stat byGiven, byKept;
        if (spellings.size() == 1 && ::fstatat(fd, given.constData(), &byGiven, AT_SYMLINK_NOFOLLOW) == 0
            && ::fstatat(fd, spellings[0].constData(), &byKept, AT_SYMLINK_NOFOLLOW) == 0 && sameLook(byGiven, byKept))
            stored = pathcodec::decode(spellings[0]);
    }
    ::close(fd);
    return stored;
}

QString EntryHolding(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || ::lstat(pathcodec::encode(path).constData(), &st) != 0)
        return {};
    const pathparts::Parts<QString> parts = pathparts::split(path);
    return pathparts::joined(parts.folder, StoredNames().of(parts.folder, parts.name));
}

} // namespace fso
