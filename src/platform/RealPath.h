#pragma once
/**
 * A path with every symbolic link followed and every "." and ".." taken, found in one pass over
 * its parts. It is what realpath(3) gives, except that ".." is taken as the kernel takes it: the
 * folder above is reached from the folder it follows, which must be searchable, where realpath
 * drops the last part of its text ("noaccess/.." stops with EACCES here).
 */
#include <QByteArray>

namespace fso {

/**
 * `path` (absolute, as bytes) resolved: each part is looked up in the folder reached so far, by
 * its descriptor, so that a path of many parts costs in proportion to its length (realpath walks
 * every part again from the root for each part); the parts that fit in one path are walked in
 * one call when none of them is a link. "link/.." is the folder above the link's target; the
 * last part may be any item. The walk stops at the first part that is not there
 * (ENOENT), that is not a folder where one is needed (ENOTDIR), that cannot be searched (EACCES),
 * that is longer than a name may be or would make the result reach PATH_MAX (ENAMETOOLONG), or
 * at the 41st link followed (ELOOP), as the kernel stops. Returns false with errno set then.
 * Holds two descriptors at most; what it keeps besides is the result and the link targets met.
 */
bool RealPath(const QByteArray &path, QByteArray &resolved);

} // namespace fso
