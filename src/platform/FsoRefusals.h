#pragma once
/**
 * What a target file system refuses by its own rules, told apart from a missing item or a
 * permission: file systems of the Windows family (exFAT and FAT memory cards, NTFS, SMB shares)
 * hold no name with ":", "?", "*", "\"", "<", ">", "|", "\\" or a control character (a line
 * feed) and no symbolic link, and where a folder does not tell case apart, "a" and "A" are one
 * name. Their drivers answer such a name with ENOENT (exfat-fuse), EINVAL (the kernel's exfat
 * and vfat) or EPERM (fusefat), and a link with ENOSYS or EPERM: read as they stand, those say
 * "File not found" or "Path/File access error" about an item that is there.
 */
#include "VbError.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace fso::detail {

/** The characters of `name` such a file system cannot hold in a name, as a message lists them
 *  (`":" or "?"`, `a line feed`), each once, in the order they come; empty when there is none. */
QString unholdableCharacters(const QByteArray &name);

/** Whether the file system of the folder `dir` may be one of that family, by its type (a FUSE
 *  driver may be any: it counts). */
bool mayRefuseWindowsNames(int dir);

/** What the target refused when a copy could not make an item there. */
enum class Refused {
    Nothing,   ///< no rule of the target's: the errno says it
    Name,      ///< the item's name holds characters the target's file system cannot hold
    Link,      ///< the item is a symbolic link, which the target's file system cannot store
    Spelling,  ///< another item of the copy has the same name but for case, which the folder does not tell apart
};

/** Where a copy stopped at an item its target would not make, and why. */
struct CopyRefusal {
    Refused what = Refused::Nothing;
    QByteArray path;   ///< the item, a path from the copied item's name (the source's side)
    QByteArray name;   ///< the name the target refused (for Name: the characters are in it)
    QByteArray other;  ///< for Spelling: the name of the copy's item that holds the same name
};

/** Why the folder `dir` would not make the item `name` (a symbolic link when `link`), failing
 *  with `err`; `inOwnFolder` when `dir` is a folder the copy made itself, where nothing else
 *  has a name (a name taken there is taken by the copy's own item of another spelling). Sets
 *  `refusal`'s what, name and other; its path is the caller's. */
void noteRefusal(int err, int dir, const char *name, bool link, bool inOwnFolder, CopyRefusal &refusal);

/** The failure of a copy (`action`: "copied" or "moved") that stopped at `refusal`, naming the
 *  item by its source path below `folder` (the copied item's folder, as messages show it). */
vb::Status refusalStatus(const CopyRefusal &refusal, const QString &folder, const QString &action);

/** The failure of a rename or move by rename to the path `target` that failed with `err`, where
 *  the target's file system cannot hold its name (BadFileNameOrNumber, saying which characters);
 *  success (no refusal of that kind) otherwise. The message never quotes a name, as a rename
 *  log's result column holds it. */
vb::Status renameRefusal(int err, const QString &target);

} // namespace fso::detail
