// Moves and copies to another file system of what one name per file does not describe: files of
// several names (hard links), files another program writes through a shared mapping while they
// are moved, and sparse files. Each case runs across a real second file system when /dev/shm is
// one, and always with a rename that answers "cross-device" as a second file system would.
#include "Fso.h"
#include "FsoCopy.h"
#include "FsoTestSupport.h"
#include "MappedWriter.h"
#include "TestFiles.h"
#include "WithoutPermissionOverride.h"

#include <QDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using fso::detail::CopyStep;
using fsotest::entries;
using fsotest::exists;
using fsotest::makeFile;
using fsotest::makeFolder;
using fsotest::raw;
using fsotest::statOf;
using fsotest::Way;

class FsoMoveLinks : public fsotest::AcrossFileSystems {
protected:
    FsoMoveLinks() : AcrossFileSystems("/dev/shm/fso-links-XXXXXX") {}
};

void link(const QString &from, const QString &to)
{
    ASSERT_EQ(::link(raw(from).constData(), raw(to).constData()), 0) << raw(to).constData();
}

} // namespace

// A folder holding files of several names (two names in one folder, a third in a subfolder, a
// name whose other name lies outside the folder) moved or copied to another file system as a user
// without root's permission override: the copy keeps the links within it (one file for the names
// inside, as cp -a does), a move reports success and leaves nothing of the folder, and the name
// outside is untouched, its bytes whole.
TEST_F(FsoMoveLinks, HardLinksWithinTheFolderStayLinks)
{
    for (const Way &way : ways) {
        for (const bool move : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (move ? ", move" : ", copy"));
            QString src, to;
            fresh(way, src, to);
            const QString source = src + QStringLiteral("/library"), target = to + QStringLiteral("/library");
            makeFolder(source);
            makeFolder(source + QStringLiteral("/2024"));
            makeFolder(source + QStringLiteral("/best"));
            makeFile(source + QStringLiteral("/2024/photo.jpg"), "photo");
            link(source + QStringLiteral("/2024/photo.jpg"), source + QStringLiteral("/2024/photo copy.jpg"));
            link(source + QStringLiteral("/2024/photo.jpg"), source + QStringLiteral("/best/photo.jpg"));
            makeFile(source + QStringLiteral("/notes.txt"), "notes");
            makeFile(src + QStringLiteral("/outside.bin"), "shared with a name outside");
            link(src + QStringLiteral("/outside.bin"), source + QStringLiteral("/inside.bin"));
            const fsotest::Tree original = fsotest::treeOf(source, false);

            vb::Status st;
            {
                const fsotest::MoveCallsFor restore(way.injected);
                WithoutPermissionOverride asUser({CAP_CHOWN});
                if (!asUser.ok())
                    GTEST_SKIP() << "cannot give up the permission override of root";
                st = move ? fso::MoveFolder(source, target) : fso::CopyFolder(source, target);
            }
            ASSERT_TRUE(st) << st.description.toStdString();
            EXPECT_TRUE(fsotest::treeOf(target, false) == original) << "the copy is whole";
            const struct stat first = statOf(target + QStringLiteral("/2024/photo.jpg"));
            for (const char *other : {"/2024/photo copy.jpg", "/best/photo.jpg"}) {
                const struct stat linked = statOf(target + QLatin1String(other));
                EXPECT_EQ(linked.st_ino, first.st_ino) << other << " is a name of the same copy";
            }
            EXPECT_EQ(first.st_nlink, 3u);
            EXPECT_EQ(statOf(target + QStringLiteral("/inside.bin")).st_nlink, 1u) << "one file for the name inside";
            EXPECT_EQ(testfiles::readFile(src + QStringLiteral("/outside.bin")), QByteArray("shared with a name outside"));
            if (move) {
                EXPECT_FALSE(exists(source)) << "the folder moved whole";
                EXPECT_EQ(statOf(src + QStringLiteral("/outside.bin")).st_nlink, 1u);
            } else {
                EXPECT_TRUE(fsotest::treeOf(source, false) == original) << "the source is whole";
                EXPECT_EQ(statOf(source + QStringLiteral("/best/photo.jpg")).st_nlink, 3u);
            }
        }
    }
}

namespace {

// Another program that has "db.bin" mapped, written to before the move: once the copy has read
// it, it writes to it again through the mapping, and keeps the mapping until the test is done with
// the move.
struct {
    fsotest::MappedWriter *writer = nullptr;
    bool written = false;
} g_mapped;

void writeThroughAMapping(CopyStep step, const QByteArray &name)
{
    if (step != CopyStep::FileRead || name != "db.bin" || g_mapped.written)
        return;
    g_mapped.written = g_mapped.writer->write(3, "NEW");
}

} // namespace

namespace {

// Where a move goes from and to, one of them on tmpfs, whose file times never show a write
// through a mapping.
struct Places {
    const char *name;
    QString from;
    QString to;
    bool injected;
};

// The places between the test folder's file system and /dev/shm (when that is another file
// system, tmpfs), each way, and on one file system with a rename that answers "cross-device".
std::vector<Places> placesAround(const QString &here, const QString &shm)
{
    std::vector<Places> places;
    if (!shm.isEmpty()) {
        places.push_back({"from tmpfs to another file system", shm + QStringLiteral("/src"), here + QStringLiteral("/to"), false});
        places.push_back({"to tmpfs from another file system", here + QStringLiteral("/src"), shm + QStringLiteral("/to"), false});
        places.push_back({"on tmpfs, injected", shm + QStringLiteral("/src"), shm + QStringLiteral("/to"), true});
    }
    places.push_back({"an injected cross-device rename", here + QStringLiteral("/src"), here + QStringLiteral("/to"), true});
    return places;
}

void freshPlaces(const Places &places)
{
    for (const QString &folder : {places.from, places.to}) {
        ASSERT_TRUE(testfiles::removeTree(folder) || !exists(folder));
        ASSERT_TRUE(QDir().mkpath(folder));
    }
}

} // namespace

// A file of the moved folder (or the file moved alone) written through another program's shared
// writable mapping once the copy has read it, the mapping still held while the source is removed:
// the file times need not show such a write (tmpfs never moves them for it), so the removal asks
// the kernel for a read lease, which no file open for writing gets. The file stays at the source
// with the new bytes, and the failure names it as open for writing (or as changed, where its
// times did show the write). Where no lease can be had (here told so by the removal's seam, as a
// file system without leases answers), the file's bytes are compared with its copy's: it stays as
// changed. A file moved alone keeps no copy beside it.
TEST_F(FsoMoveLinks, AFileWrittenThroughASharedMappingStaysAtTheSource)
{
    const QString shm = otherDir ? otherDir->path() : QString();
    for (const Places &places : placesAround(sourceDir.path(), shm)) {
        for (const bool alone : {false, true}) {
            for (const int refused : {0, EINVAL}) {
                SCOPED_TRACE(std::string(places.name) + (alone ? ", the file alone" : ", its folder")
                             + (refused ? ", no lease" : ""));
                freshPlaces(places);
                const QString folder = places.from + QStringLiteral("/data");
                makeFolder(folder);
                makeFile(folder + QStringLiteral("/db.bin"), "db:old data");
                makeFile(folder + QStringLiteral("/other.txt"), "other");
                const QString source = alone ? folder + QStringLiteral("/db.bin") : folder;
                const QString target = places.to + u'/' + fso::ItemName(source);
                const QString db = folder + QStringLiteral("/db.bin");

                fsotest::MappedWriter writer;
                ASSERT_TRUE(writer.start(raw(db)));
                g_mapped = {&writer, false};
                const struct stat before = statOf(db);
                fso::detail::g_leaseRefused = refused;
                vb::Status st;
                {
                    const fsotest::MoveCallsFor restore(places.injected);
                    WithoutPermissionOverride asUser({CAP_CHOWN});
                    if (!asUser.ok())
                        GTEST_SKIP() << "cannot give up the permission override of root";
                    fso::detail::g_copyStep = writeThroughAMapping;
                    st = alone ? fso::MoveFile(source, target) : fso::MoveFolder(source, target);
                    fso::detail::g_copyStep = nullptr;
                }
                fso::detail::g_leaseRefused = 0;
                writer.stop();
                ASSERT_TRUE(g_mapped.written);

                EXPECT_EQ(testfiles::readFile(db), QByteArray("db:NEW data")) << "the new bytes are at the source";
                EXPECT_EQ(st.number, vb::PathFileAccessError);
                // The lease tells what the times do not; where they do show the write, it is a change.
                const struct stat after = statOf(db);
                const bool timesShowIt = !fso::detail::sameState(before, after);
                const bool busy = !refused && !timesShowIt;
                if (alone) {
                    EXPECT_EQ(entries(places.to), QStringList()) << "the copy was taken back";
                    EXPECT_EQ(st.description, QStringLiteral("\"%1\" %2: it was left as it is, and nothing was moved.")
                                                  .arg(db, busy ? QStringLiteral("is open for writing by another program")
                                                                : QStringLiteral("changed while it was copied")));
                    continue;
                }
                EXPECT_EQ(entries(folder), QStringList{QStringLiteral("db.bin")}) << "the rest went";
                EXPECT_EQ(testfiles::readFile(target + QStringLiteral("/db.bin")), QByteArray("db:old data"))
                    << "the copy holds what was read";
                QString expected = QStringLiteral("Copied whole to \"%1\", but the source was removed only in part "
                                                  "(changed during the move). Left at the source: \"%2\".")
                                       .arg(target, db);
                if (busy)
                    expected += QStringLiteral(" Open for writing by another program, and so left: \"%1\".").arg(db);
                EXPECT_EQ(st.description, expected);
            }
        }
    }
}

namespace {

// While the removal holds the lease on "db.bin", another program opens it for writing (and waits
// for the lease, as the system has it do), then appends to it.
struct {
    QByteArray file;
    pid_t writer = -1;
} g_opener;

void openWhileLeased(int fd)
{
    if (g_opener.writer >= 0)
        return;
    struct stat leased, file;
    if (::fstat(fd, &leased) != 0 || ::stat(g_opener.file.constData(), &file) != 0 || leased.st_ino != file.st_ino)
        return;
    g_opener.writer = ::fork();
    if (g_opener.writer == 0) {
        ::alarm(60);
        ::close(fd);
        const int out = ::open(g_opener.file.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ::_exit(out >= 0 && ::write(out, " appended", 9) == 9 ? 0 : 1);
    }
    // Until the system tells the lease's holder that a writer waits.
    for (int i = 0; i < 5000 && ::fcntl(fd, F_GETLEASE) == F_RDLCK; ++i)
        ::usleep(1000);
}

} // namespace

// Another program opening a file of the moved folder for writing while the removal holds its
// lease (after the look that found no writer, before the unlink): the file is not unlinked under
// the waiting writer, whose bytes would go to a file with no name. It stays at the source with
// the appended bytes, named as open for writing.
TEST_F(FsoMoveLinks, AWriterOpeningTheFileDuringItsRemovalKeepsIt)
{
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        QString src, to;
        fresh(way, src, to);
        const QString folder = src + QStringLiteral("/data"), target = to + QStringLiteral("/data");
        makeFolder(folder);
        makeFile(folder + QStringLiteral("/db.bin"), "db");
        makeFile(folder + QStringLiteral("/other.txt"), "other");
        const QString db = folder + QStringLiteral("/db.bin");
        g_opener = {raw(db), -1};
        vb::Status st;
        {
            const fsotest::MoveCallsFor restore(way.injected);
            WithoutPermissionOverride asUser({CAP_CHOWN});
            if (!asUser.ok())
                GTEST_SKIP() << "cannot give up the permission override of root";
            fso::detail::g_leaseTaken = openWhileLeased;
            st = fso::MoveFolder(folder, target);
            fso::detail::g_leaseTaken = nullptr;
        }
        ASSERT_GT(g_opener.writer, 0);
        int status = -1;
        ASSERT_EQ(::waitpid(g_opener.writer, &status, 0), g_opener.writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer wrote";
        EXPECT_EQ(testfiles::readFile(db), QByteArray("db appended"));
        EXPECT_EQ(entries(folder), QStringList{QStringLiteral("db.bin")});
        EXPECT_EQ(st.description, QStringLiteral("Copied whole to \"%1\", but the source was removed only in part "
                                                 "(changed during the move). Left at the source: \"%2\". Open for "
                                                 "writing by another program, and so left: \"%2\".")
                                      .arg(target, db));
    }
}

// As a user without root's overrides (nor the right to lease another user's files), a folder
// holding a file of another user moved to another file system: no lease can be had on that file,
// so its bytes are compared with its copy's. Unchanged, it goes with the rest and the move
// succeeds; written through a mapping after it was read, it stays, named.
TEST_F(FsoMoveLinks, AnotherUsersFileIsComparedWithItsCopy)
{
    constexpr uid_t Nobody = 65534;
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to give a file to another user";
    const QString shm = otherDir ? otherDir->path() : QString();
    for (const Places &places : placesAround(sourceDir.path(), shm)) {
        for (const bool written : {false, true}) {
            SCOPED_TRACE(std::string(places.name) + (written ? ", written meanwhile" : ", unchanged"));
            freshPlaces(places);
            const QString folder = places.from + QStringLiteral("/data"), target = places.to + QStringLiteral("/data");
            makeFolder(folder);
            makeFile(folder + QStringLiteral("/db.bin"), "db:old data");
            makeFile(folder + QStringLiteral("/mine.txt"), "mine");
            ASSERT_EQ(::chown(raw(folder + QStringLiteral("/db.bin")).constData(), Nobody, Nobody), 0);
            ASSERT_EQ(::chmod(raw(folder + QStringLiteral("/db.bin")).constData(), 0666), 0);  // the writer's too

            fsotest::MappedWriter writer;
            ASSERT_TRUE(writer.start(raw(folder + QStringLiteral("/db.bin"))));
            g_mapped = {&writer, !written};
            vb::Status st;
            {
                const fsotest::MoveCallsFor restore(places.injected);
                WithoutPermissionOverride asUser({CAP_CHOWN, CAP_LEASE});
                if (!asUser.ok())
                    GTEST_SKIP() << "cannot give up the permission override of root";
                fso::detail::g_copyStep = writeThroughAMapping;
                st = fso::MoveFolder(folder, target);
                fso::detail::g_copyStep = nullptr;
            }
            writer.stop();
            ASSERT_TRUE(g_mapped.written);
            EXPECT_EQ(testfiles::readFile(target + QStringLiteral("/db.bin")), QByteArray("db:old data"));
            if (!written) {
                EXPECT_TRUE(st) << st.description.toStdString();
                EXPECT_FALSE(exists(folder));
                continue;
            }
            EXPECT_EQ(testfiles::readFile(folder + QStringLiteral("/db.bin")), QByteArray("db:NEW data"));
            EXPECT_EQ(entries(folder), QStringList{QStringLiteral("db.bin")});
            EXPECT_EQ(st.description, QStringLiteral("Copied whole to \"%1\", but the source was removed only in part "
                                                     "(changed during the move). Left at the source: \"%2/db.bin\".")
                                          .arg(target, folder));
        }
    }
}

namespace {

// Once the move's copy has its name, another program saves the copy of "data/db.bin" anew.
struct {
    QByteArray copy;
    bool saved = false;
} g_copySaved;

void saveTheCopy(CopyStep step, const QByteArray &)
{
    if (step != CopyStep::TargetNamed || g_copySaved.saved)
        return;
    g_copySaved.saved = true;
    testfiles::writeRawFile(g_copySaved.copy + ".new", "edited in the copy");
    EXPECT_EQ(::rename((g_copySaved.copy + ".new").constData(), g_copySaved.copy.constData()), 0);
}

} // namespace

// Where no lease can be had (told so by the removal's seam) and the copy of a file is no longer
// the copy made (saved anew at the target once the move had named it), the file cannot be
// compared with its copy: it stays at the source, named as not checked, and the rest goes.
TEST_F(FsoMoveLinks, AFileThatCannotBeCheckedStays)
{
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        QString src, to;
        fresh(way, src, to);
        const QString folder = src + QStringLiteral("/data"), target = to + QStringLiteral("/data");
        makeFolder(folder);
        makeFile(folder + QStringLiteral("/db.bin"), "db");
        makeFile(folder + QStringLiteral("/other.txt"), "other");
        g_copySaved = {raw(target + QStringLiteral("/db.bin")), false};
        fso::detail::g_leaseRefused = EINVAL;
        vb::Status st;
        {
            const fsotest::MoveCallsFor restore(way.injected);
            WithoutPermissionOverride asUser({CAP_CHOWN});
            if (!asUser.ok())
                GTEST_SKIP() << "cannot give up the permission override of root";
            fso::detail::g_copyStep = saveTheCopy;
            st = fso::MoveFolder(folder, target);
            fso::detail::g_copyStep = nullptr;
        }
        fso::detail::g_leaseRefused = 0;
        ASSERT_TRUE(g_copySaved.saved);
        EXPECT_EQ(testfiles::readFile(folder + QStringLiteral("/db.bin")), QByteArray("db"));
        EXPECT_EQ(entries(folder), QStringList{QStringLiteral("db.bin")});
        const QString db = folder + QStringLiteral("/db.bin");
        EXPECT_EQ(st.description,
                  QStringLiteral("Copied whole to \"%1\", but the source was removed only in part (changed during the "
                                 "move). Left at the source: \"%2\". Not to be checked for another program's writes (no "
                                 "lease, and its copy changed), and so left: \"%2\".")
                      .arg(target, db));
    }
}

namespace {

// The parts of the file `path` that hold data, as the file system tells them: (start, end) pairs.
std::vector<std::pair<off_t, off_t>> dataParts(const QString &path)
{
    std::vector<std::pair<off_t, off_t>> parts;
    const int fd = ::open(raw(path).constData(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    for (off_t at = 0;;) {
        const off_t data = ::lseek(fd, at, SEEK_DATA);
        if (data < 0)
            break;
        at = ::lseek(fd, data, SEEK_HOLE);
        parts.emplace_back(data, at);
    }
    ::close(fd);
    return parts;
}

} // namespace

// A sparse file (holes at its start, between its parts and at its end; a file all data; an empty
// one) copied or moved to another file system keeps its holes: its copy takes about the blocks
// the source takes, not its size, and reads the same (the same size, the same bytes where data
// is, zeros elsewhere, as the file system tells them).
TEST_F(FsoMoveLinks, SparseFilesKeepTheirHoles)
{
    constexpr off_t MB = 1 << 20;
    struct Part {
        off_t at;
        off_t size;
    };
    struct Case {
        const char *name;
        off_t size;
        std::vector<Part> parts;
    };
    const std::vector<Case> cases = {
        {"an image holding 1 MB at its start", 256 * MB, {{0, MB}}},
        {"holes before, between and after", 256 * MB, {{64 * MB, MB / 2}, {128 * MB + 5, 3000}, {200 * MB, MB}}},
        {"a hole, then data to its end", 64 * MB, {{63 * MB, MB}}},
        {"all data", 3 * MB, {{0, 3 * MB}}},
        {"empty", 0, {}},
    };
    for (const Way &way : ways) {
        for (const bool move : {false, true}) {
            for (const Case &c : cases) {
                SCOPED_TRACE(std::string(way.name) + (move ? ", move, " : ", copy, ") + c.name);
                QString src, to;
                fresh(way, src, to);
                const QString source = src + QStringLiteral("/disk.img"), target = to + QStringLiteral("/disk.img");
                {
                    const int fd = ::open(raw(source).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                    ASSERT_GE(fd, 0);
                    ASSERT_EQ(::ftruncate(fd, c.size), 0);
                    char fill = 'a';
                    for (const Part &part : c.parts) {
                        const QByteArray bytes(qsizetype(part.size), fill++);
                        ASSERT_EQ(::pwrite(fd, bytes.constData(), size_t(part.size), part.at), part.size);
                    }
                    ::close(fd);
                }
                const struct stat before = statOf(source);
                const auto parts = dataParts(source);
                vb::Status st;
                {
                    const fsotest::MoveCallsFor restore(way.injected);
                    st = move ? fso::MoveFile(source, target) : fso::CopyFile(source, target);
                }
                ASSERT_TRUE(st) << st.description.toStdString();
                const struct stat copy = statOf(target);
                EXPECT_EQ(copy.st_size, c.size);
                EXPECT_LE(copy.st_blocks, before.st_blocks + 64) << "about the blocks of the source";
                EXPECT_EQ(dataParts(target), parts);
                const int fd = ::open(raw(target).constData(), O_RDONLY | O_CLOEXEC);
                ASSERT_GE(fd, 0);
                char fill = 'a';
                for (const Part &part : c.parts) {
                    QByteArray read(qsizetype(part.size), '\0');
                    ASSERT_EQ(::pread(fd, read.data(), size_t(part.size), part.at), part.size);
                    EXPECT_EQ(read, QByteArray(qsizetype(part.size), fill++)) << "at " << part.at;
                }
                ::close(fd);
                EXPECT_EQ(exists(source), !move);
            }
        }
    }
}
