#include "frmMain.h"
#include "FolderTree.h"
#include "ListViewEditableWidget.h"
#include "ProcessLimits.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <unistd.h>

using namespace mainwin;

namespace {

class MainFileList : public WindowFixture {
protected:
    /** Right-clicks the list at `at` and picks the entry named `entry` from the popup. */
    static void pickFromPopup(QTreeView *view, const QPoint &at, const QString &entry)
    {
        QTimer::singleShot(0, [entry] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction *a : menu->actions())
                if (a->objectName() == entry) {
                    EXPECT_TRUE(a->isEnabled()) << entry.toStdString();
                    a->trigger();
                }
            menu->close();
        });
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
    }
};

} // namespace

TEST_F(MainFileList, DropHeaderClickAndCopyOnTheMainList)
{
    makeFile("a.txt", "alpha");
    makeFile("b.txt", "beta");
    makeFile("sub/c.txt", QByteArray(3000, 'g'));
    QTemporaryDir target;
    frmMain w(state);
    w.Load();
    w.resize(1100, 700);
    w.show();
    QTreeView *view = w.lvw2Widget->ListView();
    filelist::ListViewEditable &list = *w.lvw2;

    // Files and a folder dropped on the list.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dataPath("a.txt")), QUrl::fromLocalFile(dataPath("sub"))});
    const QPoint middle = view->viewport()->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
    ASSERT_EQ(list.FileItemCount(), 2);
    EXPECT_EQ(list.Cell(1, 1), "a.txt");
    EXPECT_EQ(list.Cell(2, 1), "c.txt");

    // The sorted-column band follows a header click.
    EXPECT_TRUE(list.Stripe().present);
    QHeaderView *header = view->header();
    const QRect size(header->sectionViewportPosition(2), 0, header->sectionSize(2), header->height());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, size.center());
    EXPECT_EQ(list.Stripe().column, 3);
    EXPECT_EQ(list.Cell(1, 1), "c.txt") << "the larger file first: the list was left ascending";

    // Check All, then Copy Checked To with the folder the dialog answers.
    const QPoint onRow = view->visualRect(list.ListItems().index(0, 1)).center();
    pickFromPopup(view, onRow, "mnuSelectall");
    w.GetSelected();
    EXPECT_EQ(state.SelFileCount, 2);
    dialogs.answers << target.path();
    pickFromPopup(view, onRow, "mnuCopy");
    EXPECT_EQ(testfiles::readFile(target.filePath("a.txt")), "alpha");
    EXPECT_EQ(testfiles::readFile(target.filePath("c.txt")), QByteArray(3000, 'g'));
    EXPECT_EQ(state.LastCopyFolder, target.path());
    EXPECT_EQ(w.Label10->text(), "Ready");
    EXPECT_TRUE(messages.shown.empty());
}

// A folder of the list checked and copied, then moved, with the popup into a folder that a link
// leads to inside it: each is refused at once with the text of a target inside its source, and
// nothing is made or removed. (The program may map no more than 512 MB more meanwhile: a copy
// that took itself along level after level would end there.)
TEST_F(MainFileList, CopyAndMoveIntoTheFolderItselfAreRefused)
{
    makeFile("list/A/f.txt", "f");
    makeFile("list/A/sub/g.txt", "g");
    const QString into = dataPath("into");
    ASSERT_EQ(::symlink(QFile::encodeName(dataPath("list/A/sub")).constData(), QFile::encodeName(into).constData()), 0);
    const QStringList before = QDir(dataPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    frmMain w(state);
    w.Load();
    w.resize(1100, 700);
    w.show();
    w.ftv->ClickFolder(dataPath("list"));
    QTreeView *view = w.lvw2Widget->ListView();
    filelist::ListViewEditable &list = *w.lvw2;
    ASSERT_EQ(list.FileItemCount(), 1);
    ASSERT_EQ(list.Cell(1, 1), "A");

    const QPoint onRow = view->visualRect(list.ListItems().index(0, 1)).center();
    pickFromPopup(view, onRow, "mnuSelectall");
    w.GetSelected();
    ASSERT_EQ(state.SelFileCount, 1);
    for (const char *command : {"mnuCopy", "mnuMove"}) {
        SCOPED_TRACE(command);
        messages.shown.clear();
        dialogs.answers << into;
        {
            testfiles::AddressSpaceLimit memory(512 << 20);
            pickFromPopup(view, onRow, command);
        }
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.shown[0].prompt.contains(dataPath("list/A") + ": Invalid procedure call or argument"))
            << messages.shown[0].prompt.toStdString();
        EXPECT_EQ(QDir(dataPath("list/A/sub")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"g.txt"}));
        EXPECT_EQ(testfiles::readFile(dataPath("list/A/f.txt")), "f");
        EXPECT_EQ(QDir(dataPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        EXPECT_EQ(w.Label10->text(), "Ready");
    }
}
