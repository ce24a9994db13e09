// A move to another file system removes its source only when it is whole at the target, and asks
// first whether the source can be removed: for a user without root's permission override, a
// source that cannot go (a read-only folder, the sticky bit's rule) is refused before anything is
// written, the source left whole; a removal that still stops part-way (the source changed
// meanwhile) says where the whole copy is and what is left at the source. Each case runs across
// a real second file system when /dev/shm is one, and always with a rename that answers
// "cross-device" as a second file system would.
#include "Fso.h"
#include "FsoTestSupport.h"
#include "FolderWalk.h"
#include "FsoCopy.h"
#include "BoundedChild.h"
#include "PathCodec.h"
#include "ProcessLimits.h"
#include "TestFiles.h"
#include "WithoutPermissionOverride.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using fsotest::exists;
using fsotest::raw;
using fsotest::statOf;

constexpr uid_t OtherUser = 12345;

using fsotest::entries;
using fsotest::makeFile;
using fsotest::makeFolder;
using fsotest::Tree;
using fsotest::treeOf;

// Gives an item to another user; false where this process may not (not root, or a user
// namespace without that user).
bool giveAway(const QString &path) { return ::lchown(raw(path).constData(), OtherUser, OtherUser) == 0; }

using fsotest::Way;

class FsoMoveRemoval : public fsotest::AcrossFileSystems {
protected:
    FsoMoveRemoval() : AcrossFileSystems("/dev/shm/fso-removal-XXXXXX") {}
};

// Where the move's target is whole (its final name taken), the folder made read-only: the
// removal of the source that follows meets a change made after its check.
struct {
    QByteArray target;
    QByteArray locked;
    bool done = false;
} g_change;

void lockOnceCopied(size_t)
{
    struct stat st;
    if (!g_change.done && ::lstat(g_change.target.constData(), &st) == 0) {
        ::chmod(g_change.locked.constData(), 0555);
        g_change.done = true;
    }
}

} // namespace

// As a user without root's permission override, a move to another file system whose source
// cannot be removed (a read-only folder that holds something, at any depth or the item's own,
// another user's entry in a sticky folder) is refused at once with "Permission denied": the
// source stays whole (every item, its bits and owner) and nothing is ever written at the target
// (its folder unchanged, no copy, no temporary). What can be removed moves: an empty read-only
// folder, another user's entry in a sticky folder of one's own.
TEST_F(FsoMoveRemoval, ASourceThatCannotBeRemovedIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char *name;
        const char *item;  // below the source folder
        bool folder;
        bool refused;
        bool needsOtherUser;
        std::function<void(const QString &src, bool &made)> make;
    };
    const Case cases[] = {
        {"a read-only subfolder beside writable ones", "album", true, true, false,
         [](const QString &src, bool &) {
             makeFolder(src + QStringLiteral("/album"));
             for (const char *year : {"2024", "2025", "2026"}) {
                 const QString folder = src + QStringLiteral("/album/") + QLatin1String(year);
                 makeFolder(folder);
                 makeFile(folder + QStringLiteral("/photo.jpg"), year);
             }
             makeFolder(src + QStringLiteral("/album/2025/deeper"));
             makeFile(src + QStringLiteral("/album/2025/deeper/more.jpg"), "more");
             ASSERT_EQ(::chmod(raw(src + QStringLiteral("/album/2026")).constData(), 0555), 0);
         }},
        {"a read-only folder deep down", "album", true, true, false,
         [](const QString &src, bool &) {
             ASSERT_TRUE(QDir().mkpath(src + QStringLiteral("/album/a/b/c/d/e/f")));
             makeFile(src + QStringLiteral("/album/top.jpg"), "top");
             makeFile(src + QStringLiteral("/album/a/b/c/d/e/f/deep.jpg"), "deep");
             ASSERT_EQ(::chmod(raw(src + QStringLiteral("/album/a/b/c/d/e")).constData(), 0555), 0);
         }},
        {"the folder's own folder read-only", "locked/album", true, true, false,
         [](const QString &src, bool &) {
             makeFolder(src + QStringLiteral("/locked"));
             makeFolder(src + QStringLiteral("/locked/album"));
             makeFile(src + QStringLiteral("/locked/album/a.jpg"), "a");
             ASSERT_EQ(::chmod(raw(src + QStringLiteral("/locked")).constData(), 0555), 0);
         }},
        {"a file whose folder is read-only", "locked/a.txt", false, true, false,
         [](const QString &src, bool &) {
             makeFolder(src + QStringLiteral("/locked"));
             makeFile(src + QStringLiteral("/locked/a.txt"), "a");
             ASSERT_EQ(::chmod(raw(src + QStringLiteral("/locked")).constData(), 0555), 0);
         }},
        {"another user's file in another user's sticky folder inside", "album", true, true, true,
         [](const QString &src, bool &made) {
             makeFolder(src + QStringLiteral("/album"));
             makeFile(src + QStringLiteral("/album/mine.txt"), "mine");
             makeFolder(src + QStringLiteral("/album/shared"), 01777);
             makeFile(src + QStringLiteral("/album/shared/theirs.txt"), "theirs");
             made = giveAway(src + QStringLiteral("/album/shared/theirs.txt")) && giveAway(src + QStringLiteral("/album/shared"))
                    && ::chmod(raw(src + QStringLiteral("/album/shared")).constData(), 01777) == 0;
         }},
        {"another user's file as the item, in another user's sticky folder", "shared/theirs.txt", false, true, true,
         [](const QString &src, bool &made) {
             makeFolder(src + QStringLiteral("/shared"), 01777);
             makeFile(src + QStringLiteral("/shared/theirs.txt"), "theirs");
             made = giveAway(src + QStringLiteral("/shared/theirs.txt")) && giveAway(src + QStringLiteral("/shared"))
                    && ::chmod(raw(src + QStringLiteral("/shared")).constData(), 01777) == 0;
         }},
        {"another user's file in a sticky folder of one's own", "album", true, false, true,
         [](const QString &src, bool &made) {
             makeFolder(src + QStringLiteral("/album"));
             makeFolder(src + QStringLiteral("/album/shared"), 01777);
             makeFile(src + QStringLiteral("/album/shared/theirs.txt"), "theirs");
             made = giveAway(src + QStringLiteral("/album/shared/theirs.txt"));
         }},
        {"an empty read-only folder", "album", true, false, false,
         [](const QString &src, bool &) {
             makeFolder(src + QStringLiteral("/album"));
             makeFile(src + QStringLiteral("/album/a.jpg"), "a");
             makeFolder(src + QStringLiteral("/album/empty"), 0555);
         }},
    };
    for (const Way &way : ways) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(way.name) + ", " + c.name);
            QString src, to;
            fresh(way, src, to);
            bool made = true;
            c.make(src, made);
            if (c.needsOtherUser && !made) {
                std::cout << "(skipped: this process may not give a file to user " << OtherUser << ")\n";
                continue;
            }
            const QString source = src + u'/' + QLatin1String(c.item);
            const QString target = to + u'/' + fso::ItemName(source);
            const Tree before = treeOf(src);
            const Tree moved = treeOf(source, false);
            const struct stat targetFolder = statOf(to);

            vb::Status st;
            {
                const fsotest::MoveCallsFor restore(way.injected);
                WithoutPermissionOverride asUser({CAP_CHOWN});
                if (!asUser.ok())
                    GTEST_SKIP() << "cannot give up the permission override of root";
                st = c.folder ? fso::MoveFolder(source, target) : fso::MoveFile(source, target);
            }
            if (!c.refused) {
                EXPECT_TRUE(st) << st.description.toStdString();
                EXPECT_FALSE(exists(source));
                EXPECT_TRUE(treeOf(target, false) == moved) << "moved whole, with every item's bits";
                continue;
            }
            EXPECT_EQ(st.number, vb::PermissionDenied);
            EXPECT_EQ(st.description, QStringLiteral("Permission denied"));
            EXPECT_TRUE(treeOf(src) == before) << "the source is whole, every item with its bits";
            EXPECT_EQ(entries(to), QStringList()) << "no copy, no temporary";
            const struct stat after = statOf(to);
            EXPECT_EQ(after.st_mtim.tv_sec, targetFolder.st_mtim.tv_sec) << "nothing was ever made at the target";
            EXPECT_EQ(after.st_mtim.tv_nsec, targetFolder.st_mtim.tv_nsec);
        }
    }
}

// A removal that still stops part-way, the source's folder made read-only once the copy is whole
// (after the check): the move fails saying where the whole copy is, where the removal stopped and
// why, and what is left at the source, by name; the copy stays whole at the target.
TEST_F(FsoMoveRemoval, ARemovalStoppedPartWaySaysWhatItLeft)
{
    struct Case {
        const char *name;
        QStringList folders;  // in the item "album", each with a file unless "empty"
        bool anythingRemoved;
    };
    const Case cases[] = {
        {"after a subfolder's files went", {"2024", "2025", "2026"}, true},
        {"before anything went", {"empty"}, false},
    };
    for (const Way &way : ways) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(way.name) + ", " + c.name);
            QString src, to;
            fresh(way, src, to);
            const QString source = src + QStringLiteral("/album"), target = to + QStringLiteral("/album");
            makeFolder(source);
            for (const QString &folder : c.folders) {
                makeFolder(source + u'/' + folder);
                if (folder != u"empty")
                    makeFile(source + u'/' + folder + QStringLiteral("/photo.jpg"), folder.toLatin1());
            }
            const Tree original = treeOf(source);

            g_change = {raw(target), raw(source), false};
            vb::Status st;
            {
                const fsotest::MoveCallsFor restore(way.injected);
                WithoutPermissionOverride asUser({CAP_CHOWN});
                if (!asUser.ok())
                    GTEST_SKIP() << "cannot give up the permission override of root";
                fso::detail::g_walkGoingUp = lockOnceCopied;
                st = fso::MoveFolder(source, target);
                fso::detail::g_walkGoingUp = nullptr;
            }
            ASSERT_TRUE(g_change.done) << "the source was made read-only after the copy";
            EXPECT_TRUE(treeOf(target) == original) << "the copy is whole at the target";

            // The folder the removal emptied, and could not remove.
            QString emptied;
            for (const QString &folder : c.folders)
                if (entries(source + u'/' + folder).isEmpty() && emptied.isEmpty())
                    emptied = folder;
            ASSERT_FALSE(emptied.isEmpty());
            EXPECT_EQ(entries(source), c.folders) << "every subfolder is left";
            const QString left = c.anythingRemoved ? QStringLiteral("\"%1\" holding \"2024\", \"2025\", \"2026\".").arg(source)
                                                   : QStringLiteral("\"%1\", whole.").arg(source);
            EXPECT_EQ(st.number, vb::PermissionDenied);
            EXPECT_EQ(st.description,
                      QStringLiteral("Copied whole to \"%1\", but the source %2 (\"%3/%4\": Permission denied). "
                                     "Left at the source: %5")
                          .arg(target,
                               c.anythingRemoved ? QStringLiteral("was removed only in part")
                                                 : QStringLiteral("could not be removed"),
                               source, emptied, left));
            ::chmod(raw(source).constData(), 0755);
        }
    }
}

// A chain of 3,000 folders (deeper than a path can name) whose deepest folder is read-only and
// holds a file, moved with no more than 64 open files and 32 MB of memory to spare: refused at
// once with nothing written, the chain whole; made writable, it moves whole under the same
// limits. (In /dev/shm where there is one, with a rename that answers "cross-device": removing
// thousands of nested folders takes seconds on some disks.)
TEST(FsoMoveRemovalDeep, ADeepChainIsCheckedWithFewDescriptorsAndLittleMemory)
{
    constexpr int Levels = 3000;
    struct stat shm {};
    testfiles::TempDir here(::stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode)
                                ? QStringLiteral("/dev/shm/fso-deep-removal-XXXXXX")
                                : QDir::tempPath() + QStringLiteral("/fso-deep-removal-XXXXXX"));
    ASSERT_TRUE(here.isValid());
    // Walks the chain "top/d/d/..." by descriptors and gives its deepest folder `mode`; true when
    // that folder holds the file "f".
    const auto deepest = [](const QString &top, mode_t mode) {
        int fd = ::open(raw(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int level = 0; level < Levels && fd >= 0; ++level) {
            const int below = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = below;
        }
        if (fd < 0)
            return false;
        struct stat st;
        const bool held = ::fstatat(fd, "f", &st, 0) == 0;
        const bool changed = ::fchmod(fd, mode) == 0;
        ::close(fd);
        return held && changed;
    };
    const QString source = here.filePath(QStringLiteral("top")), to = here.filePath(QStringLiteral("to"));
    const QString target = to + QStringLiteral("/top");
    makeFolder(source);
    makeFolder(to);
    testfiles::makeFolderChain(raw(source), "d", Levels, true);
    ASSERT_TRUE(deepest(source, 0555));

    const auto moveLimited = [&] {
        return testfiles::runInChild([&] {
            const fsotest::MoveCallsFor restore(true);
            const rlimit few{64, 64};
            if (::setrlimit(RLIMIT_NOFILE, &few) != 0)
                return 100;
            WithoutPermissionOverride asUser({CAP_CHOWN});
            if (!asUser.ok())
                return 101;
            const testfiles::AddressSpaceLimit memory(32 << 20);
            const vb::Status st = fso::MoveFolder(source, target);
            return st ? 0 : st.description == QStringLiteral("Permission denied") ? 2 : 1;
        });
    };
    std::optional<int> code = moveLimited();
    ASSERT_TRUE(code.has_value()) << "the child ended by a signal or never did";
    if (*code == 101) {
        fso::detail::removeCopy(raw(source));
        GTEST_SKIP() << "cannot give up the permission override of root";
    }
    EXPECT_EQ(*code, 2) << "refused with the reason";
    EXPECT_EQ(entries(to), QStringList()) << "no copy, no temporary";
    EXPECT_TRUE(deepest(source, 0755)) << "the chain is whole";

    code = moveLimited();
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0);
    EXPECT_FALSE(exists(source));
    EXPECT_TRUE(deepest(target, 0755)) << "moved whole";
    // (The test folder's own removal holds a descriptor for each level.)
    fso::detail::removeCopy(raw(target));
    fso::detail::removeCopy(raw(source));
}

// A folder holding a mount (of a folder with files of its own) moved to another file system:
// refused at once (the mount cannot be removed: "Device or resource busy"), nothing copied, and
// nothing removed, neither from the source nor from the mounted folder. Run as root in a mount
// namespace of its own (in a child process).
TEST(FsoMoveRemovalMount, AFolderHoldingAMountIsRefusedBeforeAnythingIsRemoved)
{
    constexpr int NoMount = 120;
    testfiles::TempDir here;
    ASSERT_TRUE(here.isValid());
    const QString source = here.filePath(QStringLiteral("album")), elsewhere = here.filePath(QStringLiteral("elsewhere"));
    const QString to = here.filePath(QStringLiteral("to"));
    testfiles::writeFile(source + QStringLiteral("/a.jpg"), "a");
    testfiles::writeFile(source + QStringLiteral("/mounted/placeholder"), "under the mount");
    testfiles::writeFile(elsewhere + QStringLiteral("/precious.txt"), "precious");
    makeFolder(to);
    const Tree before = treeOf(here.path());

    const std::optional<int> code = testfiles::runInChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount(raw(elsewhere).constData(), raw(source + QStringLiteral("/mounted")).constData(), nullptr,
                       MS_BIND, nullptr) != 0)
            return NoMount;
        const fsotest::MoveCallsFor crossDevice(true);
        const vb::Status st = fso::MoveFolder(source, to + QStringLiteral("/album"));
        // The kernel's reason, not only "Path/File access error".
        return st ? 0 : st.description == QStringLiteral("Device or resource busy") ? st.number : 1;
    });
    ASSERT_TRUE(code.has_value()) << "the child ended by a signal or never did";
    if (*code == NoMount)
        GTEST_SKIP() << "no mount namespace of the test's own (needs root)";
    EXPECT_EQ(*code, vb::PathFileAccessError);
    EXPECT_TRUE(treeOf(here.path()) == before) << "nothing made, nothing removed";
    EXPECT_EQ(testfiles::readFile(elsewhere + QStringLiteral("/precious.txt")), "precious");
}

namespace {

// While the copy walks the source, another program puts a new folder in the source's place (the
// source itself moved aside): the copy is of the folder that was there.
struct {
    QByteArray source;
    QByteArray aside;
    bool done = false;
} g_replace;

void replaceWhileCopied(size_t)
{
    if (g_replace.done)
        return;
    g_replace.done = true;
    ASSERT_EQ(::rename(g_replace.source.constData(), g_replace.aside.constData()), 0);
    ASSERT_EQ(::mkdir(g_replace.source.constData(), 0755), 0);
    testfiles::writeRawFile(g_replace.source + "/new.txt", "never copied");
}

} // namespace

// A source replaced while it is copied is not removed: the item in its place now was never
// copied. The move stops with the whole copy at the target and says so; the new item and the one
// moved aside are both left as they are.
TEST_F(FsoMoveRemoval, ASourceReplacedWhileCopiedIsLeftAsItIs)
{
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        QString src, to;
        fresh(way, src, to);
        const QString source = src + QStringLiteral("/album"), target = to + QStringLiteral("/album");
        makeFolder(source);
        makeFolder(source + QStringLiteral("/2024"));
        makeFile(source + QStringLiteral("/2024/photo.jpg"), "photo");
        const Tree original = treeOf(source);

        g_replace = {raw(source), raw(src + QStringLiteral("/album.aside")), false};
        vb::Status st;
        {
            const fsotest::MoveCallsFor restore(way.injected);
            fso::detail::g_walkGoingUp = replaceWhileCopied;
            st = fso::MoveFolder(source, target);
            fso::detail::g_walkGoingUp = nullptr;
        }
        ASSERT_TRUE(g_replace.done) << "the copy walked up no folder";
        EXPECT_FALSE(st);
        EXPECT_EQ(st.description, QStringLiteral("Copied whole to \"%1\", but \"%2\" was replaced or removed while it "
                                                 "was copied: what is there now was left as it is.")
                                      .arg(target, source));
        EXPECT_TRUE(treeOf(target) == original) << "the copy is whole at the target";
        EXPECT_TRUE(treeOf(src + QStringLiteral("/album.aside")) == original) << "the folder moved aside is whole";
        EXPECT_EQ(testfiles::readFile(source + QStringLiteral("/new.txt")), QByteArray("never copied"));
    }
}
