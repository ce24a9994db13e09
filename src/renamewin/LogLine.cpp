#include "LogLine.h"

#include <QList>
#include <cstdlib>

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
    // The result: "Rename Successful" when the line ends so, else the text after the last
    // separator (the run's failure texts hold none).
    const QString successEnd = Separator + Successful;
    const qsizetype resultSep = line.endsWith(successEnd) ? line.size() - successEnd.size() : line.lastIndexOf(Separator);
    if (resultSep <= namesStart)
        return fromTheLeft(line);
    const QList<qsizetype> between = separatorsIn(line, namesStart + 1, resultSep - 1);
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
    out.Uncertain = between.size() > 1;
    return out;
}

QStringList LogLine::joinPieces(const QStringList &pieces)
{
    QStringList lines;
    bool ended = false;  // whether the last line can end a line
    for (const QString &piece : pieces) {
        // (The rest of a name or a folder after its CR LF is followed by a separator at least:
        // a piece without one after a whole line is a line of its own, of whatever shape.)
        if (!lines.isEmpty() && lines.constLast().startsWith(u'/')
            && (!ended || (!piece.startsWith(u'/') && piece.contains(Separator)))) {
            // A line that could end stays so; one that could not may end now, by a folder's end
            // after its last "/" so far (the text before it was looked at already).
            const qsizetype from = ended ? 0 : lines.constLast().lastIndexOf(u'/');
            lines.last() += QStringLiteral("\r\n") + piece;
            ended = ended || folderEnd(QStringView(lines.constLast()).sliced(from)) >= 0;
        } else {
            lines.append(piece);
            ended = canEndLine(piece);
        }
    }
    return lines;
}

} // namespace renamewin
