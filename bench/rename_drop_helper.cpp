// The helper of rename_drop.sh, folder_follow.sh and token_runs.sh:
//   rename_drop_helper rnp FILE PREFIX [SUFFIX [PAD]]
//                                          writes a rename-drop file that adds PREFIX before each
//                                          base name and SUFFIX after it (an empty one is not
//                                          checked); PAD is the width the counters are padded to
//   rename_drop_helper make COUNT         creates COUNT empty files "000000.t"... in the working folder
//   rename_drop_helper make-dated COUNT   the same, their modification times 3 h 17 min apart from
//                                          2015-01-01 00:00 UTC on (37 years for 100,000 files)
//   rename_drop_helper make-jpeg COUNT    creates "000000.jpg"...: a JPEG start, an APP1 segment with
//                                          an EXIF block (IFD0: Make, DateTime, the Exif IFD with
//                                          DateTimeOriginal; the times 3 h 17 min apart from
//                                          2015:01:01 00:00:00 on) and the end marker
//   rename_drop_helper make-mp3 COUNT     creates "000000.mp3"...: an ID3v2.3 tag with TIT2
//                                          "Title<n>" and TPE1 "Artist<n mod 50>" in Latin-1,
//                                          then one MPEG-1 Layer III frame (128 kbit/s, 44.1 kHz)
//   rename_drop_helper loop PREFIX NAME... renames each NAME to PREFIX + NAME with rename(2): the
//                                          floor any renamer is measured against
#include "RenameDropFile.h"
#include "RenameSettings.h"
#include "RenameWindowState.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int usage()
{
    std::fputs("usage: rename_drop_helper rnp FILE PREFIX [SUFFIX [PAD]] | make COUNT | make-dated COUNT |"
               " make-jpeg COUNT | make-mp3 COUNT | loop PREFIX NAME...\n",
               stderr);
    return 64;
}

int writeRnp(const char *path, const char *prefix, const char *suffix, const char *pad)
{
    engine::RenameSettings settings;
    QStringList checked;
    if (*prefix) {
        checked.append(QStringLiteral("Prefix"));
        settings.PrefixSource = QString::fromLocal8Bit(prefix);
    }
    if (suffix && *suffix) {
        checked.append(QStringLiteral("Suffix"));
        settings.SuffixSource = QString::fromLocal8Bit(suffix);
    }
    if (pad) {
        settings.PrefixCounter.CounterPadWidth = QString::fromLocal8Bit(pad);
        settings.SuffixCounter.CounterPadWidth = QString::fromLocal8Bit(pad);
    }
    settings.checkOnly(checked);
    const vb::Status st = settingsfiles::WriteRenameDropFile(QString::fromLocal8Bit(path), settings,
                                                            settingsfiles::RenameWindowState());
    if (!st) {
        std::fprintf(stderr, "%s\n", st.description.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

// The moment of file `i` of a dated set, in seconds after 2015-01-01 00:00 (UTC, or a wall clock).
constexpr std::int64_t DatedStart = 1420070400;
constexpr std::int64_t DatedStep = 3 * 3600 + 17 * 60;

// The civil date and time of a count of seconds since 1970-01-01 (no zone).
void civil(std::int64_t secs, int &y, unsigned &m, unsigned &d, int &hh, int &mm, int &ss)
{
    std::int64_t days = secs / 86400;
    std::int64_t rest = secs % 86400;
    hh = int(rest / 3600);
    mm = int(rest / 60 % 60);
    ss = int(rest % 60);
    days += 719468;
    const std::int64_t era = days / 146097;
    const unsigned doe = unsigned(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = int(std::int64_t(yoe) + era * 400 + (m <= 2));
}

struct Writer {
    std::string bytes;
    void u8(unsigned v) { bytes.push_back(char(v & 0xFF)); }
    void le16(unsigned v) { u8(v); u8(v >> 8); }
    void le32(std::uint32_t v) { le16(v & 0xFFFF); le16(v >> 16); }
    void be16(unsigned v) { u8(v >> 8); u8(v); }
    void be32(std::uint32_t v) { be16(v >> 16); be16(v & 0xFFFF); }
    void text(const std::string &s) { bytes += s; }
};

// A JPEG of an EXIF block only (no picture data): what a renamer reads of a picture.
std::string jpegBytes(long i)
{
    int y, hh, mm, ss;
    unsigned mo, d;
    civil(DatedStart + i * DatedStep, y, mo, d, hh, mm, ss);
    char date[20];
    std::snprintf(date, sizeof date, "%04d:%02u:%02u %02d:%02d:%02d", y, mo, d, hh, mm, ss);
    const std::string make("Bench");  // 6 bytes with its end: stored outside the entry

    // The TIFF block, little-endian; offsets count from its start.
    Writer t;
    t.text("II");
    t.le16(42);
    t.le32(8);
    const std::uint32_t ifd0 = 8, ifd0Size = 2 + 3 * 12 + 4;
    const std::uint32_t makeAt = ifd0 + ifd0Size, dateAt = makeAt + 6, exifIfd = dateAt + 20;
    const std::uint32_t exifIfdSize = 2 + 12 + 4, originalAt = exifIfd + exifIfdSize;
    t.le16(3);
    t.le16(0x010F); t.le16(2); t.le32(6); t.le32(makeAt);
    t.le16(0x0132); t.le16(2); t.le32(20); t.le32(dateAt);
    t.le16(0x8769); t.le16(4); t.le32(1); t.le32(exifIfd);
    t.le32(0);
    t.text(make); t.u8(0);
    t.text(date); t.u8(0);
    t.le16(1);
    t.le16(0x9003); t.le16(2); t.le32(20); t.le32(originalAt);
    t.le32(0);
    t.text(date); t.u8(0);

    Writer j;
    j.be16(0xFFD8);
    j.be16(0xFFE1);
    j.be16(unsigned(2 + 6 + t.bytes.size()));
    j.text(std::string("Exif\0\0", 6));
    j.text(t.bytes);
    j.be16(0xFFD9);
    return j.bytes;
}

// An MP3 of an ID3v2.3 tag (title and artist) and one silent MPEG frame.
std::string mp3Bytes(long i)
{
    const auto frame = [](Writer &w, const char *id, const std::string &value) {
        w.text(id);
        w.be32(std::uint32_t(1 + value.size()));
        w.be16(0);
        w.u8(0);  // ISO-8859-1
        w.text(value);
    };
    Writer frames;
    frame(frames, "TIT2", "Title" + std::to_string(i));
    frame(frames, "TPE1", "Artist" + std::to_string(i % 50));
    const std::uint32_t size = std::uint32_t(frames.bytes.size());
    Writer m;
    m.text("ID3");
    m.u8(3);
    m.u8(0);
    m.u8(0);
    for (int shift = 21; shift >= 0; shift -= 7)
        m.u8((size >> shift) & 0x7F);
    m.text(frames.bytes);
    // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, no padding: 417 bytes with its header.
    m.be32(0xFFFB9000);
    m.bytes.append(417 - 4, '\0');
    return m.bytes;
}

enum class Kind { Empty, Dated, Jpeg, Mp3 };

int makeFiles(long count, Kind kind)
{
    const char *ext = kind == Kind::Jpeg ? "jpg" : kind == Kind::Mp3 ? "mp3" : "t";
    char name[32];
    for (long i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "%06ld.%s", i, ext);
        const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) {
            std::perror(name);
            return 1;
        }
        std::string bytes;
        if (kind == Kind::Jpeg)
            bytes = jpegBytes(i);
        else if (kind == Kind::Mp3)
            bytes = mp3Bytes(i);
        bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
        if (ok && kind == Kind::Dated) {
            const struct timespec times[2] = {{DatedStart + i * DatedStep, 0}, {DatedStart + i * DatedStep, 0}};
            ok = ::futimens(fd, times) == 0;
        }
        if (!ok) {
            std::perror(name);
            ::close(fd);
            return 1;
        }
        ::close(fd);
    }
    return 0;
}

int renameLoop(const char *prefix, int count, char **names)
{
    std::string target;
    for (int i = 0; i < count; ++i) {
        target.assign(prefix).append(names[i]);
        if (std::rename(names[i], target.c_str()) != 0) {
            std::perror(names[i]);
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && argc <= 6 && std::strcmp(argv[1], "rnp") == 0)
        return writeRnp(argv[2], argv[3], argc > 4 ? argv[4] : nullptr, argc > 5 ? argv[5] : nullptr);
    if (argc == 3) {
        const long count = std::strtol(argv[2], nullptr, 10);
        if (std::strcmp(argv[1], "make") == 0)
            return makeFiles(count, Kind::Empty);
        if (std::strcmp(argv[1], "make-dated") == 0)
            return makeFiles(count, Kind::Dated);
        if (std::strcmp(argv[1], "make-jpeg") == 0)
            return makeFiles(count, Kind::Jpeg);
        if (std::strcmp(argv[1], "make-mp3") == 0)
            return makeFiles(count, Kind::Mp3);
    }
    if (argc >= 3 && std::strcmp(argv[1], "loop") == 0)
        return renameLoop(argv[2], argc - 3, argv + 3);
    return usage();
}
