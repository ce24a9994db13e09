// "Search Subfolders" driven as a user drives it: ticked with a folder listed, with several
// folders listed, and before any folder is chosen.
#include "MainInputFixture.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

using namespace mainwin;

namespace {

TEST_F(MainInputTest, SearchSubfoldersAgreesWithTheListingAfterSeveralFolders)
{
    makeFile(QStringLiteral("top/one.txt"));
    makeFile(QStringLiteral("top/inner/two.txt"));
    startIn(dataPath(QStringLiteral("top")));
    auto w = openShown();
    ASSERT_TRUE(treeItem(*w, dataPath(QStringLiteral("top"))).isValid());
    QTest::mouseClick(w->Check2, Qt::LeftButton, {}, w->Check2->rect().center());
    ASSERT_TRUE(w->Check2->isChecked());
    EXPECT_TRUE(waitFor([&] { return sortedNames(*w->lvw2).contains(QStringLiteral("two.txt")); }));

    // Several folders are listed without their sub-folders; back in single-folder mode the
    // ticked box searches them again.
    QTest::mouseClick(w->Check6, Qt::LeftButton, {}, w->Check6->rect().center());
    EXPECT_FALSE(w->lvw2->Recursive());
    QTest::mouseClick(w->Check6, Qt::LeftButton, {}, w->Check6->rect().center());
    EXPECT_TRUE(w->Check2->isChecked());
    EXPECT_TRUE(w->lvw2->Recursive());
    clickAt(*w->ftv, w->ftv->visualRect(treeItem(*w, dataPath(QStringLiteral("top")))).center());
    EXPECT_TRUE(waitFor([&] { return sortedNames(*w->lvw2) == (QStringList{"inner", "one.txt", "two.txt"}); }))
        << sortedNames(*w->lvw2).join(u',').toStdString();
    w->close();
}

// Every line of the search log reads whole inside the pane: none runs past its right edge.
void expectLogReadsWhole(const QPlainTextEdit &log)
{
    EXPECT_EQ(log.horizontalScrollBar()->maximum(), 0);
    const int width = log.viewport()->width();
    QAbstractTextDocumentLayout *layout = log.document()->documentLayout();
    for (QTextBlock b = log.document()->firstBlock(); b.isValid(); b = b.next()) {
        layout->blockBoundingRect(b); // lays the block out
        for (int i = 0; i < b.layout()->lineCount(); ++i)
            EXPECT_LE(b.layout()->lineAt(i).naturalTextWidth(), width) << b.text().toStdString();
    }
}

// The widest line of the log, as one line in the pane's font: wider than the pane, or the check
// above shows nothing.
int widestLine(const QPlainTextEdit &log)
{
    int widest = 0;
    for (const QString &line : log.toPlainText().split(u'\n'))
        widest = std::max(widest, log.fontMetrics().horizontalAdvance(line));
    return widest;
}

// "Search Subfolders" ticked before the list has a folder of its own (none chosen yet, or only the
// boxes of several folders ticked) searches nothing when no folder is highlighted in the tree, and
// says so; the folder chosen next is searched with its subfolders. A scan that starts anyway is
// stopped after two seconds (it would list the whole machine) and fails the test.
class SubfolderSearchTest : public MainInputTest {
public:
    void SetUp() override
    {
        MainInputTest::SetUp();
        makeFile(QStringLiteral("top/one.txt"));
        makeFile(QStringLiteral("top/inner/two.txt"));
        makeFile(QStringLiteral("other/three.txt"));
        makeFile(QStringLiteral("other/a folder whose name runs on and on past the log pane's edge/four.txt"));
    }
    void tickSearchesNothingUntilAFolderIsChosen(frmMain &w)
    {
        bool scanned = false;
        QTimer watch;
        watch.setSingleShot(true);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            scanned = w.lvw2->Scanning();
            if (scanned)
                QTest::mouseClick(w.cmdStopSrch, Qt::LeftButton, {}, w.cmdStopSrch->rect().center());
        });
        watch.start(2000);
        const QString logBefore = w.LogText();
        QTest::mouseClick(w.Check2, Qt::LeftButton, {}, w.Check2->rect().center());
        ASSERT_TRUE(w.Check2->isChecked());
        EXPECT_FALSE(scanned) << "the click started a search of the root";
        EXPECT_EQ(w.lvw2->ListItems().Count(), 0) << sortedNames(*w.lvw2).mid(0, 5).join(u',').toStdString();
        EXPECT_EQ(w.LogText().mid(logBefore.size()),
                  QStringLiteral("Subdirectory Search Activated. No folder is chosen yet: the folder you choose is "
                                 "searched with its subdirectories.\r\n"));
        QApplication::processEvents();
        expectLogReadsWhole(*w.Text2);

        clickAt(*w.ftv, w.ftv->visualRect(treeItem(w, dataPath(QStringLiteral("top")))).center());
        EXPECT_TRUE(waitFor([&] { return sortedNames(*w.lvw2) == (QStringList{"inner", "one.txt", "two.txt"}); }))
            << sortedNames(*w.lvw2).join(u',').toStdString();
        watch.stop();
    }
};

TEST_F(SubfolderSearchTest, TickedBeforeAnyFolderIsChosen)
{
    auto w = openShown();
    tickSearchesNothingUntilAFolderIsChosen(*w);
    w->close();
}

// Back in single-folder mode after several folders were listed, the folder highlighted in the
// tree (the last whose box was ticked) is the chosen one: ticking "Search Subfolders" searches
// it with its subfolders, whichever folder the list showed before, and the log says so whole.
class HighlightedFolderSearchTest : public SubfolderSearchTest {
public:
    void listSeveralThenTick(const QString &listedBefore)
    {
        const QString other = dataPath(QStringLiteral("other"));
        const QString deep = QStringLiteral("a folder whose name runs on and on past the log pane's edge");
        auto w = openShown();
        if (!listedBefore.isEmpty()) {
            clickAt(*w->ftv, w->ftv->visualRect(treeItem(*w, dataPath(listedBefore))).center());
            ASSERT_TRUE(waitFor([&] { return sortedNames(*w->lvw2).contains(QStringLiteral("one.txt")); }));
        } else {
            w->ftv->SetSelectedFolder(dataPath());
        }
        QTest::mouseClick(w->Check6, Qt::LeftButton, {}, w->Check6->rect().center());
        clickAt(*w->ftv, checkBoxRect(*w->ftv, treeItem(*w, other)).center());
        ASSERT_EQ(sortedNames(*w->lvw2), (QStringList{deep, QStringLiteral("three.txt")}));
        QTest::mouseClick(w->Check6, Qt::LeftButton, {}, w->Check6->rect().center());
        ASSERT_FALSE(w->Check6->isChecked());
        ASSERT_EQ(w->ftv->SelectedFolder(), other);

        const QString logBefore = w->LogText();
        QTest::mouseClick(w->Check2, Qt::LeftButton, {}, w->Check2->rect().center());
        ASSERT_TRUE(w->Check2->isChecked());
        EXPECT_TRUE(waitFor([&] {
            return sortedNames(*w->lvw2) == (QStringList{deep, QStringLiteral("four.txt"), QStringLiteral("three.txt")});
        })) << sortedNames(*w->lvw2).join(u',').toStdString();
        EXPECT_EQ(w->LogText().mid(logBefore.size()),
                  QStringLiteral("Subdirectory Search Activated. \r\nSearching Subdirectories of  ") + other
                      + QStringLiteral("... .Press 'Stop Search' to Stop\r\n3 file(s) found\r\n"));

        // A folder with the long name listed: its line is wider than the pane, and wraps.
        clickAt(*w->ftv, w->ftv->visualRect(treeItem(*w, other + u'/' + deep)).center());
        EXPECT_TRUE(waitFor([&] { return sortedNames(*w->lvw2) == QStringList{QStringLiteral("four.txt")}; }));
        QApplication::processEvents();
        ASSERT_GT(widestLine(*w->Text2), w->Text2->viewport()->width());
        expectLogReadsWhole(*w->Text2);
        w->close();
    }
};

TEST_F(HighlightedFolderSearchTest, NothingListedBefore)
{
    listSeveralThenTick({});
}

TEST_F(HighlightedFolderSearchTest, AnotherFolderListedBefore)
{
    listSeveralThenTick(QStringLiteral("top"));
}

} // namespace
