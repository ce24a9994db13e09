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

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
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

// Waits (bounded) until the child `pid` has stopped; false when it has not within the time.
bool waitUntilStopped(pid_t pid)
{
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        const pid_t changed = ::waitpid(pid, &status, WNOHANG | WUNTRACED);
        if (changed == pid && WIFSTOPPED(status))
            return true;
        if (changed != 0)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// Waits (bounded) for the child `pid` to end; its exit code, or -1 when it was killed for
// taking too long or did not exit.
int waitForEnd(pid_t pid)
{
    const auto until = std::chrono::steady_clock::now() + 30s;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(5ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
