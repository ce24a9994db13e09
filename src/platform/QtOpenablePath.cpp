#include "QtOpenablePath.h"

#include "FileIdentity.h"
#include "PathCodec.h"

#include <QHash>
#include <QMutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString QtOpenablePath(const QString &path)
{
    const qsizetype end = path.lastIndexOf(u'/');
    if (!pathcodec::hasRawBytes(path) || end <= 0 || pathcodec::hasRawBytes(QStringView(path).mid(end)))
        return path;
    // The file's folder is opened once by its bytes and kept open; the file's own name, plain
    // text, is reached through the descriptor's name. Only a folder that is there is opened:
    // asking for a name reads nothing and so makes nothing.
    static QMutex mutex;
    static QHash<QByteArray, int> opened;
    const QMutexLocker lock(&mutex);
    const QString folder = path.left(end);
    const QByteArray bytes = pathcodec::encode(folder);
    int fd = opened.value(bytes, -1);
    struct stat held, named;
    if (fd >= 0 && (::fstat(fd, &held) != 0 || ::stat(bytes.constData(), &named) != 0
                    || !fileidentity::sameFile(held, named))) {
        // The folder of that name was replaced since: the new one is opened.
        ::close(fd);
        opened.remove(bytes);
        fd = -1;
    }
    if (fd < 0) {
        fd = ::open(bytes.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return path;
        opened.insert(bytes, fd);
    }
    const QString name = QStringLiteral("/proc/self/fd/%1").arg(fd);
    if (::access(name.toLatin1().constData(), F_OK) != 0)
        return path;
    return name + path.mid(end);
}
