// The rename log viewer: one row per log line, failed results in red, columns a quarter wide.
#include "Grid.h"
#include "LogLine.h"
#include "PathCodec.h"
#include "RenameLog.h"
#include "TestFiles.h"
#include "frmLog.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <random>
#include <gtest/gtest.h>

using renamewin::frmLog;

namespace {

QStringList row(const Grid &grid, size_t r)
{
    return {grid.CellText(r, 1), grid.CellText(r, 2), grid.CellText(r, 3), grid.CellText(r, 4)};
}

} // namespace

TEST(LogViewer, RowsAndColoursOfTheLog)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("templog.log");
    // (Text that is no line of a run comes first: after a line of the run, it would be read as
    // part of a folder's name, which may hold CR LF.)
    testfiles::writeFile(log, "no separator\r\n"
                              "\r\n"
                              "/p/ : a.txt : a1.txt : Rename Successful\r\n"
                              "/p/ : b.txt : c.txt : File already exists\r\n"
                              "/p/ : c.txt : c1.txt : rename successful\r\n"
                              "/p/ : one : two : three : Rename Successful\r\n"
                              "/p/ : d.txt : d1.txt : Rename Successful\n");
    frmLog viewer(nullptr, log);
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Rename Log - Morvane"));
    ASSERT_EQ(viewer.GridLog->Columns(), 4);
    const char *headers[] = {"Path", "Original Name", "Modified Name", "Result"};
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(viewer.GridLog->ColumnKey(c), QString::number(c));
        EXPECT_EQ(viewer.GridLog->ColumnHeader(c), QLatin1String(headers[c - 1]));
    }
    ASSERT_EQ(viewer.GridLog->Rows(), 7u);
    EXPECT_EQ(row(*viewer.GridLog, 1), QStringList({"no separator", "", "", ""}));
    EXPECT_EQ(row(*viewer.GridLog, 2), QStringList({"", "", "", ""}));
    EXPECT_EQ(row(*viewer.GridLog, 3), QStringList({"/p/", "a.txt", "a1.txt", "Rename Successful"}));
    EXPECT_EQ(row(*viewer.GridLog, 4), QStringList({"/p/", "b.txt", "c.txt", "File already exists"}));
    EXPECT_EQ(row(*viewer.GridLog, 6), QStringList({"/p/", "one : two", "three", "Rename Successful"}));
    const bool red[] = {true, true, false, true, true, false, false};
    for (size_t r = 1; r <= 7; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(viewer.GridLog->CellBackColor(r, 4), red[r - 1] ? 255 : -1);
        // (The names of row 6 divide in two ways: "one" and "two : three" too.)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(viewer.GridLog->CellBackColor(r, c), r == 6 && c > 1 ? 0x80FFFF : -1);
    }

    // The log of the next run replaces the rows when the viewer is shown again.
    testfiles::writeFile(log, "/q/ : x : y : Permission denied\r\n");
    viewer.Reload(log);
    ASSERT_EQ(viewer.GridLog->Rows(), 1u);
    EXPECT_EQ(viewer.GridLog->CellBackColor(1, 4), 255);
}

TEST(LogViewer, AnEmptyOrMissingLogShowsNoRows)
{
    QTemporaryDir dir;
    frmLog missing(nullptr, dir.filePath("templog.log"));
    EXPECT_EQ(missing.GridLog->Rows(), 0u);
    EXPECT_EQ(missing.GridLog->Columns(), 4);
    testfiles::writeFile(dir.filePath("empty.log"), "");
    frmLog empty(nullptr, dir.filePath("empty.log"));
    EXPECT_EQ(empty.GridLog->Rows(), 0u);
}

TEST(LogViewer, ColumnsStayAQuarterOfTheGrid)
{
    QTemporaryDir dir;
    frmLog viewer(nullptr, dir.filePath("templog.log"));
    viewer.show();
    EXPECT_EQ(viewer.size(), QSize(709, 400));
    for (int width : {709, 1000, 481}) {
        SCOPED_TRACE(width);
        viewer.resize(width, 300);
        // The grid is scaled with the window in whole percentages.
        EXPECT_NEAR(viewer.GridLog->width(), width, 709 / 100 + 1);
        const int quarter = int(std::lround(viewer.GridLog->InnerWidth() / 4.0));
        for (int c = 1; c <= 3; ++c)
            EXPECT_NEAR(viewer.GridLog->ColumnWidth(c), quarter, 1) << c;
        EXPECT_GE(viewer.GridLog->ColumnWidth(4), quarter - 4);
    }
}

// The run's own log file of a run that was killed: every row it holds is shown, the row the run
// was at (names without a result) as not renamed.
TEST(LogViewer, ALogWhoseRunDidNotFinish)
{
    QTemporaryDir dir;
    const QString dated = dir.filePath("Rename_Log12_09_202608_49_36_PM.txt");
    qputenv("VEXLO_HOME", QFile::encodeName(dir.path()));
    {
        engine::RenameLog log(QDateTime(QDate(2026, 12, 9), QTime(20, 49, 36)), dir.filePath("templog.log"));
        const vb::Status opened = log.open();
        qunsetenv("VEXLO_HOME");
        ASSERT_TRUE(opened);
        ASSERT_EQ(log.runFile(), dated);
        log.begin("/p/", "a.txt", "b.txt");
        log.write("/p/", "a.txt", "b.txt", engine::RenameLog::successText());
        log.write("/p/", "c.txt", "d.txt", QStringLiteral("File not found"));
        log.begin("/p/", "e.txt", "f.txt");
    }  // the run ends here, never closing its log
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("templog.log")));
    frmLog viewer(nullptr, dated);
    ASSERT_EQ(viewer.GridLog->Rows(), 3u);
    EXPECT_EQ(row(*viewer.GridLog, 1), QStringList({"/p/", "a.txt", "b.txt", "Rename Successful"}));
    EXPECT_EQ(row(*viewer.GridLog, 2), QStringList({"/p/", "c.txt", "d.txt", "File not found"}));
    EXPECT_EQ(row(*viewer.GridLog, 3), QStringList({"/p/", "e.txt", "f.txt", ""}));
    EXPECT_EQ(viewer.GridLog->CellBackColor(1, 4), -1);
    EXPECT_EQ(viewer.GridLog->CellBackColor(2, 4), 255);
    EXPECT_EQ(viewer.GridLog->CellBackColor(3, 4), 255);
}

// A name on Linux may hold a line feed or a carriage return: its row stays one row with the names
// whole, shown from the run's file while the run goes (its unfinished row too) and from the
// record of the finished run.
TEST(LogViewer, NamesWithLineBreaksStayInTheirRow)
{
    QTemporaryDir dir;
    qputenv("VEXLO_HOME", QFile::encodeName(dir.path()));
    engine::RenameLog log(QDateTime(QDate(2026, 12, 9), QTime(20, 49, 36)), dir.filePath("templog.log"));
    const vb::Status opened = log.open();
    qunsetenv("VEXLO_HOME");
    ASSERT_TRUE(opened);
    const QStringList rows[] = {
        {"/p/", "line\nbreak.txt", "001LINE\nBREAK.txt", "Rename Successful"},
        {"/p/", "carriage\rreturn.txt", "c.txt", "Rename Successful"},
        {"/p/", "trailing\n", "x\r", "File not found"},
        {"/p/", "plain.txt", "plain1.txt", "Rename Successful"},
    };
    for (const QStringList &r : rows) {
        log.begin(r[0], r[1], r[2]);
        log.write(r[0], r[1], r[2], r[3]);
    }
    const auto expectRows = [&](const frmLog &viewer) {
        for (size_t r = 1; r <= 4; ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(row(*viewer.GridLog, r), rows[r - 1]);
            EXPECT_EQ(viewer.GridLog->CellBackColor(r, 4), r == 3 ? 255 : -1);
        }
    };

    log.begin("/p/", "killed\nhere.txt", "k.txt");
    frmLog whileRunning(nullptr, log.runFile());
    ASSERT_EQ(whileRunning.GridLog->Rows(), 5u);
    expectRows(whileRunning);
    EXPECT_EQ(row(*whileRunning.GridLog, 5), QStringList({"/p/", "killed\nhere.txt", "k.txt", ""}));

    log.write("/p/", "killed\nhere.txt", "k.txt", QStringLiteral("Rename Successful"));
    ASSERT_TRUE(log.close(true));
    frmLog finished(nullptr, QString(), frmLog::Contents::Nothing);
    finished.ShowRun(log);
    ASSERT_EQ(finished.GridLog->Rows(), 5u);
    expectRows(finished);
}

// A record whose first row is still unfinished holds no CR LF yet: the names of that row stay in
// it whatever line feeds and carriage returns they hold, whether the run was killed in that row
// or the viewer is opened while the run is in it; a finished record shows the same names whole,
// and a record written by hand with line feeds (its last line without one) keeps its rows.
TEST(LogViewer, AnUnfinishedFirstRowKeepsTheLineBreaksOfItsNames)
{
    enum class Run { Finished, Killed, Running };
    const struct {
        const char *what;
        Run run;
        QStringList names;  ///< folder, old and new name of the first row
    } cases[] = {
        {"a finished record", Run::Finished, {"/p/", "line\nfeed.txt", "carriage\rreturn.txt"}},
        {"killed in its first row, a line feed", Run::Killed, {"/p/", "line\nfeed.txt", "LINE\nFEED.txt"}},
        {"killed in its first row, a carriage return", Run::Killed, {"/p/", "carriage\rreturn.txt", "c.txt"}},
        {"killed in its first row, both", Run::Killed, {"/p\n/", "a\nb\rc\n", "\rd\n\re"}},
        {"opened while the run is in its first row", Run::Running, {"/p/", "x\ny\n", "z\r"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        qputenv("VEXLO_HOME", QFile::encodeName(dir.path()));
        auto log = std::make_unique<engine::RenameLog>(QDateTime(QDate(2026, 12, 9), QTime(20, 49, 36)),
                                                       dir.filePath("templog.log"));
        const vb::Status opened = log->open();
        qunsetenv("VEXLO_HOME");
        ASSERT_TRUE(opened);
        const QString runFile = log->runFile();
        const QStringList &n = c.names;
        ASSERT_TRUE(log->begin(n[0], n[1], n[2]));
        QStringList expected = n + QStringList{QString()};
        if (c.run == Run::Finished) {
            ASSERT_TRUE(log->write(n[0], n[1], n[2], engine::RenameLog::successText()));
            ASSERT_TRUE(log->close(true));
            expected.last() = engine::RenameLog::successText();
            frmLog shown(nullptr, QString(), frmLog::Contents::Nothing);
            shown.ShowRun(*log);
            ASSERT_EQ(shown.GridLog->Rows(), 1u);
            EXPECT_EQ(row(*shown.GridLog, 1), expected);
        }
        if (c.run == Run::Killed)
            log.reset();  // (the run's file is never closed by the run)
        frmLog viewer(nullptr, runFile);
        ASSERT_EQ(viewer.GridLog->Rows(), 1u);
        EXPECT_EQ(row(*viewer.GridLog, 1), expected);
        EXPECT_EQ(viewer.GridLog->CellBackColor(1, 4), c.run == Run::Finished ? -1 : 255);
    }

    QTemporaryDir dir;
    const QString byHand = dir.filePath("byhand.log");
    testfiles::writeFile(byHand, "/p/ : a : b : Rename Successful\n/p/ : c : d : File not found");
    frmLog viewer(nullptr, byHand);
    ASSERT_EQ(viewer.GridLog->Rows(), 2u);
    EXPECT_EQ(row(*viewer.GridLog, 2), QStringList({"/p/", "c", "d", "File not found"}));
}

// The run's own records of names and folders that hold " : ", ": ", " :", CR LF (in a folder, right
// after text that reads as a whole line too) or bytes that are not UTF-8, of failures (one naming
// where the item was left) and of the row a killed run was at: each record is one row with the
// fields the run wrote. Names that the record lets divide in more than one way show the likeliest
// division, both names in light yellow; failures have their result in red.
TEST(LogViewer, RecordsOfNamesHoldingSeparatorsOrLineEnds)
{
    QTemporaryDir dir;
    qputenv("VEXLO_HOME", QFile::encodeName(dir.path()));
    engine::RenameLog log(QDateTime(QDate(2026, 12, 9), QTime(20, 49, 36)), dir.filePath("templog.log"));
    const vb::Status opened = log.open();
    qunsetenv("VEXLO_HOME");
    ASSERT_TRUE(opened);
    const QString notUtf8 = pathcodec::decode("\xff\xfe.txt");
    const struct {
        QStringList fields;
        bool uncertain;
    } rows[] = {
        {{"/p/", "tail :", "X_tail :", "Rename Successful"}, true},
        {{"/p/", "a: b.txt", "X_a: b.txt", "Rename Successful"}, false},
        {{"/p/", ": lead", "X_: lead", "Rename Successful"}, false},
        {{"/p/evil\r\n/q/other/", "a.txt", "X_a.txt", "Rename Successful"}, false},
        {{"/p/x : y/ : z/", "a.txt", "b.txt", "Rename Successful"}, false},
        {{"/p/", "cr\r\nlf.txt", "X_cr\r\nlf.txt", "Rename Successful"}, false},
        {{"/p/", "\r\nx", "y", "Rename Successful"}, false},
        {{"/p/", notUtf8, "X_" + notUtf8, "Rename Successful"}, false},
        {{"/p/", "a", "b :", "File already exists"}, false},
        {{"/p/", "c", "d", "Path/File access error"}, false},
        {{"/p/", "p : q", "X_p : q", "Rename Successful"}, true},
        // Folders whose name holds CR LF right after text that reads as a whole line, then pieces
        // that are no line, then what reads as a line in another folder: one row, uncertain.
        {{"/p/ : a : b : \r\n\r\n/q/other/", "X.txt", "X_v.txt", "Rename Successful"}, true},
        {{"/p/ : r : s : Rename Successful\r\nplain\r\n\r\n/q/", "a.txt", "b.txt", "File already exists"}, true},
        // A result that names where the item was left, a name holding separators.
        {{"/p/", "a : b", "X_a : b",
          "Permission denied; the item could not take its old name back either and is now named \"a : b.renaming-Q1w2e3\"."},
         false},
    };
    for (const auto &r : rows) {
        ASSERT_TRUE(log.begin(r.fields[0], r.fields[1], r.fields[2]));
        ASSERT_TRUE(log.write(r.fields[0], r.fields[1], r.fields[2], r.fields[3]));
    }
    // The run is killed in its last row, a name of which holds CR LF.
    ASSERT_TRUE(log.begin("/p/", "killed\r\nhere.txt", "k.txt"));
    frmLog viewer(nullptr, log.runFile());
    const size_t count = std::size(rows);
    ASSERT_EQ(viewer.GridLog->Rows(), count + 1);
    for (size_t r = 1; r <= count; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(row(*viewer.GridLog, r), rows[r - 1].fields);
        EXPECT_EQ(viewer.GridLog->CellBackColor(r, 4), rows[r - 1].fields[3] == "Rename Successful" ? -1 : 255);
        for (int c = 2; c <= 3; ++c)
            EXPECT_EQ(viewer.GridLog->CellBackColor(r, c), rows[r - 1].uncertain ? 0x80FFFF : -1);
    }
    EXPECT_EQ(row(*viewer.GridLog, count + 1), QStringList({"/p/", "killed\r\nhere.txt", "k.txt", ""}));
    EXPECT_EQ(viewer.GridLog->CellBackColor(count + 1, 4), 255);
}

// Records of names and folders drawn at random from characters the reading has to tell apart
// (" ", ":", CR, LF, a byte that is not UTF-8; folders whose CR LF follows text that reads as a
// whole line), some rows failed and the last one unfinished, for a few fixed seeds: the viewer shows one row per record, each with the fields written, or with the
// names marked uncertain and the same text divided otherwise.
TEST(LogViewer, RandomNamesShowAsWrittenOrMarkedUncertain)
{
    for (const unsigned seed : {3u, 17u, 29u, 43u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto draw = [&](int most) {
            static const char alphabet[] = {'a', 'b', ' ', ':', '\r', '\n', '\xff', '.', ' ', ':'};
            QByteArray name;
            const int length = std::uniform_int_distribution<int>(1, most)(random);
            for (int i = 0; i < length; ++i)
                name += alphabet[std::uniform_int_distribution<size_t>(0, sizeof alphabet - 1)(random)];
            return pathcodec::decode(name);
        };
        QTemporaryDir dir;
        qputenv("VEXLO_HOME", QFile::encodeName(dir.path()));
        engine::RenameLog log(QDateTime(QDate(2026, 12, 9), QTime(20, 49, 36)), dir.filePath("templog.log"));
        const vb::Status opened = log.open();
        qunsetenv("VEXLO_HOME");
        ASSERT_TRUE(opened);
        std::vector<QStringList> written;
        const QStringList results = {engine::RenameLog::successText(), QStringLiteral("File already exists"),
                                     QStringLiteral("Path/File access error"), QStringLiteral("Permission denied")};
        // Some folders hold CR LF right after text that reads as a whole line, then pieces that
        // are no line, then a path: drawn from a generator of their own, so the rest stays as it was.
        std::mt19937 echoRandom(seed + 1000);
        const auto echoFolder = [&] {
            const auto part = [&] {
                QString text;
                for (int n = std::uniform_int_distribution<int>(1, 3)(echoRandom); n > 0; --n)
                    text += QStringLiteral("ab: \r\n")[std::uniform_int_distribution<int>(0, 5)(echoRandom)];
                return text;
            };
            QString folder = "/p/ : " + part() + " : " + part() + " : ";
            if (std::uniform_int_distribution<int>(0, 1)(echoRandom))
                folder += engine::RenameLog::successText();
            folder += QStringLiteral("\r\n");
            // (With none, only the folders on disk could tell the record from two.)
            for (int n = std::uniform_int_distribution<int>(1, 2)(echoRandom); n > 0; --n)
                folder += (std::uniform_int_distribution<int>(0, 1)(echoRandom) ? QStringLiteral("plain") : QString()) + QStringLiteral("\r\n");
            return folder + QStringLiteral("/q/");
        };
        for (int i = 0; i < 40; ++i) {
            QString folder = QStringLiteral("/p/") + (i % 3 ? draw(5) + u'/' : QString());
            if (i % 10 == 7)
                folder = echoFolder();
            const QString result = results[std::uniform_int_distribution<qsizetype>(0, results.size() - 1)(random)];
            written.push_back({folder, draw(6), draw(6), i == 39 ? QString() : result});
            ASSERT_TRUE(log.begin(folder, written.back()[1], written.back()[2]));
            if (i < 39) {
                ASSERT_TRUE(log.write(folder, written.back()[1], written.back()[2], result));
            }
        }
        frmLog viewer(nullptr, log.runFile());
        ASSERT_EQ(viewer.GridLog->Rows(), written.size());
        int uncertain = 0;
        for (size_t r = 1; r <= written.size(); ++r) {
            const QStringList &w = written[r - 1];
            const QStringList shown = row(*viewer.GridLog, r);
            SCOPED_TRACE("row " + std::to_string(r) + ": " + pathcodec::printable(w.join(QStringLiteral(" | "))).toStdString());
            EXPECT_EQ(shown[0], w[0]);
            EXPECT_EQ(shown[3], w[3]);
            EXPECT_EQ(viewer.GridLog->CellBackColor(r, 4), w[3] == engine::RenameLog::successText() ? -1 : 255);
            // A folder whose text up to its first CR LF reads as a whole line is uncertain.
            const QString firstPiece = w[0].left(w[0].indexOf(QStringLiteral("\r\n")));
            if (w[0].endsWith(QStringLiteral("\r\n/q/")) && renamewin::LogLine::canEndLine(firstPiece)) {
                EXPECT_EQ(viewer.GridLog->CellBackColor(r, 2), 0x80FFFF);
            }
            if (viewer.GridLog->CellBackColor(r, 2) == 0x80FFFF) {
                ++uncertain;
                EXPECT_EQ(shown[1] + QStringLiteral(" : ") + shown[2], w[1] + QStringLiteral(" : ") + w[2]);
            } else {
                EXPECT_EQ(shown, w);
            }
        }
        EXPECT_LT(uncertain, int(written.size()) / 2);
    }
}
