// The removal of a moved source, stepped through gap by gap: another program acts on a file of the
// source in every gap between two system calls the removal makes (enumerated, not sampled), in
// each way it can, between tmpfs and the test folder's file system each way and from an exFAT
// card where one can be mounted, as a user that may lease the file and as one that may not (the
// file is another user's). After each move, every byte either program wrote is at the source or
// at the target, and the move reports success only when that is so with the source gone.
//
// MORVANE_REMOVAL_GAPS=wide runs it wider: a deeper folder of more files, and moves onto the card
// too.
#include "ExfatMount.h"
#include "Fso.h"
#include "FsoCalls.h"
#include "FsoCopy.h"
#include "FsoTestSupport.h"
#include "TestFiles.h"
#include "WithoutPermissionOverride.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using fsotest::raw;

// What the other program does to the file "doc.txt" of the source.
enum class Act { Append, Rewrite, Map, Save };

struct ActCase {
    Act act;
    const char *name;
    const char *marker;  // the bytes it writes, found again wherever they are kept
};

// The file's bytes as the copy reads them; a rewrite and a mapping write as many.
constexpr char Original[] = "doc: bytes as read";
const ActCase Acts[] = {
    {Act::Append, "open and append", "+appended line"},
    {Act::Rewrite, "rewrite in place, times put back", "doc: REWRITTEN now"},
    {Act::Map, "write through a shared mapping", "doc: MAPPED writes"},
    {Act::Save, "save by renaming over the name", "doc: saved anew, renamed over"},
};
static_assert(sizeof("doc: REWRITTEN now") == sizeof(Original) && sizeof("doc: MAPPED writes") == sizeof(Original));

// One run: where the other program acts, and what became of it.
struct GapRun {
    int actAt = -1;       // the gap to act at (-1: only count the gaps)
    int gaps = 0;         // the gaps the removal went through
    const ActCase *act = nullptr;
    QByteArray file;      // the path of the file acted on
    QByteArray saving;    // the new file a save writes before renaming it over the file
    pid_t child = -1;
    int ready = -1;       // the mapping writer says here that it wrote
    int orders = -1;      // closed when the mapping writer may let go
    bool ended = false;   // the child has ended, with `code`
    int code = -1;
    int leaseFd = -1;     // the descriptor the removal holds a lease on
    std::string call;     // the call that followed the gap acted at
} g_run;

// The other program, in a child process: 0 when its bytes were written (a mapping writer then
// keeps its mapping until `orders` closes), another code when the file could not be opened or
// written (nothing written). Only system calls here: the child of a process with threads.
int actInChild(const ActCase &act, const char *file, const char *saving, int ready, int orders)
{
    ::alarm(120);
    // Nothing of the test's is held here: a descriptor the removal holds a lease on, shared with a
    // child, would keep the lease past the removal's close.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != ready && fd != orders)
            ::close(fd);
    const size_t n = std::strlen(act.marker);
    switch (act.act) {
    case Act::Append: {
        const int fd = ::open(file, O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0)
            return 10;
        const bool written = ::write(fd, act.marker, n) == ssize_t(n);
        ::close(fd);
        return written ? 0 : 11;
    }
    case Act::Rewrite: {
        const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size != off_t(n))
            return 10;
        const bool written = ::pwrite(fd, act.marker, n, 0) == ssize_t(n);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(fd, times);
        ::close(fd);
        return written ? 0 : 11;
    }
    case Act::Map: {
        const int fd = ::open(file, O_RDWR | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size != off_t(n))
            return 10;
        void *map = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ::close(fd);
        if (map == MAP_FAILED)
            return 11;
        std::memcpy(map, act.marker, n);
        const char done = 'w';
        if (::write(ready, &done, 1) != 1)
            return 12;
        char c;
        while (::read(orders, &c, 1) > 0) {
        }
        ::munmap(map, n);
        return 0;
    }
    case Act::Save: {
        const int fd = ::open(saving, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return 10;
        const bool written = ::write(fd, act.marker, n) == ssize_t(n);
        ::close(fd);
        if (!written || ::rename(saving, file) != 0) {
            ::unlink(saving);
            return 11;
        }
        return 0;
    }
    }
    return 20;
}

void reap(bool wait)
{
    int status = 0;
    if (g_run.child > 0 && !g_run.ended && ::waitpid(g_run.child, &status, wait ? 0 : WNOHANG) == g_run.child) {
        g_run.ended = true;
        g_run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    }
}

// Starts the other program and returns once it has done what it does, or waits for the lease the
// removal holds (its open waits until the removal lets go of the file).
void act()
{
    int ready[2] = {-1, -1}, orders[2] = {-1, -1};
    if (g_run.act->act == Act::Map && (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(orders, O_CLOEXEC) != 0))
        return;
    g_run.child = ::fork();
    if (g_run.child == 0)
        ::_exit(actInChild(*g_run.act, g_run.file.constData(), g_run.saving.constData(), ready[1], orders[0]));
    if (g_run.act->act == Act::Map) {
        ::close(ready[1]);
        ::close(orders[0]);
        g_run.ready = ready[0];
        g_run.orders = orders[1];
    }
    for (;;) {
        reap(false);
        if (g_run.ended || g_run.child < 0)
            return;
        if (g_run.ready >= 0) {
            struct pollfd p{g_run.ready, POLLIN, 0};
            if (::poll(&p, 1, 0) == 1)
                return;
        }
        if (g_run.leaseFd >= 0 && ::fcntl(g_run.leaseFd, F_GETLEASE) != F_RDLCK)
            return;
        ::usleep(50);
    }
}

void atGap(int index, const char *call)
{
    g_run.gaps = index + 1;
    if (index == g_run.actAt && g_run.child < 0) {
        g_run.call = call;
        act();
    }
}

// The gaps are counted from the moment the copy has its name: what follows is the removal.
void fromTheRemoval(fso::detail::CopyStep step, const QByteArray &)
{
    if (step == fso::detail::CopyStep::TargetNamed)
        fso::setCallGap(atGap);
}

// The removal's calls as the system makes them, watched for the lease it takes.
int watchedFcntl(int fd, int cmd, int arg)
{
    const int result = fso::systemCalls().fcntl(fd, cmd, arg);
    if (cmd == F_SETLEASE && result == 0)
        g_run.leaseFd = arg == F_UNLCK ? -1 : fd;
    return result;
}

int watchedClose(int fd)
{
    if (fd == g_run.leaseFd)
        g_run.leaseFd = -1;
    return fso::systemCalls().close(fd);
}

// Where a move goes from and to.
struct Place {
    std::string name;
    QString from;
    QString to;
};

// Who moves: a user that may lease the file (its owner, or root), or one that may not (the file
// is another user's, writable by all).
struct Who {
    const char *name;
    bool othersFile;
};

constexpr uid_t Nobody = 65534;

// What a move is made of: the folder moved (or the file alone), and the files in it.
struct Shape {
    const char *name;
    bool alone;
    bool deep;
};

// The regular files below `root`, by path from it, with their bytes.
std::map<QString, QByteArray> filesBelow(const QString &root)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = testfiles::readFile(path);
    }
    return files;
}

class FsoRemovalGaps : public ::testing::Test {
protected:
    testfiles::TempDir here;
    std::unique_ptr<testfiles::TempDir> shm;
    std::unique_ptr<testfiles::ExfatMount> card;
    struct Failed {
        std::string gaps;
        std::string first;
    };
    std::map<std::string, Failed> failures;
    int moves = 0;

    static bool wide()
    {
        const char *v = std::getenv("MORVANE_REMOVAL_GAPS");
        return v && std::strcmp(v, "wide") == 0;
    }

    std::vector<Place> places(const ::testing::TestInfo &)
    {
        std::vector<Place> out;
        struct stat a{}, b{};
        if (::stat("/dev/shm", &b) == 0 && S_ISDIR(b.st_mode) && ::stat(raw(here.path()).constData(), &a) == 0
            && a.st_dev != b.st_dev) {
            shm = std::make_unique<testfiles::TempDir>(QStringLiteral("/dev/shm/fso-gaps-XXXXXX"));
            if (shm->isValid()) {
                out.push_back({"tmpfs to the test folder", shm->path() + QStringLiteral("/from"),
                               here.path() + QStringLiteral("/to")});
                out.push_back({"the test folder to tmpfs", here.path() + QStringLiteral("/from"),
                               shm->path() + QStringLiteral("/to")});
            }
        } else {
            std::printf("No second file system at /dev/shm: only the card's moves run.\n");
        }
        card = std::make_unique<testfiles::ExfatMount>(QStringLiteral("uid=65534,gid=65534,umask=000"));
        if (card->ok()) {
            out.push_back({"an exFAT card to the test folder", card->path() + QStringLiteral("/from"),
                           here.path() + QStringLiteral("/to")});
            if (wide())
                out.push_back({"the test folder to an exFAT card", here.path() + QStringLiteral("/from"),
                               card->path() + QStringLiteral("/to")});
        } else {
            std::printf("No exFAT card: %s\n", card->why().c_str());
        }
        return out;
    }

    // A fresh source: the folder "data" holding "doc.txt" (the file acted on) and "other.txt",
    // deeper with `shape.deep`; the file acted on is another user's with `who.othersFile`.
    void fresh(const Place &place, const Shape &shape, const Who &who)
    {
        for (const QString &folder : {place.from, place.to}) {
            ASSERT_TRUE(testfiles::removeTree(folder) || !fsotest::exists(folder));
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        const QString data = place.from + QStringLiteral("/data");
        ASSERT_TRUE(QDir().mkpath(data));
        fsotest::makeFile(data + QStringLiteral("/other.txt"), "other: bytes");
        if (shape.deep) {
            ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/sub")));
            for (int i = 0; i < 3; ++i)
                fsotest::makeFile(data + QStringLiteral("/sub/f%1.txt").arg(i), "sub: " + QByteArray::number(i));
        }
        const QString doc = data + QStringLiteral("/doc.txt");
        fsotest::makeFile(doc, Original);
        if (who.othersFile) {
            (void)::chown(raw(doc).constData(), Nobody, Nobody);
            (void)::chmod(raw(doc).constData(), 0666);
        }
    }

    // Moves the source once, with the other program acting at the gap `at` (none: -1); checks what
    // became of every byte. Returns how many gaps the removal went through.
    int moveOnce(const Place &place, const Shape &shape, const Who &who, const ActCase *act, int at)
    {
        fresh(place, shape, who);
        const QString data = place.from + QStringLiteral("/data");
        const QString source = shape.alone ? data + QStringLiteral("/doc.txt") : data;
        const QString target = place.to + u'/' + fso::ItemName(source);
        g_run = GapRun{};
        g_run.actAt = at;
        g_run.act = act;
        g_run.file = raw(data + QStringLiteral("/doc.txt"));
        g_run.saving = raw(data + QStringLiteral("/doc.txt.saving"));
        fso::SystemCalls calls = fso::systemCalls();
        calls.fcntl = watchedFcntl;
        calls.close = watchedClose;
        const fso::SystemCalls saved = fso::setSystemCalls(calls);
        vb::Status st;
        {
            std::initializer_list<int> givenUp = {CAP_CHOWN};
            std::initializer_list<int> noLease = {CAP_CHOWN, CAP_LEASE};
            WithoutPermissionOverride asUser(who.othersFile ? noLease : givenUp);
            if (!asUser.ok()) {
                fso::setSystemCalls(saved);
                return -1;
            }
            fso::detail::g_copyStep = fromTheRemoval;
            st = shape.alone ? fso::MoveFile(source, target) : fso::MoveFolder(source, target);
            fso::detail::g_copyStep = nullptr;
            fso::setCallGap(nullptr);
            // The other program lets go of its mapping once the move is done.
            if (g_run.orders >= 0)
                ::close(g_run.orders);
            reap(true);
        }
        fso::setSystemCalls(saved);
        if (g_run.ready >= 0)
            ::close(g_run.ready);
        ++moves;
        if (act)
            check(place, shape, who, *act, at, st);
        return g_run.gaps;
    }

    void check(const Place &place, const Shape &shape, const Who &who, const ActCase &act, int at, const vb::Status &st)
    {
        const bool wrote = g_run.ended && g_run.code == 0;
        const auto atSource = filesBelow(place.from), atTarget = filesBelow(place.to);
        std::vector<std::string> wrong;
        const auto holds = [&](const QByteArray &bytes) {
            for (const auto *files : {&atSource, &atTarget})
                for (const auto &[path, content] : *files)
                    if (content.contains(bytes))
                        return true;
            return false;
        };
        if (wrote && !holds(act.marker))
            wrong.push_back("the other program's bytes are lost");
        if (!holds("other: bytes"))
            wrong.push_back("other.txt is lost");
        // (A save replaces the file by a new one: the bytes it had are the other program's to drop.)
        const bool replaced = wrote && act.act != Act::Append;
        if (!replaced && !holds(Original))
            wrong.push_back("the bytes copied are lost");
        const QString data = place.from + QStringLiteral("/data");
        for (const auto &[path, content] : atSource) {
            if (shape.alone && path == data + QStringLiteral("/other.txt"))
                continue;  // not moved
            const bool own = path == data + QStringLiteral("/doc.txt") || path == data + QStringLiteral("/other.txt")
                             || path.startsWith(data + QStringLiteral("/sub/"));
            if (!own && !st.description.contains(path))
                wrong.push_back("\"" + path.toStdString() + "\" is at the source, unnamed");
            if (st && !(act.act == Act::Save && wrote && content == act.marker))
                wrong.push_back("success reported with \"" + path.toStdString() + "\" at the source");
        }
        if (wrong.empty())
            return;
        // Told by the place, the user and the act: the gaps where it went wrong, the first in full.
        Failed &failed = failures[place.name + ", " + shape.name + ", " + who.name + ", " + act.name];
        failed.gaps += (failed.gaps.empty() ? "" : " ") + std::to_string(at) + "(" + g_run.call + ")";
        if (failed.first.empty()) {
            failed.first = std::string(wrote ? "written" : "not written") + ", " + (st ? "success" : "failure") + ": ";
            for (const std::string &w : wrong)
                failed.first += w + "; ";
            failed.first += st.description.toStdString();
        }
    }
};

} // namespace

// Every gap of the removal, every way of acting, every place and user: nothing either program
// wrote is lost, and success means the source is gone.
TEST_F(FsoRemovalGaps, NothingWrittenInAnyGapOfTheRemovalIsLost)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to give a file to another user and to mount a card";
    std::vector<Shape> shapes = {{"a folder", false, false}, {"the file alone", true, false}};
    if (wide())
        shapes.push_back({"a deeper folder", false, true});
    const Who whos[] = {{"a user that may lease the file", false}, {"a user that may not lease it", true}};
    const auto started = std::chrono::steady_clock::now();
    int gapsInAll = 0;
    for (const Place &place : places(*::testing::UnitTest::GetInstance()->current_test_info())) {
        for (const Shape &shape : shapes) {
            for (const Who &who : whos) {
                const int gaps = moveOnce(place, shape, who, nullptr, -1);
                if (gaps < 0)
                    GTEST_SKIP() << "cannot give up the permission override of root";
                ASSERT_GT(gaps, 0) << "the removal's calls go through the seam";
                gapsInAll += gaps;
                std::printf("%s, %s, %s: %d gaps\n", place.name.c_str(), shape.name, who.name, gaps);
                const auto begun = std::chrono::steady_clock::now();
                for (const ActCase &act : Acts)
                    for (int at = 0; at < gaps; ++at)
                        moveOnce(place, shape, who, &act, at);
                std::printf("    %.1f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count());
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%d gaps, %zu ways of acting, %d moves in %.1f s\n", gapsInAll, std::size(Acts), moves, seconds);
    std::string all;
    for (const auto &[what, failed] : failures)
        all += what + ": gaps " + failed.gaps + "\n    at the first: " + failed.first + "\n";
    EXPECT_TRUE(failures.empty()) << "lost something or said success too soon:\n" << all;
}
