#pragma once
/**
 * Where the toolkit's INI reader and writer work for a store kept in a program file: a private
 * folder of the process, so that the toolkit never opens the program file itself.
 */
#include "VbError.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace storecopy {

/** A new private folder for a copy of the store file `storeFile`: in the temporary folder
 *  when that is a folder other than "/", else beside `storeFile` when its folder is there (a folder is never
 *  made for it). Its name says what it is ("vexlo-private-…" in the temporary folder,
 *  ".<file>.vexlo-private-…" beside the file), so a folder a killed run left behind is plainly
 *  one that may be deleted. Null when none could be made. The folder goes with the object. */
std::unique_ptr<QTemporaryDir> makePrivateFolder(const QString &storeFile);

/** A folder where nothing can ever be read or written, not even by root (a path under a
 *  device): a store kept there keeps its values only while the program runs. Each call gives
 *  a name of its own, so that two such stores never share their values. */
QString nowhereFolder();

/** Writes `bytes` as the whole of the private file `path`; false when not all were written. */
bool writeCopy(const QString &path, const QByteArray &bytes);
/** Reads the whole private file `path`. */
bool readCopy(const QString &path, QByteArray &bytes);

/** No private copy of a store could be written (the reason when nothing more is known). */
vb::Status noCopy();

} // namespace storecopy
