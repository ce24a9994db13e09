/*
 * Turns the failures a run has noted into message box text. ShowActionFailures reads and then
 * empties the run's ActionFailures list. FailedPreviewRowsText groups the run's FailedRows by
 * reason, skipping rows already noted and rows outside the grid.
 */
#include "ActionMessages.h"

#include "EngineHost.h"
#include "MessageService.h"
#include "PathCodec.h"
#include "PreviewTable.h"
#include "RenameEngine.h"

#include <QHash>
#include <QSet>

namespace engine {

void noteActionFailure(RenameEngine &engine, const QString &description)
{
    engine.run.ActionFailures.append(description);
}

void ShowActionFailures(RenameEngine &engine)
{
    QStringList &failures = engine.run.ActionFailures;
    if (failures.isEmpty())
        return;
    // Empty descriptions are dropped here, so a run whose results were only empty still shows a
    // box, with no text.
    QStringList distinct;
    QSet<QString> seen;
    for (const QString &description : std::as_const(failures)) {
        if (!description.isEmpty() && !seen.contains(description)) {
            seen.insert(description);
            distinct.append(description);
        }
    }
    // Emptied before the box is shown, so the next call shows only failures noted after this one.
    failures.clear();
    engine.host.MsgBox(distinct.join(u'\n'), msg::OKOnly, QStringLiteral("Morvane"));
}

QString FailedPreviewRowsText(const RenameEngine &engine, const PreviewTable &grid)
{
    constexpr qsizetype NamesShown = 5;
    const RunState &run = engine.run;
    QStringList reasons;
    QHash<QString, QStringList> names;
    for (size_t i = 0; i < run.FailedRows.size(); ++i) {
        // FailedRowNoted may be shorter than FailedRows; an index past its end counts as not
        // noted.
        if (i < run.FailedRowNoted.size() && run.FailedRowNoted[i])
            continue;
        const auto &[row, reason] = run.FailedRows[i];
        // Grid rows count from 1; a row number outside 1..Rows() has no name to show and is
        // skipped.
        if (row < 1 || row > grid.Rows())
            continue;
        // QHash has no order, so this list keeps reasons in the order they first appear.
        if (!names.contains(reason))
            reasons << reason;
        names[reason] << pathcodec::printable(grid.row(row).Original);
    }
    if (reasons.isEmpty())
        return {};
    // A box holds a few lines: the first reasons, and how many more there are.
    constexpr qsizetype ReasonsShown = 10;
    QStringList lines{QStringLiteral("These items keep their names:")};
    for (const QString &reason : reasons.mid(0, ReasonsShown)) {
        const QStringList &rows = names[reason];
        // With 7 names for a reason, the line lists the first five, then " and 2 more".
        QString line = reason + QStringLiteral(": ") + rows.mid(0, NamesShown).join(QStringLiteral(", "));
        if (rows.size() > NamesShown)
            line += QStringLiteral(" and %1 more").arg(rows.size() - NamesShown);
        lines << line;
    }
    if (reasons.size() > ReasonsShown)
        lines << QStringLiteral("and %1 other reasons").arg(reasons.size() - ReasonsShown);
    return lines.join(u'\n');
}

void ShowFailedPreviewRows(RenameEngine &engine, const PreviewTable &grid)
{
    const QString text = FailedPreviewRowsText(engine, grid);
    if (!text.isEmpty())
        engine.host.MsgBox(text, msg::OKOnly | msg::Exclamation, QStringLiteral("Renamer"));
}

} // namespace engine
