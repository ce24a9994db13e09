#include "BoundedChild.h"
#include "ExfatMount.h"
#include "ProcessLimits.h"
#include "StartupCommandLine.h"
#include "TestFiles.h"
#include "WithoutPermissionOverride.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace runs;

TEST(StartupCommandLine, ParseCommandLine)
{
    struct Case {
        const char *name;
        QString line;
        QStringList args;
    } cases[] = {
        {"three quoted paths", QStringLiteral("\"/d/set.rnp\" \"/p/a.jpg\" \"/p/my pics/b.jpg\""),
         {"/d/set.rnp", "/p/a.jpg", "/p/my pics/b.jpg"}},
        {"two blanks are one separator", QStringLiteral("a  b"), {"a", "b"}},
        {"leading blank gives an empty argument 0", QStringLiteral(" a"), {"", "a"}},
        {"trailing blank gives an empty last argument", QStringLiteral("a "), {"a", ""}},
        {"backslash quote is a literal quote", QStringLiteral("\"say \\\"hi\\\"\""), {"say \"hi\""}},
        {"two backslashes then a closing quote", QStringLiteral("\"x\\\\\" y"), {"x\\", "y"}},
        {"a quoted argument ending in one backslash swallows the next",
         QStringLiteral("\"C:\\\" \"b\""), {"C:\" b"}},
        {"backslash not before a quote stays", QStringLiteral("a\\b c"), {"a\\b", "c"}},
        {"only the settings file", QStringLiteral("\"/d/set.rnp\""), {"/d/set.rnp"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseCommandLine(c.line), c.args);
    }
    EXPECT_TRUE(ParseCommandLine(QString()).isEmpty());
}

TEST(StartupCommandLine, SplitCommandLineAndModes)
{
    EXPECT_EQ(SplitCommandLine(QStringLiteral("/a/x.txt|/b/y z.txt")), (QStringList{"/a/x.txt", "/b/y z.txt"}));
    EXPECT_EQ(SplitCommandLine(QStringLiteral("/a/x.txt|")), (QStringList{"/a/x.txt", ""}));
    EXPECT_EQ(SplitCommandLine(QStringLiteral(" a |b")), (QStringList{" a ", "b"}));
    EXPECT_TRUE(SplitCommandLine(QString()).isEmpty());

    EXPECT_EQ(startModeOf({}), StartMode::Normal);
    EXPECT_EQ(startModeOf({"/d/set.rnp", "/p/a.jpg"}), StartMode::RenameDrop);
    EXPECT_EQ(startModeOf({"/d/set.rnp"}), StartMode::RenameDrop);
    EXPECT_EQ(startModeOf({"/a/x.txt|/b/y.txt"}), StartMode::OpenFiles);
    // "|" is a legal character in a dropped name.
    EXPECT_EQ(startModeOf({"/d/set.rnp", "/p/a|b.jpg"}), StartMode::RenameDrop);
    EXPECT_EQ(startModeOf({"/d/a|b.txt", "/d/c.txt"}), StartMode::RenameDrop);
    EXPECT_EQ(startModeOf({"/a/x.txt|/b/y.txt", "/p/c.jpg"}), StartMode::RenameDrop);
}

TEST(StartupCommandLine, DroppedItemPathsOfManyItemsAreEachItemsOwn)
{
    // The working folder asked once and a folder resolved once for the items after it must give
    // every item the path it gets alone, links resolved as the kernel would, whatever the order.
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir().mkpath(tmp.filePath("sub/deeper")));
    ASSERT_TRUE(QFile::link(tmp.filePath("sub/deeper"), tmp.filePath("sub/link")));
    const QString kept = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.filePath("sub")));
    DroppedItemPaths shared;
    for (const char *argument : {"a.txt", "b.txt", "./a.txt", "link/../a.txt", "link/x", "link/y", "deeper/x",
                                 "link", "link/", "deeper//", ".", "..", "a.txt", "/abs/x.txt", "/abs/dir/", "/",
                                 "//abs//x/./y", "/..", "-reverse", "a|b.txt", " spaced .txt", "link/../a.txt"}) {
        SCOPED_TRACE(argument);
        const QString given = QString::fromUtf8(argument);
        EXPECT_EQ(shared.path(given), DroppedItemPaths().path(given));
    }
    const QString real = QFileInfo(tmp.path()).canonicalFilePath();
    EXPECT_EQ(shared.path(QStringLiteral("link/../a.txt")), real + QStringLiteral("/sub/a.txt"));
    EXPECT_EQ(shared.path(QStringLiteral("link")), real + QStringLiteral("/sub/link"));
    EXPECT_EQ(shared.path(QString()), QString());
    // Bare names in the root folder as the working folder: one slash before the name.
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral("/")));
    DroppedItemPaths atRoot;
    for (const char *argument : {"x.txt", "y.txt", ".", "x.txt", "..", "y.txt"}) {
        SCOPED_TRACE(argument);
        const QString given = QString::fromUtf8(argument);
        EXPECT_EQ(atRoot.path(given), DroppedItemPaths().path(given));
    }
    EXPECT_EQ(atRoot.path(QStringLiteral("x.txt")), QStringLiteral("/x.txt"));
    QDir::setCurrent(kept);
}

namespace {

// An item's path with its folder as realpath(3) makes it (its text when it cannot), the name kept.
QString kernelResolved(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = path.left(slash);
    QString resolved = folder;
    if (char *real = ::realpath(QFile::encodeName(folder).constData(), nullptr)) {
        resolved = QFile::decodeName(real);
        std::free(real);
    }
    return resolved + path.mid(slash);
}

} // namespace

TEST(StartupCommandLine, DroppedItemPathsResolveEachFolderAsTheKernelDoes)
{
    // Folders come back again and again (each given before the items inside it) through links at
    // every depth, relative links, ".." after a link and folders that are not there: each item's
    // folder is what realpath makes of it (its text when it cannot), the name the item itself.
    QTemporaryDir tmp;
    for (const char *folder : {"real/a/b", "real/c"})
        ASSERT_TRUE(QDir().mkpath(tmp.filePath(QString::fromLatin1(folder))));
    const struct {
        const char *link;
        const char *target;
    } links[] = {{"top", "real"}, {"real/a/up", ".."}, {"real/c/toB", "../a/b"}, {"real/a/b/self", "."}};
    for (const auto &l : links)
        ASSERT_EQ(::symlink(l.target, QFile::encodeName(tmp.filePath(QString::fromLatin1(l.link))).constData()), 0);
    const QString base = QFileInfo(tmp.path()).canonicalFilePath();
    const QString kept = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(base));
    DroppedItemPaths shared;
    for (int round = 0; round < 2; ++round) {
        for (const char *argument :
             {"top/a", "top/a/b/f", "top/a/b", "top/a/b/self/f", "real/a/up/a/b/f", "real/a/up/c/x", "real/c/toB/f",
              "real/c/toB/../f", "top/a/up/up/x", "real/a/b/../../c/x", "missing/x", "missing/deeper/x", "real/a",
              "real/a/b/f", "top/c/x", "real/c/toB/self/self/f"}) {
            SCOPED_TRACE(argument);
            const QString given = QString::fromLatin1(argument);
            EXPECT_EQ(shared.path(given), kernelResolved(base + u'/' + given));
        }
    }
    QDir::setCurrent(kept);
}

// On a memory card (a real exFAT file system, which does not tell case apart), an argument's last
// part is the entry it finds, named as the card keeps it, relative or absolute, a file or a folder;
// a name that finds nothing keeps its own text. Where case is told apart, a name is its own.
TEST(StartupCommandLine, DroppedItemPathsNameEachItemAsItsFolderKeepsIt)
{
    testfiles::ExfatMount card;
    if (!card.ok())
        GTEST_SKIP() << "no exFAT file system for the test: " << card.why();
    const QString dcim = card.path() + QStringLiteral("/DCIM");
    ASSERT_TRUE(QDir().mkpath(dcim + QStringLiteral("/Trip")));
    for (const char *name : {"photo.jpg", "IMG_0001.JPG", "Straße.txt", "ÉTÉ.png"})
        testfiles::writeFile(dcim + u'/' + QString::fromUtf8(name), name);
    QTemporaryDir elsewhere;
    testfiles::writeFile(elsewhere.filePath(QStringLiteral("photo.jpg")), "elsewhere");
    const QString kept = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dcim));
    const struct {
        QString argument, path;
    } cases[] = {
        {"Photo.jpg", dcim + "/photo.jpg"},
        {"photo.jpg", dcim + "/photo.jpg"},
        {dcim + "/PHOTO.JPG", dcim + "/photo.jpg"},
        {"img_0001.jpg", dcim + "/IMG_0001.JPG"},
        {"../DCIM/trip/", dcim + "/Trip"},
        {"STRASSE.txt", dcim + "/STRASSE.txt"},  // the card's own folding: "ß" is no "SS" there
        {"STRAßE.TXT", dcim + "/Straße.txt"},
        {"été.PNG", dcim + "/ÉTÉ.png"},
        {"missing.jpg", dcim + "/missing.jpg"},
        {elsewhere.filePath("PHOTO.JPG"), elsewhere.filePath("PHOTO.JPG")},
        {elsewhere.filePath("photo.jpg"), elsewhere.filePath("photo.jpg")},
    };
    DroppedItemPaths shared;
    for (int round = 0; round < 2; ++round) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.argument.toStdString());
            DroppedItemPaths alone;
            for (DroppedItemPaths *paths : {&shared, &alone}) {
                if (paths->isBareName(c.argument))
                    ADD_FAILURE() << "taken as it stands in a folder that does not tell case apart";
                EXPECT_EQ(paths->path(c.argument), c.path);
                EXPECT_TRUE(paths->failure().isEmpty()) << paths->failure().toStdString();
            }
        }
    }
    QDir::setCurrent(kept);
}

TEST(StartupCommandLine, DroppedItemPathsOfDeepArgumentsStopWhereTheKernelStops)
{
    // Arguments of tens of thousands of parts: through a missing folder, through folders that are
    // there up to one that is not, deeper than a path may name, through a name too long, with
    // ".." or a link again and again, a folder's own entry at the end; given one after another,
    // and again.
    testfiles::TempDir tmp;
    ASSERT_TRUE(QDir().mkpath(tmp.filePath(QStringLiteral("real/") + QStringLiteral("a/").repeated(1000))));
    ASSERT_EQ(::symlink("..", QFile::encodeName(tmp.filePath("real/a/up")).constData()), 0);
    const QByteArray longName(250, 'c');
    testfiles::makeFolderChain(QFile::encodeName(tmp.path()), longName, 20, false);
    const auto parts = [](const char *part, int times) { return QString::fromLatin1(part).repeated(times); };
    const QString chain = (QString::fromLatin1(longName) + u'/').repeated(20);
    const QString base = QFileInfo(tmp.path()).canonicalFilePath() + u'/';
    const QStringList arguments{base + parts("a/", 59999) + u'f',
                                base + QStringLiteral("real/") + parts("a/", 1000) + parts("b/", 58000) + u'f',
                                base + QStringLiteral("real/") + parts("a/", 999) + u'f',
                                base + chain + parts("a/", 50000) + u'f',
                                base + chain + u'f',
                                base + parts("x", 300) + u'/' + parts("a/", 59000) + u'f',
                                base + parts("real/a/../../", 9000) + QStringLiteral("real/f"),
                                base + QStringLiteral("real/") + parts("a/up/", 24000) + u'f',
                                base + QStringLiteral("real/") + parts("a/up/", 20) + u'f'};
    const QString dotItem = base + parts("a/", 59999) + QStringLiteral("..");
    // First where a fault may only crash or run away: in a child, within a bound (1: it ran out
    // of memory, nothing: it crashed or ran out of time).
    const std::optional<int> ended = testfiles::runInChild([&] {
        testfiles::AddressSpaceLimit memory(512 << 20);
        try {
            DroppedItemPaths paths;
            for (int round = 0; round < 2; ++round) {
                for (const QString &argument : arguments)
                    (void)paths.path(argument);
                (void)paths.dotItemFolder(dotItem);
            }
        } catch (const std::bad_alloc &) {
            return 1;
        }
        return 0;
    });
    ASSERT_EQ(ended, std::optional<int>(0)) << "the child ran away or crashed";
    DroppedItemPaths shared;
    for (int round = 0; round < 2; ++round) {
        for (const QString &argument : arguments) {
            SCOPED_TRACE(argument.mid(base.size(), 60).toStdString());
            EXPECT_EQ(shared.path(argument), kernelResolved(argument));
        }
        EXPECT_EQ(shared.dotItemFolder(dotItem), base + parts("a/", 59999));
    }
    // The ".." and the links among the parts lead where they lead.
    EXPECT_EQ(shared.path(arguments[6]), base + QStringLiteral("real/f"));
    EXPECT_EQ(shared.path(arguments[8]), base + QStringLiteral("real/f"));
}

// An argument that cannot be placed says why, as the kernel says it, whoever asks first and in
// whatever order; its text never becomes a path from the root. Met as any user meets them.
TEST(StartupCommandLine, DroppedItemPathsSayWhyAnArgumentCannotBePlaced)
{
    testfiles::TempDir tmp;
    const QString base = QFileInfo(tmp.path()).canonicalFilePath();
    const QByteArray raw = QFile::encodeName(base);
    testfiles::writeFile(base + QStringLiteral("/real/a.txt"), "a");
    testfiles::writeFile(base + QStringLiteral("/closed/f"), "f");
    testfiles::writeFile(base + QStringLiteral("/file.txt"), "file");
    ASSERT_EQ(::chmod((raw + "/closed").constData(), 0600), 0);
    ASSERT_EQ(::symlink("loop2", (raw + "/loop1").constData()), 0);
    ASSERT_EQ(::symlink("loop1", (raw + "/loop2").constData()), 0);
    // A folder whose real path is 4,095 bytes, "f" inside it: the longest folder a path names.
    const int levels = int((PATH_MAX - 1 - raw.size() - 2) / 201);
    const QByteArray name(200, 'c');
    const QByteArray chain = (name + '/').repeated(levels);
    testfiles::makeFolderChain(raw, name, levels, false);
    const QByteArray last(int(PATH_MAX - 1 - raw.size() - levels * 201 - 1), 'l');
    testfiles::makeFolderChain(raw + '/' + chain, last, 1, true);
    const QString longest = QFile::decodeName(chain + last);
    ASSERT_EQ(base.size() + 1 + longest.size(), PATH_MAX - 1);

    const int kept = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(kept, 0);
    const std::unique_ptr<const int, void (*)(const int *)> back(&kept, [](const int *fd) {
        EXPECT_EQ(::fchdir(*fd), 0);
        ::close(*fd);
    });
    const QString gone = QStringLiteral("The working folder cannot be reached (File not found)");
    const struct Case {
        const char *where;  ///< the working folder: "base", "longest" or "gone"
        QString argument;
        QString failure;    ///< empty: placed
        QString path;       ///< the path given (placed or not)
    } cases[] = {
        {"base", QStringLiteral("real/a.txt"), {}, base + QStringLiteral("/real/a.txt")},
        {"base", QStringLiteral("missing/x"), QStringLiteral("File not found"), base + QStringLiteral("/missing/x")},
        {"base", base + QStringLiteral("/missing/x/"), QStringLiteral("File not found"), base + QStringLiteral("/missing/x")},
        {"base", QStringLiteral("closed/f"), QStringLiteral("Permission denied"), base + QStringLiteral("/closed/f")},
        {"base", QStringLiteral("closed/.."), QStringLiteral("Permission denied"), base + QStringLiteral("/closed/..")},
        {"base", QStringLiteral("loop1/x"), QStringLiteral("Too many levels of symbolic links"), base + QStringLiteral("/loop1/x")},
        {"base", QStringLiteral("file.txt/x"), QStringLiteral("Not a directory"), base + QStringLiteral("/file.txt/x")},
        {"base", longest + QStringLiteral("/f"), QStringLiteral("File name too long"), base + u'/' + longest + QStringLiteral("/f")},
        {"base", longest, {}, base + u'/' + longest},
        {"base", QStringLiteral("real/a.txt"), {}, base + QStringLiteral("/real/a.txt")},
        {"longest", QStringLiteral("f"), QStringLiteral("File name too long"), base + u'/' + longest + QStringLiteral("/f")},
        {"longest", QStringLiteral("f"), QStringLiteral("File name too long"), base + u'/' + longest + QStringLiteral("/f")},
        {"longest", QStringLiteral("../") + QFile::decodeName(last), {}, base + u'/' + longest},
        {"gone", QStringLiteral("x"), gone, QStringLiteral("x")},
        {"gone", QStringLiteral("x"), gone, QStringLiteral("x")},
        {"gone", QStringLiteral("./x/"), gone, QStringLiteral("./x")},
        {"gone", QStringLiteral("../") + base.mid(1) + QStringLiteral("/real/a.txt"), gone,
         QStringLiteral("../") + base.mid(1) + QStringLiteral("/real/a.txt")},
        {"gone", base + QStringLiteral("/real/a.txt"), {}, base + QStringLiteral("/real/a.txt")},
    };
    WithoutPermissionOverride user;
    ASSERT_TRUE(user.ok());
    for (const char *where : {"base", "longest", "gone"}) {
        SCOPED_TRACE(where);
        if (std::strcmp(where, "gone") == 0) {
            ASSERT_EQ(::mkdir((raw + "/gone").constData(), 0755), 0);
            ASSERT_EQ(::chdir((raw + "/gone").constData()), 0);
            ASSERT_EQ(::rmdir((raw + "/gone").constData()), 0);
        } else {
            ASSERT_EQ(::chdir(std::strcmp(where, "base") == 0 ? raw.constData() : (raw + '/' + chain + last).constData()), 0);
        }
        DroppedItemPaths shared;
        for (const Case &c : cases) {
            if (std::strcmp(c.where, where) != 0)
                continue;
            SCOPED_TRACE(c.argument.left(60).toStdString());
            DroppedItemPaths alone;
            for (DroppedItemPaths *paths : {&shared, &alone}) {
                EXPECT_EQ(paths->path(c.argument), c.path);
                EXPECT_EQ(paths->failure(), c.failure);
            }
        }
        // "." names the working folder's own entry: placed where there is one.
        const QString folder = std::strcmp(where, "gone") == 0 ? QStringLiteral("./")
                               : std::strcmp(where, "base") == 0 ? base + u'/'
                                                                 : base + u'/' + longest + u'/';
        EXPECT_EQ(shared.dotItemFolder(QStringLiteral(".")), folder);
        EXPECT_EQ(shared.failure(), std::strcmp(where, "gone") == 0 ? gone : QString());
    }
}

TEST(StartupCommandLine, GetPathPart)
{
    struct Case {
        const char *path;
        bool folder;
        const char *expected;
    } cases[] = {
        {"/photos/photos", true, "/photos/"}, {"/photos/photos", false, "photos"},
        {"name.txt", true, ""},               {"name.txt", false, "name.txt"},
        {"/a/b/", true, "/a/b/"},             {"/a/b/", false, ""},
        {"", true, ""},                       {"", false, ""},
        {"/my pics/b c.jpg", true, "/my pics/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.folder ? " folder" : " name"));
        EXPECT_EQ(GetPathPart(QString::fromUtf8(c.path), c.folder), QString::fromUtf8(c.expected));
    }
}

TEST(StartupCommandLine, DotAndDotDotArgumentsNameNoItem)
{
    struct Case {
        const char *argument;
        bool dotItem;
        const char *name;
    } cases[] = {
        {".", true, "."},          {"..", true, ".."},        {"dir/..", true, ".."},
        {"dir/.", true, "."},      {"/a/b/..", true, ".."},   {"dir/../", true, ".."},
        {"/.", true, "."},         {"...", false, "..."},     {".hidden", false, ".hidden"},
        {"a..", false, "a.."},     {"../a.txt", false, "a.txt"}, {"dir/.x", false, ".x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument);
        const QString argument = QString::fromUtf8(c.argument);
        EXPECT_EQ(NamesDotItem(argument), c.dotItem);
        EXPECT_EQ(DotItemName(argument), QString::fromUtf8(c.name));
    }

    // The folder whose entry it is: resolved up to it, never beyond.
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir().mkpath(tmp.filePath("sub/deeper")));
    const QString kept = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.filePath("sub")));
    const QString real = QFileInfo(tmp.path()).canonicalFilePath();
    DroppedItemPaths paths;
    EXPECT_EQ(paths.dotItemFolder(QStringLiteral(".")), real + QStringLiteral("/sub/"));
    EXPECT_EQ(paths.dotItemFolder(QStringLiteral("..")), real + QStringLiteral("/sub/"));
    EXPECT_EQ(paths.dotItemFolder(QStringLiteral("deeper/..")), real + QStringLiteral("/sub/deeper/"));
    EXPECT_EQ(paths.dotItemFolder(QStringLiteral("/.")), QStringLiteral("/"));
    QDir::setCurrent(kept);
}
