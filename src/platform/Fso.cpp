#include "Fso.h"

#include "FileIdentity.h"
#include "FsoCalls.h"
#include "FsoRename.h"
#include "FolderWalk.h"
#include "FsoCopy.h"
#include "FsoRefusals.h"
#include "PathCodec.h"
#include "PathParts.h"

#include <QDir>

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

int systemRename(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    return sys::renameat2(fromDir, from, toDir, to, flags);
}

int systemLink(int fromDir, const char *from, int toDir, const char *to)
{
    return sys::linkat(fromDir, from, toDir, to, 0);
}

MoveCalls g_calls{systemRename, systemLink};

bool statPath(const QString &path, struct stat &st) { return ::lstat(native(path).constData(), &st) == 0; }

vb::Status fromErrno(int err) { return vb::Status::fail(errorNumberFromErrno(err)); }

// An item named in a folder that is held open from its check to the end of the operation: what
// is looked at, read, made or removed is asked of the kernel from that folder, whatever happens
// meanwhile to the path that led there.
struct Held {
    int fd = -1;
    QString folder;   // the folder's path, as messages show it
    QByteArray name;  // the item's name in it
    struct stat st {};  // the item as it was when held (a source)
    Held() = default;
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
    ~Held()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Opens the folder of `path` and holds it with the item's name; false with errno set when the
// folder cannot be opened.
bool hold(const QString &path, Held &held)
{
    const pathparts::Parts<QString> parts = pathparts::split(path);
    held.folder = parts.folder;
    held.name = native(parts.name);
    held.fd = ::open(native(parts.folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return held.fd >= 0;
}

// Holds the source `path` (its folder, and the item as it is now); false with errno set when
// there is none.
bool holdSource(const QString &path, Held &held)
{
    return hold(path, held) && ::fstatat(held.fd, held.name.constData(), &held.st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Holds the folder a new item `target` is to be made in, after checking the name, that the folder
// is there and that nothing has the name yet.
vb::Status holdTarget(const QString &target, Held &held)
{
    vb::Status st = CheckItemName(ItemName(target));
    if (!st)
        return st;
    if (!hold(target, held))
        return vb::Status::fail(vb::PathNotFound);
    struct stat s;
    if (::fstatat(held.fd, held.name.constData(), &s, AT_SYMLINK_NOFOLLOW) == 0)
        return vb::Status::fail(vb::FileAlreadyExists);
    return vb::Status::ok();
}

// The error of a failed no-replace rename whose source was there: a missing target folder is
// "Path not found", and a file system that cannot rename without replacing reports an existing
// target as such.
vb::Status moveFailure(int err, const QString &target)
{
    if (vb::Status refused = detail::renameRefusal(err, target); !refused)
        return refused;
    if (err == ENOENT && !FolderExists(ParentOf(target)))
        return vb::Status::fail(vb::PathNotFound);
    struct stat s;
    if ((err == EINVAL || err == ENOSYS || err == ENOTSUP) && statPath(target, s))
        return vb::Status::fail(vb::FileAlreadyExists);
    return fromErrno(err);
}

// The status of a move or rename from `source` to `target` that went as `renamed`.
vb::Status renameStatus(const detail::Renamed &renamed, const QString &target)
{
    if (!renamed.leftAs.isEmpty() || renamed.wroteMeanwhile())
        return detail::renamedStatus(renamed, target);
    return renamed.err != 0 ? moveFailure(renamed.err, target) : vb::Status::ok();
}

// Renames `s` to `t` inside the folder `dir` by the system's own calls (whatever calls are in
// place for moves: a rename in one folder never crosses file systems), never over an item there.
detail::Renamed renameInFolder(int dir, const QByteArray &s, const QByteArray &t)
{
    return detail::renameNoReplace(dir, s, t, systemMoveCalls());
}

// What a copy could not take away again: its temporary, left in the target's folder (one made
// read-only meanwhile), and why it could not be removed.
// Or, where the copy took its name over a placeholder (a file system without RENAME_NOREPLACE),
// what another program wrote into that placeholder meanwhile, kept beside it.
struct LeftBehind {
    QByteArray temporary;
    int err = 0;
    detail::Renamed named;
};

// Removes the temporary `temporary` of the held target `dst`; notes it in `left` when it cannot.
void dropTemporary(const Held &dst, const QByteArray &temporary, LeftBehind &left)
{
    if (const int err = detail::removeCopyAt(dst.fd, temporary); err != 0) {
        left.temporary = temporary;
        left.err = err;
    }
}

// Copies the held item `src` to the name held in `dst` so that the name only ever holds a whole
// copy: the copy is made under a temporary name in the target's folder and renamed to its name
// once complete, never over an item there. The temporary goes on every failure, or, where it
// cannot (its folder made read-only meanwhile), is named in `left`. A copy that left items out
// for their kind takes the name only `withSkipped`. What the copy read is noted in `copied`, and
// the copy as it was made in `made`, where they are given.
int copyWhole(const Held &src, const Held &dst, QList<QByteArray> &skipped, bool withSkipped, LeftBehind &left,
              detail::CopyRefusal &refusal, detail::CopiedEntries *copied = nullptr, struct stat *made = nullptr)
{
    QByteArray temporary;
    int err = detail::copyToTemporary(src.fd, src.name, dst.fd, dst.name, temporary, skipped, copied, &refusal);
    if (err != 0) {
        // A temporary the copy could not remove is tried once more, which tells why it stays.
        if (!temporary.isEmpty())
            dropTemporary(dst, temporary, left);
        return err;
    }
    if (temporary.isEmpty())
        return 0;
    if (!skipped.isEmpty() && !withSkipped) {
        dropTemporary(dst, temporary, left);
        return 0;
    }
    if (made && ::fstatat(dst.fd, temporary.constData(), made, AT_SYMLINK_NOFOLLOW) != 0)
        err = errno;
    if (err == 0) {
        left.named = renameInFolder(dst.fd, temporary, dst.name);
        err = left.named.err;
    }
    if (err != 0)
        dropTemporary(dst, temporary, left);
    else
        detail::copyStep(detail::CopyStep::TargetNamed, dst.name.constData());
    return err;
}

// `status` with what a failed copy left behind at the held target `dst`, where it left anything;
// a copy whose name was written to by another program while it took it fails, saying where what
// that program wrote is kept (and, for a move, that its source stays).
vb::Status withLeftBehind(vb::Status status, const Held &dst, const LeftBehind &left, bool move = false)
{
    if (status && left.named.wroteMeanwhile()) {
        const QString target = pathparts::joined(dst.folder, pathcodec::decode(dst.name));
        status = detail::renamedStatus(left.named, target);
        status.description = QStringLiteral("Copied whole to \"%1\". %2%3")
                                 .arg(pathcodec::printable(target), status.description,
                                      move ? QStringLiteral(" The source was left as it is.") : QString());
        return status;
    }
    if (left.temporary.isEmpty() || status)
        return status;
    const QString path = pathcodec::printable(pathparts::joined(dst.folder, pathcodec::decode(left.temporary)));
    if (!status.description.endsWith(u'.'))
        status.description += u'.';
    status.description += QStringLiteral(" The incomplete copy \"%1\" could not be removed (%2) and is left there.")
                              .arg(path, KernelReason(left.err));
    return status;
}

// The failure of a copy step of the held `src`: what the target refused, its errno, or the items
// it skipped for their kind.
vb::Status copyFailure(int err, const QList<QByteArray> &skipped, const QString &action, const Held &src,
                       const detail::CopyRefusal &refusal = {})
{
    if (err != 0 && refusal.what != detail::Refused::Nothing)
        return detail::refusalStatus(refusal, src.folder, action);
    if (err != 0)
        return fromErrno(err);
    if (!skipped.isEmpty())
        return vb::Status::fail(vb::PathFileAccessError, detail::skippedMessage(src.fd, src.folder, skipped, action));
    return vb::Status::ok();
}

// Why a source may not be removed: the program's text for the reason, or, where that would only
// say "Path/File access error" (a mount inside the source), the kernel's own.
vb::Status refusal(int err)
{
    const int number = errorNumberFromErrno(err);
    return vb::Status::fail(number, number == vb::PathFileAccessError ? KernelReason(err) : QString());
}

// The item `rel` (a path from the moved item's name, as a removal names it) of the held source
// `src`, as a message shows it.
QString shownAtSource(const Held &src, const QByteArray &rel)
{
    return u'"' + detail::shownBelow(src.folder, rel) + u'"';
}

// The first of `total` items, `shown`, sorted and joined, and how many more there are.
QString listed(QStringList shown, qsizetype total)
{
    shown.sort();
    QString text = shown.join(QStringLiteral(", "));
    if (total > shown.size())
        text += QStringLiteral(" and %1 more").arg(total - shown.size());
    return text;
}

// How much of a moved source its removal took, as a message says it.
QString howRemoved(const detail::Removal &removal)
{
    return removal.removed == 0 ? QStringLiteral("could not be removed") : QStringLiteral("was removed only in part");
}

// What a message adds for the files left under the name they had for an instant before their
// removal, their own not to be given back (taken meanwhile, or a file system that cannot rename
// without replacing): each as it was and as it is; and for what another program wrote under a
// name such a rename passed through: where it is kept.
QString renamedNote(const Held &src, const detail::Removal &removal)
{
    QString text;
    if (removal.renamedCount > 0) {
        QStringList shown;
        for (const auto &[was, is] : removal.renamed)
            shown << shownAtSource(src, was) + QStringLiteral(" as ") + shownAtSource(src, is);
        text = QStringLiteral(" Kept under another name, as its own could not be given back: %1.")
                   .arg(listed(shown, removal.renamedCount));
    }
    if (removal.writtenCount > 0) {
        QStringList shown;
        for (const auto &[was, is] : removal.written)
            shown << shownAtSource(src, was) + QStringLiteral(" in ") + shownAtSource(src, is);
        text += QStringLiteral(" What another program wrote while a file was renamed aside is kept apart: %1.")
                    .arg(listed(shown, removal.writtenCount));
    }
    return text;
}

// What a move across file systems says when its copy is whole at `target` but the removal of its
// held source `src` stopped: where and why, and what is left at the source.
QString removedInPartText(const Held &src, const QString &target, const detail::Removal &removal)
{
    const QString reason = vb::errorText(errorNumberFromErrno(removal.err));
    const QString where = removal.stoppedAt.isEmpty()
                              ? reason
                              : QStringLiteral("%1: %2").arg(shownAtSource(src, removal.stoppedAt), reason);
    QString text = QStringLiteral("Copied whole to \"%1\", but the source %2 (%3).")
                       .arg(pathcodec::printable(target), howRemoved(removal), where);
    struct stat st;
    if (::fstatat(src.fd, src.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return text;
    const QString left = QStringLiteral(" Left at the source: ") + shownAtSource(src, src.name);
    if (!S_ISDIR(st.st_mode))
        return text + left + u'.';
    if (removal.removed == 0)
        return text + left + QStringLiteral(", whole.");
    QList<QByteArray> names;
    const int fd = ::openat(src.fd, src.name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int read = fd < 0 ? errno : detail::readNames(fd, names);
    if (fd >= 0)
        ::close(fd);
    if (read != 0)
        return text + left + u'.';
    if (names.isEmpty())
        return text + left + QStringLiteral(", empty.");
    QStringList shown;
    std::sort(names.begin(), names.end());
    for (qsizetype i = 0; i < names.size() && i < detail::Shown; ++i)
        shown << u'"' + pathcodec::printable(pathcodec::decode(names[i])) + u'"';
    return text + left + QStringLiteral(" holding ") + listed(shown, names.size()) + u'.';
}

QString removedInPartMessage(const Held &src, const QString &target, const detail::Removal &removal)
{
    return removedInPartText(src, target, removal) + renamedNote(src, removal);
}

// Why a file moved alone was left at its source, as a message says it after its name.
QString whyLeft(const detail::Removal &removal)
{
    if (removal.busyCount > 0)
        return QStringLiteral("is open for writing by another program");
    if (removal.uncheckedCount > 0)
        return QStringLiteral("could not be checked for another program's writes");
    if (removal.writtenCount > 0)
        return QStringLiteral("was renamed aside while another program wrote under a name it passed through");
    return QStringLiteral("changed while it was copied");
}

// The paths `rels` of `total` below the held source `src`, as a message lists them.
QString listedAtSource(const Held &src, const QList<QByteArray> &rels, qsizetype total)
{
    QStringList shown;
    for (const QByteArray &rel : rels)
        shown << shownAtSource(src, rel);
    return listed(shown, total);
}

// What a move across file systems says when its copy is whole at `target` and the removal of its
// held source `src` left what changed there while it was moved: each item left (at most ten), and
// of those the files another program held open for writing (their writes may not be in the copy)
// and those that could not be checked for such writes.
QString leftChangedMessage(const Held &src, const QString &target, const detail::Removal &removal)
{
    QString text = QStringLiteral("Copied whole to \"%1\", but the source %2 (changed during the move). Left at the "
                                  "source: %3.")
                       .arg(pathcodec::printable(target), howRemoved(removal),
                            listedAtSource(src, removal.left, removal.leftCount));
    if (removal.busyCount > 0)
        text += QStringLiteral(" Open for writing by another program, and so left: %1.")
                    .arg(listedAtSource(src, removal.busy, removal.busyCount));
    if (removal.uncheckedCount > 0)
        text += QStringLiteral(" Not to be checked for another program's writes (no lease, and its copy changed), and "
                               "so left: %1.")
                    .arg(listedAtSource(src, removal.unchecked, removal.uncheckedCount));
    return text + renamedNote(src, removal);
}

// Takes back the copy of a file (or link) named in the held `dst`, made as `made`: removed only
// while that name is still the very copy made. Returns 0 or an errno (EEXIST when the name is
// another item's now).
int takeBack(const Held &dst, const struct stat &made)
{
    struct stat now;
    if (sys::fstatat(dst.fd, dst.name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!fileidentity::sameFile(now, made) || S_ISDIR(now.st_mode))
        return EEXIST;
    return sys::unlinkat(dst.fd, dst.name.constData(), 0) == 0 ? 0 : errno;
}

// A move across file systems: the item copied whole as itself (a link as a link, a folder with
// everything in it, times and permission bits kept) and given the target's name, then the
// source removed. Whether the source can be removed is asked first, item by item: a move that
// could not remove it is refused before anything is written. The source is held by its folder,
// opened once: what is checked is what is copied and what is removed, whatever is renamed or
// made in its path meanwhile. Stopped on the way, it leaves the source as it was and never part of
// a copy under the target's name. A folder holding an item the copy cannot take is not moved at
// all: removing the source would lose that item. A target inside the source is refused as the
// system's rename refuses it.
vb::Status moveByCopy(const QString &source, const QString &target)
{
    Held dst, src;
    if (vb::Status st = holdTarget(target, dst); !st)
        return st;
    if (!holdSource(source, src))
        return fromErrno(errno);
    if (detail::insideByIdentity(src.fd, src.name, dst.fd))
        return vb::Status::fail(vb::InvalidProcedureCall);
    if (const int e = detail::checkRemovable(src.fd, src.name); e != 0)
        return refusal(e);
    const bool folder = S_ISDIR(src.st.st_mode);
    detail::copyStep(detail::CopyStep::SourceChecked, src.name.constData());
    QList<QByteArray> skipped;
    detail::CopiedEntries copied;
    struct stat made {};
    LeftBehind left;
    detail::CopyRefusal refusal;
    const int err = copyWhole(src, dst, skipped, false, left, refusal, &copied, &made);
    if (err != 0 || !skipped.isEmpty() || left.named.wroteMeanwhile())
        return withLeftBehind(copyFailure(err, skipped, QStringLiteral("moved"), src, refusal), dst, left, true);
    // Only what was copied is removed, and only while it is unchanged: an item another program put
    // in the source's place meanwhile (a file saved by renaming a new one over it) was never
    // copied, and stays, as does what was added to the source or written to in it meanwhile.
    struct stat now;
    if (sys::fstatat(src.fd, src.name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !fileidentity::sameFile(now, src.st))
        return vb::Status::fail(vb::PathFileAccessError,
                                QStringLiteral("Copied whole to \"%1\", but \"%2\" was replaced or removed while it "
                                               "was copied: what is there now was left as it is.")
                                    .arg(pathcodec::printable(target), pathcodec::printable(source)));
    const detail::Removal removal = detail::removeCopiedAt(src.fd, src.name, copied, dst.fd, dst.name);
    if (removal.err == 0 && removal.leftCount == 0)
        return vb::Status::ok();
    // A file that stays where it was (it could not be removed, or changed while it was copied) is
    // not left twice: its copy is taken back while it is still the copy made. Otherwise the copy
    // stays whole beside what is left of the source, and the failure says so.
    if (!folder && removal.removed == 0 && takeBack(dst, made) == 0)
        return removal.err != 0 ? fromErrno(removal.err)
                                : vb::Status::fail(vb::PathFileAccessError,
                                                   QStringLiteral("\"%1\" %2: it was left as it is, and nothing was "
                                                                  "moved.")
                                                           .arg(pathcodec::printable(source), whyLeft(removal))
                                                       + renamedNote(src, removal));
    if (removal.err != 0)
        return vb::Status::fail(errorNumberFromErrno(removal.err), removedInPartMessage(src, target, removal));
    return vb::Status::fail(vb::PathFileAccessError, leftChangedMessage(src, target, removal));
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

// A move of `source` to `target` by the no-replace rename, or, across file systems, by a copy.
vb::Status moveByName(const QString &source, const QString &target)
{
    const detail::Renamed renamed = detail::renameNoReplace(AT_FDCWD, native(source), native(target), g_calls);
    if (renamed.err == EXDEV)
        return moveByCopy(source, target);
    return renameStatus(renamed, target);
}

} // namespace

vb::Status MoveFile(const QString &source, const QString &target)
{
    if (!movableFile(source))
        return vb::Status::fail(vb::FileNotFound);
    if (vb::Status st = CheckItemName(ItemName(target)); !st)
        return st;
    // The no-replace rename itself refuses an existing target; only a copy checks first.
    return moveByName(source, target);
}

vb::Status MoveFolder(const QString &source, const QString &target)
{
    if (!movableFolder(source))
        return vb::Status::fail(vb::PathNotFound);
    if (vb::Status st = CheckItemName(ItemName(target)); !st)
        return st;
    return moveByName(source, target);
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
    if (!CheckItemName(oldName) || !CheckItemName(newName))
        return moveByPath(folder, oldName, newName, isFolder);
    return renameCheckedNames(folder, oldName, newName, isFolder);
}

vb::Status ItemRenamer::renameCheckedNames(const QString &folder, const QString &oldName, const QString &newName,
                                           bool isFolder)
{
    if (m_fd < 0 || folder != m_folder) {
        forgetFolder();
        m_fd = ::open(native(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_fd >= 0)
            m_folder = folder;
    }
    if (m_fd >= 0) {
        const pathcodec::NativePath from(oldName), to(newName);
        // The names are lent, not copied: what the rename gives back is read before they go.
        const QByteArray s = QByteArray::fromRawData(from.c_str(), qsizetype(std::strlen(from.c_str())));
        const QByteArray t = QByteArray::fromRawData(to.c_str(), qsizetype(std::strlen(to.c_str())));
        const detail::Renamed renamed = detail::renameNoReplace(m_fd, s, t, g_calls);
        // Paths below a renamed folder name other items now: the next one walks to its folder again.
        if (isFolder && (renamed.err == 0 || renamed.caseOnly))
            forgetFolder();
        if (renamed.err == 0 && renamed.leftAs.isEmpty() && !renamed.wroteMeanwhile())
            return vb::Status::ok();
        // A rename to another spelling of the item's own name tells its own answer, as does
        // one made over a placeholder another program wrote into.
        if (renamed.err == 0 || renamed.caseOnly || renamed.wroteMeanwhile())
            return renameStatus(renamed, pathparts::joined(folder, newName));
    }
    return moveByPath(folder, oldName, newName, isFolder);
}

// Whatever stopped a rename inside its folder, the checked move by path gives the answer (and
// the fallbacks).
vb::Status ItemRenamer::moveByPath(const QString &folder, const QString &oldName, const QString &newName,
                                   bool isFolder)
{
    const QString source = pathparts::joined(folder, oldName);
    const QString target = pathparts::joined(folder, newName);
    return isFolder ? MoveFolder(source, target) : MoveFile(source, target);
}

namespace {

// A copy of the item at `source` as itself, a folder (or a link to one) with everything in it
// when `folder`, anything else otherwise: the source is held by its folder from the first look to
// the end, and what it skips for its kind is reported, the rest stays copied.
vb::Status copyChecked(const QString &source, const QString &target, bool folder)
{
    const vb::Status missing = vb::Status::fail(folder ? vb::PathNotFound : vb::FileNotFound);
    Held src;
    if (source.isEmpty() || !holdSource(source, src))
        return missing;
    struct stat followed;
    const bool isFolder = S_ISDIR(src.st.st_mode)
                          || (S_ISLNK(src.st.st_mode) && ::fstatat(src.fd, src.name.constData(), &followed, 0) == 0
                              && S_ISDIR(followed.st_mode));
    if (isFolder != folder)
        return missing;
    // A link is copied as a link; only a regular file is ever opened.
    if (!folder && !detail::copyableKind(src.fd, src.name))
        return copyFailure(0, {src.name}, QStringLiteral("copied"), src);
    Held dst;
    if (vb::Status st = holdTarget(target, dst); !st)
        return st;
    // A target inside its source by name, or by identity whatever path leads there (a link, a
    // mount): the copy would take itself along.
    if (folder
        && (QDir::cleanPath(target).startsWith(QDir::cleanPath(source) + u'/')
            || detail::insideByIdentity(src.fd, src.name, dst.fd)))
        return vb::Status::fail(vb::InvalidProcedureCall);
    detail::copyStep(detail::CopyStep::SourceChecked, src.name.constData());
    QList<QByteArray> skipped;
    LeftBehind left;
    detail::CopyRefusal refusal;
    const int err = copyWhole(src, dst, skipped, true, left, refusal);
    return withLeftBehind(copyFailure(err, skipped, QStringLiteral("copied"), src, refusal), dst, left);
}

} // namespace

vb::Status CopyFile(const QString &source, const QString &target)
{
    return copyChecked(source, target, false);
}

vb::Status CopyFolder(const QString &source, const QString &target)
{
    return copyChecked(source, target, true);
}

vb::Status DeleteFile(const QString &path)
{
    if (!FileExists(path))
        return vb::Status::fail(vb::FileNotFound);
    return ::unlink(native(path).constData()) == 0 ? vb::Status::ok() : fromErrno(errno);
}

} // namespace fso
