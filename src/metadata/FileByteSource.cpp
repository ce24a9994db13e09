#include "FileByteSource.h"

#include "PathCodec.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace metadata {

FileByteSource::FileByteSource(const QString &path) : m_path(path) {}

FileByteSource::~FileByteSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileByteSource::open()
{
    if (m_fd >= 0)
        return true;
    // Opened by the name's own bytes, so that a name that is not UTF-8 reads its own file.
    const int fd = ::open(pathcodec::encode(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_size = qint64(st.st_size);
    return true;
}

qint64 FileByteSource::size() const
{
    return m_size;
}

QByteArray FileByteSource::read(qint64 position, qint64 length)
{
    const qint64 n = clampLength(m_size, position, length);
    if (n <= 0 || m_fd < 0)
        return {};
    if (n > BlockSize)
        return readAt(position, n);
    if (m_block.isNull() || position < m_blockStart || position + n > m_blockStart + m_block.size()) {
        // The block ends at the end of the file when the read lies near it.
        m_blockStart = qMin(position, qMax<qint64>(0, m_size - BlockSize));
        m_block = readAt(m_blockStart, qMin(BlockSize, m_size - m_blockStart));
    }
    // A file that shrank since it was opened gives what it still holds.
    return m_block.mid(qsizetype(position - m_blockStart), qsizetype(n));
}

QByteArray FileByteSource::readAt(qint64 position, qint64 length) const
{
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        const ssize_t got = ::pread(m_fd, bytes.data() + done, size_t(length - done), off_t(position + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    // A file that shrank since it was opened gives what it still holds; a failed read nothing.
    bytes.truncate(qsizetype(done));
    return bytes;
}

} // namespace metadata
