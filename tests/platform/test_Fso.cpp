/*
 * Checks the fso move, copy and rename calls and its name helpers on real temporary folders: each
 * failure's status number and classic description, and that an existing target is left as it was.
 * FsoTest gives every test its own QTemporaryDir, and at() builds paths inside it. One test swaps
 * the rename and link calls through setMoveCalls to act as a file system without no-replace
 * renames, putting the saved calls back afterwards; others give up root's permission override and
 * skip when they cannot. The name tests check CheckItemName's byte limit and how a path splits
 * into folder and name.
 */
#include "Fso.h"
#include "PathParts.h"
#include "TestFiles.h"
#include "WithoutPermissionOverride.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <unistd.h>

using testfiles::readFile;
using testfiles::writeFile;

class FsoTest : public ::testing::Test {
protected:
    // Removed with all its contents when the fixture is destroyed, so each test starts from an
    // empty folder.
    QTemporaryDir tmp;
    // Joins with "/" and no clean-up, so at("..") names the parent reference itself, which the
    // bad-name cases rely on.
    QString at(const QString &name) const { return tmp.path() + u'/' + name; }
};

TEST_F(FsoTest, MoveOntoAnExistingFileFailsAndChangesNothing)
{
    writeFile(at("a.txt"), "aaa");
    writeFile(at("b.txt"), "bbb");
    vb::Status st = fso::MoveFile(at("a.txt"), at("b.txt"));
    EXPECT_EQ(st.number, vb::FileAlreadyExists);
    EXPECT_EQ(st.description, QStringLiteral("File already exists"));
    EXPECT_EQ(readFile(at("a.txt")), "aaa");
    EXPECT_EQ(readFile(at("b.txt")), "bbb");
}

TEST_F(FsoTest, MoveErrorsCarryTheClassicTexts)
{
    writeFile(at("a.txt"), "a");
    // The 256-character target is one byte over the 255-byte name limit that CheckItemName
    // enforces below.
    struct Case {
        QString source, target;
        int number;
        const char *text;
    } cases[] = {
        {at("missing.txt"), at("x.txt"), vb::FileNotFound, "File not found"},
        {at("a.txt"), at("no/such/x.txt"), vb::PathNotFound, "Path not found"},
        {at("a.txt"), at(".."), vb::BadFileNameOrNumber, "Bad file name or number"},
        {at("a.txt"), at(QString(256, u'x')), vb::BadFileNameOrNumber, "Bad file name or number"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        vb::Status st = fso::MoveFile(c.source, c.target);
        EXPECT_EQ(st.number, c.number);
        EXPECT_EQ(st.description, QString::fromLatin1(c.text));
    }
    // Only the first case has a missing source; every other case fails before a.txt is moved, so
    // it is still there.
    EXPECT_TRUE(fso::FileExists(at("a.txt")));
}

TEST_F(FsoTest, ItemRenamerGivesTheCheckedMovesAnswers)
{
    // Renaming by name without a look-up first answers every failure as the checked moves do
    // (the classic texts), and never touches an existing target.
    struct Case {
        const char *source, *target;
        bool folder;
        int number;
    } cases[] = {
        {"a.txt", "x_a.txt", false, vb::NoError},
        {"d", "x_d", true, vb::NoError},
        {"b.txt", "taken.txt", false, vb::FileAlreadyExists},
        {"e", "taken", true, vb::FileAlreadyExists},
        {"missing.txt", "x.txt", false, vb::FileNotFound},
        {"missing", "x", true, vb::PathNotFound},
        {"b.txt", "no/such/x.txt", false, vb::PathNotFound},
        {"b.txt", "..", false, vb::BadFileNameOrNumber},
        {"missing.txt", "..", false, vb::FileNotFound},
    };
    // Each case gets its own folder and items, so a rename that succeeds leaves nothing behind for
    // the next case.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
        QTemporaryDir dir;
        const auto in = [&](const char *name) { return dir.path() + u'/' + QString::fromUtf8(name); };
        writeFile(in("a.txt"), "a");
        writeFile(in("b.txt"), "b");
        writeFile(in("taken.txt"), "keep");
        writeFile(in("d/f.txt"), "f");
        writeFile(in("e/f.txt"), "f");
        writeFile(in("taken/g.txt"), "g");
        fso::ItemRenamer renamer;
        // The folder is given with its trailing "/", then the item's name, the new name and
        // whether the item is a folder.
        const vb::Status st = renamer.rename(dir.path() + u'/', QString::fromUtf8(c.source), QString::fromUtf8(c.target), c.folder);
        EXPECT_EQ(st.number, c.number);
        // A missing source leaves nothing to check; a refused target or a bad name must leave the
        // source where it was.
        if (c.number == vb::NoError) {
            EXPECT_FALSE(QFileInfo::exists(in(c.source)));
            EXPECT_TRUE(QFileInfo::exists(in(c.target)));
        } else if (c.number == vb::FileAlreadyExists || c.number == vb::BadFileNameOrNumber) {
            EXPECT_TRUE(QFileInfo::exists(in(c.source)));
        }
        // Checked in every case: neither the taken file nor the taken folder's contents is ever
        // replaced.
        EXPECT_EQ(readFile(in("taken.txt")), "keep");
        EXPECT_EQ(readFile(in("taken/g.txt")), "g");
    }
}

TEST_F(FsoTest, ItemRenamerWalksToAFolderAgainAfterRenamingAFolder)
{
    // Items named by path: once "dir" is renamed, "dir/b.txt" names nothing, even though the
    // folder once opened for "dir/a.txt" now sits at "x_dir".
    writeFile(at("dir/a.txt"), "a");
    writeFile(at("dir/b.txt"), "b");
    fso::ItemRenamer renamer;
    const QString dir = at("dir") + u'/';
    EXPECT_TRUE(renamer.rename(dir, QStringLiteral("a.txt"), QStringLiteral("x_a.txt"), false));
    EXPECT_TRUE(renamer.rename(tmp.path() + u'/', QStringLiteral("dir"), QStringLiteral("x_dir"), true));
    // The old "dir" path no longer exists, so this answers FileNotFound and b.txt stays inside
    // x_dir.
    const vb::Status st = renamer.rename(dir, QStringLiteral("b.txt"), QStringLiteral("x_b.txt"), false);
    EXPECT_EQ(st.number, vb::FileNotFound);
    EXPECT_EQ(readFile(at("x_dir/x_a.txt")), "a");
    EXPECT_EQ(readFile(at("x_dir/b.txt")), "b");
    // A folder of the same name made meanwhile is the one the path names.
    writeFile(at("dir/b.txt"), "new");
    EXPECT_TRUE(renamer.rename(dir, QStringLiteral("b.txt"), QStringLiteral("x_b.txt"), false));
    EXPECT_EQ(readFile(at("dir/x_b.txt")), "new");
    EXPECT_EQ(readFile(at("x_dir/b.txt")), "b");
}

TEST_F(FsoTest, MovesFilesAndFoldersWithTheirContents)
{
    writeFile(at("dir/inner/f.txt"), "f");
    ASSERT_TRUE(fso::MoveFolder(at("dir"), at("moved")));
    EXPECT_EQ(readFile(at("moved/inner/f.txt")), "f");
    EXPECT_FALSE(fso::FolderExists(at("dir")));

    QDir().mkpath(at("other"));
    // An existing folder at the target, even an empty one, is refused rather than merged.
    EXPECT_EQ(fso::MoveFolder(at("moved"), at("other")).number, vb::FileAlreadyExists);
    EXPECT_EQ(fso::MoveFolder(at("nowhere"), at("x")).number, vb::PathNotFound);

    // A non-ASCII name with a space is moved by its encoded bytes.
    ASSERT_TRUE(fso::MoveFile(at("moved/inner/f.txt"), at("g é.txt")));
    EXPECT_EQ(readFile(at("g é.txt")), "f");
}

TEST_F(FsoTest, CopiesNeverOverwrite)
{
    writeFile(at("src/a.txt"), "1");
    writeFile(at("src/sub/b.txt"), "2");
    ASSERT_TRUE(fso::CopyFolder(at("src"), at("dst")));
    EXPECT_EQ(readFile(at("dst/sub/b.txt")), "2");
    EXPECT_EQ(fso::CopyFolder(at("src"), at("dst")).number, vb::FileAlreadyExists);
    // A copy into a folder inside its own source is refused before anything is made.
    EXPECT_EQ(fso::CopyFolder(at("src"), at("src/sub/inside")).number, vb::InvalidProcedureCall);

    writeFile(at("c.txt"), "new");
    EXPECT_EQ(fso::CopyFile(at("c.txt"), at("src/a.txt")).number, vb::FileAlreadyExists);
    EXPECT_EQ(readFile(at("src/a.txt")), "1");
    ASSERT_TRUE(fso::CopyFile(at("c.txt"), at("d.txt")));
    EXPECT_EQ(readFile(at("d.txt")), "new");
    EXPECT_TRUE(fso::FileExists(at("c.txt")));
}

TEST_F(FsoTest, ReadOnlyFolderGivesPermissionDenied)
{
    writeFile(at("ro/a.txt"), "a");
    // Owner read and execute only: entries can be listed but not created, renamed or removed.
    QFile::setPermissions(at("ro"), QFile::ReadOwner | QFile::ExeOwner);
    vb::Status st;
    {
        WithoutPermissionOverride restricted;
        if (!restricted.ok()) {
            // Write permission is restored before skipping so the temporary folder can still be
            // removed.
            QFile::setPermissions(at("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            GTEST_SKIP() << "cannot give up the permission override of root";
        }
        st = fso::MoveFile(at("ro/a.txt"), at("ro/b.txt"));
    }
    QFile::setPermissions(at("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(st.number, vb::PermissionDenied);
    EXPECT_TRUE(fso::FileExists(at("ro/a.txt")));
}

// A file system without RENAME_NOREPLACE (it answers EINVAL), with or without hard links: no
// move replaces what is there, folders included, and an existing target is named as such.
TEST_F(FsoTest, WithoutNoReplaceRenamesStillNeverOverwrite)
{
    struct Calls {
        // Any rename asked with flags fails with EINVAL, as on a file system without
        // RENAME_NOREPLACE; a flag-free rename goes to the system's own call.
        static int noFlags(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
        {
            if (flags != 0) {
                errno = EINVAL;
                return -1;
            }
            return fso::systemMoveCalls().rename(fromDir, from, toDir, to, 0);
        }
        // Every hard link fails with EPERM, forcing a move that cannot use a link as its guard.
        static int noLinks(int, const char *, int, const char *)
        {
            errno = EPERM;
            return -1;
        }
    };
    // Puts back the saved calls when each iteration's scope ends, so later tests use the system's
    // calls.
    struct Restore {
        fso::MoveCalls saved;
        ~Restore() { fso::setMoveCalls(saved); }
    };
    const struct {
        const char *what;
        fso::MoveCalls calls;
    } systems[] = {
        {"hard links", {Calls::noFlags, fso::systemMoveCalls().link}},
        {"no hard links", {Calls::noFlags, Calls::noLinks}},
    };
    for (const auto &system : systems) {
        SCOPED_TRACE(system.what);
        // Rebuilt for each system so both start from the same items.
        QDir(tmp.path()).removeRecursively();
        QDir().mkpath(tmp.path());
        writeFile(at("a.txt"), "a");
        writeFile(at("taken.txt"), "keep");
        writeFile(at("dir/inside.txt"), "in");
        QDir().mkpath(at("emptyTarget"));
        writeFile(at("fullTarget/kept.txt"), "kept");
        // setMoveCalls returns the calls it replaces, which Restore keeps.
        Restore restore{fso::setMoveCalls(system.calls)};

        EXPECT_EQ(fso::MoveFile(at("a.txt"), at("taken.txt")).description, QStringLiteral("File already exists"));
        EXPECT_EQ(readFile(at("taken.txt")), "keep");
        EXPECT_EQ(readFile(at("a.txt")), "a");
        // An empty folder, a full folder and a file at the target are each refused, and "dir"
        // keeps its contents.
        for (const char *target : {"emptyTarget", "fullTarget", "taken.txt"}) {
            SCOPED_TRACE(target);
            EXPECT_EQ(fso::MoveFolder(at("dir"), at(QString::fromLatin1(target))).description,
                      QStringLiteral("File already exists"));
            EXPECT_EQ(readFile(at("dir/inside.txt")), "in");
        }
        EXPECT_TRUE(QDir(at("emptyTarget")).isEmpty());
        EXPECT_EQ(readFile(at("fullTarget/kept.txt")), "kept");
        EXPECT_EQ(readFile(at("taken.txt")), "keep");

        // Moves to free names must still work with the swapped calls.
        EXPECT_TRUE(fso::MoveFile(at("a.txt"), at("b.txt")));
        EXPECT_EQ(readFile(at("b.txt")), "a");
        EXPECT_FALSE(fso::FileExists(at("a.txt")));
        EXPECT_TRUE(fso::MoveFolder(at("dir"), at("newDir")));
        EXPECT_EQ(readFile(at("newDir/inside.txt")), "in");
        EXPECT_FALSE(fso::FolderExists(at("dir")));
    }
}

// A symbolic link is moved as itself, whether it leads somewhere or not.
TEST_F(FsoTest, LinksMoveAsThemselves)
{
    writeFile(at("real.txt"), "r");
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(at("dangling")).constData()), 0);
    ASSERT_EQ(::symlink("real.txt", QFile::encodeName(at("good")).constData()), 0);
    for (const char *name : {"dangling", "good"}) {
        SCOPED_TRACE(name);
        const QString from = at(QString::fromLatin1(name));
        const QString to = from + QStringLiteral("2");
        // Read before the move so the moved link can be compared with what it pointed to.
        const QString target = QFileInfo(from).symLinkTarget();
        EXPECT_TRUE(fso::MoveFile(from, to));
        EXPECT_TRUE(QFileInfo(to).isSymLink());
        EXPECT_EQ(QFileInfo(to).symLinkTarget(), target);
        EXPECT_FALSE(QFileInfo(from).isSymLink());
    }
    // The real file is untouched, showing the link itself moved, not what it leads to.
    EXPECT_EQ(readFile(at("real.txt")), "r");
}

TEST(FsoNames, CheckItemName)
{
    // The last name is 128 copies of a two-byte character: 256 bytes in UTF-8, one over the limit.
    const QString bad[] = {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                           QStringLiteral("a") + QChar(0), QString(128, QChar(0xE9))};
    for (const QString &n : bad)
        EXPECT_EQ(fso::CheckItemName(n).number, vb::BadFileNameOrNumber) << n.toStdString();
    EXPECT_TRUE(fso::CheckItemName(QString(255, u'x')));
    // Leading dots do not make a name special; only "." and ".." are refused.
    EXPECT_TRUE(fso::CheckItemName(QStringLiteral("...a")));
    // The limit is in bytes on disk: three-byte characters and four-byte pairs around it.
    const QString pair = QString::fromUcs4(U"\U0001F600");
    // Worked limits: 85 × 3 = 255 bytes fits, 86 × 3 = 258 does not; 86 × 2 = 172 fits; 63 × 4 =
    // 252 fits, 64 × 4 = 256 does not; 85 + 4 = 89 fits.
    struct Case {
        const char *name;
        QString text;
        bool fits;
    } cases[] = {
        {"85 three-byte characters", QString(85, QChar(0x4E2D)), true},
        {"86 three-byte characters", QString(86, QChar(0x4E2D)), false},
        {"86 two-byte characters", QString(86, QChar(0xE9)), true},
        {"63 pairs", pair.repeated(63), true},
        {"64 pairs", pair.repeated(64), false},
        {"85 x and a pair", QString(85, u'x') + pair, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bool(fso::CheckItemName(c.text)), c.fits);
    }
}

// A path's folder and last name, any "/" at its end set aside, the same for the program's paths and
// the system's bytes (a copy's temporary is made in that folder, the check of a target inside its
// source starts there).
TEST(FsoNames, FolderAndNameOfAPath)
{
    // Trailing and doubled slashes are set aside; a path with no folder has "." as its folder, and
    // "/" has an empty name.
    const struct {
        const char *path, *folder, *name;
    } cases[] = {
        {"/a/b", "/a", "b"}, {"/a/b//", "/a", "b"}, {"/a", "/", "a"}, {"/a/", "/", "a"}, {"//a", "/", "a"},
        {"b", ".", "b"},     {"b/", ".", "b"},      {"a/b", "a", "b"}, {"/", "/", ""},    {"", ".", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromLatin1(c.path);
        EXPECT_EQ(fso::ParentOf(path), QString::fromLatin1(c.folder));
        EXPECT_EQ(fso::ItemName(path), QString::fromLatin1(c.name));
        // The byte splitter must give the same folder and name as the QString helpers.
        const pathparts::Parts<QByteArray> bytes = pathparts::split(QByteArray(c.path));
        EXPECT_EQ(bytes.folder, c.folder);
        EXPECT_EQ(bytes.name, c.name);
        // Joining onto "/" gives "/n", not "//n"; any other folder gets one "/" added.
        const QByteArray inFolder = QByteArray(c.folder) == "/" ? QByteArray("/n") : QByteArray(c.folder) + "/n";
        EXPECT_EQ(pathparts::joined(bytes.folder, QByteArray("n")), inFolder);
    }
}
