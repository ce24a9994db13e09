// How the unattended rename-drop run takes its arguments: each is a path byte for byte, as the
// kernel resolves it from the working folder (links, "." and "..", names that are not UTF-8 ...),
// and an argument the kernel cannot reach is a row that fails with the kernel's reason.
#include "ExfatMount.h"
#include "HeadlessFixture.h"
#include "PathCodec.h"
#include "TestFiles.h"
#include "modMain.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace headlesstest;

namespace {

// Names that look like toolkit options or hold "|" are names like any other, relative paths
// included.
TEST_F(HeadlessRun, EveryArgumentIsAName)
{
    const QStringList names{QStringLiteral("-reverse"), QStringLiteral("-platform"), QStringLiteral("x.txt"),
                            QStringLiteral("-style"), QStringLiteral("a|b.txt"), QStringLiteral("--help")};
    for (const QString &name : names)
        file(name, name.toUtf8());
    prefixRnp(QStringLiteral("x_"));
    QStringList arguments{QStringLiteral("../run.rnp")};
    arguments += names;
    const RunResult r = run(arguments, files());
    EXPECT_EQ(r.exitCode, app::modMain::AllRenamed) << r.errors.toStdString();
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(testfiles::readFile(at(QStringLiteral("x_") + name)), name.toUtf8());
        EXPECT_FALSE(existsRaw(at(name)));
    }
}

// On a memory card (a real exFAT file system, which does not tell case apart), an argument
// spelled unlike the name the card keeps is the entry it finds: "img_0001.jpg" given for
// "IMG_0001.JPG" is renamed to lower case, never taken for a name that is already lower case, and
// "PHOTO.JPG" given for "Photo.JPG" is never refused as taken by that very file. Given as a bare
// name in the working folder, as a path, and for a folder.
TEST_F(HeadlessRun, AnArgumentSpelledUnlikeTheCardsNameIsTheEntryItFinds)
{
    testfiles::ExfatMount card;
    if (!card.ok())
        GTEST_SKIP() << "no exFAT file system for the test: " << card.why();
    const QString dcim = card.path() + QStringLiteral("/DCIM");
    ASSERT_TRUE(QDir().mkpath(dcim + QStringLiteral("/Trip")));
    testfiles::writeFile(dcim + QStringLiteral("/IMG_0001.JPG"), "first");
    testfiles::writeFile(dcim + QStringLiteral("/Photo.JPG"), "photo");
    testfiles::writeFile(dcim + QStringLiteral("/Trip/inside.jpg"), "inside");
    engine::RenameSettings lower;
    lower.checkOnly({QStringLiteral("Change Case"), QStringLiteral("Extension")});
    lower.CaseMode = engine::CaseOption::Lower;
    lower.ExtensionMode = engine::ExtensionOption::Lower;
    const RunResult r = run({writeRnp(lower), QStringLiteral("img_0001.jpg"), dcim + QStringLiteral("/PHOTO.JPG"),
                             dcim + QStringLiteral("/TRIP/")},
                            dcim);
    EXPECT_EQ(r.exitCode, app::modMain::AllRenamed) << r.errors.toStdString();
    EXPECT_EQ(QDir(dcim).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"img_0001.jpg", "photo.jpg", "trip"}));
    EXPECT_EQ(testfiles::readFile(dcim + QStringLiteral("/img_0001.jpg")), "first");
    EXPECT_EQ(testfiles::readFile(dcim + QStringLiteral("/photo.jpg")), "photo");
    EXPECT_EQ(testfiles::readFile(dcim + QStringLiteral("/trip/inside.jpg")), "inside");
}

TEST_F(HeadlessRun, LinksAreItemsAndPathsResolveAsTheKernelDoes)
{
    // side/link leads to target/inner: "side/link/../victim.txt" is target/victim.txt, not the
    // decoy beside the link.
    QDir().mkpath(at("target/inner"));
    QDir().mkpath(at("side"));
    file(QStringLiteral("target/victim.txt"), "victim");
    file(QStringLiteral("side/victim.txt"), "decoy");
    ASSERT_EQ(::symlink("../target/inner", raw(at("side/link")).constData()), 0);
    ASSERT_EQ(::symlink("nowhere", raw(at("dangling")).constData()), 0);
    ASSERT_EQ(::symlink("loop2", raw(at("loop1")).constData()), 0);
    ASSERT_EQ(::symlink("loop1", raw(at("loop2")).constData()), 0);

    const RunResult r = run({prefixRnp(QStringLiteral("x_")), at("side/link/../victim.txt"), at("dangling"),
                             at("loop1")});
    EXPECT_EQ(r.exitCode, app::modMain::AllRenamed) << r.errors.toStdString();
    EXPECT_EQ(testfiles::readFile(at("target/x_victim.txt")), "victim");
    EXPECT_EQ(testfiles::readFile(at("side/victim.txt")), "decoy");
    EXPECT_EQ(QFileInfo(at("x_dangling")).symLinkTarget(), at("nowhere"));
    EXPECT_FALSE(existsRaw(at("dangling")));
    EXPECT_TRUE(QFileInfo(at("x_loop1")).isSymLink());
    EXPECT_FALSE(existsRaw(at("loop1")));
}

// Started in a working folder removed since (by another shell), a relative argument names
// nothing: each is a row that fails at once with the reason, and nothing it could be read as from
// the root is renamed. The relative arguments here are the test's own folder written without its
// leading "/", so that they name the test's own files only when read from the root.
TEST_F(HeadlessRun, RelativeArgumentsFromAWorkingFolderThatIsGoneRenameNothing)
{
    QDir().mkpath(at("sub"));
    for (const char *name : {"a.txt", "b.txt", "c.txt", "sub/d.txt"})
        file(QString::fromLatin1(name), name);
    const QString fromRoot = files().mid(1);
    ASSERT_FALSE(fromRoot.startsWith(u'/'));
    const QString gone = tmp.filePath("gone");
    ASSERT_TRUE(QDir().mkpath(gone));
    const QStringList relative{fromRoot + QStringLiteral("/a.txt"), QStringLiteral("./") + fromRoot + QStringLiteral("/b.txt"),
                               fromRoot + QStringLiteral("/sub/"), fromRoot + QStringLiteral("/sub/d.txt"),
                               QStringLiteral("../") + fromRoot + QStringLiteral("/sub/../b.txt")};
    // An absolute argument beside them is renamed as ever.
    const RunResult r = run(QStringList{prefixRnp(QStringLiteral("x_"))} + relative + QStringList{at("c.txt")}, gone,
                            {}, {.workingFolderGone = true});
    EXPECT_EQ(r.exitCode, app::modMain::SomeFailed) << r.errors.toStdString();
    EXPECT_FALSE(existsRaw(gone)) << "the run started in the folder removed";
    for (const char *name : {"a.txt", "b.txt", "sub/d.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(testfiles::readFile(at(QString::fromLatin1(name))), QByteArray(name));
    }
    EXPECT_TRUE(QFileInfo(at("sub")).isDir());
    EXPECT_EQ(testfiles::readFile(at("x_c.txt")), "c.txt");
    EXPECT_EQ(QDir(files()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("sub"), QStringLiteral("x_c.txt")}));
    EXPECT_EQ(QDir(at("sub")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("d.txt")});
    const QStringList rows = r.errorLines().filter(QStringLiteral("Row "));
    ASSERT_EQ(rows.size(), relative.size()) << r.errors.toStdString();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].toStdString());
        EXPECT_TRUE(rows[i].startsWith(QStringLiteral("Row %1: ").arg(i + 1)));
        EXPECT_TRUE(rows[i].endsWith(QStringLiteral(": The working folder cannot be reached (File not found)")));
    }
}

// An argument whose folder the kernel cannot walk, or whose path is longer than the kernel takes,
// is a row that fails at once with the kernel's own reason, never renamed; the items around it
// are renamed. The run meets file permissions as any user does.
TEST_F(HeadlessRun, AnArgumentTheKernelCannotReachFailsWithItsReason)
{
    const QString rnp = prefixRnp(QStringLiteral("x_"));
    const struct Case {
        const char *what;
        std::function<QString(const QString &dir)> make;  ///< makes the layout, gives the argument
        const char *reason;
    } cases[] = {
        {"a folder without search permission",
         [](const QString &dir) {
             testfiles::writeFile(dir + QStringLiteral("/closed/f"), "f");
             ::chmod(raw(dir + QStringLiteral("/closed")).constData(), 0600);
             return QStringLiteral("closed/f");
         },
         "Permission denied"},
        {"a link loop",
         [](const QString &dir) {
             ::symlink("loop2", raw(dir + QStringLiteral("/loop1")).constData());
             ::symlink("loop1", raw(dir + QStringLiteral("/loop2")).constData());
             return QStringLiteral("loop1/f");
         },
         "Too many levels of symbolic links"},
        {"a file used as a folder", [](const QString &) { return QStringLiteral("f/g"); }, "Not a directory"},
        {"a folder whose real path is 4,095 bytes",
         [](const QString &dir) {
             // Folders of 200 bytes and one to make up the rest, "f" at the bottom.
             const QByteArray real = raw(QFileInfo(dir).canonicalFilePath());
             const int levels = int((PATH_MAX - 1 - real.size() - 2) / 201);
             const QByteArray name(200, 'c');
             const QByteArray last(int(PATH_MAX - 1 - real.size() - levels * 201 - 1), 'l');
             testfiles::makeFolderChain(real, name, levels, false);
             const QByteArray chain = (name + '/').repeated(levels);
             testfiles::makeFolderChain(real + '/' + chain, last, 1, true);
             EXPECT_EQ(real.size() + 1 + chain.size() + last.size(), PATH_MAX - 1);
             return pathcodec::decode(chain + last + "/f");
         },
         "File name too long"},
        {"a link half way down a chain deeper than a path may reach",
         [](const QString &dir) {
             // "half" leads 1,500 folders down: the argument's text is short enough, its real
             // folder is deeper than PATH_MAX.
             testfiles::makeFolderChain(raw(dir), "d", 3000, true);
             ::symlink(QByteArray("d/").repeated(1499).append('d').constData(), raw(dir + QStringLiteral("/half")).constData());
             return QStringLiteral("half/") + QStringLiteral("d/").repeated(1500) + u'f';
         },
         "File name too long"},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString dir = at(QString::number(++number));
        QDir().mkpath(dir);
        // Gone by descriptors at the end of the case: deeper than the fixture's removal by paths goes.
        const std::unique_ptr<const QString, void (*)(const QString *)> removed(
            &dir, [](const QString *folder) { EXPECT_TRUE(testfiles::removeTree(*folder)); });
        for (const char *name : {"a.txt", "b.txt", "f"})
            file(QString::number(number) + u'/' + QString::fromLatin1(name), name);
        const QString argument = c.make(dir);
        const RunResult r = run({rnp, QStringLiteral("a.txt"), argument, QStringLiteral("b.txt")}, dir, {},
                                {.withoutPermissionOverride = true});
        const std::string errors = r.errors.left(600).toStdString();
        EXPECT_EQ(r.exitCode, app::modMain::SomeFailed) << errors;
        EXPECT_EQ(testfiles::readFile(dir + QStringLiteral("/x_a.txt")), "a.txt");
        EXPECT_EQ(testfiles::readFile(dir + QStringLiteral("/x_b.txt")), "b.txt");
        const QStringList rows = r.errorLines().filter(QStringLiteral("Row "));
        ASSERT_EQ(rows.size(), 1) << errors;
        EXPECT_TRUE(rows[0].startsWith(QStringLiteral("Row 2: "))) << errors;
        EXPECT_TRUE(rows[0].endsWith(QStringLiteral(": ") + QString::fromLatin1(c.reason))) << errors;
        // The item is where it was, under its name (looked at from its folder, by the kernel).
        const QByteArray item = raw(argument);
        const qsizetype slash = item.lastIndexOf('/');
        ::chmod(raw(dir + QStringLiteral("/closed")).constData(), 0700);
        const int folder = ::open(raw(dir).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const int inside = ::openat(folder, item.left(slash).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat st {};
        if (inside >= 0) {
            EXPECT_EQ(::fstatat(inside, item.mid(slash + 1).constData(), &st, AT_SYMLINK_NOFOLLOW), 0);
            EXPECT_NE(::fstatat(inside, QByteArray("x_" + item.mid(slash + 1)).constData(), &st, AT_SYMLINK_NOFOLLOW), 0);
            ::close(inside);
        }
        ::close(folder);
        EXPECT_TRUE(existsRaw(dir + QStringLiteral("/f")));
    }
}

// One argument of tens of thousands of parts is resolved as far as the kernel goes, up to its
// first part that is missing, too long or one link too many, in about the memory of a plain run:
// its row fails (or is renamed, where the parts lead to an item) and the items around it are
// renamed. The limits only end a run that runs away.
TEST_F(HeadlessRun, ADeepArgumentStopsWhereTheKernelStops)
{
    const auto parts = [](const char *part, int times) { return QString::fromLatin1(part).repeated(times); };
    // 20 folders of 250 bytes each: deeper than a path may name (PATH_MAX).
    const QByteArray longName(250, 'c');
    const QString chain = (QString::fromLatin1(longName) + u'/').repeated(20);
    const auto makeChain = [&longName](const QString &dir) { testfiles::makeFolderChain(raw(dir), longName, 20, true); };
    const struct Case {
        const char *what;
        QString argument;
        std::function<void(const QString &dir)> make;
        const char *renamedTo;  ///< null: the argument's row fails
    } cases[] = {
        {"through a missing folder", parts("a/", 59999) + u'f', {}, nullptr},
        {"folders that are there, then one that is not", parts("a/", 1000) + parts("b/", 58999) + u'f',
         [](const QString &dir) { QDir(dir).mkpath(QStringLiteral("a/").repeated(1000)); }, nullptr},
        {"an item deeper than a path may name", chain + parts("a/", 50000) + u'f', makeChain, nullptr},
        {"an item deeper than a path may name, itself", chain + u'f', makeChain, nullptr},
        {"a part longer than a name may be", parts("x", 300) + u'/' + parts("a/", 59000) + u'f', {}, nullptr},
        {"a folder and \"..\" again and again", parts("a/../", 25000) + u'f',
         [](const QString &dir) { QDir(dir).mkpath(QStringLiteral("a")); }, "x_f"},
        {"a link among the parts again and again", parts("a/up/", 24000) + u'f',
         [](const QString &dir) {
             QDir(dir).mkpath(QStringLiteral("a"));
             ::symlink("..", raw(dir + QStringLiteral("/a/up")).constData());
         },
         nullptr},
        {"a folder's own entry at the end", parts("a/", 59999) + QStringLiteral(".."), {}, nullptr},
    };
    const QString rnp = prefixRnp(QStringLiteral("x_"));
    const Limits limits{.addressSpace = rlim_t(1) << 30, .seconds = 60};
    const auto fresh = [this](const QString &name) {
        const QString dir = at(name);
        QDir().mkpath(dir);
        file(name + QStringLiteral("/a.txt"), "a");
        file(name + QStringLiteral("/b.txt"), "b");
        file(name + QStringLiteral("/f"), "f");
        return dir;
    };
    const RunResult plain = run({rnp, QStringLiteral("a.txt"), QStringLiteral("b.txt")}, fresh(QStringLiteral("plain")),
                                limits);
    ASSERT_EQ(plain.exitCode, app::modMain::AllRenamed) << plain.errors.toStdString();
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString dir = fresh(QString::number(++number));
        // Gone by descriptors at the end of the case: deeper than the fixture's removal by paths goes.
        const std::unique_ptr<const QString, void (*)(const QString *)> removed(
            &dir, [](const QString *folder) { EXPECT_TRUE(testfiles::removeTree(*folder)); });
        if (c.make)
            c.make(dir);
        const RunResult r = run({rnp, QStringLiteral("a.txt"), c.argument, QStringLiteral("b.txt")}, dir, limits);
        const std::string errors = r.errors.left(300).toStdString();
        ASSERT_NE(r.exitCode, -1) << "the run was ended by a signal: " << errors;
        EXPECT_EQ(r.exitCode, c.renamedTo ? app::modMain::AllRenamed : app::modMain::SomeFailed) << errors;
        EXPECT_EQ(testfiles::readFile(dir + QStringLiteral("/x_a.txt")), "a");
        EXPECT_EQ(testfiles::readFile(dir + QStringLiteral("/x_b.txt")), "b");
        const QStringList rows = r.errorLines().filter(QStringLiteral("Row "));
        if (c.renamedTo) {
            EXPECT_TRUE(rows.isEmpty()) << errors;
            EXPECT_EQ(testfiles::readFile(dir + u'/' + QString::fromLatin1(c.renamedTo)), "f");
        } else {
            ASSERT_EQ(rows.size(), 1) << errors;
            EXPECT_TRUE(rows[0].startsWith(QStringLiteral("Row 2: "))) << errors;
        }
        EXPECT_LT(r.peakMemoryKb, plain.peakMemoryKb + 64 * 1024) << "peak memory of the run, in KB";
    }
}

// A name with the byte 0xFF and one with U+FFFD (which 0xFF would wrongly decode to) side by
// side: the run renames exactly the one it was given.
TEST_F(HeadlessRun, NamesThatAreNotUtf8AreRenamedByteForByte)
{
    const QString rawName = QStringLiteral("n") + QChar(char16_t(0xDCFF)) + QStringLiteral(".txt");
    const QString replacement = QStringLiteral("n\uFFFD.txt");
    const QString rnp = prefixRnp(QStringLiteral("x_"));
    for (const QString &given : {rawName, replacement}) {
        SCOPED_TRACE(given == rawName ? "byte 0xFF" : "U+FFFD");
        const QString other = given == rawName ? replacement : rawName;
        // The raw name is given relative to a folder whose own name is not UTF-8 either.
        const QString folder = given == rawName ? QStringLiteral("raw") + QChar(char16_t(0xDCFE)) + u'/'
                                                : QStringLiteral("replacement/");
        ASSERT_EQ(::mkdir(raw(at(folder)).constData(), 0755), 0);
        file(folder + rawName, "raw");
        file(folder + replacement, "replacement");
        const RunResult r = given == rawName ? run({rnp, given}, at(folder)) : run({rnp, at(folder + given)});
        EXPECT_EQ(r.exitCode, app::modMain::AllRenamed) << r.errors.toStdString();
        EXPECT_TRUE(existsRaw(at(folder + QStringLiteral("x_") + given)));
        EXPECT_FALSE(existsRaw(at(folder + given)));
        EXPECT_TRUE(existsRaw(at(folder + other)));
        EXPECT_FALSE(existsRaw(at(folder + QStringLiteral("x_") + other)));
    }
}

// A name that starts with U+FEFF (bytes EF BB BF) is its own file: given as an argument, that
// file is renamed and its plain-named neighbour is left alone; given both, each is renamed to its
// own new name.
TEST_F(HeadlessRun, ANameStartingWithUFeffIsItsOwnFile)
{
    const QString marked = pathcodec::decode(QByteArray("\xEF\xBB\xBF" "a"));
    const QString plain = QStringLiteral("a");
    const QString rnp = prefixRnp(QStringLiteral("x_"));
    for (const bool both : {false, true}) {
        SCOPED_TRACE(both ? "both given" : "the marked name given");
        file(marked, "marked");
        file(plain, "plain");
        const RunResult r = run(both ? QStringList{rnp, plain, marked} : QStringList{rnp, marked}, files());
        EXPECT_EQ(r.exitCode, app::modMain::AllRenamed) << r.errors.toStdString();
        EXPECT_EQ(testfiles::readFile(QString::fromUtf8(raw(at(QStringLiteral("x_") + marked)))), "marked");
        EXPECT_FALSE(existsRaw(at(marked)));
        if (both) {
            EXPECT_EQ(testfiles::readFile(at(QStringLiteral("x_a"))), "plain");
            EXPECT_FALSE(existsRaw(at(plain)));
        } else {
            EXPECT_EQ(testfiles::readFile(at(plain)), "plain");
            EXPECT_FALSE(existsRaw(at(QStringLiteral("x_a"))));
        }
        EXPECT_EQ(QDir(files()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 2);
        for (const QString &name : QDir(files()).entryList(QDir::Files | QDir::NoDotAndDotDot))
            ::unlink(raw(at(name)).constData());
    }
}

// The same item given twice, also as "d/./f.txt" beside "d/f.txt", is renamed once; the later
// rows are told as duplicates of the row that renamed it, not as missing files.
TEST_F(HeadlessRun, ADuplicateItemIsRenamedOnceAndToldAsSuch)
{
    QDir().mkpath(at("d"));
    file(QStringLiteral("d/f.txt"), "f");
    const RunResult r =
        run({prefixRnp(QStringLiteral("x_")), QStringLiteral("d/f.txt"), QStringLiteral("d/./f.txt"), at("d/f.txt")},
            files());
    EXPECT_EQ(r.exitCode, app::modMain::SomeFailed) << r.errors.toStdString();
    const QStringList lines = r.errorLines().filter(QStringLiteral("Row "));
    ASSERT_EQ(lines.size(), 2) << r.errors.toStdString();
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("Row %1: ").arg(i + 2))) << lines[i].toStdString();
        EXPECT_TRUE(lines[i].endsWith(QStringLiteral("Duplicate: the same item as row 1, which renamed it already")))
            << lines[i].toStdString();
    }
    EXPECT_EQ(QDir(at("d")).entryList(QDir::Files), QStringList{QStringLiteral("x_f.txt")});
    EXPECT_EQ(testfiles::readFile(at("d/x_f.txt")), "f");
}

// What a shell makes of ".*" in a folder: ".", ".." and the hidden files. "." and ".." (also as
// the last component of a path) are refused for their rows; the real items are renamed, and
// nothing above them changes.
TEST_F(HeadlessRun, DotAndDotDotAreNeverItems)
{
    QDir().mkpath(at("dir"));
    file(QStringLiteral("a.txt"), "a");
    file(QStringLiteral(".hidden"), "h");
    file(QStringLiteral("dir/b.txt"), "b");
    prefixRnp(QStringLiteral("x_"));
    const RunResult r = run({QStringLiteral("../run.rnp"), QStringLiteral("."), QStringLiteral(".."),
                             QStringLiteral(".hidden"), QStringLiteral("a.txt"), QStringLiteral("dir/.."),
                             QStringLiteral("dir/b.txt"), QStringLiteral("dir/./"), at(QStringLiteral("dir/.."))},
                            files());
    EXPECT_EQ(r.exitCode, app::modMain::SomeFailed) << r.errors.toStdString();
    const QStringList refused = r.errorLines().filter(QStringLiteral("'.' and '..' cannot be renamed"));
    EXPECT_EQ(refused.size(), 5) << r.errors.toStdString();
    for (const char *row : {"Row 1: ", "Row 2: ", "Row 5: ", "Row 7: ", "Row 8: "})
        EXPECT_EQ(refused.filter(QString::fromLatin1(row)).size(), 1) << row << r.errors.toStdString();
    EXPECT_EQ(r.errorLines().filter(QStringLiteral("Row ")).size(), 5) << r.errors.toStdString();

    EXPECT_EQ(testfiles::readFile(at("x_a.txt")), "a");
    EXPECT_EQ(testfiles::readFile(at("x_.hidden")), "h");
    EXPECT_EQ(testfiles::readFile(at("dir/x_b.txt")), "b");
    // The working folder, its parent and "dir" keep their names.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"files", "home", "run.rnp", "runtime"}));
    EXPECT_EQ(QDir(files()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"dir", "x_.hidden", "x_a.txt"}));
    EXPECT_TRUE(QFileInfo(tmp.path()).isDir());
}

} // namespace
