// "Search Subfolders" driven as a user drives it: ticked with a folder listed, with several
// folders listed, and before any folder is chosen.
#include "MainInputFixture.h"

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

// "Search Subfolders" ticked before the list has a folder of its own (none chosen yet, or only the
// boxes of several folders ticked) searches nothing and says so; the folder chosen next is searched
// with its subfolders. A scan that starts anyway is stopped after two seconds (it would list the
// whole machine) and fails the test.
class SubfolderSearchTest : public MainInputTest {
public:
    void SetUp() override
    {
        MainInputTest::SetUp();
        makeFile(QStringLiteral("top/one.txt"));
        makeFile(QStringLiteral("top/inner/two.txt"));
        makeFile(QStringLiteral("other/three.txt"));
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

TEST_F(SubfolderSearchTest, TickedAfterOnlySeveralFoldersWereListed)
{
    auto w = openShown();
    w->ftv->SetSelectedFolder(dataPath());
    QTest::mouseClick(w->Check6, Qt::LeftButton, {}, w->Check6->rect().center());
    clickAt(*w->ftv, checkBoxRect(*w->ftv, treeItem(*w, dataPath(QStringLiteral("other")))).center());
    ASSERT_EQ(sortedNames(*w->lvw2), QStringList{"three.txt"});
    QTest::mouseClick(w->Check6, Qt::LeftButton, {}, w->Check6->rect().center());
    ASSERT_FALSE(w->Check6->isChecked());
    tickSearchesNothingUntilAFolderIsChosen(*w);
    w->close();
}

} // namespace
