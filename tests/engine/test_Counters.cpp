/*
 * Checks the counter engine against tables of expected output. NextAlphaCounter steps a letter
 * string like an odometer. resetCounter followed by repeated nextCounterValue or
 * nextAlphaCounterValue yields padded, prefixed and suffixed numbers or letters from a
 * CounterSettings. The CounterState that a reset fills (CounterValue, AlphaCounterValue,
 * AlphaCounterLimit) is carried from call to call, while the settings are read again on every
 * call. A failing call throws vb::Error and must leave that state as it was.
 */
#include "EngineFixture.h"
#include "VbError.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(NextAlphaCounter, StepsLikeAnOdometer)
{
    struct Case {
        const char *text;
        // The code of the last letter before a roll-over: 90 ("Z") for upper case, 122 ("z") for
        // lower case.
        int limit;
        // A count of zero or below leaves the text as given. "Y" with 2 steps goes Y, Z, AA. "A"
        // with 27 steps reaches AA after 26 steps and AB after the 27th. An empty text steps to
        // the first letter.
        int steps;
        const char *expected;
    } cases[] = {
        {"A", 90, 1, "B"},   {"AZ", 90, 1, "BA"}, {"Z", 90, 1, "AA"},  {"ZZ", 90, 1, "AAA"},
        {"z", 122, 1, "aa"}, {"az", 122, 1, "ba"}, {"Z", 90, 2, "AB"}, {"Y", 90, 2, "AA"},
        {"", 90, 1, "A"},    {"", 122, 1, "a"},   {"B", 90, 0, "B"},   {"B", 90, -3, "B"},
        {"A", 90, 27, "AB"},
    };
    for (const Case &c : cases) {
        // Labels a failing case with its text and step count, because the loop runs every case in
        // one test.
        SCOPED_TRACE(QStringLiteral("%1 +%2").arg(c.text).arg(c.steps).toStdString());
        EXPECT_EQ(NextAlphaCounter(QString::fromLatin1(c.text), c.limit, c.steps),
                  QString::fromLatin1(c.expected));
    }
}

namespace {

// A named edit of the default settings and the values expected in order; the number of values
// drawn is the size of that list.
struct CounterCase {
    const char *name;
    void (*setup)(CounterSettings &);
    QStringList expected;
};

// Resets first so that the start setting is applied, then draws count values from the same state,
// so each value follows the one before it.
QStringList numbers(const CounterSettings &settings, int count)
{
    CounterState state;
    resetCounter(settings, state);
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(nextCounterValue(settings, state));
    return out;
}

// The letter twin of numbers: the same reset, then nextAlphaCounterValue for each value.
QStringList letters(const CounterSettings &settings, int count)
{
    CounterState state;
    resetCounter(settings, state);
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(nextAlphaCounterValue(settings, state));
    return out;
}

} // namespace

TEST(Counter, NumericSequences)
{
    // Traced: step -1 gives 1, 0, -1, -2, and "-1" is two characters wide, so one '0' goes in
    // front of the minus to reach width 3, giving "0-1". Start 2.5 rounds to 2 and step 1.5 rounds
    // to 2, so the values are 2 and 4.
    const CounterCase cases[] = {
        {"defaults", [](CounterSettings &) {}, {"001", "002", "003"}},
        {"no cutting", [](CounterSettings &s) { s.CounterStart = "1000"; }, {"1000", "1001"}},
        {"step 0", [](CounterSettings &s) { s.CounterStep = "0"; }, {"001", "001", "001"}},
        {"step -1: pad before the minus", [](CounterSettings &s) { s.CounterStep = "-1"; },
         {"001", "000", "0-1", "0-2"}},
        {"first pad character only", [](CounterSettings &s) { s.CounterPadChar = "xy"; },
         {"xx1", "xx2"}},
        {"prefix and suffix", [](CounterSettings &s) { s.CounterPrefix = "<"; s.CounterSuffix = ">"; },
         {"<001>", "<002>"}},
        {"pad width 0", [](CounterSettings &s) { s.CounterPadWidth = "0"; }, {"1", "2"}},
        {"empty pad character: no padding", [](CounterSettings &s) { s.CounterPadChar = ""; },
         {"1", "2"}},
        {"start rounds half to even", [](CounterSettings &s) { s.CounterStart = "2.5"; s.CounterStep = "1.5"; },
         {"002", "004"}},
        {"negative start", [](CounterSettings &s) { s.CounterStart = "-5"; s.CounterStep = "5"; },
         {"0-5", "000", "005"}},
    };
    for (const CounterCase &c : cases) {
        SCOPED_TRACE(c.name);
        CounterSettings settings;
        c.setup(settings);
        EXPECT_EQ(numbers(settings, int(c.expected.size())), c.expected);
    }
}

TEST(Counter, LetterSequences)
{
    // "Y" with step 2 and width 0 gives Y, then Y, Z, AA, then AA, AB, AC. An empty start is first
    // padded to "000" and then steps to "A". A step of 0 or -2 never moves off "A".
    const CounterCase cases[] = {
        {"defaults", [](CounterSettings &) {}, {"00A", "00B", "00C"}},
        {"rolls over", [](CounterSettings &s) { s.AlphaStart = "Z"; }, {"00Z", "0AA", "0AB"}},
        {"lower case",
         [](CounterSettings &s) {
             s.AlphaStart = "z";
             s.AlphaCase = AlphaCaseOption::Lowercase;
         },
         {"00z", "0aa"}},
        {"step 2, no padding",
         [](CounterSettings &s) {
             s.AlphaStart = "Y";
             s.AlphaStep = "2";
             s.AlphaPadWidth = "0";
         },
         {"Y", "AA", "AC"}},
        {"first pad character only", [](CounterSettings &s) { s.AlphaPadChar = "-+"; }, {"--A", "--B"}},
        {"prefix and suffix", [](CounterSettings &s) { s.AlphaPrefix = "["; s.AlphaSuffix = "]"; },
         {"[00A]", "[00B]"}},
        {"empty start stays empty once", [](CounterSettings &s) { s.AlphaStart = ""; },
         {"000", "00A", "00B"}},
        {"step 0", [](CounterSettings &s) { s.AlphaStep = "0"; }, {"00A", "00A"}},
        {"negative step", [](CounterSettings &s) { s.AlphaStep = "-2"; }, {"00A", "00A"}},
    };
    for (const CounterCase &c : cases) {
        SCOPED_TRACE(c.name);
        CounterSettings settings;
        c.setup(settings);
        EXPECT_EQ(letters(settings, int(c.expected.size())), c.expected);
    }
}

// The start is forced to the chosen case, and the limit follows the case: 122 for lower case and
// 90 otherwise. None keeps upper case, so "Ab" becomes "AB". A start holding any non-letter
// becomes that many A's: "b2" becomes AA, "a b" becomes AAA, and the one-character accented start
// becomes A.
TEST(Counter, ResetOfTheLetterStart)
{
    struct Case {
        const char *start;
        AlphaCaseOption alphaCase;
        const char *letters;
        int limit;
    } cases[] = {
        {"c", AlphaCaseOption::Lowercase, "c", 122},
        {"c", AlphaCaseOption::Uppercase, "C", 90},
        {"b2", AlphaCaseOption::Uppercase, "AA", 90},
        {"b2", AlphaCaseOption::Lowercase, "aa", 122},
        {"", AlphaCaseOption::Uppercase, "", 90},
        {"a b", AlphaCaseOption::Uppercase, "AAA", 90},
        {"\xc3\xa9", AlphaCaseOption::Uppercase, "A", 90},
        {"Ab", AlphaCaseOption::None, "AB", 90},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        CounterSettings settings;
        settings.AlphaStart = QString::fromUtf8(c.start);
        settings.AlphaCase = c.alphaCase;
        CounterState state;
        resetCounter(settings, state);
        EXPECT_EQ(state.AlphaCounterValue, QString::fromLatin1(c.letters));
        EXPECT_EQ(state.AlphaCounterLimit, c.limit);
    }
}

TEST(Counter, StartThatDoesNotConvertKeepsTheRunningValue)
{
    // "40000" and "-32769" lie just outside the signed 16-bit range, so like "abc" and "" they
    // leave the value the reset found.
    for (const char *start : {"abc", "", "40000", "-32769"}) {
        SCOPED_TRACE(start);
        CounterSettings settings;
        settings.CounterStart = QString::fromLatin1(start);
        CounterState state;
        state.CounterValue = 17;
        resetCounter(settings, state);
        EXPECT_EQ(state.CounterValue, 17);
    }
}

// The state is seeded with values a default state would not hold, so any write by a failing call
// would show.
TEST(Counter, FailuresLeaveTheStateUntouched)
{
    struct Case {
        const char *name;
        void (*setup)(CounterSettings &);
        bool letters;
    } cases[] = {
        {"pad width not a number", [](CounterSettings &s) { s.CounterPadWidth = "abc"; }, false},
        {"pad width beyond 16 bits", [](CounterSettings &s) { s.CounterPadWidth = "40000"; }, false},
        {"empty step", [](CounterSettings &s) { s.CounterStep = ""; }, false},
        {"step beyond 16 bits", [](CounterSettings &s) { s.CounterStep = "32768"; }, false},
        {"letter pad width", [](CounterSettings &s) { s.AlphaPadWidth = "x"; }, true},
        {"letter step", [](CounterSettings &s) { s.AlphaStep = "99999"; }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CounterSettings settings;
        c.setup(settings);
        CounterState state;
        state.CounterValue = 7;
        state.AlphaCounterValue = QStringLiteral("C");
        state.AlphaCounterLimit = 90;
        if (c.letters)
            EXPECT_THROW(nextAlphaCounterValue(settings, state), vb::Error);
        else
            EXPECT_THROW(nextCounterValue(settings, state), vb::Error);
        EXPECT_EQ(state.CounterValue, 7);
        EXPECT_EQ(state.AlphaCounterValue, QStringLiteral("C"));
    }
}

TEST(Counter, LeavingThe32BitRangeIsAFailure)
{
    CounterSettings settings;
    settings.CounterStep = "2";
    CounterState state;
    // INT32_MAX - 1 plus 2 leaves 32 bits, so the call throws before storing. With step 1 the call
    // returns the current value and stores INT32_MAX.
    state.CounterValue = INT32_MAX - 1;
    EXPECT_THROW(nextCounterValue(settings, state), vb::Error);
    EXPECT_EQ(state.CounterValue, INT32_MAX - 1);

    settings.CounterStep = "1";
    EXPECT_EQ(nextCounterValue(settings, state), QString::number(INT32_MAX - 1));
    EXPECT_EQ(state.CounterValue, INT32_MAX);
}

TEST(Counter, SettingsChangedBetweenRowsCountAtOnce)
{
    // The pad width and step are read as they are at each row: a change, a text that does not
    // convert (every time it is met) and a change back.
    CounterSettings settings;
    // Trace: "001" is returned and 2 is stored. The next call returns "00002", the 2 padded to the
    // new width 5, and stores 12 with the new step 10. Width "x" then throws twice and leaves 12.
    // Width 2 and step 1 give "12" and "13".
    CounterState state;
    resetCounter(settings, state);
    EXPECT_EQ(nextCounterValue(settings, state), QStringLiteral("001"));
    settings.CounterPadWidth = "5";
    settings.CounterStep = "10";
    EXPECT_EQ(nextCounterValue(settings, state), QStringLiteral("00002"));
    settings.CounterPadWidth = "x";
    EXPECT_THROW(nextCounterValue(settings, state), vb::Error);
    EXPECT_THROW(nextCounterValue(settings, state), vb::Error);
    settings.CounterPadWidth = "2";
    settings.CounterStep = "1";
    EXPECT_EQ(nextCounterValue(settings, state), QStringLiteral("12"));
    EXPECT_EQ(nextCounterValue(settings, state), QStringLiteral("13"));
}
