// A move to another file system while other programs work in its source: what is copied is what
// was checked, read through the folder the move holds, and only the very entries copied, unchanged
// since, are removed. What another program saved, added or wrote to meanwhile stays at the source
// and the failure names it; a file's copy is taken back only while it is the copy made. Each case
// runs across a real second file system when /dev/shm is one, and always with a rename that
// answers "cross-device" as a second file system would.
#include "BoundedChild.h"
#include "Fso.h"
#include "FsoCopy.h"
#include "FsoTestSupport.h"
#include "TestFiles.h"
#include "WithoutPermissionOverride.h"

#include <QDir>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using fsotest::entries;
using fsotest::exists;
using fsotest::makeFile;
using fsotest::makeFolder;
using fsotest::raw;
using fsotest::Tree;
using fsotest::treeOf;
using fsotest::Way;
using fsotest::duringCopy;
using fso::detail::CopyStep;

class FsoMoveChanges : public fsotest::AcrossFileSystems {
protected:
    FsoMoveChanges() : AcrossFileSystems("/dev/shm/fso-changes-XXXXXX") {}
};

void append(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0) << path.constData();
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

// Another program at work in the folder "a" of the source: once the copy has read "report.txt",
// it saves it anew as editors do (a new file renamed over it) and adds files; while the copy reads
// "log.txt", it writes a line more to it in place.
struct {
    QByteArray folder;
    int added = 0;
    bool saved = false;
    bool appended = false;
} g_work;

void workWhileCopied(CopyStep step, const QByteArray &name)
{
    if (step != CopyStep::FileRead)
        return;
    if (name == "report.txt" && !g_work.saved) {
        g_work.saved = true;
        testfiles::writeRawFile(g_work.folder + "/.report.txt.new", "version 2");
        EXPECT_EQ(::rename((g_work.folder + "/.report.txt.new").constData(), (g_work.folder + "/report.txt").constData()), 0);
        for (int i = 1; i <= g_work.added; ++i)
            testfiles::writeRawFile(g_work.folder + "/new" + QByteArray::number(i).rightJustified(2, '0') + ".txt", "new");
    }
    if (name == "log.txt" && !g_work.appended) {
        g_work.appended = true;
        append(g_work.folder + "/log.txt", "line 2\n");
    }
}

} // namespace

// As a user without root's permission override, "docs" moved to another file system while
// another program saves "docs/a/report.txt" by renaming a new one over it, adds files to
// "docs/a" and appends to "docs/a/log.txt": nothing of either is lost. The target holds the whole
// copy as it was read ("version 1", the log's first line); the source keeps the saved report, the
// added files and the whole log, and the rest of it is gone; the failure says the copy is whole
// and names what was left (ten at most, then how many more).
TEST_F(FsoMoveChanges, WhatChangesDuringTheMoveStaysAtTheSource)
{
    for (const Way &way : ways) {
        for (const int added : {1, 12}) {
            SCOPED_TRACE(std::string(way.name) + ", " + std::to_string(added) + " added");
            QString src, to;
            fresh(way, src, to);
            const QString source = src + QStringLiteral("/docs"), target = to + QStringLiteral("/docs");
            for (const char *folder : {"", "/a", "/b", "/big"})
                makeFolder(source + QLatin1String(folder));
            makeFile(source + QStringLiteral("/a/report.txt"), "version 1");
            makeFile(source + QStringLiteral("/a/log.txt"), "line 1\n");
            makeFile(source + QStringLiteral("/b/keep.txt"), "keep");
            makeFile(source + QStringLiteral("/big/film.bin"), QByteArray(3 << 20, 'f'));
            makeFile(source + QStringLiteral("/top.txt"), "top");
            const Tree original = treeOf(source, false);

            g_work = {raw(source + QStringLiteral("/a")), added, false, false};
            vb::Status st;
            if (!duringCopy(workWhileCopied, way.injected, [&] { st = fso::MoveFolder(source, target); }))
                GTEST_SKIP() << "cannot give up the permission override of root";
            ASSERT_TRUE(g_work.saved && g_work.appended);

            EXPECT_TRUE(treeOf(target, false) == original) << "the copy is whole, as it was read";
            QStringList left = {QStringLiteral("log.txt"), QStringLiteral("report.txt")};
            for (int i = 1; i <= added; ++i)
                left << QStringLiteral("new%1.txt").arg(i, 2, 10, QChar(u'0'));
            left.sort();
            EXPECT_EQ(entries(source), QStringList{QStringLiteral("a")}) << "what did not change is gone";
            EXPECT_EQ(entries(source + QStringLiteral("/a")), left);
            EXPECT_EQ(testfiles::readFile(source + QStringLiteral("/a/report.txt")), QByteArray("version 2"));
            EXPECT_EQ(testfiles::readFile(source + QStringLiteral("/a/log.txt")), QByteArray("line 1\nline 2\n"));
            EXPECT_EQ(testfiles::readFile(source + QStringLiteral("/a/new01.txt")), QByteArray("new"));

            EXPECT_EQ(st.number, vb::PathFileAccessError);
            const QString opening = QStringLiteral("Copied whole to \"%1\", but the source was removed only in part "
                                                   "(changed during the move). Left at the source: ")
                                        .arg(target);
            if (added == 1) {
                EXPECT_EQ(st.description, opening + QStringLiteral("\"%1/a/log.txt\", \"%1/a/new01.txt\", "
                                                                   "\"%1/a/report.txt\".")
                                                        .arg(source));
            } else {
                EXPECT_TRUE(st.description.startsWith(opening)) << st.description.toStdString();
                EXPECT_TRUE(st.description.endsWith(QStringLiteral("\" and 4 more."))) << st.description.toStdString();
                EXPECT_EQ(st.description.count(source + QStringLiteral("/a/")), 10) << "ten named";
            }
        }
    }
}

namespace {

// Between the check and the copy, the source's folder is renamed and a new one made in its place
// with a folder of the source's name, as `mv par par.old; mkdir -p par/docs` does.
struct {
    QByteArray parent;
    QByteArray aside;
    bool done = false;
} g_swap;

void swapParentOnceChecked(CopyStep step, const QByteArray &)
{
    if (step != CopyStep::SourceChecked || g_swap.done)
        return;
    g_swap.done = true;
    EXPECT_EQ(::rename(g_swap.parent.constData(), g_swap.aside.constData()), 0);
    EXPECT_TRUE(fso::MakeFolders(QString::fromLocal8Bit(g_swap.parent + "/docs")));
    testfiles::writeRawFile(g_swap.parent + "/docs/other.txt", "another folder's");
}

} // namespace

// The folder that holds the source renamed, and a new one made under its name, between the check
// and the copy: the move copies the folder it checked (now "par.old/docs") whole and removes only
// that; the copy copies it and leaves it. The new "par/docs" is neither copied nor touched.
TEST_F(FsoMoveChanges, AParentReplacedAfterTheCheckIsNeverCopiedNorRemoved)
{
    for (const Way &way : ways) {
        for (const bool move : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (move ? ", move" : ", copy"));
            QString src, to;
            fresh(way, src, to);
            const QString parent = src + QStringLiteral("/par"), aside = src + QStringLiteral("/par.old");
            const QString source = parent + QStringLiteral("/docs"), target = to + QStringLiteral("/docs");
            makeFolder(parent);
            makeFolder(source);
            makeFolder(source + QStringLiteral("/a"));
            makeFile(source + QStringLiteral("/a/report.txt"), "report");
            makeFile(source + QStringLiteral("/b.txt"), "b");
            const Tree original = treeOf(source, false);

            g_swap = {raw(parent), raw(aside), false};
            vb::Status st;
            if (!duringCopy(swapParentOnceChecked, way.injected, [&] {
                    st = move ? fso::MoveFolder(source, target) : fso::CopyFolder(source, target);
                }))
                GTEST_SKIP() << "cannot give up the permission override of root";
            ASSERT_TRUE(g_swap.done);

            EXPECT_TRUE(st) << st.description.toStdString();
            EXPECT_TRUE(treeOf(target, false) == original) << "what was checked is what was copied";
            if (move)
                EXPECT_EQ(entries(aside), QStringList()) << "the folder checked was moved whole";
            else
                EXPECT_TRUE(treeOf(aside + QStringLiteral("/docs"), false) == original) << "the original is whole";
            EXPECT_EQ(entries(source), QStringList{QStringLiteral("other.txt")}) << "the new folder is untouched";
            EXPECT_EQ(testfiles::readFile(source + QStringLiteral("/other.txt")), QByteArray("another folder's"));
        }
    }
}

namespace {

// What happens to a file moved alone: written to in place while it is read, or, once its copy has
// its name, its folder made read-only (its removal then fails) and its copy replaced by another
// program's file.
struct {
    QByteArray source;
    QByteArray target;
    bool append = false;
    bool lock = false;
    bool replace = false;
} g_file;

void changeTheFile(CopyStep step, const QByteArray &)
{
    if (step == CopyStep::FileRead && g_file.append)
        append(g_file.source, " more");
    if (step != CopyStep::TargetNamed)
        return;
    if (g_file.lock) {
        EXPECT_EQ(::chmod(fso::ParentOf(QString::fromLocal8Bit(g_file.source)).toLocal8Bit().constData(), 0555), 0);
    }
    if (g_file.replace) {
        testfiles::writeRawFile(g_file.target + ".new", "another program's");
        EXPECT_EQ(::rename((g_file.target + ".new").constData(), g_file.target.constData()), 0);
    }
}

} // namespace

// A file moved alone whose source stays (it cannot be removed, or it changed while it was read)
// is not left twice: its copy is taken back, but only while the target's name is still the copy
// made. Another program's file saved under that name meanwhile stays, and the failure says the
// copy was made and what is left at the source.
TEST_F(FsoMoveChanges, ATakenBackCopyIsRemovedOnlyWhileItIsTheCopyMade)
{
    struct Case {
        const char *name;
        bool append, lock, replace;
        QByteArray atTarget;  // empty: nothing there
    };
    const Case cases[] = {
        {"its folder made read-only", false, true, false, {}},
        {"its folder made read-only, its copy replaced", false, true, true, "another program's"},
        {"written to while it was read", true, false, false, {}},
    };
    for (const Way &way : ways) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(way.name) + ", " + c.name);
            QString src, to;
            fresh(way, src, to);
            const QString source = src + QStringLiteral("/notes.txt"), target = to + QStringLiteral("/notes.txt");
            makeFile(source, "notes");

            g_file = {raw(source), raw(target), c.append, c.lock, c.replace};
            vb::Status st;
            const bool ran = duringCopy(changeTheFile, way.injected, [&] { st = fso::MoveFile(source, target); });
            ::chmod(raw(src).constData(), 0755);
            if (!ran)
                GTEST_SKIP() << "cannot give up the permission override of root";

            EXPECT_EQ(testfiles::readFile(source), c.append ? QByteArray("notes more") : QByteArray("notes"));
            if (c.atTarget.isEmpty())
                EXPECT_EQ(entries(to), QStringList()) << "the copy was taken back";
            else
                EXPECT_EQ(testfiles::readFile(target), c.atTarget) << "another program's file stays";
            if (c.append) {
                EXPECT_EQ(st.number, vb::PathFileAccessError);
                EXPECT_EQ(st.description,
                          QStringLiteral("\"%1\" changed while it was copied: it was left as it is, and nothing was moved.")
                              .arg(source));
            } else if (c.replace) {
                EXPECT_EQ(st.number, vb::PermissionDenied);
                EXPECT_EQ(st.description, QStringLiteral("Copied whole to \"%1\", but the source could not be removed "
                                                         "(\"%2\": Permission denied). Left at the source: \"%2\".")
                                              .arg(target, source));
            } else {
                EXPECT_EQ(st.number, vb::PermissionDenied);
                EXPECT_EQ(st.description, QStringLiteral("Permission denied"));
            }
        }
    }
}

namespace {

// Once the copy has read its first file, its source's two folders are closed to everyone.
struct {
    QStringList folders;
    bool done = false;
} g_close;

void closeOnceRead(CopyStep step, const QByteArray &)
{
    if (step != CopyStep::FileRead || g_close.done)
        return;
    g_close.done = true;
    for (const QString &folder : g_close.folders)
        EXPECT_EQ(::chmod(raw(folder).constData(), 0), 0);
}

} // namespace

// The source's folders closed to everyone while a copy or a move reads them, as a user without
// root's permission override: it fails with "Permission denied", leaving nothing at the target
// (no copy, no temporary), and the source whole.
TEST_F(FsoMoveChanges, APermissionTakenAwayDuringACopyLeavesNothingAtTheTarget)
{
    for (const Way &way : ways) {
        for (const bool move : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (move ? ", move" : ", copy"));
            QString src, to;
            fresh(way, src, to);
            const QString source = src + QStringLiteral("/album"), target = to + QStringLiteral("/album");
            makeFolder(source);
            for (const char *folder : {"a", "b"}) {
                makeFolder(source + u'/' + QLatin1String(folder));
                makeFile(source + u'/' + QLatin1String(folder) + QStringLiteral("/photo.jpg"), folder);
            }
            const Tree original = treeOf(source);

            g_close = {{source + QStringLiteral("/a"), source + QStringLiteral("/b")}, false};
            vb::Status st;
            const bool ran = duringCopy(closeOnceRead, way.injected, [&] {
                st = move ? fso::MoveFolder(source, target) : fso::CopyFolder(source, target);
            });
            for (const QString &folder : g_close.folders)
                ::chmod(raw(folder).constData(), 0755);
            if (!ran)
                GTEST_SKIP() << "cannot give up the permission override of root";
            ASSERT_TRUE(g_close.done);

            EXPECT_EQ(st.number, vb::PermissionDenied);
            EXPECT_EQ(st.description, QStringLiteral("Permission denied"));
            EXPECT_EQ(entries(to), QStringList()) << "no copy, no temporary";
            EXPECT_TRUE(treeOf(source) == original) << "the source is whole";
        }
    }
}

namespace {

// Gives the item at `path` the inode flag `flag` (FS_IMMUTABLE_FL, FS_APPEND_FL) or takes it away;
// false where the file system or the process cannot.
bool setFlag(const QString &path, int flag, bool on)
{
    const int fd = ::open(raw(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | flag : flags & ~flag;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace

// A move to another file system of a source holding an immutable or append-only item (a file, a
// folder, or the item itself), or from an append-only folder: refused at once with "Permission denied", as root too (no one may
// remove such an item), with nothing written at the target and the source whole. Needs a file
// system that takes these flags and the right to set them (root); skipped otherwise.
TEST_F(FsoMoveChanges, AnImmutableOrAppendOnlyItemIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char *name;
        const char *item;     // below the source folder
        const char *flagged;  // below the source folder
        int flag;
    };
    const Case cases[] = {
        {"an immutable file inside", "album", "album/2024/photo.jpg", FS_IMMUTABLE_FL},
        {"an append-only file inside", "album", "album/log.txt", FS_APPEND_FL},
        {"an immutable folder inside", "album", "album/2024", FS_IMMUTABLE_FL},
        {"an append-only folder inside", "album", "album/2024", FS_APPEND_FL},
        {"an immutable file as the item", "album/log.txt", "album/log.txt", FS_IMMUTABLE_FL},
        {"an append-only folder as the item", "album", "album", FS_APPEND_FL},
        {"an append-only folder holding the item", "album/log.txt", "album", FS_APPEND_FL},
    };
    for (const Way &way : ways) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(way.name) + ", " + c.name);
            QString src, to;
            fresh(way, src, to);
            makeFolder(src + QStringLiteral("/album"));
            makeFolder(src + QStringLiteral("/album/2024"));
            makeFile(src + QStringLiteral("/album/2024/photo.jpg"), "photo");
            makeFile(src + QStringLiteral("/album/log.txt"), "log");
            const QString flagged = src + u'/' + QLatin1String(c.flagged);
            if (!setFlag(flagged, c.flag, true))
                GTEST_SKIP() << "the test folder's file system, or this process, cannot make an item immutable or "
                                "append-only (tmpfs before Linux 6.0, or not root)";
            const auto unflag = qScopeGuard([&] { setFlag(flagged, c.flag, false); });
            const QString source = src + u'/' + QLatin1String(c.item), target = to + u'/' + fso::ItemName(source);
            const Tree before = treeOf(src);
            const struct stat targetFolder = fsotest::statOf(to);

            vb::Status st;
            {
                const fsotest::MoveCallsFor restore(way.injected);
                st = S_ISDIR(fsotest::statOf(source).st_mode) ? fso::MoveFolder(source, target)
                                                               : fso::MoveFile(source, target);
            }
            EXPECT_EQ(st.number, vb::PermissionDenied);
            EXPECT_EQ(st.description, QStringLiteral("Permission denied"));
            EXPECT_TRUE(treeOf(src) == before) << "the source is whole";
            EXPECT_EQ(entries(to), QStringList()) << "no copy, no temporary";
            const struct stat after = fsotest::statOf(to);
            EXPECT_EQ(after.st_mtim.tv_sec, targetFolder.st_mtim.tv_sec) << "nothing was ever made at the target";
            EXPECT_EQ(after.st_mtim.tv_nsec, targetFolder.st_mtim.tv_nsec);
        }
    }
}

namespace {

// Once the move has checked its source, a file system is mounted on a folder inside it (a folder
// with a file of its own, bound there).
struct {
    QByteArray from;
    QByteArray onto;
    bool mounted = false;
} g_mount;

void mountOnceChecked(CopyStep step, const QByteArray &)
{
    if (step == CopyStep::SourceChecked && !g_mount.mounted)
        g_mount.mounted = ::mount(g_mount.from.constData(), g_mount.onto.constData(), nullptr, MS_BIND, nullptr) == 0;
}

} // namespace

// A file system mounted inside the source after the check, while the folder is moved to another
// file system: what it holds is never removed (nor what its mount covers), the rest of the source
// goes, and the failure names the mount's folder as left at the source. Run as root in a mount
// namespace of its own (in a child process).
TEST(FsoMoveChangesMount, AMountMadeInsideDuringTheMoveIsLeftAsItIs)
{
    constexpr int NoMount = 120;
    testfiles::TempDir here;
    ASSERT_TRUE(here.isValid());
    const QString source = here.filePath(QStringLiteral("album")), elsewhere = here.filePath(QStringLiteral("elsewhere"));
    const QString to = here.filePath(QStringLiteral("to")), target = to + QStringLiteral("/album");
    testfiles::writeFile(source + QStringLiteral("/a.jpg"), "a");
    testfiles::writeFile(source + QStringLiteral("/mounted/placeholder"), "under the mount");
    testfiles::writeFile(elsewhere + QStringLiteral("/precious.txt"), "precious");
    makeFolder(to);

    const std::optional<int> code = testfiles::runInChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return NoMount;
        g_mount = {raw(elsewhere), raw(source + QStringLiteral("/mounted")), false};
        const fsotest::MoveCallsFor crossDevice(true);
        fso::detail::g_copyStep = mountOnceChecked;
        const vb::Status st = fso::MoveFolder(source, target);
        fso::detail::g_copyStep = nullptr;
        if (!g_mount.mounted)
            return NoMount;
        if (testfiles::readFile(source + QStringLiteral("/mounted/precious.txt")) != "precious")
            return 2;
        const QString expected = QStringLiteral("Copied whole to \"%1\", but the source was removed only in part (changed "
                                                "during the move). Left at the source: \"%2/mounted\".")
                                     .arg(target, source);
        return st.number == vb::PathFileAccessError && st.description == expected ? 0 : 3;
    });
    ASSERT_TRUE(code.has_value()) << "the child ended by a signal or never did";
    if (*code == NoMount)
        GTEST_SKIP() << "no mount namespace of the test's own (needs root)";
    EXPECT_EQ(*code, 0) << "2: the mounted file system's file was removed; 3: another failure";
    EXPECT_EQ(testfiles::readFile(elsewhere + QStringLiteral("/precious.txt")), QByteArray("precious"));
    EXPECT_EQ(testfiles::readFile(source + QStringLiteral("/mounted/placeholder")), QByteArray("under the mount"));
    EXPECT_FALSE(exists(source + QStringLiteral("/a.jpg"))) << "what was copied and not mounted on went";
    EXPECT_EQ(testfiles::readFile(target + QStringLiteral("/a.jpg")), QByteArray("a"));
}
