#include "Fso.h"

#include "FolderWalk.h"
#include "FsoCopy.h"
#include "PathCodec.h"
#include "PathParts.h"

#include <QDir>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fso {

namespace {

QByteArray native(const QString &path) { return pathcodec::encode(path); }

int systemRename(const char *from, const char *to, unsigned flags)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

int systemLink(const char *from, const char *to) { return ::link(from, to); }

MoveCalls g_calls{systemRename, systemLink};

bool statPath(const QString &path, struct stat &st) { return ::lstat(native(path).constData(), &st) == 0; }

vb::Status fromErrno(int err) { return vb::Status::fail(errorNumberFromErrno(err)); }

// Checks the target's name and folder before any change is made.
vb::Status checkTarget(const QString &target)
{
    vb::Status st = CheckItemName(ItemName(target));
    if (!st)
        return st;
    if (!FolderExists(ParentOf(target)))
        return vb::Status::fail(vb::PathNotFound);
    struct stat s;
    if (statPath(target, s))
        return vb::Status::fail(vb::FileAlreadyExists);
    return vb::Status::ok();
}

// The error of a failed no-replace rename whose source was there: a missing target folder is
// "Path not found", and a file system that cannot rename without replacing reports an existing
// target as such.
vb::Status moveFailure(int err, const QString &target)
{
    if (err == ENOENT && !FolderExists(ParentOf(target)))
        return vb::Status::fail(vb::PathNotFound);
    struct stat s;
    if ((err == EINVAL || err == ENOSYS || err == ENOTSUP) && statPath(target, s))
        return vb::Status::fail(vb::FileAlreadyExists);
    return fromErrno(err);
}

// The no-replace fallback of a file system without RENAME_NOREPLACE: the target name is taken
// first (a hard link for a file, a new empty folder or file otherwise), which fails when it
// exists, and only then is the source moved there.
int renameByTakingTheName(const MoveCalls &calls, const QByteArray &s, const QByteArray &t, bool isFolder)
{
    if (!isFolder) {
        if (calls.link(s.constData(), t.constData()) == 0) {
            if (::unlink(s.constData()) != 0) {
                const int e = errno;
                ::unlink(t.constData());
                return e;
            }
            return 0;
        }
        const int err = errno;
        if (err != EPERM && err != EOPNOTSUPP && err != ENOTSUP && err != ENOSYS && err != EMLINK)
            return err;
    }
    // No hard link: an empty placeholder that only this call can have created.
    if (isFolder) {
        if (::mkdir(t.constData(), 0700) != 0)
            return errno;
    } else {
        const int fd = ::open(t.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno;
        ::close(fd);
    }
    if (calls.rename(s.constData(), t.constData(), 0) != 0) {
        const int e = errno;
        if (isFolder)
            ::rmdir(t.constData());
        else
            ::unlink(t.constData());
        return e;
    }
    return 0;
}

// Renames through `calls` without ever replacing an existing target.
int renameNoReplace(const MoveCalls &calls, const QByteArray &s, const QByteArray &t)
{
    if (calls.rename(s.constData(), t.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int err = errno;
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP)
        return err;
    struct stat st;
    if (::lstat(s.constData(), &st) != 0)
        return errno;
    return renameByTakingTheName(calls, s, t, S_ISDIR(st.st_mode));
}

int renameNoReplace(const QString &source, const QString &target)
{
    return renameNoReplace(g_calls, native(source), native(target));
}

// Copies the item at `s` to `t` so that the name `t` only ever holds a whole copy: the copy is
// made under a temporary name beside `t` and renamed to `t` once complete, never over an item
// there. The temporary goes on every failure. A copy that left items out for their kind takes
// the name only `withSkipped`. (The rename stays in one folder, so the system's own call makes
// it whatever calls are in place for moves.)
int copyWhole(const QByteArray &s, const QByteArray &t, QList<QByteArray> &skipped, bool withSkipped)
{
    QByteArray temporary;
    int err = detail::copyToTemporary(s, t, temporary, skipped);
    if (err != 0 || temporary.isEmpty())
        return err;
    if (!skipped.isEmpty() && !withSkipped) {
        detail::removeCopy(temporary);
        return 0;
    }
    err = renameNoReplace(systemMoveCalls(), temporary, t);
    if (err != 0)
        detail::removeCopy(temporary);
    return err;
}

// The failure of a copy step: its errno, or the items it skipped for their kind.
vb::Status copyFailure(int err, const QList<QByteArray> &skipped, const QString &action)
{
    if (err != 0)
        return fromErrno(err);
    if (!skipped.isEmpty())
        return vb::Status::fail(vb::PathFileAccessError, detail::skippedMessage(skipped, action));
    return vb::Status::ok();
}

// The item `rel` (a path from the moved item's name, as a removal names it) of a move whose
// source is `source`, as a message shows it.
QString shownAtSource(const QString &source, const QByteArray &rel)
{
    QString parent = ParentOf(source);
    if (parent == u'.')
        parent.clear();
    else if (!parent.endsWith(u'/'))
        parent += u'/';
    return u'"' + pathcodec::printable(parent + pathcodec::decode(rel)) + u'"';
}

// What a move across file systems says when its copy is whole at `target` but the removal of its
// source `name` (in the folder `parentFd`) stopped: where and why, and what is left at the source.
QString removedInPartMessage(const QString &source, const QString &target, int parentFd, const QByteArray &name,
                             const detail::Removal &removal)
{
    const QString reason = vb::errorText(errorNumberFromErrno(removal.err));
    const QString where = removal.stoppedAt.isEmpty()
                              ? reason
                              : QStringLiteral("%1: %2").arg(shownAtSource(source, removal.stoppedAt), reason);
    QString text = QStringLiteral("Copied whole to \"%1\", but the source %2 (%3).")
                       .arg(pathcodec::printable(target),
                            removal.removed == 0 ? QStringLiteral("could not be removed")
                                                 : QStringLiteral("was removed only in part"),
                            where);
    struct stat st;
    if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return text;
    const QString left = QStringLiteral(" Left at the source: ") + shownAtSource(source, name);
    if (!S_ISDIR(st.st_mode))
        return text + left + u'.';
    if (removal.removed == 0)
        return text + left + QStringLiteral(", whole.");
    QList<QByteArray> names;
    const int fd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int listed = fd < 0 ? errno : detail::readNames(fd, names);
    if (fd >= 0)
        ::close(fd);
    if (listed != 0)
        return text + left + u'.';
    if (names.isEmpty())
        return text + left + QStringLiteral(", empty.");
    std::sort(names.begin(), names.end());
    QStringList shown;
    constexpr qsizetype Shown = 10;
    for (qsizetype i = 0; i < names.size() && i < Shown; ++i)
        shown << u'"' + pathcodec::printable(pathcodec::decode(names[i])) + u'"';
    QString holding = shown.join(QStringLiteral(", "));
    if (names.size() > Shown)
        holding += QStringLiteral(" and %1 more").arg(names.size() - Shown);
    return text + left + QStringLiteral(" holding ") + holding + u'.';
}

// A move across file systems: the item copied whole as itself (a link as a link, a folder with
// everything in it, times and permission bits kept) and given the target's name, then the
// source removed. Whether the source can be removed is asked first, item by item: a move that
// could not remove it is refused before anything is written. Stopped on the way, it leaves the
// source as it was and never part of a copy under the target's name. A folder holding an item
// the copy cannot take is not moved at all: removing the source would lose that item. A target
// inside the source is refused as the system's rename refuses it.
vb::Status moveByCopy(const QString &source, const QString &target)
{
    if (vb::Status st = checkTarget(target); !st)
        return st;
    const QByteArray s = native(source), t = native(target);
    if (detail::insideByIdentity(s, t))
        return vb::Status::fail(vb::InvalidProcedureCall);
    // The source's folder, held for the check and the removal, and the source's name in it.
    const int parentFd = ::open(native(ParentOf(source)).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return fromErrno(errno);
    const auto closeParent = qScopeGuard([parentFd] { ::close(parentFd); });
    const QByteArray name = native(ItemName(source));
    if (const int e = detail::checkRemovable(parentFd, name); e != 0)
        return fromErrno(e);
    struct stat st;
    if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return fromErrno(errno);
    const bool folder = S_ISDIR(st.st_mode);
    QList<QByteArray> skipped;
    const int err = copyWhole(s, t, skipped, false);
    if (err != 0 || !skipped.isEmpty())
        return copyFailure(err, skipped, QStringLiteral("moved"));
    // Only the item copied is removed: one another program put in its place meanwhile (a file
    // saved by renaming a new one over it) was never copied, and stays.
    struct stat now;
    if (::fstatat(parentFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_dev != st.st_dev
        || now.st_ino != st.st_ino)
        return vb::Status::fail(vb::PathFileAccessError,
                                QStringLiteral("Copied whole to \"%1\", but \"%2\" was replaced or removed while it "
                                               "was copied: what is there now was left as it is.")
                                    .arg(pathcodec::printable(target), pathcodec::printable(source)));
    const detail::Removal removal = detail::removeItemAt(parentFd, name);
    if (removal.err == 0)
        return vb::Status::ok();
    // Something changed since the check. A file that stays where it was is not left twice: its
    // copy is taken back. Otherwise the copy stays whole beside what is left of the source, and
    // the failure says so.
    if (!folder && removal.removed == 0 && detail::removeItem(t) == 0)
        return fromErrno(removal.err);
    return vb::Status::fail(errorNumberFromErrno(removal.err),
                            removedInPartMessage(source, target, parentFd, name, removal));
}

} // namespace

MoveCalls systemMoveCalls()
{
    return {systemRename, systemLink};
}

MoveCalls setMoveCalls(MoveCalls calls)
{
    const MoveCalls previous = g_calls;
    g_calls = calls;
    return previous;
}

int errorNumberFromErrno(int err)
{
    switch (err) {
    case 0: return vb::NoError;
    case EEXIST:
    case ENOTEMPTY: return vb::FileAlreadyExists;
    case ENOENT: return vb::FileNotFound;
    case ENOTDIR: return vb::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return vb::PermissionDenied;
    case ENAMETOOLONG: return vb::BadFileNameOrNumber;
    case ENOSPC:
    case EDQUOT: return vb::DiskFull;
    case EINVAL: return vb::InvalidProcedureCall;
    case ENOMEM: return vb::OutOfMemory;
    default: return vb::PathFileAccessError;
    }
}

QString KernelReason(int err)
{
    if (err == ENOENT || err == 0)
        return vb::errorText(vb::FileNotFound);
    const char *text = ::strerrordesc_np(err);
    return text ? QString::fromLatin1(text) : vb::errorText(errorNumberFromErrno(err));
}

QString ParentOf(const QString &path)
{
    return pathparts::split(path).folder;
}

QString ItemName(const QString &path)
{
    return pathparts::split(path).name;
}

bool FileExists(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(native(path).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FolderExists(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolders(const QString &path)
{
    const QByteArray bytes = native(path);
    if (bytes.isEmpty())
        return false;
    struct stat st;
    if (::stat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return true;
    // Each folder on the way, from the top; those already there refuse and are passed.
    for (qsizetype slash = bytes.indexOf('/', 1); slash > 0; slash = bytes.indexOf('/', slash + 1))
        ::mkdir(bytes.left(slash).constData(), 0777);
    ::mkdir(bytes.constData(), 0777);
    return ::stat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QStringList FolderFiles(const QString &path)
{
    QStringList names;
    DIR *dir = ::opendir(native(path).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
            names << pathcodec::decode(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

vb::Status CheckItemName(const QString &name)
{
    // A UTF-16 unit never takes more than three bytes on disk (a raw byte takes one, a pair four),
    // so a name of at most 85 units fits the 255 bytes without being encoded.
    const qsizetype n = name.size();
    const QChar *c = name.constData();
    bool bad = n == 0 || (c[0] == u'.' && (n == 1 || (n == 2 && c[1] == u'.')))
               || (n > 85 && native(name).size() > 255);
    for (qsizetype i = 0; i < n && !bad; ++i)
        bad = c[i] == u'/' || c[i] == u'\0';
    return bad ? vb::Status::fail(vb::BadFileNameOrNumber) : vb::Status::ok();
}

namespace {

// A file a move can take: anything but a folder, a symbolic link included, dangling or not.
bool movableFile(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && statPath(path, st) && !S_ISDIR(st.st_mode);
}

// A folder a move can take: a folder, or a symbolic link that leads to one (moved as the link).
bool movableFolder(const QString &path)
{
    struct stat st;
    return FolderExists(path) || (!path.isEmpty() && statPath(path, st) && S_ISLNK(st.st_mode));
}

} // namespace

vb::Status MoveFile(const QString &source, const QString &target)
{
    if (!movableFile(source))
        return vb::Status::fail(vb::FileNotFound);
    if (vb::Status st = CheckItemName(ItemName(target)); !st)
        return st;
    // The no-replace rename itself refuses an existing target; only a copy checks first.
    int err = renameNoReplace(source, target);
    if (err == EXDEV)
        return moveByCopy(source, target);
    return err ? moveFailure(err, target) : vb::Status::ok();
}

vb::Status MoveFolder(const QString &source, const QString &target)
{
    if (!movableFolder(source))
        return vb::Status::fail(vb::PathNotFound);
    if (vb::Status st = CheckItemName(ItemName(target)); !st)
        return st;
    int err = renameNoReplace(source, target);
    if (err == EXDEV)
        return moveByCopy(source, target);
    return err ? moveFailure(err, target) : vb::Status::ok();
}

ItemRenamer::~ItemRenamer()
{
    forgetFolder();
}

void ItemRenamer::forgetFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_folder.clear();
}

vb::Status ItemRenamer::rename(const QString &folder, const QString &oldName, const QString &newName, bool isFolder)
{
    // (A rename call put in place of the system's, as tests do, is always asked by path.)
    if (g_calls.rename == systemRename && CheckItemName(newName) && !oldName.contains(u'/')) {
        if (m_fd < 0 || folder != m_folder) {
            forgetFolder();
            m_fd = ::open(native(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (m_fd >= 0)
                m_folder = folder;
        }
        if (m_fd >= 0
            && ::renameat2(m_fd, pathcodec::NativePath(oldName).c_str(), m_fd, pathcodec::NativePath(newName).c_str(),
                           RENAME_NOREPLACE) == 0) {
            // Paths below a renamed folder name other items now: the next one walks to its folder again.
            if (isFolder)
                forgetFolder();
            return vb::Status::ok();
        }
    }
    // Whatever stopped it, the checked move by path gives the answer (and the fallbacks).
    const QString source = folder + oldName;
    const QString target = folder + newName;
    return isFolder ? MoveFolder(source, target) : MoveFile(source, target);
}

namespace {

// A copy of the item at `source` as itself; what it skips for its kind is reported, the rest
// stays copied.
vb::Status copyChecked(const QString &source, const QString &target)
{
    if (vb::Status st = checkTarget(target); !st)
        return st;
    QList<QByteArray> skipped;
    const int err = copyWhole(native(source), native(target), skipped, true);
    return copyFailure(err, skipped, QStringLiteral("copied"));
}

bool isLink(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && statPath(path, st) && S_ISLNK(st.st_mode);
}

} // namespace

vb::Status CopyFile(const QString &source, const QString &target)
{
    // A link is copied as a link; only a regular file is ever opened.
    if (!FileExists(source) && !(isLink(source) && !FolderExists(source)))
        return vb::Status::fail(vb::FileNotFound);
    if (!detail::copyableKind(native(source)))
        return copyFailure(0, {native(source)}, QStringLiteral("copied"));
    return copyChecked(source, target);
}

vb::Status CopyFolder(const QString &source, const QString &target)
{
    if (!FolderExists(source))
        return vb::Status::fail(vb::PathNotFound);
    if (vb::Status st = checkTarget(target); !st)
        return st;
    // A target inside its source by name, or by identity whatever path leads there (a link, a
    // mount): the copy would take itself along.
    if (QDir::cleanPath(target).startsWith(QDir::cleanPath(source) + u'/')
        || detail::insideByIdentity(native(source), native(target)))
        return vb::Status::fail(vb::InvalidProcedureCall);
    return copyChecked(source, target);
}

vb::Status DeleteFile(const QString &path)
{
    if (!FileExists(path))
        return vb::Status::fail(vb::FileNotFound);
    return ::unlink(native(path).constData()) == 0 ? vb::Status::ok() : fromErrno(errno);
}

} // namespace fso
