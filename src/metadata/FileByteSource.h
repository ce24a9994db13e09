#pragma once
#include "ByteSource.h"

#include <QString>

namespace metadata {

/** A byte source over a file opened read-only for the lifetime of the object. A short read is
 *  served from the last block of `BlockSize` bytes read around it (one block holds a small
 *  file, or a tag's header and the tag after it), so the readers' many small reads at the head
 *  and the end of a file cost a read of the file each; a longer one is read as it is. */
class FileByteSource : public ByteSource {
public:
    explicit FileByteSource(const QString &path);
    ~FileByteSource() override;
    FileByteSource(const FileByteSource &) = delete;
    FileByteSource &operator=(const FileByteSource &) = delete;

    /** Opens the file; false when it is missing, a folder or unreadable. */
    bool open();

    qint64 size() const override;
    QByteArray read(qint64 position, qint64 length) override;

    /** The size of the block a short read is served from. */
    static constexpr qint64 BlockSize = 4096;

private:
    QByteArray readAt(qint64 position, qint64 length) const;

    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
    QByteArray m_block;
    qint64 m_blockStart = 0;
};

} // namespace metadata
