/*
 * Tests the preview step of the rename engine. The first tests cover the pure helpers: splitting a
 * name, the letter test, the column name lengths and the clean sets. The rest run whole previews
 * through cmdPreview_Click or GeneratePreview on an EngineFixture, which records the host's
 * captions, message boxes, progress and yields, and which pictures and music files its metadata
 * source was asked for. Each test adds rows, picks the checked actions and their sources in
 * RenameSettings, runs a preview, then checks the Preview column, the failure marks,
 * engine.Previewed and those recorded counters. Every test builds its own fixture, so no state
 * carries over between tests.
 */
#include "ActionMessages.h"
#include "EngineFixture.h"
#include "MessageService.h"
#include "VbError.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace engine;
using enginetest::EngineFixture;

// GetFName splits at the last dot, with the extension keeping its dot: "a.b.c" gives "a.b" and
// ".c", and ".profile" gives an empty base. A row typed exactly "File Folder" keeps its whole name
// as the base. The match is case-sensitive, so "My.Folder" typed "file folder" still splits into
// "My" and ".Folder", and an empty type splits like a file.
TEST(GetFName, SplitsAtTheLastDot)
{
    struct Case {
        const char *name;
        const char *type;
        const char *base;
        const char *ext;
    } cases[] = {
        {"photo.jpg", "JPEG Image", "photo", ".jpg"},
        {"a.b.c", "C File", "a.b", ".c"},
        {".profile", "File", "", ".profile"},
        {"notes.", "File", "notes", "."},
        {"README", "File", "README", ""},
        {"README", "File Folder", "README", ""},
        {"Photos.2004", "File Folder", "Photos.2004", ""},
        {"My.Folder", "File Folder", "My.Folder", ""},
        {"My.Folder", "file folder", "My", ".Folder"},
        {"Album.mp3", "", "Album", ".mp3"},
        {"", "", "", ""},
    };
    for (const Case &c : cases) {
        // Labels any failure with the case's name and type, so the failing row of the table can be
        // told apart.
        SCOPED_TRACE(QStringLiteral("%1 (%2)").arg(c.name, c.type).toStdString());
        const QString name = QString::fromLatin1(c.name);
        const QString type = QString::fromLatin1(c.type);
        // Each case is checked twice: the false flag asks for the base name and the true flag for
        // the extension.
        EXPECT_EQ(GetFName(name, type, false), QString::fromLatin1(c.base));
        EXPECT_EQ(GetFName(name, type, true), QString::fromLatin1(c.ext));
    }
}

// Despite its name, IsAllCapitals is expected to be true for text made only of A–Z and a–z in
// either case, and for the empty string. A digit, a space, a hyphen or a letter outside that range
// gives false.
TEST(IsAllCapitals, LettersOfEitherCaseOnly)
{
    struct Case {
        const char *text;
        bool expected;
    } cases[] = {
        {"", true},      {"ABC", true},  {"abc", true},  {"aBz", true}, {"A1", false},
        {"A B", false},  {"-", false},   {"\xc3\x84", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // fromUtf8 turns the multi-byte case into a single character, so it is tested as one
        // letter.
        EXPECT_EQ(IsAllCapitals(QString::fromUtf8(c.text)), c.expected);
    }
}

// An empty grid has no longest or shortest name, so both helpers must throw vb::Error rather than
// return a number.
TEST(NameLength, LongestAndShortestBaseNameOfAColumn)
{
    EngineFixture f;
    EXPECT_THROW(GetMaxNameLength(f.grid, ColOriginal), vb::Error);
    EXPECT_THROW(GetMinNameLength(f.grid, ColOriginal), vb::Error);

    f.addRow(QStringLiteral("abcd.jpg"));
    f.addRow(QStringLiteral("x.y.z"), QStringLiteral("File Folder"));
    f.addRow(QStringLiteral("a.txt"));
    f.grid.row(1).Preview = QStringLiteral("ab");
    f.grid.row(2).Preview = QStringLiteral("abcdefg.txt");
    // Original column: "abcd.jpg" has base length 4, "x.y.z" counts whole (5) because it is a
    // folder, and "a.txt" gives 1, so the maximum is 5 and the minimum is 1.
    EXPECT_EQ(GetMaxNameLength(f.grid, ColOriginal), 5);
    EXPECT_EQ(GetMinNameLength(f.grid, ColOriginal), 1);
    // Preview column: row 2 is a folder, so "abcdefg.txt" counts whole as 11. The third row's
    // Preview is not set here, and 0 is expected as the minimum.
    EXPECT_EQ(GetMaxNameLength(f.grid, ColPreview), 11);
    EXPECT_EQ(GetMinNameLength(f.grid, ColPreview), 0);
}

// Checks buildCleanSets. The remove set joins the checked classes in a fixed order, and a checked
// vowel class adds "aeiouAEIOU" even though the letter classes would already cover those. When
// nothing is kept, the keep set is every listed character that is not removed. Otherwise it is the
// nine keep flags' characters "_-()$,# ." in order, followed by CleanKeepOther.
TEST(CleanSets, BuiltFromTheCleanSettings)
{
    // The full character order the sets are expected in. The vowels appear twice, once inside the
    // letters and once as their own run.
    const QString all = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzaeiouAEIOU0123456789");
    struct Case {
        const char *name;
        std::array<bool, 4> classes;
        // One flag per character of "_-()$,# .", in that order: the last two flags are the space
        // and the point.
        std::array<bool, 9> keep;
        const char *other;
        QString remove;
        QString keepSet;
    } cases[] = {
        {"nothing checked", {}, {}, "", "", all},
        {"vowels alone: the letter runs keep them", {false, false, true, false}, {}, "",
         "aeiouAEIOU",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"},
        {"digits", {false, false, false, true}, {}, "", "0123456789",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzaeiouAEIOU"},
        {"all four classes, kept characters", {true, true, true, true},
         {true, true, true, true, true, true, true, true, true}, "",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzaeiouAEIOU0123456789",
         "_-()$,# ."},
        {"space and point", {true, true, true, true},
         {false, false, false, false, false, false, false, true, true}, "",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzaeiouAEIOU0123456789", " ."},
        {"other characters between commas", {true, true, true, true}, {}, "x,,y",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzaeiouAEIOU0123456789", "xy"},
        {"a leading comma takes the text whole", {true, true, true, true}, {}, ",x",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzaeiouAEIOU0123456789", ",x"},
        {"pieces of several characters", {true, true, true, true}, {}, "ab,+",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzaeiouAEIOU0123456789", "ab+"},
        {"a trailing comma", {true, true, true, true}, {}, "x,",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzaeiouAEIOU0123456789", "x"},
    };
    // CleanKeepOther is split at commas with empty pieces dropped, so "x,,y" gives "xy" and "x,"
    // gives "x". When the text starts with a comma it is taken whole, so ",x" gives ",x".
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RenameSettings settings;
        settings.CleanClasses = c.classes;
        settings.CleanKeepChars = c.keep;
        settings.CleanKeepOther = QString::fromLatin1(c.other);
        RunState run;
        buildCleanSets(settings, run);
        EXPECT_EQ(run.CleanRemoveSet, c.remove);
        EXPECT_EQ(run.CleanKeepSet, c.keepSet);
    }
}

namespace {

// Four rows, "a.txt" to "d.txt", each with Preview "old" and a Replace All source of $Counter$. A
// completed run therefore writes "001.txt" to "004.txt", and any row still reading "old" was never
// written.
class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.settings.AllSource = QStringLiteral("$Counter$");
        for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
            f.addRow(QString::fromLatin1(name));
            // Rows() equals the index of the row just added, because rows are numbered from 1.
            f.grid.row(f.grid.Rows()).Preview = QStringLiteral("old");
        }
    }
    const QStringList ReplaceAll{QStringLiteral("Replace All")};
    EngineFixture f;
};

} // namespace

// With no action checked, the run shows one information box. It leaves every Preview as it was,
// still steps through the validating caption, leaves Previewed false and never begins a metadata
// run.
TEST_F(Preview, NoActionChecked)
{
    f.app.AutoValidateNames = 1;
    // An empty list unchecks every action.
    f.settings.checkOnly({});
    cmdPreview_Click(f.engine, f.settings, f.grid);

    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].prompt, QStringLiteral("Please Select Actions"));
    EXPECT_EQ(f.host.messages[0].title, QStringLiteral("Renamer"));
    EXPECT_EQ(f.host.messages[0].buttons, msg::OKOnly | msg::Information);
    EXPECT_EQ(f.previews(), QStringList(4, QStringLiteral("old")));
    EXPECT_EQ(f.host.captions,
              (QStringList{QStringLiteral("Generating Preview..."), QStringLiteral("Validating New Names..."),
                           QStringLiteral("Ready")}));
    EXPECT_FALSE(f.engine.Previewed);
    EXPECT_EQ(f.metadata.runsBegun, 0);
}

// Validation is off here, so the cell stays white. Progress counts rows: its maximum is 4 and it
// is reset to 0 at the end. There is one yield per action per row, which gives 4 here, and one
// metadata run is begun and ended.
TEST_F(Preview, FullRunWritesEveryRowAndSetsPreviewed)
{
    f.app.AutoValidateNames = 0;
    f.settings.checkOnly(ReplaceAll);
    cmdPreview_Click(f.engine, f.settings, f.grid);
    EXPECT_EQ(f.previews(), (QStringList{"001.txt", "002.txt", "003.txt", "004.txt"}));
    EXPECT_TRUE(f.engine.Previewed);
    EXPECT_EQ(f.host.captions,
              (QStringList{"Generating Preview...", "Generating Preview...", "Ready", "Ready"}));
    EXPECT_EQ(f.grid.CellBackColor(1, ColPreview), cellcolor::White);
    EXPECT_EQ(f.host.progressMax(), 4.0f);
    EXPECT_EQ(f.host.progressValue(), 0.0f);
    EXPECT_EQ(f.host.yields, 4);  // after every action of every row
    EXPECT_EQ(f.metadata.runsBegun, 1);
    EXPECT_EQ(f.metadata.runsEnded, 1);
}

// With AutoValidateNames on, validation runs after the first "Ready" and ends on another "Ready".
// It marks the changed cell with the Changed colour.
TEST_F(Preview, ValidatesAfterwardsWhenThePreferenceIsOn)
{
    f.app.AutoValidateNames = 1;
    f.settings.checkOnly(ReplaceAll);
    cmdPreview_Click(f.engine, f.settings, f.grid);
    // indexOf finds the first occurrence, so this compares the first "Validating" caption with the
    // first "Ready".
    const qsizetype validating = f.host.captions.indexOf(QStringLiteral("Validating New Names..."));
    ASSERT_GT(validating, f.host.captions.indexOf(QStringLiteral("Ready")));
    EXPECT_EQ(f.host.captions.last(), QStringLiteral("Ready"));
    EXPECT_EQ(f.grid.CellBackColor(1, ColPreview), cellcolor::Changed);
    EXPECT_TRUE(f.engine.Previewed);
}

// Each run reads from Original and restarts its counters. A second run, even after a hand edit to
// row 2, therefore gives the same four names.
TEST_F(Preview, EveryRunStartsFromOriginalWithFreshCounters)
{
    EXPECT_EQ(f.preview(ReplaceAll), (QStringList{"001.txt", "002.txt", "003.txt", "004.txt"}));
    f.grid.row(2).Preview = QStringLiteral("edited by hand");
    EXPECT_EQ(f.preview(ReplaceAll), (QStringList{"001.txt", "002.txt", "003.txt", "004.txt"}));
}

TEST_F(Preview, StopRequestEndsTheRunBeforeTheNextRow)
{
    f.app.AutoValidateNames = 0;
    int yields = 0;
    // The hook runs inside the host's yield. The second yield comes after row 2's only action, so
    // the flag is set after row 2 is written and the run stops before row 3.
    f.host.onYield = [&] {
        if (++yields == 2)
            f.app.StopFlag = true;  // pressed while row 2 runs
    };
    f.settings.checkOnly(ReplaceAll);
    cmdPreview_Click(f.engine, f.settings, f.grid);
    EXPECT_EQ(f.previews(), (QStringList{"001.txt", "002.txt", "old", "old"}));
    // The stopped run clears the flag itself. Without that, the next run would stop before writing
    // anything.
    EXPECT_FALSE(f.app.StopFlag);  // used up by the run it stopped
    EXPECT_FALSE(f.engine.Previewed);
    EXPECT_EQ(f.host.captions.last(), QStringLiteral("Ready"));
    EXPECT_EQ(f.host.progressValue(), 0.0f);
    EXPECT_EQ(f.metadata.runsEnded, 1);

    // The hook is dropped so the second run goes through every row and sets Previewed.
    f.host.onYield = nullptr;
    cmdPreview_Click(f.engine, f.settings, f.grid);
    EXPECT_EQ(f.previews(), (QStringList{"001.txt", "002.txt", "003.txt", "004.txt"}));
    EXPECT_TRUE(f.engine.Previewed);
}

// A flag already set stops the run before row 1 and is cleared, so the very next run completes.
TEST_F(Preview, StopRequestSetBeforeTheRunWritesNothing)
{
    f.app.StopFlag = true;
    EXPECT_EQ(f.preview(ReplaceAll), QStringList(4, QStringLiteral("old")));
    EXPECT_FALSE(f.app.StopFlag);
    EXPECT_FALSE(f.engine.Previewed);
    EXPECT_EQ(f.preview(ReplaceAll), (QStringList{"001.txt", "002.txt", "003.txt", "004.txt"}));
    EXPECT_TRUE(f.engine.Previewed);
}

// A GeneratePreview started from inside a yield must be refused. The outer run's names and its
// Previewed flag show it was not disturbed. The nested guard makes only the first yield try this.
TEST_F(Preview, SecondRunStartedDuringAYieldIsRefused)
{
    bool nested = false;
    f.host.onYield = [&] {
        if (!nested) {
            nested = true;
            GeneratePreview(f.engine, f.settings, f.grid);
        }
    };
    EXPECT_EQ(f.preview(ReplaceAll), (QStringList{"001.txt", "002.txt", "003.txt", "004.txt"}));
    EXPECT_TRUE(f.engine.Previewed);
}

TEST(PreviewRun, RandomTextsOfARunAreDistinctAndValidateClean)
{
    // A generator seeded from the clock, as the program has it.
    EngineFixture f;
    VbRandom random;
    // The engine shares the fixture's app, host, metadata and clock, but uses a clock-seeded
    // VbRandom in place of the fixture's own generator.
    RenameEngine engine{f.app, f.host, f.metadata, f.clock, random};
    for (int i = 1; i <= 1000; ++i)
        f.addRow(QStringLiteral("file%1.txt").arg(i));
    f.settings.AllSource = QStringLiteral("$Random String$");
    f.settings.AllRandomMask = QStringLiteral("NNNNNNNN");
    f.settings.checkOnly({QStringLiteral("Replace All")});
    f.app.AutoValidateNames = 1;
    cmdPreview_Click(engine, f.settings, f.grid);

    QSet<QString> names;
    for (size_t row = 1; row <= f.grid.Rows(); ++row) {
        names.insert(f.grid.row(row).Preview);
        EXPECT_EQ(f.grid.CellBackColor(row, ColPreview), cellcolor::Changed) << row;
    }
    // All 1000 random names must differ, and validation must find no clash: every cell is expected
    // to get the Changed colour, not another one.
    EXPECT_EQ(names.size(), 1000);
    EXPECT_TRUE(engine.Previewed);
}

// An empty grid still goes through both caption pairs and sets Previewed, with progress at 0 and
// no message box.
TEST(PreviewRun, EmptyGrid)
{
    EngineFixture f;
    f.settings.checkOnly({QStringLiteral("Replace All")});
    cmdPreview_Click(f.engine, f.settings, f.grid);
    EXPECT_EQ(f.host.captions,
              (QStringList{"Generating Preview...", "Generating Preview...", "Ready", "Ready"}));
    EXPECT_EQ(f.host.progressValue(), 0.0f);
    EXPECT_TRUE(f.engine.Previewed);
    EXPECT_TRUE(f.host.messages.empty());
}

TEST(PreviewRun, UnknownActionNameLeavesTheName)
{
    EngineFixture f;
    f.addRow(QStringLiteral("a.txt"));
    // "Rotate" names no action, and "replace all" does not match "Replace All" because the match
    // is case-sensitive. Neither changes the name, yet the run still counts as previewed.
    f.settings.ActionList.push_back({QStringLiteral("Rotate"), true});
    f.settings.ActionList.push_back({QStringLiteral("replace all"), true});
    f.settings.AllSource = QStringLiteral("X");
    engine::GeneratePreview(f.engine, f.settings, f.grid);
    EXPECT_EQ(f.previews(), QStringList{QStringLiteral("a.txt")});
    EXPECT_TRUE(f.engine.Previewed);
}

// 40000 rows go past 32767, the largest signed 16-bit count. Row 32768 must still get its own
// number and the progress maximum must be 40000.
TEST(PreviewRun, MoreRowsThanA16BitCount)
{
    EngineFixture f;
    std::vector<PreviewRow> rows(40000);
    for (PreviewRow &row : rows) {
        row.Original = QStringLiteral("f.txt");
        row.Type = QStringLiteral("TXT File");
    }
    f.grid.setRows(std::move(rows));
    f.settings.AllSource = QStringLiteral("$Counter$");
    // A pad width of "0" gives unpadded numbers, so row 32768 becomes "32768.txt".
    f.settings.AllCounter.CounterPadWidth = QStringLiteral("0");
    f.preview({QStringLiteral("Replace All")});
    EXPECT_EQ(f.grid.row(32768).Preview, QStringLiteral("32768.txt"));
    EXPECT_EQ(f.grid.row(40000).Preview, QStringLiteral("40000.txt"));
    EXPECT_EQ(f.host.progressMax(), 40000.0f);
}

TEST(PreviewRun, PictureAndMusicRowsAreRead)
{
    EngineFixture f;
    f.addRow(QStringLiteral("p1.jpg"), QStringLiteral("JPEG Image"));
    f.addRow(QStringLiteral("p2.jpg"), QStringLiteral("JPEG Image"));
    // The type differs only in case from "JPEG Image", so p3 is not treated as a picture and keeps
    // its name even though data exists for it.
    f.addRow(QStringLiteral("p3.jpg"), QStringLiteral("jpeg image"));
    // A folder named "Album.mp3" is still handed to the music source. Together with "x.Mp3", this
    // shows the extension decides, ignoring case, and the type does not.
    f.addRow(QStringLiteral("Album.mp3"), QStringLiteral("File Folder"));
    f.addRow(QStringLiteral("x.Mp3"), QStringLiteral("MP3 File"));
    f.addRow(QStringLiteral("notes.txt"));
    f.metadata.pictures[QStringLiteral("/data/p1.jpg")] = {QStringLiteral("Make: A"),
                                                           QStringLiteral("Model: One")};
    f.metadata.pictures[QStringLiteral("/data/p3.jpg")] = {QStringLiteral("Make: C"),
                                                           QStringLiteral("Model: Three")};
    // $Exif_Model takes the text after "Model: " in the picture's lines, so p1 becomes "One.jpg".
    f.settings.AllSource = QStringLiteral("$Exif_Model");
    // p2 cannot be read: it must not get p1's lines.
    EXPECT_EQ(f.preview({QStringLiteral("Replace All")}),
              (QStringList{"One.jpg", "p2.jpg", "p3.jpg", "Album.mp3", "x.Mp3", "notes.txt"}));
    // p2 is read even though there is no data for it, and must keep its own name rather than p1's
    // lines. p3 is not read at all.
    EXPECT_EQ(f.metadata.picturesRead, (QStringList{"/data/p1.jpg", "/data/p2.jpg"}));
    EXPECT_EQ(f.metadata.musicFilesSet, (QStringList{"/data/Album.mp3", "/data/x.Mp3"}));
}

// A picture is read by the first token of its row that needs its lines, once, and never for a
// row whose actions need none.
TEST(PreviewRun, APictureIsReadOnlyForATokenThatNeedsIt)
{
    // A $Counter$ prefix needs no picture lines, so nothing is read and the names become "1p1.jpg"
    // and "2p2.jpg". The $Exif_Model case reads both pictures, and p2, which has no data, keeps
    // its name.
    struct Case {
        const char *source;
        QStringList expected;
        QStringList read;
    } cases[] = {
        {"$Counter$", {"1p1.jpg", "2p2.jpg"}, {}},
        {"$Exif_Model", {"Onep1.jpg", "p2.jpg"}, {"/data/p1.jpg", "/data/p2.jpg"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        EngineFixture f;
        f.addRow(QStringLiteral("p1.jpg"), QStringLiteral("JPEG Image"));
        f.addRow(QStringLiteral("p2.jpg"), QStringLiteral("JPEG Image"));
        f.metadata.pictures[QStringLiteral("/data/p1.jpg")] = {QStringLiteral("Make: A"),
                                                               QStringLiteral("Model: One")};
        f.settings.PrefixSource = QString::fromLatin1(c.source);
        f.settings.PrefixCounter.CounterPadWidth = QStringLiteral("0");
        EXPECT_EQ(f.preview({QStringLiteral("Prefix")}), c.expected);
        EXPECT_EQ(f.metadata.picturesRead, c.read);
    }
}

// The test expects that a Replace All run takes only the original lengths, "abc" (3) and
// "abcdefgh" (8), and leaves the modified lengths alone. A Length action then takes the modified
// lengths from the current Preview bases: "abcdef" gives 6 and "a" gives 1.
TEST(PreviewRun, ModifiedLengthsAreTakenOnceAtTheFirstLengthAction)
{
    EngineFixture f;
    f.addRow(QStringLiteral("abc.txt"));
    f.addRow(QStringLiteral("abcdefgh.txt"));
    f.grid.row(1).Preview = QStringLiteral("abcdef.txt");
    f.grid.row(2).Preview = QStringLiteral("a.txt");
    // Setting -1 first shows whether the run wrote the modified lengths at all.
    f.engine.run.LongestModifiedLength = -1;
    f.engine.run.ShortestModifiedLength = -1;

    f.preview({QStringLiteral("Replace All")});
    EXPECT_EQ(f.engine.run.LongestModifiedLength, -1);
    EXPECT_EQ(f.engine.run.LongestOriginalLength, 8);
    EXPECT_EQ(f.engine.run.ShortestOriginalLength, 3);

    // The Replace All run overwrote these Previews, so they are set again before the Length run
    // reads them.
    f.grid.row(1).Preview = QStringLiteral("abcdef.txt");
    f.grid.row(2).Preview = QStringLiteral("a.txt");
    const int yieldsBefore = f.host.yields;
    f.preview({QStringLiteral("Length")});
    EXPECT_EQ(f.engine.run.LongestModifiedLength, 6);
    EXPECT_EQ(f.engine.run.ShortestModifiedLength, 1);
    // Two rows with one action each give two yields, plus one after the lengths are taken, which
    // makes 3.
    EXPECT_EQ(f.host.yields - yieldsBefore, 3);  // one after taking the lengths, one per action
}

// The letter counter starts at AlphaStart in the chosen case: "c" counts c, d. A start that does
// not convert, such as "b2", counts from "AA" instead. An empty start gives the first row no
// letters ("x.txt") and the second "A". The "x" prefix is always added.
TEST(PreviewRun, LetterCounterStartsAndAStartThatDoesNotConvert)
{
    struct Case {
        const char *start;
        AlphaCaseOption alphaCase;
        QStringList expected;
    } cases[] = {
        {"c", AlphaCaseOption::Lowercase, {"xc.txt", "xd.txt"}},
        {"c", AlphaCaseOption::Uppercase, {"xC.txt", "xD.txt"}},
        {"b2", AlphaCaseOption::Uppercase, {"xAA.txt", "xAB.txt"}},
        {"b2", AlphaCaseOption::Lowercase, {"xaa.txt", "xab.txt"}},
        {"", AlphaCaseOption::Uppercase, {"x.txt", "xA.txt"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        EngineFixture f;
        f.addRow(QStringLiteral("1.txt"));
        f.addRow(QStringLiteral("2.txt"));
        f.settings.AllSource = QStringLiteral("$AlphaCounter$");
        f.settings.AllCounter.AlphaStart = QString::fromLatin1(c.start);
        f.settings.AllCounter.AlphaCase = c.alphaCase;
        // A pad width of "0" keeps the letters unpadded.
        f.settings.AllCounter.AlphaPadWidth = QStringLiteral("0");
        f.settings.AllCounter.AlphaPrefix = QStringLiteral("x");
        EXPECT_EQ(f.preview({QStringLiteral("Replace All")}), c.expected);
    }
}

// The rows an action other than "Replace" and "Extension" failed on are told by reason, each with
// the names of its first rows and how many more: pictures without picture data among many, a
// counter whose start does not convert. Rows "Replace" noted are told by its own box, not again.
TEST(PreviewRun, FailedRowsAreToldByReasonWithTheirFirstNames)
{
    EngineFixture f;
    for (int i = 1; i <= 8; ++i)
        f.addRow(QStringLiteral("p%1.jpg").arg(i), QStringLiteral("JPEG Image"));
    f.addRow(QStringLiteral("notes.txt"));
    // p2 holds only DateTimeOriginal, so a DateTime token still fails on it. p3 holds DateTime,
    // which gives "2023p3.jpg".
    f.metadata.pictures.insert(QStringLiteral("/data/p2.jpg"), {QStringLiteral("Make: Cam"), QStringLiteral("DateTimeOriginal: 2024:05:06 07:08:09")});
    f.metadata.pictures.insert(QStringLiteral("/data/p3.jpg"), {QStringLiteral("Make: Cam"), QStringLiteral("DateTime: 2023:01:02 03:04:05")});
    f.settings.PrefixSource = QStringLiteral("$Exif_date_$yyyy$");
    const QStringList names = f.preview({QStringLiteral("Prefix")});
    EXPECT_EQ(names.value(2), QStringLiteral("2023p3.jpg"));
    EXPECT_EQ(names.value(8), QStringLiteral("notes.txt"));
    // The failed rows are grouped by reason. Each group lists its first five names and counts the
    // rest: p8 is the "1 more". notes.txt is not a picture, so it keeps its name without being
    // listed.
    EXPECT_EQ(FailedPreviewRowsText(f.engine, f.grid),
              QStringLiteral("These items keep their names:\n"
                             "The picture has no EXIF data: p1.jpg, p4.jpg, p5.jpg, p6.jpg, p7.jpg and 1 more\n"
                             "The picture has no DateTime tag: p2.jpg"));
    // The same text is shown in a single box titled "Renamer".
    ShowFailedPreviewRows(f.engine, f.grid);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].title, QStringLiteral("Renamer"));

    // What "Replace" noted, its box told: not told again.
    EngineFixture g;
    g.addRow(QStringLiteral("p1.jpg"), QStringLiteral("JPEG Image"));
    g.app.ReplaceList = {{QStringLiteral("n"), QStringLiteral("p"), QStringLiteral("$Exif_Make")}};
    g.preview({QStringLiteral("Replace")});
    // "Replace" records p1's failure in FailedRows but tells it in its own box. The summary text
    // is therefore empty and only that one box appears.
    ASSERT_EQ(g.engine.run.FailedRows.size(), 1u);
    EXPECT_EQ(FailedPreviewRowsText(g.engine, g.grid), QString());
    ASSERT_EQ(g.host.messages.size(), 1u);
    EXPECT_EQ(g.host.messages[0].prompt, QStringLiteral("The picture has no EXIF data"));
}

// A tag a picture does not hold gives an action that adds text (or makes the whole base name)
// nothing to add: the row keeps its name and is marked with the tag it lacks (never cut down to
// its bare extension by "Compose" or "Replace All"), so the rename leaves it. An action that
// replaces a part of the name takes the empty text. A picture that has the tag,
// and a file that is no picture, are not marked. The mark travels with its row when the rows are
// put in another order, a new preview takes it away when the row gets its name, and so does a
// name the user types into the row's "Preview" cell.
TEST(PreviewRun, APictureWithoutTheTagAnAddingActionAsksForIsMarkedWithIt)
{
    // set writes the token into the source field of that case's action. lacking holds the expected
    // previews of model.jpg, make.jpg and notes.txt, and marked says whether make.jpg should carry
    // the failure mark.
    struct Case {
        const char *action;
        void (*set)(RenameSettings &, const QString &);
        QStringList lacking;  // the previews of model.jpg, make.jpg and notes.txt
        bool marked;
    } cases[] = {
        {"Prefix", [](RenameSettings &s, const QString &t) { s.PrefixSource = t; }, {"EOSmodel.jpg", "make.jpg", "notes.txt"}, true},
        {"Suffix", [](RenameSettings &s, const QString &t) { s.SuffixSource = t; }, {"modelEOS.jpg", "make.jpg", "notes.txt"}, true},
        {"Insert", [](RenameSettings &s, const QString &t) { s.InsertSource = t; }, {"EOSmodel.jpg", "make.jpg", "notes.txt"}, true},
        {"Compose", [](RenameSettings &s, const QString &t) { s.ComposeElements = {t}; }, {"EOS.jpg", "make.jpg", ".txt"}, true},
        {"Replace All", [](RenameSettings &s, const QString &t) { s.AllSource = t; }, {"EOS.jpg", "make.jpg", "notes.txt"}, true},
        {"Replace Last", [](RenameSettings &s, const QString &t) { s.LastSource = t; }, {"moEOS.jpg", "m.jpg", "notes.txt"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        EngineFixture f;
        f.addRow(QStringLiteral("model.jpg"), QStringLiteral("JPEG Image"));
        f.addRow(QStringLiteral("make.jpg"), QStringLiteral("JPEG Image"));
        f.addRow(QStringLiteral("notes.txt"));
        f.metadata.pictures.insert(QStringLiteral("/data/model.jpg"), {QStringLiteral("Make: Cam"), QStringLiteral("Model: EOS")});
        f.metadata.pictures.insert(QStringLiteral("/data/make.jpg"), {QStringLiteral("Make: Cam"), QStringLiteral("Lens: 50mm")});
        // Compose builds the whole base from its elements, so notes.txt, with no picture data, is
        // expected to become ".txt". The picture lacking the tag keeps "make.jpg" and is marked
        // instead.
        c.set(f.settings, QStringLiteral("$Exif_Model"));
        EXPECT_EQ(f.preview({QString::fromLatin1(c.action)}), c.lacking);
        // model.jpg has the tag, and notes.txt is no picture, so neither carries a mark.
        EXPECT_EQ(f.grid.previewFailure(1), QString());
        EXPECT_EQ(f.grid.previewFailure(2), c.marked ? QStringLiteral("The picture has no Model tag") : QString());
        EXPECT_EQ(f.grid.previewFailure(3), QString());
        // Replace Last takes the empty text, so make.jpg becomes "m.jpg". There is no mark or
        // summary to check for it.
        if (!c.marked)
            continue;
        EXPECT_EQ(FailedPreviewRowsText(f.engine, f.grid),
                  QStringLiteral("These items keep their names:\nThe picture has no Model tag: make.jpg"));

        // After reversing, make.jpg is still the middle row while the other two swap places. Row 1
        // is now notes.txt, which is why it has no mark.
        std::vector<PreviewRow> reversed(f.grid.rows().rbegin(), f.grid.rows().rend());
        f.grid.setRows(std::move(reversed));
        EXPECT_EQ(f.grid.previewFailure(1), QString());
        EXPECT_EQ(f.grid.previewFailure(2), QStringLiteral("The picture has no Model tag"));
        // Typing a name into the Preview cell removes the row's mark.
        f.grid.setCellText(2, ColPreview, QStringLiteral("typed.jpg"));
        EXPECT_EQ(f.grid.previewFailure(2), QString());

        // make.jpg now has a Model tag. Its name and mark are put back by hand so the next preview
        // can show it removes the mark once the row gets a name.
        f.metadata.pictures.insert(QStringLiteral("/data/make.jpg"), {QStringLiteral("Make: Cam"), QStringLiteral("Model: D5")});
        f.grid.setCellText(2, ColPreview, QStringLiteral("make.jpg"));
        f.grid.setPreviewFailure(2, QStringLiteral("The picture has no Model tag"));
        f.preview({QString::fromLatin1(c.action)});
        EXPECT_EQ(f.grid.previewFailure(2), QString());
    }
}
