#pragma once
/** Telling that a new name finds the item itself under another spelling of case, as it does on
 *  file systems that do not tell case apart (exFAT, FAT, NTFS, case-folding folders). */
#include <QByteArray>

namespace fso::detail {

/** Whether `a` and `b` are two spellings of one name: different bytes, the same letters but for
 *  their case ("IMG_0001.JPG" and "img_0001.jpg"). */
bool differOnlyInCase(const QByteArray &a, const QByteArray &b);

/**
 * Whether the name `t` finds, in the folder `dir` (a descriptor held by the caller), the very
 * entry the name `s` has, `t` differing from `s` only in case. Asked of the kernel through `dir`:
 * the same device and inode under an item of a single name (a folder, or a file of one link);
 * otherwise (a file of several links, or a driver that gives each spelling of a name its own inode
 * number, as FUSE drivers do) only when the folder's listing holds no entry spelled `t` and no
 * entry other than `s` that is another spelling of it, and the two looks agree on kind, size and
 * modification time. A hard link under the other spelling on a file system that tells case apart
 * is an entry of its own, and never the same one.
 */
bool findsTheSameEntry(int dir, const QByteArray &s, const QByteArray &t);

} // namespace fso::detail
