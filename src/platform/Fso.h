#pragma once
/**
 * File-system operations of the program. Moves and copies never overwrite an existing target;
 * failures come back as a Status with the classic numbers and texts ("File already exists",
 * "File not found", "Path not found", "Permission denied"). Every path is used as the bytes the
 * name codec gives it (names that are not UTF-8 included), never in the toolkit's encoding.
 *
 * A copy, and a move to another file system (a copy, then the source removed), takes regular
 * files, folders and symbolic links only: a link as a link, files and folders with their
 * modification and access times and permission bits, and all three with their owner and group
 * where the process may set them (as root; another user keeps what it makes). A target file
 * system that holds no owners or modes (exFAT, FAT) refuses the bits, and may refuse the times:
 * the copy stands without them, as cp -a keeps its copy. A FIFO, a socket or a device is never
 * opened: a copy skips it and names it in its failure, and a move of it, or of a folder holding
 * it, is refused with nothing changed.
 *
 * A copy (and so a move to another file system) is made under a temporary name beside the
 * target, the target's name + ".incomplete-copy-" + six letters or digits, and takes the
 * target's name only when it is whole: a file or folder under the target's name is never part
 * of a copy, whenever the copy stops. A failing copy removes its temporary; one whose process
 * was killed leaves it under that name, in plain sight. Its folders take their own bits only in
 * a last pass once it is whole, so the owner can remove it as it is unless the kill came in that
 * pass; then read-only folders (0555, 0500) need their owner's bits back first (chmod -R u+rwx).
 * However deep the folders, a copy or move holds only a few descriptors at a time, and what it
 * keeps for each level does not grow with the depth.
 *
 * A move to another file system first asks the kernel, item by item, whether its source can be
 * removed (write and search permission on every folder that holds something, the sticky bit's
 * rule, no immutable or append-only item, no mount inside): when it cannot, the move is refused
 * with that reason ("Permission denied", "Device or resource busy" for a mount) and nothing is
 * written. The source is held by its folder, opened once, from that check to its removal: what is
 * checked is what is copied and what is removed, whatever is renamed or made in the source's
 * path meanwhile. The removal takes only the very entries copied (the same device and inode, on
 * the source's file system, a file or link unchanged in size, modification and change times since
 * it was read), and a folder only once it is empty: what another program added, saved over or
 * wrote to in the source meanwhile stays there, and the move fails saying the copy is whole and
 * naming what was left (ten at most, then how many more). A file goes only when no other program
 * can have written to it since it was read: under a read lease (or, where none can be had, with its
 * bytes compared with its copy's) it is looked at again, renamed aside (NAME.moving-XXXXXX, out of
 * reach of a program that opens it by its name) and unlinked there; one that fails a look gets
 * its name back, or, where that name was taken meanwhile, stays under the aside name, which the
 * failure names. (A link is looked at just before it is removed by its name: one put in its place
 * in the instant between the two still goes.) Should the removal stop (the source's
 * permissions changed meanwhile), or a file moved alone have changed while it was read, that
 * file's copy is taken back while it is still the copy made; a folder's copy stays whole at the
 * target and the failure says so: where the removal stopped and why, and what is left at the
 * source.
 *
 * A folder is never copied or moved into itself: a target inside the source, by name or by
 * identity (device and inode) whatever path leads there, a link or a mount, is refused with
 * InvalidProcedureCall and nothing is made; a copy that meets its own copy on the way (the
 * target came inside meanwhile) fails with the same and leaves nothing, and one whose source
 * holds itself (a mount of a folder above) fails with PathFileAccessError.
 */
#include "VbError.h"

#include <QString>
#include <QStringList>

namespace fso {

bool FileExists(const QString &path);
bool FolderExists(const QString &path);

/** Creates the folder `path` with every missing folder above it, by the name's own bytes (as
 *  mkdir -p does). True when `path` is a folder afterwards. */
bool MakeFolders(const QString &path);
/** The names of the regular files in the folder `path` (links to files included), decoded by
 *  the name codec so that each opens its own file; in the order the folder gives them. */
QStringList FolderFiles(const QString &path);

/** The last component of a path ("/a/b/" and "/a/b" give "b"). */
QString ItemName(const QString &path);
/** The folder that holds a path's last component, without a final "/" ("/a/b/" and "/a/b" give
 *  "/a", "/a" gives "/", a bare name "."). */
QString ParentOf(const QString &path);

/** Refuses a name that no file can have: empty, ".", "..", holding "/" or NUL, or longer than
 *  255 bytes in UTF-8 (Status BadFileNameOrNumber). */
vb::Status CheckItemName(const QString &name);

/** Moves or renames a file; the target must not exist. A symbolic link is an item of its own,
 *  moved as itself whether its target exists or not.
 *
 *  On a folder that does not tell case apart (exFAT, FAT, NTFS, case-folding folders), a new name
 *  in the same folder that differs from the old only in case finds the item itself: it is taken
 *  all the same, in two no-replace renames through a temporary name beside it
 *  (NAME.renaming-XXXXXX). Should the second fail, the item takes its old name back and the
 *  move fails with the reason; should even that fail, the failure names the temporary name the
 *  item has. Another item under another spelling of the name is never replaced ("File already
 *  exists").
 *
 *  Where the file system cannot rename without replacing (it answers EINVAL), the new name is
 *  taken first by a hard link or by an empty placeholder made under it, and the item is renamed
 *  over the placeholder; bytes another program writes into the placeholder in between are kept
 *  beside it (NAME.written-meanwhile-XXXXXX) and the move fails naming that file, the item under
 *  its new name. Every caller (the moves, ItemRenamer, a copy's commit) renames through the same
 *  code: see FsoRename.h. */
vb::Status MoveFile(const QString &source, const QString &target);
/** Moves or renames a folder with its contents; the target must not exist. A new name of
 *  another spelling of case is taken as MoveFile takes it. */
vb::Status MoveFolder(const QString &source, const QString &target);
/**
 * Renames items one after another by name inside their folder ("folder" ends in "/"), each of
 * a kind (`isFolder` or not) the caller has just looked up, never over an existing item. The
 * folder is opened once for the items that follow in it, not walked to for every item; after a
 * folder is renamed it is opened again by path. Only when the rename fails is the item looked
 * at: a new name of another spelling of case that finds the item itself is taken as MoveFile
 * takes it, by the same code, through the folder held; otherwise MoveFile or MoveFolder on the
 * full paths give the answer (and the fallbacks).
 */
class ItemRenamer {
public:
    ItemRenamer() = default;
    ~ItemRenamer();
    ItemRenamer(const ItemRenamer &) = delete;
    ItemRenamer &operator=(const ItemRenamer &) = delete;

    vb::Status rename(const QString &folder, const QString &oldName, const QString &newName, bool isFolder);
    /** As rename, for names that have passed CheckItemName already (the caller's own check). */
    vb::Status renameCheckedNames(const QString &folder, const QString &oldName, const QString &newName,
                                  bool isFolder);

private:
    static vb::Status moveByPath(const QString &folder, const QString &oldName, const QString &newName,
                                 bool isFolder);
    void forgetFolder();
    QString m_folder;
    int m_fd = -1;
};

/** Copies a file (a link as a link); the target must not exist. */
vb::Status CopyFile(const QString &source, const QString &target);
/** Copies a folder with its contents; the target must not exist. Items skipped for their kind
 *  are named in the failure; everything else stays copied. */
vb::Status CopyFolder(const QString &source, const QString &target);
vb::Status DeleteFile(const QString &path);

/** The calls a move's or a rename's own renames go through (the list's and a rename run's
 *  included): renameat2 with its flags, and linkat, each with the folder its names are in
 *  (AT_FDCWD for paths). Both return 0 or -1 with errno set, as the system calls do. */
struct MoveCalls {
    int (*rename)(int fromDir, const char *from, int toDir, const char *to, unsigned flags);
    int (*link)(int fromDir, const char *from, int toDir, const char *to);
};
/** The system's own calls (through the table of FsoCalls.h). */
MoveCalls systemMoveCalls();
/** Puts `calls` in place for every later move and rename (tests put stand-ins here that send a
 *  move the way across file systems, or refuse a step); returns the calls that were in place.
 *  A copy's commit always takes the system's own. */
MoveCalls setMoveCalls(MoveCalls calls);
/* (Below these, every system call a rename makes, and those a move across file systems makes to
 * remove its source, go through one table, with a hook for tests between any two of them: see
 * FsoCalls.h. A stand-in there answers as another file system does, for every caller.) */

/** Maps an errno value to the program's error number. */
int errorNumberFromErrno(int err);

/** Why the kernel refused a path, for a row that fails with it: "File not found" for a missing
 *  item, as every row says it, otherwise the system's own text for `err` ("Permission denied",
 *  "Not a directory", "Too many levels of symbolic links", "File name too long"), in English
 *  whatever the locale, as the program's other texts are. */
QString KernelReason(int err);

} // namespace fso
