#include "VbConvert.h"

#include <QLocale>

#include <gtest/gtest.h>
#include <string>
#include <string_view>

using namespace vb;

TEST(VbConvert, CIntRoundsHalfToEvenAndChecksRange)
{
    struct Case {
        const char *text;
        bool ok;
        int value;
        int error;
    } cases[] = {
        {"2.5", true, 2, 0},        {"3.5", true, 4, 0},         {"-0.5", true, 0, 0},
        {"-1.5", true, -2, 0},      {"0.4999", true, 0, 0},      {"32767", true, 32767, 0},
        {"-32768", true, -32768, 0}, {"32768", false, 0, Overflow}, {"-32769", false, 0, Overflow},
        {"32767.5", false, 0, Overflow}, {"  12  ", true, 12, 0}, {"1,000", true, 1000, 0},
        {"1e3", true, 1000, 0},     {"&HFF", true, 255, 0},      {"&HFFFF", true, -1, 0},
        {"abc", false, 0, TypeMismatch}, {"", false, 0, TypeMismatch}, {"12abc", false, 0, TypeMismatch},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        auto r = CInt(QString::fromLatin1(c.text));
        EXPECT_EQ(r.ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(r.value(), c.value);
        } else {
            EXPECT_EQ(r.error(), c.error);
        }
    }
}

TEST(VbConvert, CLngUses32BitRange)
{
    EXPECT_EQ(CLng(QStringLiteral("40000")).value(), 40000);
    EXPECT_EQ(CLng(QStringLiteral("2147483647")).value(), 2147483647);
    EXPECT_EQ(CLng(QStringLiteral("2147483648")).error(), Overflow);
    EXPECT_EQ(CLng(QStringLiteral("4.5")).value(), 4);
    EXPECT_EQ(CLng(QStringLiteral("x")).error(), TypeMismatch);
}

TEST(VbConvert, FailedValueThrowsItsError)
{
    auto r = CInt(QStringLiteral("40000"));
    try {
        (void)r.value();
        FAIL() << "no error raised";
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), Overflow);
        EXPECT_EQ(e.description(), QStringLiteral("Overflow"));
    }
    EXPECT_EQ(r.valueOr(7), 7);
}

TEST(VbConvert, CSngCBoolCDbl)
{
    EXPECT_FLOAT_EQ(CSng(QStringLiteral("1.25")).value(), 1.25f);
    EXPECT_EQ(CSng(QStringLiteral("1e39")).error(), Overflow);
    EXPECT_EQ(CSng(QStringLiteral("-")).error(), TypeMismatch);
    EXPECT_DOUBLE_EQ(CDbl(QStringLiteral("-3.75")).value(), -3.75);

    struct Case {
        const char *text;
        bool ok;
        bool value;
    } bools[] = {{"True", true, true}, {"false", true, false}, {"TRUE", true, true}, {"0", true, false},
                 {"-1", true, true},   {"2", true, true},      {"yes", false, false}, {"", false, false}};
    for (const Case &c : bools) {
        SCOPED_TRACE(c.text);
        auto r = CBool(QString::fromLatin1(c.text));
        ASSERT_EQ(r.ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(r.value(), c.value);
        }
    }
}

TEST(VbConvert, ValReadsTheLeadingNumberAndNeverFails)
{
    struct Case {
        const char *text;
        double value;
    } cases[] = {{"", 0},          {"abc", 0},        {"12abc", 12},    {" 1 2 3", 123},
                 {"-4.5x", -4.5},  {"1e2", 100},      {"2.5.6", 2.5},   {"&H10", 16},
                 {".5", 0.5},      {"1e", 1},         {"+7", 7},        {"--1", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(VbConvert, CDateReadsCommonForms)
{
    // A date text is a wall-clock time: its date and time are those written, in any time zone.
    EXPECT_EQ(CDate(QStringLiteral("2024/03/05 14:07:09")).value(),
              QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC));
    EXPECT_EQ(CDate(QStringLiteral("3/5/2024 2:07:09 PM")).value(),
              QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC));
    // An hour that a daylight-saving change skips in North America reads as any other.
    EXPECT_EQ(CDate(QStringLiteral("2024/03/10 02:30:00")).value(),
              QDateTime(QDate(2024, 3, 10), QTime(2, 30), Qt::UTC));
    EXPECT_EQ(CDate(QStringLiteral("2024-03-05")).value().date(), QDate(2024, 3, 5));
    EXPECT_FALSE(CDate(QStringLiteral("not a date")).ok());
    EXPECT_FALSE(CDate(QString()).ok());
}

// The forms the program writes its dates in ("yyyy-MM-dd HH:mm:ss", and with "T", "/" or ":")
// are read at once; they must read exactly as the general parser reads them in every locale:
// the same date, time and zone, and the same failure for a part out of range.
TEST(VbConvert, CDateReadsTheFixedFormsAsTheParserDoes)
{
    struct Case {
        const char *text;
        const char *pattern;  // the parser's pattern for the form; nullptr: no date at all
    } cases[] = {
        {"2015-01-01 00:00:00", "yyyy-MM-dd HH:mm:ss"},  {"2024-02-29 23:59:59", "yyyy-MM-dd HH:mm:ss"},
        {"1970-01-01 00:00:00", "yyyy-MM-dd HH:mm:ss"},  {"0099-12-31 12:00:00", "yyyy-MM-dd HH:mm:ss"},
        {"9999-12-31 23:59:59", "yyyy-MM-dd HH:mm:ss"},  {"2024-03-10T02:30:00", "yyyy-MM-ddTHH:mm:ss"},
        {"2016:11:06 01:30:00", "yyyy:MM:dd HH:mm:ss"},  {"2016/11/06 01:30:00", "yyyy/MM/dd HH:mm:ss"},
        {"  2016:11:06 01:30:00 ", "yyyy:MM:dd HH:mm:ss"},
        {"2023-02-29 00:00:00", nullptr}, {"2015-13-01 00:00:00", nullptr}, {"2015-00-10 00:00:00", nullptr},
        {"2015-01-01 24:00:00", nullptr}, {"2015-01-01 00:60:00", nullptr}, {"0000:00:00 00:00:00", nullptr},
        {"2015-01/01 00:00:00", nullptr}, {"2015:01:01T00:00:00", nullptr}, {"2015-01-01 00-00-00", nullptr},
        {"2015-01-0a 00:00:00", nullptr},
        // A character just below '0' in a digit's place, and a form with more after its 19
        // characters: no date, and none read from the first 19 characters either.
        {"2015-01-1. 12:00:00", nullptr}, {"2015-01-01 12:00:0/", nullptr}, {"2015/0 /01 12:00:00", nullptr},
        {"2015:01:01 12:00:00+02:00", nullptr}, {"2015-01-01 12:00:001", nullptr},
        {"2015-01-01T12:00:00Z", nullptr},
    };
    const QLocale previous;
    for (const char *name : {"C", "de_DE", "en_US", "sv_SE", "ja_JP"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.text);
            const Converted<QDateTime> read = CDate(QString::fromLatin1(c.text));
            if (!c.pattern) {
                EXPECT_FALSE(read.ok());
                continue;
            }
            const QDateTime parsed = WallClockFromString(QString::fromLatin1(c.text).trimmed(), QString::fromLatin1(c.pattern));
            ASSERT_TRUE(parsed.isValid());
            ASSERT_TRUE(read.ok());
            EXPECT_EQ(read.value().date(), parsed.date());
            EXPECT_EQ(read.value().time(), parsed.time());
            EXPECT_EQ(read.value().timeSpec(), parsed.timeSpec());
            EXPECT_EQ(read.value().offsetFromUtc(), parsed.offsetFromUtc());
            // No pattern tried before this form's own reads the text.
            for (const char *earlier : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy/MM/dd HH:mm:ss"}) {
                if (std::string_view(earlier) == c.pattern)
                    break;
                EXPECT_FALSE(WallClockFromString(QString::fromLatin1(c.text).trimmed(), QString::fromLatin1(earlier)).isValid());
            }
        }
    }
    QLocale::setDefault(previous);
}

// Plain digits (a counter's width or step) read as the same number in every locale, whatever its
// digits and separators, and a text that only begins with them is no number.
TEST(VbConvert, PlainDigitsReadAlikeInEveryLocale)
{
    const QLocale previous;
    for (const char *name : {"C", "de_DE", "ar_EG", "hi_IN", "fr_CH"}) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        EXPECT_EQ(CInt(QStringLiteral("6")).value(), 6);
        EXPECT_EQ(CInt(QStringLiteral(" 007 ")).value(), 7);
        EXPECT_EQ(CLng(QStringLiteral("123456789")).value(), 123456789);
        EXPECT_EQ(CDbl(QStringLiteral("1234567890")).value(), 1234567890.0);
        EXPECT_EQ(CInt(QStringLiteral("40000")).error(), Overflow);
        EXPECT_EQ(CInt(QStringLiteral("12abc")).error(), TypeMismatch);
    }
    QLocale::setDefault(previous);
}
