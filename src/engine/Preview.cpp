/*
 * Fills the "Preview" column from each row's Original name. GeneratePreview refuses a second
 * concurrent run, then runPreview resets the per-run state in RunState (lengths, counters, Clean
 * sets, failure lists), resolves the checked actions once and walks the rows from 1. previewRow
 * passes a row's name through every resolved action in list order and keeps the first failure,
 * which runPreview stores on the row. The host is yielded to after every action and told of
 * progress after every row; its stop request ends the run early. cmdPreview_Click adds status
 * texts and optional validation around a run.
 */
#include "Preview.h"

#include "ActionMessages.h"
#include "Actions.h"
#include "AppState.h"
#include "CodePoints.h"
#include "Counters.h"
#include "EngineHost.h"
#include "MetadataSource.h"
#include "MessageService.h"
#include "RandomSource.h"
#include "ShellTypeName.h"
#include "Validation.h"
#include "VbError.h"
#include "VbString.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// The shell type for which previewRow hands the row's full path to the run as PendingPicture.
const QString JpegType = QStringLiteral("JPEG Image");

// The four Clean classes (in the order of `CleanClasses`) and the nine kept characters (Check3
// to Check11, in the order of `CleanKeepChars`).
const char16_t *const CleanClassTexts[4] = {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                            u"abcdefghijklmnopqrstuvwxyz", u"aeiouAEIOU",
                                            u"0123456789"};
constexpr char16_t CleanKeepCharacters[9] = {u'_', u'-', u'(', u')', u'$', u',', u'#', u' ', u'.'};

// In whole characters, as the Length action counts.
int baseNameLength(const PreviewTable &grid, size_t row, int column)
{
    const PreviewRow &cells = grid.row(row);
    // Only ColOriginal reads the Original name; any other column number reads Preview.
    const QString &name = column == ColOriginal ? cells.Original : cells.Preview;
    // The base name is cut by the row's own type, so a folder counts whole; for a file "a.tar.gz"
    // the length counts "a.tar".
    return chars::Len(QStringView(name).left(BaseNameLength(name, cells.Type)));
}

struct NameLengths {
    int longest;
    int shortest;
};

// The longest and shortest base-name length of a column, in one pass; throws on a table without
// rows or another column.
NameLengths nameLengths(const PreviewTable &grid, int column)
{
    if (column != ColOriginal && column != ColPreview)
        throw vb::Error(vb::SubscriptOutOfRange);
    if (grid.Rows() == 0)
        throw vb::Error(vb::SubscriptOutOfRange);
    // Row 1 seeds both values, so a one-row table gives its one length as both longest and
    // shortest.
    NameLengths lengths{baseNameLength(grid, 1, column), 0};
    lengths.shortest = lengths.longest;
    for (size_t row = 2; row <= grid.Rows(); ++row) {
        const int length = baseNameLength(grid, row, column);
        lengths.longest = std::max(lengths.longest, length);
        lengths.shortest = std::min(lengths.shortest, length);
    }
    return lengths;
}

// Takes the longest and shortest base-name length of a column; a table without rows leaves the
// old values.
void takeLengths(const PreviewTable &grid, int column, int &longest, int &shortest)
{
    // Checked here as well, so that an empty table keeps the previous values instead of throwing
    // out of nameLengths.
    if (grid.Rows() == 0)
        return;
    const NameLengths lengths = nameLengths(grid, column);
    longest = lengths.longest;
    shortest = lengths.shortest;
}

// One row: every active action in order on the row's Original name; returns the new name.
QString previewRow(RenameEngine &engine, const RenameSettings &settings, PreviewTable &grid,
                   size_t rowNumber, const std::vector<const ActionInfo *> &actions)
{
    RunState &run = engine.run;
    const PreviewRow &cells = grid.row(rowNumber);
    RowValues row{cells.Modified, float(cells.Size), cells.Folder, cells.Type, cells.NoSize};
    QString name = cells.Original;

    // The extension is taken with an empty type, so a folder's name is split at its last dot too:
    // "a.b" gives ".b", a name without a dot gives an empty extension.
    run.CurrentExtension = GetFName(name, QString(), true);
    if (run.CurrentExtension.compare(QLatin1String(".MP3"), Qt::CaseInsensitive) == 0)
        engine.metadata.setMusicFile(cells.Path + cells.Original);

    // Every row starts with empty picture fields, so a row that is not a JPEG never inherits the
    // previous row's pending picture.
    run.PictureDate.clear();
    run.ExifLines.clear();
    run.PendingPicture.clear();
    if (row.Type == JpegType)
        run.PendingPicture = cells.Path + cells.Original;

    ActionCall call{engine, settings, row};
    const qsizetype notedBefore = run.ActionFailures.size();
    QString failure;
    // Points ActionFailureSink at this row's failure text for the loop; the destructor restores
    // the previous sink, also when an exception leaves the function.
    struct SinkScope {
        explicit SinkScope(QString *sink) : previous(ActionFailureSink) { ActionFailureSink = sink; }
        ~SinkScope() { ActionFailureSink = previous; }
        QString *previous;
    } sinkScope(&failure);
    for (const ActionInfo *action : actions) {
        // previewRow skips a null entry without applying anything, but the host is still yielded
        // to.
        if (action) {
            // Taken once per run, at the first row that reaches a Length action, from what the
            // Preview column holds then: earlier rows already hold this run's names, later rows
            // the previous ones.
            if (action->apply == &ApplyLength && !run.ModifiedLengthsTaken) {
                run.ModifiedLengthsTaken = true;
                takeLengths(grid, ColPreview, run.LongestModifiedLength,
                            run.ShortestModifiedLength);
                engine.host.yield();
            }
            try {
                // On a vb::Error the assignment does not happen, so the name stays what the
                // previous action gave and later actions still run on it; only the first error's
                // description is kept.
                name = action->apply(call, name);
            } catch (const vb::Error &e) {
                if (failure.isNull())
                    failure = e.description();
            }
            // A failure noted in ActionFailures instead of thrown counts too, the latest note
            // being the reason; an empty note reads as "empty name".
            if (failure.isNull() && run.ActionFailures.size() > notedBefore)
                failure = run.ActionFailures.constLast().isEmpty() ? QStringLiteral("empty name")
                                                                    : run.ActionFailures.constLast();
        }
        engine.host.yield();
    }
    if (!failure.isNull()) {
        run.FailedRows.emplace_back(rowNumber, failure);
        // FailedRowNoted runs parallel to FailedRows and records whether ActionFailures holds a
        // note for this row.
        run.FailedRowNoted.push_back(run.ActionFailures.size() > notedBefore);
    }
    return name;
}

} // namespace

// Length before the last dot, or the whole name for a folder or a name without a dot: "a.tar.gz"
// gives 5, ".profile" gives 0, "abc" gives 3.
qsizetype BaseNameLength(QStringView FileName, QStringView ftype)
{
    if (ftype == ShellFolderTypeName)
        return FileName.size();
    const qsizetype dot = FileName.lastIndexOf(u'.');
    return dot < 0 ? FileName.size() : dot;
}

QString GetFName(const QString &FileName, const QString &ftype, bool EXT)
{
    const qsizetype base = BaseNameLength(FileName, ftype);
    if (base == FileName.size())
        return EXT ? QString() : FileName;
    // The extension keeps its dot: "a.tar.gz" gives ".gz" with EXT and "a.tar" without.
    return EXT ? FileName.mid(base) : FileName.left(base);
}

int GetMaxNameLength(const PreviewTable &grid, int column)
{
    return nameLengths(grid, column).longest;
}

int GetMinNameLength(const PreviewTable &grid, int column)
{
    return nameLengths(grid, column).shortest;
}

// The keep set starts as all four class texts and each checked class moves from keep to remove;
// the checked kept characters and the pieces of CleanKeepOther are then added to keep.
// CleanClasses and CleanKeepChars index the fixed tables, so they may hold at most four and nine
// flags.
void buildCleanSets(const RenameSettings &settings, RunState &run)
{
    run.CleanRemoveSet.clear();
    run.CleanKeepSet.clear();
    for (const char16_t *classText : CleanClassTexts)
        run.CleanKeepSet += QString::fromUtf16(classText);

    for (size_t i = 0; i < settings.CleanClasses.size(); ++i) {
        if (!settings.CleanClasses[i])
            continue;
        const QString classText = QString::fromUtf16(CleanClassTexts[i]);
        run.CleanRemoveSet += classText;
        // Removes the class text as a substring; each class was appended as one contiguous run, so
        // the whole class goes whatever was removed before it.
        run.CleanKeepSet.remove(classText);
    }
    for (size_t i = 0; i < settings.CleanKeepChars.size(); ++i) {
        if (settings.CleanKeepChars[i])
            run.CleanKeepSet += QChar(CleanKeepCharacters[i]);
    }

    // The other kept characters, piece by piece between commas; a text that begins with ","
    // is taken whole, commas included.
    const QString t = settings.CleanKeepOther + u',';
    qsizetype start = 0;
    qsizetype p = t.indexOf(u',');
    // p is 0 only when the text begins with a comma; the end of t then becomes the one break, so
    // ",x" (t ",x,") keeps ",x" whole, while "ab,c" gives the pieces "ab" and "c".
    if (p <= 0)
        p = t.size() - 1;
    while (p >= 0 && p < t.size()) {
        run.CleanKeepSet += t.mid(start, p - start);
        start = p + 1;
        p = t.indexOf(u',', start);
    }
}

namespace {

// One run; false when it ended early (no action checked, or the stop request).
bool runPreview(RenameEngine &engine, const RenameSettings &settings, PreviewTable &grid)
{
    RunState &run = engine.run;
    EngineHost &host = engine.host;

    run.ActiveActions.clear();
    takeLengths(grid, ColOriginal, run.LongestOriginalLength, run.ShortestOriginalLength);
    for (int i = 0; i < TokenActionCount; ++i)
        resetCounter(settings.counter(TokenAction(i)), run.Counters[size_t(i)]);
    buildCleanSets(settings, run);
    run.ModifiedLengthsTaken = false;
    run.ActionFailures.clear();
    run.FailedRows.clear();
    run.FailedRowNoted.clear();

    for (const ActionListItem &item : settings.ActionList) {
        if (item.Checked)
            run.ActiveActions.append(item.Name);
    }
    if (run.ActiveActions.isEmpty()) {
        host.MsgBox(QStringLiteral("Please Select Actions"), msg::OKOnly | msg::Information,
                    QStringLiteral("Renamer"));
        return false;
    }

    std::vector<const ActionInfo *> actions;
    actions.reserve(size_t(run.ActiveActions.size()));
    for (const QString &name : run.ActiveActions)
        actions.push_back(findAction(name));

    host.setProgressValue(0);
    host.setProgressMax(float(grid.Rows()));
    host.setStatus(QStringLiteral("Generating Preview..."));
    engine.metadata.beginRun();
    // Seeded once per run: every random text of the run comes from one continuing sequence.
    engine.random.randomize();

    const size_t rows = grid.Rows();
    bool stopped = false;
    size_t previewed = 0;
    // The bound is also checked against the table on each pass, so a table with fewer rows by then
    // ends the loop; rows added after the start are not previewed.
    for (size_t row = 1; row <= rows && row <= grid.Rows(); ++row) {
        if (host.stopRequested()) {
            // The request is used up here: the next run starts normally.
            host.setStopRequested(false);
            stopped = true;
            break;
        }
        const size_t failedBefore = run.FailedRows.size();
        grid.setPreview(row, previewRow(engine, settings, grid, row, actions));
        // A row the actions failed on is not renamed until a new preview, or the user, names it.
        grid.setPreviewFailure(row, run.FailedRows.size() > failedBefore ? run.FailedRows.back().second : QString());
        // The colour of a failed rename belongs to the names that failed, not to these.
        if (grid.row(row).RenameFailed) {
            grid.row(row).RenameFailed = false;
            grid.setCellBackColor(row, ColPreview, cellcolor::White);
        }
        previewed = row;
        host.rowsPreviewed(grid, previewed, false);
        host.setProgressValue(host.progressValue() + 1);
    }
    // The final call passes true with the count reached, also after a stop.
    host.rowsPreviewed(grid, previewed, true);

    engine.metadata.endRun();
    run.ExifLines.clear();
    run.PictureDate.clear();
    run.PendingPicture.clear();
    host.setStatus(QStringLiteral("Ready"));
    host.setProgressValue(0);
    ShowActionFailures(engine);
    return !stopped;
}

} // namespace

void GeneratePreview(RenameEngine &engine, const RenameSettings &settings, PreviewTable &grid)
{
    if (engine.Running)
        return;
    engine.Running = true;
    engine.Previewed = false;
    bool finished = false;
    try {
        finished = runPreview(engine, settings, grid);
    } catch (...) {
        engine.Running = false;
        throw;
    }
    engine.Running = false;
    engine.Previewed = finished;
}

void cmdPreview_Click(RenameEngine &engine, const RenameSettings &settings, PreviewTable &grid)
{
    if (engine.Running)
        return;
    engine.host.setStatus(QStringLiteral("Generating Preview..."));
    GeneratePreview(engine, settings, grid);
    const bool finished = engine.Previewed;
    // Validation needs the setting at 1 and a checked action, and also runs after a stopped
    // preview; its vb::Error is swallowed so the status still returns to "Ready".
    if (engine.app.AutoValidateNames == 1) {
        engine.host.setStatus(QStringLiteral("Validating New Names..."));
        bool anyChecked = false;
        for (const ActionListItem &item : settings.ActionList)
            anyChecked = anyChecked || item.Checked;
        if (anyChecked) {
            try {
                ValidateNewNames(engine, grid);
            } catch (const vb::Error &) {
            }
        }
    }
    engine.host.setStatus(QStringLiteral("Ready"));
    // Set again after validation, so Previewed reports the preview run's own result.
    engine.Previewed = finished;
}

} // namespace engine
