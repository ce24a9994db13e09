#pragma once
/** Names the toolkit's file classes can open for paths whose bytes are not UTF-8. */
#include <QString>

/** A name of `path` under which the toolkit's file classes (which take names as UTF-8 text)
 *  reach the very file the name codec's bytes name: `path` itself when it is UTF-8, else the
 *  same file reached through its folder, which is held open for the rest of the run. A folder
 *  that is not there is never made: `path` is given back as it is then, as it is for a file
 *  name that is itself not UTF-8. */
QString QtOpenablePath(const QString &path);
