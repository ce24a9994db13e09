#pragma once
#include "ByteSource.h"

#include <QString>

namespace metadata {

/** A byte source over a file opened read-only for the lifetime of the object. Each read is one
 *  positioned read of the descriptor (a few when the system returns less). */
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

private:
    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
};

} // namespace metadata
