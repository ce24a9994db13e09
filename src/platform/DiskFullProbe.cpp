/*
 * Writes a zero-filled file named "probe" in the folder until all its bytes are out, then closes
 * and removes it. The first failure is turned into the program's status through systemFailure.
 */
#include "DiskFullProbe.h"

#include "AtomicFile.h"
#include "PathCodec.h"
#include "PrivateStoreCopy.h"
#include "TextFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace diskprobe {

vb::Status whyNotWritten(const QString &folder, qint64 size)
{
    const QByteArray probe = pathcodec::encode(folder + QStringLiteral("/probe"));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return textfile::systemFailure(errno);
    // The size is kept between 4096 bytes and the program's largest file: a size of 100 writes
    // 4096.
    const QByteArray bytes(qBound<qint64>(4096, size, textfile::MaxProgramFileBytes), '\0');
    int err = 0;
    for (qsizetype done = 0; done < bytes.size() && err == 0;) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n == 0 || errno != EINTR)
            err = n == 0 ? ENOSPC : errno;
    }
    ::close(fd);
    ::unlink(probe.constData());
    return err == 0 ? storecopy::noCopy() : textfile::systemFailure(err);
}

} // namespace diskprobe
