/*
 * Shows the stored bookmarks as two lists side by side, names on the left and folders on the
 * right, where row k of each list is item k of m_store. Form_Load reads the store once. FillLists
 * rebuilds both lists from the store after every change, so list rows and store indexes stay
 * aligned, and SelectRow keeps both lists on the same row. A left click on a row emits
 * bookmarkChosen with its folder. The Delete key or the popup menu removes a row. On close,
 * Form_Unload writes the store back unless its read had failed. The Always on Top choice is shared
 * with other windows through TopMostWindow, using code 5.
 */
#include "frmBookmarks.h"
#include "ProgramTitle.h"

#include "AppState.h"
#include "AtomicFile.h"
#include "MessageService.h"
#include "OnTopLending.h"
#include "Resize.h"
#include "SaveFailures.h"
#include "TextFile.h"
#include "WindowHelpers.h"

#include <QCloseEvent>
#include <QRect>
#include <QSize>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace mainwin {

namespace {
// The window's code in TopMostWindow.
constexpr int16_t OnTopCode = 5;
// The design: the inner size and the two lists, in pixels.
constexpr QSize kBookmarksClient(520, 300);
// Names take the left 173 pixels and folders the remaining 347, so together they span the
// 520-pixel inner width.
constexpr QRect kNamesDesign(0, 0, 173, 300);
constexpr QRect kBookmarksDesign(173, 0, 347, 300);
} // namespace

frmBookmarks::frmBookmarks(AppState &state, QWidget *parent) : QWidget(parent, Qt::Window), m_state(state)
{
    setObjectName(QStringLiteral("frmBookmarks"));
    setWindowTitle(QStringLiteral("Bookmarks"));
    // The window is deleted once closeEvent accepts, so the save in Form_Unload is the store's
    // last chance to be written.
    setAttribute(Qt::WA_DeleteOnClose);

    // The two lists side by side; they keep their proportions as the window is resized.
    lstNames = new QListWidget(this);
    lstNames->setObjectName(QStringLiteral("lstNames"));
    lstBookmarks = new QListWidget(this);
    lstBookmarks->setObjectName(QStringLiteral("lstBookmarks"));
    lstNames->setGeometry(kNamesDesign);
    lstBookmarks->setGeometry(kBookmarksDesign);

    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuDelete = mnuPopup->addAction(QStringLiteral("Delete"));
    mnuDelete->setObjectName(QStringLiteral("mnuDelete"));
    mnuOnTop = mnuPopup->addAction(QStringLiteral("Always on Top"));
    mnuOnTop->setObjectName(QStringLiteral("mnuOnTop"));
    mnuOnTop->setCheckable(true);
    mnuClearAll = mnuPopup->addAction(QStringLiteral("Clear All"));
    mnuClearAll->setObjectName(QStringLiteral("mnuClearAll"));
    // The menu's actions act on the tick themselves.
    connect(mnuDelete, &QAction::triggered, this, &frmBookmarks::mnuDelete_Click);
    // Triggering a checkable action has already flipped its tick. Flipping it back lets
    // mnuOnTop_Click see the state from before the click and decide on or off from that.
    connect(mnuOnTop, &QAction::triggered, this, [this] {
        mnuOnTop->setChecked(!mnuOnTop->isChecked());
        mnuOnTop_Click();
    });
    connect(mnuClearAll, &QAction::triggered, this, &frmBookmarks::mnuClearAll_Click);

    for (QListWidget *list : {lstNames, lstBookmarks}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // The viewport receives mouse presses and the list itself receives key presses; both reach
        // eventFilter.
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint &at) {
            // Remembered so that Delete from the menu acts on the list the menu was opened over.
            m_menuList = list;
            mnuPopup->popup(list->viewport()->mapToGlobal(at));
        });
        // Both lists show the same bookmark, however the selection moved.
        connect(list, &QListWidget::currentRowChanged, this, [this](int row) { SelectRow(row); });
    }
    common::RecordForm(this, kBookmarksClient, {{lstNames, kNamesDesign}, {lstBookmarks, kBookmarksDesign}});
    // Larger sizes scale the controls up; below the design they would no longer be usable.
    setMinimumSize(kBookmarksClient);
    resize(kBookmarksClient);
    Form_Load();
}

void frmBookmarks::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmBookmarks::Form_Resize()
{
    common::ResizeForm(this);
    QRect names = lstNames->geometry();
    // After scaling, the names list takes the bookmarks list's top and height, so both lists share
    // one top edge and height whatever the scaling rounded.
    names.setTop(lstBookmarks->y());
    names.setHeight(lstBookmarks->height());
    lstNames->setGeometry(names);
    common::SetListHScroll(lstNames);
    common::SetListHScroll(lstBookmarks);
}

void frmBookmarks::Form_Load()
{
    // A file that cannot be read is said once, here; it is then left as it is on unload.
    if (const vb::Status read = m_store.Load(BookmarkStore::FilePath()); !read && m_state.services.messages)
        m_state.services.messages->MsgBox(
            QStringLiteral("The bookmarks file %1 could not be read: %2\nIt will be left as it is; bookmarks "
                           "added now will not be kept.")
                .arg(textfile::quoted(BookmarkStore::FilePath()), read.description),
            msg::OKOnly | msg::Exclamation, kProgramTitle);
    FillLists();
    // Code 5 means this window held Always on Top when the value was stored, so the tick and the
    // top-most state are restored.
    if (m_state.TopMostWindow == OnTopCode) {
        mnuOnTop->setChecked(true);
        common::SetWindowTopMost(this, true);
    }
}

void frmBookmarks::FillLists()
{
    // Blocking signals keeps clear() and addItem from firing currentRowChanged, which would run
    // SelectRow against half-filled lists.
    const QSignalBlocker blockNames(lstNames);
    const QSignalBlocker blockFolders(lstBookmarks);
    lstNames->clear();
    lstBookmarks->clear();
    for (const Bookmark &b : m_store.Items()) {
        lstNames->addItem(b.Name);
        lstBookmarks->addItem(b.Folder);
    }
    common::SetListHScroll(lstNames);
    common::SetListHScroll(lstBookmarks);
}

void frmBookmarks::SelectRow(int row)
{
    for (QListWidget *list : {lstNames, lstBookmarks}) {
        // Blocked so that setting one list's row does not fire its currentRowChanged and re-enter
        // SelectRow.
        const QSignalBlocker block(list);
        list->setCurrentRow(row);
    }
}

int frmBookmarks::RowOf(const QListWidget *list) const
{
    const int row = list->currentRow();
    // Returns -1 in three cases: there is no current row, the row lies past the store's end, or
    // the current item has been deselected. DeleteRow then does nothing.
    if (row < 0 || size_t(row) >= m_store.Count() || !list->item(row)->isSelected())
        return -1;
    return row;
}

void frmBookmarks::AddBookmark(const QString &name, const QString &folder)
{
    const vb::Status added = m_store.Add(name, folder);
    // A refused add shows the store's reason and leaves both lists as they were.
    if (!added) {
        if (m_state.services.messages)
            m_state.services.messages->MsgBox(added.description, msg::OKOnly | msg::Exclamation, kProgramTitle);
        return;
    }
    FillLists();
}

void frmBookmarks::DeleteRow(int row)
{
    if (row < 0)
        return;
    m_store.RemoveAt(size_t(row));
    FillLists();
    // Keeps the selection at the same position, or on the new last row. Deleting row 2 of 3 leaves
    // 2 rows and selects row 1; deleting the only row selects nothing.
    if (m_store.Count() > 0)
        SelectRow(std::min(row, int(m_store.Count()) - 1));
}

void frmBookmarks::mnuDelete_Click()
{
    // Falls back to the names list when the menu has not yet been opened over either list.
    DeleteRow(RowOf(m_menuList ? m_menuList : lstNames));
}

void frmBookmarks::mnuClearAll_Click()
{
    m_store.Clear();
    FillLists();
}

void frmBookmarks::mnuOnTop_Click()
{
    // Unchecked here means Always on Top was off before the click.
    if (!mnuOnTop->isChecked()) {
        mnuOnTop->setChecked(true);
        // The other windows clear their boxes first; their handlers reset TopMostWindow, so
        // this window's choice is stored after them.
        emit onTopTaken();
        m_state.TopMostWindow = OnTopCode;
        common::SetWindowTopMost(this, true);
    } else {
        m_state.TopMostWindow = 0;
        common::SetWindowTopMost(this, false);
        mnuOnTop->setChecked(false);
    }
}

void frmBookmarks::ClearOnTop()
{
    // Unlike mnuOnTop_Click, this leaves TopMostWindow as it is.
    mnuOnTop->setChecked(false);
    common::SetWindowTopMost(this, false);
}

bool frmBookmarks::eventFilter(QObject *watched, QEvent *event)
{
    for (QListWidget *list : {lstNames, lstBookmarks}) {
        if (watched == list->viewport() && event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // indexAt gives row -1 for a press below the last row, so a click on empty space
            // chooses nothing.
            const int row = list->indexAt(mouse->position().toPoint()).row();
            if (mouse->button() == Qt::LeftButton && row >= 0) {
                SelectRow(row);
                // The row indexes the store directly because FillLists adds the items in store
                // order.
                emit bookmarkChosen(m_store.At(size_t(row)).Folder);
            }
        } else if (watched == list && event->type() == QEvent::KeyPress
                   && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            DeleteRow(RowOf(list));
            // The key is consumed so the list does not handle Delete as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmBookmarks::Form_Unload()
{
    // Guarded so that a second close does not save a second time.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // After a failed read, the file on disk is kept as it was rather than replaced by this
    // session's bookmarks.
    if (m_store.ReadFailed())
        return;
    const QString path = BookmarkStore::FilePath();
    // The save result goes to savefailure::report with a callback that shows any text it produces
    // in a message box, when a message service exists.
    savefailure::report(QStringLiteral("bookmarks file"), path, m_store.Save(path), [this](const QString &text) {
        if (m_state.services.messages)
            m_state.services.messages->MsgBox(text, msg::OKOnly | msg::Exclamation, kProgramTitle);
    });
}

void frmBookmarks::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

} // namespace mainwin
