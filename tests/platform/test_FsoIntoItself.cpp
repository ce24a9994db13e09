// A folder copied or moved into itself, whatever path leads there (a link, a mount), is refused
// or fails at once and leaves nothing; so does a folder that holds a mount of a folder above it.
// Each runs in a child process with a memory and a time limit, where a copy that ran away (level
// after level of its own copy) ends instead of filling the memory and the disk. A chain of
// folders thousands deep, with long names, is copied and moved in little memory.
#include "Fso.h"
#include "FsoTestSupport.h"
#include "FsoCopy.h"
#include "BoundedChild.h"
#include "PathCodec.h"
#include "ProcessLimits.h"
#include "TestFiles.h"

#include <QDirIterator>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <new>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using fsotest::raw;

// Everything below `folder` (links not followed), as paths below it, sorted.
QStringList everything(const QString &folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next().mid(folder.size() + 1);
    paths.sort();
    return paths;
}

// What a child reports of a copy or move: 0 when it went, else its error number.
int codeOf(const vb::Status &st)
{
    return st ? 0 : st.number;
}

// The exit code of a child that could not set up what its case needs (a mount of its own).
constexpr int NoMount = 120;

// The exit code of a child whose step ran out of memory.
constexpr int OutOfMemory = 121;

// Runs `step` in a child that may map 256 MB more than the test program and is killed after a
// minute: the child's exit code (OutOfMemory when the step ran out of memory), or nothing when it
// was killed.
std::optional<int> bounded(const std::function<int()> &step)
{
    return testfiles::runInChild(
        [&] {
            testfiles::AddressSpaceLimit memory(256 << 20);
            try {
                return step();
            } catch (const std::bad_alloc &) {
                return OutOfMemory;
            }
        },
        std::chrono::seconds(60));
}

vb::Status copyOrMove(bool move, const QString &source, const QString &target)
{
    return move ? fso::MoveFolder(source, target) : fso::CopyFolder(source, target);
}

} // namespace

// The folder A (with a file, and a file in its folder "sub") copied and moved into a link to a
// folder inside it, and into a link to itself: refused (InvalidProcedureCall, as for a target
// inside the source by name), nothing made and nothing removed. The move goes the copying way, as
// to another file system (the system's rename refuses on one file system by itself).
TEST(FsoIntoItself, ThroughALinkIsRefusedAndLeavesNothing)
{
    testfiles::TempDir here;
    ASSERT_TRUE(here.isValid());
    const QString a = here.filePath(QStringLiteral("A"));
    testfiles::writeFile(a + QStringLiteral("/f.txt"), "f");
    testfiles::writeFile(a + QStringLiteral("/sub/g.txt"), "g");
    const QString toSub = here.filePath(QStringLiteral("toSub")), toA = here.filePath(QStringLiteral("toA"));
    ASSERT_EQ(::symlink(raw(a + QStringLiteral("/sub")).constData(), raw(toSub).constData()), 0);
    ASSERT_EQ(::symlink("A", raw(toA).constData()), 0);
    const QStringList before = everything(here.path());

    const struct {
        const char *name;
        QString target;
    } targets[] = {{"a link to a folder inside it", toSub + QStringLiteral("/A")},
                   {"a link to itself", toA + QStringLiteral("/copy")},
                   {"a link to a folder inside it, with a trailing slash", toSub + QStringLiteral("/A/")}};
    for (const auto &t : targets) {
        for (const bool move : {false, true}) {
            SCOPED_TRACE(std::string(move ? "move into " : "copy into ") + t.name);
            const std::optional<int> code = bounded([&] {
                const fsotest::MoveCallsFor crossDevice(move);
                return codeOf(copyOrMove(move, a, t.target));
            });
            ASSERT_TRUE(code.has_value()) << "the child ran into its time limit";
            ASSERT_NE(*code, OutOfMemory) << "the child ran out of memory";
            EXPECT_EQ(*code, vb::InvalidProcedureCall);
            EXPECT_EQ(everything(here.path()), before) << "nothing made, nothing removed";
        }
    }
}

// Through a mount, in a mount namespace of the child's own (as root): the target's folder a mount
// of a folder inside the source (a move there meets a second mount, so the system's rename
// answers "cross-device"), and a source holding a mount of the folder above it (its walk would
// meet the source again, level after level). Each fails (InvalidProcedureCall for a target inside
// its source, Path/File access error for a source inside itself) and leaves nothing: no copy, no
// temporary, the source whole.
TEST(FsoIntoItself, ThroughAMountFailsAndLeavesNothing)
{
    testfiles::TempDir here;
    ASSERT_TRUE(here.isValid());
    const QString above = here.filePath(QStringLiteral("above"));
    const QString a = above + QStringLiteral("/A");
    testfiles::writeFile(a + QStringLiteral("/f.txt"), "f");
    testfiles::writeFile(a + QStringLiteral("/sub/g.txt"), "g");
    const QString mountPoint = here.filePath(QStringLiteral("M"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    const QStringList before = everything(here.path());

    const struct {
        const char *name;
        QString from, onto, target;
        bool injected;
        int error;
    } cases[] = {
        {"into a mount of a folder inside it", a + QStringLiteral("/sub"), mountPoint, mountPoint + QStringLiteral("/A"),
         false, vb::InvalidProcedureCall},
        {"holding a mount of the folder above it", above, a + QStringLiteral("/sub"), here.filePath(QStringLiteral("B")),
         true, vb::PathFileAccessError},
    };
    for (const auto &c : cases) {
        for (const bool move : {false, true}) {
            SCOPED_TRACE(std::string(move ? "move " : "copy ") + c.name);
            const std::optional<int> code = bounded([&] {
                if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                    || ::mount(raw(c.from).constData(), raw(c.onto).constData(), nullptr, MS_BIND, nullptr) != 0)
                    return NoMount;
                const fsotest::MoveCallsFor crossDevice(move && c.injected);
                return codeOf(copyOrMove(move, a, c.target));
            });
            ASSERT_TRUE(code.has_value()) << "the child ran into its time limit";
            ASSERT_NE(*code, OutOfMemory) << "the child ran out of memory";
            if (*code == NoMount)
                GTEST_SKIP() << "no mount namespace of the test's own (needs root)";
            EXPECT_EQ(*code, c.error);
            EXPECT_EQ(everything(here.path()), before) << "nothing made, nothing removed";
        }
    }
}

namespace {

// The bytes this process has handed to write() so far (its "wchar" in /proc/self/io), or -1.
long long bytesWritten()
{
    const QByteArray io = testfiles::readFile(QStringLiteral("/proc/self/io"));
    for (const QByteArray &line : io.split('\n')) {
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// The exit code of a child whose copy or move wrote bytes before it ended.
constexpr int WroteBytes = 122;

// The first name the folder lists, in the order a walk of it goes.
QByteArray firstListed(const QString &folder)
{
    QByteArray first;
    if (DIR *dir = ::opendir(raw(folder).constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                first = entry->d_name;
                break;
            }
        }
        ::closedir(dir);
    }
    return first;
}

} // namespace

// Into itself through a link to a folder inside it, through a bind mount of a folder inside it,
// and through a mount inside it of the target's folder: Copy and Move are refused
// (InvalidProcedureCall) before a byte is written, not only with nothing left. The source is made
// so that the first name it lists is a file of 1 MB, which a copy that went as far as walking it
// would write before it met itself. Each runs in a child, the mounts in a mount namespace of the
// child's own (as root), and the child counts what it writes.
TEST(FsoIntoItself, RefusedBeforeAnythingIsWritten)
{
    testfiles::TempDir here;
    ASSERT_TRUE(here.isValid());
    const QString a = here.filePath(QStringLiteral("A"));
    testfiles::writeFile(a + QStringLiteral("/sub/g.txt"), "g");
    ASSERT_TRUE(QDir().mkpath(a + QStringLiteral("/P")));
    for (int i = 0; firstListed(a) == "sub" || firstListed(a) == "P"; ++i) {
        ASSERT_LT(i, 64) << "no file is listed first";
        testfiles::writeFile(a + QStringLiteral("/f%1.bin").arg(i), QByteArray(1 << 20, 'f'));
    }
    const QString toSub = here.filePath(QStringLiteral("toSub")), m = here.filePath(QStringLiteral("M")),
                  x = here.filePath(QStringLiteral("X"));
    ASSERT_EQ(::symlink(raw(a + QStringLiteral("/sub")).constData(), raw(toSub).constData()), 0);
    ASSERT_TRUE(QDir().mkpath(m) && QDir().mkpath(x));
    const QStringList before = everything(here.path());

    const struct {
        const char *name;
        QString from, onto, target;
    } cases[] = {
        {"through a link to a folder inside it", {}, {}, toSub + QStringLiteral("/A")},
        {"into a bind mount of a folder inside it", a + QStringLiteral("/sub"), m, m + QStringLiteral("/A")},
        {"into a folder mounted inside it", x, a + QStringLiteral("/P"), x + QStringLiteral("/A")},
    };
    for (const auto &c : cases) {
        for (const bool move : {false, true}) {
            SCOPED_TRACE(std::string(move ? "move " : "copy ") + c.name);
            const std::optional<int> code = bounded([&] {
                if (!c.from.isEmpty()
                    && (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                        || ::mount(raw(c.from).constData(), raw(c.onto).constData(), nullptr, MS_BIND, nullptr) != 0))
                    return NoMount;
                const fsotest::MoveCallsFor crossDevice(move);
                const long long start = bytesWritten();
                const int result = codeOf(copyOrMove(move, a, c.target));
                return start < 0 || bytesWritten() != start ? WroteBytes : result;
            });
            ASSERT_TRUE(code.has_value()) << "the child ran into its time limit";
            ASSERT_NE(*code, OutOfMemory) << "the child ran out of memory";
            if (*code == NoMount)
                GTEST_SKIP() << "no mount namespace of the test's own (needs root)";
            EXPECT_NE(*code, WroteBytes) << "bytes were written before the refusal";
            EXPECT_EQ(*code, vb::InvalidProcedureCall);
            EXPECT_EQ(everything(here.path()), before) << "nothing made, nothing removed";
        }
    }
}

// A chain of 3,000 folders, each named with 200 bytes (600 KB of names, a path of 600 KB), copied
// and then moved (the copying way) in a child that may map no more than 256 MB beyond the test
// program: no level keeps the path down to it. The copy is whole: each level, the mode of every
// hundredth, and the deepest file.
TEST(FsoIntoItself, AChainThousandsDeepGoesInLittleMemory)
{
    constexpr int Depth = 3000;
    const QByteArray name(200, 'n');
    testfiles::TempDir here;
    ASSERT_TRUE(here.isValid());
    const QString top = here.filePath(QStringLiteral("top"));
    {
        ASSERT_EQ(::mkdir(raw(top).constData(), 0755), 0);
        int fd = ::open(raw(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int level = 1; level <= Depth && fd >= 0; ++level) {
            ASSERT_EQ(::mkdirat(fd, name.constData(), level % 100 ? 0755 : 0750), 0) << level;
            const int below = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = below;
        }
        ASSERT_GE(fd, 0);
        const int file = ::openat(fd, "bottom.txt", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_EQ(::write(file, "bottom", 6), 6);
        ::close(file);
        ::close(fd);
    }

    const QString copy = here.filePath(QStringLiteral("copy")), moved = here.filePath(QStringLiteral("moved"));
    const std::optional<int> code = bounded([&] {
        const fsotest::MoveCallsFor crossDevice(true);
        const int copied = codeOf(fso::CopyFolder(top, copy));
        return copied != 0 ? copied : codeOf(fso::MoveFolder(copy, moved)) + 100;
    });
    ASSERT_TRUE(code.has_value()) << "the child ran into its time limit";
    ASSERT_NE(*code, OutOfMemory) << "the child ran out of memory";
    EXPECT_EQ(*code, 100) << "the copy went (0) and so did the move (100)";
    EXPECT_FALSE(fsotest::exists(copy)) << "moved away";

    int fd = ::open(raw(moved).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 1; level <= Depth && fd >= 0; ++level) {
        struct stat st {};
        ASSERT_EQ(::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW), 0) << level;
        ASSERT_TRUE(S_ISDIR(st.st_mode)) << level;
        ASSERT_EQ(st.st_mode & 07777, level % 100 ? 0755u : 0750u) << level;
        const int below = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = below;
    }
    ASSERT_GE(fd, 0);
    char bytes[16] = {};
    const int file = ::openat(fd, "bottom.txt", O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(::read(file, bytes, sizeof bytes), 6);
    EXPECT_STREQ(bytes, "bottom");
    ::close(file);
    ::close(fd);
    // Deeper than the test helpers' removal goes with its descriptors.
    EXPECT_EQ(fso::detail::removeItem(raw(moved)), 0);
    EXPECT_EQ(fso::detail::removeItem(raw(top)), 0);
}
