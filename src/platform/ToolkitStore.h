#pragma once
/** The toolkit's own settings store (its file dialogs keep their state there), kept as the
 *  program keeps its stores. */
#include <QString>
#include <functional>

/** Runs `work` (a file dialog) while the toolkit's own store of `organization` (its file dialogs
 *  keep the folders visited and their view in "QtProject") is kept as the program's stores are
 *  (see OpenStoreFile): the toolkit works on a private copy of the store's file, and what it
 *  changed there is merged into that file when the work is done. Where no private copy can be
 *  had (the file is refused, or no private folder can be made), the toolkit works on a store
 *  that keeps nothing; it never opens the store's file, nor the system-wide one, itself.
 *  The toolkit's store folders are the process's own: they are switched while `work` runs. */
void WithToolkitStore(const QString &organization, const std::function<void()> &work);
