// A run of the program killed (SIGKILL) while it saves a store: the file is left as the old text
// whole or the new one whole, never in part nor empty, with its permissions; at most the save's
// temporary is left beside it; and the next run's save, in a process of its own, merges into the
// file as ever, neither held up by the dead run's lock on the folder nor tripped by its temporary.
#include "AtomicFile.h"
#include "BoundedChild.h"
#include "SaveFailures.h"
#include "StoreFile.h"
#include "StoreLock.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const QString StoreName = QStringLiteral("Vexlo Controls.ini");
constexpr mode_t StoreMode = 0640;  // (not the permissions a new file of the process gets)
// The temporary of a save of the store, beside it.
const QRegularExpression Temporary(QStringLiteral("^Vexlo Controls\\.ini\\.[0-9a-z]+\\.tmp$"));

// What the run `run` changes in the store: a count and a few short values, one of them removed
// every other run, and 40 long values, so that the file is some 320 KB and its text goes to disk
// in several writes.
void change(QSettings &store, int run)
{
    store.setValue(QStringLiteral("Run/count"), run);
    store.setValue(QStringLiteral("Positions/frmMainPos"), QStringLiteral("%1|750").arg(run));
    store.setValue(QStringLiteral("frmMain/lvw2/Sort Order"), QStringList{QStringLiteral("Name"), QString::number(run)});
    if (run % 2)
        store.remove(QStringLiteral("Positions/frmLogPos"));
    else
        store.setValue(QStringLiteral("Positions/frmLogPos"), QStringLiteral("%1|%1").arg(run));
    for (int i = 0; i < 40; ++i)
        store.setValue(QStringLiteral("History/item%1").arg(i, 2, 10, QChar(u'0')),
                       QString(8000, QChar(u'a' + (run + i) % 26)));
}

// The text a store's save makes of the file `start` (none when null) with `edit` made: the save
// run to its end, in a folder of its own.
QByteArray savedText(const QByteArray &start, const std::function<void(QSettings &)> &edit)
{
    QTemporaryDir scratch;
    const QString path = scratch.filePath(StoreName);
    if (!start.isNull())
        testfiles::writeFile(path, start);
    edit(*OpenStoreFile(path));
    return testfiles::readFile(path);
}

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A store file in a folder of its own ("home", nothing else in it), and a folder for the private
// copies of the stores of the runs started here (their temporary folder), so that what a killed
// run leaves there goes with the test.
struct StoreFolder {
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("home"));
    const QString path = folder + u'/' + StoreName;
    const QString privateFolder = tmp.filePath(QStringLiteral("private"));

    StoreFolder()
    {
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(QDir().mkpath(privateFolder));
        testfiles::writeFile(path, savedText({}, [](QSettings &store) {
                                 store.setValue(QStringLiteral("Top"), true);  // (no run changes it)
                                 change(store, 0);
                             }));
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), StoreMode), 0);
    }

    QStringList entries() const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Starts a run that saves the store with the changes of `run`, in a process of its own;
    // `before` is done in that process first (a seam put in place), and the process stops
    // itself (SIGSTOP) as the save begins when `stopFirst`.
    pid_t startSave(int run, const std::function<void()> &before, bool stopFirst) const
    {
        const pid_t pid = ::fork();
        if (pid != 0)
            return pid;
        qputenv("TMPDIR", QFile::encodeName(privateFolder));
        before();
        auto store = OpenStoreFile(path);
        change(*store, run);
        if (stopFirst)
            ::raise(SIGSTOP);
        store.reset();
        ::_exit(0);
    }

    // After a kill: the store file is `before` or `after` byte for byte (`endedNew` says which),
    // with its permissions, and the folder holds it and at most one temporary of a save, whose
    // name comes back (empty when there is none).
    QString checkLeftWhole(const QByteArray &before, const QByteArray &after, bool &endedNew) const
    {
        const QByteArray now = testfiles::readFile(path);
        endedNew = now == after;
        EXPECT_TRUE(now == before || now == after)
            << "the store file is neither text whole: " << now.size() << " bytes, not " << before.size() << " nor "
            << after.size();
        EXPECT_EQ(modeOf(path), StoreMode) << "the store file's permissions changed";
        QStringList others = entries();
        others.removeOne(StoreName);
        EXPECT_LE(others.size(), 1) << others.join(u' ').toStdString();
        const QString leftover = others.value(0);
        if (!leftover.isEmpty()) {
            EXPECT_TRUE(Temporary.match(leftover).hasMatch()) << "not a save's temporary: " << leftover.toStdString();
        }
        return leftover;
    }

    // A save by a new run after the kill: the dead run's lock on the folder went with it (taken at
    // once), and the save tells no failure, merges its value into the file as it was left and
    // keeps the file's permissions; the dead run's temporary stays as it was.
    void checkLaterSave(const QString &leftover, int run) const
    {
        {
            const storelock::FolderLock lock(folder, 0ms);
            EXPECT_EQ(lock.state(), storelock::FolderLock::State::Held) << "the dead run's lock outlived it";
        }
        const auto later = [run](QSettings &store) { store.setValue(QStringLiteral("Later/run"), run); };
        const QByteArray expected = savedText(testfiles::readFile(path), later);
        const QByteArray leftBytes = leftover.isEmpty() ? QByteArray() : testfiles::readFile(folder + u'/' + leftover);
        const std::optional<int> result = testfiles::runInChild([&] {
            qputenv("TMPDIR", QFile::encodeName(privateFolder));
            QStringList told;
            savefailure::setTeller([&](const QString &text) { told << text; });
            later(*OpenStoreFile(path));
            for (const QString &text : told)
                std::cerr << text.toStdString() << '\n';
            return told.isEmpty() ? 0 : 1;
        }, 120s);
        EXPECT_EQ(result, std::optional<int>(0)) << "the later save did not end, or told a failure";
        EXPECT_TRUE(testfiles::readFile(path) == expected) << "the later save did not merge into the file as left";
        EXPECT_EQ(modeOf(path), StoreMode);
        QStringList expectedEntries{StoreName};
        if (!leftover.isEmpty()) {
            expectedEntries << leftover;
            EXPECT_TRUE(testfiles::readFile(folder + u'/' + leftover) == leftBytes) << "the leftover was touched";
        }
        expectedEntries.sort();
        EXPECT_EQ(entries(), expectedEntries);
    }
};

// The seams that stop a save (SIGSTOP) at a chosen point, for the parent to kill it there.
int openThenStop(const char *path, int flags, mode_t mode)
{
    const int fd = ::open(path, flags, mode);
    ::raise(SIGSTOP);
    return fd;
}

// The temporary written in pieces; the save stops after the first.
constexpr size_t Piece = 64 * 1024;
ssize_t writeAPieceThenStop(int fd, const void *bytes, size_t count)
{
    static bool stopped = false;
    const ssize_t written = ::write(fd, bytes, std::min(count, Piece));
    if (!stopped) {
        stopped = true;
        ::raise(SIGSTOP);
    }
    return written;
}

int stopThenRename(const char *from, const char *to)
{
    ::raise(SIGSTOP);
    return ::rename(from, to);
}

int renameThenStop(const char *from, const char *to)
{
    const int renamed = ::rename(from, to);
    ::raise(SIGSTOP);
    return renamed;
}

} // namespace

// A run killed at each point of its save, stopped there under the folder's lock: its temporary
// made and still empty, written in part (the first of its pieces), written whole but not yet
// renamed, and renamed. Up to the rename the store file is the old text byte for byte and the
// temporary is left (private to its maker until written whole, then with the file's permissions
// and the new text whole); from the rename on it is the new text and nothing is left.
TEST(StoreKilled, AtEachPointOfASaveTheFileIsOneTextWhole)
{
    enum class Left { Empty, Part, Whole, None };
    const struct {
        const char *what;
        std::function<void()> seam;
        Left temporary;
    } points[] = {
        {"the temporary made", [] { textfile::setOpenCall(openThenStop); }, Left::Empty},
        {"the temporary written in part", [] { textfile::setWriteCall(writeAPieceThenStop); }, Left::Part},
        {"the temporary written whole, not yet renamed", [] { textfile::setRenameCall(stopThenRename); }, Left::Whole},
        {"right after the rename", [] { textfile::setRenameCall(renameThenStop); }, Left::None},
    };
    int run = 0;
    for (const auto &point : points) {
        SCOPED_TRACE(point.what);
        ++run;
        const StoreFolder store;
        const QByteArray before = testfiles::readFile(store.path);
        const QByteArray after = savedText(before, [run](QSettings &s) { change(s, run); });
        ASSERT_GT(size_t(after.size()), 4 * Piece);

        const pid_t child = store.startSave(run, point.seam, false);
        ASSERT_GT(child, 0);
        if (const std::string instead = testfiles::waitForStop(child, 120s); !instead.empty()) {
            ::kill(child, SIGKILL);
            testfiles::waitForEnd(child);
            FAIL() << "the save never came to the point: " << instead;
        }
        {
            const storelock::FolderLock lock(store.folder, 0ms);
            EXPECT_EQ(lock.state(), storelock::FolderLock::State::Busy) << "stopped without the folder's lock";
        }
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        bool endedNew = false;
        const QString leftover = store.checkLeftWhole(before, after, endedNew);
        EXPECT_EQ(endedNew, point.temporary == Left::None);
        EXPECT_EQ(leftover.isEmpty(), point.temporary == Left::None);
        if (!leftover.isEmpty()) {
            const QString temporary = store.folder + u'/' + leftover;
            const QByteArray written = testfiles::readFile(temporary);
            switch (point.temporary) {
            case Left::Empty:
                EXPECT_TRUE(written.isEmpty());
                break;
            case Left::Part:
                EXPECT_TRUE(written == after.left(qsizetype(Piece))) << written.size() << " bytes";
                break;
            default:
                EXPECT_TRUE(written == after) << written.size() << " bytes";
            }
            EXPECT_EQ(modeOf(temporary), point.temporary == Left::Whole ? StoreMode : mode_t(0600));
        }
        store.checkLaterSave(leftover, run);
    }
}

namespace {

// When the replace of a save that runs to its end began (its temporary about to be made) and
// ended (the rename made).
std::chrono::steady_clock::time_point g_replaceBegan, g_replaceEnded;

int timedOpen(const char *path, int flags, mode_t mode)
{
    g_replaceBegan = std::chrono::steady_clock::now();
    return ::open(path, flags, mode);
}

int timedRename(const char *from, const char *to)
{
    const int renamed = ::rename(from, to);
    g_replaceEnded = std::chrono::steady_clock::now();
    return renamed;
}

int stopThenOpen(const char *path, int flags, mode_t mode)
{
    ::raise(SIGSTOP);
    return ::open(path, flags, mode);
}

} // namespace

// Runs killed at random moments of their saves, one save each, for at most 40 saves or 15 s. The
// moment is drawn from 0 to 1.5 times as long as the same save takes when it runs to its end:
// every other run, from the start of the save (the file read and merged under the lock), and the
// others from the making of its temporary to its rename. After each, the file is the old text or
// the new one whole, with its permissions, at most a temporary is left, and a later run's save
// merges into it.
TEST(StoreKilled, AtRandomMomentsTheFileIsOneTextWhole)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const StoreFolder store;
    const auto until = std::chrono::steady_clock::now() + 15s;
    int kills = 0, endedOld = 0, endedNew = 0, leftovers = 0;
    for (int run = 1; run <= 40 && std::chrono::steady_clock::now() < until; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const bool inTheReplace = run % 2;
        const QByteArray before = testfiles::readFile(store.path);
        const auto started = std::chrono::steady_clock::now();
        const auto open = textfile::setOpenCall(timedOpen);
        const auto rename = textfile::setRenameCall(timedRename);
        const QByteArray after = savedText(before, [run](QSettings &s) { change(s, run); });
        textfile::setOpenCall(open);
        textfile::setRenameCall(rename);
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
            inTheReplace ? g_replaceEnded - g_replaceBegan : std::chrono::steady_clock::now() - started);
        const std::chrono::microseconds at(std::uniform_int_distribution<qint64>(0, took.count() * 3 / 2)(random));

        const auto stopInTheReplace = [] { textfile::setOpenCall(stopThenOpen); };
        const pid_t child = store.startSave(run, inTheReplace ? std::function<void()>(stopInTheReplace) : [] {},
                                            !inTheReplace);
        ASSERT_GT(child, 0);
        // The stop is the sign the run came to its save; the bound is only for a run that never
        // does, far longer than a loaded machine takes to get there.
        if (const std::string instead = testfiles::waitForStop(child, 120s); !instead.empty()) {
            ::kill(child, SIGKILL);
            testfiles::waitForEnd(child);
            FAIL() << "the run did not come to its save: " << instead;
        }
        ::kill(child, SIGCONT);
        std::this_thread::sleep_for(at);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        kills += WIFSIGNALED(status) ? 1 : 0;

        bool isNew = false;
        const QString leftover = store.checkLeftWhole(before, after, isNew);
        ++(isNew ? endedNew : endedOld);
        leftovers += leftover.isEmpty() ? 0 : 1;
        store.checkLaterSave(leftover, run);
        if (!leftover.isEmpty())
            QFile::remove(store.folder + u'/' + leftover);  // (the killed run's own)
        if (HasFailure())
            break;
    }
    std::cout << kills << " runs killed in their saves (the others had ended): " << endedOld << " left the old text ("
              << leftovers << " a temporary beside it), " << endedNew << " the new one\n";
}
