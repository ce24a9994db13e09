#pragma once
// What the tests of copies and moves share: paths as the program holds them (QStrings that may
// carry raw bytes) turned to the system's bytes, a look at an item itself (a link not followed),
// renames made to answer "cross-device" so that a move takes the copying way on one file
// system, and the ways a test reaches another file system.
#include "FolderWalk.h"
#include "Fso.h"
#include "FsoCopy.h"
#include "PathCodec.h"
#include "TestFiles.h"
#include "WithoutPermissionOverride.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace fsotest {

/** The system's bytes of a path held by the program. */
inline QByteArray raw(const QString &path) { return pathcodec::encode(path); }

/** Whether anything, a dangling link included, stands at `path`. */
inline bool exists(const QString &path)
{
    struct stat st;
    return ::lstat(raw(path).constData(), &st) == 0;
}

/** The status of `path` itself (a link is not followed); a failure to read it fails the test. */
inline struct stat statOf(const QString &path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(raw(path).constData(), &st), 0) << raw(path).constData();
    return st;
}

/** What a tree holds, by path below its top: each item's kind and bits, owner, and a file's
 *  bytes. */
struct Held {
    mode_t mode;
    uid_t owner;
    QByteArray bytes;
    bool operator==(const Held &) const = default;
};
using Tree = std::map<QString, Held>;

inline void collect(const QString &path, const QString &rel, bool owners, Tree &out)
{
    const struct stat st = statOf(path);
    out[rel] = {st.st_mode, owners ? st.st_uid : 0, S_ISREG(st.st_mode) ? testfiles::readFile(path) : QByteArray()};
    if (!S_ISDIR(st.st_mode))
        return;
    DIR *dir = ::opendir(raw(path).constData());
    ASSERT_NE(dir, nullptr) << raw(path).constData();
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = pathcodec::decode(entry->d_name);
        if (name != u"." && name != u"..")
            collect(path + u'/' + name, rel + u'/' + name, owners, out);
    }
    ::closedir(dir);
}

/** The tree at `path`, with the owners or without them (a copy made by an ordinary user is that
 *  user's). */
inline Tree treeOf(const QString &path, bool owners = true)
{
    Tree out;
    collect(path, QString(), owners, out);
    return out;
}

/** The names in `folder`, sorted. */
inline QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

inline void makeFolder(const QString &path, mode_t mode = 0755)
{
    ASSERT_EQ(::mkdir(raw(path).constData(), 0700), 0) << raw(path).constData();
    ASSERT_EQ(::chmod(raw(path).constData(), mode), 0);
}

inline void makeFile(const QString &path, const QByteArray &bytes)
{
    testfiles::writeRawFile(raw(path), bytes);
    ASSERT_EQ(::chmod(raw(path).constData(), 0644), 0);
}

/** A rename that always answers "cross-device", as between two file systems. */
inline int crossDevice(int, const char *, int, const char *, unsigned)
{
    errno = EXDEV;
    return -1;
}

/** While it lives, renames answer "cross-device" when `injected` (the system's calls otherwise);
 *  the calls in use before come back when it goes. */
class MoveCallsFor {
public:
    explicit MoveCallsFor(bool injected)
        : m_saved(fso::setMoveCalls(injected ? fso::MoveCalls{crossDevice, fso::systemMoveCalls().link}
                                              : fso::systemMoveCalls()))
    {
    }
    ~MoveCallsFor() { fso::setMoveCalls(m_saved); }
    MoveCallsFor(const MoveCallsFor &) = delete;
    MoveCallsFor &operator=(const MoveCallsFor &) = delete;

private:
    fso::MoveCalls m_saved;
};

/** Runs `step` with the copy's steps shown to `watch`, renames made to answer "cross-device" when
 *  `injected`, as a user without root's permission override; false when that override cannot be
 *  given up. */
template <class Step>
bool duringCopy(void (*watch)(fso::detail::CopyStep, const QByteArray &), bool injected, Step step)
{
    const MoveCallsFor restore(injected);
    WithoutPermissionOverride asUser({CAP_CHOWN});
    if (!asUser.ok())
        return false;
    fso::detail::g_copyStep = watch;
    step();
    fso::detail::g_copyStep = nullptr;
    fso::detail::g_walkGoingUp = nullptr;
    return true;
}

/** One way of reaching another file system: the folder targets go to, and whether renames are
 *  made to answer "cross-device". */
struct Way {
    const char *name;
    QString targetRoot;
    bool injected;
};

/** A test across file systems: a source folder, and the ways from it to another file system, a
 *  real second one (a folder in /dev/shm made from `otherPattern`) when /dev/shm is one and
 *  always renames that answer "cross-device". */
class AcrossFileSystems : public ::testing::Test {
protected:
    explicit AcrossFileSystems(const char *otherPattern) : m_otherPattern(otherPattern) {}

    testfiles::TempDir sourceDir;
    std::unique_ptr<testfiles::TempDir> otherDir;
    std::vector<Way> ways;

    void SetUp() override
    {
        ASSERT_TRUE(sourceDir.isValid());
        struct stat here {}, shm {};
        if (::stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode)
            && ::stat(raw(sourceDir.path()).constData(), &here) == 0 && here.st_dev != shm.st_dev) {
            otherDir = std::make_unique<testfiles::TempDir>(QString::fromLatin1(m_otherPattern));
            if (otherDir->isValid())
                ways.push_back({"a second file system", otherDir->path(), false});
        }
        ways.push_back({"an injected cross-device rename", sourceDir.filePath(QStringLiteral("elsewhere")), true});
    }

    /** A fresh source folder and an empty target folder, last changed long ago, for one way. */
    void fresh(const Way &way, QString &src, QString &to)
    {
        constexpr time_t Dated = 978310861;  // 2001-01-01 01:01:01 UTC
        src = sourceDir.filePath(QStringLiteral("src"));
        to = way.targetRoot + QStringLiteral("/to");
        ASSERT_TRUE(testfiles::removeTree(src) || !exists(src));
        ASSERT_TRUE(testfiles::removeTree(to) || !exists(to));
        ASSERT_TRUE(QDir().mkpath(src));
        ASSERT_TRUE(QDir().mkpath(to));
        const struct timespec times[2] = {{Dated, 0}, {Dated, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, raw(to).constData(), times, 0), 0);
    }

private:
    const char *m_otherPattern;
};

} // namespace fsotest
