// Renames whose new name differs from the old only in case, on a real exFAT file system (which
// does not tell case apart) and on the temporary folder (which does); and copies and moves into a
// folder that holds another spelling of the target's name.
#include "ExfatMount.h"
#include "Fso.h"
#include "FsoCaseSupport.h"
#include "TestFiles.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using fsocase::AnsweringAs;
using fsocase::Driver;
using fsocase::driverName;
using fsocase::entries;
using fsocase::shown;
using testfiles::readFile;
using testfiles::writeFile;

namespace {

QByteArray raw(const QString &path)
{
    return QFile::encodeName(path);
}

// The two ways an item is renamed: the checked moves by path, and the renamer the rename runs
// use, which renames by name in the folder it holds.
enum class Way { Move, Renamer };

vb::Status renamed(Way way, const QString &folder, const QString &from, const QString &to, bool isFolder)
{
    if (way == Way::Renamer) {
        fso::ItemRenamer renamer;
        return renamer.rename(folder + u'/', from, to, isFolder);
    }
    return isFolder ? fso::MoveFolder(folder + u'/' + from, folder + u'/' + to)
                    : fso::MoveFile(folder + u'/' + from, folder + u'/' + to);
}

const char *wayName(Way way)
{
    return way == Way::Move ? "MoveFile/MoveFolder" : "ItemRenamer";
}

constexpr Driver Drivers[] = {Driver::Fuse, Driver::Kernel};

std::string traced(Driver driver, Way way)
{
    return std::string(driverName(driver)) + ", " + wayName(way);
}

class FsoCaseRename : public ::testing::Test {
protected:
    void SetUp() override
    {
        card = std::make_unique<testfiles::ExfatMount>();
        if (!card->ok())
            GTEST_SKIP() << "no exFAT file system for the test: " << card->why();
    }
    // Empties the card between cases.
    void clear()
    {
        for (const QByteArray &name : entries(card->path()).keys()) {
            const QString path = card->path() + u'/' + QFile::decodeName(name);
            if (QFileInfo(path).isDir())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
    }
    // Each driver's answer with each way of renaming.
    static std::vector<std::pair<Driver, Way>> ways()
    {
        std::vector<std::pair<Driver, Way>> all;
        for (const Driver driver : Drivers)
            for (const Way way : {Way::Move, Way::Renamer})
                all.emplace_back(driver, way);
        return all;
    }
    std::unique_ptr<testfiles::ExfatMount> card;
};

} // namespace

// On a folder that does not tell case apart, an item renamed to another spelling of its own name
// takes it, file or folder, by either way of renaming, whichever way the driver refuses the new
// name (EINVAL for want of a rename without replacing, or EEXIST); its contents stay and nothing
// else is left in the folder. A neighbour whose name begins with the item's, in either spelling,
// is another name: it neither stops the rename nor changes.
TEST_F(FsoCaseRename, AnItemTakesAnotherSpellingOfItsOwnName)
{
    const struct Case {
        const char *from, *to;
        bool isFolder;
        const char *neighbour;
    } cases[] = {
        {"IMG_0001.JPG", "img_0001.jpg", false, "IMG_0001.JPG.bak"},
        {"Photo.jpg", "PHOTO.JPG", false, "photo.jpg~"},
        {"DCIM", "dcim", true, "dcim2"},
        {"Ärger.TXT", "ärger.txt", false, "ÄRGER.TXT.bak"},
    };
    for (const auto &[driver, way] : ways()) {
        const AnsweringAs answering(driver);
        for (const Case &c : cases) {
            SCOPED_TRACE(traced(driver, way) + ": " + c.from + " -> " + c.to);
            clear();
            const QString from = QString::fromUtf8(c.from), to = QString::fromUtf8(c.to);
            if (c.isFolder)
                writeFile(card->path() + u'/' + from + QStringLiteral("/100CANON/IMG_0002.JPG"), "inside");
            else
                writeFile(card->path() + u'/' + from, "picture");
            writeFile(card->path() + QStringLiteral("/other.txt"), "other");
            writeFile(card->path() + u'/' + QString::fromUtf8(c.neighbour), "neighbour");
            const vb::Status st = renamed(way, card->path(), from, to, c.isFolder);
            EXPECT_TRUE(st) << st.description.toStdString();
            const auto now = entries(card->path());
            const QByteArray held = c.isFolder ? QByteArray("<folder> 100CANON=<folder> IMG_0002.JPG=inside")
                                               : QByteArray("picture");
            EXPECT_EQ(now, (QMap<QByteArray, QByteArray>{
                               {raw(to), held}, {"other.txt", "other"}, {c.neighbour, "neighbour"}}))
                << shown(now);
        }
    }
}

// Another item whose name differs only in case is never replaced nor merged: the rename fails
// with "File already exists" and both stay as they were.
TEST_F(FsoCaseRename, AnotherItemUnderAnotherSpellingIsNeverReplaced)
{
    const struct Case {
        const char *from, *to;
        bool isFolder;
    } cases[] = {
        {"b.txt", "A.TXT", false},      // "a.txt" is there
        {"Folder2", "FOLDER", true},    // "folder" is there
        {"b.txt", "FOLDER", false},     // a file onto a folder's other spelling
    };
    for (const auto &[driver, way] : ways()) {
        const AnsweringAs answering(driver);
        for (const Case &c : cases) {
            SCOPED_TRACE(traced(driver, way) + ": " + c.from + " -> " + c.to);
            clear();
            writeFile(card->path() + QStringLiteral("/a.txt"), "first");
            writeFile(card->path() + QStringLiteral("/b.txt"), "second");
            writeFile(card->path() + QStringLiteral("/folder/kept.txt"), "kept");
            writeFile(card->path() + QStringLiteral("/Folder2/moved.txt"), "moved");
            const auto before = entries(card->path());
            const vb::Status st =
                renamed(way, card->path(), QString::fromUtf8(c.from), QString::fromUtf8(c.to), c.isFolder);
            EXPECT_EQ(st.number, vb::FileAlreadyExists) << st.description.toStdString();
            EXPECT_EQ(st.description, QStringLiteral("File already exists"));
            const auto now = entries(card->path());
            EXPECT_EQ(now, before) << shown(now);
        }
    }
}

namespace {

// A rename call that behaves as the system's but for the step that gives the item its new name
// from its temporary one, and the step back: refused (EACCES), or another program takes the new
// name just before it.
struct Refusing {
    enum Mode { Refused, RefusedBothWays, TakenMeanwhile };
    static inline QByteArray newName;
    static inline Mode mode = Refused;
    static inline bool taken = false;
    static int rename(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
    {
        const QByteArray source(from), target(to);
        if (source.contains(".renaming-")) {
            const bool toNewName = target == newName || target.endsWith('/' + newName);
            if (mode == TakenMeanwhile && toNewName && !taken) {
                taken = true;
                // Made new (O_EXCL) as a saving program makes it: a FUSE driver may still answer
                // a plain open from what it knew of the name before the first step.
                const int fd = ::openat(toDir, to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (fd >= 0) {
                    EXPECT_EQ(::write(fd, "theirs", 6), 6);
                    ::close(fd);
                }
                EXPECT_GE(fd, 0) << std::strerror(errno);
            }
            if ((mode == Refused && toNewName) || mode == RefusedBothWays) {
                errno = EACCES;
                return -1;
            }
        }
        return fso::systemMoveCalls().rename(fromDir, from, toDir, to, flags);
    }
};

struct CallsRestored {
    fso::MoveCalls saved;
    ~CallsRestored() { fso::setMoveCalls(saved); }
};

} // namespace

// When the item cannot take its new name from the temporary one, it takes its old name back and
// the rename fails with the reason; when it cannot take that back either (refused, or taken on a
// card by the other program's file, which has the same name there), the failure names the
// temporary name it is under. Its contents are always there, and another program's are kept.
// So for each driver's answer and either way of renaming.
TEST_F(FsoCaseRename, ASecondStepThatFailsGivesTheOldNameBackOrSaysWhereTheItemIs)
{
    const struct Case {
        const char *what;
        Refusing::Mode mode;
        int number;
        bool oldNameBack;
    } cases[] = {
        {"refused, the old name taken back", Refusing::Refused, vb::PermissionDenied, true},
        {"refused both ways", Refusing::RefusedBothWays, vb::PermissionDenied, false},
        {"the new name taken meanwhile", Refusing::TakenMeanwhile, vb::FileAlreadyExists, false},
    };
    int number = 0;
    for (const auto &[driver, way] : ways()) {
        const AnsweringAs answering(driver);
        for (const Case &c : cases) {
            SCOPED_TRACE(traced(driver, way) + ": " + c.what);
            // A folder of its own for each case: what the driver's kernel side knew of the names
            // of the case before goes with the folder.
            const QString folder = card->path() + QStringLiteral("/case") + QString::number(++number);
            writeFile(folder + QStringLiteral("/IMG_0001.JPG"), "picture");
            Refusing::newName = "img_0001.jpg";
            Refusing::mode = c.mode;
            Refusing::taken = false;
            const CallsRestored restore{fso::setMoveCalls({Refusing::rename, fso::systemMoveCalls().link})};
            const vb::Status st =
                renamed(way, folder, QStringLiteral("IMG_0001.JPG"), QStringLiteral("img_0001.jpg"), false);
            EXPECT_EQ(st.number, c.number);
            auto now = entries(folder);
            if (c.mode == Refusing::TakenMeanwhile) {
                EXPECT_EQ(now.take("img_0001.jpg"), "theirs") << shown(now);
            }
            ASSERT_EQ(now.size(), 1) << shown(now);
            EXPECT_EQ(now.first(), "picture");
            if (c.oldNameBack) {
                EXPECT_EQ(st.description, vb::errorText(c.number));
                EXPECT_EQ(now.firstKey(), "IMG_0001.JPG");
            } else {
                EXPECT_TRUE(now.firstKey().startsWith("IMG_0001.JPG.renaming-")) << shown(now);
                EXPECT_EQ(st.description, QStringLiteral("%1; the item could not take its old name back either and is "
                                                         "now named \"%2\".")
                                              .arg(vb::errorText(c.number), QString::fromUtf8(now.firstKey())));
            }
        }
    }
}

// Copies and moves into a folder that holds another spelling of the target's name are refused
// with "File already exists": nothing is merged into the folder there nor put over the file, and
// no temporary is left.
TEST_F(FsoCaseRename, CopiesAndMovesOntoAnotherSpellingAreRefused)
{
    testfiles::TempDir source;
    ASSERT_TRUE(source.isValid());
    writeFile(source.path() + QStringLiteral("/photo.jpg"), "new picture");
    writeFile(source.path() + QStringLiteral("/dcim/IMG_0009.JPG"), "new inside");
    const struct Case {
        const char *what, *source, *target;
        vb::Status (*call)(const QString &, const QString &);
    } cases[] = {
        {"CopyFile", "photo.jpg", "PHOTO.JPG", fso::CopyFile},
        {"MoveFile", "photo.jpg", "Photo.JPG", fso::MoveFile},
        {"CopyFolder", "dcim", "DCIM", fso::CopyFolder},
        {"MoveFolder", "dcim", "Dcim", fso::MoveFolder},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        writeFile(card->path() + QStringLiteral("/Photo.jpg"), "old picture");
        writeFile(card->path() + QStringLiteral("/DCIM/IMG_0001.JPG"), "old inside");
        const auto before = entries(card->path());
        const vb::Status st =
            c.call(source.path() + u'/' + QLatin1String(c.source), card->path() + u'/' + QLatin1String(c.target));
        EXPECT_EQ(st.description, QStringLiteral("File already exists"));
        const auto now = entries(card->path());
        EXPECT_EQ(now, before) << shown(now);
        EXPECT_EQ(readFile(source.path() + QStringLiteral("/photo.jpg")), "new picture");
        EXPECT_EQ(readFile(source.path() + QStringLiteral("/dcim/IMG_0009.JPG")), "new inside");
    }
}

// On a folder that tells case apart, two names of one file (hard links) differing only in case
// are two entries: renaming one to the other fails with "File already exists" and never moves the
// file through a temporary name (which would change its change time); two files so named are two files; and a name of another spelling not
// yet taken is taken in one rename.
TEST(FsoCaseSensitive, HardLinksAndFilesOfAnotherSpellingStayEntriesOfTheirOwn)
{
    testfiles::TempDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.path();
    writeFile(folder + QStringLiteral("/x"), "linked");
    ASSERT_EQ(::link(raw(folder + QStringLiteral("/x")).constData(), raw(folder + QStringLiteral("/X")).constData()),
              0);
    writeFile(folder + QStringLiteral("/a"), "small a");
    writeFile(folder + QStringLiteral("/A"), "capital A");
    writeFile(folder + QStringLiteral("/free"), "free");
    // A rename, even one through a temporary name and back, changes the file's change time.
    struct stat linked;
    ASSERT_EQ(::lstat(raw(folder + QStringLiteral("/x")).constData(), &linked), 0);
    const auto before = entries(folder);
    for (const Way way : {Way::Move, Way::Renamer}) {
        for (const auto &[from, to] : {std::pair{"x", "X"}, std::pair{"X", "x"}, std::pair{"a", "A"}}) {
            SCOPED_TRACE(std::string(wayName(way)) + ": " + from + " -> " + to);
            const vb::Status st = renamed(way, folder, QLatin1String(from), QLatin1String(to), false);
            EXPECT_EQ(st.description, QStringLiteral("File already exists"));
            const auto now = entries(folder);
            EXPECT_EQ(now, before) << shown(now);
        }
    }
    struct stat one, other;
    ASSERT_EQ(::lstat(raw(folder + QStringLiteral("/x")).constData(), &one), 0);
    ASSERT_EQ(::lstat(raw(folder + QStringLiteral("/X")).constData(), &other), 0);
    EXPECT_EQ(one.st_ino, other.st_ino);
    EXPECT_EQ(one.st_ino, linked.st_ino);
    EXPECT_EQ(one.st_ctim.tv_sec, linked.st_ctim.tv_sec);
    EXPECT_EQ(one.st_ctim.tv_nsec, linked.st_ctim.tv_nsec);
    EXPECT_TRUE(fso::MoveFile(folder + QStringLiteral("/free"), folder + QStringLiteral("/FREE")));
    EXPECT_EQ(readFile(folder + QStringLiteral("/FREE")), "free");
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/free")));
}
