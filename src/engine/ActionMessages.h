#pragma once
/**
 * The messages of "Replace" and "Extension". A row on which one of them fails (a run-time error,
 * or an empty result) keeps its name, and the failure is noted; the preview run shows the notes
 * of the whole run in one message box at its end instead of one box per row.
 */
#include <QString>

namespace engine {

struct RenameEngine;

/** Notes a failure of "Replace" or "Extension": the error's description, or an empty text for
 *  a result that was merely empty. */
void noteActionFailure(RenameEngine &engine, const QString &description);

/** Shows the failures noted since the last call in one message box with the program's title
 *  "Morvane" and an OK button: each distinct description once, in the order they first came
 *  (an empty box when every result was merely empty). Nothing is shown when nothing failed. */
void ShowActionFailures(RenameEngine &engine);

class PreviewTable;

/** The rows of the last preview that an action other than "Replace" and "Extension" failed on
 *  (a picture without the data a token asks for, a counter that does not convert, ...), by
 *  reason: each reason on a line of its own with the names of its rows (the first few, and how
 *  many more), for the first ten reasons and how many more. Empty when there are none. */
QString FailedPreviewRowsText(const RenameEngine &engine, const PreviewTable &grid);

/** Shows FailedPreviewRowsText in one message box with the title "Renamer" and an OK button;
 *  nothing when it is empty. The rename window calls it after its preview; a run without
 *  windows tells each such row on its own line instead. */
void ShowFailedPreviewRows(RenameEngine &engine, const PreviewTable &grid);

} // namespace engine
