#include "UnattendedRun.h"

#include "AppState.h"
#include "RenameDropFile.h"
#include "RenameSettings.h"
#include "RenameWindowState.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The whole run in this process, display-free (so that it also runs under the sanitizers): a
// list long enough to be looked up by worker threads beside this one, with arguments that name
// nothing among the items; every item is renamed but those, and the exit code says so.
TEST(UnattendedRun, ALongListLookedUpBySeveralThreadsIsRenamedWhole)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString files = tmp.filePath("files");
    ASSERT_TRUE(QDir().mkpath(files));
    engine::RenameSettings settings;
    settings.checkOnly({QStringLiteral("Prefix")});
    settings.PrefixSource = QStringLiteral("x_");
    const QString rnp = tmp.filePath("run.rnp");
    ASSERT_TRUE(settingsfiles::WriteRenameDropFile(rnp, settings, settingsfiles::RenameWindowState{}));

    // More items than one thread looks up alone, in two folders.
    constexpr int Count = 9000;
    ASSERT_TRUE(QDir().mkpath(files + QStringLiteral("/sub")));
    QStringList arguments{rnp};
    for (int i = 0; i < Count; ++i) {
        const QString path = files + (i % 3 == 0 ? QStringLiteral("/sub/f%1") : QStringLiteral("/f%1")).arg(i);
        testfiles::writeFile(path, QByteArray::number(i));
        arguments << path;
    }
    // A file that is not there, one in a folder that is not there, and a folder's own entry.
    arguments << files + QStringLiteral("/gone") << files + QStringLiteral("/nofolder/f") << files + QStringLiteral("/.");

    AppState state;
    state.CmdArgs = arguments;
    EXPECT_EQ(runs::RunRenameDropWithoutWindows(state, arguments), runs::SomeFailed);
    EXPECT_EQ(state.SelFileCount, Count + 3);
    for (int i = 0; i < Count; ++i) {
        const QString folder = files + (i % 3 == 0 ? QStringLiteral("/sub/") : QStringLiteral("/"));
        ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("x_f%1").arg(i))) << i;
        ASSERT_FALSE(QFileInfo::exists(folder + QStringLiteral("f%1").arg(i))) << i;
        ASSERT_EQ(testfiles::readFile(folder + QStringLiteral("x_f%1").arg(i)), QByteArray::number(i)) << i;
    }
    EXPECT_TRUE(QFileInfo::exists(files));
    EXPECT_FALSE(QFileInfo::exists(files + QStringLiteral("/x_gone")));
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("x_files")));
}

TEST(UnattendedRun, RefusedSettingsRenameNothing)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString file = tmp.filePath("a.txt");
    testfiles::writeFile(file, "a");
    testfiles::writeFile(tmp.filePath("broken.rnp"), "not a rename-drop file\n");
    const QStringList arguments{tmp.filePath("broken.rnp"), file};
    AppState state;
    state.CmdArgs = arguments;
    EXPECT_EQ(runs::RunRenameDropWithoutWindows(state, arguments), runs::NothingRan);
    EXPECT_TRUE(QFileInfo::exists(file));
}
