#include "RealPath.h"
#include "TestFiles.h"
#include "WithoutPermissionOverride.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a resolution makes of a path: the resolved path, or the error it stops with.
struct Outcome {
    QByteArray path;
    int error = 0;
    bool operator==(const Outcome &) const = default;
};

Outcome ofRealpath(const QByteArray &path)
{
    errno = 0;
    char *real = ::realpath(path.constData(), nullptr);
    const Outcome outcome{real ? QByteArray(real) : QByteArray(), real ? 0 : errno};
    std::free(real);
    return outcome;
}

Outcome ofRealPath(const QByteArray &path)
{
    errno = 0;
    QByteArray real;
    const bool resolved = fso::RealPath(path, real);
    return {resolved ? real : QByteArray(), resolved ? 0 : errno};
}

std::ostream &operator<<(std::ostream &out, const Outcome &o)
{
    return out << (o.error ? std::string("error ") + std::to_string(o.error) : o.path.left(200).toStdString());
}

QByteArray parts(const char *part, int times) { return QByteArray(part).repeated(times); }

} // namespace

// Every link followed, "." and ".." taken, and the walk stopped where realpath stops, with the
// same error: a part missing, a file where a folder is needed, a name or a result too long, one
// link too many. Paths of tens of thousands of parts among them.
TEST(RealPath, ResolvesAsRealpathDoes)
{
    testfiles::TempDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray base = QFile::encodeName(QFileInfo(tmp.path()).canonicalFilePath());
    for (const char *folder : {"/real/a/b", "/real/c"})
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(base + folder)));
    ::close(::open((base + "/real/file.txt").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    const struct {
        const char *link;
        QByteArray target;
    } links[] = {{"top", "real"},
                 {"real/a/up", ".."},
                 {"real/c/toB", "../a/b"},
                 {"real/a/b/self", "."},
                 {"abs", base + "/real"},
                 {"dangling", "nowhere"},
                 {"loop1", "loop2"},
                 {"loop2", "loop1"},
                 {"tofile", "real/file.txt"},
                 {"tofileslash", "real/file.txt/"}};
    for (const auto &l : links)
        ASSERT_EQ(::symlink(l.target.constData(), (base + '/' + l.link).constData()), 0) << l.link;
    // n0 -> n1 -> ... -> n40 -> real: from n1 forty links lead to the folder, from n0 one too many.
    for (int i = 0; i <= 40; ++i) {
        const QByteArray target = i == 40 ? QByteArray("real") : "n" + QByteArray::number(i + 1);
        ASSERT_EQ(::symlink(target.constData(), (base + "/n" + QByteArray::number(i)).constData()), 0);
    }
    // 20 folders of 250 bytes each, a file at the bottom: deeper than a path may name.
    const QByteArray longName(250, 'c');
    testfiles::makeFolderChain(base, longName, 20, true);
    const QByteArray chain = (longName + '/').repeated(20);

    for (const QByteArray &relative :
         {QByteArray(), QByteArray("top"), QByteArray("top/a/b"), QByteArray("top/a/up/up"), QByteArray("real/a/up/.."),
          QByteArray("real/c/toB/../.."), QByteArray("real/a/b/self/self/.."), QByteArray("real/c/toB/self/f"),
          QByteArray("abs/a"), QByteArray("dangling"), QByteArray("dangling/x"), QByteArray("loop1"),
          QByteArray("loop1/x"), QByteArray("real/file.txt"), QByteArray("real/file.txt/"),
          QByteArray("real/file.txt/."), QByteArray("real/file.txt/.."), QByteArray("real/file.txt/x"),
          QByteArray("tofile"), QByteArray("tofile/"), QByteArray("tofileslash"), QByteArray("missing"),
          QByteArray("missing/.."), QByteArray("real//a///b/"), QByteArray("real/./a/./b/."), QByteArray("n0"),
          QByteArray("n1"), QByteArray("n1/a/b"), QByteArray(300, 'x'), "real/" + QByteArray(300, 'x') + "/..",
          "real/" + QByteArray(PATH_MAX, 'x'), chain.left(15 * 251) + "f", chain + "f", chain + "..",
          chain + parts("../", 20) + "real", parts("a/", 59999) + "f",
          "real/" + parts("a/", 1) + parts("b/", 59000) + "f", parts("real/a/../../", 10000) + "real/c",
          parts("real/a/up/", 20) + "b", parts("real/a/up/", 41) + "b", parts("./", 60000) + "real",
          "real/a/b/" + parts("self/", 40) + "../../c", "real/a/b/" + parts("self/", 41) + "f",
          "real/" + parts("a/b/../../", 3000) + "a/up/" + parts("a/b/../../", 3000) + "c/toB",
          QByteArray(60000, '/') + "real"}) {
        const QByteArray path = base + '/' + relative;
        SCOPED_TRACE(relative.left(100).toStdString());
        EXPECT_EQ(ofRealPath(path), ofRealpath(path));
    }
    // Where a few of them lead, or why they stop.
    const struct {
        QByteArray relative;
        Outcome outcome;
    } known[] = {{"n1/a/b", {base + "/real/a/b", 0}},
                 {"real/c/toB/../..", {base + "/real", 0}},
                 {parts("real/a/../../", 10000) + "real/c", {base + "/real/c", 0}},
                 {"n0", {{}, ELOOP}},
                 {"real/file.txt/x", {{}, ENOTDIR}},
                 {chain + "f", {{}, ENAMETOOLONG}},
                 {QByteArray(300, 'x'), {{}, ENAMETOOLONG}},
                 {parts("a/", 59999) + "f", {{}, ENOENT}}};
    for (const auto &k : known)
        EXPECT_EQ(ofRealPath(base + '/' + k.relative), k.outcome) << k.relative.left(100).constData();
    for (const QByteArray &absolute : {QByteArray("/"), QByteArray("/.."), QByteArray("//../.")})
        EXPECT_EQ(ofRealPath(absolute), ofRealpath(absolute)) << absolute.constData();
    // Only an absolute path is resolved.
    QByteArray unchanged = "kept";
    EXPECT_FALSE(fso::RealPath("real", unchanged));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(unchanged, "kept");
}

// ".." is the folder above as the kernel reaches it, from the folder before it, which must be
// searchable: where realpath takes ".." off its text, the walk stops as the kernel does.
TEST(RealPath, TakesDotDotAsTheKernelDoes)
{
    testfiles::TempDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray base = QFile::encodeName(QFileInfo(tmp.path()).canonicalFilePath());
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(base + "/closed/inner")));
    ASSERT_EQ(::chmod((base + "/closed").constData(), 0600), 0);
    {
        WithoutPermissionOverride user;
        ASSERT_TRUE(user.ok());
        for (const QByteArray &relative : {QByteArray("closed/.."), QByteArray("closed/inner/.."), QByteArray("closed/inner")}) {
            SCOPED_TRACE(relative.constData());
            EXPECT_EQ(ofRealPath(base + '/' + relative), (Outcome{{}, EACCES}));
            EXPECT_EQ(::open((base + '/' + relative).constData(), O_PATH | O_CLOEXEC), -1);
            EXPECT_EQ(errno, EACCES);
        }
        // (realpath itself gives the folder above for "closed/..", by its text.)
        EXPECT_EQ(ofRealpath(base + "/closed/.."), (Outcome{base, 0}));
        EXPECT_EQ(ofRealPath(base + "/closed"), (Outcome{base + "/closed", 0}));
    }
    ::chmod((base + "/closed").constData(), 0700);
}
