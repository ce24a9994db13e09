#include "FsoTemporaryName.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <ctime>

namespace fso::detail {

namespace {

// Six letters or digits, different from call to call and from process to process.
QByteArray randomTag()
{
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<unsigned long long> calls{0};
    unsigned char bytes[6];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != ssize_t(sizeof bytes)) {
        // Before the system's random pool is ready: the time, the process and a count. (A name
        // that is taken all the same is passed for another.)
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const unsigned long long mix = (unsigned long long)now.tv_nsec * 0x9E3779B97F4A7C15ull
                                       ^ ((unsigned long long)::getpid() << 24) ^ calls.fetch_add(1);
        for (size_t i = 0; i < sizeof bytes; ++i)
            bytes[i] = (unsigned char)(mix >> (8 * i));
    }
    QByteArray tag(sizeof bytes, Qt::Uninitialized);
    for (size_t i = 0; i < sizeof bytes; ++i)
        tag[qsizetype(i)] = Alphabet[bytes[i] % (sizeof Alphabet - 1)];
    return tag;
}

// `name` + `marker` + six random letters or digits, `name` cut short to fit a name's 255 bytes.
QByteArray markedName(const QByteArray &name, QByteArrayView marker)
{
    const QByteArray tag = randomTag();
    constexpr qsizetype NameMax = 255;
    qsizetype keep = qMin(name.size(), NameMax - marker.size() - tag.size());
    if (keep < name.size()) {
        // Back to the first byte of a character (a continuation byte is 10xxxxxx).
        for (int back = 0; back < 3 && keep > 0 && (uchar(name[keep]) & 0xC0) == 0x80; ++back)
            --keep;
    }
    return name.left(keep) + marker.toByteArray() + tag;
}

} // namespace

QByteArray temporaryName(const QByteArray &name)
{
    return markedName(name, ".incomplete-copy-");
}

QByteArray renamingName(const QByteArray &name)
{
    return markedName(name, RenamingMarker);
}

QByteArray writtenMeanwhileName(const QByteArray &name)
{
    return markedName(name, ".written-meanwhile-");
}

QByteArray movingName(const QByteArray &name)
{
    return markedName(name, ".moving-");
}

} // namespace fso::detail
