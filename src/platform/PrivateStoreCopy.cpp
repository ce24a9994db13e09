#include "PrivateStoreCopy.h"

#include "Fso.h"
#include "PathCodec.h"
#include "QtOpenablePath.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace storecopy {

std::unique_ptr<QTemporaryDir> makePrivateFolder(const QString &storeFile)
{
    // The store's own name says whose copy it is, when it is plain text.
    QString name = fso::ItemName(storeFile);
    if (name.isEmpty() || pathcodec::hasRawBytes(name))
        name = QStringLiteral("store");
    // The temporary folder as the toolkit names it: empty when $TMPDIR names no folder, and then
    // not used; nor is the top of the file system ($TMPDIR "/"), where root could make the copy.
    const QString temporary = QDir::tempPath();
    if (!temporary.isEmpty() && temporary != QLatin1String("/") && QFileInfo(temporary).isDir()) {
        auto folder = std::make_unique<QTemporaryDir>(temporary + QStringLiteral("/vexlo-private-") + name
                                                      + QStringLiteral("-XXXXXX"));
        if (folder->isValid())
            return folder;
    }
    // Beside the store's file, through a name the toolkit can open when the folder's is not UTF-8.
    const QString beside = fso::ParentOf(QtOpenablePath(storeFile));
    if (!QFileInfo(beside).isDir())
        return nullptr;
    auto folder = std::make_unique<QTemporaryDir>(beside + QStringLiteral("/.") + name
                                                  + QStringLiteral(".vexlo-private-XXXXXX"));
    return folder->isValid() ? std::move(folder) : nullptr;
}

QString nowhereFolder()
{
    static QAtomicInteger<quint64> made;
    return QStringLiteral("/dev/null/vexlo-store-%1").arg(made.fetchAndAddRelaxed(1));
}

bool writeCopy(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush();
}

bool readCopy(const QString &path, QByteArray &bytes)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    bytes = in.readAll();
    return in.error() == QFileDevice::NoError;
}

vb::Status noCopy()
{
    return vb::Status::fail(vb::PathFileAccessError,
                            QStringLiteral("Path/File access error (no temporary copy could be written)"));
}

} // namespace storecopy
