#pragma once
/**
 * The one place where the program tells that a file of its own (the settings file, the command
 * bars, the bookmarks, the stores of the windows' places, the list's columns and the file
 * dialogs) could not be saved: each such file is named, once, until a save of it works again.
 */
#include "VbError.h"

#include <QString>
#include <functional>

namespace savefailure {

/** Shows the text of a failure: "The <what> "<path>" could not be saved: <reason>." */
using Teller = std::function<void(const QString &text)>;

/** Who shows the failures of the stores, which have no window of their own (the windowed
 *  program shows them as it shows its settings file's); an empty teller writes them on standard
 *  error, as a run without windows does. */
void setTeller(Teller teller);

/** What became of a save of the program file `path` (a `what` such as "settings file"):
 *  - a failure is told through `shownBy` (the teller set above when it is empty), unless it was
 *    told already for this file since its last save that worked (the next save would fail the
 *    same way), or the file lies in a program folder that cannot hold the program's files (that
 *    was said at start, with what follows from it);
 *  - a save that worked makes the file's next failure news again.
 *  Returns whether a failure was told now. Safe from any thread. */
bool report(const QString &what, const QString &path, const vb::Status &result, const Teller &shownBy = {});

/** Makes the next failure of `path` news again, though it failed before: what it failed to save
 *  then was kept, and is lost now. */
void forget(const QString &path);

} // namespace savefailure
