#pragma once
// What the tests of copies and moves share: paths as the program holds them (QStrings that may
// carry raw bytes) turned to the system's bytes, a look at an item itself (a link not followed),
// renames made to answer "cross-device" so that a move takes the copying way on one file
// system, and the ways a test reaches another file system.
#include "Fso.h"
#include "PathCodec.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <cerrno>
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

/** A rename that always answers "cross-device", as between two file systems. */
inline int crossDevice(const char *, const char *, unsigned)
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

private:
    const char *m_otherPattern;
};

} // namespace fsotest
