// The preview grid GridPre: its columns, the two fills from the main list, the picture dates,
// the sort orders, opening a file and editing a "Preview" cell in place.
#include "AppState.h"
#include "CodePoints.h"
#include "Grid.h"
#include "PreviewRowFill.h"
#include "Shell.h"
#include "SortOrder.h"
#include "VbConvert.h"
#include "frmRenamer.h"

#include <QComboBox>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QValidator>
#include <malloc.h>

namespace renamewin {

namespace {

// Status text that Refreshrnm and LoadPictureTakenDates put back once their fill or date load has
// finished.
const QString GridReady = QStringLiteral("Ready");

/** Keeps "/" and NUL out of a name typed into a cell: they are dropped as they come. */
class NameCharacterValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Walks the text from its end, so removing a character never shifts an index still to be
    // visited. The cursor moves back one place for each character removed before it: "a/b" with
    // pos 3 becomes "ab" with pos 2. It returns Acceptable in every case, so typing is never
    // refused; the two characters are only stripped out.
    State validate(QString &input, int &pos) const override
    {
        for (qsizetype i = input.size() - 1; i >= 0; --i) {
            if (input[i] == u'/' || input[i] == QChar(0)) {
                input.remove(i, 1);
                if (i < pos)
                    --pos;
            }
        }
        return Acceptable;
    }
};

} // namespace

// Adds each of the engine::ColumnCount columns with its heading, centring those up to the Preview
// column and left-aligning the rest. The columns from ColPath on are then hidden by giving them
// zero width, and redraw stays off while the columns are built.
void frmRenamer::setupGrid()
{
    GridPre->setRedraw(false);
    for (int column = 1; column <= engine::ColumnCount; ++column)
        GridPre->AddColumn(QString::number(column),
                           QString::fromUtf16(engine::ColumnHeadings[size_t(column - 1)]),
                           column <= engine::ColPreview ? Grid::AlignCenter : Grid::AlignLeft);
    setGridColumnWidths();
    for (int column = engine::ColPath; column <= engine::ColumnCount; ++column) {
        GridPre->setColumnWidth(column, 0);
        GridPre->setColumnVisible(column, false);
    }
    GridPre->setRedraw(true);
    GridPre->setGridLines(true);
    GridPre->setEditable(true);
    // The validator is parented to txtEdit, so it lives and goes with the editor.
    txtEdit->setValidator(new NameCharacterValidator(txtEdit));
}

void frmRenamer::setGridColumnWidths()
{
    // Each of the two visible columns gets half the grid width less 15, rounded half to even: a
    // 431-pixel grid gives 215.5 - 15 = 200.5, which rounds to 200.
    const int width = int(vb::roundHalfEven(double(GridPre->width()) / 2.0 - 15.0));
    GridPre->setColumnWidth(engine::ColOriginal, width);
    GridPre->setColumnWidth(engine::ColPreview, width);
}

// Walks the main list from item 1 and adds a preview row for each checked item. With withProgress
// the bar advances once per item, checked or not. Without it, Exif lines are read for picture
// types so the picture-taken date is filled in as the row is built. A StopFlag that is seen is
// cleared at once, so one stop request ends only this fill.
void frmRenamer::fillGrid(bool withProgress)
{
    const int32_t count = m_mainList ? m_mainList->Count() : 0;
    // Room for the checked rows at once, rather than growing row by row.
    if (m_app.SelFileCount > 0)
        m_rows.reserve(m_rows.Rows() + size_t(std::min(m_app.SelFileCount, count)));
    // Rows of one folder share its "Folder" text.
    QString folder;
    QString folderName;
    bool stopped = false;
    for (int32_t i = 1; i <= count; ++i) {
        if (m_app.StopFlag) {
            m_app.StopFlag = false;
            stopped = true;
            break;
        }
        // The main list may have changed during a turn of the message loop.
        if (!m_mainList || i > m_mainList->Count())
            break;
        const runs::MainListItem item = m_mainList->Item(i);
        if (item.Checked) {
            // The isNull test forces the name lookup for the first checked item, even when its
            // Folder compares equal to the null starting value.
            if (item.Folder != folder || folder.isNull()) {
                folder = item.Folder;
                folderName = runs::folderNameOf(folder);
            }
            engine::PreviewRow row = runs::previewRowOf(item, folderName);
            if (!withProgress && runs::isPictureType(row.Type)) {
                // The lines also go into lstExif, which is left showing the lines of the last
                // picture read.
                const QStringList lines = m_engine.metadata.exifLines(row.Path + row.Original);
                lstExif->clear();
                lstExif->addItems(lines);
                row.PictureTakenDate = runs::pictureDateLine(lines);
            }
            m_rows.addRow(std::move(row));
        }
        yield();
        if (withProgress)
            setProgressValue(m_progressValue + 1);
    }
    // Only the date-reading fill records whether dates are complete. A stopped fill leaves them
    // unloaded, so LoadPictureTakenDates reads them again later.
    if (!withProgress)
        m_pictureDatesLoaded = !stopped;
}

// While a run is busy, this only marks a refresh as pending. Otherwise it ends any open edit,
// empties the rows and clears Previewed. It then refills quickly without dates and shows the row
// count in Label1.
void frmRenamer::Refreshrnm()
{
    if (m_busy) {
        m_refreshPending = true;
        return;
    }
    RunGuard guard(*this);
    GridPre->EndEdit();
    Label1->setText(QString());
    m_rows.clear();
    // The memory freed before (the old rows, the main list's earlier listings) goes back to the
    // system rather than waiting beside the new rows, which take a block of their own.
    ::malloc_trim(0);
    m_engine.Previewed = false;
    setStatus(QStringLiteral("Loading Files..."));
    setProgressMax(float(m_app.SelFileCount));
    setProgressValue(0);
    fillGrid(true);
    setProgressValue(0);
    setStatus(GridReady);
    // The quick fill reads no dates, so a later date sort has to load them.
    m_pictureDatesLoaded = false;
    Label1->setText(QStringLiteral("(") + QString::number(m_rows.Rows()) + QStringLiteral(" Items)"));
}

// Refills the rows with their dates inside one metadata run, opened by beginRun and closed by
// endRun. Unlike Refreshrnm, it leaves the status, the progress bar and Label1 untouched.
void frmRenamer::RefreshrnmPicTak()
{
    if (m_busy) {
        m_refreshPending = true;
        return;
    }
    RunGuard guard(*this);
    GridPre->EndEdit();
    m_rows.clear();
    m_engine.Previewed = false;
    m_engine.metadata.beginRun();
    fillGrid(false);
    m_engine.metadata.endRun();
}

// Returns at once when the dates are already in. Otherwise it reads Exif only for rows whose Type
// is exactly "JPEG Image" and writes the date into that row's cell. This is a narrower test than
// the isPictureType check that fillGrid uses.
void frmRenamer::LoadPictureTakenDates()
{
    if (m_pictureDatesLoaded)
        return;
    setStatus(QStringLiteral("Getting Picture Taken Data..."));
    const size_t rows = m_rows.Rows();
    setProgressMax(float(rows));
    setProgressValue(0);
    m_engine.metadata.beginRun();
    bool stopped = false;
    // Rows() is checked again on each pass because yield can let the rows shrink in the meantime.
    for (size_t r = 1; r <= rows && r <= m_rows.Rows(); ++r) {
        if (m_app.StopFlag) {
            m_app.StopFlag = false;
            stopped = true;
            break;
        }
        const engine::PreviewRow &row = m_rows.row(r);
        if (row.Type == QLatin1String("JPEG Image")) {
            const QStringList lines = m_engine.metadata.exifLines(row.Path + row.Original);
            lstExif->clear();
            lstExif->addItems(lines);
            m_rows.setCellText(r, engine::ColPictureTakenDate, runs::pictureDateLine(lines));
        }
        setProgressValue(m_progressValue + 1);
        yield();
    }
    m_engine.metadata.endRun();
    setProgressValue(0);
    setStatus(GridReady);
    m_pictureDatesLoaded = !stopped;
}

// Ignored while busy or for an index outside SortOrders. The rows are copied out, sorted, and put
// back as a whole.
void frmRenamer::Combo1_Click()
{
    const int index = Combo1->currentIndex();
    if (m_busy || index < 0 || index >= int(SortOrders.size()))
        return;
    RunGuard guard(*this);
    GridPre->EndEdit();
    const SortOrder &order = SortOrders[size_t(index)];
    // Dates are loaded before the copy is taken, so a date order sorts on filled-in cells.
    if (order.needsPictureDates())
        LoadPictureTakenDates();
    std::vector<engine::PreviewRow> rows = m_rows.rows();
    order.sort(rows);
    m_rows.setRows(std::move(rows));
}

// Only a double-click on the Original column opens anything: the file at path plus name, through
// the shell service when there is one.
void frmRenamer::GridPre_DblClick()
{
    if (GridPre->SelectedCol() != engine::ColOriginal)
        return;
    const size_t row = GridPre->SelectedRow();
    if (m_app.services.shell)
        m_app.services.shell->open(GridPre->CellText(row, engine::ColPath) +
                                   GridPre->CellText(row, engine::ColOriginal));
}

// A keyAscii other than 0 or '/' means typing started the edit. The typed character goes in front
// of the old text and everything after it is selected, so further typing replaces the old name:
// typing "x" over "photo" shows "xphoto" with "photo" selected. For columns other than Preview the
// text is set but the editor is never shown.
void frmRenamer::GridPre_RequestEdit(int row, int column, int keyAscii, bool *)
{
    QString text = GridPre->CellText(size_t(row), column);
    if (keyAscii != 0 && keyAscii != u'/') {
        const QString typed = chars::FromChar(char32_t(keyAscii));
        text.prepend(typed);
        txtEdit->setText(text);
        txtEdit->setSelection(int(typed.size()), int(text.size() - typed.size()));
    } else {
        txtEdit->setText(text);
        txtEdit->selectAll();
    }
    if (GridPre->SelectedCol() != engine::ColPreview)
        return;
    txtEdit->setFont(GridPre->CellFont(size_t(row), column));
    int64_t color = GridPre->CellBackColor(size_t(row), column);
    // A cell without a colour of its own takes the grid's background.
    if (color == GridSource::NoColor)
        color = GridPre->BackColor();
    QPalette palette = txtEdit->palette();
    palette.setColor(QPalette::Base, Grid::toQColor(color));
    palette.setColor(QPalette::Text, Qt::black);
    txtEdit->setPalette(palette);
    const QRect cell = GridPre->CellBoundary(size_t(row), column);
    // The editor is placed in the grid's parent coordinates: the grid's position plus the cell's
    // offset, one pixel down.
    txtEdit->setGeometry(GridPre->x() + cell.x(), GridPre->y() + cell.y() + 1, cell.width(), cell.height());
    txtEdit->show();
    txtEdit->raise();
    txtEdit->setFocus();
}

void frmRenamer::GridPre_PreCancelEdit(int row, int column)
{
    // Only a "Preview" cell takes the editor's text, even when the current cell has moved on.
    if (GridPre->SelectedCol() == engine::ColPreview && column == engine::ColPreview)
        GridPre->setCellText(size_t(row), column, txtEdit->text());
}

void frmRenamer::GridPre_CancelEdit()
{
    // Focus goes back to the grid only if the editor had it, so closing an edit never pulls focus
    // away from another widget.
    const bool hadFocus = txtEdit->hasFocus();
    txtEdit->hide();
    if (hadFocus)
        GridPre->setFocus();
}

void frmRenamer::txtEdit_KeyDown(int keyCode)
{
    // Enter (13) commits the edit and Escape (27) discards it; every other key is left to the
    // editor.
    if (keyCode == 13)
        GridPre->EndEdit();
    else if (keyCode == 27)
        GridPre->CancelEdit();
}

} // namespace renamewin
