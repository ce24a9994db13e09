// Copies and moves onto a file system that holds no owners or modes: an exFAT mount, as memory
// cards and shared data partitions are mounted, by a user who is not its owner.
#include "ExfatMount.h"
#include "Fso.h"
#include "FsoCaseSupport.h"
#include "TestFiles.h"
#include "WithoutPermissionOverride.h"

#include <QDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

using fsocase::entries;
using fsocase::shown;
using testfiles::writeFile;

namespace {

QByteArray rawPath(const QString &path)
{
    return QFile::encodeName(path);
}

// A user's files to copy: a file readable by all, a private one, and a folder of pictures with a
// folder inside; each with a modification time of its own in the past.
void makeUsersFiles(const QString &folder)
{
    const struct {
        const char *rel;
        mode_t mode;
    } files[] = {
        {"notes.txt", 0644},
        {"private.txt", 0600},
        {"album/IMG_0001.JPG", 0644},
        {"album/2024/IMG_0002.JPG", 0640},
    };
    for (const auto &f : files) {
        const QString path = folder + u'/' + QLatin1String(f.rel);
        writeFile(path, QByteArray("bytes of ") + f.rel);
        ASSERT_EQ(::chmod(rawPath(path).constData(), f.mode), 0);
        const struct timeval past[2] = {{1500000000, 0}, {1500000000, 0}};
        ASSERT_EQ(::utimes(rawPath(path).constData(), past), 0);
    }
}

struct Item {
    const char *name;
    bool isFolder;
};
constexpr Item Items[] = {{"notes.txt", false}, {"private.txt", false}, {"album", true}};

// Copies (or moves) each item of `from` into `to`, as "Copy Checked To" and "Move Checked To" do.
void copyAll(const QString &from, const QString &to, bool move)
{
    for (const Item &item : Items) {
        SCOPED_TRACE(item.name);
        const QString source = from + u'/' + QLatin1String(item.name), target = to + u'/' + QLatin1String(item.name);
        vb::Status st;
        if (move)
            st = item.isFolder ? fso::MoveFolder(source, target) : fso::MoveFile(source, target);
        else
            st = item.isFolder ? fso::CopyFolder(source, target) : fso::CopyFile(source, target);
        EXPECT_TRUE(st) << st.description.toStdString();
    }
}

} // namespace

// On an exFAT mount owned by another user that lets everyone write (umask=000), a user who may
// neither give the copies away nor set their bits or times (no root's override, no CAP_CHOWN)
// copies and moves files and folders all the same: each copy stands with the same bytes, and a
// move removes its source. On a mount the user owns, the times are kept as well.
TEST(FsoOwnerlessTarget, CopiesAndMovesStandWhereTheTargetHoldsNoOwnersOrModes)
{
    const struct Mount {
        const char *what;
        const char *options;
        bool timesKept;
    } mounts[] = {
        {"another user's mount open to all", "uid=12345,gid=12345,umask=000", false},
        {"the user's own mount", "", true},
    };
    for (const Mount &m : mounts) {
        SCOPED_TRACE(m.what);
        testfiles::ExfatMount card(QLatin1String(m.options));
        if (!card.ok())
            GTEST_SKIP() << "no exFAT file system for the test: " << card.why();
        for (const bool move : {false, true}) {
            SCOPED_TRACE(move ? "Move" : "Copy");
            testfiles::TempDir source;
            ASSERT_TRUE(source.isValid());
            makeUsersFiles(source.path());
            const auto expected = entries(source.path());
            const QString target = card.path() + (move ? QStringLiteral("/moved") : QStringLiteral("/copied"));
            ASSERT_TRUE(QDir().mkpath(target));
            {
                WithoutPermissionOverride asUser({CAP_CHOWN});
                if (!asUser.ok())
                    GTEST_SKIP() << "cannot give up the capabilities of root";
                copyAll(source.path(), target, move);
            }
            const auto copied = entries(target);
            EXPECT_EQ(copied, expected) << shown(copied);
            const auto left = entries(source.path());
            EXPECT_EQ(left, move ? decltype(left){} : expected) << shown(left);
            if (m.timesKept) {
                struct stat st;
                ASSERT_EQ(::stat(rawPath(target + QStringLiteral("/album/2024/IMG_0002.JPG")).constData(), &st), 0);
                EXPECT_EQ(st.st_mtim.tv_sec, 1500000000);
            }
        }
    }
}
