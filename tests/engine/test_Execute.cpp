/*
 * Runs cmdExecute_Click end to end through the RenameRun fixture. Tests put files and folders
 * under dir(), add preview rows to the grid, then set app preferences, engine.Previewed or the
 * clock. The outcome is read back from several places: the disk, the grid's names and colours, the
 * RenameRunResult counts, "templog.log" and the dated log in the home folder, and the messages,
 * captions, refreshes and log views the host records. Loops over cases clear the grid, messages or
 * folders themselves, because the fixture object lives on between cases.
 */
#include "AppState.h"
#include "Clock.h"
#include "Execute.h"
#include "MessageService.h"
#include "MetadataSource.h"
#include "Preview.h"
#include "RenameSettings.h"
#include "RandomSource.h"
#include "RecordingEngineHost.h"
#include "RenameRunFixture.h"
#include "RenameEngine.h"
#include "Preview.h"
#include "ProcessLimits.h"
#include "RenameLog.h"
#include "TestFiles.h"
#include "WithoutPermissionOverride.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;
using namespace renamerun;

TEST_F(RenameRun, WithoutPreviewNothingHappens)
{
    // Without a preview the click only shows an information message.
    engine.Previewed = false;
    file("a.txt");
    addRow("a.txt", "b.txt");
    // All three follow-ups are turned on, so their absence proves that nothing after the check
    // ran.
    app.ShowRenameConfirmation = app.AutoRefreshMainList = app.ShowLogAfterRename = 1;
    const RenameRunResult result = cmdExecute_Click(engine, grid);
    EXPECT_FALSE(result.started);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].prompt, QStringLiteral("Please Preview first,then Execute"));
    EXPECT_EQ(host.messages[0].title, QStringLiteral("Renamer"));
    EXPECT_EQ(host.messages[0].buttons, msg::OKOnly | msg::Information);
    EXPECT_TRUE(exists("a.txt"));
    EXPECT_FALSE(QFileInfo::exists(homeFile("templog.log")));
    EXPECT_TRUE(host.refreshed.isEmpty());
    EXPECT_EQ(host.logsShown, 0);
}

TEST_F(RenameRun, LogBytesOfASmallRun)
{
    file("a.txt", "A");
    file("b.txt", "B");
    file("c.txt", "C");
    folder("d");
    addRow("a.txt", "b.txt");              // the target exists
    const QString accented = QString::fromUtf8("\xc3\xa9t\xc3\xa9 1.txt");
    addRow("c.txt", accented);
    addRow("d", "e", FileFolder);
    file("same.txt");
    addRow("same.txt", "same.txt");        // unchanged: not attempted, a line all the same
    addRow("gone.txt", "");                // no new name: not attempted, a failure
    // Expected counts: c.txt and d are renamed; a.txt (target taken) and gone.txt (no new name)
    // fail; same.txt is unchanged.
    const RenameRunResult result = cmdExecute_Click(engine, grid);

    // One line for every row, in row order; a row without a new name names the one it keeps.
    const QByteArray p = QFile::encodeName(dir());
    // Each line is folder, old name, new name and result, joined by " : " and ended with CRLF,
    // written as the UTF-8 bytes of the names.
    EXPECT_EQ(logBytes(), p + " : a.txt : b.txt : File already exists\r\n"
                          + p + " : c.txt : \xc3\xa9t\xc3\xa9 1.txt : Rename Successful\r\n"
                          + p + " : d : e : Rename Successful\r\n"
                          + p + " : same.txt : same.txt : Name unchanged\r\n"
                          + p + " : gone.txt : gone.txt : No new name\r\n");
    // The existing b.txt keeps its content and a.txt stays in place, so a taken name is never
    // overwritten.
    EXPECT_EQ(testfiles::readFile(dir() + "b.txt"), QByteArray("B"));
    EXPECT_EQ(testfiles::readFile(dir() + "a.txt"), QByteArray("A"));
    EXPECT_EQ(testfiles::readFile(dir() + accented), QByteArray("C"));
    EXPECT_TRUE(exists("e"));
    EXPECT_EQ(result.renamed, 2u);
    EXPECT_EQ(result.failed, 2u);
    EXPECT_EQ(result.unchanged, 1u);
    // Only the rows that carry their new names take them into "Original".
    EXPECT_EQ(originals(), (QStringList{"a.txt", accented, "e", "same.txt", "gone.txt"}));
    // Only the row that failed on an existing target keeps its preview; the renamed, unchanged and
    // nameless rows show an empty one.
    EXPECT_EQ(previews(), (QStringList{"b.txt", "", "", "", ""}));
    // Failures: no "Files Renamed", but the number of failures of all the rows, and of the rows
    // that kept their names, even without confirmations, naming the run's own file, kept with the
    // same lines.
    EXPECT_EQ(prompts(), QStringList{"2 of 5 items could not be renamed. 1 item kept its name, which the preview "
                                     "left unchanged. The rename log \""
                                     + RenameLog::datedFileName(clock.now()) + "\" shows why."});
    // Because the message names the dated file, that file is written with the same bytes as
    // "templog.log".
    EXPECT_EQ(testfiles::readFile(RenameLog::datedFileName(clock.now())), logBytes());
    EXPECT_EQ(host.captions.constLast(), QStringLiteral("Ready"));
    // The progress bar goes back to 0 once the run ends.
    EXPECT_EQ(host.progressValue(), 0.0f);
}

TEST_F(RenameRun, NeverOverwritesAndRefusesBadNames)
{
    // The 256-character case is 256 bytes in UTF-8, one over the name limit; the 255 check at the
    // end shows the boundary.
    struct Case {
        const char *name;
        QString preview;
        QString result;
    } cases[] = {
        {"existing file", "taken.txt", "File already exists"},
        {"existing folder", "sub", "File already exists"},
        {"slash", "sub/x.txt", "Bad file name or number"},
        {"dot", ".", "Bad file name or number"},
        {"dot dot", "..", "Bad file name or number"},
        {"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), "Bad file name or number"},
        {"256 bytes", QString(256, u'n'), "Bad file name or number"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty grid and no messages. file() rewrites the two files, so
        // their contents show whether anything moved.
        grid.clear();
        host.messages.clear();
        file("a.txt", "A");
        file("taken.txt", "T");
        folder("sub");
        addRow("a.txt", c.preview);
        const RenameRunResult result = cmdExecute_Click(engine, grid);
        EXPECT_EQ(result.failed, 1u);
        EXPECT_EQ(logLines(), QStringList{RenameLog::line(dir(), "a.txt", c.preview, c.result)});
        EXPECT_EQ(testfiles::readFile(dir() + "a.txt"), QByteArray("A"));
        EXPECT_EQ(testfiles::readFile(dir() + "taken.txt"), QByteArray("T"));
        // The "sub/x.txt" case must not move a.txt into the folder.
        EXPECT_TRUE(QDir(dir() + "sub").isEmpty());
        // A failed row keeps its old name in the grid.
        EXPECT_EQ(grid.row(1).Original, QStringLiteral("a.txt"));
    }
    // 255 bytes is still a name.
    grid.clear();
    addRow("a.txt", QString(255, u'n'));
    EXPECT_EQ(cmdExecute_Click(engine, grid).renamed, 1u);
    EXPECT_TRUE(exists(QString(255, u'n')));
}

TEST_F(RenameRun, Chains)
{
    // Rows run in order with no temporary names. A swap fails on both rows because each target
    // exists when its turn comes. When b moves to c first, a can then take b's name.
    struct Case {
        const char *name;
        std::vector<std::pair<const char *, const char *>> rows;  // original -> preview
        QStringList results;
        // Files as "name=content", so "b=a" means b now holds what a held.
        QStringList onDisk;  // name=content
    } cases[] = {
        {"a->b with b there", {{"a", "b"}}, {"File already exists"}, {"a=a", "b=b"}},
        {"swap", {{"a", "b"}, {"b", "a"}}, {"File already exists", "File already exists"},
         {"a=a", "b=b"}},
        {"b moves away first", {{"b", "c"}, {"a", "b"}}, {"Rename Successful", "Rename Successful"},
         {"b=a", "c=b"}},
        {"two rows, one new name", {{"a", "n"}, {"b", "n"}},
         {"Rename Successful", "File already exists"}, {"b=b", "n=a"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is removed and recreated so that each case starts from just a and b.
        QDir(dir()).removeRecursively();
        QDir().mkpath(dir());
        grid.clear();
        file("a", "a");
        file("b", "b");
        for (const auto &[from, to] : c.rows)
            addRow(from, to);
        cmdExecute_Click(engine, grid);
        QStringList results;
        for (const QString &line : logLines())
            results.append(line.section(QStringLiteral(" : "), 3));
        EXPECT_EQ(results, c.results);
        QStringList onDisk;
        for (const QString &name : QDir(dir()).entryList(QDir::Files, QDir::Name))
            onDisk.append(name + u'=' + QString::fromUtf8(testfiles::readFile(dir() + name)));
        EXPECT_EQ(onDisk, c.onDisk);
    }
}

TEST_F(RenameRun, ThousandFiles)
{
    app.ShowRenameConfirmation = 1;
    for (int i = 0; i < 1000; ++i) {
        const QString name = QStringLiteral("f%1.txt").arg(i);
        file(name, QByteArray::number(i));
        // New names are padded to four digits, e.g. 7 becomes "renamed 0007.txt".
        addRow(name, QStringLiteral("renamed %1.txt").arg(i, 4, 10, QLatin1Char('0')));
    }
    const RenameRunResult result = cmdExecute_Click(engine, grid);
    EXPECT_EQ(result.renamed, 1000u);
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1000);
    for (int i = 0; i < 1000; ++i) {
        const QString newName = QStringLiteral("renamed %1.txt").arg(i, 4, 10, QLatin1Char('0'));
        ASSERT_EQ(lines[i], RenameLog::line(dir(), QStringLiteral("f%1.txt").arg(i), newName,
                                            "Rename Successful"));
        ASSERT_EQ(testfiles::readFile(dir() + newName), QByteArray::number(i));
    }
    // Exactly 1000 files remain, so no old name is left beside a new one.
    EXPECT_EQ(QDir(dir()).entryList(QDir::Files).size(), 1000);
    EXPECT_EQ(prompts(), QStringList{"Files Renamed"});
    EXPECT_EQ(host.messages[0].title, QStringLiteral("Morvane"));
    // The progress maximum equals the number of rows.
    EXPECT_EQ(host.progressMax(), 1000.0f);
}

TEST_F(RenameRun, RowsInsideARenamedFolderFollowIt)
{
    // Rows are original, preview, whether the item is a folder, and the path relative to dir().
    struct Case {
        const char *name;
        std::vector<ItemRow> rows;
    } cases[] = {
        {"folder first", {{"dir", "dir2", true, ""}, {"f.txt", "g.txt", false, "dir/"}}},
        {"file first", {{"f.txt", "g.txt", false, "dir/"}, {"dir", "dir2", true, ""}}},
        {"nested, outer first",
         {{"dir", "dir2", true, ""}, {"sub", "sub2", true, "dir/"}, {"f.txt", "g.txt", false, "dir/sub/"}}},
        {"nested, inner first",
         {{"f.txt", "g.txt", false, "dir/sub/"}, {"sub", "sub2", true, "dir/"}, {"dir", "dir2", true, ""}}},
        {"nested, mixed",
         {{"sub", "sub2", true, "dir/"}, {"dir", "dir2", true, ""}, {"f.txt", "g.txt", false, "dir/sub/"}}},
    };
    // In every order, a row under a renamed folder must end with a Path that names the folder's
    // new place. This holds whether that row is renamed before or after its folder.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir()).removeRecursively();
        grid.clear();
        file("dir/f.txt", "F");
        file("dir/sub/f.txt", "S");
        addRows(c.rows);
        const RenameRunResult result = cmdExecute_Click(engine, grid);
        EXPECT_EQ(result.failed, 0u);
        // Every row counts as renamed, including the file rows whose folders moved.
        EXPECT_EQ(result.renamed, c.rows.size());
        EXPECT_TRUE(exists("dir2"));
        EXPECT_FALSE(exists("dir"));
        // Every row's Path + Original names its item where it is now.
        for (const PreviewRow &row : grid.rows())
            EXPECT_TRUE(QFileInfo::exists(row.Path + row.Original)) << (row.Path + row.Original).toStdString();
    }
}

TEST_F(RenameRun, ReadOnlyFolderGivesPermissionDenied)
{
    file("ro/a.txt", "A");
    file("rw/b.txt", "B");
    addRow("a.txt", "a2.txt", TextFile, "ro/");
    addRow("b.txt", "b2.txt", TextFile, "rw/");
    // Mode 0555 removes write permission on the folder, so entries in it cannot be renamed while
    // the other folder stays writable.
    ASSERT_EQ(::chmod(QFile::encodeName(dir() + "ro").constData(), 0555), 0);
    RenameRunResult result;
    {
        // Root would ignore the folder mode, so the test gives up that override for the run only.
        WithoutPermissionOverride restricted;
        if (!restricted.ok()) {
            ::chmod(QFile::encodeName(dir() + "ro").constData(), 0755);
            GTEST_SKIP() << "cannot give up the permission override of root";
        }
        result = cmdExecute_Click(engine, grid);
    }
    ::chmod(QFile::encodeName(dir() + "ro").constData(), 0755);
    EXPECT_EQ(result.failed, 1u);
    EXPECT_EQ(result.renamed, 1u);
    // The denied row fails alone; the next row is still renamed.
    EXPECT_EQ(logLines(), (QStringList{RenameLog::line(dir() + "ro/", "a.txt", "a2.txt", "Permission denied"),
                                       RenameLog::line(dir() + "rw/", "b.txt", "b2.txt", "Rename Successful")}));
    EXPECT_TRUE(exists("ro/a.txt"));
    EXPECT_TRUE(exists("rw/b2.txt"));
}

TEST_F(RenameRun, DatedCopyOfTheLog)
{
    struct Case {
        QDateTime at;
        const char *name;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 9), QTime(20, 49, 36)), "Rename_Log12_09_202608_49_36_PM.txt"},
        {QDateTime(QDate(2027, 1, 2), QTime(0, 5, 7)), "Rename_Log01_02_202712_05_07_AM.txt"},
        {QDateTime(QDate(2027, 1, 2), QTime(12, 0, 0)), "Rename_Log01_02_202712_00_00_PM.txt"},
    };
    // Keeps a dated copy of every run, including successful ones.
    app.SaveLogFile = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clock.set(c.at);
        grid.clear();
        file("a.txt");
        addRow("a.txt", "b.txt");
        cmdExecute_Click(engine, grid);
        // Removes the new name so that the next case's a.txt to b.txt rename succeeds again.
        QFile::remove(dir() + "b.txt");
        EXPECT_EQ(RenameLog::datedFileName(c.at), homeFile(QString::fromLatin1(c.name)));
        EXPECT_EQ(testfiles::readFile(homeFile(QString::fromLatin1(c.name))), logBytes());
        // Guards against the two equal checks above passing on two empty files.
        EXPECT_FALSE(logBytes().isEmpty());
    }
    // A second run in the same second leaves the first one's copy as it was and keeps its own
    // beside it, numbered.
    const QByteArray first = logBytes();
    grid.clear();
    // The clock still holds the last case's time, so this run's dated name collides and gets
    // suffix 2.
    addRow("missing.txt", "x.txt");
    cmdExecute_Click(engine, grid);
    EXPECT_EQ(testfiles::readFile(homeFile("Rename_Log01_02_202712_00_00_PM.txt")), first);
    EXPECT_EQ(RenameLog::datedFileName(cases[2].at, 2), homeFile("Rename_Log01_02_202712_00_00_PM_2.txt"));
    EXPECT_EQ(testfiles::readFile(homeFile("Rename_Log01_02_202712_00_00_PM_2.txt")), logBytes());
    EXPECT_NE(logBytes(), first);
    // Four dated files: one per case plus the numbered one.
    EXPECT_EQ(QDir(home.path()).entryList({"Rename_Log*"}).size(), 4);
}

TEST_F(RenameRun, NoDatedCopyWithoutThePreference)
{
    file("a.txt");
    addRow("a.txt", "b.txt");
    // All rows succeed and no dated copy is asked for, so no "Rename_Log" file appears.
    cmdExecute_Click(engine, grid);
    EXPECT_EQ(QDir(home.path()).entryList({"Rename_Log*"}).size(), 0);
}

TEST_F(RenameRun, EmptyGridAndStopRequest)
{
    app.ShowRenameConfirmation = app.AutoRefreshMainList = app.ShowLogAfterRename = 1;
    // Writes a previous log so that the check below shows an empty run still replaces it.
    testfiles::writeFile(homeFile("templog.log"), "old run\r\n");

    RenameRunResult result = cmdExecute_Click(engine, grid);
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(QFileInfo::exists(homeFile("templog.log")));
    EXPECT_TRUE(logBytes().isEmpty());
    EXPECT_EQ(prompts(), QStringList{"Files Renamed"});
    // Even an empty run refreshes once, with a single empty entry, and opens the log viewer.
    EXPECT_EQ(host.refreshed, QStringList{QString()});
    EXPECT_EQ(host.logsShown, 1);

    host.messages.clear();
    file("a.txt");
    addRow("a.txt", "b.txt");
    // With the flag set before the run, no row is attempted. The flag is cleared, no message is
    // shown, yet the refresh and the log viewer still follow.
    app.StopFlag = true;
    result = cmdExecute_Click(engine, grid);
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(app.StopFlag);
    EXPECT_TRUE(exists("a.txt"));
    EXPECT_EQ(grid.row(1).Original, QStringLiteral("a.txt"));
    EXPECT_EQ(grid.row(1).Preview, QStringLiteral("b.txt"));
    EXPECT_TRUE(logBytes().isEmpty());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.refreshed.size(), 2);
    EXPECT_EQ(host.logsShown, 2);
    EXPECT_EQ(host.captions.constLast(), QStringLiteral("Ready"));
}

TEST_F(RenameRun, SecondRunWithoutPreviewRenamesNothing)
{
    app.ShowRenameConfirmation = 1;
    file("a.txt");
    addRow("a.txt", "b.txt");
    cmdExecute_Click(engine, grid);
    // A success clears the row's preview and takes the new name as Original, but Previewed stays
    // true, so a second click is not refused.
    EXPECT_TRUE(engine.Previewed);
    host.messages.clear();
    const RenameRunResult again = cmdExecute_Click(engine, grid);
    // The row has no new name now: it fails as such, and the run is not told as a success.
    EXPECT_EQ(again.renamed, 0u);
    EXPECT_EQ(again.failed, 1u);
    EXPECT_EQ(logLines(), QStringList{RenameLog::line(dir(), "b.txt", "b.txt", "No new name")});
    // With no unchanged rows, the message has no sentence about kept names.
    EXPECT_EQ(prompts(), QStringList{"1 of 1 items could not be renamed. The rename log \""
                                     + RenameLog::datedFileName(clock.now()) + "\" shows why."});
    EXPECT_TRUE(exists("b.txt"));
    EXPECT_EQ(grid.row(1).Original, QStringLiteral("b.txt"));
}

TEST_F(RenameRun, LogThatCannotBeWrittenStopsTheRun)
{
    file("a.txt");
    addRow("a.txt", "b.txt");
    // The home variable points below a regular file, so "templog.log" cannot be created and the
    // run must not start.
    testfiles::writeFile(homeFile("blocker"), "not a folder");
    qputenv("VEXLO_HOME", QFile::encodeName(homeFile("blocker/home")));
    const RenameRunResult result = cmdExecute_Click(engine, grid);
    EXPECT_FALSE(result.started);
    EXPECT_TRUE(exists("a.txt"));
    // The grid is left as the preview made it.
    EXPECT_EQ(grid.row(1).Preview, QStringLiteral("b.txt"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].prompt.contains(QStringLiteral("templog.log")));
    EXPECT_TRUE(host.messages[0].prompt.contains(QStringLiteral("Path not found")));
    EXPECT_TRUE(host.messages[0].prompt.contains(QStringLiteral("Nothing was renamed")));
}

// The disk fills up while the log is written (a file-size limit): the run stops at the row whose
// line cannot be written whole. Cut in its names, that row and the rest are not renamed; cut in
// its result, that row is renamed (it was before the result was due) and the rest are not. The
// files on disk, the grid and the message say so; "Files Renamed" is not shown; "templog.log" is
// replaced only by a whole log.
TEST_F(RenameRun, FullDiskStopsTheRunAtTheRowItCannotRecord)
{
    // The first line with an empty result: the bytes a row writes before its result is known.
    // line1 is the whole first line with its CRLF.
    const QByteArray names1 = RenameLog::line(dir(), "file0.txt", "renamed_file0.txt", "").toUtf8();
    const QByteArray line1 = RenameLog::line(dir(), "file0.txt", "renamed_file0.txt", "Rename Successful").toUtf8() + "\r\n";
    const QByteArray oldLog = "the log of the run before\r\n";
    struct Case {
        const char *what;
        rlim_t limit;
        size_t renamed;
        QString stop;        // how the message tells where the run stopped
        QByteArray dated;    // the run's own file afterwards
        QByteArray templog;  // "templog.log" afterwards
        QString record;      // how the message tells where the record is
    } cases[] = {
        {"names of row 2 cut", rlim_t(line1.size() + 5), 1,
         "The run stopped before row 2, \"" + dir() + "file1.txt\": 1 of 50 items were renamed; the other 49 were not renamed.",
         line1, line1, " The record of this run is in \"%1\"."},
        {"result of row 1 cut", rlim_t(names1.size() + 3), 1,
         "The run stopped after row 1, \"" + dir() + "file0.txt\", which was renamed to \"renamed_file0.txt\": 1 of 50 "
         "items were renamed; the other 49 were not renamed.",
         names1, oldLog, " The record of this run, as far as it reached the disk, is in \"%1\"."},
        {"names of row 1 cut", rlim_t(10), 0,
         "The run stopped before row 1, \"" + dir() + "file0.txt\": 0 of 50 items were renamed; the other 50 were not renamed.",
         "", "", " The record of this run is in \"%1\"."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        grid = PreviewTable();
        host.messages.clear();
        QDir(data.path()).removeRecursively();
        QDir(home.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(data.path()) && QDir().mkpath(home.path()));
        app.ShowRenameConfirmation = 1;
        testfiles::writeFile(homeFile("templog.log"), oldLog);
        for (int i = 0; i < 50; ++i) {
            const QString name = QStringLiteral("file%1.txt").arg(i);
            file(name);
            addRow(name, QStringLiteral("renamed_") + name);
        }
        RenameRunResult result;
        {
            // The limit is scoped so that it lifts before the checks read files.
            testfiles::FileSizeLimit full(c.limit);
            result = cmdExecute_Click(engine, grid);
        }
        EXPECT_TRUE(result.logStopped);
        EXPECT_EQ(result.renamed, c.renamed);
        for (int i = 0; i < 50; ++i) {
            SCOPED_TRACE(i);
            const QString name = QStringLiteral("file%1.txt").arg(i);
            // Rows before the stop are renamed on disk and in the grid; all later rows keep their
            // names.
            const bool renamed = size_t(i) < c.renamed;
            ASSERT_EQ(exists(name), !renamed);
            ASSERT_EQ(exists("renamed_" + name), renamed);
            ASSERT_EQ(grid.row(size_t(i) + 1).Original, renamed ? "renamed_" + name : name);
        }
        const QString dated = RenameLog::datedFileName(clock.now());
        EXPECT_EQ(testfiles::readFile(dated), c.dated);
        EXPECT_EQ(logBytes(), c.templog);
        ASSERT_EQ(host.messages.size(), 1u) << prompts().join(u'|').toStdString();
        EXPECT_EQ(prompts()[0], "The rename log \"" + dated + "\" could not be written: Disk full (file size limit). "
                                    + c.stop + c.record.arg(dated));
        // The stop is shown with the critical icon, and the viewer opens the dated file with what
        // it holds.
        EXPECT_EQ(host.messages[0].buttons, msg::OKOnly | msg::Critical);
        EXPECT_EQ(host.logShown, dated);
        EXPECT_EQ(host.linesShown, c.dated);
    }
}

// The message about failed rows and the log viewer name the run's own file, kept with or without
// "Save Log File", while "templog.log" gets the same lines as after every run; when the dated name
// of the second is taken, the run's file is the numbered one it created.
TEST_F(RenameRun, FailureMessageNamesTheRunsOwnFile)
{
    struct Case {
        const char *what;
        int saveLogFile;
        bool nameTaken;
    } cases[] = {
        {"no dated copy", 0, false},
        {"dated copy kept", 1, false},
        {"dated name taken", 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        grid = PreviewTable();
        host.messages.clear();
        QDir(data.path()).removeRecursively();
        QDir(home.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(data.path()) && QDir().mkpath(home.path()));
        app.SaveLogFile = c.saveLogFile;
        // The viewer is turned off, yet the check on logShown below shows that a failure still
        // opens the dated file.
        app.ShowLogAfterRename = 0;
        const QByteArray other = "another run's log\r\n";
        if (c.nameTaken)
            testfiles::writeFile(RenameLog::datedFileName(clock.now()), other);
        file("a.txt");
        file("taken.txt");
        addRow("a.txt", "taken.txt");
        addRow("gone.txt", "b.txt");
        file("c.txt");
        // Two failures: the target "taken.txt" exists and "gone.txt" is not there. "c.txt" is
        // renamed.
        addRow("c.txt", "d.txt");
        const RenameRunResult result = cmdExecute_Click(engine, grid);
        EXPECT_EQ(result.failed, 2u);
        const QString named = RenameLog::datedFileName(clock.now(), c.nameTaken ? 2 : 1);
        ASSERT_EQ(prompts().size(), 1);
        EXPECT_EQ(prompts().constLast(),
                  "2 of 3 items could not be renamed. The rename log \"" + named + "\" shows why.");
        EXPECT_EQ(host.logShown, named);
        // The file named holds this run's lines, the rows that failed with their reasons.
        const QByteArray lines = testfiles::readFile(named);
        EXPECT_EQ(lines, logBytes());
        EXPECT_EQ(host.linesShown, lines);
        EXPECT_TRUE(lines.startsWith(QFile::encodeName(dir()) + " : a.txt : taken.txt : File already exists\r\n"))
            << lines.toStdString();
        if (c.nameTaken) {
            EXPECT_EQ(testfiles::readFile(RenameLog::datedFileName(clock.now())), other);
        }
    }
}

// A name that is not UTF-8 (its byte kept as U+DCFF) is renamed byte for byte, and the file
// named with U+FFFD beside it is left alone.
TEST_F(RenameRun, NamesThatAreNotUtf8AreRenamedByteForByte)
{
    const QByteArray folder = QFile::encodeName(dir());
    for (const char *name : {"n\xFF.txt", "n\xEF\xBF\xBD.txt"}) {
        // Each file's content is its own name bytes, so reading a file tells which one it was.
        testfiles::writeRawFile(folder + name, name);
    }
    addRow(QStringLiteral("n") + QChar(char16_t(0xDCFF)) + QStringLiteral(".txt"), QStringLiteral("renamed.txt"));
    const RenameRunResult result = cmdExecute_Click(engine, grid);
    EXPECT_EQ(result.renamed, 1u);
    EXPECT_EQ(testfiles::readFile(dir() + "renamed.txt"), QByteArray("n\xFF.txt"));
    EXPECT_EQ(testfiles::readFile(dir() + QStringLiteral("n\uFFFD.txt")), QByteArray("n\xEF\xBF\xBD.txt"));
    struct stat st;
    // The raw name is gone from the folder, so the rename moved that exact entry.
    EXPECT_NE(::lstat((folder + "n\xFF.txt").constData(), &st), 0);
}

TEST_F(RenameRun, TypeTextDecidesFileOrFolder)
{
    folder("d1");
    folder("d2");
    // The lower-case type text is not taken as a folder, so the row is handled as a file and fails
    // with "File not found".
    addRow("d1", "e1", QStringLiteral("file folder"));
    addRow("d2", "e2", FileFolder);
    cmdExecute_Click(engine, grid);
    EXPECT_EQ(logLines(), (QStringList{RenameLog::line(dir(), "d1", "e1", "File not found"),
                                       RenameLog::line(dir(), "d2", "e2", "Rename Successful")}));
}

TEST_F(RenameRun, NormalisesAttributesFirst)
{
    app.AutoNormalizeAttributes = 1;
    file("a.txt");
    file("keep.txt");
    const QByteArray a = QFile::encodeName(dir() + "a.txt");
    const QByteArray keep = QFile::encodeName(dir() + "keep.txt");
    ASSERT_EQ(::chmod(a.constData(), 0444), 0);
    ASSERT_EQ(::chmod(keep.constData(), 0444), 0);
    // keep.txt has no row, so it shows that only rows' items get write permission back.
    addRow("a.txt", "b.txt");
    cmdExecute_Click(engine, grid);
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(dir() + "b.txt").constData(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    ASSERT_EQ(::stat(keep.constData(), &st), 0);
    EXPECT_FALSE(st.st_mode & S_IWUSR);
    EXPECT_TRUE(host.captions.contains(QStringLiteral("Changing Attributes...")));
}

// A link's row leaves its target as it was: the link is the item, not what it points to.
TEST_F(RenameRun, NormalisingAttributesNeverFollowsALink)
{
    app.AutoNormalizeAttributes = 1;
    file("target.txt");
    const QByteArray target = QFile::encodeName(dir() + "target.txt");
    ASSERT_EQ(::chmod(target.constData(), 0444), 0);
    // The link is relative, so it resolves inside dir().
    ASSERT_EQ(::symlink("target.txt", QFile::encodeName(dir() + "link.txt").constData()), 0);
    addRow("link.txt", "renamed.txt");
    cmdExecute_Click(engine, grid);
    struct stat st{};
    // lstat shows the renamed entry is still the link itself.
    ASSERT_EQ(::lstat(QFile::encodeName(dir() + "renamed.txt").constData(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(target.constData(), &st), 0);
    EXPECT_FALSE(st.st_mode & S_IWUSR) << "the target stays read-only";
}

TEST_F(RenameRun, RefreshGetsTheFilesThatExist)
{
    app.AutoRefreshMainList = 1;
    file("a.txt");
    file("c.txt");
    folder("d");
    addRow("a.txt", "b.txt");
    addRow("missing.txt", "m.txt");  // fails: comes back under its old name only if it exists
    addRow("c.txt", "");              // not renamed: comes back as it is
    addRow("d", "e", FileFolder);     // folders are not files
    cmdExecute_Click(engine, grid);
    // One refresh call with the full paths of existing files, joined by '|': the renamed b.txt and
    // the untouched c.txt. The missing row and the folder are left out.
    EXPECT_EQ(host.refreshed, QStringList{dir() + "b.txt|" + dir() + "c.txt"});
    EXPECT_TRUE(host.captions.contains(QStringLiteral("Refreshing Main File View...")));
    EXPECT_EQ(host.captions.constLast(), QStringLiteral("Ready"));
}

// "." and ".." are a folder's own entries, never items; an item that is not there fails even
// when its name would stay; no name is cut down to its bare extension. Each is that row's error
// in the log, the row keeps its names, and the other rows go on.
TEST_F(RenameRun, RowsThatAreNoItemsFailForThemselves)
{
    struct Case {
        const char *name;
        QString original;
        QString preview;
        QString type;
        QString result;
    } cases[] = {
        {"dot", ".", "x", FileFolder, "'.' and '..' cannot be renamed"},
        {"dot dot", "..", "x", FileFolder, "'.' and '..' cannot be renamed"},
        {"dot with its name unchanged", ".", ".", FileFolder, "'.' and '..' cannot be renamed"},
        {"dot with no new name", "..", "", FileFolder, "'.' and '..' cannot be renamed"},
        {"missing, name unchanged", "gone.txt", "gone.txt", TextFile, "File not found"},
        {"missing, new name", "gone.txt", "new.txt", TextFile, "File not found"},
        {"bare extension", "abc.txt", ".txt", TextFile, "empty name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        grid.clear();
        host.messages.clear();
        QDir(dir()).removeRecursively();
        folder("");
        file("abc.txt", "A");
        file("b.txt", "B");
        addRow(c.original, c.preview, c.type);
        // A second row that always succeeds shows that the failing row does not stop the run.
        addRow("b.txt", "c.txt");
        const RenameRunResult result = cmdExecute_Click(engine, grid);
        EXPECT_EQ(result.failed, 1u);
        EXPECT_EQ(result.renamed, 1u);
        // (A row without a new name names the one it keeps.)
        const QString logged = c.preview.isEmpty() ? c.original : c.preview;
        EXPECT_EQ(logLines(), (QStringList{RenameLog::line(dir(), c.original, logged, c.result),
                                           RenameLog::line(dir(), "b.txt", "c.txt", RenameLog::successText())}));
        EXPECT_EQ(grid.row(1).Original, c.original);
        EXPECT_EQ(grid.row(1).Preview, c.preview);
        // The failed row's preview cell gets the Duplicate colour.
        EXPECT_EQ(grid.CellBackColor(1, ColPreview), cellcolor::Duplicate);
        EXPECT_EQ(testfiles::readFile(dir() + "abc.txt"), QByteArray("A"));
        EXPECT_EQ(testfiles::readFile(dir() + "c.txt"), QByteArray("B"));
        // Hidden entries are listed too, so a stray file such as ".txt" would show.
        EXPECT_EQ(QDir(dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  (QStringList{"abc.txt", "c.txt"}));
        // The data folder is still in place after the rows that name "." and "..".
        EXPECT_TRUE(QDir(data.path()).exists());
    }

    // A name that had no base name before may keep it so: a hidden file's new extension.
    grid.clear();
    file(".hidden", "H");
    // ".hidden" has no base name before the dot, so a new name of the same form is accepted.
    addRow(".hidden", ".hidden2");
    EXPECT_EQ(cmdExecute_Click(engine, grid).renamed, 1u);
    EXPECT_EQ(testfiles::readFile(dir() + ".hidden2"), QByteArray("H"));
}

// An item given again by a later row (the same path, "dir/./" for "dir/", or under its folder's
// new name) is renamed once; the later row is logged as a duplicate of the row that renamed it.
// An item that no row renamed stays "File not found".
TEST_F(RenameRun, ADuplicateItemIsRenamedOnceAndLoggedAsSuch)
{
    // The result text a later row must log when it names the item row 1 renamed.
    const char *duplicate = "Duplicate: the same item as row 1, which renamed it already";
    struct Case {
        const char *name;
        std::vector<ItemRow> rows;
        QStringList left;  // what "dir" holds afterwards
    } cases[] = {
        {"the same path", {{"f.txt", "g.txt", false, "dir/", nullptr}, {"f.txt", "h.txt", false, "dir/", duplicate}},
         {"g.txt"}},
        {"through dir/./", {{"f.txt", "g.txt", false, "dir/", nullptr}, {"f.txt", "f.txt", false, "dir/./", duplicate}},
         {"g.txt"}},
        {"its folder renamed between",
         {{"f.txt", "g.txt", false, "dir/", nullptr}, {"dir", "dir2", true, "", nullptr},
          {"f.txt", "h.txt", false, "dir/./", duplicate}, {"gone.txt", "x.txt", false, "dir/", "File not found"}},
         {"g.txt"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir()).removeRecursively();
        grid.clear();
        file("dir/f.txt", "F");
        addRows(c.rows);
        const RenameRunResult result = cmdExecute_Click(engine, grid);
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const ItemRow &r = c.rows[i];
            // A row gets the Duplicate colour exactly when it is expected to fail.
            EXPECT_EQ(grid.CellBackColor(i + 1, ColPreview) == cellcolor::Duplicate, r.result != nullptr) << i + 1;
        }
        const QStringList lines = logLines();
        ASSERT_EQ(lines.size(), qsizetype(c.rows.size()));
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const ItemRow &r = c.rows[i];
            const QString tail = r.result ? QString::fromUtf8(r.result) : RenameLog::successText();
            EXPECT_TRUE(lines[qsizetype(i)].endsWith(tail)) << lines[qsizetype(i)].toStdString();
        }
        // In the third case the folder has moved to "dir2".
        const QString folderNow = exists("dir2") ? QStringLiteral("dir2") : QStringLiteral("dir");
        EXPECT_EQ(QDir(dir() + folderNow).entryList(QDir::Files), c.left);
        EXPECT_EQ(testfiles::readFile(dir() + folderNow + "/g.txt"), QByteArray("F"));
        // Each case has at least one row that fails.
        EXPECT_GE(result.failed, 1u);
    }
}

// Characters outside the basic plane through the whole way: preview, rename on disk, log. The
// names on disk are the characters' own four UTF-8 bytes, never "?".
TEST_F(RenameRun, WholeCharactersFromPreviewToDiskAndLog)
{
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QByteArray smileBytes("\xF0\x9F\x98\x80");
    file(smile + "b.txt", "1");
    file("a" + smile + smile + "c.txt", "2");
    addRow(smile + "b.txt", QString());
    addRow("a" + smile + smile + "c.txt", QString());
    RenameSettings settings;
    // Only the Insert and Length steps are active. Insert puts "X" at position 2, counting whole
    // characters. Length keeps the first 3 characters and pads at the end with the four-byte
    // character.
    settings.checkOnly({QStringLiteral("Insert"), QStringLiteral("Length")});
    settings.InsertMode = 0;
    settings.InsertPosition = QStringLiteral("2");
    settings.InsertSource = QStringLiteral("X");
    settings.LengthTarget = QStringLiteral("3");
    settings.LengthTakeMode = LengthTakeOption::Beginning;
    settings.LengthPadMode = LengthPadOption::End;
    settings.LengthPadEndChar = smile;
    GeneratePreview(engine, settings, grid);
    ASSERT_TRUE(engine.Previewed);
    // Trace: the character then "b" becomes character, X, b, which is already 3 long. "a", two
    // characters, "c" becomes "aX" plus both characters plus "c", and keeping 3 leaves "aX" and
    // one character. The character counts as one, not two UTF-16 units.
    EXPECT_EQ(previews(), (QStringList{smile + "Xb.txt", "aX" + smile + ".txt"}));

    const RenameRunResult result = cmdExecute_Click(engine, grid);
    EXPECT_EQ(result.renamed, 2u);
    EXPECT_EQ(result.failed, 0u);
    QStringList onDisk = QDir(dir()).entryList(QDir::Files);
    onDisk.sort();
    EXPECT_EQ(onDisk, (QStringList{"aX" + smile + ".txt", smile + "Xb.txt"}));
    EXPECT_EQ(testfiles::readFile(dir() + smile + "Xb.txt"), QByteArray("1"));
    const QByteArray p = QFile::encodeName(dir());
    EXPECT_EQ(logBytes(), p + " : " + smileBytes + "b.txt : " + smileBytes + "Xb.txt : Rename Successful\r\n" + p
                              + " : a" + smileBytes + smileBytes + "c.txt : aX" + smileBytes
                              + ".txt : Rename Successful\r\n");
    // No character was replaced by '?' on the way to the log.
    EXPECT_FALSE(logBytes().contains('?'));
}

// The colour "&Rename Now!" gives a failed row belongs to the names that failed: the next
// preview takes it away (validation off, so nothing else repaints the cell).
TEST_F(RenameRun, TheFailureColourLastsUntilTheNextPreview)
{
    // With validation off, only the next preview can repaint the failed cell.
    app.AutoValidateNames = 0;
    file("a.txt", "A");
    file("taken.txt", "T");
    file("b.txt", "B");
    addRow("a.txt", "taken.txt");
    addRow("b.txt", "x_b.txt");
    const RenameRunResult result = cmdExecute_Click(engine, grid);
    ASSERT_EQ(result.failed, 1u);
    EXPECT_EQ(grid.CellBackColor(1, ColPreview), cellcolor::Duplicate);
    // The row that was renamed keeps the plain colour.
    EXPECT_EQ(grid.CellBackColor(2, ColPreview), cellcolor::White);

    RenameSettings settings;
    settings.checkOnly({QStringLiteral("Prefix")});
    settings.PrefixSource = QStringLiteral("y_");
    // Row 1 failed and still has "a.txt" as Original, so the new preview is built from it.
    cmdPreview_Click(engine, settings, grid);
    ASSERT_TRUE(engine.Previewed);
    EXPECT_EQ(grid.row(1).Preview, QStringLiteral("y_a.txt"));
    EXPECT_EQ(grid.CellBackColor(1, ColPreview), cellcolor::White);
    EXPECT_EQ(grid.CellBackColor(2, ColPreview), cellcolor::White);
}

TEST_F(RenameRun, ANameThatOnlyChangesLetterCaseIsRenamed)
{
    file("a.txt", "A");
    file("Readme.TXT", "R");
    folder("photos");
    file("photos/inside.jpg", "I");
    // Two names that differ in case only are two files here: neither replaces the other.
    file("b.txt", "b");
    file("B.txt", "B");
    addRow("a.txt", "A.txt");
    addRow("Readme.TXT", "README.txt");
    addRow("photos", "Photos", FileFolder);
    // B.txt already exists as a separate file here, so this case-only rename fails as a taken
    // name.
    addRow("b.txt", "B.txt");
    const RenameRunResult result = cmdExecute_Click(engine, grid);

    EXPECT_EQ(result.renamed, 3u);
    EXPECT_EQ(result.failed, 1u);
    EXPECT_EQ(logLines(), (QStringList{RenameLog::line(dir(), "a.txt", "A.txt", "Rename Successful"),
                                       RenameLog::line(dir(), "Readme.TXT", "README.txt", "Rename Successful"),
                                       RenameLog::line(dir(), "photos", "Photos", "Rename Successful"),
                                       RenameLog::line(dir(), "b.txt", "B.txt", "File already exists")}));
    EXPECT_EQ(QDir(dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"A.txt", "B.txt", "Photos", "README.txt", "b.txt"}));
    EXPECT_EQ(testfiles::readFile(dir() + "A.txt"), QByteArray("A"));
    EXPECT_EQ(testfiles::readFile(dir() + "README.txt"), QByteArray("R"));
    EXPECT_EQ(testfiles::readFile(dir() + "Photos/inside.jpg"), QByteArray("I"));
    EXPECT_EQ(testfiles::readFile(dir() + "b.txt"), QByteArray("b"));
    EXPECT_EQ(testfiles::readFile(dir() + "B.txt"), QByteArray("B"));
    // Rows that succeeded take their new names as Original, case included; the failed row keeps
    // "b.txt".
    EXPECT_EQ(originals(), (QStringList{"A.txt", "README.txt", "Photos", "b.txt"}));
}
