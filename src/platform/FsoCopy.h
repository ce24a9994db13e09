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
 * with the owner or group it was given for.
 */
#include <QByteArray>
#include <QList>
#include <QString>

namespace fso::detail {

/** Copies the item at `source` whole under a new temporary name beside `target` (in the folder
 *  `target` names it in), from which the caller gives it its name: a name that only ever holds a
 *  whole copy. The temporary name says what it is, in plain sight: the final name +
 *  ".incomplete-copy-" + six random letters or digits, the final name shortened where needed so
 *  that the whole stays within 255 bytes. Until it is complete a file is readable by its maker
 *  only (0600); then it takes its own bits, times and owner. Every folder stays 0700 (with its
 *  owner and times) until the whole copy is in place, and only then takes its own bits, the
 *  deepest first: a copy whose process was killed before that last pass can be removed by its
 *  owner as it is (one killed during it may hold read-only folders: chmod -R u+rwx first).
 *  Folders are walked a level at a time with descriptors held for the deepest few levels only
 *  (see FolderWalk). A copy never goes into its own copy nor into a folder it is already in: it
 *  fails with EINVAL when its target came inside its source, ELOOP when the source holds itself
 *  (a mount), and leaves nothing.
 *
 *  Returns 0 with `temporary` set to the copy's path, or the errno of the first failure with
 *  nothing left behind. A source that is not copied for its kind gives 0 and an empty
 *  `temporary`. Items not copied for their kind are added to `skipped` (their paths below
 *  `source`); everything else is in the copy. */
int copyToTemporary(const QByteArray &source, const QByteArray &target, QByteArray &temporary,
                    QList<QByteArray> &skipped);

/** Removes the item at `path`: a folder with everything in it, a link as itself. Returns 0 or
 *  the errno of the first item that could not be removed. */
int removeItem(const QByteArray &path);

/** How far a removal went: its errno (0 when all went), how many items it removed, and the path
 *  of the item it stopped at (from the name it was given, the names below joined by "/"; empty
 *  when it stopped elsewhere, on a folder moved meanwhile). */
struct Removal {
    int err = 0;
    qsizetype removed = 0;
    QByteArray stoppedAt;
};

/** Removes the item `name` of the folder `parentFd` as removeItem() does, stopping at the first
 *  item that cannot be removed. */
Removal removeItemAt(int parentFd, const QByteArray &name);

/** Whether this process could remove the item `name` of the folder `parentFd` with everything
 *  in it, as removeItemAt() goes, asked of the kernel item by item before anything is changed:
 *  write and search permission on every folder that holds something (the item's own folder
 *  included) and read permission on every folder in it, the sticky bit's rule (in a sticky
 *  folder only the owner of the entry or of the folder, or a process that overrides owners,
 *  removes the entry), no immutable or append-only item or folder, no mount inside. Walked as
 *  removals are (few descriptors at any depth). Returns 0, or the errno the removal would meet
 *  (EACCES, EPERM, EBUSY, ...). */
int checkRemovable(int parentFd, const QByteArray &name);

/** Removes a copy this program made (a temporary of copyToTemporary()) as removeItem() does,
 *  opening up first each folder in it that lacks its maker's read, write or search permission
 *  (copied from a read-only folder). The permission is given through a handle of the folder
 *  itself, never by a name that may have become a link meanwhile. */
int removeCopy(const QByteArray &path);

/** Whether the folder that would hold `target` (links followed, as a copy there would be made)
 *  is the folder `source` or inside it by identity (device and inode), whatever path leads
 *  there: one of the folders ".." climbs to from it, to the root, or, when its file system is
 *  mounted more than once (a mount of a folder elsewhere: ".." at a mount's root leaves the
 *  mount), a folder the copy's walk of `source` would meet. False when `source` is no folder (a
 *  link to one is copied as a link). Nothing is written, and the walk is made only when a mount
 *  could lead there. The copy itself refuses to go into its own copy all the same (EINVAL),
 *  however the target came inside its source (a mount or a move meanwhile). */
bool insideByIdentity(const QByteArray &source, const QByteArray &target);

/** Whether the item at `path` (not followed when it is a link) is one the copy can take. */
bool copyableKind(const QByteArray &path);

/** The message for items a copy skipped: each path and what it is; `action` is "copied" or
 *  "moved". */
QString skippedMessage(const QList<QByteArray> &skipped, const QString &action);

} // namespace fso::detail
