// The start-up modes end to end: rename-drop runs of the real program as a process, and the
// review dialog in-process where the test can press its buttons.
#include "AppState.h"
#include "Clock.h"
#include "Dialogs.h"
#include "MessageService.h"
#include "RandomSource.h"
#include "RenameDropFile.h"
#include "RenameSettings.h"
#include "RenameWindowState.h"
#include "Shell.h"
#include "TestFiles.h"
#include "frmRenDrop.h"
#include "FolderTree.h"
#include "ListViewEditable.h"
#include "frmMain.h"
#include "frmRenamer.h"
#include "modMain.h"
#include "StartupFixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QDirIterator>
#include <QFile>
#include <QScreen>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace startuptest;

TEST_F(StartupTest, RenameDropRunRenamesAtOnceAndExitsZero)
{
    // The rename-drop file comes first and the three paths after it are the items, so the "x_"
    // prefix turns a.txt into x_a.txt, and so on for each item.
    const QString rnp = writePrefixRnp(QStringLiteral("x_"));
    // The program runs as a separate process without windows; its exit code and error text come
    // back in the result for the checks below.
    RunResult r = runVexlo({rnp, at("a.txt"), at("b.txt"), at("c.txt")});
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
        SCOPED_TRACE(name);
        // Each renamed file must still hold its old content, which the check expects to be its own
        // former name; for example, x_b.txt must read "b.txt".
        EXPECT_EQ(testfiles::readFile(at(QStringLiteral("x_") + QString::fromLatin1(name))), QByteArray(name));
        EXPECT_FALSE(exists(QString::fromLatin1(name)));
    }
    // A windowless run still leaves the settings file in the home folder.
    EXPECT_TRUE(QFileInfo::exists(home() + QStringLiteral("/Trevalle.ini")));
}

TEST_F(StartupTest, ExistingTargetIsKeptAndTheRunFails)
{
    // A file already sitting on b.txt's target name blocks only that one rename.
    testfiles::writeFile(at("x_b.txt"), "already here");
    const QString rnp = writePrefixRnp(QStringLiteral("x_"));
    RunResult r = runVexlo({rnp, at("a.txt"), at("b.txt"), at("c.txt")});
    // One failed row makes the exit code nonzero, yet the rows before and after it are still
    // renamed, as the checks on x_a.txt and x_c.txt show.
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(testfiles::readFile(at("x_b.txt")), "already here");
    EXPECT_TRUE(exists("b.txt"));
    EXPECT_TRUE(exists("x_a.txt"));
    EXPECT_TRUE(exists("x_c.txt"));
    // Rows count from 1 over the items after the rename-drop file, so b.txt, the second item, is
    // reported as "Row 2" followed by its full path.
    EXPECT_TRUE(r.errors.contains(QStringLiteral("Row 2: ") + at("b.txt"))) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("File already exists"))) << r.errors.toStdString();
}

TEST_F(StartupTest, InvalidRenameDropFileRenamesNothing)
{
    // The file exists but its content is not in the rename-drop format.
    const QString bad = tmp.filePath("bad.rnp");
    testfiles::writeFile(bad, "not a rename-drop file\r\n");
    // An unreadable file and a file that does not exist at all must give the same outcome.
    for (const QString &rnp : {bad, tmp.filePath("missing.rnp")}) {
        SCOPED_TRACE(rnp.toStdString());
        RunResult r = runVexlo({rnp, at("a.txt"), at("b.txt")});
        // NothingRan is the exit code for a run that stops before any row is tried, unlike the
        // nonzero code of a run where some rows failed.
        EXPECT_EQ(r.exitCode, app::modMain::NothingRan);
        EXPECT_TRUE(r.errors.contains(QStringLiteral("Invalid File"))) << r.errors.toStdString();
        EXPECT_TRUE(exists("a.txt"));
        EXPECT_TRUE(exists("b.txt"));
        // Exactly three files remain in the folder, so no renamed copy was made beside the
        // originals.
        EXPECT_EQ(QDir(files()).entryList(QDir::Files).size(), 3);
        // (The next case lists c.txt again.)
        if (exists("x_c.txt"))
            ASSERT_TRUE(QFile::rename(at("x_c.txt"), at("c.txt")));
    }
}

/** A rename-drop file made by the program's own writer with `set` applied to the settings. */
QString writeRnp(const QString &path, const std::function<void(engine::RenameSettings &)> &set)
{
    // The settings start from their defaults and only the callback changes them, so each case
    // states just what it differs in.
    engine::RenameSettings settings;
    set(settings);
    // A failed write is recorded as a test failure, but the path is still returned, so the caller
    // goes on and fails later, at the comparison.
    EXPECT_TRUE(settingsfiles::WriteRenameDropFile(path, settings, settingsfiles::RenameWindowState()));
    return path;
}

/** Every item under `root` as "relative path: contents" (folders as "relative path/"). */
QStringList treeOf(const QString &root)
{
    QStringList out;
    // Hidden entries are included and recursion follows subfolders, so the listing holds
    // everything a rename could have moved.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Paths relative to the root let two trees under different roots compare equal when they
        // hold the same items.
        const QString rel = QDir(root).relativeFilePath(path);
        out << (it.fileInfo().isDir() ? rel + u'/' : rel + QStringLiteral(": ") + QString::fromUtf8(testfiles::readFile(path)));
    }
    // Sorting makes the list independent of the order in which the iterator visits entries.
    out.sort();
    return out;
}

/** The items of the comparison runs: plain and picture files, a folder, a name taken already. */
void makeTree(const QString &root)
{
    // mkpath creates the root and its "dir" subfolder in one call.
    QDir().mkpath(root + QStringLiteral("/dir"));
    // Each file holds its own relative name as content, so the tree listing shows where each
    // file's content ended up after a rename; x_B.txt takes the name a prefix would give B.txt,
    // and "-reverse" starts with a dash like an option.
    for (const char *name : {"a.txt", "B.txt", "c d.jpg", "dir/inner.txt", "x_B.txt", "-reverse"})
        testfiles::writeFile(root + u'/' + QString::fromUtf8(name), name);
}

// These items are relative to the working folder and count as rows 1 to 6 in order: a.txt is 1,
// ./B.txt is 2, "c d.jpg" is 3, dir/ is 4, missing.txt is 5 and ./-reverse is 6.
const QStringList TreeArguments = {QStringLiteral("a.txt"), QStringLiteral("./B.txt"), QStringLiteral("c d.jpg"),
                                   QStringLiteral("dir/"), QStringLiteral("missing.txt"), QStringLiteral("./-reverse")};

// The fixture runs the program inside the test process, with recording services in place of the
// real message boxes, dialogs and shell, so the test can read what the program showed and press
// its buttons.
class InProcessStartup : public StartupTest {
protected:
    RecordingMessageService messages;
    RecordingDialogs dialogs;
    RecordingShell shell;
    FixedClock clock{QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))};
    FixedRandom random{{0.5f}};
    AppState state;

    void SetUp() override
    {
        StartupTest::SetUp();
        // This points the program at the fixture's home folder, where the tests write and look for
        // the settings file.
        qputenv("VEXLO_HOME", home().toUtf8());
        // The state is given the recording and fixed services above, so every message the program
        // shows lands in `messages`.
        state.services = {&messages, &dialogs, &shell, &clock, &random};
    }
    // The variable is removed again so it cannot leak into later tests.
    void TearDown() override { qunsetenv("VEXLO_HOME"); }
};

TEST_F(InProcessStartup, ReviewDialogAppearsAndRenameAllRenames)
{
    // The argument turns the review dialog on, so a rename-drop start stops at the dialog instead
    // of renaming at once.
    writeSettingsFile(true);
    const QString rnp = writePrefixRnp(QStringLiteral("x_"));
    app::modMain start(state);
    int finished = 0;
    QObject::connect(&start, &app::modMain::finished, [&] { ++finished; });
    // RunOn means Main returned with windows still open, and nothing has been renamed yet.
    ASSERT_EQ(start.Main({rnp, at("a.txt"), at("b.txt"), at("c.txt")}), app::modMain::RunOn);
    ASSERT_NE(start.renDrop(), nullptr);
    EXPECT_TRUE(start.renDrop()->isVisible());
    EXPECT_EQ(start.renDrop()->txtOrig->text(), at("a.txt"));
    // The dialog opens on the first item and shows the name the prefix gives it.
    EXPECT_EQ(start.renDrop()->txtModName->text(), QStringLiteral("x_a.txt"));
    EXPECT_FALSE(start.main().isVisible());
    EXPECT_TRUE(exists("a.txt"));

    // The handler of the "Rename All" button is called directly, without a mouse click.
    start.renDrop()->Command4_Click();
    for (const char *name : {"x_a.txt", "x_b.txt", "x_c.txt"})
        EXPECT_TRUE(exists(QString::fromLatin1(name))) << name;
    // A successful rename of every item ends with exactly one prompt.
    EXPECT_EQ(messages.prompts(), QStringList{QStringLiteral("Files Renamed")});
    // The finished signal fires once, when the dialog's work is done.
    EXPECT_EQ(finished, 1);
}

// "." and ".." given to the windows stay rows of their own, which the rename refuses: the folder
// they lead to is never renamed.
TEST_F(InProcessStartup, ReviewDialogRefusesDotAndDotDot)
{
    writeSettingsFile(true);
    ASSERT_TRUE(QDir().mkpath(at("dir")));
    const QString rnp = writePrefixRnp(QStringLiteral("x_"));
    app::modMain start(state);
    // Both at(".") and at("dir/..") lead to the files folder itself, while a.txt is an ordinary
    // item between them.
    ASSERT_EQ(start.Main({rnp, at("."), at("a.txt"), at("dir/..")}), app::modMain::RunOn);
    ASSERT_NE(start.renDrop(), nullptr);
    // The "." is kept as written in the shown path rather than resolved to its folder.
    EXPECT_EQ(start.renDrop()->txtOrig->text(), files() + QStringLiteral("/."));

    start.renDrop()->Command4_Click();
    EXPECT_TRUE(exists("x_a.txt"));
    EXPECT_TRUE(exists("dir"));
    EXPECT_TRUE(QFileInfo(files()).isDir());
    // All refusals are gathered into the single prompt: one line for "." and one for "dir/..",
    // hence the count of 2.
    ASSERT_EQ(messages.prompts().size(), 1);
    EXPECT_EQ(messages.prompts().constFirst().count(QStringLiteral("'.' and '..' cannot be renamed")), 2)
        << messages.prompts().constFirst().toStdString();
}

// The window runs started in a working folder removed since: the relative arguments (the test's
// own folder without its leading "/", and ".") name no item and are not listed, one box says
// why; the absolute one beside them is listed as ever, and only it is renamed.
TEST_F(InProcessStartup, WindowRunsFromAWorkingFolderThatIsGoneListNoItemFromTheRoot)
{
    // Dropping the leading "/" turns the absolute path into a relative one, and from a removed
    // working folder it names nothing.
    const QString fromRoot = files().mid(1);
    const QString rnp = writePrefixRnp(QStringLiteral("x_"));
    const struct Case {
        const char *what;
        bool review;
        QStringList arguments;
        const char *told;
        // This is the number of arguments reported as unreachable because they are relative.
        int unplaced;
        bool listsC;  ///< c.txt, given by its absolute path, is listed
    } cases[] = {
        {"an open-files run", false,
         {fromRoot + QStringLiteral("/a.txt|.|") + fromRoot + QStringLiteral("/b.txt|") + at("c.txt")},
         "3 of 4 items could not be opened:", 3, true},
        {"the review dialog", true, {rnp, fromRoot + QStringLiteral("/a.txt"), QStringLiteral("."), at("c.txt")},
         "2 of 3 items could not be opened:", 2, true},
        {"the review dialog, nothing to list", true, {rnp, fromRoot + QStringLiteral("/a.txt"), QStringLiteral(".")},
         "2 of 2 items could not be opened:", 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        writeSettingsFile(c.review);
        const QString gone = tmp.filePath("gone");
        ASSERT_TRUE(QDir().mkpath(gone));
        // The test's own working folder is taken back whatever happens.
        const int kept = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(kept, 0);
        // A unique_ptr with a custom deleter serves as a scope guard: it restores the folder and
        // closes the descriptor even when an ASSERT leaves the loop early.
        const std::unique_ptr<const int, void (*)(const int *)> back(&kept, [](const int *fd) {
            EXPECT_EQ(::fchdir(*fd), 0);
            ::close(*fd);
        });
        ASSERT_EQ(::chdir(QFile::encodeName(gone).constData()), 0);
        // The process's working folder now no longer exists.
        ASSERT_EQ(::rmdir(QFile::encodeName(gone).constData()), 0);
        app::modMain start(state);
        ASSERT_EQ(start.Main(c.arguments), app::modMain::RunOn);
        const engine::PreviewTable &rows = start.renamer().previewRows();
        // Only c.txt, given by an absolute path, becomes a row.
        ASSERT_EQ(rows.Rows(), c.listsC ? 1u : 0u);
        if (c.listsC) {
            EXPECT_EQ(rows.CellText(1, 1), QStringLiteral("c.txt"));
            // Column 1 holds the item's name and column 3 its folder, ending in '/'.
            EXPECT_EQ(rows.CellText(1, 3), files() + u'/');
        }
        ASSERT_FALSE(messages.prompts().isEmpty());
        const QString told = messages.prompts().constFirst();
        EXPECT_TRUE(told.startsWith(QString::fromLatin1(c.told))) << told.toStdString();
        EXPECT_EQ(told.count(QStringLiteral(": The working folder cannot be reached (File not found)")), c.unplaced)
            << told.toStdString();
        if (c.review) {
            ASSERT_NE(start.renDrop(), nullptr);
            if (c.listsC)
                EXPECT_EQ(start.renDrop()->txtOrig->text(), at("c.txt"));
            start.renDrop()->Command4_Click();
            // x_c.txt must appear exactly when c.txt was listed.
            EXPECT_EQ(exists("x_c.txt"), c.listsC);
        } else {
            // An open-files run renames nothing on its own, so the test just closes the main
            // window.
            start.main().close();
        }
        EXPECT_TRUE(exists("a.txt"));
        EXPECT_TRUE(exists("b.txt"));
        EXPECT_EQ(QDir(files()).entryList(QDir::Files).size(), 3);
        // (The next case lists c.txt again.)
        if (exists("x_c.txt"))
            ASSERT_TRUE(QFile::rename(at("x_c.txt"), at("c.txt")));
    }
}

TEST_F(InProcessStartup, OpenFilesRunKeepsDotAsARowOfItsOwn)
{
    writeSettingsFile(false);
    app::modMain start(state);
    // The '|'-joined argument is the open-files form; here it names the files folder as "." and
    // one file beside it.
    ASSERT_EQ(start.Main({at(".") + u'|' + at("a.txt")}), app::modMain::RunOn);
    ASSERT_EQ(start.renamer().previewRows().Rows(), 2u);
    EXPECT_EQ(start.renamer().previewRows().CellText(1, 1), QStringLiteral("."));
    // "." stays its own row, with the files folder as its folder in column 3.
    EXPECT_EQ(start.renamer().previewRows().CellText(1, 3), files() + u'/');
    EXPECT_EQ(start.renamer().previewRows().CellText(2, 1), QStringLiteral("a.txt"));
}

// The review dialog of a run given a folder and a file inside it (`vexlo p.rnp d d/f`): "Rename
// All", clicked, renames the folder and then the file under the folder's new name.
TEST_F(InProcessStartup, ReviewDialogRenamesAFolderAndTheFileInsideIt)
{
    writeSettingsFile(true);
    // The file is written inside a folder "d", which the fixture creates with it.
    testfiles::writeFile(at("d/f.txt"), "inside");
    const QString rnp = writePrefixRnp(QStringLiteral("x_"));
    app::modMain start(state);
    ASSERT_EQ(start.Main({rnp, at("d"), at("d/f.txt")}), app::modMain::RunOn);
    ASSERT_NE(start.renDrop(), nullptr);
    EXPECT_EQ(start.renDrop()->txtOrig->text(), at("d"));
    QPushButton *renameAll = start.renDrop()->Command4;
    // This time the button gets a real mouse click, so its signal wiring is exercised as well.
    QTest::mouseClick(renameAll, Qt::LeftButton, {}, renameAll->rect().center());
    // The file is found under the folder's new name, so the folder was renamed first and the
    // file's path was then followed into x_d.
    EXPECT_EQ(testfiles::readFile(at("x_d/x_f.txt")), "inside");
    EXPECT_FALSE(exists("d"));
    EXPECT_EQ(messages.prompts(), QStringList{QStringLiteral("Files Renamed")});
}

TEST_F(InProcessStartup, TheReviewDialogIsTheOnlyWindowOfTheRun)
{
    // Whichever window was kept on top last time, only the review dialog shows.
    for (const char *topMost : {"0", "1", "7"}) {
        SCOPED_TRACE(topMost);
        writeSettingsFile(true, topMost);
        const QString rnp = writePrefixRnp(QStringLiteral("x_"));
        app::modMain start(state);
        ASSERT_EQ(start.Main({rnp, at("a.txt"), at("b.txt")}), app::modMain::RunOn);
        ASSERT_NE(start.renDrop(), nullptr);
        // The test waits until the dialog is actually shown and then lets pending events run, so
        // any other window due to appear has had its chance.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(start.renDrop()));
        QApplication::processEvents();
        QStringList shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isWindow() && w->windowType() != Qt::ToolTip)
                shown << w->windowTitle();
        EXPECT_EQ(shown, QStringList{QStringLiteral("Morvane - Rename Drop")});
        EXPECT_TRUE(exists("a.txt"));
        // Quitting through the main window closes everything before the next case starts.
        start.main().cmdQuit_Click();
    }
}

TEST_F(InProcessStartup, OpenFilesRunListsAndChecksEveryPath)
{
    writeSettingsFile(false);
    app::modMain start(state);
    ASSERT_EQ(start.Main({at("a.txt") + u'|' + at("c.txt")}), app::modMain::RunOn);
    // After Main, the state holds the parse result: the open-files flag, the paths split at '|'
    // and their count.
    EXPECT_EQ(state.OpenFilesRun, 1);
    EXPECT_EQ(state.CmdArgs, (QStringList{at("a.txt"), at("c.txt")}));
    EXPECT_EQ(state.SelFileCount, 2);
    EXPECT_TRUE(start.main().isVisible());
    EXPECT_TRUE(start.renamer().isVisible());
    ASSERT_EQ(start.renamer().previewRows().Rows(), 2u);
    EXPECT_EQ(start.renamer().previewRows().CellText(1, 1), QStringLiteral("a.txt"));
    // Both rows share the files folder, shown with a trailing '/'.
    EXPECT_EQ(start.renamer().previewRows().CellText(2, 3), files() + u'/');
}

// ---- The windows a start brings up, and how the user gets from one to the other ----

namespace {


bool fullyOnScreen(const QWidget &window)
{
    const QScreen *screen = window.screen();
    // frameGeometry includes the window frame, so the check fails if any part of the frame lies
    // outside the screen's usable area; a window without a screen also fails it.
    return screen && screen->availableGeometry().contains(window.frameGeometry());
}

} // namespace

TEST_F(InProcessStartup, RenameButtonBringsTheRenameWindowToTheFront)
{
    writeSettingsFile(false);
    app::modMain start(state);
    // With no arguments, this is the normal start.
    ASSERT_EQ(start.Main({}), app::modMain::RunOn);
    // The normal start leaves the main window in front.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &start.main(); }));

    QPushButton *rename = start.main().cmdRename;
    // Pressing "Rename" must both show the rename window and bring it to the front, and it must
    // lie fully on the screen.
    QTest::mouseClick(rename, Qt::LeftButton, {}, rename->rect().center());
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &start.renamer(); }));
    EXPECT_TRUE(start.renamer().isVisible());
    EXPECT_TRUE(fullyOnScreen(start.renamer()));

    // "&File Selection" goes back to the main window the same way.
    QPushButton *back = start.renamer().Command14;
    QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &start.main(); }));
    start.main().close();
}

// The window kept On Top at the last quit is On Top again after a start, the rename window too
// (it is built before the settings are read).
TEST_F(InProcessStartup, TheWindowKeptOnTopIsOnTopAgainAfterAStart)
{
    // Each case pairs a saved On Top value with whether the main window and the rename window must
    // come up checked as On Top.
    struct Case {
        const char *saved;
        bool main;
        bool renamer;
    };
    for (const Case &c : {Case{"0", false, false}, Case{"1", true, false}, Case{"7", false, true}}) {
        SCOPED_TRACE(c.saved);
        writeSettingsFile(false, c.saved);
        app::modMain start(state);
        ASSERT_EQ(start.Main({}), app::modMain::RunOn);
        EXPECT_EQ(start.main().chkOnTop->isChecked(), c.main);
        EXPECT_EQ(start.renamer().chkOnTop->isChecked(), c.renamer);
        // (A window shown while another is On Top is lent the state: only the own one is asked.)
        if (c.main) {
            EXPECT_TRUE(start.main().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        }
        if (c.renamer) {
            EXPECT_TRUE(start.renamer().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        }
        start.main().close();
    }
}

TEST_F(InProcessStartup, OpenFilesRunShowsTheRenameWindowInFront)
{
    writeSettingsFile(false);
    app::modMain start(state);
    ASSERT_EQ(start.Main({at("a.txt") + u'|' + at("b.txt")}), app::modMain::RunOn);
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &start.renamer(); }));
    EXPECT_TRUE(fullyOnScreen(start.renamer()));
    start.main().close();
}

// The count beside "items" is one number, the rows of the list shown: the files of an open-files
// start, the same after the folder event that run ignores, then the folder listed, then the rows
// a name filter keeps.
TEST_F(InProcessStartup, TheItemCountFollowsTheListShown)
{
    writeSettingsFile(false);
    app::modMain start(state);
    ASSERT_EQ(start.Main({at("a.txt") + u'|' + at("c.txt")}), app::modMain::RunOn);
    mainwin::frmMain &main = start.main();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // The texts shown left of "items" on its line.
    const auto countTexts = [&] {
        QStringList texts;
        // Only direct siblings of the "items" label count, and only those that are visible, lie
        // entirely to its left and overlap it vertically.
        const QRect items = main.Label4->geometry();
        for (QWidget *w : main.Label4->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QRect at = w->geometry();
            if (w == main.Label4 || !w->isVisible() || at.left() >= items.left() || at.bottom() < items.top()
                || at.top() > items.bottom())
                continue;
            // The count may be shown in either a line edit or a label, so both are read.
            if (const auto *box = qobject_cast<QLineEdit *>(w))
                texts << box->text();
            else if (const auto *label = qobject_cast<QLabel *>(w))
                texts << label->text();
        }
        return texts;
    };
    EXPECT_EQ(countTexts(), QStringList{"2"});

    main.ftv->SetSelectedFolder(files());
    // The first Return on the folder tree is the folder event that an open-files run ignores: the
    // list keeps its 2 files.
    QTest::keyClick(main.ftv, Qt::Key_Return);
    EXPECT_EQ(main.lvw2->FileItemCount(), 2);
    EXPECT_EQ(countTexts(), QStringList{"2"});
    QTest::keyClick(main.ftv, Qt::Key_Return);
    // The second Return lists the folder's three files, and the test waits because the list fills
    // in later.
    ASSERT_TRUE(waitUntil([&] { return main.lvw2->FileItemCount() == 3; }));
    EXPECT_EQ(countTexts(), QStringList{"3"});

    QTest::mouseClick(main.txtFilter, Qt::LeftButton);
    // Typing "b" into the filter leaves only b.txt, so the count drops to 1.
    QTest::keyClicks(main.txtFilter, "b");
    EXPECT_EQ(main.lvw2->FileItemCount(), 1);
    EXPECT_EQ(countTexts(), QStringList{"1"});
    main.close();
}

TEST_F(InProcessStartup, ClosingTheReviewDialogEndsTheRunAndWritesTheSettings)
{
    struct Way {
        const char *name;
        std::function<void(QWidget &)> close;
    };
    const Way ways[] = {
        {"Escape", [](QWidget &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        // What the window manager sends for the close box.
        {"close box", [](QWidget &dialog) {
             QCloseEvent event;
             // The close event is sent to the QWindow and not to the widget, which is the route a
             // close request from the window system takes.
             QApplication::sendEvent(dialog.windowHandle(), &event);
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        writeSettingsFile(true);
        const QString rnp = writePrefixRnp(QStringLiteral("x_"));
        app::modMain start(state);
        int finished = 0;
        QObject::connect(&start, &app::modMain::finished, [&] { ++finished; });
        ASSERT_EQ(start.Main({rnp, at("a.txt")}), app::modMain::RunOn);
        // The QPointer turns null if the dialog is deleted, so it can still be checked safely
        // after the dialog closes.
        QPointer<mainwin::frmRenDrop> dialog = start.renDrop();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
        EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == dialog.data(); }));
        // The settings file is removed here, so its reappearance proves that closing the dialog
        // writes it.
        QFile::remove(home() + QStringLiteral("/Trevalle.ini"));

        way.close(*dialog);
        EXPECT_TRUE(waitUntil([&] { return finished == 1; }));
        // Closing may either delete the dialog or only hide it; both are accepted.
        EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
        EXPECT_TRUE(QFileInfo::exists(home() + QStringLiteral("/Trevalle.ini")));
        EXPECT_TRUE(exists("a.txt"));
        // Closing the dialog is not a "Rename All": the item keeps its name.
        EXPECT_FALSE(exists("x_a.txt"));
    }
}

TEST_F(InProcessStartup, ManageOpensTheConfigurationsManagerAndQuittingClosesIt)
{
    writeSettingsFile(false);
    app::modMain start(state);
    ASSERT_EQ(start.Main({at("a.txt") + u'|' + at("c.txt")}), app::modMain::RunOn);
    QPushButton *manage = start.renamer().Command1;
    // Command1 on the rename window is the button that opens the configurations manager.
    QTest::mouseClick(manage, Qt::LeftButton, {}, manage->rect().center());

    QPointer<QWidget> manager;
    // The manager is found among the top-level windows by its object name.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmRenListMan"))
            manager = w;
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->isVisible());
    auto *name = manager->findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *save = manager->findChild<QPushButton *>(QStringLiteral("Command1"));
    ASSERT_TRUE(name && save);
    QTest::keyClicks(name, QStringLiteral("Trip"));
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    EXPECT_TRUE(messages.shown.empty());
    // Saving under the name "Trip" writes Trip.rfg under RenConfigs in the home folder, starting
    // with the two header lines.
    EXPECT_TRUE(testfiles::readFile(home() + QStringLiteral("/RenConfigs/Trip.rfg"))
                    .startsWith("File Rename Settings\r\nReplace\r\n"));

    start.main().cmdQuit_Click();
    // Quitting destroys the manager, so the guarded pointer is null.
    EXPECT_TRUE(manager.isNull());
}

TEST_F(InProcessStartup, WithoutTheReviewDialogNoWindowIsBuiltAndTheSettingsAreNotRewritten)
{
    writeSettingsFile(false);
    const QString settings = home() + QStringLiteral("/Trevalle.ini");
    const QByteArray before = testfiles::readFile(settings);
    // Writing a new file and renaming it over the old one changes the inode even when the bytes
    // are the same, which the byte comparison alone could not catch.
    const auto inode = [&settings] {
        struct stat st {};
        ::stat(QFile::encodeName(settings).constData(), &st);
        return st.st_ino;
    };
    const ino_t kept = inode();
    const QString rnp = writePrefixRnp(QStringLiteral("x_"));
    // The number of top-level windows before the run; any window the run builds would raise it.
    const qsizetype windows = QApplication::topLevelWidgets().size();

    app::modMain start(state);
    // With the review dialog off, Main does the renames itself and returns AllRenamed instead of
    // RunOn.
    EXPECT_EQ(start.Main({rnp, at("a.txt"), at("b.txt")}), app::modMain::AllRenamed);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows) << "a window was built";
    EXPECT_TRUE(exists("x_a.txt"));
    EXPECT_TRUE(exists("x_b.txt"));
    // c.txt was not among the arguments, so it stays untouched.
    EXPECT_TRUE(exists("c.txt"));
    EXPECT_EQ(testfiles::readFile(settings), before);
    EXPECT_EQ(inode(), kept) << "the unchanged settings file was written again";
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(InProcessStartup, TheRunWithoutWindowsRenamesAsTheReviewDialogsRenameAll)
{
    // The same rename-drop file and arguments (relative ones among them) on two copies of a tree:
    // the review dialog's "Rename All" in the windows, and the run without windows as a process.
    struct Case {
        const char *name;
        std::function<void(engine::RenameSettings &)> set;
        int exitCode;
        QStringList failedRows;
    };
    // With the prefix, row 2 fails because ./B.txt's target x_B.txt already exists, and row 5
    // fails because missing.txt does not exist; the other cases fail only on row 5.
    const Case cases[] = {
        {"prefix", [](engine::RenameSettings &s) {
             s.checkOnly({QStringLiteral("Prefix")});
             s.PrefixSource = QStringLiteral("x_");
         }, app::modMain::SomeFailed, {QStringLiteral("Row 2: "), QStringLiteral("Row 5: ")}},
        {"counter suffix and upper case", [](engine::RenameSettings &s) {
             s.checkOnly({QStringLiteral("Suffix"), QStringLiteral("Change Case")});
             s.SuffixSource = QStringLiteral("_$Counter$");
             s.CaseMode = engine::CaseOption::Upper;
         }, app::modMain::SomeFailed, {QStringLiteral("Row 5: ")}},
        {"lower case", [](engine::RenameSettings &s) {
             s.checkOnly({QStringLiteral("Change Case")});
             s.CaseMode = engine::CaseOption::Lower;
         }, app::modMain::SomeFailed, {QStringLiteral("Row 5: ")}},  // the missing file fails, name unchanged or not
    };
    // The current folder is saved because the windowed run must resolve the relative arguments
    // inside its own tree.
    const QString kept = QDir::currentPath();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString windowed = tmp.filePath(QStringLiteral("windowed-") + QString::fromLatin1(c.name));
        const QString windowless = tmp.filePath(QStringLiteral("windowless-") + QString::fromLatin1(c.name));
        makeTree(windowed);
        makeTree(windowless);
        const QString rnp = writeRnp(tmp.filePath(QString::fromLatin1(c.name) + QStringLiteral(".rnp")), c.set);

        writeSettingsFile(true);
        ASSERT_TRUE(QDir::setCurrent(windowed));
        {
            app::modMain start(state);
            ASSERT_EQ(start.Main(QStringList{rnp} + TreeArguments), app::modMain::RunOn);
            ASSERT_NE(start.renDrop(), nullptr);
            start.renDrop()->Command4_Click();
        }
        QDir::setCurrent(kept);

        writeSettingsFile(false);
        // The process runs in the windowless tree, so the same relative arguments resolve to that
        // tree's copies.
        const RunResult r = runVexlo(QStringList{rnp} + TreeArguments, windowless);
        EXPECT_EQ(treeOf(windowless), treeOf(windowed));
        EXPECT_NE(treeOf(windowless), treeOf(windowed + QStringLiteral("/dir"))) << "something was renamed";
        EXPECT_EQ(r.exitCode, c.exitCode) << r.errors.toStdString();
        // The error text must name exactly the expected rows, each followed by its full path
        // inside the windowless tree, so relative arguments are reported as absolute paths.
        EXPECT_EQ(r.errors.count(QStringLiteral("Row ")), c.failedRows.size()) << r.errors.toStdString();
        for (const QString &row : c.failedRows)
            EXPECT_TRUE(r.errors.contains(row + windowless + u'/')) << r.errors.toStdString();
    }
}

} // namespace
