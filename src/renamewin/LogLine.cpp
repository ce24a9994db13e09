#include "LogLine.h"

#include "FsoTemporaryName.h"
#include "PathCodec.h"

#include <QList>
#include <cstdlib>
#include <map>

namespace renamewin {

namespace {
const QString Separator = QStringLiteral(" : ");

// Every place " : " begins in `text` from `from` to `to`, overlapping ones too (" : : " holds
// two).
QList<qsizetype> separatorsIn(const QString &text, qsizetype from, qsizetype to)
{
    QList<qsizetype> at;
    for (qsizetype p = text.indexOf(Separator, from); p >= 0 && p + Separator.size() <= to;
         p = text.indexOf(Separator, p + 1))
        at.append(p);
    return at;
}

// The reading of a line not of the run's shape: split from the left at its first three
// separators.
LogLine fromTheLeft(const QString &line)
{
    LogLine out;
    qsizetype start = 0;
    int field = 0;
    for (; field < 3; ++field) {
        const qsizetype p = line.indexOf(Separator, start);
        if (p < 0)
            break;
        out.Fields[size_t(field)] = line.mid(start, p - start);
        start = p + Separator.size();
    }
    out.Fields[size_t(field)] = line.mid(start);
    out.FieldCount = field + 1;
    return out;
}

// Where the folder of a line of the run's shape ends (the index of its separator), or -1: the
// last "/" followed by a separator after which two names without "/" and their separators come.
qsizetype folderEnd(QStringView line)
{
    if (!line.startsWith(u'/'))
        return -1;
    for (qsizetype slash = line.lastIndexOf(QStringLiteral("/ : ")); slash >= 0;
         slash = slash > 0 ? line.lastIndexOf(QStringLiteral("/ : "), slash - 1) : -1) {
        // The names come before the next "/" (the one of the candidate tried before, at most:
        // each piece of the line is looked at once or twice).
        const qsizetype rest = slash + 1 + Separator.size();
        qsizetype nextSlash = line.indexOf(u'/', rest);
        if (nextSlash < 0)
            nextSlash = line.size();
        const QStringView names = line.sliced(rest, nextSlash - rest);
        const qsizetype first = names.indexOf(Separator, 1);
        if (first > 0 && names.indexOf(Separator, first + Separator.size() + 1) > 0)
            return slash + 1;
    }
    return -1;
}

// The letters or digits that end a name an item passes through while it is renamed, and the
// most bytes a name has: the old name in it is cut short to fit.
constexpr qsizetype TagLength = 6;
constexpr qsizetype NameMax = 255;

// Whether `c` is one of the letters or digits that end a name an item passes through.
bool isTagCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Where the last name an item passes through while it is renamed ("NAME.renaming-XXXXXX") ends
// its marker in `line`, when no separator comes after it: -1 else. (A result names one when
// the item is left under it.)
qsizetype temporaryMarker(const QString &line)
{
    const QString marker = QString::fromLatin1(fso::detail::RenamingMarker);
    for (qsizetype at = line.lastIndexOf(marker); at >= 0; at = at > 0 ? line.lastIndexOf(marker, at - 1) : -1) {
        const qsizetype tag = at + marker.size();
        if (tag + TagLength > line.size())
            continue;
        bool tagged = true;
        for (qsizetype i = tag; i < tag + TagLength && tagged; ++i)
            tagged = isTagCharacter(line[i]);
        if (!tagged)
            continue;
        return line.indexOf(Separator, tag + TagLength) < 0 ? at : -1;
    }
    return -1;
}

// The separators of the names of a line from `namesStart` to the result's separator at
// `resultSep`, each of which leaves two names.
QList<qsizetype> namesSeparators(const QString &line, qsizetype namesStart, qsizetype resultSep)
{
    return separatorsIn(line, namesStart + 1, resultSep - 1);
}

// How a result writes the name an item passed through, up to its marker, for the old name
// `name`: the old name, cut short as it is to leave room for the marker and the tag.
QString temporaryStem(const QString &name)
{
    QByteArray bytes = pathcodec::encode(name);
    const qsizetype room = NameMax - fso::detail::RenamingMarker.size() - TagLength;
    if (bytes.size() > room) {
        qsizetype keep = room;
        // Back to the first byte of a character (a continuation byte is 10xxxxxx).
        for (int back = 0; back < 3 && keep > 0 && (uchar(bytes[keep]) & 0xC0) == 0x80; ++back)
            --keep;
        bytes.truncate(keep);
    }
    return pathcodec::printable(pathcodec::decode(bytes));
}

// Where the result of a line begins (its separator), when the result names the name an item was
// left under while it was renamed: that name is made from the old name and comes after a text of
// the run that holds no separator; the old name and the result's name may hold separators of
// their own. The separators of the names that such a reading leaves go to `divisions`;
// `otherReadings` tells whether a result beginning further on reads so too (the first is taken).
// -1 when no reading of the line is so.
qsizetype temporaryResult(const QString &line, qsizetype namesStart, QList<qsizetype> &divisions, bool &otherReadings)
{
    const qsizetype marker = temporaryMarker(line);
    if (marker < 0)
        return -1;
    const QList<qsizetype> separators = separatorsIn(line, namesStart + 1, marker);
    std::map<qsizetype, QList<qsizetype>> readings;  // result's separator -> the names' ones
    for (const qsizetype sep : separators) {
        // (An old name longer than a name can be is none.)
        if (sep - namesStart > NameMax)
            break;
        const QString stem = temporaryStem(line.sliced(namesStart, sep - namesStart));
        const qsizetype start = marker - stem.size();
        if (start < 0 || QStringView(line).sliced(start, stem.size()) != stem)
            continue;
        // The result begins at the last separator that ends before the name: the run's text
        // before it holds none. The new name between holds one character at least.
        qsizetype resultSep = -1;
        for (const qsizetype at : separators)
            if (at + Separator.size() <= start)
                resultSep = at;
        if (resultSep >= sep + Separator.size() + 1)
            readings[resultSep].append(sep);
    }
    if (readings.empty())
        return -1;
    otherReadings = readings.size() > 1;
    divisions = readings.begin()->second;
    return readings.begin()->first;
}
} // namespace

const QString LogLine::Successful = QStringLiteral("Rename Successful");

bool LogLine::canEndLine(const QString &text)
{
    return folderEnd(text) >= 0;
}

LogLine LogLine::parse(const QString &line)
{
    const qsizetype folderSep = folderEnd(line);
    if (folderSep < 0)
        return fromTheLeft(line);
    const qsizetype namesStart = folderSep + Separator.size();
    // The result: "Rename Successful" when the line ends so; one that names where the item was
    // left, where the name it holds begins with the old name (separators and all); else the text
    // after the last separator (the run's texts hold none of their own).
    const QString successEnd = Separator + Successful;
    QList<qsizetype> between;
    bool otherResults = false;
    qsizetype resultSep = -1;
    if (line.endsWith(successEnd))
        resultSep = line.size() - successEnd.size();
    else
        resultSep = temporaryResult(line, namesStart, between, otherResults);
    if (resultSep < 0)
        resultSep = line.lastIndexOf(Separator);
    if (resultSep <= namesStart)
        return fromTheLeft(line);
    if (between.isEmpty())
        between = namesSeparators(line, namesStart, resultSep);
    if (between.isEmpty())
        return fromTheLeft(line);

    // The names' separator: the one that leaves the two names closest in length.
    qsizetype best = -1;
    qsizetype bestDiff = -1;
    for (const qsizetype sep : between) {
        const qsizetype oldLength = sep - namesStart;
        const qsizetype newLength = resultSep - (sep + Separator.size());
        const qsizetype diff = std::abs(oldLength - newLength);
        if (bestDiff < 0 || diff < bestDiff) {
            best = sep;
            bestDiff = diff;
        }
    }

    LogLine out;
    out.Fields[0] = line.left(folderSep);
    out.Fields[1] = line.mid(namesStart, best - namesStart);
    out.Fields[2] = line.mid(best + Separator.size(), resultSep - best - Separator.size());
    out.Fields[3] = line.mid(resultSep + Separator.size());
    out.FieldCount = 4;
    out.Uncertain = between.size() > 1 || otherResults;
    return out;
}

QStringList LogLine::joinPieces(const QStringList &pieces, QList<bool> *joinedAcross)
{
    QStringList lines;
    QList<bool> across;
    bool ended = false;  // whether the last line can end a line
    // A piece that no line of the run can be: not beginning with "/" and without a separator.
    const auto noLine = [](const QString &piece) { return !piece.startsWith(u'/') && !piece.contains(Separator); };
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString &piece = pieces[i];
        const bool afterRunLine = !lines.isEmpty() && lines.constLast().startsWith(u'/');
        if (afterRunLine && ended && noLine(piece)) {
            // After a whole line, pieces that are no line (empty, or text without a separator)
            // are part of a folder or a name whose CR LF comes right after text that reads as a
            // whole line: they join it with the piece that goes on with it, if one comes.
            qsizetype next = i;
            while (next < pieces.size() && noLine(pieces[next]))
                ++next;
            if (next == pieces.size()) {
                // (Text after the last line, not the run's: it keeps its lines.)
                for (; i < pieces.size(); ++i) {
                    lines.append(pieces[i]);
                    across.append(false);
                }
                break;
            }
            for (; i <= next; ++i)
                lines.last() += QStringLiteral("\r\n") + pieces[i];
            --i;
            if (pieces[next].startsWith(u'/')) {
                // That piece reads as a line of its own in another folder: the line's folder
                // goes on into it, and its end is looked for from there.
                const QString &joined = lines.constLast();
                ended = folderEnd(QStringView(joined).sliced(joined.size() - pieces[next].size())) >= 0;
                across.last() = true;
            }
            continue;
        }
        // (The rest of a name or a folder after its CR LF is followed by a separator, or by a
        // piece that begins with "/", as above.)
        if (afterRunLine && (!ended || (!piece.startsWith(u'/') && piece.contains(Separator)))) {
            // A line that could end stays so; one that could not may end now, by a folder's end
            // after its last "/" so far (the text before it was looked at already).
            const qsizetype from = ended ? 0 : lines.constLast().lastIndexOf(u'/');
            lines.last() += QStringLiteral("\r\n") + piece;
            ended = ended || folderEnd(QStringView(lines.constLast()).sliced(from)) >= 0;
        } else {
            lines.append(piece);
            across.append(false);
            ended = canEndLine(piece);
        }
    }
    if (joinedAcross)
        *joinedAcross = across;
    return lines;
}

} // namespace renamewin
