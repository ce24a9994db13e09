// Temporary folders never land at the top of the file system, where root could make them: a test
// program started with a $TMPDIR that names no folder one can use (a path that is not there, a
// file, "/") makes its own in a real folder, and the program's private copy of a store is made
// beside the store's file when $TMPDIR is "/".
#include "BoundedChild.h"
#include "StoreFile.h"
#include "TestFiles.h"
#include "TestInChild.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <unistd.h>

namespace {

const QString ChildVariable = QStringLiteral("MORVANE_TEMPORARY_FOLDER_CHILD");

} // namespace

// Run by TestTemporaryFolder.AnUnusableTmpdirGivesWayToARealFolder with $TMPDIR set as its case
// says. The temporary path is checked before any temporary folder is made, so that a test
// program that still took the path as given makes nothing at the top of the file system.
TEST(TestTemporaryFolderChild, TemporaryFoldersLandInARealFolder)
{
    if (!qEnvironmentVariableIsSet(ChildVariable.toLatin1().constData()))
        GTEST_SKIP() << "run by TestTemporaryFolder.AnUnusableTmpdirGivesWayToARealFolder";
    const QString folder = QDir::tempPath();
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_NE(folder, QStringLiteral("/"));
    ASSERT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    QTemporaryDir made;
    ASSERT_TRUE(made.isValid());
    EXPECT_EQ(QFileInfo(made.path()).absolutePath(), folder);
}

TEST(TestTemporaryFolder, AnUnusableTmpdirGivesWayToARealFolder)
{
    testfiles::TempDir tmp;
    ASSERT_TRUE(tmp.isValid());
    testfiles::writeFile(tmp.filePath(QStringLiteral("plain")), "not a folder");
    const struct {
        const char *what;
        QString tmpdir;
    } cases[] = {
        {"a folder that is not there", tmp.filePath(QStringLiteral("missing/folder"))},
        {"a file", tmp.filePath(QStringLiteral("plain"))},
        {"the top of the file system", QStringLiteral("/")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), c.tmpdir);
        env.insert(ChildVariable, QStringLiteral("1"));
        env.remove(QString::fromLatin1(testfiles::TemporaryFolderAsGiven));
        child.setProcessEnvironment(env);
        testfiles::runTestInChild(child, QStringLiteral("TestTemporaryFolderChild.*"), 60000);
    }
}

// $TMPDIR "/": the store's private copy is made beside its file, and the values load. The store is
// opened in a child whose top of the file system is the test's folder (chroot, as root), so that a
// build that still made the copy at the top would make it in the test's folder.
TEST(TestTemporaryFolder, AStoresPrivateCopyIsNeverMadeAtTheTop)
{
    testfiles::TempDir tmp;
    ASSERT_TRUE(tmp.isValid());
    testfiles::writeFile(tmp.filePath(QStringLiteral("home/AnchorCtrl.ini")), "[Positions]\nfrmMainPos=3000|750\n");
    constexpr int NoChroot = 120;
    enum Code { Kept = 0, ValueLost = 1, MadeAtTheTop = 2, NotBeside = 3 };
    const std::optional<int> code = testfiles::runInChild([&] {
        if (::chroot(QFile::encodeName(tmp.path()).constData()) != 0 || ::chdir("/") != 0)
            return NoChroot;
        qputenv("TMPDIR", "/");
        const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        const std::unique_ptr<QSettings> store = OpenStoreFile(QStringLiteral("/home/AnchorCtrl.ini"));
        if (store->value(QStringLiteral("Positions/frmMainPos")).toString() != QLatin1String("3000|750"))
            return int(ValueLost);
        if (QDir(QStringLiteral("/")).entryList(everything) != QStringList{QStringLiteral("home")})
            return int(MadeAtTheTop);
        const QStringList beside = QDir(QStringLiteral("/home")).entryList(everything);
        if (beside.size() != 2 || !beside[0].startsWith(QLatin1String(".AnchorCtrl.ini.vexlo-private-")))
            return int(NotBeside);
        return int(Kept);
    });
    ASSERT_TRUE(code.has_value()) << "the child did not end";
    if (*code == NoChroot)
        GTEST_SKIP() << "no chroot for this process (needs root)";
    EXPECT_EQ(*code, Kept) << "1: value lost, 2: made at the top, 3: not beside the store's file";
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("home")});
}
