#include "FolderWalk.h"
#include "FsoCalls.h"
#include "FsoCopy.h"
#include "FsoRename.h"
#include "FsoTemporaryName.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace fso::detail {

int g_leaseRefused = 0;
void (*g_leaseTaken)(int fd) = nullptr;

namespace {

// Where a moved item's copy is: the item `name` of the folder `dir`, the copy of the item
// `sourceName` of the removal.
struct CopyPlace {
    int dir = -1;
    QByteArray name;
    QByteArray sourceName;
};

// What comparing a file with its copy found.
enum class Compared { Same, Differs, Unreadable };

// Whether the open file `in` (the entry `name` of `folder`, at `rel` from the removed item) holds
// the bytes of its copy at `place`: the copy is found by the same path below the target and must
// still be the very copy made (device and inode).
Compared comparedWithCopy(int in, const struct stat &folder, const QByteArray &name, const QByteArray &rel,
                          const CopiedEntries &copied, const CopyPlace &place)
{
    dev_t dev = 0;
    ino_t ino = 0;
    if (place.dir < 0 || !copied.copyOf(folder, name, dev, ino))
        return Compared::Unreadable;
    const QByteArray path = place.name + rel.mid(place.sourceName.size());
    const int copy = sys::openat(place.dir, path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (copy < 0)
        return Compared::Unreadable;
    Compared result = Compared::Unreadable;
    struct stat a, b;
    if (sys::fstat(copy, &b) == 0 && b.st_dev == dev && b.st_ino == ino && sys::fstat(in, &a) == 0) {
        result = a.st_size == b.st_size ? Compared::Same : Compared::Differs;
        static constexpr size_t Piece = 1 << 16;
        QByteArray bufA(Piece, Qt::Uninitialized), bufB(Piece, Qt::Uninitialized);
        for (off_t at = 0; result == Compared::Same;) {
            const ssize_t n = sys::pread(in, bufA.data(), Piece, at);
            const ssize_t m = n < 0 ? -1 : sys::pread(copy, bufB.data(), Piece, at);
            if (n < 0 || m < 0)
                result = Compared::Unreadable;
            else if (n != m || std::memcmp(bufA.constData(), bufB.constData(), size_t(n)) != 0)
                result = Compared::Differs;
            else if (n == 0)
                break;
            at += n;
        }
    }
    sys::close(copy);
    return result;
}

// What the removal of one copied file or link came to.
enum class Outcome { Removed, Vanished, Changed, Busy, Unchecked, Failed };

// The change times the removal's own unlinking left on files of several names, by inode.
using OwnChanges = std::unordered_map<ino_t, struct timespec>;

// Whether a file's times are whole seconds (a file system that keeps no finer ones, as exFAT
// through FUSE, FAT): a rewrite within the second of the last change, or one whose times were put
// back where no change time of its own is kept, shows in neither. Its bytes are compared then.
bool coarseTimes(const struct stat &st)
{
    return st.st_mtim.tv_nsec == 0 && st.st_ctim.tv_nsec == 0;
}

// Renames the entry `name` of `dir` to a new name beside it that no other program knows
// (NAME.moving-XXXXXX), by the program's one rename that never replaces an item (FsoRename.h), with
// the system's calls whatever calls are in place for moves (a rename within one folder crosses no
// file system); `aside` is given that name. A name taken meanwhile is tried again with another.
// Where the file system has no no-replace rename, the new name is taken first (a hard link, or an
// empty placeholder of the call's own held open): what another program wrote meanwhile under one
// of the names the rename passes through is kept in a file of its own, told in `renamed`. Returns
// 0 or an errno.
int renameAside(int dir, const QByteArray &name, QByteArray &aside, Renamed &renamed)
{
    for (int tries = 0; tries < 8; ++tries) {
        aside = movingName(name);
        renamed = renameNoReplace(dir, name, aside, systemMoveCalls());
        if (renamed.err != EEXIST || renamed.wroteMeanwhile())
            return renamed.err;
    }
    return EEXIST;
}

// Whether the entry `name` of `dir` is the file open as `fd`.
bool entryIsOpenFile(int dir, const QByteArray &name, int fd)
{
    struct stat entry, open;
    return sys::fstatat(dir, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && sys::fstat(fd, &open) == 0
           && entry.st_dev == open.st_dev && entry.st_ino == open.st_ino;
}

// Gives the entry renamed aside as `aside` its name `name` back, never over an item that took
// the name meanwhile (nor on a file system without a no-replace rename, where the name could
// not be taken safely): then it stays under `aside`, which `keptAs` is given.
void putBack(int dir, const QByteArray &name, const QByteArray &aside, QByteArray &keptAs)
{
    if (sys::renameat2(dir, aside.constData(), dir, name.constData(), RENAME_NOREPLACE) != 0)
        keptAs = aside;
}

// Removes the file or link `name` of the folder `dir` (looked at as `folder`), found as `st`, the
// entry noted by `copied` and unchanged, at `rel` from the removed item. A file goes only when no
// other program can have written to it since the copy read it:
//  - it is opened, and under a read lease (no other program holds it open or mapped for writing,
//    nor can begin to: an open for writing waits until the lease is given up) looked at again
//    through its descriptor, unchanged since it was read (size, modification and change times;
//    with times of whole seconds, its bytes compared with its copy's too); then renamed aside to a
//    name no other program knows, and unlinked there once the lease is seen unbroken still;
//  - where no lease can be had (another user's file, a file system without leases), its bytes are
//    compared with its copy's, it is renamed aside, compared again, and unlinked only when its
//    size, modification and change times are still what they were after the rename.
// A file that fails a look is put back under its name and left; one whose name was taken while it
// was aside stays under the aside name, given in `keptAs`. Where the rename aside kept bytes another
// program wrote meanwhile under a name it passed through (a file system without a no-replace
// rename), the file is left as one that failed a look, and `written` is given that name and the
// file keeping them (names of `dir`); bytes it could not keep stop the removal with the reason.
// Notes in `own` the change time its unlinking left on a file of other names. `err` is set on
// Failed.
Outcome removeCopiedEntry(int dir, const QByteArray &name, const struct stat &folder, const struct stat &st,
                          const QByteArray &rel, const CopiedEntries &copied, const CopyPlace &place, OwnChanges &own,
                          int &err, QByteArray &keptAs, QPair<QByteArray, QByteArray> &written)
{
    const auto noteOwn = [&](int fd) {
        struct stat after;
        if (st.st_nlink > 1 && fd >= 0 && sys::fstat(fd, &after) == 0)
            own[after.st_ino] = after.st_ctim;
    };
    if (!S_ISREG(st.st_mode)) {
        const int held = st.st_nlink > 1 ? sys::openat(dir, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1;
        const bool gone = sys::unlinkat(dir, name.constData(), 0) == 0;
        err = errno;
        if (gone)
            noteOwn(held);
        if (held >= 0)
            sys::close(held);
        return gone ? Outcome::Removed : Outcome::Failed;
    }
    const int fd = sys::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Only a name that is gone is a file gone; one that cannot be opened now (no descriptor
        // or memory to spare) stays, and the removal stops there saying why.
        err = errno;
        if (err == ENOENT)
            return Outcome::Vanished;
        return err == EMFILE || err == ENFILE || err == ENOMEM ? Outcome::Failed : Outcome::Changed;
    }
    const auto same = [&](const struct stat &then) {
        struct stat now;
        return sys::fstat(fd, &now) == 0 && sameState(now, then);
    };
    const auto bytesSame = [&](Outcome &outcome) {
        switch (comparedWithCopy(fd, folder, name, rel, copied, place)) {
        case Compared::Same: return true;
        case Compared::Differs: outcome = Outcome::Changed; return false;
        case Compared::Unreadable: outcome = Outcome::Unchecked; return false;
        }
        return false;
    };
    // A lease break is told by a signal to the lease's holder: SIGURG here, which is ignored
    // unless the program asks for it (F_GETLEASE tells the break).
    int refused = g_leaseRefused;
    bool leased = false;
    if (refused == 0) {
        (void)sys::fcntl(fd, F_SETSIG, SIGURG);
        leased = sys::fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
        refused = leased ? 0 : errno;
    }
    Outcome outcome = Outcome::Removed;
    QByteArray aside;
    struct stat renamed {};
    if (leased) {
        if (g_leaseTaken)
            g_leaseTaken(fd);
        // Looked at under the lease: whatever another program wrote before it is seen here, and
        // nothing is written after it.
        if (!same(st))
            outcome = Outcome::Changed;
        else if (coarseTimes(st))
            (void)bytesSame(outcome);
    } else if (refused == EAGAIN || refused == EBUSY) {
        outcome = Outcome::Busy;
    } else if (!same(st)) {
        outcome = Outcome::Changed;
    } else {
        (void)bytesSame(outcome);
    }
    if (outcome == Outcome::Removed) {
        // Aside, the file is out of reach of a program that opens it by its name.
        Renamed how;
        if (const int e = renameAside(dir, name, aside, how); e != 0) {
            aside.clear();
            err = e;
            outcome = e == ENOENT ? Outcome::Vanished : Outcome::Failed;
        } else if (how.wroteMeanwhile()) {
            // Another program wrote while the rename took the aside name: the file stays, and
            // what the other program wrote is named where it is kept.
            outcome = Outcome::Changed;
            if (!how.keptAs.isEmpty()) {
                written = {how.keptFrom.isEmpty() ? aside : how.keptFrom, how.keptAs};
            } else {
                err = how.keptErr;
                outcome = Outcome::Failed;
            }
        } else if (!entryIsOpenFile(dir, aside, fd)) {
            // Another item took the name between the open and the rename: it goes back.
            outcome = Outcome::Changed;
        } else if (leased) {
            // A writer that began to open it before it went aside waits for the lease.
            if (sys::fcntl(fd, F_GETLEASE) != F_RDLCK)
                outcome = Outcome::Busy;
        } else if (sys::fstat(fd, &renamed) != 0 || !bytesSame(outcome) || !same(renamed)) {
            // Written to while it was compared: its times or size moved since the rename.
            if (outcome == Outcome::Removed)
                outcome = Outcome::Changed;
        }
    }
    if (outcome == Outcome::Removed) {
        if (sys::unlinkat(dir, aside.constData(), 0) == 0) {
            noteOwn(fd);
        } else {
            err = errno;
            outcome = Outcome::Failed;
        }
    }
    if (outcome != Outcome::Removed && !aside.isEmpty())
        putBack(dir, name, aside, keptAs);
    // (Given up before the close: a process forked meanwhile shares the descriptor.)
    if (leased)
        (void)sys::fcntl(fd, F_SETLEASE, F_UNLCK);
    sys::close(fd);
    return outcome;
}

// Opens the folder `name` of `dirFd` for removing what is in it, never through a link. With
// `openUp`, the folder is first given its owner's read, write and search permission, through a
// handle of the folder itself: its name may have been given to a link meanwhile, and what such a
// link leads to keeps its mode. Returns the descriptor, or -1 with errno set.
int openForRemoval(int dirFd, const char *name, bool openUp)
{
    const int fd = sys::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd >= 0) {
        if (openUp && sys::fstat(fd, &st) == 0 && (st.st_mode & S_IRWXU) != S_IRWXU)
            (void)::fchmod(fd, (st.st_mode & 07777) | S_IRWXU);
        return fd;
    }
    if (!openUp || errno != EACCES)
        return -1;
    // Not readable by its owner (and no permission override): held by a path handle, whose own
    // entry in /proc names the very folder held, then opened for reading through it.
    const int held = sys::openat(dirFd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (held < 0)
        return -1;
    int opened = -1;
    if (sys::fstat(held, &st) == 0 && S_ISDIR(st.st_mode)) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(held);
        if (::chmod(self.constData(), (st.st_mode & 07777) | S_IRWXU) == 0)
            opened = sys::openat(held, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else {
        errno = ENOTDIR;
    }
    const int err = errno;
    sys::close(held);
    errno = err;
    return opened;
}

// Whether the folder `name` of `dirFd` is the root of a mount (of its own file system or of a
// folder of the same one, bound there).
bool mountRoot(int dirFd, const char *name)
{
    struct statx sx;
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (name[0] == '\0' ? AT_EMPTY_PATH : 0);
    return sys::statx(dirFd, name, flags, 0, &sx) == 0 && (sx.stx_attributes & sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT);
}

// Removes the item `name` of the folder `dirFd`, a folder with everything in it, each folder
// once it is empty (see FolderWalk). With `openUp`, each folder is first given its owner's read,
// write and search permission (only for a copy this program made, never for the user's own
// folders). With `copied`, only what it noted and is unchanged since goes, never in a mount (one
// made meanwhile; a bound folder of the same file system shows the same device): anything else is
// left whole and counted in `removal` as such, and a folder that is not empty then stays (what was
// added to it). Counts in `removal` what it removed and names the item it stopped at.
void removeAt(int dirFd, const QByteArray &name, bool openUp, const CopiedEntries *copied, Removal &removal,
              const CopyPlace &place = {})
{
    FolderWalk walk(1, dirFd);
    bool walking = false;
    // The path of `child` of the deepest level (only made when needed: it grows with the depth),
    // or of that level itself when `child` is empty.
    const auto pathOf = [&](const QByteArray &child) {
        if (!walking)
            return child;
        QByteArray path = walk.pathOf(child);
        if (child.isEmpty())
            path.chop(1);
        return path;
    };
    // The errno of a call that gave `result`; a failure names the item.
    const auto outcome = [&](int result, const QByteArray &child) {
        const int err = result == 0 ? 0 : errno;
        if (err == 0)
            ++removal.removed;
        else
            removal.stoppedAt = pathOf(child);
        return err;
    };
    // The names each level entered keeps (left, or a folder holding what was left), the deepest
    // last: whatever else a folder that stays holds was added after it was listed.
    std::vector<std::set<QByteArray>> staying;
    const auto leave = [&](const QByteArray &child) {
        if (removal.leftCount++ < Shown)
            removal.left.append(pathOf(child));
        if (walking && !child.isEmpty() && !staying.empty())
            staying.back().insert(child);
        return 0;
    };
    OwnChanges own;
    const auto ownChange = [&](const struct stat &now) -> const struct timespec * {
        if (own.empty())
            return nullptr;
        const auto found = own.find(now.st_ino);
        return found == own.end() ? nullptr : &found->second;
    };
    // The removal of a copied file or link `child` of `dir` (looked at as `folder`), found as
    // `now`, counted as what it came to.
    const auto removeEntry = [&](int dir, const QByteArray &child, const struct stat &folderNow, const struct stat &now) {
        int err = 0;
        QByteArray keptAs;
        QPair<QByteArray, QByteArray> written;
        const QByteArray rel = walking ? walk.pathOf(child) : child;
        const Outcome came =
            removeCopiedEntry(dir, child, folderNow, now, rel, *copied, place, own, err, keptAs, written);
        // A file whose own name was taken while it was aside is told by the name it has.
        const QByteArray &has = keptAs.isEmpty() ? child : keptAs;
        if (!keptAs.isEmpty() && removal.renamedCount++ < Shown)
            removal.renamed.append({pathOf(child), pathOf(keptAs)});
        if (!written.second.isEmpty() && removal.writtenCount++ < Shown)
            removal.written.append({pathOf(written.first), pathOf(written.second)});
        switch (came) {
        case Outcome::Removed: ++removal.removed; return 0;
        case Outcome::Vanished: return 0;
        case Outcome::Changed: return leave(has);
        case Outcome::Busy:
            if (removal.busyCount++ < Shown)
                removal.busy.append(pathOf(has));
            return leave(has);
        case Outcome::Unchecked:
            if (removal.uncheckedCount++ < Shown)
                removal.unchecked.append(pathOf(has));
            return leave(has);
        case Outcome::Failed: break;
        }
        errno = err;
        return outcome(-1, has);
    };
    struct stat st, folder;
    if (sys::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        removal.err = errno == ENOENT ? 0 : outcome(-1, name);
        return;
    }
    if (copied
        && (sys::fstatat(dirFd, "", &folder, AT_EMPTY_PATH) != 0 || !copied->unchanged(folder, name, st)
            || (S_ISDIR(st.st_mode) && mountRoot(dirFd, name.constData())))) {
        leave(name);
        return;
    }
    if (!S_ISDIR(st.st_mode)) {
        removal.err = copied ? removeEntry(dirFd, name, folder, st) : outcome(sys::unlinkat(dirFd, name.constData(), 0), name);
        return;
    }

    // How many items were left when each level was entered: a level that cannot be removed for
    // what is in it, though none of it was left, holds what was added after it was read.
    std::vector<qsizetype> leftBefore;
    const auto enter = [&](int parent, const QByteArray &child) {
        const int fd = openForRemoval(parent, child.constData(), openUp);
        if (fd < 0)
            return outcome(-1, child);
        if (const int err = walk.enter(&fd, child); err != 0) {
            errno = err;
            return outcome(-1, child);
        }
        if (copied) {
            leftBefore.push_back(removal.leftCount);
            staying.emplace_back();
        }
        return 0;
    };
    if ((removal.err = enter(dirFd, name)) != 0)
        return;
    walking = true;
    removal.err = walk.run(
        [&](const QByteArray &child) {
            if (sys::fstatat(walk.fd(0), child.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                return errno == ENOENT ? 0 : outcome(-1, child);
            if (copied
                && (!copied->unchanged(walk.status(0), child, st, ownChange(st))
                    || (S_ISDIR(st.st_mode) && mountRoot(walk.fd(0), child.constData()))))
                return leave(child);
            if (S_ISDIR(st.st_mode))
                return enter(walk.fd(0), child);
            if (copied)
                return removeEntry(walk.fd(0), child, walk.status(0), st);
            return outcome(sys::unlinkat(walk.fd(0), child.constData(), 0), child);
        },
        [&] {
            if (!copied)
                return outcome(sys::unlinkat(walk.parentFd(0), walk.name().constData(), AT_REMOVEDIR), QByteArray());
            const qsizetype before = leftBefore.back();
            leftBefore.pop_back();
            if (sys::unlinkat(walk.parentFd(0), walk.name().constData(), AT_REMOVEDIR) == 0) {
                ++removal.removed;
                staying.pop_back();
                return 0;
            }
            if (errno != ENOTEMPTY && errno != EEXIST)
                return outcome(-1, QByteArray());
            // The folder stays: each entry in it that was not left by name was added after it was
            // listed, and is named as left; a folder that cannot be listed again is named itself.
            QList<QByteArray> now;
            bool named = false;
            if (readNames(walk.fd(0), now) == 0) {
                for (const QByteArray &child : now) {
                    if (!staying.back().count(child)) {
                        leave(child);
                        named = true;
                    }
                }
            }
            staying.pop_back();
            if (!named && removal.leftCount == before)
                leave(QByteArray());
            if (!staying.empty())
                staying.back().insert(walk.name());
            return 0;
        });
}

} // namespace

Removal removeItemAt(int parentFd, const QByteArray &name)
{
    Removal removal;
    removeAt(parentFd, name, false, nullptr, removal);
    return removal;
}

int removeItem(const QByteArray &path)
{
    return removeItemAt(AT_FDCWD, path).err;
}

Removal removeCopiedAt(int parentFd, const QByteArray &name, const CopiedEntries &copied, int targetDir,
                       const QByteArray &targetName)
{
    Removal removal;
    removeAt(parentFd, name, false, &copied, removal, CopyPlace{targetDir, targetName, name});
    return removal;
}

int removeCopyAt(int dirFd, const QByteArray &name)
{
    Removal removal;
    removeAt(dirFd, name, true, nullptr, removal);
    return removal.err;
}

int removeCopy(const QByteArray &path)
{
    return removeCopyAt(AT_FDCWD, path);
}

namespace {

// What a removal needs to know of an item, and of a folder about what is in it.
struct RemovalLook {
    mode_t mode = 0;
    uid_t owner = 0;
    bool fixed = false;       // immutable or append-only: the item may not be removed
    bool appendOnly = false;  // for a folder: nothing in it may be removed
    bool mountRoot = false;   // the root of a mount: a folder that rmdir refuses while mounted
};

int lookForRemoval(int dirFd, const char *name, RemovalLook &look)
{
    struct statx sx;
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (name[0] == '\0' ? AT_EMPTY_PATH : 0);
    if (::statx(dirFd, name, flags, STATX_TYPE | STATX_MODE | STATX_UID, &sx) != 0)
        return errno;
    const auto attributes = sx.stx_attributes & sx.stx_attributes_mask;
    look.mode = sx.stx_mode;
    look.owner = sx.stx_uid;
    look.appendOnly = (attributes & STATX_ATTR_APPEND) != 0;
    look.fixed = look.appendOnly || (attributes & STATX_ATTR_IMMUTABLE) != 0;
    look.mountRoot = (attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    return 0;
}

// Whether the calling thread may remove from a sticky folder what neither it nor the folder's
// owner owns (the capability that overrides file owners).
bool overridesOwners()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return ::geteuid() == 0;
    return (data[CAP_FOWNER / 32].effective & (1u << (CAP_FOWNER % 32))) != 0;
}

// Whether the kernel answers access questions for the process's effective identity (a kernel
// or a sandbox without faccessat2 does not: the removal itself tells then).
bool accessAnswered()
{
    static const bool answered = ::faccessat(AT_FDCWD, "/", F_OK, AT_EACCESS) == 0;
    return answered;
}

// The rules for removing `item` from the folder whose mode and owner are given, other than the
// folder's permissions: an immutable or append-only item (EPERM), the sticky bit's (EPERM: in a
// sticky folder only the item's owner, the folder's owner or a process that overrides owners
// removes an item), a mount's root (EBUSY).
int removalRule(mode_t folderMode, uid_t folderOwner, const RemovalLook &item, bool overrides)
{
    if (item.fixed)
        return EPERM;
    const uid_t me = ::geteuid();
    if ((folderMode & S_ISVTX) && item.owner != me && folderOwner != me && !overrides)
        return EPERM;
    return item.mountRoot ? EBUSY : 0;
}

// Whether entries may be removed from the open folder `fd` (looked at as `look`): write and
// search permission, as the kernel answers for this process's effective identity, and not
// append-only (EPERM).
int entriesRemovable(int fd, const RemovalLook &look)
{
    if (look.appendOnly)
        return EPERM;
    if (accessAnswered() && ::faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) != 0)
        return errno;
    return 0;
}

} // namespace

int checkRemovable(int parentFd, const QByteArray &name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return EBUSY;
    const bool overrides = overridesOwners();
    RemovalLook folder, item;
    if (int err = lookForRemoval(parentFd, "", folder); err != 0)
        return err;
    if (int err = lookForRemoval(parentFd, name.constData(), item); err != 0)
        return err;
    if (int err = entriesRemovable(parentFd, folder); err != 0)
        return err;
    if (int err = removalRule(folder.mode, folder.owner, item, overrides); err != 0)
        return err;
    if (!S_ISDIR(item.mode))
        return 0;

    // Every folder in it, as the removal walks them: each opened for reading (the removal lists
    // it), and one that holds anything checked for that at its first entry (`entered` is the
    // look of the folder last entered, until then).
    const UnwatchedWalks unwatched;
    FolderWalk walk(1, parentFd);
    std::optional<RemovalLook> entered;
    const auto enter = [&](int dir, const QByteArray &child, const RemovalLook &look) {
        entered = look;
        return walk.enterFolder(dir, child);
    };
    if (int err = enter(parentFd, name, item); err != 0)
        return err;
    return walk.run(
        [&](const QByteArray &child) {
            if (entered) {
                if (int err = entriesRemovable(walk.fd(0), *entered); err != 0)
                    return err;
                entered.reset();
            }
            RemovalLook look;
            if (int err = lookForRemoval(walk.fd(0), child.constData(), look); err != 0)
                return err == ENOENT ? 0 : err;
            const struct stat &here = walk.status(0);
            if (int err = removalRule(here.st_mode, here.st_uid, look, overrides); err != 0)
                return err;
            return S_ISDIR(look.mode) ? enter(walk.fd(0), child, look) : 0;
        },
        [&] {
            entered.reset();
            return 0;
        });
}

} // namespace fso::detail
