#include "frmLog.h"

#include "Grid.h"
#include "LogLine.h"
#include "PathCodec.h"
#include "RenameLog.h"
#include "TextFile.h"
#include "VbConvert.h"

namespace renamewin {

namespace {
// The colour of a failed result: red.
constexpr int64_t FailedColor = 255;
// The colour of two names that the line could divide in more than one way: light yellow.
constexpr int64_t UncertainColor = 0x80FFFF;

/**
 * The lines of a record, each decoded as names are. A run ends every line with CR LF, and a name
 * on Linux may hold a line feed or a carriage return of its own: a record that holds CR LF is
 * split there alone, so that such a name stays in its row (a line end left at the very end of the
 * record ends its last line); a name or a folder may hold CR LF too, so the pieces are joined
 * again where a piece cannot begin a line or the one before cannot end one (LogLine::joinPieces,
 * which flags in `joinedAcross` the lines joined across text that reads as a whole line).
 * A record without CR LF is either a run's first row still
 * unfinished (the run was killed in it, or is in it now): its names and the separator before the
 * result, which stay one row whatever line breaks the names hold; or one written by hand or by
 * another program, whose lines end at CR, LF or CR LF.
 */
QStringList recordLines(const QByteArray &bytes, QList<bool> &joinedAcross)
{
    const QByteArrayView body = bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3)
                                                                     : QByteArrayView(bytes);
    if (!body.contains("\r\n")) {
        // (A run writes a row's names up to the separator before its result at once.)
        if (body.endsWith(" : "))
            return {pathcodec::decode(body)};
        return textfile::decodeLines(body, [](qsizetype) { return true; });
    }
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype end = body.indexOf("\r\n"); end >= 0; end = body.indexOf("\r\n", start)) {
        pieces << pathcodec::decode(body.sliced(start, end - start));
        start = end + 2;
    }
    QByteArrayView last = body.sliced(start);
    if (last.endsWith('\n') || last.endsWith('\r'))
        last.chop(1);
    if (!last.isEmpty())
        pieces << pathcodec::decode(last);
    return LogLine::joinPieces(pieces, &joinedAcross);
}
} // namespace

frmLog::frmLog(QWidget *parent, QString logFile, Contents contents)
    : QWidget(parent, Qt::Window), m_layout(this, 10635, 6000),
      m_logFile(logFile.isEmpty() ? engine::RenameLog::fileName() : std::move(logFile))
{
    setObjectName(QStringLiteral("frmLog"));
    setWindowTitle(QStringLiteral("Rename Log - Morvane"));
    GridLog = m_layout.place(new Grid, this, QStringLiteral("GridLog"), {0, 0, 10635, 6000});
    resize(m_layout.designSize());
    // Small enough for any screen, large enough to show the four columns' headers.
    setMinimumSize(m_layout.designSize() / 2);
    Form_Load(contents);
}

void frmLog::Form_Load(Contents contents)
{
    GridLog->setRedraw(false);
    GridLog->AddColumn(QStringLiteral("1"), QStringLiteral("Path"), Grid::AlignCenter);
    GridLog->AddColumn(QStringLiteral("2"), QStringLiteral("Original Name"), Grid::AlignCenter);
    GridLog->AddColumn(QStringLiteral("3"), QStringLiteral("Modified Name"), Grid::AlignCenter);
    GridLog->AddColumn(QStringLiteral("4"), QStringLiteral("Result"), Grid::AlignCenter);
    setColumnWidths();
    GridLog->setGridLines(true);
    GridLog->setRedraw(true);
    if (contents == Contents::LogFile)
        readLog();
}

void frmLog::Reload(const QString &logFile)
{
    if (!logFile.isEmpty())
        m_logFile = logFile;
    GridLog->Clear();
    readLog();
}

void frmLog::ShowRun(const engine::RenameLog &log)
{
    m_logFile = log.recordFile();
    GridLog->Clear();
    // A record larger than the viewer takes shows no rows, as such a file does.
    QByteArray bytes;
    if (log.readRecord(bytes, textfile::MaxListFileBytes))
        showLines(bytes);
}

void frmLog::setColumnWidths()
{
    // The grid's width inside its border, so the four columns fill it exactly.
    const int width = int(vb::roundHalfEven(double(GridLog->InnerWidth()) / 4.0));
    for (int column = 1; column <= 4; ++column)
        GridLog->setColumnWidth(column, width);
    GridLog->setStretchLastColumn(true);
}

void frmLog::readLog()
{
    QByteArray bytes;
    if (textfile::readBytes(m_logFile, bytes, textfile::MaxListFileBytes))
        showLines(bytes);
}

void frmLog::showLines(const QByteArray &bytes)
{
    // The lines hold names as their bytes: a name that is not UTF-8 is shown as the one it is.
    // A line joined across text that reads as a whole line is uncertain too: it could be read as
    // two (see LogLine::joinPieces).
    QList<bool> joinedAcross;
    const QStringList lines = recordLines(bytes, joinedAcross);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const size_t row = GridLog->AddRow();
        LogLine line = LogLine::parse(lines[i]);
        line.Uncertain = line.Uncertain || joinedAcross.value(i);
        for (int field = 0; field < line.FieldCount; ++field)
            GridLog->setCellText(row, field + 1, line.Fields[size_t(field)]);
        if (line.failed())
            GridLog->setCellBackColor(row, 4, FailedColor);
        if (line.Uncertain) {
            GridLog->setCellBackColor(row, 2, UncertainColor);
            GridLog->setCellBackColor(row, 3, UncertainColor);
        }
    }
    GridLog->flush();
}

void frmLog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layout.ResizeForm();
    GridLog->setRedraw(false);
    setColumnWidths();
    GridLog->setRedraw(true);
}

} // namespace renamewin
