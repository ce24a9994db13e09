/*
 * Serves picture and music data to the engine through readers that are created only when first
 * needed. beginRun and endRun both drop the readers and any pending music file, so each run starts
 * fresh. pictures() makes one clsEXIF per run, from the asset or from the given profile file, and
 * reuses it for every picture. setMusicFile only records the path. The first text or number asked
 * for reads it into a clsID3, and any exception there leaves no reader, so the properties come
 * back empty or 0.
 */
#include "MediaMetadataSource.h"

#include <utility>

namespace metadata {

// The default constructor reads value texts from the program asset; m_iniFile stays empty.
MediaMetadataSource::MediaMetadataSource() : m_useAsset(true) {}

MediaMetadataSource::MediaMetadataSource(QString exifIniFile)
    : m_iniFile(std::move(exifIniFile)), m_useAsset(false)
{
}

MediaMetadataSource::~MediaMetadataSource() = default;

void MediaMetadataSource::beginRun()
{
    m_exif.reset();
    m_id3.reset();
    m_musicFile.clear();
}

void MediaMetadataSource::endRun()
{
    // Ending a run frees the readers just as starting one does, so nothing is kept between runs.
    beginRun();
}

clsEXIF &MediaMetadataSource::pictures()
{
    // Created on the first picture of a run; later pictures reuse it with a new image file.
    if (!m_exif)
        m_exif = m_useAsset ? std::make_unique<clsEXIF>() : std::make_unique<clsEXIF>(m_iniFile);
    return *m_exif;
}

QStringList MediaMetadataSource::exifLines(const QString &fullPath)
{
    QStringList lines;
    try {
        clsEXIF &exif = pictures();
        exif.setImageFile(fullPath);
        exif.ListInfo(lines);
    } catch (...) {
        // Lines added before a failure are dropped, so a failure yields an empty list.
        lines.clear();
    }
    return lines;
}

void MediaMetadataSource::setMusicFile(const QString &fullPath)
{
    // The previous file's reader is dropped at once, so no property of the old file can be served
    // for the new one.
    m_id3.reset();
    m_musicFile = fullPath;
}

const clsID3 *MediaMetadataSource::music() const
{
    if (!m_musicFile.isEmpty()) {
        // The pending name is cleared before the read, so a file that fails is not read again for
        // each property; m_id3 then stays null.
        const QString file = std::exchange(m_musicFile, QString());
        try {
            m_id3 = std::make_unique<clsID3>();
            m_id3->setFileName(file);
        } catch (...) {
            m_id3.reset();
        }
    }
    return m_id3.get();
}

QString MediaMetadataSource::musicText(engine::Id3Field field) const
{
    const clsID3 *read = music();
    if (!read)
        return {};
    const clsID3 &t = *read;
    using F = engine::Id3Field;
    switch (field) {
    case F::Album: return t.Album();
    case F::Artist: return t.Artist();
    case F::Band: return t.Band();
    case F::Composer: return t.Composer();
    case F::Conductor: return t.Conductor();
    case F::Copyright: return t.Copyright();
    case F::Genre: return t.NamedGenre();
    case F::OriginalAlbum: return t.OriginalAlbum();
    case F::OriginalArtist: return t.OriginalArtist();
    case F::OriginalFileName: return t.OriginalFileName();
    case F::OriginalLyricist: return t.OriginalLyricist();
    case F::OriginalReleaseYear: return t.OriginalReleaseYear();
    case F::Publisher: return t.Publisher();
    case F::Title: return t.Title();
    case F::TrackNumber: return t.TrackNumber();
    case F::TracksTotal: return t.TracksTotal();
    case F::Year: return t.Year();
    // The numeric fields give no text; musicNumber serves them.
    case F::BitRate:
    case F::Length:
    case F::SamplingRateFrequency:
        break;
    }
    return {};
}

double MediaMetadataSource::musicNumber(engine::Id3Field field) const
{
    const clsID3 *read = music();
    if (!read)
        return 0;
    switch (field) {
    case engine::Id3Field::BitRate: return read->BitRate();
    case engine::Id3Field::Length: return read->length();
    case engine::Id3Field::SamplingRateFrequency: return read->SamplingRateFrequency();
    // Text fields give 0 here.
    default: return 0;
    }
}

} // namespace metadata
