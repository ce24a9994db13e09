#pragma once
// What the tests' mounted file systems share: an image file in a temporary folder, a folder to
// mount it on, the driver's tools run as processes, the check that the mount is there, and its
// removal at the end. Each kind (ExfatMount, FatMount) makes and mounts its own image.
#include "TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testfiles {

class ImageMount {
public:
    ImageMount(const ImageMount &) = delete;
    ImageMount &operator=(const ImageMount &) = delete;

    bool ok() const { return m_ok; }
    /** Why there is no mount, for the test's skip. */
    std::string why() const { return m_why.toStdString(); }
    /** The folder the file system is mounted on. */
    QString path() const { return m_path; }

protected:
    ImageMount() = default;
    ~ImageMount() { unmount(); }

    /** Unmounts the file system, where it was mounted (a kind that must let go of more after it
     *  calls this first). */
    void unmount()
    {
        if (!m_mounted)
            return;
        m_mounted = false;
        const QByteArray at = QFile::encodeName(m_path);
        // A test that failed may leave something open on it: then it goes once that is closed.
        if (::umount2(at.constData(), 0) != 0)
            ::umount2(at.constData(), MNT_DETACH);
    }

    /** The full path of the tool `name` in the system's folders, empty when it is not installed. */
    static QString systemTool(const char *name)
    {
        static const QStringList system = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                           QStringLiteral("/usr/bin"), QStringLiteral("/bin")};
        return QStandardPaths::findExecutable(QLatin1String(name), system);
    }

    /** Makes an empty image of `megabytes` and the folder to mount it on; returns the image's
     *  path, or an empty text with why() set. */
    QString makeImage(int megabytes, const QString &kind)
    {
        if (!m_dir.isValid()) {
            m_why = QStringLiteral("no temporary folder for the %1 image").arg(kind);
            return {};
        }
        const QString image = m_dir.path() + QStringLiteral("/card.img");
        m_path = m_dir.path() + QStringLiteral("/card");
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(megabytes) << 20)) {
            m_why = QStringLiteral("cannot make the %1 image").arg(kind);
            return {};
        }
        file.close();
        ::mkdir(QFile::encodeName(m_path).constData(), 0755);
        return image;
    }

    /** Notes that the driver was started; ok() once the folder is another device's (the driver
     *  is another process: the mount is there once it shows). */
    void mounted(const QString &kind)
    {
        m_mounted = true;
        struct stat folder, above;
        if (::stat(QFile::encodeName(m_path).constData(), &folder) != 0
            || ::stat(QFile::encodeName(m_dir.path()).constData(), &above) != 0 || folder.st_dev == above.st_dev) {
            m_why = QStringLiteral("the %1 image did not appear mounted").arg(kind);
            return;
        }
        m_ok = true;
    }

    static bool run(const QString &program, const QStringList &args, QString &out)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, args);
        const bool ended = process.waitForStarted(10000) && process.waitForFinished(30000);
        if (!ended) {
            process.kill();
            process.waitForFinished();
        }
        out = QString::fromLocal8Bit(process.readAll());
        return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString m_why;

private:
    TempDir m_dir;
    QString m_path;
    bool m_mounted = false;
    bool m_ok = false;
};

} // namespace testfiles
