/*
 * Decodes text held in ID3v2 frames. resynchronise removes the 0x00 bytes inserted after each
 * 0xFF. decode picks one of four decoders from an encoding number. decodeFrameText and
 * decodeDescribedText read that number from the first content byte and check it against the tag
 * revision first. Content whose first byte names no encoding the revision knows is read as
 * ISO-8859-1, byte for byte. Both UTF-16 decoders pass their result through
 * LoneSurrogatesReplaced.
 */
#include "Id3Text.h"

#include "CodePoints.h"
#include "UTF8Decode.h"

#include <utility>

namespace metadata::id3text {

namespace {

// False when `i` is the last byte, since a mark needs two bytes.
bool isMark(const QByteArray &bytes, qsizetype i)
{
    if (i + 1 >= bytes.size())
        return false;
    const unsigned a = byteAt(bytes, i);
    const unsigned b = byteAt(bytes, i + 1);
    return (a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF);
}

} // namespace

QByteArray resynchronise(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    bool afterFF = false;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // afterFF follows the byte just read, whether or not it was kept. FF 00 E0 becomes FF E0,
        // and FF 00 00 becomes FF 00: the second 00 follows a 00 and is kept.
        if (!(afterFF && b == 0x00))
            out += c;
        afterFF = b == 0xFF;
    }
    return out;
}

QString decodeUtf16WithMarks(const QByteArray &bytes)
{
    // Looks for the first mark at every byte offset; the bytes before it are read as ISO-8859-1.
    qsizetype pos = 0;
    while (pos < bytes.size() && !isMark(bytes, pos))
        ++pos;
    QString out = QString::fromLatin1(bytes.left(pos));
    bool littleEndian = true;
    // `pos + 1 < size` drops an odd last byte.
    while (pos + 1 < bytes.size()) {
        if (isMark(bytes, pos)) {
            // FF FE selects little-endian and FE FF big-endian, from that mark onwards; FF FE 41
            // 00 gives "A".
            littleEndian = byteAt(bytes, pos) == 0xFF;
            pos += 2;
            continue;
        }
        const unsigned a = byteAt(bytes, pos);
        const unsigned b = byteAt(bytes, pos + 1);
        out.append(QChar(char16_t(littleEndian ? a | (b << 8) : (a << 8) | b)));
        pos += 2;
    }
    return chars::LoneSurrogatesReplaced(std::move(out));
}

QString decodeUtf16BigEndian(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size() / 2);
    for (qsizetype pos = 0; pos + 1 < bytes.size(); pos += 2)
        out.append(QChar(char16_t((byteAt(bytes, pos) << 8) | byteAt(bytes, pos + 1))));
    return chars::LoneSurrogatesReplaced(std::move(out));
}

bool hasEncodingByte(const QByteArray &content, int revision)
{
    if (content.isEmpty())
        return false;
    const unsigned e = byteAt(content, 0);
    // Revision 3 knows only 0 and 1, while revision 4 adds 2 and 3. A content byte of 03 under
    // revision 3 is therefore not dropped and is read as a character.
    return e == 0 || e == 1 || (revision >= 4 && (e == 2 || e == 3));
}

QString decode(const QByteArray &bytes, int encoding)
{
    switch (encoding) {
    case 1:
        return decodeUtf16WithMarks(bytes);
    case 2:
        return decodeUtf16BigEndian(bytes);
    case 3:
        return UTF8Decode(bytes);
    default:
        // Encoding 0, and any number outside 1 to 3, is read as ISO-8859-1.
        return QString::fromLatin1(bytes);
    }
}

QString decodeFrameText(const QByteArray &content, int revision)
{
    if (!hasEncodingByte(content, revision))
        return QString::fromLatin1(content);
    return decode(content.mid(1), int(byteAt(content, 0)));
}

DescribedText decodeDescribedText(const QByteArray &content, int revision)
{
    DescribedText result;
    if (!hasEncodingByte(content, revision)) {
        // No known encoding: the bytes stand for themselves after the language code.
        QString rest = QString::fromLatin1(content).mid(3);
        result.hasDescription = !rest.startsWith(QChar(0));
        result.text = cutAtNul(result.hasDescription ? rest : rest.mid(1));
        return result;
    }
    const int encoding = int(byteAt(content, 0));
    // Content of fewer than four bytes leaves `rest` empty, so both the description and the text
    // decode to nothing.
    const QByteArray rest = content.mid(4); // encoding byte and language code
    const bool wide = encoding == 1 || encoding == 2;
    qsizetype end = -1;
    if (wide) {
        // In UTF-16 only a 00 00 pair at an even offset ends the description; "A" in little-endian
        // is 41 00, and a plain byte search would stop inside it.
        for (qsizetype i = 0; i + 1 < rest.size(); i += 2)
            if (rest[i] == 0 && rest[i + 1] == 0) {
                end = i;
                break;
            }
    } else {
        end = rest.indexOf('\0');
    }
    const QByteArray description = end < 0 ? rest : rest.left(end);
    // With no terminator the whole rest is the description and the text is empty.
    const QByteArray text = end < 0 ? QByteArray() : rest.mid(end + (wide ? 2 : 1));
    // A description that decodes to nothing before its first NUL counts as none.
    result.hasDescription = !cutAtNul(decode(description, encoding)).isEmpty();
    result.text = cutAtNul(decode(text, encoding));
    return result;
}

} // namespace metadata::id3text
