// The stores the windowed program keeps beside its settings file (the windows' places, the file
// dialogs' state) that cannot be saved: told in a box as the settings file's failure is, once
// per file in a run, and the file in the way left as it was.
#include "AppState.h"
#include "Clock.h"
#include "Dialogs.h"
#include "MessageService.h"
#include "ProcessLimits.h"
#include "QtServices.h"
#include "RandomSource.h"
#include "Shell.h"
#include "StartupFixture.h"
#include "StoreLock.h"
#include "TestFiles.h"
#include "TextFile.h"
#include "WithoutPermissionOverride.h"
#include "MainCommands.h"
#include "frmMain.h"
#include "modMain.h"

#include <QApplication>
#include <QFileDialog>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString &path) { return QFile::encodeName(path); }

struct Failure {
    const char *what;
    std::function<bool(const QString &file)> before;  ///< puts what is in the way before the run
    const char *reason;                                ///< the box says why
    bool readOnlyFolder = false;                       ///< the program folder may not be written
    bool fullDisk = false;                             ///< no file grows past a few bytes
};

const Failure failures[] = {
    {"a FIFO in its place", [](const QString &f) { return ::mkfifo(native(f).constData(), 0600) == 0; },
     "it is a FIFO, not a regular file."},
    {"a folder in its place", [](const QString &f) { return QDir().mkdir(f); }, "it is a folder, not a regular file."},
    {"a dangling link", [](const QString &f) { return ::symlink("gone.conf", native(f).constData()) == 0; },
     "which does not exist."},
    {"a file over the size cap",
     [](const QString &f) {
         testfiles::writeFile(f, "[Positions]\n" + QByteArray(textfile::MaxProgramFileBytes, ';') + "\n");
         return true;
     },
     "than the 1 MiB a file of its kind may have."},
    {"a read-only program folder", nullptr, "Permission denied.", true},
    {"a full disk", nullptr, "Disk full (file size limit).", false, true},
};

// A store of the program and the way the windowed program saves it.
struct Store {
    const char *what;
    const char *fileName;
    std::function<void(app::modMain &)> save;  ///< makes the program save the store
};

// The file dialog the program opens, closed by the user at once (as they do, it keeps the folder
// it showed).
void openAndCloseAFileDialog(app::modMain &)
{
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(50);
    QtDialogs().getOpenFileName(QStringLiteral("Load File List"), QDir::tempPath(), QStringLiteral("*.txt"));
}

const Store stores[] = {
    {"the windows' places", "AnchorCtrl.ini", [](app::modMain &start) { start.main().cmdQuit_Click(); }},
    {"the file dialogs' state", "QtProject.conf",
     [](app::modMain &start) {
         // Twice: the second failure is not told again.
         openAndCloseAFileDialog(start);
         openAndCloseAFileDialog(start);
     }},
};

class StoreFailures : public startuptest::StartupTest {
protected:
    RecordingMessageService messages;
    RecordingDialogs dialogs;
    RecordingShell shell;
    FixedClock clock{QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))};
    FixedRandom random{{0.5f}};
    QString userStores;  ///< the toolkit's folder of the user's stores, as the test found it

    void SetUp() override
    {
        StartupTest::SetUp();
        // As the program sets it with a program folder of its own: the toolkit's stores there.
        const QString probe = QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("p")).fileName();
        userStores = probe.left(probe.lastIndexOf(u'/'));
    }
    void TearDown() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userStores);
        qunsetenv("VEXLO_HOME");
    }
};

} // namespace

TEST_F(StoreFailures, AStoreThatCannotBeSavedIsToldInABoxOnce)
{
    int run = 0;
    for (const Store &store : stores) {
        for (const Failure &failure : failures) {
            SCOPED_TRACE(std::string(store.what) + ", " + failure.what);
            // A program folder of each run's own (a file's failure is told once in a process).
            const QString home = tmp.filePath(QStringLiteral("home-%1").arg(++run));
            ASSERT_TRUE(QDir().mkpath(home));
            qputenv("VEXLO_HOME", home.toUtf8());
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home);
            const QString file = home + u'/' + QLatin1String(store.fileName);
            // What was kept before: a place and a folder the dialogs no longer show.
            const QByteArray kept = "[Positions]\nfrmMainPos=1|2\n[FileDialog]\nlastVisited=file:///gone\n";
            if (failure.before) {
                ASSERT_TRUE(failure.before(file));
            } else {
                testfiles::writeFile(file, kept);
            }
            struct stat before {};
            ::lstat(native(file).constData(), &before);
            const QByteArray bytesBefore = S_ISREG(before.st_mode) ? testfiles::readFile(file) : QByteArray();
            messages.shown.clear();
            {
                AppState state;
                state.services = {&messages, &dialogs, &shell, &clock, &random};
                app::modMain start(state);
                ASSERT_EQ(start.Main({}), app::modMain::RunOn);
                ASSERT_TRUE(messages.shown.empty()) << messages.prompts().join(u'\n').toStdString();
                {
                    ASSERT_EQ(::chmod(native(home).constData(), failure.readOnlyFolder ? 0555 : 0755), 0);
                    WithoutPermissionOverride user;
                    ASSERT_TRUE(user.ok());
                    std::optional<testfiles::FileSizeLimit> full;
                    if (failure.fullDisk)
                        full.emplace(16);
                    store.save(start);
                }
                ASSERT_EQ(::chmod(native(home).constData(), 0755), 0);
                start.main().cmdQuit_Click();
            }

            const QString told = QStringLiteral("The settings file \"%1\" could not be saved: ").arg(file);
            int boxes = 0;
            for (const auto &shown : messages.shown) {
                if (!shown.prompt.startsWith(told))
                    continue;
                ++boxes;
                EXPECT_TRUE(shown.prompt.endsWith(QLatin1String(failure.reason))) << shown.prompt.toStdString();
                EXPECT_EQ(shown.buttons, msg::OKOnly | msg::Critical);
            }
            EXPECT_EQ(boxes, 1) << messages.prompts().join(u'\n').toStdString();
            struct stat after {};
            ::lstat(native(file).constData(), &after);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_ino, before.st_ino);
            if (S_ISREG(before.st_mode)) {
                EXPECT_EQ(testfiles::readFile(file), bytesBefore);
            }
            EXPECT_EQ(QDir(home).entryList({"*.tmp", ".*vexlo-private*"}, QDir::AllEntries | QDir::Hidden | QDir::System),
                      QStringList{});
        }
    }
}

// The program files in a program folder where each is a FIFO (and the command bars' file made
// one while the program runs): quitting names every file it could not save, each in a box of
// its own and once, however often it was saved ("Save Settings" twice, the windows' places
// saved by each window); the files in the way stay FIFOs. The bookmarks and the log are not
// written by quitting, and are not named.
TEST_F(StoreFailures, EveryProgramFileThatCouldNotBeSavedIsNamedOnce)
{
    const QString home = tmp.filePath(QStringLiteral("fifos"));
    ASSERT_TRUE(QDir().mkpath(home));
    qputenv("VEXLO_HOME", home.toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home);
    const QStringList atStart{QStringLiteral("AnchorCtrl.ini"), QStringLiteral("Trevalle.ini"),
                              QStringLiteral("bookmarks.bks"), QStringLiteral("templog.log")};
    for (const QString &name : atStart)
        ASSERT_EQ(::mkfifo(native(home + u'/' + name).constData(), 0600), 0) << name.toStdString();
    messages.shown.clear();
    {
        AppState state;
        state.services = {&messages, &dialogs, &shell, &clock, &random};
        app::modMain start(state);
        ASSERT_EQ(start.Main({}), app::modMain::RunOn);
        ASSERT_TRUE(messages.shown.empty()) << messages.prompts().join(u'\n').toStdString();
        const QString commandBars = home + QStringLiteral("/KVX.xcb");
        QFile::remove(commandBars);
        ASSERT_EQ(::mkfifo(native(commandBars).constData(), 0600), 0);
        for (int i = 0; i < 2; ++i)
            start.main().CommandBars1_Execute(mainwin::ID_SAVE_SETTINGS);
        start.main().cmdQuit_Click();
    }

    const QStringList notSaved{QStringLiteral("AnchorCtrl.ini"), QStringLiteral("Trevalle.ini"),
                               QStringLiteral("KVX.xcb")};
    for (const QString &name : notSaved) {
        SCOPED_TRACE(name.toStdString());
        const QString told = QStringLiteral("The settings file \"%1/%2\" could not be saved: it is a FIFO, not a "
                                            "regular file.")
                                 .arg(home, name);
        EXPECT_EQ(messages.prompts().count(told), 1) << messages.prompts().join(u'\n').toStdString();
    }
    EXPECT_EQ(messages.shown.size(), size_t(notSaved.size())) << messages.prompts().join(u'\n').toStdString();
    for (const QString &name : atStart + QStringList{QStringLiteral("KVX.xcb")}) {
        struct stat st {};
        EXPECT_EQ(::lstat(native(home + u'/' + name).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << name.toStdString();
    }
}

// Another run holds the lock of the program folder as the program quits, for longer than a save
// waits: the windows' places are not written over its save, the box says they are kept (once,
// however many windows saved), and they are saved as the program ends, once the lock is free,
// beside what the file held.
TEST_F(StoreFailures, PlacesSavedWhileAnotherRunHoldsTheLockAreSavedAsTheProgramEnds)
{
    const auto wait = storelock::setSaveWait(std::chrono::milliseconds(200));
    const QString home = tmp.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(home));
    qputenv("VEXLO_HOME", home.toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home);
    const QString places = home + QStringLiteral("/AnchorCtrl.ini");
    testfiles::writeFile(places, "[Positions]\nfrmMainPos=7|7\n[Other]\nkept=1\n");
    messages.shown.clear();
    {
        AppState state;
        state.services = {&messages, &dialogs, &shell, &clock, &random};
        app::modMain start(state);
        ASSERT_EQ(start.Main({}), app::modMain::RunOn);
        {
            const storelock::FolderLock anotherRun(home, std::chrono::milliseconds(0));
            ASSERT_EQ(anotherRun.state(), storelock::FolderLock::State::Held);
            start.main().cmdQuit_Click();
            EXPECT_EQ(testfiles::readFile(places), "[Positions]\nfrmMainPos=7|7\n[Other]\nkept=1\n");
        }
    }
    storelock::setSaveWait(wait);

    const QString told = QStringLiteral("The settings file \"%1\" could not be saved: Path/File access error (another "
                                        "run of the program kept its folder locked; the changed values are kept, "
                                        "and saved with the next save of the file or when the program ends).")
                             .arg(places);
    EXPECT_EQ(messages.prompts(), QStringList{told});
    const QSettings saved(places, QSettings::IniFormat);
    EXPECT_NE(saved.value(QStringLiteral("Positions/frmMainPos")).toString(), QStringLiteral("7|7"));
    EXPECT_TRUE(saved.value(QStringLiteral("Positions/frmMainPos")).toString().contains(u'|'));
    EXPECT_EQ(saved.value(QStringLiteral("Other/kept")).toString(), QStringLiteral("1"));
    EXPECT_EQ(QDir(home).entryList({"*.tmp", ".*vexlo-private*"}, QDir::AllEntries | QDir::Hidden | QDir::System),
              QStringList{});
}
