#pragma once
/**
 * The one rename of the program that never replaces what has the new name, below every caller: the
 * list's and a rename run's renamer, the moves, a copy's commit, and a moved file's rename aside
 * before its removal. In a folder held open (or by
 * paths with AT_FDCWD), through the move's calls (Fso.h's MoveCalls, whose default goes through
 * the table of FsoCalls.h), so that a test can answer as any file system answers and act between
 * any two of its system calls.
 *
 * - Where the file system has RENAME_NOREPLACE, one renameat2 call.
 * - Where it has not (it answers EINVAL, as FUSE drivers like exfat-fuse do), the new name is
 *   taken first: by a hard link for a file (the old name is then renamed aside to a name of the
 *   call's own and removed there only while it is the item: a file another program saved under
 *   the old name meanwhile is put back), else by an empty placeholder made with O_EXCL (a file,
 *   or a folder for a folder), which the item is then renamed over. The placeholder's descriptor
 *   is held to the end: should another program write into it before the rename replaces it, what
 *   it wrote is kept in a new file beside it, NAME.written-meanwhile-XXXXXX, and the failure names
 *   that file (the item has its new name). A placeholder another program saved over or wrote into
 *   before the last look is theirs: it stays and the rename fails with "File already exists".
 * - A new name that differs from the old only in case and finds the item itself (a file system
 *   that does not tell case apart answers EEXIST, or the placeholder cannot be made) is taken in
 *   two such renames through NAME.renaming-XXXXXX beside it; should the second fail, the item
 *   takes its old name back by a third, and should even that fail it is left under the temporary
 *   name, which the failure names.
 */
#include "Fso.h"

#include <QByteArray>

namespace fso::detail {

/** How a rename without replacing went. */
struct Renamed {
    int err = 0;           ///< 0, or why the item could not take its new name (an errno)
    bool caseOnly = false; ///< the new name found the item itself: the steps through a temporary name were tried
    QByteArray leftAs;     ///< the temporary name the item is left under, having lost its old name too
    QByteArray keptAs;     ///< where another program's bytes written into the placeholder are kept
    QByteArray keptFrom;   ///< the name it wrote them under, where not the new name (the old one)
    int keptErr = 0;       ///< why they could not be kept, when they could not (they are lost)
    bool wroteMeanwhile() const { return !keptAs.isEmpty() || keptErr != 0; }
};

/** Renames `s` to `t`, names in the folder `dir` (paths with AT_FDCWD), through `calls`, never
 *  over an item that has the name `t`; see above. */
Renamed renameNoReplace(int dir, const QByteArray &s, const QByteArray &t, const MoveCalls &calls);

/** The failure of a rename that went as `renamed` (not one that failed plainly: the caller tells
 *  its errno), its new name `t` as messages show it: the item left under a temporary name, or
 *  another program's bytes kept beside it; a success otherwise. */
vb::Status renamedStatus(const Renamed &renamed, const QString &t);

} // namespace fso::detail
