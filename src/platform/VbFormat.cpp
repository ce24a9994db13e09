/*
 * Turns dates and numbers into text by the runtime's format patterns. Date Format first tries the
 * named formats, then walks the pattern one character or one run of letters at a time. It keeps
 * afterHour so that an "m" run right after hours means minutes. Number Format picks the pattern's
 * section for the value's sign, splits it into prefix, placeholder body and suffix, and reads
 * digit counts from the body. It builds the value's decimal digits with toDecimal, rounds them
 * with roundTo and lays them out with zero padding and grouping.
 */
#include "VbFormat.h"

#include <QLocale>
#include <QStringTokenizer>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

namespace vb {

// dayOfWeek counts Monday as 1 and Sunday as 7; % 7 + 1 makes Sunday 1, Monday 2 and Saturday 7.
int Weekday(const QDate &date) { return date.dayOfWeek() % 7 + 1; }

// ---------------------------------------------------------------------------------------------
// Dates

namespace {

// `v` with at least `width` digits, zeros in front; a negative number as QString::arg pads it.
void appendPadded(QString &out, int v, int width)
{
    if (v < 0) {
        out += QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
        return;
    }
    // Twelve slots hold the ten digits of the largest int; zero padding stops at twelve digits
    // whatever the width.
    char16_t digits[12];
    int n = 0;
    // A do-while loop so that 0 still yields the digit "0"; for v = 7 and width 2 the digits come
    // out "7", "0", and once reversed they read "07".
    do {
        digits[n++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v > 0);
    while (n < width && n < int(sizeof digits / sizeof *digits))
        digits[n++] = u'0';
    // The digits were made from the last; they go into the text first to last, in one append.
    std::reverse(digits, digits + n);
    out.append(reinterpret_cast<const QChar *>(digits), n);
}

void appendTwoDigits(QString &out, int v) { appendPadded(out, v, 2); }

// A pattern letter in lower case; the letters of the patterns are ASCII, which is looked at
// without the character tables.
char16_t lowerOf(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return QChar::toLower(c);
}

bool startsWithCI(const QString &s, qsizetype pos, QLatin1String word)
{
    return QStringView(s).mid(pos, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

QString localeLongTime(const QLocale &loc, const QTime &t)
{
    QString f = loc.timeFormat(QLocale::LongFormat);
    // The zone letters are taken out of the locale's long time format, so only the clock time is
    // shown.
    f.remove(QLatin1String(" t")).remove(QLatin1Char('t'));
    return loc.toString(t, f.trimmed());
}

QString localeShortDate(const QLocale &loc, const QDate &d)
{
    QString f = loc.dateFormat(QLocale::ShortFormat);
    // A two-letter year is widened, so "M/d/yy" becomes "M/d/yyyy".
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return loc.toString(d, f);
}

std::optional<QString> namedFormat(const QDateTime &v, const QString &pattern)
{
    // Every named format holds a space between its words.
    if (!pattern.contains(u' '))
        return std::nullopt;
    const QLocale loc;
    const QString p = pattern.trimmed().toLower();
    if (p == QLatin1String("long date"))
        return loc.toString(v.date(), QLocale::LongFormat);
    if (p == QLatin1String("medium date"))
        return loc.toString(v.date(), QStringLiteral("dd-MMM-yy"));
    if (p == QLatin1String("short date"))
        return localeShortDate(loc, v.date());
    if (p == QLatin1String("long time"))
        return localeLongTime(loc, v.time());
    if (p == QLatin1String("medium time"))
        return loc.toString(v.time(), QStringLiteral("hh:mm AP"));
    if (p == QLatin1String("short time"))
        return loc.toString(v.time(), QStringLiteral("HH:mm"));
    if (p == QLatin1String("general date")) {
        QString out = localeShortDate(loc, v.date());
        if (v.time() != QTime(0, 0))
            out += u' ' + localeLongTime(loc, v.time());
        return out;
    }
    return std::nullopt;
}

bool hasAmPm(const QString &pattern)
{
    // Each of them begins with an A.
    if (!pattern.contains(u'a', Qt::CaseInsensitive))
        return false;
    return pattern.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive)
        || pattern.contains(QLatin1String("A/P"), Qt::CaseInsensitive)
        || pattern.contains(QLatin1String("AMPM"), Qt::CaseInsensitive);
}

} // namespace

QString Format(const QDateTime &value, const QString &pattern)
{
    if (auto named = namedFormat(value, pattern))
        return *named;
    // namedFormat always returns a text for "general date", so this dereference always has a
    // value.
    if (pattern.isEmpty())
        return *namedFormat(value, QStringLiteral("general date"));

    const QLocale loc;
    const QDate d = value.date();
    const QTime t = value.time();
    const bool twelve = hasAmPm(pattern);
    // Hour 0 shows as 12 and hour 13 as 1 when the pattern holds an AM/PM marker anywhere.
    int hour12 = t.hour() % 12;
    if (hour12 == 0)
        hour12 = 12;
    const int hour = twelve ? hour12 : t.hour();

    QString out;
    out.reserve(pattern.size() + 8);
    // It is set by an "h" run and cleared only by date letters, so in "h:mm" the colon keeps it
    // and "mm" gives minutes.
    bool afterHour = false;
    qsizetype i = 0;
    const char16_t *const p = reinterpret_cast<const char16_t *>(pattern.constData());
    const qsizetype size = pattern.size();
    auto run = [&](char16_t c) {
        qsizetype n = 0;
        // Letters are counted without regard to case, so "Dd" is one run of two.
        while (i + n < size && lowerOf(p[i + n]) == c)
            ++n;
        return n;
    };
    while (i < size) {
        const QChar c = pattern[i];
        const char16_t lc = lowerOf(c.unicode());
        // A backslash copies the next character as it is; a backslash as the last character falls
        // through and is copied itself.
        if (c == u'\\' && i + 1 < pattern.size()) {
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        if (c == u'"') {
            // A quote with no closing quote makes the rest of the pattern literal text.
            qsizetype end = pattern.indexOf(u'"', i + 1);
            if (end < 0)
                end = pattern.size();
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // "AM/PM" is checked before "A/P" and "AMPM"; the case of the first letter picks the case
        // of the marker, so "am/pm" at 15:00 gives "pm".
        if (lc == u'a' && startsWithCI(pattern, i, QLatin1String("AM/PM"))) {
            QString ap = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += pattern[i].isLower() ? ap.toLower() : ap;
            i += 5;
            continue;
        }
        if (lc == u'a' && startsWithCI(pattern, i, QLatin1String("A/P"))) {
            QString ap = t.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += pattern[i].isLower() ? ap.toLower() : ap;
            i += 3;
            continue;
        }
        if (lc == u'a' && startsWithCI(pattern, i, QLatin1String("AMPM"))) {
            out += t.hour() < 12 ? loc.amText() : loc.pmText();
            i += 4;
            continue;
        }
        if (lc == u'd') {
            // d gives the day, dd the day in two digits, ddd and dddd the short and long day name,
            // ddddd the short date, and six or more the long date.
            qsizetype n = run(u'd');
            if (n >= 6)
                out += loc.toString(d, QLocale::LongFormat);
            else if (n == 5)
                out += localeShortDate(loc, d);
            else if (n == 4)
                out += loc.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (n == 3)
                out += loc.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 2)
                appendTwoDigits(out, d.day());
            else
                out += QString::number(d.day());
            i += n;
            afterHour = false;
            continue;
        }
        if (lc == u'm') {
            qsizetype n = run(u'm');
            // Only one or two letters can be minutes; "mmm" after an hour is still a month name,
            // and "mm" with no hour before it is the month, such as "02".
            if (afterHour && n <= 2) {
                appendPadded(out, t.minute(), int(n));
            } else if (n >= 4) {
                out += loc.monthName(d.month(), QLocale::LongFormat);
            } else if (n == 3) {
                out += loc.monthName(d.month(), QLocale::ShortFormat);
            } else {
                appendPadded(out, d.month(), int(n));
            }
            i += n;
            afterHour = false;
            continue;
        }
        if (lc == u'y') {
            qsizetype n = run(u'y');
            // Three or more letters give a four-digit year, two give the year modulo 100, and a
            // single "y" gives the day of the year.
            if (n >= 3)
                appendPadded(out, d.year(), 4);
            else if (n == 2)
                appendTwoDigits(out, d.year() % 100);
            else
                out += QString::number(d.dayOfYear());
            i += n;
            afterHour = false;
            continue;
        }
        if (lc == u'h' || lc == u'n' || lc == u's') {
            // Runs are capped at two letters, so "hhh" is read as "hh" followed by "h".
            qsizetype n = std::min<qsizetype>(run(lc), 2);
            int v = lc == u'h' ? hour : lc == u'n' ? t.minute() : t.second();
            appendPadded(out, v, int(n));
            i += n;
            afterHour = lc == u'h';
            continue;
        }
        if (lc == u'w') {
            qsizetype n = run(u'w');
            // "w" gives the weekday with Sunday as 1; two or more letters give QDate's ISO 8601
            // week number.
            out += n >= 2 ? QString::number(d.weekNumber()) : QString::number(Weekday(d));
            i += n;
            afterHour = false;
            continue;
        }
        if (lc == u'q') {
            // The quarter: May gives (5 - 1) / 3 + 1 = 2.
            out += QString::number((d.month() - 1) / 3 + 1);
            ++i;
            afterHour = false;
            continue;
        }
        // Only five t's name the long time; fewer are copied as text by the last branch.
        if (lc == u't' && startsWithCI(pattern, i, QLatin1String("ttttt"))) {
            out += localeLongTime(loc, t);
            i += 5;
            continue;
        }
        // Any other character, letters included, is copied unchanged.
        out += c;
        ++i;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Numbers

namespace {

// A non-negative number as decimal digits (15 significant, as the runtime keeps them). The
// digits are held in short buffers on the stack: formatting a number allocates little more than
// its result.
using Digits = QVarLengthArray<char16_t, 40>;
struct Decimal {
    Digits intDigits;  // no leading zeros; empty for 0
    Digits fracDigits; // no trailing zeros
};

void trim(Decimal &d)
{
    qsizetype zeros = 0;
    while (zeros < d.intDigits.size() && d.intDigits[zeros] == u'0')
        ++zeros;
    d.intDigits.remove(0, zeros);
    while (!d.fracDigits.isEmpty() && d.fracDigits.back() == u'0')
        d.fracDigits.removeLast();
}

Decimal toDecimal(double a)
{
    // Fourteen places after the point give 15 significant digits: 1234.5 becomes
    // "1.23450000000000e+03", with exp 3 and point 4, and after trimming it has whole part "1234"
    // and fraction "5".
    const QString e = QString::number(a, 'e', 14); // d.dddddddddddddde+XX
    const qsizetype ePos = e.indexOf(u'e');
    Digits digits;
    for (QChar c : QStringView(e).left(ePos))
        if (c != u'.')
            digits.append(c.unicode());
    const int exp = QStringView(e).mid(ePos + 1).toInt();
    const qsizetype point = qsizetype(exp) + 1; // digits before the decimal point
    Decimal out;
    // For 0.05, exp is -2 and point is -1, so the fraction becomes one zero followed by the
    // digits, and trimming leaves "05".
    if (point <= 0) {
        out.fracDigits.resize(-point, u'0');
        out.fracDigits.append(digits.constData(), digits.size());
    } else if (point >= digits.size()) {
        out.intDigits = digits;
        out.intDigits.resize(point, u'0');
    } else {
        out.intDigits.append(digits.constData(), point);
        out.fracDigits.append(digits.constData() + point, digits.size() - point);
    }
    trim(out);
    return out;
}

// Adds one to the number the digits spell; true when the carry runs out past the first digit
// (every digit was 9 and is now 0).
bool increment(Digits &digits)
{
    // "199" becomes "200" and returns false; "99" becomes "00" and returns true, and so does an
    // empty list.
    for (qsizetype k = digits.size() - 1; k >= 0; --k) {
        if (digits[k] != u'9') {
            ++digits[k];
            return false;
        }
        digits[k] = u'0';
    }
    return true;
}

// Rounds half away from zero to `places` fraction digits.
void roundTo(Decimal &d, int places)
{
    if (d.fracDigits.size() <= places)
        return;
    // The cut is made on the magnitude, so a 5 rounds away from zero: fraction "125" to 2 places
    // gives "13".
    const bool up = d.fracDigits[places] >= u'5';
    d.fracDigits.resize(places);
    // A carry runs into the whole part: 0.995 to 2 places turns the fraction into "00" and the
    // empty whole part into "1", which trim leaves as 1.
    if (up && increment(d.fracDigits) && increment(d.intDigits))
        d.intDigits.insert(d.intDigits.cbegin(), u'1');
    trim(d);
}

bool isPlaceholder(QChar c) { return c == u'0' || c == u'#'; }

} // namespace

QString NumberText(double value)
{
    // Negative zero compares equal here too and gives "0".
    if (value == 0)
        return QStringLiteral("0");
    // Large or tiny values take exponent form, with the "e" made upper case: 1e20 gives "1E+20".
    QString s = QString::number(value, 'g', 15);
    s.replace(u'.', QLocale().decimalPoint());
    s.replace(QLatin1String("e+"), QLatin1String("E+")).replace(QLatin1String("e-"), QLatin1String("E-"));
    return s;
}

QString Format(double value, const QString &pattern)
{
    if (pattern.isEmpty())
        return NumberText(value);
    // The sections "positive;negative;zero": a negative or zero value takes its own section
    // when the pattern has a non-empty one.
    QStringView sections[3];
    qsizetype sectionCount = 0;
    // At most three sections are kept; text after a third semicolon is ignored.
    for (QStringView piece : qTokenize(pattern, u';')) {
        sections[sectionCount++] = piece;
        if (sectionCount == 3)
            break;
    }
    // A chosen negative section writes its own sign, so no minus is added below.
    const bool explicitNegative = value < 0 && sectionCount >= 2 && !sections[1].isEmpty();
    const QStringView sec = explicitNegative                                                   ? sections[1]
                            : value == 0 && sectionCount >= 3 && !sections[2].isEmpty() ? sections[2]
                                                                                        : sections[0];

    // The body runs from the first to the last placeholder, point or comma; what lies before it is
    // the prefix and what lies after it is the suffix, both copied literally.
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < sec.size(); ++i)
        if (isPlaceholder(sec[i]) || sec[i] == u'.' || sec[i] == u',') {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return sec.toString(); // no placeholders: the pattern is the text
    const QStringView prefix = sec.left(first);
    const QStringView suffix = sec.mid(last + 1);
    const QStringView body = sec.mid(first, last - first + 1);

    const qsizetype dot = body.indexOf(u'.');
    const QStringView intPart = dot < 0 ? body : body.left(dot);
    const QStringView fracPart = dot < 0 ? QStringView() : body.mid(dot + 1);
    // A comma inside the whole part asks for grouping: "#,##0" groups, while "#," with only a
    // trailing comma does not.
    const bool group = intPart.contains(u',') && intPart.indexOf(u',') < intPart.size() - 1;
    // Every "0" of the whole part is a forced digit: "000" makes 5 into "005", and "#,##0" forces
    // one.
    const qsizetype minInt = intPart.count(u'0');
    // "0.0#" gives minFrac 1 and maxFrac 2, so 1.5 shows as "1.5" and 1.257 as "1.26".
    qsizetype minFrac = 0;
    for (QChar c : fracPart) {
        if (c != u'0')
            break;
        ++minFrac;
    }
    const int maxFrac = int(fracPart.count(u'0') + fracPart.count(u'#'));

    double a = std::fabs(value);
    // A "%" anywhere in the section scales by 100; the sign itself is printed as part of the
    // prefix or suffix.
    if (sec.contains(u'%'))
        a *= 100;
    Decimal dec = toDecimal(a);
    roundTo(dec, maxFrac);
    // The test comes after rounding, so -0.001 with "0.00" prints "0.00" with no minus sign.
    const bool nonZero = !dec.intDigits.isEmpty() || !dec.fracDigits.isEmpty();

    QString out;
    out.reserve(1 + prefix.size() + qMax(minInt, dec.intDigits.size()) * 2 + 1 + qMax(minFrac, dec.fracDigits.size())
                + suffix.size());
    if (value < 0 && nonZero && !explicitNegative)
        out += u'-';
    out += prefix;
    // The whole part, padded with zeros to its placeholders, with a group separator before each
    // group of three digits from the right when the pattern asks for them.
    const qsizetype pad = qMax<qsizetype>(0, minInt - dec.intDigits.size());
    const qsizetype intSize = pad + dec.intDigits.size();
    const QString separator = group && intSize > 3 ? QLocale().groupSeparator() : QString();
    for (qsizetype i = 0; i < intSize; ++i) {
        // With seven digits, a separator goes before positions 1 and 4, because 6 and 3 are
        // multiples of three: "1,234,567".
        if (i > 0 && !separator.isEmpty() && (intSize - i) % 3 == 0)
            out += separator;
        out += i < pad ? QChar(u'0') : QChar(dec.intDigits[i - pad]);
    }
    if (dot >= 0) {
        // When the body has a point, the decimal point is always written, even with no fraction
        // digits, and the fraction is then padded with zeros to minFrac: 1234.5 with "#,##0.00"
        // gives "1,234.50".
        out += QLocale().decimalPoint();
        out.append(reinterpret_cast<const QChar *>(dec.fracDigits.constData()), dec.fracDigits.size());
        for (qsizetype i = dec.fracDigits.size(); i < minFrac; ++i)
            out += u'0';
    }
    out += suffix;
    return out;
}

} // namespace vb
