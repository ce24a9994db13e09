/*
 * A window for editing a table of replace rows with three columns: match case y/n, from string and
 * to string. The rows are loaded from an AppState table chosen by the Design and stored back into
 * it on OK. When the grid requests an edit, each column's own floating editor (a y/n combo, a line
 * edit or a token combo) is placed over the cell. On editEnding its text is written back, and on
 * editClosed it is hidden. An event filter turns Enter and Escape into commit and cancel, ends
 * edits when focus leaves, and feeds mouse releases to the context menu. A token picker opened
 * from the to-string field targets this grid through AppState's TokenTarget fields, and its
 * pending text is settled before another edit or a button acts.
 */
#include "frmSReplace.h"

#include "AppState.h"
#include "AtomicFile.h"
#include "ComboItemChoice.h"
#include "Dialogs.h"
#include "Grid.h"
#include "MessageService.h"
#include "OnTopLending.h"
#include "PickerTokens.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <cmath>

namespace replacelists {

namespace {

const QString Title = QStringLiteral("Strings Replacer");
const QString SrlFilter = QStringLiteral("Strings Replace List (*.srl)");
const QString MatchCaseAll = QStringLiteral("Match Case All");
const QString MatchCaseNone = QStringLiteral("Match Case None");

constexpr int MatchCaseWidth = 80;
// What the two text columns leave of the grid's width, in pixels.
constexpr int OtherWidths = 102;

// Key codes that the event filter hands to editor_KeyDown.
constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;

// Indexes into mnuContext. Index 1 is the separator, so no case handles it.
enum ContextItem : int { MenuEdit = 0, MenuCopyText = 2, MenuClear = 3, MenuDeleteRow = 4 };

// Returns the text of a line edit or a combo box, and an empty string for any other widget or
// null.
QString editorText(const QWidget *editor)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(editor))
        return line->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(editor))
        return combo->currentText();
    return {};
}

// `widget` is `editor` or lies in it, also in a window of its own (a combo box's list).
bool holds(const QWidget *editor, const QObject *widget)
{
    // Walks up the parent chain; a null widget yields false.
    for (; widget; widget = widget->parent()) {
        if (widget == editor)
            return true;
    }
    return false;
}

} // namespace

// The default Design names the window, takes the long token items and the placements in layout
// units, and points at AppState::ReplaceList with the caption-flipping box enabled. The On Top
// state and the grid are loaded only after the widgets exist.
frmSReplace::frmSReplace(AppState &app)
    : frmSReplace(app, Design{QStringLiteral("frmSReplace"),
                              QStringLiteral("Replace File name Strings"),
                              renamewin::longTokenItems(),
                              {105, 150, 6840, 5985},
                              {3240, 75, 1680, 315},
                              {4050, 7110, 1620, 405},
                              &AppState::ReplaceList,
                              true})
{
    loadOnTop();
    loadGrid();
}

// Builds the widgets only. The window has no parent and deletes itself when closed, so anything
// holding it must expect it to disappear.
frmSReplace::frmSReplace(AppState &app, const Design &design)
    : QWidget(nullptr, Qt::Window), m_app(app), m_layout(this, 7680, 7650), m_design(design)
{
    setObjectName(design.objectName);
    setWindowTitle(design.caption);
    setAttribute(Qt::WA_DeleteOnClose);

    renamewin::FormLayout &f = m_layout;
    frmTEXT = f.frame(this, QStringLiteral("frmTEXT"), QString(), {120, 0, 7455, 7575});
    // Wider than the design: "Match Case None" would be clipped in the wider fonts here.
    Check1 = f.check(frmTEXT, QStringLiteral("Check1"), MatchCaseAll, {225, 180, 1980, 360});
    chkOnTop = f.check(frmTEXT, QStringLiteral("chkOnTop"), QStringLiteral("On Top"),
                       {6375, 120, 1020, 435});
    chkOnTop->setToolTip(QStringLiteral("Select to make this window topmost."));
    Frame1 = f.frame(frmTEXT, QStringLiteral("Frame1"), QString(), {225, 525, 7020, 6210});
    GridR = f.place(new Grid, Frame1, QStringLiteral("GridR"), design.gridAt);
    cmbEdit = f.combo(Frame1, QStringLiteral("cmbEdit"),
                      {QStringLiteral("y"), QStringLiteral("n")}, false, {0, 0, 555, 315});
    txtEdit = f.text(Frame1, QStringLiteral("txtEdit"), QString(), {30, 120, 1395, 315});
    cmbToR = f.combo(Frame1, QStringLiteral("cmbToR"), design.tokenItems, true, design.cmbToRAt);
    cmbToR->setInsertPolicy(QComboBox::NoInsert);
    // Typed text stays as typed: the list offers tokens, it does not complete words.
    cmbToR->setCompleter(nullptr);
    // The editors stay hidden until a cell edit places one of them.
    for (QWidget *editor : {static_cast<QWidget *>(cmbEdit), static_cast<QWidget *>(txtEdit),
                            static_cast<QWidget *>(cmbToR)})
        editor->hide();
    cmdClear = f.button(frmTEXT, QStringLiteral("cmdClear"), QStringLiteral("&Clear"),
                        {3135, 6750, 1215, 285});
    cmdClear->setToolTip(QStringLiteral("Clear the lists"));
    Command1 = f.button(frmTEXT, QStringLiteral("Command1"), QStringLiteral("Save List"),
                        {270, 7050, 1170, 315});
    Command2 = f.button(frmTEXT, QStringLiteral("Command2"), QStringLiteral("Load List"),
                        {1830, 7065, 1170, 315});
    cmdCScr = f.button(frmTEXT, QStringLiteral("cmdCScr"), QStringLiteral("OK"), design.cmdCScrAt);
    cmdCScr->setToolTip(QStringLiteral("Click to Replace the texts shown in the left list with "
                                       "those in the right list in the selected documents"));
    cmdQuit = f.button(this, QStringLiteral("cmdQuit"), QStringLiteral("Cancel"),
                       {6255, 7125, 1215, 375});
    cmdQuit->setToolTip(QStringLiteral("Click to Quit"));
    // cmdQuit belongs to the window rather than frmTEXT and is raised so the frame does not cover
    // it.
    cmdQuit->raise();

    mnuContextTOP = new QMenu(this);
    mnuContextTOP->setObjectName(QStringLiteral("mnuContextTOP"));
    const QStringList captions{QStringLiteral("&Edit"), QString(), QStringLiteral("&CopyText"),
                               QStringLiteral("C&lear"), QStringLiteral("&Delete Row")};
    // The empty caption becomes the separator. Every action, the separator included, is stored at
    // its index so the indexes match ContextItem.
    for (int i = 0; i < int(captions.size()); ++i) {
        QAction *item = captions[i].isEmpty() ? mnuContextTOP->addSeparator()
                                              : mnuContextTOP->addAction(captions[i]);
        item->setObjectName(QStringLiteral("mnuContext(%1)").arg(i));
        mnuContext[size_t(i)] = item;
    }

    resize(m_layout.designSize());
    // Below its design size the grid and the buttons, whose fonts do not shrink, would overlap.
    setMinimumSize(m_layout.designSize());
    setupConnections();
}

// m_unloading stops the event filter from touching widgets being torn down. The grid is
// disconnected and its source detached because the child grid outlives the members, m_source among
// them.
frmSReplace::~frmSReplace()
{
    m_unloading = true;
    releaseTokenTarget();
    GridR->disconnect(this);
    GridR->setSource(nullptr);
}

// Drops the grid target only if it is this window, and the combo target only if that combo lies
// inside this window.
void frmSReplace::releaseTokenTarget()
{
    if (m_app.TokenTargetGrid == this)
        m_app.TokenTargetGrid = nullptr;
    if (auto *field = qobject_cast<QWidget *>(m_app.TokenTargetCombo.data()); field && isAncestorOf(field))
        m_app.TokenTargetCombo = nullptr;
}

void frmSReplace::setupConnections()
{
    connect(Check1, &QCheckBox::toggled, this, &frmSReplace::Check1_Click);
    connect(chkOnTop, &QCheckBox::toggled, this, &frmSReplace::chkOnTop_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmSReplace::cmdClear_Click);
    connect(cmdCScr, &QPushButton::clicked, this, &frmSReplace::cmdCScr_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmSReplace::cmdQuit_Click);
    connect(Command1, &QPushButton::clicked, this, &frmSReplace::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmSReplace::Command2_Click);
    for (int i = 0; i < int(mnuContext.size()); ++i)
        connect(mnuContext[size_t(i)], &QAction::triggered, this, [this, i] { mnuContext_Click(i); });

    connect(GridR, &Grid::requestEdit, this, &frmSReplace::GridR_RequestEdit);
    connect(GridR, &Grid::editEnding, this, &frmSReplace::GridR_PreCancelEdit);
    connect(GridR, &Grid::editClosed, this, &frmSReplace::GridR_CancelEdit);
    // The viewport filter catches mouse releases for the menu, and the editor filters catch keys
    // and focus loss. cmbToR's line edit is filtered too because its keys arrive there.
    GridR->view()->viewport()->installEventFilter(this);
    for (QWidget *editor : {static_cast<QWidget *>(cmbEdit), static_cast<QWidget *>(txtEdit),
                            static_cast<QWidget *>(cmbToR), static_cast<QWidget *>(cmbToR->lineEdit())})
        editor->installEventFilter(this);
    connectTokenField(cmbToR, true);
}

void frmSReplace::connectTokenField(QComboBox *field, bool inGrid)
{
    // A choice in the grid's field goes through cmbToR_Click. A field outside the grid reports row
    // 0, column 0.
    connect(new renamewin::ComboItemChoice(field), &renamewin::ComboItemChoice::chosen, this, [this, field, inGrid] {
        if (inGrid)
            cmbToR_Click();
        else
            emit tokenItemChosen(field, 0, 0);
    });
}

// --- Opening ---------------------------------------------------------------------------------

void frmSReplace::loadOnTop()
{
    // TopMostWindow value 9 marks this window as the one kept on top.
    if (m_app.TopMostWindow == 9)
        chkOnTop->setChecked(true);
}

void frmSReplace::loadGrid()
{
    GridR->setRedraw(false);
    GridR->AddColumn(QStringLiteral("1"), QStringLiteral("Match Case"));
    GridR->AddColumn(QStringLiteral("2"), QStringLiteral("From String"));
    GridR->AddColumn(QStringLiteral("3"), QStringLiteral("To String"));
    GridR->setEditable(true);
    GridR->setGridLines(true);
    // The Design's member pointer picks the AppState table, and StoreReplaceList writes back to
    // the same one.
    m_rows.openFrom(m_app.*m_design.table);
    GridR->setSource(&m_source);
    setColumnWidths();
    GridR->setRedraw(true);
}

void frmSReplace::setColumnWidths()
{
    // The text columns share what is left after OtherWidths, rounded half away from zero: a
    // 503-pixel grid gives (503 - 102) / 2 = 200.5, which becomes 201.
    const int textWidth = int(std::lround((GridR->width() - OtherWidths) / 2.0));
    GridR->setColumnWidth(ReplaceListSource::ColMatchCase, MatchCaseWidth);
    GridR->setColumnWidth(ReplaceListSource::ColFromString, textWidth);
    GridR->setColumnWidth(ReplaceListSource::ColToString, textWidth);
}

void frmSReplace::Form_Resize()
{
    // The edit ends first, since an open editor would otherwise stay at the cell's old position.
    GridR->EndEdit();
    m_layout.ResizeForm();
    GridR->setRedraw(false);
    setColumnWidths();
    GridR->setRedraw(true);
}

void frmSReplace::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// --- Buttons ---------------------------------------------------------------------------------

void frmSReplace::Check1_Click()
{
    // Writes y or n into the Match Case cell of each row up to RowsInUse; later rows keep their
    // values. With matchCaseCaption, the caption names what the next click would do.
    const bool ticked = Check1->isChecked();
    m_rows.MatchCaseAll = ticked ? 1 : 0;
    const QString value = ticked ? QStringLiteral("y") : QStringLiteral("n");
    for (int row = 1; row <= m_rows.RowsInUse; ++row)
        GridR->setCellText(size_t(row), ReplaceListSource::ColMatchCase, value);
    if (m_design.matchCaseCaption)
        Check1->setText(ticked ? MatchCaseNone : MatchCaseAll);
}

void frmSReplace::chkOnTop_Click()
{
    if (chkOnTop->isChecked()) {
        // The signal goes out first so the other windows clear their boxes, and then this window
        // claims 9. Unticking clears TopMostWindow only while it is still 9, so another window's
        // claim stays.
        emit onTopChecked();
        m_app.TopMostWindow = 9;
        common::SetWindowTopMost(this, true);
    } else {
        common::SetWindowTopMost(this, false);
        if (m_app.TopMostWindow == 9)
            m_app.TopMostWindow = 0;
    }
}

void frmSReplace::cmdClear_Click()
{
    endCellEdit();
    m_rows.clear();
    GridR->sourceCellsChanged(1, size_t(m_rows.RowsInUse), 0);
}

void frmSReplace::cmdCScr_Click()
{
    // Ending the edit and settling a pending picker first means the last typed text is stored.
    // refuseOK can stop the store, and storeMore runs before the table is written.
    endCellEdit();
    if (refuseOK())
        return;
    storeMore();
    StoreReplaceList();
    close();
}

void frmSReplace::StoreReplaceList()
{
    m_rows.storeInto(m_app.*m_design.table);
}

void frmSReplace::cmdQuit_Click()
{
    close();
}

void frmSReplace::closeEvent(QCloseEvent *event)
{
    releaseTokenTarget();
    // An open edit is cancelled rather than committed. unloaded is emitted after the base handler,
    // while the window still exists.
    GridR->CancelEdit();
    QWidget::closeEvent(event);
    emit unloaded();
}

void frmSReplace::Command1_Click()
{
    // Does nothing without a dialog service or a chosen path. ".srl" is added only when the name
    // has no suffix, so "list" becomes "list.srl" but "list.txt" stays as it is.
    endCellEdit();
    if (!m_app.services.dialogs)
        return;
    QString path = m_app.services.dialogs->getSaveFileName(QStringLiteral("Save Replace List"),
                                                           QString(), SrlFilter);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".srl");
    if (const vb::Status saved = m_rows.saveList(path); !saved)
        MsgBox(textfile::saveFailureText(QStringLiteral("replace list"), path, saved), msg::OKOnly | msg::Exclamation);
}

void frmSReplace::Command2_Click()
{
    endCellEdit();
    if (!m_app.services.dialogs)
        return;
    const QString path = m_app.services.dialogs->getOpenFileName(QStringLiteral("Load Replace List"),
                                                                 QString(), SrlFilter);
    if (path.isEmpty())
        return;
    const ReplaceListLoad loaded = m_rows.loadList(path);
    // A failed load shows its message and leaves the grid as it was.
    if (!loaded) {
        MsgBox(loaded.message, msg::OKOnly | msg::Information);
        return;
    }
    GridR->sourceCellsChanged(1, m_rows.Rows.size(), 0);
    // The rows come from the file, so the box only takes its state (and caption) along.
    if (!loaded.MatchCaseAll)
        return;
    // Blocking keeps Check1_Click from running and overwriting the Match Case cells that were just
    // loaded.
    const QSignalBlocker quiet(Check1);
    Check1->setChecked(*loaded.MatchCaseAll == 1);
    if (m_design.matchCaseCaption)
        Check1->setText(Check1->isChecked() ? MatchCaseNone : MatchCaseAll);
}

int frmSReplace::MsgBox(const QString &prompt, int buttons)
{
    // Without a message service this acts as if OK was pressed.
    return m_app.services.messages ? m_app.services.messages->MsgBox(prompt, buttons, Title)
                                   : int(msg::OK);
}

// --- The grid and its editors ----------------------------------------------------------------

QWidget *frmSReplace::editorOf(int column) const
{
    switch (column) {
    case ReplaceListSource::ColMatchCase: return cmbEdit;
    case ReplaceListSource::ColFromString: return txtEdit;
    case ReplaceListSource::ColToString: return cmbToR;
    default: return nullptr;
    }
}

void frmSReplace::raiseRowsInUse(int row)
{
    // RowsInUse only grows and never passes the row count: with 20 rows and 3 in use, touching row
    // 25 sets it to 20.
    if (row > m_rows.RowsInUse)
        m_rows.RowsInUse = std::min(row, int(m_rows.Rows.size()));
}

// Called from the event filter on a mouse release. The header row and column (0) are ignored. A
// right button (2) opens the menu, with Edit enabled only when the grid is editable. Any button
// records the column's editor and raises RowsInUse.
void frmSReplace::GridR_MouseDown(int button, QPoint globalPos)
{
    const size_t row = GridR->SelectedRow();
    const int column = GridR->SelectedCol();
    if (row == 0 || column == 0)
        return;
    if (button == 2) {
        mnuContext[MenuEdit]->setEnabled(GridR->Editable());
        mnuContext[MenuCopyText]->setEnabled(true);
        mnuContextTOP->popup(globalPos);
    }
    m_editor = editorOf(column);
    raiseRowsInUse(int(row));
}

void frmSReplace::GridR_RequestEdit(int row, int column, int keyAscii, bool *)
{
    // A pending picker's text is written to its cell before a new edit takes over the field.
    if (pickerPending())
        settlePendingPicker();
    QWidget *editor = editorOf(column);
    if (m_shownEditor && m_shownEditor != editor)
        m_shownEditor->hide();
    m_editor = editor;
    raiseRowsInUse(row);
    const QRect cell = GridR->CellBoundary(size_t(row), column);

    const QString old = GridR->CellText(size_t(row), column);
    // A typed key goes in front of the old text and everything after it is selected, as in the
    // renamer's Preview editor. The Match Case combo changes only when the text exactly matches
    // one of its items.
    const QString text = keyAscii != 0 ? QChar(char16_t(keyAscii)) + old : old;
    const int selectFrom = keyAscii != 0 ? 1 : 0;
    if (editor == txtEdit) {
        txtEdit->setText(text);
        txtEdit->setSelection(selectFrom, int(text.size()) - selectFrom);
    } else if (editor == cmbToR) {
        cmbToR->setEditText(text);
        cmbToR->lineEdit()->setSelection(selectFrom, int(text.size()) - selectFrom);
    } else if (const int item = cmbEdit->findText(text, Qt::MatchExactly); item >= 0) {
        cmbEdit->setCurrentIndex(item);
    }

    editor->setFont(GridR->CellFont(size_t(row), column));
    int64_t color = GridR->CellBackColor(size_t(row), column);
    if (color == GridSource::NoColor)
        color = GridR->BackColor();
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Base, Grid::toQColor(color));
    editor->setPalette(palette);

    // A combo box keeps its own height.
    const int height = editor == txtEdit ? cell.height() : editor->height();
    editor->setGeometry(GridR->x() + cell.x(), GridR->y() + cell.y() + 1, cell.width(), height);
    editor->show();
    editor->raise();
    editor->setFocus();
    m_shownEditor = editor;

    // An empty Match Case cell gets "n", so each row that has been edited has a value there.
    if (GridR->CellText(size_t(row), ReplaceListSource::ColMatchCase).isEmpty())
        GridR->setCellText(size_t(row), ReplaceListSource::ColMatchCase, QStringLiteral("n"));
}

void frmSReplace::GridR_PreCancelEdit(int row, int column)
{
    // Every column that has an editor writes that editor's text back into its cell.
    if (QWidget *editor = editorOf(column))
        GridR->setCellText(size_t(row), column, editorText(editor));
}

void frmSReplace::GridR_CancelEdit()
{
    // The token field stays over its cell until the picker it opened has written the cell.
    if (!m_shownEditor || (m_shownEditor == cmbToR && pickerPending()))
        return;
    // holds also counts a combo's drop-down list, which has a window of its own, as part of the
    // editor.
    const bool hadFocus = holds(m_shownEditor, QApplication::focusWidget());
    m_shownEditor->hide();
    m_shownEditor = nullptr;
    if (hadFocus)
        GridR->setFocus();
}

// Returns true for Enter and Escape so the event filter consumes the key.
bool frmSReplace::editor_KeyDown(int keyCode)
{
    if (keyCode == KeyEnter) {
        GridR->EndEdit();
        return true;
    }
    if (keyCode == KeyEscape) {
        GridR->CancelEdit();
        return true;
    }
    return false;
}

void frmSReplace::cmbToR_Click()
{
    // During an edit this reports the cell being edited. Otherwise, while a picker is pending, it
    // reports the cell stored in TokenTarget.
    if (GridR->isEditing())
        emit tokenItemChosen(cmbToR, int(GridR->EditRow()), GridR->EditCol());
    else if (pickerPending())
        emit tokenItemChosen(cmbToR, m_app.TokenTargetRow, m_app.TokenTargetCol);
}

void frmSReplace::endCellEdit()
{
    // After EndEdit a pending picker's field is still over its cell, so it is settled and then
    // hidden.
    GridR->EndEdit();
    if (pickerPending()) {
        settlePendingPicker();
        GridR_CancelEdit();
    }
}

bool frmSReplace::pickerPending() const
{
    const AppState &a = m_app;
    // True only when one of the six pickers is open and this grid is its target.
    const bool open = a.TimePickerOpen || a.DatePickerOpen || a.PictureDatePickerOpen ||
                      a.RandomPickerOpen || a.ExifPickerOpen || a.ID3PickerOpen;
    return open && a.TokenTargetGrid == this;
}

void frmSReplace::settlePendingPicker()
{
    // Writes the field's text into the target cell, then releases both targets so a later picker
    // result no longer reaches this window.
    GridR->setCellText(size_t(m_app.TokenTargetRow), m_app.TokenTargetCol, cmbToR->currentText());
    m_app.TokenTargetGrid = nullptr;
    if (m_app.TokenTargetCombo == cmbToR)
        m_app.TokenTargetCombo = nullptr;
}

void frmSReplace::writeTokenCell(int row, int col, const QString &text)
{
    // The edit may still be open (the picker took no focus); the picker's text wins.
    GridR->CancelEdit();
    GridR_CancelEdit();
    GridR->setCellText(size_t(row), col, text);
}

void frmSReplace::mnuContext_Click(int index)
{
    // Acts on the selected cell and ignores the header. Delete Row ends the edit and settles any
    // picker first, so no editor is left over a removed row.
    const size_t row = GridR->SelectedRow();
    const int column = GridR->SelectedCol();
    if (row == 0 || column == 0)
        return;
    switch (index) {
    case MenuEdit:
        GridR->StartEdit(row, column, 0);
        break;
    case MenuCopyText: {
        QClipboard *clipboard = QApplication::clipboard();
        clipboard->clear();
        clipboard->setText(GridR->CellText(row, column));
        break;
    }
    case MenuClear:
        GridR->setCellText(row, column, QString());
        break;
    case MenuDeleteRow:
        endCellEdit();
        GridR->RemoveRow(row);
        break;
    default:
        break;
    }
}

bool frmSReplace::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse releases on the viewport are mapped to 1 for left, 2 for right and 4 for any other
    // button. Viewport events are always passed on.
    if (m_unloading)
        return false;
    const QEvent::Type type = event->type();
    if (watched == GridR->view()->viewport()) {
        if (type == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const int button = mouse->button() == Qt::RightButton ? 2
                               : mouse->button() == Qt::LeftButton ? 1
                                                                   : 4;
            GridR_MouseDown(button, mouse->globalPosition().toPoint());
        }
        return false;
    }
    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return editor_KeyDown(KeyEnter);
        if (key == Qt::Key_Escape)
            return editor_KeyDown(KeyEscape);
    } else if (type == QEvent::FocusOut && GridR->isEditing()) {
        // Focus leaving the editor (not for its own drop-down list) ends the edit.
        const auto *focus = static_cast<QFocusEvent *>(event);
        const QWidget *editor = editorOf(GridR->EditCol());
        // PopupFocusReason keeps a combo's own drop-down from ending the edit when it opens.
        if (focus->reason() != Qt::PopupFocusReason && editor &&
            !holds(editor, QApplication::focusWidget()))
            GridR->EndEdit();
    }
    return false;
}

} // namespace replacelists
