// What copies and moves promise when another program works beside them at a given step: a name
// taken meanwhile is never replaced, a file saved into a folder the removal has emptied keeps the
// folder, a file rewritten in place with its modification time put back is left, only the kind
// asked for is copied, and a temporary a copy cannot remove is named. Each case runs across a
// real second file system when /dev/shm is one, and always with a rename that answers
// "cross-device" as a second file system would.
#include "FolderWalk.h"
#include "Fso.h"
#include "FsoCopy.h"
#include "FsoTestSupport.h"
#include "TestFiles.h"
#include "WithoutPermissionOverride.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using fso::detail::CopyStep;
using fsotest::entries;
using fsotest::exists;
using fsotest::makeFile;
using fsotest::makeFolder;
using fsotest::raw;
using fsotest::Way;
using fsotest::duringCopy;

class FsoPromises : public fsotest::AcrossFileSystems {
protected:
    FsoPromises() : AcrossFileSystems("/dev/shm/fso-promises-XXXXXX") {}
};

// What another program does at a step of the copy, once.
struct {
    CopyStep step = CopyStep::FileRead;
    std::function<void()> act;
    bool done = false;
} g_other;

void actOnce(CopyStep step, const QByteArray &)
{
    if (step != g_other.step || g_other.done)
        return;
    g_other.done = true;
    g_other.act();
}

} // namespace

// Another program saves a file under the target's name while the copy is made (after the check
// that the name is free): the copy or move fails with "File already exists", the other program's
// file stays as it saved it, no temporary is left, and a move leaves its source whole.
TEST_F(FsoPromises, ANameTakenDuringTheCopyIsNeverReplaced)
{
    for (const Way &way : ways) {
        for (const bool move : {false, true}) {
            for (const bool folder : {false, true}) {
                SCOPED_TRACE(std::string(way.name) + (move ? ", move" : ", copy") + (folder ? ", a folder" : ", a file"));
                QString src, to;
                fresh(way, src, to);
                const QString source = src + (folder ? QStringLiteral("/docs") : QStringLiteral("/report.txt"));
                const QString target = to + u'/' + fso::ItemName(source);
                if (folder) {
                    makeFolder(source);
                    makeFile(source + QStringLiteral("/report.txt"), "report");
                } else {
                    makeFile(source, "report");
                }
                const fsotest::Tree original = fsotest::treeOf(source, false);
                g_other = {CopyStep::FileRead, [&] { testfiles::writeRawFile(raw(target), "another program's"); }, false};
                vb::Status st;
                if (!duringCopy(actOnce, way.injected, [&] {
                        st = move ? (folder ? fso::MoveFolder(source, target) : fso::MoveFile(source, target))
                                  : (folder ? fso::CopyFolder(source, target) : fso::CopyFile(source, target));
                    }))
                    GTEST_SKIP() << "cannot give up the permission override of root";
                ASSERT_TRUE(g_other.done);
                EXPECT_EQ(st.number, vb::FileAlreadyExists);
                EXPECT_EQ(testfiles::readFile(target), QByteArray("another program's"));
                EXPECT_EQ(entries(to), QStringList{fso::ItemName(target)}) << "no temporary is left";
                EXPECT_TRUE(fsotest::treeOf(source, false) == original) << "the source is whole";
            }
        }
    }
}

namespace {

// Once the move's copy has its name, the removal of the source begins: when it has emptied the
// folder "a" and goes back up, before that folder is removed, another program saves a file in it.
struct {
    QByteArray folder;
    bool armed = false;
    bool saved = false;
} g_late;

void saveWhenEmptied(size_t depth)
{
    if (!g_late.armed || g_late.saved || depth != 2)
        return;
    g_late.saved = true;
    testfiles::writeRawFile(g_late.folder + "/late.txt", "saved late");
}

void armOnceNamed(CopyStep step, const QByteArray &)
{
    if (step == CopyStep::TargetNamed)
        g_late.armed = true;
}

} // namespace

// A file saved into a folder of the source after the removal listed and emptied it, before the
// folder goes, alone there or beside a file left as changed (appended to once the copy was whole):
// the folder stays with it, the move fails and names the saved file as left at the source with
// the other.
TEST_F(FsoPromises, AFileSavedIntoAnEmptiedFolderKeepsItAndTheMoveFails)
{
    for (const Way &way : ways) {
        for (const bool beside : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (beside ? ", beside a changed file" : ", alone"));
            QString src, to;
            fresh(way, src, to);
            const QString source = src + QStringLiteral("/docs"), target = to + QStringLiteral("/docs");
            makeFolder(source);
            makeFolder(source + QStringLiteral("/a"));
            makeFile(source + QStringLiteral("/a/one.txt"), "one");
            makeFile(source + QStringLiteral("/top.txt"), "top");
            g_late = {raw(source + QStringLiteral("/a")), false, false};
            const QByteArray one = raw(source + QStringLiteral("/a/one.txt"));
            vb::Status st;
            if (!duringCopy(armOnceNamed, way.injected, [&] {
                    fso::detail::g_walkGoingUp = saveWhenEmptied;
                    if (beside) {
                        g_other = {CopyStep::TargetNamed,
                                   [&] {
                                       const int fd = ::open(one.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
                                       ASSERT_GE(fd, 0);
                                       ASSERT_EQ(::write(fd, " more", 5), 5);
                                       ::close(fd);
                                       g_late.armed = true;
                                   },
                                   false};
                        fso::detail::g_copyStep = actOnce;
                    }
                    st = fso::MoveFolder(source, target);
                }))
                GTEST_SKIP() << "cannot give up the permission override of root";
            ASSERT_TRUE(g_late.saved);
            EXPECT_EQ(testfiles::readFile(source + QStringLiteral("/a/late.txt")), QByteArray("saved late"));
            QStringList left{QStringLiteral("late.txt")};
            if (beside)
                left << QStringLiteral("one.txt");
            EXPECT_EQ(entries(source + QStringLiteral("/a")), left);
            EXPECT_EQ(testfiles::readFile(target + QStringLiteral("/a/one.txt")), QByteArray("one"));
            EXPECT_EQ(st.number, vb::PathFileAccessError);
            QString named = QStringLiteral("\"%1/a/late.txt\"").arg(source);
            if (beside)
                named += QStringLiteral(", \"%1/a/one.txt\"").arg(source);
            EXPECT_EQ(st.description, QStringLiteral("Copied whole to \"%1\", but the source was removed only in part "
                                                     "(changed during the move). Left at the source: %2.")
                                          .arg(target, named));
        }
    }
}

// A file of the moved folder rewritten in place once the copy is whole, before the source is
// removed, to the same size, with its access and modification times put back afterwards (as
// rsync --inplace -t does): only its change time shows it. It stays at the source with its new bytes, and the failure names it.
TEST_F(FsoPromises, AnInPlaceRewriteWithItsTimesPutBackIsLeft)
{
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        QString src, to;
        fresh(way, src, to);
        const QString source = src + QStringLiteral("/docs"), target = to + QStringLiteral("/docs");
        makeFolder(source);
        makeFile(source + QStringLiteral("/report.txt"), "version 1");
        makeFile(source + QStringLiteral("/other.txt"), "other");
        const QByteArray report = raw(source + QStringLiteral("/report.txt"));
        g_other = {CopyStep::TargetNamed,
                   [&] {
                       struct stat before {};
                       ASSERT_EQ(::stat(report.constData(), &before), 0);
                       ::usleep(20000);  // past the tick of the file's last change
                       const int fd = ::open(report.constData(), O_WRONLY | O_CLOEXEC);
                       ASSERT_GE(fd, 0);
                       ASSERT_EQ(::pwrite(fd, "version 2", 9, 0), 9);
                       ::close(fd);
                       const struct timespec times[2] = {before.st_atim, before.st_mtim};
                       ASSERT_EQ(::utimensat(AT_FDCWD, report.constData(), times, 0), 0);
                   },
                   false};
        vb::Status st;
        if (!duringCopy(actOnce, way.injected, [&] { st = fso::MoveFolder(source, target); }))
            GTEST_SKIP() << "cannot give up the permission override of root";
        ASSERT_TRUE(g_other.done);
        EXPECT_EQ(testfiles::readFile(QString::fromLocal8Bit(report)), QByteArray("version 2"));
        EXPECT_EQ(entries(source), QStringList{QStringLiteral("report.txt")});
        EXPECT_EQ(st.description, QStringLiteral("Copied whole to \"%1\", but the source was removed only in part "
                                                 "(changed during the move). Left at the source: \"%2/report.txt\".")
                                      .arg(target, source));
    }
}

// CopyFile copies only what is not a folder, CopyFolder only a folder (or a link to one, as the
// link): asked for the other kind, each fails as for a missing item and makes nothing.
TEST_F(FsoPromises, EachCopyTakesOnlyItsKind)
{
    struct Case {
        const char *name;
        const char *item;
        bool asFolder;
        int number;
    };
    const Case cases[] = {
        {"CopyFile of a folder", "album", false, vb::FileNotFound},
        {"CopyFile of a link to a folder", "album link", false, vb::FileNotFound},
        {"CopyFolder of a file", "album/photo.jpg", true, vb::PathNotFound},
        {"CopyFolder of a link to a file", "photo link", true, vb::PathNotFound},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Way &way = ways.back();
        QString src, to;
        fresh(way, src, to);
        makeFolder(src + QStringLiteral("/album"));
        makeFile(src + QStringLiteral("/album/photo.jpg"), "photo");
        ASSERT_EQ(::symlink("album", raw(src + QStringLiteral("/album link")).constData()), 0);
        ASSERT_EQ(::symlink("album/photo.jpg", raw(src + QStringLiteral("/photo link")).constData()), 0);
        const QString source = src + u'/' + QLatin1String(c.item);
        const QString target = to + QStringLiteral("/copy");
        const vb::Status st = c.asFolder ? fso::CopyFolder(source, target) : fso::CopyFile(source, target);
        EXPECT_EQ(st.number, c.number);
        EXPECT_EQ(entries(to), QStringList()) << "nothing made";
    }
}

// The folder a copy is made in made read-only while the copy is made, as a user without root's
// permission override: the copy cannot take its name, and its temporary cannot go either (nothing
// may be removed from that folder, and the copy never changes the user's folder to remove it).
// The failure says so and names the temporary, emptied of what could be taken out; a move leaves
// its source whole.
TEST_F(FsoPromises, ATemporaryThatCannotGoIsNamed)
{
    for (const Way &way : ways) {
        for (const bool move : {false, true}) {
            for (const bool folder : {false, true}) {
                SCOPED_TRACE(std::string(way.name) + (move ? ", move" : ", copy") + (folder ? ", a folder" : ", a file"));
                QString src, to;
                fresh(way, src, to);
                const QString source = src + (folder ? QStringLiteral("/docs") : QStringLiteral("/report.txt"));
                const QString target = to + u'/' + fso::ItemName(source);
                if (folder) {
                    makeFolder(source);
                    makeFolder(source + QStringLiteral("/a"));
                    makeFile(source + QStringLiteral("/a/report.txt"), "report");
                } else {
                    makeFile(source, "report");
                }
                const fsotest::Tree original = fsotest::treeOf(source, false);
                g_other = {CopyStep::FileRead, [&] { ASSERT_EQ(::chmod(raw(to).constData(), 0555), 0); }, false};
                vb::Status st;
                const bool ran = duringCopy(actOnce, way.injected, [&] {
                    st = move ? (folder ? fso::MoveFolder(source, target) : fso::MoveFile(source, target))
                              : (folder ? fso::CopyFolder(source, target) : fso::CopyFile(source, target));
                });
                ::chmod(raw(to).constData(), 0755);
                if (!ran)
                    GTEST_SKIP() << "cannot give up the permission override of root";
                ASSERT_TRUE(g_other.done);

                const QStringList left = entries(to);
                ASSERT_EQ(left.size(), 1);
                EXPECT_TRUE(left[0].startsWith(fso::ItemName(target) + QStringLiteral(".incomplete-copy-")))
                    << left[0].toStdString();
                const QString temporary = to + u'/' + left[0];
                if (folder) {
                    EXPECT_EQ(entries(temporary), QStringList()) << "what could be taken out of it went";
                }
                EXPECT_EQ(st.number, vb::PermissionDenied);
                EXPECT_EQ(st.description, QStringLiteral("Permission denied. The incomplete copy \"%1\" could not be "
                                                         "removed (Permission denied) and is left there.")
                                              .arg(temporary));
                EXPECT_TRUE(fsotest::treeOf(source, false) == original) << "the source is whole";
            }
        }
    }
}
