#pragma once
/**
 * The three ways Vexlo can be started: with no arguments, as a rename-drop run (a ".rnp" file
 * followed by the dropped files and folders) or as an open-files run (paths joined by "|").
 */
#include "StoredNames.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace runs {

enum class StartMode { Normal, RenameDrop, OpenFiles };

/** The mode of a command line given as the program's arguments: none is a normal start, one
 *  single argument holding "|" opens files, anything else is a rename-drop run (whose names may
 *  hold "|"). */
StartMode startModeOf(const QStringList &arguments);

/** Splits one command-line text into arguments at blanks outside double quotes, with the
 *  backslash-quote rules of the drop handler's lines; a run of blanks is one separator. An
 *  empty line gives no arguments. */
QStringList ParseCommandLine(const QString &line);

/** Splits an open-files line at every "|", taking the parts as they stand. An empty line gives
 *  no arguments. */
QStringList SplitCommandLine(const QString &line);

/**
 * The dropped items of one run (command-line arguments) as full paths without a trailing "/",
 * so that folder and name split apart with GetPathPart. A path is never cleaned by its text:
 * the folder part is resolved as the kernel resolves it ("link/.." is the folder above the
 * link's target), and the last component stays the item itself, a symbolic link included. A
 * relative argument is found from the working folder the process holds, by the path the kernel
 * gives for it. The working folder is asked for once, and each folder is resolved once, however
 * often the arguments come back to it (a folder given before the files inside it). A folder is
 * resolved in one pass over its parts that stops at the first one missing or too long, as the
 * kernel stops, so that an argument of many parts costs in proportion to its length. In a folder
 * that does not tell case apart (a memory card), the last component is the entry it finds, named
 * as the folder keeps it ("Photo.jpg" given for "photo.jpg" is "photo.jpg"): that is the item
 * renamed, and the name its new one is compared with.
 *
 * An argument that cannot be placed so has a failure(): its folder could not be resolved (the
 * kernel's reason: "File not found", "Permission denied", "Not a directory", ...), its path
 * would be longer than the kernel takes ("File name too long"), or it is relative and the
 * working folder has no path (removed since the start). Its text is then no item to rename: an
 * absolute argument keeps its own folder text, a relative one its own text, never a path from
 * the root.
 */
class DroppedItemPaths {
public:
    QString path(const QString &argument);

    /** Why the last path() or dotItemFolder() could not place its argument, as a row says it;
     *  empty when it could. */
    const QString &failure() const { return m_failure; }

    /** True when path() gives `argument` as a bare name in the folder path() resolved last,
     *  the working folder, and places it: the item's folder is then resolvedFolder() and its
     *  name `argument`. Never in a folder that may not tell case apart, where the name is looked
     *  up. */
    bool isBareName(const QString &argument) const;
    /** The folder path() resolved last, ending in "/". */
    QString resolvedFolder() const;

    /** For an argument that NamesDotItem(): the folder whose entry it names, ending in "/" ("."
     *  and ".." alone: the working folder). */
    QString dotItemFolder(const QString &argument);

private:
    /** A folder's resolution: the real folder, or (`error` set: the errno it stopped with) the
     *  folder's own text. */
    struct Resolved {
        QString text;
        int error = 0;
    };
    /** `folder` (absolute) resolved, each folder text once: one whose parent was resolved before
     *  costs a look at its last part, any other is resolved whole, without recursion. */
    Resolved resolve(const QString &folder);
    /** Asks the kernel for the working folder's path once; false when it has none. */
    bool askWorkingFolder();

    QString m_workingFolder;
    int m_workingFolderError = 0;
    QString m_folder;
    QString m_resolved;
    int m_resolvedError = 0;
    /** The bytes of resolvedFolder(). */
    qsizetype m_resolvedFolderBytes = 0;
    QString m_failure;
    /** Whether the folder resolved last may not tell case apart: its items' names are looked up
     *  in it, as it keeps them. */
    bool m_resolvedFolds = false;
    fso::StoredNames m_stored;
    /** Each folder text resolved so far, to its resolution (the folders above it are not kept:
     *  the memory stays in proportion to the arguments' length). */
    QHash<QString, Resolved> m_resolvedFolders;
};

/** True when `argument` is "." or "..", or ends in "/." or "/.." (trailing "/" aside): a
 *  folder's own entry, which is never an item to rename. */
bool NamesDotItem(const QString &argument);

/** The last component of such an argument: "." or "..". */
QString DotItemName(const QString &argument);

/** The name of a path (after its last "/"), or with `folder` its folder up to and including
 *  the last "/" (empty when it holds none). */
QString GetPathPart(const QString &path, bool folder);

} // namespace runs
