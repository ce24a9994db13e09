#pragma once
/** A settings store kept in a program file, as every program file is kept. */
#include "VbError.h"

#include <QString>
#include <functional>
#include <memory>

class QSettings;

/** The store kept in the file `path`, when that file may be written (a regular file, a link to
 *  one, or a new file). The file is kept as every program file is: read without waiting and only
 *  when it is a regular file; rewritten, when the store goes and only when its values changed, as
 *  a whole (AtomicFile), keeping its owner, group and permissions, through a link that leads to
 *  it. The store's changes are merged into the file as it is then, under a lock on the file's
 *  folder that other stores of the program take as well, so values written since by another
 *  store or another run of the program are kept. Reading the store makes no folder; saving makes
 *  the file's folder when it is missing.
 *  Otherwise (a device, FIFO or folder there, a dangling link, a file too large to be one) the
 *  file is neither read nor written, and a store that keeps its values only while the program
 *  runs takes its place. A store that changed values and could not save them tells it (see
 *  setStoreSaveFailureTeller), once per file in a run. */
std::unique_ptr<QSettings> OpenStoreFile(const QString &path);

/** The store of the file `path` (as OpenStoreFile) whose values the toolkit's own INI store can
 *  share: it is kept in a file named `copyName` in the folder `copyFolder` (set here), a private
 *  copy of `path`, or a folder where nothing is kept when there is none; a toolkit store of
 *  that file in that folder is the very same store. */
std::unique_ptr<QSettings> OpenStoreFileShared(const QString &path, const QString &copyName, QString &copyFolder);

/** How a store that could not save its values tells it: the store's file and why. */
using StoreSaveFailureTeller = std::function<void(const QString &path, const vb::Status &failure)>;
/** Sets who is told (the windowed program tells it as it tells its settings file's failures);
 *  an empty teller writes it on standard error, as a run without windows does. */
void setStoreSaveFailureTeller(StoreSaveFailureTeller teller);
