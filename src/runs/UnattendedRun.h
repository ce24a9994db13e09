#pragma once
/**
 * The rename-drop run that shows no window ("Show Rename Drop dialog." off): the rows come from
 * the arguments with one look-up each, the engine previews them (and validates them when that
 * preference is on), every row is renamed and the run ends with its exit code. It builds no
 * window; the windows are needed only when the review dialog opens.
 */
#include "LoadResult.h"
#include "PreviewTable.h"
#include "RenameDropRun.h"

#include <QStringList>
#include <utility>
#include <vector>

struct AppState;
class MessageService;

namespace engine {
class EngineHost;
struct RenameEngine;
} // namespace engine

namespace runs {

/** Exit codes of a run that ends without the event loop: SomeFailed when a row was not renamed;
 *  NothingRan when nothing could run: the settings were refused, there was no preview, or the
 *  run needs a window and finds no display to show it. */
enum RunExitCode : int { AllRenamed = 0, SomeFailed = 1, NothingRan = 2 };

/** The rows of a rename-drop run for `arguments` from index `first` on, in order, as the main
 *  list and the grid fill after a command-line start would make them, each item looked up once
 *  and nothing read from it (a picture's taken date, which only the windows sort by, stays
 *  empty: the preview reads each picture itself). An argument that names no item
 *  the kernel can reach (see DroppedItemPaths::failure) is a row all the same, neither
 *  looked up nor read: its row number and reason go to `unplaced`, and the run refuses it. */
engine::PreviewTable RenameDropRows(const QStringList &arguments, qsizetype first, engine::EngineHost &host,
                                    std::vector<std::pair<size_t, QString>> &unplaced);

/** Says once that the rename-drop file `rnp` was refused: on standard error, and in a message
 *  box unless the boxes go there already. */
void ReportRefusedRenameDrop(MessageService *messages, const QString &rnp, const settingsfiles::LoadResult &loaded);

/** The unattended end of a rename-drop run after the preview: every previewed row renamed but
 *  the `unplaced` ones (row number and reason, never attempted), each row that was not (its
 *  argument unplaced, its preview failed, its move failed) told on standard error; a preview
 *  that did not run renames nothing. Returns the exit code. */
int RenameAtOnce(AppState &state, engine::RenameEngine &engine, engine::PreviewTable &grid,
                 const std::vector<std::pair<size_t, QString>> &unplaced);

/** Runs the whole rename-drop run for `arguments` (the ".rnp" file, then the items; also in
 *  `state.CmdArgs`) without windows, with the preferences already read into `state`; the caller
 *  saves them back. Returns the exit code (AllRenamed, SomeFailed or NothingRan). */
int RunRenameDropWithoutWindows(AppState &state, const QStringList &arguments);

} // namespace runs
