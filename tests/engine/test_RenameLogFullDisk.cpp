// The rename log on a disk that fills up between a row's names and its result: the row was
// renamed, its result waits in memory, and the log viewer is given every line of the run, the
// renamed row with its result. The disk is a small tmpfs, mounted in a mount namespace of a child
// process's own (as root) and filled so that the row's names end exactly at its last byte.
#include "AppState.h"
#include "BoundedChild.h"
#include "Clock.h"
#include "Execute.h"
#include "MetadataSource.h"
#include "PathCodec.h"
#include "RandomSource.h"
#include "RenameEngine.h"
#include "RenameLog.h"
#include "RenameRunFixture.h"
#include "TestFiles.h"
#include "TestInChild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace engine;

namespace {

const QString FolderVariable = QStringLiteral("MORVANE_FULL_DISK_FOLDER");

// The test's folder holds "home" (the program folder, where the child mounts its disk), "data"
// (the files renamed, on the test's own disk) and "record.log", the file "templog.log" links to:
// the log's copy at the end goes there, where there is room.
QString homeOf(const QString &folder) { return folder + QStringLiteral("/home"); }
QString dataOf(const QString &folder) { return folder + QStringLiteral("/data/"); }
QString recordOf(const QString &folder) { return folder + QStringLiteral("/record.log"); }

qint64 pageSize() { return qint64(::sysconf(_SC_PAGESIZE)); }

// A child's own mount namespace with a tmpfs of a few pages on `home`; false when this process
// may not have one (it needs root).
bool mountSmallDisk(const QString &home)
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
           && ::mount("tmpfs", QFile::encodeName(home).constData(), "tmpfs", 0, "size=64k,mode=0700") == 0;
}

// Fills the disk of `folder` with a file of whole pages, then gives one page back: the next
// page any file asks for is the last there is.
bool leaveOnePage(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/filler")).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray page(qsizetype(pageSize()), 'f');
    qint64 size = 0;
    while (::write(fd, page.constData(), size_t(page.size())) == page.size())
        size += page.size();
    const bool full = errno == ENOSPC && ::ftruncate(fd, off_t(size - page.size())) == 0;
    ::close(fd);
    struct statvfs disk {};
    return full && ::statvfs(QFile::encodeName(folder).constData(), &disk) == 0
           && qint64(disk.f_bavail) * qint64(disk.f_frsize) == pageSize();
}

// The rows of the run (old name, new name), all in `folder`: whole lines that fill one page but
// for the last row's names, which end exactly at the page's end, so that its result is the first
// byte past it; then one row more, which the run does not reach.
std::vector<std::pair<QString, QString>> rowsFillingAPage(const QString &folder)
{
    const auto begun = [&](const QString &original, const QString &preview) {
        return qint64(pathcodec::encode(RenameLog::line(folder, original, preview, QString())).size());
    };
    const auto name = [](char first, int number, qint64 length) {
        return (QLatin1Char(first) + QString::number(number)).leftJustified(qsizetype(length), u'x');
    };
    const qint64 result = pathcodec::encode(RenameLog::successText() + QStringLiteral("\r\n")).size();
    const qint64 fixed = begun(QString(), QString());
    std::vector<std::pair<QString, QString>> rows;
    qint64 used = 0;
    int i = 0;
    for (;; ++i) {
        const QString original = name('a', i, 100), preview = name('b', i, 100);
        const qint64 whole = begun(original, preview) + result;
        if (pageSize() - used - whole - fixed < 20)
            break;
        rows.emplace_back(original, preview);
        used += whole;
    }
    // The last row's two names take what the page has left after its fixed part.
    const qint64 left = pageSize() - used - fixed;
    rows.emplace_back(name('a', i, left / 2), name('b', i, left - left / 2));
    rows.emplace_back(name('a', i + 1, 10), name('b', i + 1, 10));
    return rows;
}

// The lines of the rows renamed: all but the last.
QByteArray renamedLines(const QString &folder, const std::vector<std::pair<QString, QString>> &rows)
{
    QByteArray lines;
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        lines += pathcodec::encode(RenameLog::line(folder, rows[i].first, rows[i].second, RenameLog::successText())
                                   + QStringLiteral("\r\n"));
    return lines;
}

} // namespace

// Run by RenameLogOnAFullDisk.ResultThatCannotBeWrittenIsShownWithItsRow in a child of its own:
// the run on the small disk, and what the log viewer is given.
TEST(RenameLogOnAFullDiskChild, RunsWhereTheDiskFillsUpAfterARowsNames)
{
    const QString folder = qEnvironmentVariable(FolderVariable.toLatin1().constData());
    if (folder.isEmpty())
        GTEST_SKIP() << "run by RenameLogOnAFullDisk.ResultThatCannotBeWrittenIsShownWithItsRow";
    const QString home = homeOf(folder), data = dataOf(folder);
    ASSERT_TRUE(mountSmallDisk(home)) << std::strerror(errno);
    ASSERT_EQ(::symlink(QFile::encodeName(recordOf(folder)).constData(),
                        QFile::encodeName(home + QStringLiteral("/templog.log")).constData()),
              0);
    ASSERT_TRUE(leaveOnePage(home));
    const std::vector<std::pair<QString, QString>> rows = rowsFillingAPage(data);

    AppState app;
    renamerun::ExecuteHost host{&app};
    NoMetadata metadata;
    const QDateTime start(QDate(2026, 12, 9), QTime(20, 49, 36));
    FixedClock clock{start};
    FixedRandom random{{0.0f}};
    RenameEngine engine{app, host, metadata, clock, random};
    PreviewTable grid;
    for (const auto &[original, preview] : rows) {
        PreviewRow row;
        row.Path = data;
        row.Original = original;
        row.Preview = preview;
        row.Type = renamerun::TextFile;
        grid.addRow(row);
    }
    engine.Previewed = true;
    const RenameRunResult result = cmdExecute_Click(engine, grid);

    // The run stopped after the row whose result found no room: that row was renamed.
    EXPECT_TRUE(result.logStopped);
    EXPECT_EQ(result.renamed, rows.size() - 1);
    EXPECT_EQ(result.notReached, 1u);
    // The run's own file holds what reached the disk: the last row's names without its result.
    const QByteArray lines = renamedLines(data, rows);
    const QByteArray dated = testfiles::readFile(RenameLog::datedFileName(start));
    EXPECT_EQ(dated.size(), pageSize());
    EXPECT_EQ(dated, lines.left(dated.size()));
    // "templog.log" holds every line, and the viewer is given every line, each with its result.
    EXPECT_EQ(host.logShown, RenameLog::fileName());
    EXPECT_EQ(host.linesShown, lines);
    ASSERT_EQ(host.messages.size(), 1u);
    const QString &told = host.messages[0].prompt;
    EXPECT_TRUE(told.contains(QStringLiteral("which was renamed to \"%1\"").arg(rows[rows.size() - 2].second)))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral(" The record of this run is in \"%1\".").arg(RenameLog::fileName())))
        << told.toStdString();
}

// The disk fills up between the names of a row and its result: the row was renamed and the run
// stops there, with the row on record whole ("templog.log" could be written), so the log viewer
// shows it with its result, "Rename Successful", not as a renamed row with an empty result.
TEST(RenameLogOnAFullDisk, ResultThatCannotBeWrittenIsShownWithItsRow)
{
    testfiles::TempDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.path();
    ASSERT_TRUE(QDir().mkpath(homeOf(folder)) && QDir().mkpath(dataOf(folder)));
    const std::optional<int> mounted = testfiles::runInChild([&] { return mountSmallDisk(homeOf(folder)) ? 0 : 1; });
    if (mounted != 0)
        GTEST_SKIP() << "no mount namespace of the test's own (needs root)";
    // The last row's names must fit in two names of the system's length.
    ASSERT_LT(dataOf(folder).size(), 200) << "the temporary folder's path is too long for this test";
    const std::vector<std::pair<QString, QString>> rows = rowsFillingAPage(dataOf(folder));
    for (const auto &[original, preview] : rows) {
        ASSERT_LE(std::max(original.size(), preview.size()), 255);
        testfiles::writeFile(dataOf(folder) + original, "x");
    }
    testfiles::writeFile(recordOf(folder), "the last run's lines\r\n");

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(FolderVariable, folder);
    env.insert(QStringLiteral("VEXLO_HOME"), homeOf(folder));
    child.setProcessEnvironment(env);
    testfiles::runTestInChild(child, QStringLiteral("RenameLogOnAFullDiskChild.*"), 60000);

    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const bool renamed = i + 1 < rows.size();
        EXPECT_EQ(QFileInfo::exists(dataOf(folder) + rows[i].first), !renamed);
        EXPECT_EQ(QFileInfo::exists(dataOf(folder) + rows[i].second), renamed);
    }
    EXPECT_EQ(testfiles::readFile(recordOf(folder)), renamedLines(dataOf(folder), rows));
}
