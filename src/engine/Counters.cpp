/*
 * Produces the numeric and letter counter values used by the token actions. resetCounter() seeds a
 * CounterState from its CounterSettings; each nextCounterValue() or nextAlphaCounterValue() call
 * then returns the current value wrapped in prefix, padding and suffix, and advances the state by
 * the step. The numeric counter caches its parsed pad width and step in the state. resetCounter()
 * clears that cache, so settings changed since the last run are read again.
 */
#include "Counters.h"

#include "CodePoints.h"
#include "VbConvert.h"

namespace engine {

namespace {

constexpr int UpperLimit = 90;  // "Z"
constexpr int LowerLimit = 122; // "z"

// `count` copies of the first character of `padText`. An empty pad text pads with nothing.
QString padding(int count, const QString &padText)
{
    return chars::String(count, chars::First(padText));
}

// A setting's text as a whole number, read again only when the text is not the one read last.
// A text that is no number throws each time, as it did the first time.
int16_t readOnce(const QString &text, QString &readText, int16_t &readValue, bool &read)
{
    if (!read || text != readText) {
        const vb::Converted<int16_t> value = vb::CInt(text);
        // Clearing the flag before value() means a text that throws leaves no cached value behind.
        read = false;
        readValue = value.value();
        readText = text;
        read = true;
    }
    return readValue;
}

} // namespace

// Accepts ASCII letters of either case, and an empty text gives true.
bool IsAllCapitals(const QString &text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')))
            return false;
    }
    return true;
}

void resetCounter(const CounterSettings &settings, CounterState &state)
{
    state.PadWidthRead = false;
    state.StepRead = false;
    const vb::Converted<int16_t> start = vb::CInt(settings.CounterStart);
    // A start that is no number leaves CounterValue as the previous run left it.
    if (start.ok())
        state.CounterValue = start.value();

    QString letters = settings.AlphaStart;
    // Any other character resets the whole text to as many "A"s: "a1" becomes "AA".
    if (!IsAllCapitals(letters))
        letters = QString(chars::Len(letters), u'A');
    if (settings.AlphaCase == AlphaCaseOption::Lowercase) {
        // The limit is the code of the last letter before a carry, and NextAlphaCounter also picks
        // the wrapping letter from it.
        state.AlphaCounterLimit = LowerLimit;
        state.AlphaCounterValue = vb::LCase(letters);
    } else {
        state.AlphaCounterLimit = UpperLimit;
        state.AlphaCounterValue = vb::UCase(letters);
    }
}

QString nextCounterValue(const CounterSettings &settings, CounterState &state)
{
    const int32_t n = state.CounterValue;
    // The number's digits, a minus sign first when below zero, written from the end.
    char16_t digits[12];
    qsizetype start = sizeof digits / sizeof *digits;
    // Negating in unsigned arithmetic keeps INT32_MIN representable; its 11 characters fit the 12
    // slots.
    uint32_t rest = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
    do {
        digits[--start] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (n < 0)
        digits[--start] = u'-';
    const qsizetype length = qsizetype(sizeof digits / sizeof *digits) - start;
    const int width = readOnce(settings.CounterPadWidth, state.ReadPadWidthText, state.ReadPadWidth, state.PadWidthRead);
    // Padding goes before any minus sign: width 3, pad "0" and -7 give "0-7".
    const int padCount = width - int(length);
    const QString padChar = padCount > 0 ? chars::First(settings.CounterPadChar) : QString();
    QString value;
    value.reserve(settings.CounterPrefix.size() + (padCount > 0 ? padCount * padChar.size() : 0) + length
                  + settings.CounterSuffix.size());
    value.append(settings.CounterPrefix);
    for (int k = 0; k < padCount; ++k)
        value.append(padChar);
    value.append(reinterpret_cast<const QChar *>(digits + start), length);
    value.append(settings.CounterSuffix);
    // The sum is taken in 64 bits, so an overflow throws before CounterValue changes and the built
    // value is dropped.
    const int64_t next = int64_t(n) + readOnce(settings.CounterStep, state.ReadStepText, state.ReadStep, state.StepRead);
    if (next < INT32_MIN || next > INT32_MAX)
        throw vb::Error(vb::Overflow);
    state.CounterValue = int32_t(next);
    return value;
}

QString nextAlphaCounterValue(const CounterSettings &settings, CounterState &state)
{
    const QString letters = state.AlphaCounterValue;
    const int width = vb::CInt(settings.AlphaPadWidth).value();
    const QString value = settings.AlphaPrefix
                          + padding(width - chars::Len(letters), settings.AlphaPadChar) + letters
                          + settings.AlphaSuffix;
    const int steps = vb::CInt(settings.AlphaStep).value();
    state.AlphaCounterValue = NextAlphaCounter(letters, state.AlphaCounterLimit, steps);
    return value;
}

QString NextAlphaCounter(const QString &text, int limit, int steps)
{
    const QChar first = limit == UpperLimit ? u'A' : u'a';
    QString out = text;
    for (int step = 0; step < steps; ++step) {
        qsizetype i = out.size();
        while (true) {
            if (i == 0) {
                out.prepend(first);
                break;
            }
            // Works like an odometer: with limit 'Z', "AZ" becomes "BA", and "ZZ" wraps to "AA"
            // and then gets "A" prepended, giving "AAA". An empty text becomes "A", and zero or
            // negative steps return the text unchanged.
            if (out[i - 1].unicode() >= limit) {
                out[i - 1] = first;
                --i;
                continue;
            }
            out[i - 1] = QChar(char16_t(out[i - 1].unicode() + 1));
            break;
        }
    }
    return out;
}

} // namespace engine
