#pragma once
/**
 * The copy and removal behind the file-system object's copies and its moves across file
 * systems. Paths are the kernel's bytes (as pathcodec::encode() gives them) and every name
 * inside a folder is taken from the folder as bytes, so a name that is not UTF-8 is copied and
 * removed as itself and never confused with a look-alike.
 *
 * Only regular files, folders and symbolic links are copied (a link as a link, never followed);
 * anything else (a FIFO, a socket, a device) is never opened: it is skipped and listed. Files
 * and folders keep their modification and access times and their permission bits; files,
 * folders and links keep their owner and group where the process may set them (root sets both,
 * another user at most a group of its own), and a set-user-ID or set-group-ID bit stays only
 * with the owner or group it was given for. A file of several names within a copied folder is
 * copied once and its other names there are made hard links to that copy, as cp -a does; a
 * sparse file keeps its holes.
 */
#include "FsoRefusals.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <sys/stat.h>
#include <unordered_map>

namespace fso::detail {

/** Whether two times are the same to the nanosecond. */
inline bool sameTime(const struct timespec &a, const struct timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

/** Whether two looks at one entry saw it unchanged: the same device and inode, size,
 *  modification and change times. */
inline bool sameState(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && sameTime(a.st_mtim, b.st_mtim)
           && sameTime(a.st_ctim, b.st_ctim);
}

/** The steps of a copy at which tests may change its source, as another program could. */
enum class CopyStep {
    SourceChecked,  ///< everything is checked; the copy opens its source next
    FileRead,       ///< a file's bytes are all read; it is looked at again next
    TargetNamed,    ///< the whole copy has its name; a move removes its source next
};
/** For tests only: when set, called at each step with the name of the item concerned (in its
 *  folder). */
extern void (*g_copyStep)(CopyStep step, const QByteArray &name);
/** Tells g_copyStep, when it is set, that the copy is at `at` with the item `name`. */
void copyStep(CopyStep at, const char *name);

/**
 * The entries a copy read, each as it was when read: which entry a name of a folder was (device
 * and inode), and a file's or link's size, modification and change times. A removal after the
 * copy asks it whether what it finds is still the very entry copied. Only entries on the file
 * system of the first entry noted are kept: nothing elsewhere (a mount that came meanwhile) is
 * ever taken for one.
 */
class CopiedEntries {
public:
    /** Notes that the entry `name` of the folder `folder` was read as `entry`; a file's copy is
     *  the inode `copy` on the file system `copyDev` (0 when not told). */
    void note(const struct stat &folder, const QByteArray &name, const struct stat &entry, dev_t copyDev = 0,
              ino_t copy = 0);
    /** Whether the entry `name` of `folder`, as `now`, is the one noted and unchanged since: the
     *  same device, inode and kind; for a file or link also the same size, modification and change
     *  times (a folder changes as its entries go, so what is in it is asked of each). A change
     *  time other than the one noted passes where it is `ownChange`: the one the removal's own
     *  unlinking of another name of the same file left it with. */
    bool unchanged(const struct stat &folder, const QByteArray &name, const struct stat &now,
                   const struct timespec *ownChange = nullptr) const;
    /** The copy of the file noted as the entry `name` of `folder`: its device and inode, or
     *  false when none was noted. */
    bool copyOf(const struct stat &folder, const QByteArray &name, dev_t &dev, ino_t &ino) const;

private:
    struct Key {
        ino_t folder;
        QByteArray name;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key &key) const;
    };
    struct Look {
        ino_t ino;
        mode_t kind;
        off_t size;
        struct timespec modified;
        struct timespec changed;
        ino_t copy;
    };
    dev_t m_dev = 0;
    dev_t m_copyDev = 0;
    bool m_any = false;
    std::unordered_map<Key, Look, KeyHash> m_entries;
};

/** Copies the item `source` of the folder `sourceDir` whole under a new temporary name in the
 *  folder `targetDir`, from which the caller gives it its name `target`: a name that only ever
 *  holds a whole copy. The temporary name says what it is, in plain sight: `target` +
 *  ".incomplete-copy-" + six random letters or digits, `target` shortened where needed so that the
 *  whole stays within 255 bytes. Until it is complete a file is readable by its maker only
 *  (0600); then it takes its own bits, times and owner. Every folder stays 0700 (with its owner
 *  and times) until the whole copy is in place, and only then takes its own bits, the deepest
 *  first: a copy whose process was killed before that last pass can be removed by its owner as it
 *  is (one killed during it may hold read-only folders: chmod -R u+rwx first). Folders are walked
 *  a level at a time with descriptors held for the deepest few levels only (see FolderWalk). A
 *  copy never goes into its own copy nor into a folder it is already in: it fails with EINVAL
 *  when its target came inside its source, ELOOP when the source holds itself (a mount), and
 *  leaves nothing. A file whose size or times changed while it was read is copied as read and
 *  not noted in `copied`.
 *
 *  Returns 0 with `temporary` set to the copy's name in `targetDir`, or the errno of the first
 *  failure with the copy removed (`temporary` empty) or, where it could not be (its folder made
 *  read-only meanwhile), left behind under the name `temporary` says. A source that is not copied for its kind gives 0 and an
 *  empty `temporary`. Items not copied for their kind are added to `skipped` (their paths from
 *  `source`); everything else is in the copy, and noted in `copied` where it is given. A copy
 *  that stopped because the target would not make an item by a rule of its file system (a name
 *  it cannot hold, a link it cannot store, two names it cannot tell apart) says so in `refusal`,
 *  where it is given. */
int copyToTemporary(int sourceDir, const QByteArray &source, int targetDir, const QByteArray &target,
                    QByteArray &temporary, QList<QByteArray> &skipped, CopiedEntries *copied = nullptr,
                    CopyRefusal *refusal = nullptr);

/** How far a removal went: its errno (0 when all went), how many items it removed, and the path
 *  of the item it stopped at (from the name it was given, the names below joined by "/"; empty
 *  when it stopped elsewhere, on a folder moved meanwhile). A removal of what a copy read also
 *  tells what it left because it was not that (`left`: the first paths, as stoppedAt, and
 *  `leftCount`: how many in all). */
struct Removal {
    int err = 0;
    qsizetype removed = 0;
    QByteArray stoppedAt;
    QList<QByteArray> left;
    qsizetype leftCount = 0;
    /** Of what was left, the files another program held open for writing (or began to open so
     *  while the removal looked): writes the copy may not hold. The first paths, and how many. */
    QList<QByteArray> busy;
    qsizetype busyCount = 0;
    /** Of what was left, the files whose writers could not be asked after (no lease to be had)
     *  and whose copy could not be read to compare them with. */
    QList<QByteArray> unchecked;
    qsizetype uncheckedCount = 0;
    /** Of what was left, the files kept under the name they had for an instant before their
     *  removal (NAME.moving-XXXXXX), their own not to be given back (taken meanwhile, or a file
     *  system without a no-replace rename): each path as it was, and as it is. The first pairs,
     *  and how many. */
    QList<QPair<QByteArray, QByteArray>> renamed;
    qsizetype renamedCount = 0;
    /** Bytes another program wrote under a name a file's rename aside passed through (on a file
     *  system without a no-replace rename: the file's own name after it was linked aside, or the
     *  placeholder under the aside name), kept in a file of their own; the file itself was left.
     *  Each path written under, and the file keeping them. The first pairs, and how many. */
    QList<QPair<QByteArray, QByteArray>> written;
    qsizetype writtenCount = 0;
};

/** Removes the item `name` of the folder `parentFd`, a folder with everything in it, a link as
 *  itself, stopping at the first item that cannot be removed. */
Removal removeItemAt(int parentFd, const QByteArray &name);
/** removeItemAt() for a path; returns 0 or the errno of the first item that could not be
 *  removed. */
int removeItem(const QByteArray &path);

/** Removes of the item `name` of the folder `parentFd` what `copied` noted, and only what is
 *  still the entry noted and unchanged since (see CopiedEntries), each folder once it is empty.
 *  Whatever else is found (added, replaced or changed meanwhile) is left with everything in it
 *  and counted in the Removal's `left` (the first `Shown` paths kept). Stops at the first item
 *  that cannot be removed.
 *
 *  A file goes only when no other program can have written to it since the copy read it. A read
 *  lease is taken on it, which the kernel refuses while any writer or writable shared mapping
 *  exists (a write through a mapping need not move the file's times) and which makes a writer
 *  that begins to open it wait; under the lease the file is looked at again (size, modification
 *  and change times as read; where its times are whole seconds, as exFAT through FUSE and FAT
 *  keep them, its bytes are compared with its copy's too), renamed aside to NAME.moving-XXXXXX
 *  beside it (never over an item; it must still be the file held), and unlinked there once the
 *  lease is seen unbroken. Where no lease can be had (a file of another user, a file system without
 *  leases), its bytes are compared with its copy, the item `targetName` of the folder `targetDir`
 *  (or that item's entry of the same path), which must still be the copy made; then it is renamed
 *  aside, compared again, and unlinked only when its size and times are still what they were
 *  after the rename. A file that differs, whose copy cannot be read, or whose lease was broken,
 *  stays: it is given its name back (never over an item that took it meanwhile: then it stays
 *  under the aside name, told in the Removal's `renamed`). The rename aside is the program's one
 *  no-replace rename (FsoRename.h): bytes another program wrote meanwhile under a name it passed
 *  through are kept in a file of their own, told in the Removal's `written`, and the file moved
 *  stays as one that failed a look. A file that cannot be opened for want of
 *  descriptors or memory stops the removal with that errno. Names of one file removed here change
 *  its link count and change time: another name of it that shows only that change is still the
 *  entry copied. */
Removal removeCopiedAt(int parentFd, const QByteArray &name, const CopiedEntries &copied, int targetDir,
                       const QByteArray &targetName);

/** For tests only: when set, a file's lease is refused with this errno, as a file system without
 *  leases (EINVAL) or another user's file (EACCES) refuses it. */
extern int g_leaseRefused;
/** For tests only: when set, called with the descriptor a removal holds a file's lease on, once
 *  it has the lease and before it asks whether the lease is being broken. */
extern void (*g_leaseTaken)(int fd);

/** How many paths a Removal keeps in `left`, and a message names at most. */
constexpr qsizetype Shown = 10;

/** Whether this process could remove the item `name` of the folder `parentFd` with everything
 *  in it, as removeItemAt() goes, asked of the kernel item by item before anything is changed:
 *  write and search permission on every folder that holds something (the item's own folder
 *  included) and read permission on every folder in it, the sticky bit's rule (in a sticky
 *  folder only the owner of the entry or of the folder, or a process that overrides owners,
 *  removes the entry), no immutable or append-only item or folder, no mount inside. Walked as
 *  removals are (few descriptors at any depth). Returns 0, or the errno the removal would meet
 *  (EACCES, EPERM, EBUSY, ...). */
int checkRemovable(int parentFd, const QByteArray &name);

/** Removes a copy this program made (a temporary of copyToTemporary(), the item `name` of the
 *  folder `dirFd`) as removeItemAt() does, opening up first each folder in it that lacks its
 *  maker's read, write or search permission (copied from a read-only folder). The permission is
 *  given through a handle of the folder itself, never by a name that may have become a link
 *  meanwhile. Returns 0 or the errno of the first item that could not be removed. */
int removeCopyAt(int dirFd, const QByteArray &name);
/** removeCopyAt() for a path. */
int removeCopy(const QByteArray &path);

/** Whether the folder `targetFolder` (open; a copy would be made in it) is the item `source` of
 *  the folder `sourceDir` or inside it by identity (device and inode), whatever path leads
 *  there: one of the folders ".." climbs to from it, to the root, or, when its file system is
 *  mounted more than once (a mount of a folder elsewhere: ".." at a mount's root leaves the
 *  mount), a folder the copy's walk of `source` would meet. False when `source` is no folder (a
 *  link to one is copied as a link). Nothing is written, and the walk is made only when a mount
 *  could lead there. The copy itself refuses to go into its own copy all the same (EINVAL),
 *  however the target came inside its source (a mount or a move meanwhile). */
bool insideByIdentity(int sourceDir, const QByteArray &source, int targetFolder);

/** Whether the item `name` of the folder `dir` (not followed when it is a link) is one the copy
 *  can take. */
bool copyableKind(int dir, const QByteArray &name);

/** The path `rel` (from an item's name) below the folder `folder` as a message shows it, without
 *  quotes: a bare `rel` for the folder ".". */
QString shownBelow(const QString &folder, const QByteArray &rel);

/** The message for items a copy of an item of the folder `dir` (shown as `folder`) skipped:
 *  each path (from the item's name) and what it is; `action` is "copied" or "moved". */
QString skippedMessage(int dir, const QString &folder, const QList<QByteArray> &skipped, const QString &action);

} // namespace fso::detail
