// The lock every store takes on its file's folder: a save that cannot get it in time replaces
// nothing, keeps its changes and says so, and saves them once the lock is free; no save waits for
// good; a failure is told only once the lock is let go.
#include "AtomicFile.h"
#include "BoundedChild.h"
#include "SaveFailures.h"
#include "StoreFile.h"
#include "StoreLock.h"
#include "TestFiles.h"
#include "TextFile.h"
#include "WithoutPermissionOverride.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

QByteArray native(const QString &path) { return QFile::encodeName(path); }

// A pipe whose ends a parent and a forked child signal each other through, one byte at a time,
// never waiting for good.
struct Signal {
    int fds[2] = {-1, -1};
    Signal() { EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0); }
    ~Signal()
    {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    void send(char byte) { EXPECT_EQ(::write(fds[1], &byte, 1), 1); }
    /** The byte sent, or 0 when none came within `limit`. */
    char receive(std::chrono::milliseconds limit = 30s)
    {
        pollfd p{fds[0], POLLIN, 0};
        char byte = 0;
        if (::poll(&p, 1, int(limit.count())) == 1 && ::read(fds[0], &byte, 1) == 1)
            return byte;
        return 0;
    }
};

// The store's save stops its own process as it is about to write the new file: by then it holds
// the folder's lock and has read the file's text.
int stopThenOpen(const char *path, int flags, mode_t mode)
{
    ::raise(SIGSTOP);
    return ::open(path, flags, mode);
}

using testfiles::waitForEnd;
using testfiles::waitUntilStopped;

const QString Lockout = QStringLiteral("another run of the program kept its folder locked");

} // namespace

// Two runs save one store while the first, having read the file under the lock, is stopped
// (SIGSTOP) for longer than the second waits. The second replaces nothing, keeps its value (its
// stores see it) and says so once; the first, resumed, saves its own value; the second's value
// is saved when that run ends. When the first is still stopped as the second ends, the second
// still ends and tells that its value was not saved. Neither waits for good, and the first's
// value is never lost.
TEST(StoreLock, ASaveThatCannotGetTheLockLosesNoValue)
{
    const auto wait = storelock::setSaveWait(300ms);
    for (const bool resumedBeforeTheEnd : {true, false}) {
        SCOPED_TRACE(resumedBeforeTheEnd ? "the holder goes on before the other ends" : "the holder is stopped still");
        QTemporaryDir tmp;
        const QString path = tmp.filePath("AnchorCtrl.ini");
        testfiles::writeFile(path, "[Positions]\nfrmMainPos=1|1\n");

        const pid_t holder = ::fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            textfile::setOpenCall(stopThenOpen);
            OpenStoreFile(path)->setValue(QStringLiteral("Positions/frmRenamerPos"), QStringLiteral("2|2"));
            ::_exit(0);
        }
        ASSERT_TRUE(waitUntilStopped(holder)) << "the holder did not stop with the lock";

        Signal saved, goOn;
        const pid_t other = ::fork();
        ASSERT_GE(other, 0);
        if (other == 0) {
            QStringList told;
            savefailure::setTeller([&](const QString &text) { told << text; });
            OpenStoreFile(path)->setValue(QStringLiteral("Positions/frmLogPos"), QStringLiteral("3|3"));
            const bool keptAndSeen =
                OpenStoreFile(path)->value(QStringLiteral("Positions/frmLogPos")) == QStringLiteral("3|3");
            const bool toldOnce = told.size() == 1 && told[0].contains(Lockout) && told[0].contains(path);
            saved.send(keptAndSeen && toldOnce ? 'y' : 'n');
            if (goOn.receive() != 'y')
                ::_exit(2);
            SavePendingStores();  // (as the program does when it ends)
            // Saved at the end, nothing more to tell; still locked out, the values kept until
            // then are lost, and that is told though the file's failure was told before.
            const bool toldAtTheEnd = told.size() == 2 && told[1].contains(path)
                && told[1].contains(QLatin1String("the changed values were not saved"));
            ::_exit((resumedBeforeTheEnd ? told.size() == 1 : toldAtTheEnd) ? 0 : 3);
        }
        EXPECT_EQ(saved.receive(), 'y') << "the save without the lock was not kept, seen and told once";
        if (resumedBeforeTheEnd) {
            ::kill(holder, SIGCONT);
            EXPECT_EQ(waitForEnd(holder), 0);
        }
        goOn.send('y');
        EXPECT_EQ(waitForEnd(other), 0) << "the other run did not end, or did not tell what became of its value";
        if (!resumedBeforeTheEnd) {
            ::kill(holder, SIGCONT);
            EXPECT_EQ(waitForEnd(holder), 0);
        }

        const QSettings kept(path, QSettings::IniFormat);
        EXPECT_EQ(kept.value(QStringLiteral("Positions/frmMainPos")).toString(), QStringLiteral("1|1"));
        EXPECT_EQ(kept.value(QStringLiteral("Positions/frmRenamerPos")).toString(), QStringLiteral("2|2"));
        if (resumedBeforeTheEnd) {
            EXPECT_EQ(kept.value(QStringLiteral("Positions/frmLogPos")).toString(), QStringLiteral("3|3"));
        }
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("AnchorCtrl.ini")});
    }
    storelock::setSaveWait(wait);
}

// A save that fails under the lock (a full disk as it writes the new file, a file grown past the
// size a store file may have since it was opened) is told once the lock is let go: while the
// failure is shown, another descriptor of the folder takes the lock without waiting.
TEST(StoreLock, AFailureIsToldWithTheLockLetGo)
{
    const struct {
        const char *what;
        bool fullDisk;
        bool grown;
        const char *reason;
    } cases[] = {
        {"a full disk", true, false, "Disk full."},
        {"a file grown past the cap", false, true, "1 MiB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("AnchorCtrl.ini");
        const QByteArray before = "[Positions]\nfrmMainPos=1|1\n";
        testfiles::writeFile(path, before);
        const std::optional<int> result = testfiles::runInChild([&] {
            int shown = 0;
            bool lockFree = false;
            QString text;
            savefailure::setTeller([&](const QString &told) {
                ++shown;
                text = told;
                const int fd = ::open(native(tmp.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                lockFree = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
                ::close(fd);
            });
            auto store = OpenStoreFile(path);
            store->setValue(QStringLiteral("Positions/frmRenamerPos"), QStringLiteral("2|2"));
            if (c.fullDisk)
                textfile::setOpenCall([](const char *, int, mode_t) {
                    errno = ENOSPC;
                    return -1;
                });
            if (c.grown)
                testfiles::writeFile(path, before + QByteArray(textfile::MaxProgramFileBytes, ';'));
            store.reset();
            if (shown != 1 || !text.contains(QLatin1String(c.reason)))
                return 1;
            return lockFree ? 0 : 2;
        });
        ASSERT_TRUE(result.has_value()) << "the save waited for good";
        EXPECT_EQ(*result, 0) << (*result == 2 ? "told while the lock was held" : "not told once, with its reason");
        EXPECT_EQ(testfiles::readFile(path).left(before.size()), before);
    }
}

namespace {

// The values a test's stores change, and where each must end.
const QString RenamerPos = QStringLiteral("Positions/frmRenamerPos");
const QString LogPos = QStringLiteral("Positions/frmLogPos");

// Sets `key` to `value` (or removes it, when `value` is null) in a store of `path` that goes at once.
void saveValue(const QString &path, const QString &key, const QVariant &value)
{
    auto store = OpenStoreFile(path);
    if (value.isNull())
        store->remove(key);
    else
        store->setValue(key, value);
}

} // namespace

// Another run holds the folder's lock past the wait while one store sets a value and removes
// another, and a store opened after it sets the removed one again: both are kept. Once the lock is
// free, a later save of the file fails for another reason (a full disk, a FIFO in the file's
// place): the kept changes are still kept (the box said so), and the program's end saves them,
// the value set again included. Each case runs in a child process of its own.
TEST(StoreLock, ChangesKeptDuringALockoutOutliveALaterFailure)
{
    const struct {
        const char *what;
        std::function<void(const QString &path)> fail;  ///< makes the next save fail
        std::function<void(const QString &path)> mend;  ///< takes that away again
    } failures[] = {
        {"a full disk",
         [](const QString &) {
             textfile::setOpenCall([](const char *, int, mode_t) {
                 errno = ENOSPC;
                 return -1;
             });
         },
         [](const QString &) { textfile::setOpenCall([](const char *p, int f, mode_t m) { return ::open(p, f, m); }); }},
        {"a FIFO in the file's place",
         [](const QString &path) {
             ::rename(native(path).constData(), native(path + ".away").constData());
             ::mkfifo(native(path).constData(), 0600);
         },
         [](const QString &path) { ::rename(native(path + ".away").constData(), native(path).constData()); }},
    };
    for (const auto &f : failures) {
        SCOPED_TRACE(f.what);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("AnchorCtrl.ini");
        testfiles::writeFile(path, "[Positions]\nfrmMainPos=1|1\nfrmLogPos=3|3\n");
        const std::optional<int> result = testfiles::runInChild([&] {
            storelock::setSaveWait(200ms);
            QStringList told;
            savefailure::setTeller([&](const QString &text) { told << text; });
            {
                const storelock::FolderLock anotherRun(tmp.path(), 0ms);
                if (anotherRun.state() != storelock::FolderLock::State::Held)
                    return 1;
                {
                    auto store = OpenStoreFile(path);
                    store->setValue(RenamerPos, QStringLiteral("2|2"));
                    store->remove(LogPos);
                }
                saveValue(path, LogPos, QStringLiteral("4|4"));
            }
            if (told.size() != 1 || !told[0].contains(Lockout))
                return 2;
            f.fail(path);
            OpenStoreFile(path).reset();  // (a store opened to be read: it saves what was kept)
            f.mend(path);
            const auto seen = OpenStoreFile(path);
            if (seen->value(RenamerPos) != QStringLiteral("2|2") || seen->value(LogPos) != QStringLiteral("4|4"))
                return 3;
            SavePendingStores();
            return 0;
        });
        ASSERT_TRUE(result.has_value()) << "the run did not end";
        EXPECT_EQ(*result, 0) << (*result == 3 ? "the kept changes are no longer seen" : "the lockout was not told");
        const QSettings kept(path, QSettings::IniFormat);
        EXPECT_EQ(kept.value(QStringLiteral("Positions/frmMainPos")).toString(), QStringLiteral("1|1"));
        EXPECT_EQ(kept.value(RenamerPos).toString(), QStringLiteral("2|2"));
        EXPECT_EQ(kept.value(LogPos).toString(), QStringLiteral("4|4")) << "a value removed and set again was lost";
    }
}

// Another run holds the program folder's lock past the wait as the windows close: the first
// store saved there waits for it, the next ones (another file of that folder) try in passing and
// keep their changes, however long a save would wait. The lock is let go 2 s later, while the
// program ends: the end waits for the folder once more and saves every kept change.
TEST(StoreLock, TheEndWaitsOnceMoreForAFolderHeldAsTheWindowsClosed)
{
    QTemporaryDir tmp;
    const QString places = tmp.filePath("AnchorCtrl.ini");
    const QString settings = tmp.filePath("Trevalle.ini");
    testfiles::writeFile(places, "[Positions]\nfrmMainPos=1|1\n");
    testfiles::writeFile(settings, "[Options]\nkept=1\n");
    const std::optional<int> result = testfiles::runInChild(
        [&] {
            QStringList told;
            savefailure::setTeller([&](const QString &text) { told << text; });
            auto anotherRun = std::make_unique<storelock::FolderLock>(tmp.path(), 0ms);
            if (anotherRun->state() != storelock::FolderLock::State::Held)
                return 1;
            storelock::setSaveWait(200ms);
            saveValue(places, RenamerPos, QStringLiteral("2|2"));
            // Far longer than the test lets the run take: a second wait fails it.
            storelock::setSaveWait(std::chrono::minutes(10));
            saveValue(settings, QStringLiteral("Options/new"), 5);
            if (told.size() != 2 || !told[0].contains(places) || !told[1].contains(settings))
                return 2;
            std::thread letGo([&] {
                std::this_thread::sleep_for(2s);
                anotherRun.reset();
            });
            SavePendingStores();
            letGo.join();
            return told.size() == 2 ? 0 : 3;
        },
        30s);
    ASSERT_TRUE(result.has_value()) << "a save waited again for a folder known to be held";
    EXPECT_EQ(*result, 0) << (*result == 2 ? "the lockouts were not told" : "the end told a failure");
    EXPECT_EQ(QSettings(places, QSettings::IniFormat).value(RenamerPos).toString(), QStringLiteral("2|2"));
    EXPECT_EQ(QSettings(settings, QSettings::IniFormat).value(QStringLiteral("Options/new")).toInt(), 5);
    EXPECT_EQ(QSettings(settings, QSettings::IniFormat).value(QStringLiteral("Options/kept")).toInt(), 1);
}

namespace {

// The save of the stopped run: it stops its own process once, as it is about to write the new
// file, having read and merged the file's text.
bool g_stopped = false;
int stopOnceThenOpen(const char *path, int flags, mode_t mode)
{
    if (!g_stopped) {
        g_stopped = true;
        ::raise(SIGSTOP);
    }
    return ::open(path, flags, mode);
}

} // namespace

// Where no lock can be had (a file system without locks, where flock gives ENOLCK; a program
// folder that may be written but not read, so that no descriptor of it can be opened, as a user
// without root's override), two runs save one store at once: one is stopped between its read and
// its replacement (a slow save), the other saves meanwhile. The slow one reads the file again
// before it replaces it, and keeps the other's value.
TEST(StoreLock, WithoutALockASlowSaveKeepsWhatAnotherSavedMeanwhile)
{
    const struct {
        const char *what;
        bool noLocks;      ///< flock gives ENOLCK
        mode_t folderMode;
    } cases[] = {
        {"a file system without locks", true, 0755},
        {"a folder that may not be read", false, 0300},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        const QString folder = tmp.filePath("home");
        const QString path = folder + QStringLiteral("/AnchorCtrl.ini");
        testfiles::writeFile(path, "[Positions]\nfrmMainPos=1|1\n");
        ASSERT_EQ(::chmod(native(folder).constData(), c.folderMode), 0);
        // Each run as a user without root's override, and without the lock.
        const auto asTheUser = [&] {
            if (c.noLocks)
                storelock::setLockCall([](int, int) {
                    errno = ENOLCK;
                    return -1;
                });
            auto user = std::make_unique<WithoutPermissionOverride>();
            const storelock::FolderLock lock(folder, 0ms);
            return user->ok() && lock.state() == storelock::FolderLock::State::Unavailable ? std::move(user) : nullptr;
        };

        const pid_t slow = ::fork();
        ASSERT_GE(slow, 0);
        if (slow == 0) {
            const auto user = asTheUser();
            if (!user)
                ::_exit(1);
            textfile::setOpenCall(stopOnceThenOpen);
            saveValue(path, RenamerPos, QStringLiteral("2|2"));
            ::_exit(0);
        }
        if (!waitUntilStopped(slow)) {
            ::kill(slow, SIGKILL);
            waitForEnd(slow);
            FAIL() << "the slow save did not stop before it wrote";
        }
        const std::optional<int> quick = testfiles::runInChild([&] {
            const auto user = asTheUser();
            if (!user)
                return 1;
            saveValue(path, LogPos, QStringLiteral("3|3"));
            return 0;
        });
        ::kill(slow, SIGCONT);
        EXPECT_EQ(waitForEnd(slow), 0);
        ASSERT_EQ(quick, std::optional<int>(0)) << "the quick save did not end, or had the lock";

        ASSERT_EQ(::chmod(native(folder).constData(), 0755), 0);
        const QSettings kept(path, QSettings::IniFormat);
        EXPECT_EQ(kept.value(QStringLiteral("Positions/frmMainPos")).toString(), QStringLiteral("1|1"));
        EXPECT_EQ(kept.value(RenamerPos).toString(), QStringLiteral("2|2"));
        EXPECT_EQ(kept.value(LogPos).toString(), QStringLiteral("3|3")) << "the quick save's value was lost";
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("AnchorCtrl.ini")});
    }
}
