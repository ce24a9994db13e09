#include "LogLine.h"

#include <gtest/gtest.h>

using renamewin::LogLine;

namespace {

struct Case {
    const char *line;
    std::array<const char *, 4> fields;
    int count;
    bool failed;
};

} // namespace

TEST(LogLine, SplitsIntoFourFieldsAndMarksFailures)
{
    const Case cases[] = {
        {"/data/ : a.txt : a001.txt : Rename Successful", {"/data/", "a.txt", "a001.txt", "Rename Successful"}, 4, false},
        {"/data/ : b.txt : c.txt : File already exists", {"/data/", "b.txt", "c.txt", "File already exists"}, 4, true},
        // The result is compared exactly.
        {"/data/ : a : b : rename successful", {"/data/", "a", "b", "rename successful"}, 4, true},
        // Fewer fields: the missing ones stay empty and the line counts as failed.
        {"no separator at all", {"no separator at all", "", "", ""}, 1, true},
        {"/data/ : a.txt", {"/data/", "a.txt", "", ""}, 2, true},
        {"/data/ : a.txt : b.txt", {"/data/", "a.txt", "b.txt", ""}, 3, true},
        {"", {"", "", "", ""}, 1, true},
        // Names holding " : " stay whole: the line is split from both ends.
        {"/m/ : Song : Live.mp3 : Song : Live (1).mp3 : Rename Successful",
         {"/m/", "Song : Live.mp3", "Song : Live (1).mp3", "Rename Successful"}, 4, false},
        {"/m/ : Song : Live.mp3 : Song - Live.mp3 : Rename Successful",
         {"/m/", "Song : Live.mp3", "Song - Live.mp3", "Rename Successful"}, 4, false},
        {"/m/ : Song - Live.mp3 : Song : Live.mp3 : Permission denied",
         {"/m/", "Song - Live.mp3", "Song : Live.mp3", "Permission denied"}, 4, true},
        // Names holding line breaks, the result not written yet (a run's unfinished row).
        {"/p/ : line\nfeed : carriage\rreturn\n : ", {"/p/", "line\nfeed", "carriage\rreturn\n", ""}, 4, true},
        // A folder holding " : " ends at the separator after its "/".
        {"/a : b/ : x.txt : y.txt : Rename Successful", {"/a : b/", "x.txt", "y.txt", "Rename Successful"}, 4, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const LogLine line = LogLine::parse(QString::fromUtf8(c.line));
        EXPECT_EQ(line.FieldCount, c.count);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(line.Fields[i], QString::fromUtf8(c.fields[i])) << "field " << i + 1;
        EXPECT_EQ(line.failed(), c.failed);
    }
}

// Lines of the run's shape are read from both ends: the folder ends at its last "/", the result
// is after the last separator, and the names are divided at the one separator between them; a
// line whose names divide in more than one way is uncertain.
TEST(LogLine, ReadsTheRunsShapeFromBothEnds)
{
    const struct {
        const char *line;
        std::array<const char *, 4> fields;
        bool uncertain;
    } cases[] = {
        {"/p/ : tail : : X_tail : : Rename Successful", {"/p/", "tail :", "X_tail :", "Rename Successful"}, true},
        {"/p/ : : lead : X_: lead : Rename Successful", {"/p/", ": lead", "X_: lead", "Rename Successful"}, false},
        {"/p/ : a: b : X_a: b : Rename Successful", {"/p/", "a: b", "X_a: b", "Rename Successful"}, false},
        {"/p/ : a : b : : File already exists", {"/p/", "a", "b :", "File already exists"}, false},
        {"/p/ : a : b : Path/File access error", {"/p/", "a", "b", "Path/File access error"}, false},
        {"/p/x : y/ : z/ : a : b : Rename Successful", {"/p/x : y/ : z/", "a", "b", "Rename Successful"}, false},
        {"/p/ : a : b : : ", {"/p/", "a", "b :", ""}, false},
        {"/ : a : b : Rename Successful", {"/", "a", "b", "Rename Successful"}, false},
        {"/p/ : one : two : three : Rename Successful", {"/p/", "one : two", "three", "Rename Successful"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const LogLine line = LogLine::parse(QString::fromUtf8(c.line));
        EXPECT_EQ(line.FieldCount, 4);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(line.Fields[i], QString::fromUtf8(c.fields[i])) << "field " << i + 1;
        EXPECT_EQ(line.Uncertain, c.uncertain);
    }
}

// Pieces of a record cut at CR LF are joined again where the CR LF is inside a folder or a name.
TEST(LogLine, PiecesJoinWhereALineCannotEndOrBegin)
{
    const struct {
        QStringList pieces;
        QStringList lines;
    } cases[] = {
        // A folder holding CR LF, its second piece beginning with "/".
        {{"/p/evil", "/q/other/ : a : b : Rename Successful"}, {"/p/evil\r\n/q/other/ : a : b : Rename Successful"}},
        // A name holding CR LF.
        {{"/p/ : cr", "lf : X : Rename Successful", "/p/ : c : d : File not found"},
         {"/p/ : cr\r\nlf : X : Rename Successful", "/p/ : c : d : File not found"}},
        // Whole lines stay apart, and text not of the run's shape keeps its lines.
        {{"/p/ : a : b : Rename Successful", "/q/ : c : d : Rename Successful"},
         {"/p/ : a : b : Rename Successful", "/q/ : c : d : Rename Successful"}},
        {{"no separator", "", "/p/ : a : b : Rename Successful"}, {"no separator", "", "/p/ : a : b : Rename Successful"}},
        {{"/p/ : a : b : Rename Successful", "no separator"}, {"/p/ : a : b : Rename Successful", "no separator"}},
        // After a whole line, the rest of a name that holds CR LF, with the separators after it.
        {{"/p/ : a : b : Rename Successful", "c : d : Rename Successful"},
         {"/p/ : a : b : Rename Successful\r\nc : d : Rename Successful"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pieces.join(u'|').toStdString());
        EXPECT_EQ(LogLine::joinPieces(c.pieces), c.lines);
    }
    EXPECT_TRUE(LogLine::canEndLine(QStringLiteral("/p/ : a : b : ")));
    EXPECT_FALSE(LogLine::canEndLine(QStringLiteral("/p/ : a : b")));
    EXPECT_FALSE(LogLine::canEndLine(QStringLiteral("/p/ : a/b : c : Rename Successful")));
    EXPECT_FALSE(LogLine::canEndLine(QStringLiteral("p/ : a : b : Rename Successful")));
}

// A folder's name may hold CR LF right after text that reads as a whole line, then pieces that no
// line can be (empty, or text without a separator): they join that line with the piece that goes
// on with it. Where that piece begins with "/" (it reads as a line of its own, in another folder)
// the line is flagged; after the last line such pieces keep their lines.
TEST(LogLine, PiecesThatAreNoLineJoinAWholeLineWithTheNext)
{
    const struct {
        const char *what;
        QStringList pieces;
        QStringList lines;
        QList<bool> across;
    } cases[] = {
        {"an empty piece",
         {"/p/ : a : b : ", "", "/q/other/ : X : Y : Rename Successful"},
         {"/p/ : a : b : \r\n\r\n/q/other/ : X : Y : Rename Successful"},
         {true}},
        {"a whole line, plain text and an empty piece, then a line of its own",
         {"/p/ : r : s : Rename Successful", "plain", "", "/q/ : X : Y : Rename Successful", "/p/ : c : d : File not found"},
         {"/p/ : r : s : Rename Successful\r\nplain\r\n\r\n/q/ : X : Y : Rename Successful", "/p/ : c : d : File not found"},
         {true, false}},
        {"a folder going on past the piece after them, which cannot end a line",
         {"/p/ : a : b : Rename Successful", "", "/x/y", "/q/ : X : Y : Rename Successful", "/p/ : c : d : Rename Successful"},
         {"/p/ : a : b : Rename Successful\r\n\r\n/x/y\r\n/q/ : X : Y : Rename Successful", "/p/ : c : d : Rename Successful"},
         {true, false}},
        {"the rest of a name, after them",
         {"/p/ : a : b : X", "", "y : Rename Successful"},
         {"/p/ : a : b : X\r\n\r\ny : Rename Successful"},
         {false}},
        {"after the last line",
         {"/p/ : a : b : Rename Successful", "", "tail"},
         {"/p/ : a : b : Rename Successful", "", "tail"},
         {false, false, false}},
        {"before the first line",
         {"", "plain", "/p/ : a : b : Rename Successful"},
         {"", "plain", "/p/ : a : b : Rename Successful"},
         {false, false, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QList<bool> across;
        EXPECT_EQ(LogLine::joinPieces(c.pieces, &across), c.lines);
        EXPECT_EQ(across, c.across);
    }
    // Read as one line, the folder runs on into the last piece.
    const LogLine line = LogLine::parse(QStringLiteral("/p/ : a : b : \r\n\r\n/q/other/ : X : Y : Rename Successful"));
    EXPECT_EQ(line.Fields[0], QStringLiteral("/p/ : a : b : \r\n\r\n/q/other/"));
    EXPECT_EQ(line.Fields[1], QStringLiteral("X"));
    EXPECT_FALSE(line.failed());
}

// A result may name where the item was left, under a name of its own made from its old name
// ("NAME.renaming-XXXXXX", NAME cut short when the whole would be too long): that name and the
// old one may hold separators, and the line is divided where the result's name begins with the
// old name. A name that merely looks so elsewhere in the line changes nothing.
TEST(LogLine, AResultNamingWhereTheItemWasLeftIsSplitAtItsStart)
{
    const QString left = QStringLiteral("; the item could not take its old name back either and is now named \"");
    // A name of 250 bytes: what fits of it beside the marker and the tag is its first 239.
    const QString longName = QStringLiteral("long : ") + QString(239, u'n') + QStringLiteral(".txt");
    const QString longCut = longName.left(239);
    const struct {
        QString line;
        std::array<QString, 4> fields;
        bool uncertain;
    } cases[] = {
        {"/p/ : a : b : X_a : b : Permission denied" + left + "a : b.renaming-Q1w2e3\".",
         {"/p/", "a : b", "X_a : b", "Permission denied" + left + "a : b.renaming-Q1w2e3\"."}, false},
        {"/p/ : " + longName + " : N.txt : Input/output error" + left + longCut + ".renaming-AbC123\".",
         {"/p/", longName, "N.txt", "Input/output error" + left + longCut + ".renaming-AbC123\"."}, false},
        // (Not cut short, the name is the whole old name.)
        {"/p/ : a : b : X_a : b : Permission denied" + left + "a.renaming-Q1w2e3\".",
         {"/p/", "a", "b : X_a : b", "Permission denied" + left + "a.renaming-Q1w2e3\"."}, false},
        {"/p/ : : lead : X_: lead : Permission denied" + left + ": lead.renaming-zzzzzz\".",
         {"/p/", ": lead", "X_: lead", "Permission denied" + left + ": lead.renaming-zzzzzz\"."}, false},
        {"/a : b/ : tail : : T : Permission denied" + left + "tail :.renaming-000000\".",
         {"/a : b/", "tail :", "T", "Permission denied" + left + "tail :.renaming-000000\"."}, false},
        // Names that hold the marker themselves, the result one of the run's own texts.
        {"/p/ : a.renaming-Q1w2e3 : b : File already exists", {"/p/", "a.renaming-Q1w2e3", "b", "File already exists"}, false},
        {"/p/ : a : b : a.renaming-Q1w2e3 : File already exists",
         {"/p/", "a : b", "a.renaming-Q1w2e3", "File already exists"}, true},
        {"/p/ : x : y.renaming-Q1w2 : File already exists", {"/p/", "x", "y.renaming-Q1w2", "File already exists"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const LogLine line = LogLine::parse(c.line);
        EXPECT_EQ(line.FieldCount, 4);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(line.Fields[i], c.fields[i]) << "field " << i + 1;
        EXPECT_EQ(line.Uncertain, c.uncertain);
        EXPECT_TRUE(line.failed());
    }
}
