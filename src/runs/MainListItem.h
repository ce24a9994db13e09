#pragma once
/**
 * One item of the main list as a preview row is filled from it: the windows read it from the
 * main window's list, the run without windows makes it from an item it has just looked up.
 */
#include <QString>
#include <limits>

namespace runs {

/** One item of the main list as the preview grid reads it. */
struct MainListItem {
    QString Text;     ///< the file or folder name
    QString Folder;   ///< SubItems(1): the item's folder, ending in "/"
    QString Type;     ///< SubItems(3): the type name ("File Folder" for folders)
    bool Checked = false;
    /** The size and last-write time (seconds since the epoch) of a status the caller has just
     *  read from the item itself (a windowless run that looked every item up); -1 and NoTime
     *  otherwise, and always from the main list, whose scan may be old: the fill reads them. */
    qint64 SizeBytes = -1;
    qint64 LastWriteSecs = NoTime;

    static constexpr qint64 NoTime = std::numeric_limits<qint64>::min();
};

} // namespace runs
