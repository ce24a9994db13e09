#pragma once
/** A settings store kept in a program file, as every program file is kept. */
#include <QString>
#include <memory>

class QSettings;

/** The store kept in the file `path`, when that file may be written (a regular file, a link to
 *  one, or a new file). The file is kept as every program file is: read without waiting and only
 *  when it is a regular file; rewritten, when the store goes and only when its values changed, as
 *  a whole (AtomicFile), keeping its owner, group and permissions, through a link that leads to
 *  it. The store's changes are merged into the file as it is then, under the lock on the file's
 *  folder that every store of the program takes (StoreLock.h), so values written since by
 *  another store or another run of the program are kept. Reading the store makes no folder;
 *  saving makes the file's folder when it is missing.
 *  Where no lock can be had (a file system without locks, a folder that may not be read), the
 *  file is read once more just before it is replaced, and merged into again when another
 *  program saved it meanwhile; only a save between that last read and the replacement can then
 *  be lost.
 *  A save never replaces the file while another holds the lock: when another run holds it for
 *  longer than the wait, the changes are kept while the program runs (every store of that file
 *  opened since sees them) and saved with the next save of the file or by SavePendingStores().
 *  Once a folder was found held past the wait, later saves there try in passing until one gets
 *  the lock, so that the waits of several saves do not add up.
 *  Otherwise (a device, FIFO or folder there, a dangling link, a file too large to be one) the
 *  file is neither read nor written, and a store that keeps its values only while the program
 *  runs takes its place. A store that changed values and could not save them tells it, once
 *  per file until it is saved again, after it has let the lock go (see SaveFailures.h). */
std::unique_ptr<QSettings> OpenStoreFile(const QString &path);

/** The store of the file `path` (as OpenStoreFile) whose values the toolkit's own INI store can
 *  share: it is kept in a file named `copyName` in the folder `copyFolder` (set here), a private
 *  copy of `path`, or a folder where nothing is kept when there is none; a toolkit store of
 *  that file in that folder is the very same store. */
std::unique_ptr<QSettings> OpenStoreFileShared(const QString &path, const QString &copyName, QString &copyFolder);

/** Saves the changes kept because another run held a store's lock (the program calls it as it
 *  ends), waiting for each folder's lock once more as a save does. A store that still cannot be
 *  saved tells that its changed values were not saved, though its failure was told before. */
void SavePendingStores();
