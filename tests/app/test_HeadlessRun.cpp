// The unattended rename-drop run as a user meets it: the built program started with a
// rename-drop file and dropped paths, renaming at once, telling on standard error every row it did
// not rename, and exiting 0, 1 or 2. How the arguments are taken as paths is in
// test_HeadlessArguments.cpp.
#include "../metadata/ByteBuilders.h"
#include "ExfatMount.h"
#include "HeadlessFixture.h"
#include "PathCodec.h"
#include "RenameSettings.h"
#include "TestFiles.h"
#include "modMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace headlesstest;

namespace {

// The bytes of the file at `path` (raw bytes restored); none where it cannot be read.
QByteArray readRaw(const QString &path)
{
    QFile f;
    const int fd = ::open(raw(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    return f.readAll();
}

TEST_F(HeadlessRun, RowsWhosePreviewFailedAreToldAndLeftAlone)
{
    // The picture's year as a prefix: pictures without a date cannot have one.
    using bytes::ExifBuilder;
    using bytes::Ifd;
    const QByteArray undated = ExifBuilder(true).ascii(Ifd::Zero, 271, "Cam").ascii(Ifd::Zero, 272, "One").jpeg();
    const QByteArray dated = ExifBuilder(true)
                                 .ascii(Ifd::Zero, 271, "Cam")
                                 .ascii(Ifd::Zero, 306, "2024:05:06 07:08:09")
                                 .jpeg();
    file(QStringLiteral("a.jpg"), undated);
    file(QStringLiteral("b.jpg"), dated);
    file(QStringLiteral("c.jpg"), undated);
    engine::RenameSettings settings;
    settings.checkOnly({QStringLiteral("Prefix")});
    settings.PrefixSource = QStringLiteral("$Exif_date_$yyyy$");
    const RunResult r = run({writeRnp(settings), at("a.jpg"), at("b.jpg"), at("c.jpg")});

    EXPECT_EQ(r.exitCode, app::modMain::SomeFailed) << r.errors.toStdString();
    const QStringList lines = r.errorLines().filter(QStringLiteral("Row "));
    ASSERT_EQ(lines.size(), 2) << r.errors.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Row 1: ") + at("a.jpg"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Row 3: ") + at("c.jpg"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("preview failed"))) << lines[0].toStdString();
    EXPECT_EQ(testfiles::readFile(at("a.jpg")), undated);
    EXPECT_EQ(testfiles::readFile(at("c.jpg")), undated);
    EXPECT_EQ(testfiles::readFile(at("2024b.jpg")), dated);
}

// A picture that cannot give the picture data a token asks for is a row that fails, naming what
// the picture lacks: no picture data at all, or no DateTime tag (only the time it was taken). A
// file that is no picture keeps its name without a word. The run exits 1.
TEST_F(HeadlessRun, APictureWithoutTheDataATokenAsksForFailsSayingWhatItLacks)
{
    using bytes::ExifBuilder;
    using bytes::Ifd;
    const QByteArray plain("\xFF\xD8\xFF\xDB\x00\x04\x00\x00\xFF\xD9", 10);
    const QByteArray taken =
        ExifBuilder(true).ascii(Ifd::Zero, 271, "Cam").ascii(Ifd::Exif, 36867, "2024:05:06 07:08:09").jpeg();
    struct Case {
        const char *action;
        const char *source;
        QStringList failures;  // the reason of each failed row, in row order
        const char *takenBecomes;
    };
    const Case cases[] = {
        {"Prefix", "$Exif_date_$yyyy$", {"1: The picture has no EXIF data", "2: The picture has no DateTime tag"}, "taken.jpg"},
        {"Suffix", "$Exif_Make", {"1: The picture has no EXIF data"}, "takenCam.jpg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        QDir(files()).removeRecursively();
        QDir().mkpath(files());
        file(QStringLiteral("plain.jpg"), plain);
        file(QStringLiteral("taken.jpg"), taken);
        file(QStringLiteral("notes.txt"), "n");
        engine::RenameSettings settings;
        settings.checkOnly({QString::fromLatin1(c.action)});
        settings.PrefixSource = QString::fromLatin1(c.source);
        settings.SuffixSource = QString::fromLatin1(c.source);
        const RunResult r = run({writeRnp(settings), at("plain.jpg"), at("taken.jpg"), at("notes.txt")});
        EXPECT_EQ(r.exitCode, app::modMain::SomeFailed) << r.errors.toStdString();
        const QStringList lines = r.errorLines().filter(QStringLiteral("Row "));
        ASSERT_EQ(lines.size(), c.failures.size()) << r.errors.toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString row = c.failures[i].section(u':', 0, 0);
            const QString reason = c.failures[i].section(QStringLiteral(": "), 1);
            EXPECT_TRUE(lines[i].startsWith(QStringLiteral("Row %1: ").arg(row))) << lines[i].toStdString();
            EXPECT_TRUE(lines[i].endsWith(QStringLiteral("The preview failed: ") + reason)) << lines[i].toStdString();
        }
        EXPECT_EQ(testfiles::readFile(at("plain.jpg")), plain);
        EXPECT_EQ(testfiles::readFile(at(QString::fromLatin1(c.takenBecomes))), taken);
        EXPECT_EQ(testfiles::readFile(at("notes.txt")), "n");
    }
}

TEST_F(HeadlessRun, APreviewThatDidNotRunRenamesNothingAndExitsTwo)
{
    file(QStringLiteral("a.txt"));
    engine::RenameSettings settings;
    settings.checkOnly({});
    const RunResult r = run({writeRnp(settings), at("a.txt")});
    EXPECT_EQ(r.exitCode, app::modMain::NothingRan) << r.errors.toStdString();
    EXPECT_EQ(r.errors.count(QStringLiteral("Please Select Actions")), 1) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("Nothing was renamed"))) << r.errors.toStdString();
    EXPECT_EQ(QDir(files()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});
}

TEST_F(HeadlessRun, RowsInsideARenamedFolderFollowIt)
{
    QDir().mkpath(at("dir/sub"));
    file(QStringLiteral("dir/a.txt"), "a");
    file(QStringLiteral("dir/sub/b.txt"), "b");
    const RunResult r = run({prefixRnp(QStringLiteral("x_")), at("dir"), at("dir/sub"), at("dir/a.txt"),
                             at("dir/sub/b.txt")});
    EXPECT_EQ(r.exitCode, app::modMain::AllRenamed) << r.errors.toStdString();
    EXPECT_EQ(testfiles::readFile(at("x_dir/x_a.txt")), "a");
    EXPECT_EQ(testfiles::readFile(at("x_dir/x_sub/x_b.txt")), "b");
    EXPECT_FALSE(existsRaw(at("dir")));
}

TEST_F(HeadlessRun, ANameThatOnlyChangesLetterCaseIsRenamed)
{
    QDir().mkpath(at("photos"));
    file(QStringLiteral("photos/inside.jpg"), "i");
    file(QStringLiteral("a.txt"), "a");
    file(QStringLiteral("C.txt"), "C");
    // Two names that differ in case only are two files: the one cannot take the other's name.
    file(QStringLiteral("b.txt"), "b");
    file(QStringLiteral("B.txt"), "B");
    engine::RenameSettings settings;
    settings.checkOnly({QStringLiteral("Change Case")});
    settings.CaseMode = engine::CaseOption::Upper;
    const RunResult r = run({writeRnp(settings), at("a.txt"), at("photos"), at("b.txt"), at("C.txt")});

    EXPECT_EQ(r.exitCode, app::modMain::SomeFailed) << r.errors.toStdString();
    const QStringList lines = r.errorLines().filter(QStringLiteral("Row "));
    ASSERT_EQ(lines.size(), 1) << r.errors.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Row 3: ") + at("b.txt"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("File already exists"))) << lines[0].toStdString();
    EXPECT_EQ(QDir(files()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"A.txt", "B.txt", "C.txt", "PHOTOS", "b.txt"}));
    EXPECT_EQ(testfiles::readFile(at("A.txt")), "a");
    EXPECT_EQ(testfiles::readFile(at("PHOTOS/inside.jpg")), "i");
    EXPECT_EQ(testfiles::readFile(at("b.txt")), "b");
    EXPECT_EQ(testfiles::readFile(at("B.txt")), "B");
}

// On a memory card (a real exFAT file system, which does not tell case apart), camera files are
// renamed to lower case, every row, with their contents, and nothing else is left in the folder;
// where two files' new names differ only in case, the second fails and the first stays as it is.
TEST_F(HeadlessRun, ChangeCaseOnAMemoryCardRenamesEveryRow)
{
    testfiles::ExfatMount card;
    if (!card.ok())
        GTEST_SKIP() << "no exFAT file system for the test: " << card.why();
    const QString dcim = card.path() + QStringLiteral("/DCIM");
    const QString clash = card.path() + QStringLiteral("/clash");
    ASSERT_TRUE(QDir().mkpath(dcim) && QDir().mkpath(clash));
    const auto inside = [](const QString &folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    const QStringList names{QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0002.JPG"), QStringLiteral("Photo.jpg")};
    QStringList arguments;
    for (const QString &name : names) {
        testfiles::writeFile(dcim + u'/' + name, "bytes of " + name.toUtf8());
        arguments << dcim + u'/' + name;
    }
    engine::RenameSettings lower;
    lower.checkOnly({QStringLiteral("Change Case"), QStringLiteral("Extension")});
    lower.CaseMode = engine::CaseOption::Lower;
    lower.ExtensionMode = engine::ExtensionOption::Lower;
    RunResult r = run(QStringList{writeRnp(lower)} + arguments);
    EXPECT_EQ(r.exitCode, app::modMain::AllRenamed) << r.errors.toStdString();
    EXPECT_EQ(inside(dcim), (QStringList{"img_0001.jpg", "img_0002.jpg", "photo.jpg"}));
    for (const QString &name : names)
        EXPECT_EQ(testfiles::readFile(dcim + u'/' + name.toLower()), "bytes of " + name.toUtf8());

    // Cut to five letters, "Photo_A.jpg" and "PHOTO_B.jpg" would both be "photo.jpg" on the card.
    testfiles::writeFile(clash + QStringLiteral("/Photo_A.jpg"), "A");
    testfiles::writeFile(clash + QStringLiteral("/PHOTO_B.jpg"), "B");
    engine::RenameSettings cut;
    cut.checkOnly({QStringLiteral("Length")});
    cut.LengthTarget = QStringLiteral("5");
    r = run({writeRnp(cut), clash + QStringLiteral("/Photo_A.jpg"), clash + QStringLiteral("/PHOTO_B.jpg")});
    EXPECT_EQ(r.exitCode, app::modMain::SomeFailed) << r.errors.toStdString();
    const QStringList lines = r.errorLines().filter(QStringLiteral("Row "));
    ASSERT_EQ(lines.size(), 1) << r.errors.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Row 2: ") + clash + QStringLiteral("/PHOTO_B.jpg")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("File already exists"))) << lines[0].toStdString();
    EXPECT_EQ(inside(clash), (QStringList{"PHOTO_B.jpg", "Photo.jpg"}));
    EXPECT_EQ(testfiles::readFile(clash + QStringLiteral("/Photo.jpg")), "A");
    EXPECT_EQ(testfiles::readFile(clash + QStringLiteral("/PHOTO_B.jpg")), "B");
}

// On a memory card (a real exFAT file system), a picture cannot take a name holding its date as
// its tags hold it ("2024:05:06 09:07:08"): the row fails saying the card cannot hold ":" in a
// name, where the card's driver says "File not found" of the picture that is there, and the
// picture keeps its name.
TEST_F(HeadlessRun, ANameTheCardCannotHoldFailsSayingWhy)
{
    testfiles::ExfatMount card;
    if (!card.ok())
        GTEST_SKIP() << "no exFAT file system for the test: " << card.why();
    const QString dcim = card.path() + QStringLiteral("/DCIM");
    testfiles::writeFile(dcim + QStringLiteral("/IMG_0001.JPG"), "picture");
    const RunResult r =
        run({prefixRnp(QStringLiteral("2024:05:06 09:07:08 ")), dcim + QStringLiteral("/IMG_0001.JPG")});

    EXPECT_EQ(r.exitCode, app::modMain::SomeFailed) << r.errors.toStdString();
    const QStringList lines = r.errorLines().filter(QStringLiteral("Row "));
    ASSERT_EQ(lines.size(), 1) << r.errors.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Row 1: %1/IMG_0001.JPG -> %1/2024:05:06 09:07:08 IMG_0001.JPG: The file system "
                                       "here cannot hold \":\" in a name")
                            .arg(dcim));
    EXPECT_EQ(QDir(dcim).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"IMG_0001.JPG"});
    EXPECT_EQ(testfiles::readFile(dcim + QStringLiteral("/IMG_0001.JPG")), "picture");
}

// A long list is looked up side by side: every row still gets its own item's size, in argument
// order, also across a change of folder in the middle of the list.
TEST_F(HeadlessRun, EachItemOfALongListKeepsItsOwnLookUp)
{
    QDir().mkpath(at("many"));
    QDir().mkpath(at("other"));
    file(QStringLiteral("other/o.t"), QByteArray(42, 'o'));
    const int count = 9000;
    QStringList arguments{prefixRnp(QStringLiteral("$filesizeB$"))};
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1.t").arg(i, 5, 10, QChar(u'0'));
        file(QStringLiteral("many/") + name, QByteArray(i % 9 + 1, 'x'));
        arguments << name;
        if (i == count / 2)
            arguments << QStringLiteral("../other/o.t");
    }
    const RunResult r = run(arguments, at("many"));
    ASSERT_EQ(r.exitCode, app::modMain::AllRenamed) << r.errors.left(500).toStdString();
    int wrong = 0;
    for (int i = 0; i < count; ++i) {
        const QString renamed = QStringLiteral("many/%1B%2.t").arg(i % 9 + 1).arg(i, 5, 10, QChar(u'0'));
        if (!existsRaw(at(renamed)) && ++wrong <= 3)
            ADD_FAILURE() << "missing " << renamed.toStdString();
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(existsRaw(at("other/42Bo.t")));
}

// With a program folder of its own, the run writes nothing outside it: the window places and
// every other store stay inside.
TEST_F(HeadlessRun, NothingIsWrittenOutsideTheProgramFolder)
{
    file(QStringLiteral("a.txt"));
    const QString rnp = prefixRnp(QStringLiteral("x_"));
    const RunResult r = run({rnp, at("a.txt")});
    EXPECT_EQ(r.exitCode, app::modMain::AllRenamed) << r.errors.toStdString();
    QStringList outside;
    QDirIterator it(tmp.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path != home() && !path.startsWith(home() + u'/') && !path.startsWith(files()) && path != rnp
            && !path.startsWith(tmp.filePath("runtime")))
            outside << path;
    }
    EXPECT_TRUE(outside.isEmpty()) << outside.join(u'\n').toStdString();
    EXPECT_FALSE(QDir(home()).entryList(QDir::Files).isEmpty());
}

// A name holding a line break or a NUL-free control character cannot forge a line of its own.
TEST_F(HeadlessRun, FailureLinesEscapeControlCharacters)
{
    const QString evil = QStringLiteral("evil\nRow 9: forged\t.txt");
    file(evil, "e");
    file(QStringLiteral("x_") + evil, "taken");
    const RunResult r = run({prefixRnp(QStringLiteral("x_")), at(evil)});
    EXPECT_EQ(r.exitCode, app::modMain::SomeFailed);
    const QStringList lines = r.errorLines();
    ASSERT_EQ(lines.size(), 1) << r.errors.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Row 1: "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("evil\\nRow 9: forged\\t.txt"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("File already exists"))) << lines[0].toStdString();
    EXPECT_EQ(testfiles::readFile(at(QStringLiteral("x_") + evil)), "taken");
}

// A program folder that fills up: the settings file keeps its old bytes, the failure is told
// once, and the renames still happen. (A settings file the run would write unchanged is not
// written at all: this one has a line past the 24 the program writes, so it must be.)
TEST_F(HeadlessRun, FullProgramFolderKeepsTheSettingsFileAndSaysSo)
{
    file(QStringLiteral("a.txt"));
    QByteArray settings;
    for (const char *line : {"blank", "blank", "blank", "blank", "Report", "", "0", "0", "False", "False", "",
                             "", "", "", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1", "older"})
        settings += QByteArray(line) + "\r\n";
    const QString ini = home() + QStringLiteral("/Trevalle.ini");
    testfiles::writeFile(ini, settings);
    const QString rnp = prefixRnp(QStringLiteral("x_"));

    const RunResult r = run({rnp, at("a.txt")}, {}, {.fileSize = 16});
    EXPECT_EQ(r.exitCode, app::modMain::AllRenamed) << r.errors.toStdString();
    EXPECT_TRUE(existsRaw(at("x_a.txt")));
    EXPECT_EQ(testfiles::readFile(ini), settings);
    EXPECT_EQ(r.errors.count(QStringLiteral("could not be saved")), 1) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("Disk full"))) << r.errors.toStdString();
}

// $VEXLO_HOME naming a file, or a path under one: the run says that the program folder is not a
// folder (naming what is in the way) rather than that its settings file cannot be read, and
// renames all the same.
TEST_F(HeadlessRun, AProgramFolderThatIsNotOneIsSaidSoAndTheRunGoesOn)
{
    testfiles::writeFile(tmp.filePath("plain"), "a file, not a folder");
    const struct {
        const char *homeName;
        const char *told;
    } cases[] = {
        {"plain", "\" (VEXLO_HOME) is not a folder; "},
        {"plain/sub", "\" (VEXLO_HOME) cannot be made: \"%1/plain\" on its way is not a folder; "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.homeName);
        homeName = QString::fromLatin1(c.homeName);
        file(QStringLiteral("a.txt"));
        const RunResult r = run({prefixRnp(QStringLiteral("x_")), at("a.txt")});
        EXPECT_EQ(r.exitCode, app::modMain::AllRenamed) << r.errors.toStdString();
        EXPECT_TRUE(existsRaw(at("x_a.txt")));
        QFile::remove(at("x_a.txt"));
        const QStringList lines = r.errorLines();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0], QStringLiteral("The program folder \"") + home()
                                + QString::fromLatin1(c.told).arg(tmp.path())
                                + QStringLiteral("nothing is read from it or saved in it, and the default settings "
                                                 "are used."));
        EXPECT_EQ(r.errors.count(QStringLiteral("The program folder")), 1) << r.errors.toStdString();
        EXPECT_FALSE(r.errors.contains(QStringLiteral("cannot be read"))) << r.errors.toStdString();
        EXPECT_FALSE(r.errors.contains(QStringLiteral("could not be saved"))) << r.errors.toStdString();
        EXPECT_EQ(testfiles::readFile(tmp.filePath("plain")), "a file, not a folder");
    }
}

// A rename-drop file that is a FIFO, or far larger than any valid one, is refused at once.
TEST_F(HeadlessRun, RenameDropFilesThatCannotBeSettingsAreRefusedAtOnce)
{
    file(QStringLiteral("a.txt"));
    const QString fifo = tmp.filePath("fifo.rnp");
    ASSERT_EQ(::mkfifo(raw(fifo).constData(), 0644), 0);
    const QString huge = tmp.filePath("huge.rnp");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(50 * 1024 * 1024));
    }
    const struct {
        QString rnp;
        const char *reason;
    } cases[] = {{fifo, "not a regular file"}, {huge, "larger"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        const RunResult r = run({c.rnp, at("a.txt")});
        EXPECT_EQ(r.exitCode, app::modMain::NothingRan);
        EXPECT_TRUE(r.errors.contains(QStringLiteral("Invalid File"))) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(QLatin1String(c.reason))) << r.errors.toStdString();
        EXPECT_EQ(r.errors.count(QStringLiteral("Nothing was renamed")), 1) << r.errors.toStdString();
        EXPECT_TRUE(existsRaw(at("a.txt")));
    }
}

} // namespace

// An item that is not there fails even when the actions leave its name as it is.
TEST_F(HeadlessRun, AMissingItemIsAFailureEvenWithItsNameUnchanged)
{
    file(QStringLiteral("here.txt"), "h");
    engine::RenameSettings settings;
    settings.checkOnly({QStringLiteral("Prefix"), QStringLiteral("Suffix")});
    settings.PrefixSource.clear();
    settings.SuffixSource.clear();
    const RunResult r = run({writeRnp(settings), at("here.txt"), at("missing.txt")});
    EXPECT_EQ(r.exitCode, app::modMain::SomeFailed) << r.errors.toStdString();
    const QStringList lines = r.errorLines().filter(QStringLiteral("Row "));
    ASSERT_EQ(lines.size(), 1) << r.errors.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Row 2: ") + at("missing.txt"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("File not found"))) << lines[0].toStdString();
    EXPECT_EQ(testfiles::readFile(at("here.txt")), "h");
    EXPECT_FALSE(existsRaw(at("missing.txt")));
}

// The modified names' shortest length is 0 while the Preview column is still empty: every base
// name would be cut to nothing. No row becomes its bare extension (a hidden ".txt").
TEST_F(HeadlessRun, NoNameIsCutDownToItsExtension)
{
    file(QStringLiteral("abc.txt"), "a");
    file(QStringLiteral("def.txt"), "d");
    engine::RenameSettings settings;
    settings.checkOnly({QStringLiteral("Length")});
    settings.LengthTarget = QStringLiteral("=Shortest Modified Filename Length");
    settings.LengthTakeMode = engine::LengthTakeOption::Beginning;
    const RunResult r = run({writeRnp(settings), at("abc.txt"), at("def.txt")});
    EXPECT_EQ(r.exitCode, app::modMain::SomeFailed) << r.errors.toStdString();
    const QStringList lines = r.errorLines().filter(QStringLiteral("Row "));
    ASSERT_EQ(lines.size(), 2) << r.errors.toStdString();
    for (const QString &line : lines)
        EXPECT_TRUE(line.endsWith(QStringLiteral("empty name"))) << line.toStdString();
    EXPECT_FALSE(existsRaw(at(".txt")));
    EXPECT_EQ(testfiles::readFile(at("abc.txt")), "a");
    EXPECT_EQ(testfiles::readFile(at("def.txt")), "d");
}

// A settings file that cannot be read as one (binary, far too large) is told once with its path
// and reason, kept aside under a free name (an earlier one is never replaced), and only then
// replaced by the defaults; the run itself goes on.
TEST_F(HeadlessRun, UnreadableSettingsFileIsToldAndKeptAside)
{
    const QString ini = home() + QStringLiteral("/Trevalle.ini");
    QByteArray binary("blank\r\n\x00\x01\x02\xff\xfe binary\r\n", 25);
    const QByteArray huge(2 * 1024 * 1024, 'x');
    const struct {
        const char *what;
        QByteArray bytes;
        bool earlierBad;
        const char *reason;
        const char *keptAs;
    } cases[] = {
        {"binary", binary, false, "binary", "Trevalle.ini.bad"},
        {"too large", huge, false, "larger", "Trevalle.ini.bad"},
        {"binary, an earlier one kept", binary, true, "binary", "Trevalle.ini.bad.2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &name : QDir(home()).entryList(QDir::Files))
            QFile::remove(home() + u'/' + name);
        file(QStringLiteral("a.txt"));
        testfiles::writeFile(ini, c.bytes);
        if (c.earlierBad)
            testfiles::writeFile(ini + QStringLiteral(".bad"), "the one kept before");
        const QString rnp = prefixRnp(QStringLiteral("x_"));

        const RunResult r = run({rnp, at("a.txt")});

        EXPECT_EQ(r.exitCode, app::modMain::AllRenamed) << r.errors.toStdString();
        EXPECT_TRUE(existsRaw(at("x_a.txt")));
        QFile::remove(at("x_a.txt"));
        EXPECT_EQ(r.errors.count(QStringLiteral("Invalid File")), 1) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(ini)) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(QLatin1String(c.reason))) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(QLatin1String(c.keptAs))) << r.errors.toStdString();
        EXPECT_EQ(testfiles::readFile(home() + u'/' + QLatin1String(c.keptAs)), c.bytes);
        if (c.earlierBad) {
            EXPECT_EQ(testfiles::readFile(ini + QStringLiteral(".bad")), "the one kept before");
        }
        // The defaults took its place: a settings file of text lines.
        const QByteArray defaults = testfiles::readFile(ini);
        EXPECT_FALSE(defaults.isEmpty());
        EXPECT_FALSE(defaults.contains('\0'));
        EXPECT_LT(defaults.size(), 1024);
    }
}

// A settings file that is a FIFO, a device, a dangling link or a link to either is never read or
// replaced: the run goes on and the refusal is told with the path and the reason.
TEST_F(HeadlessRun, SettingsFileInThePlaceOfSomethingElseIsLeftAsItIs)
{
    const QString ini = home() + QStringLiteral("/Trevalle.ini");
    const QString target = tmp.filePath("target");
    const auto fifo = [](const QByteArray &p) { return ::mkfifo(p.constData(), 0600) == 0; };
    const auto device = [](const QByteArray &p) { return ::mknod(p.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0; };
    const struct {
        const char *what;
        bool (*make)(const QByteArray &);
        bool link;
        const char *reason;
    } cases[] = {
        {"a FIFO", fifo, false, "a FIFO"},
        {"a link to a FIFO", fifo, true, "a FIFO"},
        {"a dangling link", nullptr, true, "does not exist"},
        {"a link to a device", device, true, "a character device"},
    };
    bool deviceMade = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(ini);
        QFile::remove(target);
        file(QStringLiteral("a.txt"));
        if (c.make && !c.make(raw(c.link ? target : ini))) {
            deviceMade = false;
            continue;
        }
        if (c.link) {
            ASSERT_EQ(::symlink(raw(target).constData(), raw(ini).constData()), 0);
        }
        struct stat before {};
        ::lstat(raw(ini).constData(), &before);
        const QString rnp = prefixRnp(QStringLiteral("x_"));

        const RunResult r = run({rnp, at("a.txt")});

        EXPECT_EQ(r.exitCode, app::modMain::AllRenamed) << r.errors.toStdString();
        EXPECT_TRUE(existsRaw(at("x_a.txt")));
        QFile::remove(at("x_a.txt"));
        EXPECT_EQ(r.errors.count(QStringLiteral("could not be saved")), 1) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(QLatin1String(c.reason))) << r.errors.toStdString();
        struct stat after {};
        ASSERT_EQ(::lstat(raw(ini).constData(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_FALSE(existsRaw(ini + QStringLiteral(".bad")));
        struct stat behind {};
        if (c.make) {
            ASSERT_EQ(::stat(raw(ini).constData(), &behind), 0);
            EXPECT_FALSE(S_ISREG(behind.st_mode));
        } else {
            EXPECT_FALSE(existsRaw(target)) << "a file was made where the dangling link points";
        }
    }
    if (!deviceMade)
        GTEST_SKIP() << "this process may not make device nodes; the other cases ran";
}

// A program folder whose name is not UTF-8 is that very folder: the run makes it and keeps its
// settings there, and a settings file there that cannot be read is told and kept aside in it.
// No look-alike folder (U+FFFD in place of the byte) is made beside it.
TEST_F(HeadlessRun, AProgramFolderNamedByBytesThatAreNotUtf8IsUsedAsItself)
{
    homeName = pathcodec::decode(QByteArray("home\xE9"));
    const QString ini = home() + QStringLiteral("/Trevalle.ini");
    const QByteArray bad("blank\r\n\x00 binary\r\n", 17);
    for (const bool badFile : {false, true}) {
        SCOPED_TRACE(badFile ? "a bad settings file there" : "a new folder");
        if (badFile) {
            ASSERT_TRUE(existsRaw(home()));
            ::unlink(raw(ini).constData());
            testfiles::writeRawFile(raw(ini), bad);
        }
        file(QStringLiteral("a.txt"));
        const RunResult r = run({prefixRnp(QStringLiteral("x_")), at("a.txt")});

        EXPECT_EQ(r.exitCode, app::modMain::AllRenamed) << r.errors.toStdString();
        EXPECT_TRUE(existsRaw(at("x_a.txt")));
        ::unlink(raw(at("x_a.txt")).constData());
        EXPECT_EQ(r.errors.count(QStringLiteral("Invalid File")), badFile ? 1 : 0) << r.errors.toStdString();
        if (badFile) {
            EXPECT_TRUE(r.errors.contains(pathcodec::printable(ini))) << r.errors.toStdString();
            EXPECT_TRUE(r.errors.contains(pathcodec::printable(ini + QStringLiteral(".bad"))))
                << r.errors.toStdString();
            EXPECT_EQ(readRaw(ini + QStringLiteral(".bad")), bad);
        }
        // The defaults were written in the folder named.
        const QByteArray written = readRaw(ini);
        EXPECT_FALSE(written.isEmpty());
        EXPECT_FALSE(written.contains('\0'));
        EXPECT_FALSE(existsRaw(tmp.filePath(QStringLiteral("home\uFFFD"))));
        DIR *dir = ::opendir(raw(tmp.path()).constData());
        ASSERT_NE(dir, nullptr);
        while (const dirent *entry = ::readdir(dir))
            EXPECT_FALSE(QByteArray(entry->d_name).contains("\xEF\xBF\xBD")) << entry->d_name;
        ::closedir(dir);
    }
}
