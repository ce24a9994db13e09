/*
 * Checks ExpandToken, which turns one action's field into text for one row, through a Tokens
 * fixture that fills a RowValues and an EngineFixture with fixed values before every test. Each
 * test changes the row, the engine's run state (extension, EXIF lines, picture date), the
 * fixture's metadata or its clock, then calls expand or value and compares the text, the kept name
 * or the vb::Error thrown. The cases cover date and time words from the clock, from Modified and
 * from the picture date, along with size words, case words, random masks, counters, EXIF and MP3
 * tags and the cleaning of tag text. Two tests change process-wide state, the default locale or
 * TZ, and put it back themselves.
 */
#include "EngineFixture.h"
#include "ExpandToken.h"
#include "VbError.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <ctime>

using namespace engine;
using enginetest::EngineFixture;

namespace {

// Evaluates one field as `action` would on a row with these values.
class Tokens : public ::testing::Test {
protected:
    // Runs before each test, so every test starts from these cells; a test that needs another
    // Modified, Size or Type overwrites the cell before expanding.
    void SetUp() override
    {
        // The first $Counter$ expansion in EachActionCountsOnItsOwn expects 001, which relies on
        // counters starting from nothing here.
        f.resetCounters();
        // Month/day/year with a 12-hour clock; the $mod_ cases read 4 July 2025, 08:03:07 from it,
        // so $mod_hhmmss$ gives 080307.
        row.Modified = QStringLiteral("7/4/2025 8:03:07 AM");
        // 1536 bytes is 1.5 KB, the value the locale test expects with a comma.
        row.Size = 1536;
        row.Folder = QStringLiteral("Holiday");
        row.Type = QStringLiteral("TXT File");
        // The MP3 tag words only read tags when this is .mp3 in any letter case (.Mp3 and .MP3
        // work, .mp4 and empty keep the name), so .txt keeps them quiet unless a test sets it.
        f.engine.run.CurrentExtension = QStringLiteral(".txt");
    }

    // Wraps the fixture's engine, settings and this row in an ActionCall, and passes the field
    // with its target, action, the token groups tokenGroupsOf gives for that action, and the mask;
    // by default the action is Replace All, the target "target" and the mask AAaa##.
    TokenValue expand(const QString &field, TokenAction action = TokenAction::ReplaceAll,
                      const QString &target = QStringLiteral("target"),
                      const QString &mask = QStringLiteral("AAaa##"))
    {
        ActionCall call{f.engine, f.settings, row};
        return ExpandToken(call, {field, target, action, tokenGroupsOf(action), mask});
    }

    // Maps an empty TokenValue to the marker <KeepName>, so table cases can state a kept name as
    // plain text; the tag cases expect it when a tag is empty or cleaning leaves nothing.
    QString value(const QString &field, TokenAction action = TokenAction::ReplaceAll)
    {
        const TokenValue v = expand(field, action);
        return v ? *v : QStringLiteral("<KeepName>");
    }

    // Holds the engine, settings, clock and metadata the expansions read; tests write to its
    // members directly.
    EngineFixture f;
    // The row being renamed: SetUp fills it and tests overwrite single cells between expansions.
    RowValues row;
};

} // namespace

// Clock: Tuesday 3 February 2026, 21:05:09. Modified: Friday 4 July 2025, 08:03:07.
TEST_F(Tokens, DateAndTimeWordsFromTheClockAndFromModified)
{
    // Each word is tried twice, with "$" in front against the clock and with "$mod_" in front
    // against Modified, so both sources share one table.
    struct Case {
        const char *word;  // without the leading "$"
        const char *now;
        const char *modified;
    } cases[] = {
        {"hour$", "21", "8"},
        {"min$", "5", "3"},
        {"sec$", "9", "7"},
        {"yyyy$", "2026", "2025"},
        {"yy$", "26", "25"},
        {"mm$", "2", "7"},
        {"month$", "February", "July"},
        {"dd$", "3", "4"},
        {"weekday$", "3", "6"},
        {"weekday_name$", "Tuesday", "Friday"},
        {"hhmmss$", "210509", "080307"},
        {"hh_mm_ss$", "21_05_09", "08_03_07"},
        {"time_12hrs$", "090509_PM", "080307_AM"},
        {"time_24hrs$", "2105", "0803"},
        {"date$", "03.02.2026", "04.07.2025"},
        {"date_long$", "Tuesday, February 3, 2026", "Friday, July 4, 2025"},
        {"mmddyy$", "020326", "070425"},
        {"ddmmyy$", "030226", "040725"},
        {"yymmdd$", "260203", "250704"},
        {"mmddyyyy$", "02032026", "07042025"},
        {"ddmmyyyy$", "03022026", "04072025"},
        {"yyyymmdd$", "20260203", "20250704"},
        {"mm_dd_yy$", "02_03_26", "07_04_25"},
        {"dd_mm_yy$", "03_02_26", "04_07_25"},
        {"yy_mm_dd$", "26_02_03", "25_07_04"},
        {"mm_dd_yyyy$", "02_03_2026", "07_04_2025"},
        {"dd_mm_yyyy$", "03_02_2026", "04_07_2025"},
        {"yyyy_mm_dd$", "2026_02_03", "2025_07_04"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const QString word = QString::fromLatin1(c.word);
        // hour, min, sec, mm and dd come without a leading zero (21 and 8, 5 and 3) while the
        // joined words pad (080307); weekday counts Sunday as 1, giving Tuesday 3 and Friday 6.
        EXPECT_EQ(value(u'$' + word), QString::fromLatin1(c.now));
        EXPECT_EQ(value(QStringLiteral("$mod_") + word), QString::fromLatin1(c.modified));
    }
}

TEST_F(Tokens, TwelveHourClockAroundNoonAndMidnight)
{
    struct Case {
        QTime time;
        const char *expected;
    } cases[] = {
        {QTime(0, 30, 0), "123000_AM"},
        {QTime(11, 59, 59), "115959_AM"},
        {QTime(12, 0, 0), "120000_PM"},
        {QTime(13, 1, 2), "010102_PM"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        // Only the time changes: hour 0 shows as 12 with AM, 12:00 as 12 with PM, and 13:01 as 01
        // with PM, so the hour is always padded to two digits.
        f.clock.set(QDateTime(QDate(2026, 2, 3), c.time));
        EXPECT_EQ(value(QStringLiteral("$time_12hrs$")), QString::fromLatin1(c.expected));
    }
}

TEST_F(Tokens, ModifiedTextThatIsNoDateFails)
{
    // Empty text, a word, and a date with month 13 and day 45 must each throw; this holds for
    // $mod_yyyy$ and for $date_modified$ under Replace, the action that knows that word.
    for (const char *modified : {"", "yesterday", "13/45/2025"}) {
        SCOPED_TRACE(modified);
        row.Modified = QString::fromLatin1(modified);
        EXPECT_THROW(expand(QStringLiteral("$mod_yyyy$")), vb::Error);
        EXPECT_THROW(expand(QStringLiteral("$date_modified$"), TokenAction::Replace), vb::Error);
    }
}

TEST_F(Tokens, SizesAndFolder)
{
    struct Case {
        int64_t size;
        const char *b;
        const char *kb;
        const char *mb;
    } cases[] = {
        {0, "0B", "0KB", "0MB"},
        {1536, "1536B", "1.5KB", "0MB"},
        {1075, "1075B", "1KB", "0MB"},
        {1126, "1126B", "1.1KB", "0MB"},
        {1280, "1280B", "1.2KB", "0MB"},      // 1.25 rounds to the even digit
        {262144, "262144B", "256KB", "0.2MB"}, // 0.25 MB rounds to the even digit
        {3145728, "3145728B", "3072KB", "3MB"},
        {12345678, "1.234568E+07B", "12056.3KB", "11.8MB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        // Size is held as a float: 3145728 is still written in full, but 12345678 comes out in
        // exponent form as 1.234568E+07B.
        row.Size = float(c.size);
        EXPECT_EQ(value(QStringLiteral("$filesizeB$")), QString::fromLatin1(c.b));
        // KB and MB keep one decimal and drop a trailing zero: 1075/1024 is 1.0498 and gives 1KB,
        // 1126/1024 is 1.0996 and gives 1.1KB, and 12345678/1048576 is 11.77 and gives 11.8MB.
        EXPECT_EQ(value(QStringLiteral("$filesizeKB$")), QString::fromLatin1(c.kb));
        EXPECT_EQ(value(QStringLiteral("$filesizeMB$")), QString::fromLatin1(c.mb));
    }
    // Reads the Folder cell set in SetUp.
    EXPECT_EQ(value(QStringLiteral("$foldername$")), QStringLiteral("Holiday"));
}

TEST_F(Tokens, AnEmptySizeCellFailsAsAnEmptyModifiedDoes)
{
    // A row whose item was gone at the fill: no size, no date; its size tokens fail as its
    // date tokens do, and the other tokens still read the row.
    row.NoSize = true;
    // An empty Modified is the date side of a row with no item, matching NoSize on the size side.
    row.Modified.clear();
    for (const char *token : {"$filesizeB$", "$filesizeKB$", "$filesizeMB$", "$mod_yyyy$"}) {
        SCOPED_TRACE(token);
        try {
            (void)expand(QString::fromLatin1(token));
            ADD_FAILURE() << "no failure";
        } catch (const vb::Error &e) {
            // The try block checks more than EXPECT_THROW could: the error must be TypeMismatch,
            // not any vb::Error.
            EXPECT_EQ(e.number(), vb::TypeMismatch);
        }
    }
    EXPECT_EQ(value(QStringLiteral("$foldername$")), QStringLiteral("Holiday"));
}

TEST_F(Tokens, NumbersUseTheLocaleDecimalSeparator)
{
    // setDefault changes the locale for the whole process, so the old default is kept and put back
    // before the comparison.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    row.Size = 1536;
    // German uses a comma as its decimal separator, so 1536/1024 = 1.5 is written 1,5KB.
    const QString kb = value(QStringLiteral("$filesizeKB$"));
    QLocale::setDefault(saved);
    EXPECT_EQ(kb, QStringLiteral("1,5KB"));
}

TEST_F(Tokens, OnlyTheExactWordIsAToken)
{
    struct Case {
        const char *field;
        const char *expected;
    } cases[] = {
        {"$hour$ ", "$hour$ "},
        {" $hour$", " $hour$"},
        {"$HOUR$", "$HOUR$"},
        {"", ""},
        {"abc", "abc"},
        {"$", "$"},
        {"$current_date$", "$current_date$"},
        {"$Exif Data$", "$Exif Data$"},
        {"$mod_weekday_name$x", "$mod_weekday_name$x"},
        {"$Rand$_##", "$Rand$_##"},     // a mask form Replace First does not know
        {"$Random$_##", "$Random$_##"},
    };
    // (Through "Replace First", which takes a missing tag as empty text: "Replace All" and the
    // actions that add text fail the row for it.)
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // Each case expects the field back as typed: a known word with a space beside it, in other
        // letter case or with text after it is no token.
        EXPECT_EQ(value(QString::fromLatin1(c.field), TokenAction::ReplaceFirst), QString::fromLatin1(c.expected));
    }
}

TEST_F(Tokens, CaseWordsTransformTheTarget)
{
    // The target mixes ASCII letters, a digit, a hyphen and é: Upper and Lower change é too, but
    // Invert leaves it, since InvertCase swaps ASCII letters alone.
    const QString target = QStringLiteral("abC1-\u00e9");
    EXPECT_EQ(*expand(QStringLiteral("$Upper_Case$"), TokenAction::ReplaceFirst, target),
              QStringLiteral("ABC1-\u00c9"));
    EXPECT_EQ(*expand(QStringLiteral("$Lower_Case$"), TokenAction::ReplaceFirst, target),
              QStringLiteral("abc1-\u00e9"));
    EXPECT_EQ(*expand(QStringLiteral("$Invert_Case$"), TokenAction::ReplaceFirst, target),
              QStringLiteral("ABc1-\u00e9"));
}

TEST_F(Tokens, WordsAnActionDoesNotKnowAreLiteral)
{
    struct Case {
        TokenAction action;
        const char *field;
    } cases[] = {
        {TokenAction::Insert, "$Upper_Case$"},
        {TokenAction::Suffix, "$Invert_Case$"},
        {TokenAction::Compose, "$Random String$"},
        {TokenAction::Compose, "$Lower_Case$"},
        {TokenAction::Replace, "$Random String$"},
        {TokenAction::Extension, "$hour$"},
        {TokenAction::Extension, "$filesizeB$"},
        {TokenAction::Extension, "$MP3_ID3_Title"},
        {TokenAction::ReplaceAll, "$date_modified$"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // Each word is known to some action but not to the one given, so it comes back as typed;
        // $hour$ expands under Replace All but is literal under Extension.
        EXPECT_EQ(value(QString::fromLatin1(c.field), c.action), QString::fromLatin1(c.field));
    }
}

TEST_F(Tokens, RandomTextFromTheMaskBoxAndTheMaskForms)
{
    // The random source always draws 0: "A" -> "A", "a" -> "a", "#" -> "0", others copied.
    EXPECT_EQ(*expand(QStringLiteral("$Random String$"), TokenAction::ReplaceFirst, {},
                      QStringLiteral("AAaa##")),
              QStringLiteral("AAaa00"));
    // Under Replace each $Rand$_ takes the run of # after it as its mask while the text around it
    // stays, so x, 00, - and 0 join into x00-0.
    EXPECT_EQ(value(QStringLiteral("x$Rand$_##-$Rand$_#"), TokenAction::Replace),
              QStringLiteral("x00-0"));
    // Extension knows the $Rand$_ form and Compose the $Random$_ form, each drawing 0 for every #.
    EXPECT_EQ(value(QStringLiteral("$Rand$_##"), TokenAction::Extension), QStringLiteral("00"));
    EXPECT_EQ(value(QStringLiteral("x$Random$_###"), TokenAction::Compose),
              QStringLiteral("x000"));
    // Under Replace, $date_modified$ gives Modified as padded month, day and year (7/4/2025
    // becomes 07042025), and $time_modified$ gives padded hours, minutes and seconds.
    EXPECT_EQ(value(QStringLiteral("$date_modified$"), TokenAction::Replace),
              QStringLiteral("07042025"));
    EXPECT_EQ(value(QStringLiteral("$time_modified$"), TokenAction::Replace),
              QStringLiteral("080307"));
}

TEST_F(Tokens, EachActionCountsOnItsOwn)
{
    // Two Prefix calls give 001 then 002, and the next Suffix call still starts at 001, so each
    // action keeps its own count.
    EXPECT_EQ(value(QStringLiteral("$Counter$"), TokenAction::Prefix), QStringLiteral("001"));
    EXPECT_EQ(value(QStringLiteral("$Counter$"), TokenAction::Prefix), QStringLiteral("002"));
    EXPECT_EQ(value(QStringLiteral("$Counter$"), TokenAction::Suffix), QStringLiteral("001"));
    EXPECT_EQ(value(QStringLiteral("$AlphaCounter$"), TokenAction::Suffix), QStringLiteral("00A"));
    f.settings.SuffixCounter.CounterPrefix = QStringLiteral("n");
    // Suffix reaches 002 here after the $AlphaCounter$ call, so that call did not move the numeric
    // count; the CounterPrefix set just above is put in front, giving n002.
    EXPECT_EQ(value(QStringLiteral("$Counter$"), TokenAction::Suffix), QStringLiteral("n002"));
}

TEST_F(Tokens, ExifTagsAndPictureDates)
{
    row.Type = QStringLiteral("JPEG Image");
    // Lines take the form "Tag: value"; the XModelName line would match $Exif_ModelName if a tag
    // could match inside a line, and that case expects empty text.
    f.engine.run.ExifLines = QStringList{QStringLiteral("Make: Canon"),
                                         QStringLiteral("Model: Canon EOS 5D"),
                                         QStringLiteral("XModelName: other"),
                                         QStringLiteral("DateTime: 2024:05:06 09:07:08")};
    // The DateTime value on its own, in EXIF year:month:day form, which the $Exif_date_ words turn
    // into text.
    f.engine.run.PictureDate = QStringLiteral("2024:05:06 09:07:08");
    struct Case {
        const char *field;
        const char *expected;
    } cases[] = {
        {"$Exif_Model", "Canon EOS 5D"},
        {"$Exif_Make", "Canon"},
        {"$Exif_ModelName", ""},   // the line must begin with the tag and ": "
        {"$Exif_Mode", ""},
        {"$Exif_", ""},
        {"$Exif_Lens", ""},
        {"$Exif_date_$time_12hrs$", "090708_AM"},
        {"$Exif_date_$time_24hrs$", "0907"},
        {"$Exif_date_$hh_mm_ss$", "09_07_08"},
        {"$Exif_date_$hour$", "09"},
        {"$Exif_date_$hhmmss$", "090708"},
        {"$Exif_date_$min$", "07"},
        {"$Exif_date_$sec$", "08"},
        {"$Exif_date_$yyyy$", "2024"},
        {"$Exif_date_$yy$", "24"},
        {"$Exif_date_$mm$", "05"},
        {"$Exif_date_$month$", "May"},
        {"$Exif_date_$dd$", "6"},
        {"$Exif_date_$weekday$", "2"},
        {"$Exif_date_$weekday_name$", "Monday"},
        {"$Exif_date_$mmddyy$", "050624"},
        {"$Exif_date_$date$", "06.05.2024"},
        {"$Exif_date_$ddmmyy$", "060524"},
        {"$Exif_date_$yymmdd$", "240506"},
        {"$Exif_date_$mmddyyyy$", "05062024"},
        {"$Exif_date_$ddmmyyyy$", "06052024"},
        {"$Exif_date_$yyyymmdd$", "20240506"},
        {"$Exif_date_$mm_dd_yy$", "05_06_24"},
        {"$Exif_date_$dd_mm_yy$", "06_05_24"},
        {"$Exif_date_$yy_mm_dd$", "24_05_06"},
        {"$Exif_date_$date_long$", "Monday, May 6, 2024"},
        {"$Exif_date_$mm_dd_yyyy$", "05_06_2024"},
        {"$Exif_date_$dd_mm_yyyy$", "06_05_2024"},
        {"$Exif_date_$yyyy_mm_dd$", "2024_05_06"},
        {"$Exif_date_$bogus$", "$Exif_date_$bogus$"},
    };
    // (Through "Replace First", which takes a missing tag as empty text: "Replace All" and the
    // actions that add text fail the row for it.)
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // Unlike the clock and Modified, the picture-date words pad hour, min, sec and mm (09, 07,
        // 08, 05), while dd stays 6; Monday 6 May gives weekday 2.
        EXPECT_EQ(value(QString::fromLatin1(c.field), TokenAction::ReplaceFirst), QString::fromLatin1(c.expected));
    }
}

// An EXIF token on a row that is no picture yields the target; on a picture without picture
// data it fails, saying so, and a picture-date word fails on a picture without a DateTime tag
// (one with only the time it was taken) or with one that holds no date.
TEST_F(Tokens, ExifTokenOnARowWithoutPictureDataYieldsTheTargetOrSaysWhatIsMissing)
{
    struct Case {
        const char *name;
        const char *type;
        QStringList lines;
        const char *field;
        const char *failure;  // null: the token yields the target
    } cases[] = {
        {"other type", "JPEG file", {"Make: Canon", "Model: X"}, "$Exif_Model", nullptr},
        {"type in other case", "jpeg image", {"Make: Canon", "Model: X"}, "$Exif_Model", nullptr},
        {"a single line", "JPEG Image", {"Model: X"}, "$Exif_Model", "The picture has no EXIF data"},
        {"no lines", "JPEG Image", {}, "$Exif_Model", "The picture has no EXIF data"},
        {"no lines, a date", "JPEG Image", {}, "$Exif_date_$yyyy$", "The picture has no EXIF data"},
        {"only the time taken", "JPEG Image", {"Make: Canon", "DateTimeOriginal: 2024:05:06 07:08:09"},
         "$Exif_date_$yyyy$", "The picture has no DateTime tag"},
        {"no date in DateTime", "JPEG Image", {"Make: Canon", "DateTime: soon"}, "$Exif_date_$yyyy$",
         "The picture's DateTime tag holds no date"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // "JPEG file" and "jpeg image" both get the target back, so only the exact type text JPEG
        // Image counts as a picture; a single line counts as no EXIF data.
        row.Type = QString::fromLatin1(c.type);
        f.engine.run.ExifLines = c.lines;
        f.engine.run.PictureDate.clear();
        // PictureDate is filled only from a DateTime line, so a DateTimeOriginal line leaves it
        // empty; mid(10) drops the 10 characters of "DateTime: ".
        for (const QString &line : c.lines)
            if (line.startsWith(QStringLiteral("DateTime: ")))
                f.engine.run.PictureDate = line.mid(10);
        const QString field = QString::fromLatin1(c.field);
        // Each case runs under Replace First with target abc and under Suffix and Compose with an
        // empty target, so a case without a failure must return the target unchanged under all
        // three.
        for (const TokenAction action : {TokenAction::ReplaceFirst, TokenAction::Suffix, TokenAction::Compose}) {
            SCOPED_TRACE(int(action));
            const QString target = action == TokenAction::ReplaceFirst ? QStringLiteral("abc") : QString();
            if (!c.failure) {
                EXPECT_EQ(*expand(field, action, target), target);
                continue;
            }
            try {
                (void)expand(field, action, target);
                ADD_FAILURE() << "no failure";
            } catch (const vb::Error &e) {
                // The failure is matched by its description, which tells the user which part of
                // the picture data is missing.
                EXPECT_EQ(e.description(), QString::fromUtf8(c.failure));
            }
        }
    }
}

namespace {

// Runs the test in another time zone and brings the old one back afterwards.
class TimeZoneScope {
public:
    // Records whether TZ was set and its value before replacing it; tzset makes the C library read
    // TZ again, since setting the variable alone does not change the zone already loaded.
    explicit TimeZoneScope(const char *zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope()
    {
        // A TZ that was not set is removed again rather than left empty, so the earlier state
        // comes back exactly.
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    // Copying is deleted so that only one object restores the zone.
    TimeZoneScope(const TimeZoneScope &) = delete;
    TimeZoneScope &operator=(const TimeZoneScope &) = delete;

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST_F(Tokens, DatesAreWallClockTimesAlsoWhereTheLocalClockSkipsOrRepeatsThem)
{
    // In Berlin, 02:00 to 03:00 does not exist on 31 March 2024 and comes twice on 27 October.
    const TimeZoneScope berlin("Europe/Berlin");
    row.Type = QStringLiteral("JPEG Image");
    struct Case {
        const char *pictureDate;
        const char *modified;
        const char *field;
        const char *expected;
    } cases[] = {
        {"2024:03:31 02:30:00", "", "$Exif_date_$hh_mm_ss$", "02_30_00"},
        {"2024:03:31 02:30:00", "", "$Exif_date_$yyyy_mm_dd$", "2024_03_31"},
        {"2024:03:31 02:30:00", "", "$Exif_date_$time_12hrs$", "023000_AM"},
        {"2024:10:27 02:30:00", "", "$Exif_date_$hhmmss$", "023000"},
        {"", "3/31/2024 2:30:00 AM", "$mod_hh_mm_ss$", "02_30_00"},
        {"", "3/31/2024 2:30:00 AM", "$mod_hour$", "2"},
        {"", "2024-03-31 02:59:59", "$mod_yyyymmdd$", "20240331"},
        {"", "2024-03-31 02:59:59", "$mod_time_24hrs$", "0259"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.pictureDate + c.modified);
        f.engine.run.PictureDate = QString::fromLatin1(c.pictureDate);
        row.Modified = QString::fromLatin1(c.modified);
        // The DateTime line is rebuilt from PictureDate in each case so the EXIF lines always
        // agree with it.
        f.engine.run.ExifLines = QStringList{QStringLiteral("Make: A"),
                                             QStringLiteral("DateTime: ") + f.engine.run.PictureDate};
        // 02:30 on 31 March does not exist in Berlin, yet the cases expect 02_30_00, so the words
        // must show the time as written; Modified is read the same way in both 12-hour and ISO
        // form.
        EXPECT_EQ(value(QString::fromLatin1(c.field)), QString::fromLatin1(c.expected));
    }
}

TEST_F(Tokens, TagTextLosesItsControlCharacters)
{
    row.Type = QStringLiteral("JPEG Image");
    f.engine.run.ExifLines = QStringList{QStringLiteral("Make: Can\non"),
                                         QStringLiteral("Model: \tEOS\r\n5D\x7f\x1f"),
                                         QStringLiteral("Software: \x01\x02"),
                                         QStringLiteral("Artist: Ann\u0085 Lee\u0080\u009F")};
    // Make loses its line feed and Model its tab, carriage return, line feed, 0x7F and 0x1F, so
    // the results are Canon and EOS5D.
    EXPECT_EQ(value(QStringLiteral("$Exif_Make")), QStringLiteral("Canon"));
    // U+0085, U+0080 and U+009F go, and the ordinary space between the two words stays.
    EXPECT_EQ(value(QStringLiteral("$Exif_Artist")), QStringLiteral("Ann Lee"));
    EXPECT_EQ(value(QStringLiteral("$Exif_Model")), QStringLiteral("EOS5D"));
    // Software is left with nothing: through EXIF the result is empty text, while the Album case
    // below keeps the name.
    EXPECT_EQ(value(QStringLiteral("$Exif_Software")), QString());

    const QString file = QStringLiteral("/data/song.mp3");
    f.metadata.setMusicFile(file);
    f.engine.run.CurrentExtension = QStringLiteral(".mp3");
    // CR LF inside and a trailing tab all go, leaving BlueTrain.
    f.metadata.texts[{file, Id3Field::Title}] = QStringLiteral("Blue\r\nTrain\t");
    f.metadata.texts[{file, Id3Field::Album}] = QStringLiteral("\n");
    f.metadata.texts[{file, Id3Field::Artist}] = QString::fromUtf8("Bj\xC3\xB6rk \xC2\x85\xC2\x80\xC2\x9F\xC2\xA0!");
    EXPECT_EQ(value(QStringLiteral("$MP3_ID3_Title")), QStringLiteral("BlueTrain"));
    // Nothing left: the name is kept, as for an empty tag.
    EXPECT_EQ(value(QStringLiteral("$MP3_ID3_Album")), QStringLiteral("<KeepName>"));
    // U+0080 to U+009F go as well; the characters around them, U+00A0 (no-break space) and
    // letters with accents, stay.
    EXPECT_EQ(value(QStringLiteral("$MP3_ID3_Artist")), QString::fromUtf8("Bj\xC3\xB6rk \xC2\xA0!"));
}

// Invisible characters that change how a name is shown go from tag text as the controls do: the
// direction marks, embeddings, overrides and isolates, the line and paragraph separators, U+FEFF
// anywhere. The joiners U+200C and U+200D stay. A lone surrogate, which in a name would stand for
// a raw byte (U+DC85 for 0x85), is U+FFFD whichever reader made the text. What the user typed
// into the field is used as typed.
TEST_F(Tokens, TagTextLosesDirectionAndLineControlsAndLoneSurrogates)
{
    const QString controls = QStringLiteral("\u200E\u200F\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068"
                                            "\u2069\u061C\u2028\u2029\uFEFF");
    const QChar lowDC85(char16_t(0xDC85));
    // A high surrogate with no low one after it is lone and must become U+FFFD, both at the end of
    // the text and before a plain letter.
    const QChar high(char16_t(0xD83D));
    const QChar bad = QChar::ReplacementCharacter;
    struct Case {
        const char *name;
        QString tagText;
        QString expected;
    };
    // In the joiners case the emoji are real surrogate pairs, which must survive along with U+200C
    // and U+200D.
    const Case cases[] = {
        {"override", QStringLiteral("a\u202Egpj.exe"), QStringLiteral("agpj.exe")},
        {"every control", QStringLiteral("\uFEFFa") + controls + QStringLiteral("b\uFEFF"), QStringLiteral("ab")},
        {"joiners stay", QStringLiteral("\u0645\u200C\u06CC \U0001F468\u200D\U0001F469"),
         QStringLiteral("\u0645\u200C\u06CC \U0001F468\u200D\U0001F469")},
        {"lone low", QStringLiteral("a") + lowDC85 + QStringLiteral("b"), QStringLiteral("a") + bad + QStringLiteral("b")},
        {"lone high at the end", QStringLiteral("a") + high, QStringLiteral("a") + bad},
        {"high before a letter", QString(high) + QStringLiteral("b"), QString(bad) + QStringLiteral("b")},
    };
    const QString file = QStringLiteral("/data/song.mp3");
    f.metadata.setMusicFile(file);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Type and extension are set in each pass, so each text is checked both as an EXIF Make
        // line and as an MP3 Title.
        row.Type = QStringLiteral("JPEG Image");
        f.engine.run.ExifLines = QStringList{QStringLiteral("Make: ") + c.tagText, QStringLiteral("Model: B")};
        EXPECT_EQ(value(QStringLiteral("$Exif_Make")), c.expected);
        f.engine.run.CurrentExtension = QStringLiteral(".mp3");
        f.metadata.texts[{file, Id3Field::Title}] = c.tagText;
        EXPECT_EQ(value(QStringLiteral("$MP3_ID3_Title")), c.expected);
    }
    // Nothing but controls: the name is kept, as for an empty tag.
    f.metadata.texts[{file, Id3Field::Title}] = controls;
    EXPECT_EQ(value(QStringLiteral("$MP3_ID3_Title")), QStringLiteral("<KeepName>"));

    // Typed text keeps every character the user put there.
    const QString typed = QStringLiteral("a\u202Eb\u200Fc\u2028d");
    // The typed field holds no "$", so it is literal text and its controls stay.
    EXPECT_EQ(value(typed), typed);
}

TEST_F(Tokens, PictureDateThatIsNoDateFails)
{
    row.Type = QStringLiteral("JPEG Image");
    f.engine.run.ExifLines = QStringList{QStringLiteral("Make: A"), QStringLiteral("Model: B")};
    // 0000:00:00 00:00:00 has the right shape but names no real date, and must fail like empty
    // text and garbage do.
    for (const char *date : {"", "0000:00:00 00:00:00", "garbage"}) {
        SCOPED_TRACE(date);
        f.engine.run.PictureDate = QString::fromLatin1(date);
        EXPECT_THROW(expand(QStringLiteral("$Exif_date_$yyyy$")), vb::Error);
    }
    f.engine.run.PictureDate.clear();
    // An unknown word after $Exif_date_ comes back as typed, even with no picture date to read.
    EXPECT_EQ(value(QStringLiteral("$Exif_date_$nope$")), QStringLiteral("$Exif_date_$nope$"));
}

TEST_F(Tokens, MusicWords)
{
    const QString file = QStringLiteral("/data/song.mp3");
    f.metadata.setMusicFile(file);
    f.metadata.texts[{file, Id3Field::Title}] = QStringLiteral("Blue Train");
    f.metadata.texts[{file, Id3Field::OriginalFileName}] = QStringLiteral("orig.wav");
    // Numbers are written as plain values: 128, 215.5 and 44100 come out unchanged.
    f.metadata.numbers[{file, Id3Field::BitRate}] = 128;
    f.metadata.numbers[{file, Id3Field::Length}] = 215.5;
    f.metadata.numbers[{file, Id3Field::SamplingRateFrequency}] = 44100;
    struct Case {
        const char *extension;
        const char *field;
        const char *expected;
    } cases[] = {
        {".mp3", "$MP3_ID3_Title", "Blue Train"},
        {".Mp3", "$MP3_ID3_Title", "Blue Train"},
        {".MP3", "$MP3_ID3_Title$MP3_ID3_", "Blue Train"},
        {".mp3", "x$MP3_ID3_Title", "<KeepName>"},
        {".mp3", "$MP3_ID3_title", "<KeepName>"},
        {".mp3", "$MP3_ID3_Album", "<KeepName>"},   // empty tag
        {".mp3", "$MP3_ID3_Bitrate", "128"},
        {".mp3", "$MP3_ID3_Length", "215.5"},
        {".mp3", "$MP3_ID3_length", "215.5"},
        {".mp3", "$MP3_ID3_SamplingRateFrequency", "44100"},
        {".mp3", "$MP3_ID3_OriginalFilename", "orig.wav"},
        {".mp3", "$MP3_ID3_OriginalFileName", "orig.wav"},
        {".mp4", "$MP3_ID3_Title", "<KeepName>"},
        {"", "$MP3_ID3_Title", "<KeepName>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.extension, c.field).toStdString());
        f.engine.run.CurrentExtension = QString::fromLatin1(c.extension);
        // The cases accept Length and length, and OriginalFilename and OriginalFileName, but title
        // in lower case keeps the name, as does any text before $MP3_ID3_.
        EXPECT_EQ(value(QString::fromLatin1(c.field)), QString::fromLatin1(c.expected));
    }
}

TEST(InvertCase, SwapsOnlyAsciiLetters)
{
    // Only a to z and A to Z swap: é and É, digits, "-", "_" and the space come back unchanged,
    // and a null QString gives an empty result.
    EXPECT_EQ(InvertCase(QStringLiteral("aBz-Z09_\u00e9\u00c9 ")),
              QStringLiteral("AbZ-z09_\u00e9\u00c9 "));
    EXPECT_EQ(InvertCase(QString()), QString());
}
