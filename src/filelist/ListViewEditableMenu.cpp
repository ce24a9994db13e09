// The file list control: the popup menu's commands, copy and move of the checked items, and the
// procedures no menu entry reaches.
#include "ListViewEditable.h"
#include "ShellTypeName.h"

#include "Dialogs.h"
#include "Fso.h"
#include "Functions.h"
#include "MessageService.h"
#include "ScanProgressSink.h"
#include "Shell.h"
#include "StoredNames.h"

#include <QItemSelectionModel>

namespace filelist {

namespace {

// The index of the name column for CellText; the full path is the folder sub-item's text followed
// by this column's text.
constexpr int32_t NameColumn = 0;

/** A name as a message shows it: control characters become "?". */
QString printable(QString text)
{
    // Each UTF-16 unit below 0x20 or equal to 0x7F becomes "?", so "a\nb" shows as "a?b" and a
    // name cannot break a message's lines.
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'?';
    return text;
}

/** Why a copy or move to `destination` failed; where its name is taken, with the item on the
 *  target that holds it, named as its folder keeps it (on a memory card, another spelling). */
QString withHolder(const vb::Status &st, const QString &destination)
{
    // Only the stock already-exists failure with its standard text gets a holder added; any other
    // failure, or one with its own description, passes through unchanged.
    if (st.number != vb::FileAlreadyExists || st.description != vb::errorText(vb::FileAlreadyExists))
        return st.description;
    const QString holder = fso::EntryHolding(destination);
    // With no holder found the description stands alone; otherwise the holder's printable name
    // follows it after a colon, in quotes.
    return holder.isEmpty() ? st.description : st.description + QStringLiteral(": \"%1\"").arg(printable(holder));
}

/** One checked item as it was when the command started. */
struct CheckedItem {
    QString folder;
    QString name;
    bool isFolder = false;
    QString path() const { return folder + name; }
};

} // namespace

// ---- Open, Explore, check groups -------------------------------------------------------------

void ListViewEditable::mnuOpen_Click()
{
    // Rows are numbered from 1, so a result below 1 means no row is selected; with no shell
    // service nothing opens.
    const int32_t row = SelectedItem();
    if (row < 1 || !m_shell)
        return;
    m_shell->open(m_items->CellText(row, FolderSubItem) + m_items->CellText(row, NameColumn));
}

void ListViewEditable::mnuExplore_Click()
{
    const int32_t row = SelectedItem();
    if (row < 1 || !m_shell)
        return;
    m_shell->open(m_items->CellText(row, FolderSubItem));
}

// Sets the check of every row whose sub-item agrees with the selected row's in its first `length`
// characters. With length 3 and a selected "abc1", rows "abc9" and "abc" change and "abd1" does
// not.
void ListViewEditable::checkWhereSame(int32_t subItem, int32_t length, bool check)
{
    const int32_t selected = SelectedItem();
    if (selected < 1)
        return;
    const QString key = m_items->CellText(selected, subItem).left(length);
    const int32_t count = m_items->Count();
    for (int32_t i = 1; i <= count; ++i)
        if (m_items->CellText(i, subItem).left(length) == key)
            m_items->SetChecked(i, check);
}

void ListViewEditable::mnuCheck_Click(int16_t Index)
{
    // Index 0 checks all rows, 1 unchecks them and 2 inverts each check; any other index does
    // nothing.
    switch (Index) {
    case 0: setCheckedAll(true); break;
    case 1: setCheckedAll(false); break;
    case 2: InvertAllChecks(); break;
    default: break;
    }
}

// ---- Copy and move ---------------------------------------------------------------------------

void ListViewEditable::CopyOrMoveChecked(bool move)
{
    // A call made while an earlier copy or move is still in its loop returns at once, as does one
    // with no dialog service.
    if (m_busy || !m_dialogs)
        return;
    const QString chosen = m_dialogs->getExistingDirectory(QStringLiteral("Select Folder"), *m_lastCopyFolder);
    // A cancelled dialog returns an empty text, so nothing is remembered or done.
    if (chosen.isEmpty())
        return;
    *m_lastCopyFolder = chosen;
    const QString target = common::FixPathOf(chosen);

    // What is checked now is what the command works on, whatever happens to the rows meanwhile.
    std::vector<CheckedItem> items;
    for (int32_t i = 1; i <= m_items->Count(); ++i) {
        const ListItem &row = m_items->Item(i);
        if (m_items->Checked(i))
            items.push_back({row.SubItems(FolderSubItem), row.Text, row.SubItems(TypeSubItem) == ShellFolderTypeName});
    }
    // Example: a checked folder "/a/b" adds "/a/b/", so a checked "/a/b/c.txt" is dropped, while
    // "/a/b" itself stays because its path lacks the trailing slash.
    if (move) {
        // An item inside a checked folder moves with that folder.
        QStringList movedFolders;
        for (const CheckedItem &item : items)
            if (item.isFolder)
                movedFolders << item.path() + u'/';
        std::erase_if(items, [&movedFolders](const CheckedItem &item) {
            for (const QString &folder : movedFolders)
                if (item.path().startsWith(folder))
                    return true;
            return false;
        });
    }

    // This is set before the first item and cleared after the last, so a call reached between
    // items is refused.
    m_busy = true;
    if (m_sink) {
        m_sink->setProgressMax(int32_t(items.size()));
        m_sink->setProgressValue(0);
        m_sink->setStatusText(move ? QStringLiteral("Moving Selected Files...") : QStringLiteral("Copying Selected Files..."));
    }
    QStringList failures;
    int32_t done = 0;
    for (const CheckedItem &item : items) {
        const QString source = item.path();
        const QString destination = target + item.name;
        vb::Status st;
        if (move)
            st = item.isFolder ? fso::MoveFolder(source, destination) : fso::MoveFile(source, destination);
        else
            st = item.isFolder ? fso::CopyFolder(source, destination) : fso::CopyFile(source, destination);
        // Only a successful move rewrites rows, keeping the list's folder texts in step with where
        // the items now are; a copy leaves rows as they were.
        if (!st)
            failures << printable(source) + QStringLiteral(": ") + withHolder(st, destination);
        else if (move)
            relocateRows(item.folder, item.name, item.isFolder, target);
        ++done;
        if (m_sink)
            m_sink->setProgressValue(done);
        yieldOnce();
    }
    // While the host is unloading, its status and progress are left as they are.
    if (m_sink && !m_sink->isUnloading()) {
        m_sink->setStatusText(QStringLiteral("Ready"));
        m_sink->setProgressValue(0);
    }
    m_busy = false;

    // One message lists every failure, for example "2 of 5 items could not be copied:" followed by
    // one line per failed source.
    if (!failures.isEmpty() && m_messages) {
        const QString what = move ? QStringLiteral("moved") : QStringLiteral("copied");
        m_messages->MsgBox(QStringLiteral("%1 of %2 items could not be %3:\n\n%4")
                               .arg(failures.size())
                               .arg(items.size())
                               .arg(what, failures.join(u'\n')),
                           msg::OKOnly | msg::Exclamation);
    }
}

// The moved item's own row gets the target as its folder, and for a folder each row beneath it
// keeps its tail: with folder "/a/", name "b" and target "/t/", a row folder "/a/b/c/" becomes
// "/t/b/c/".
void ListViewEditable::relocateRows(const QString &folder, const QString &name, bool isFolder, const QString &target)
{
    const QString oldInside = folder + name + u'/';
    const QString newInside = target + name + u'/';
    for (int32_t i = 1; i <= m_items->Count(); ++i) {
        const ListItem &row = m_items->Item(i);
        const QString rowFolder = row.SubItems(FolderSubItem);
        if (rowFolder == folder && row.Text == name)
            m_items->SetCellText(i, FolderSubItem, target);
        else if (isFolder && rowFolder.startsWith(oldInside))
            m_items->SetCellText(i, FolderSubItem, newInside + rowFolder.mid(oldInside.size()));
    }
}

// ---- Procedures no menu entry reaches --------------------------------------------------------

void ListViewEditable::RemoveCheckedItems()
{
    std::vector<int32_t> rows;
    // When nothing is checked, the method returns before painting is frozen.
    if (GetCheckedItems(rows) == 0)
        return;
    freezePainting();
    m_items->RemoveRows(std::move(rows));
    unfreezePainting();
}

void ListViewEditable::RemoveSelectedItems()
{
    std::vector<int32_t> rows;
    if (GetSelectedItems(rows) == 0)
        return;
    freezePainting();
    m_items->RemoveRows(std::move(rows));
    unfreezePainting();
}

void ListViewEditable::SelectionCommand(int16_t Index)
{
    // Uses the same index scheme as mnuCheck_Click, applied to the selection instead of the
    // checks.
    switch (Index) {
    case 0: setSelectedAll(true); break;
    case 1: setSelectedAll(false); break;
    case 2: InvertSelections(); break;
    default: break;
    }
}

void ListViewEditable::ClickColumnHeader(int16_t Index)
{
    ListView1_ColumnClick(Index);
}

void ListViewEditable::sortCurrentColumn(bool ascending)
{
    // The stored sort column is one less than the column SortByColumn takes, so a stored 0 sorts
    // column 1 with that column's data type.
    const int32_t column = m_currentSortColumn + 1;
    SortByColumn(column, columnDataType(column), ascending);
}

void ListViewEditable::SetViewByIndex(int16_t Index)
{
    // View numbers start two above the index, so index 0 sets view 2; the list is then marked
    // sorted.
    setView(Index + 2);
    setSorted(true);
}

} // namespace filelist
