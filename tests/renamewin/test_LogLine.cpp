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
