#pragma once
// A real exFAT file system for a test, as memory cards and shared data partitions have it: an
// image in a temporary folder, attached to a loop device and mounted with the FUSE driver. Such a
// file system does not tell case apart in names and holds no owners or modes: every item has the
// owner and bits the mount options give. Needs root, /dev/fuse, a loop device and the tools
// (mkfs.exfat, losetup, mount.exfat-fuse); where one is missing, ok() is false and why() says
// which, for the test's skip.
#include "TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testfiles {

class ExfatMount {
public:
    /** Makes and mounts a fresh exFAT file system of `megabytes`, with the driver's `options`
     *  ("uid=12345,gid=12345,umask=000"; empty for its defaults). */
    explicit ExfatMount(const QString &options = {}, int megabytes = 32)
    {
        if (::geteuid() != 0) {
            m_why = QStringLiteral("needs root to attach a loop device and mount an exFAT image");
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            m_why = QStringLiteral("no usable /dev/fuse for the exFAT driver");
            return;
        }
        if (::access("/dev/loop-control", R_OK | W_OK) != 0) {
            m_why = QStringLiteral("no loop devices (/dev/loop-control) to attach the exFAT image to");
            return;
        }
        const QStringList system = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"),
                                    QStringLiteral("/bin")};
        QString tools[3];
        const char *names[3] = {"mkfs.exfat", "losetup", "mount.exfat-fuse"};
        for (int i = 0; i < 3; ++i) {
            tools[i] = QStandardPaths::findExecutable(QLatin1String(names[i]), system);
            if (tools[i].isEmpty()) {
                m_why = QStringLiteral("%1 is not installed (packages exfatprogs, exfat-fuse, mount)")
                            .arg(QLatin1String(names[i]));
                return;
            }
        }
        if (!m_dir.isValid()) {
            m_why = QStringLiteral("no temporary folder for the exFAT image");
            return;
        }
        const QString image = m_dir.path() + QStringLiteral("/card.img");
        m_path = m_dir.path() + QStringLiteral("/card");
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(megabytes) << 20)) {
            m_why = QStringLiteral("cannot make the exFAT image");
            return;
        }
        file.close();
        ::mkdir(QFile::encodeName(m_path).constData(), 0755);
        QString out;
        if (!run(tools[0], {image}, out)) {
            m_why = QStringLiteral("mkfs.exfat failed: ") + out;
            return;
        }
        if (!run(tools[1], {QStringLiteral("-f"), QStringLiteral("--show"), image}, out)) {
            m_why = QStringLiteral("no loop device could be attached: ") + out;
            return;
        }
        m_loop = out.trimmed();
        m_losetup = tools[1];
        QStringList args;
        if (!options.isEmpty())
            args << QStringLiteral("-o") << options;
        args << m_loop << m_path;
        if (!run(tools[2], args, out)) {
            m_why = QStringLiteral("mount.exfat-fuse failed: ") + out;
            return;
        }
        m_mounted = true;
        // The driver is another process: the mount is there once the folder is another device's.
        struct stat folder, above;
        if (::stat(QFile::encodeName(m_path).constData(), &folder) != 0
            || ::stat(QFile::encodeName(m_dir.path()).constData(), &above) != 0 || folder.st_dev == above.st_dev) {
            m_why = QStringLiteral("the exFAT image did not appear mounted");
            return;
        }
        m_ok = true;
    }

    ~ExfatMount()
    {
        if (m_mounted) {
            const QByteArray at = QFile::encodeName(m_path);
            // A test that failed may leave something open on it: then it goes once that is closed.
            if (::umount2(at.constData(), 0) != 0)
                ::umount2(at.constData(), MNT_DETACH);
        }
        if (!m_loop.isEmpty()) {
            QString out;
            // The driver lets go of the device as it ends: a few tries before it detaches itself
            // once free (losetup -d on a busy device marks it so).
            for (int i = 0; i < 50 && !run(m_losetup, {QStringLiteral("-d"), m_loop}, out); ++i)
                ::usleep(100 * 1000);
        }
    }
    ExfatMount(const ExfatMount &) = delete;
    ExfatMount &operator=(const ExfatMount &) = delete;

    bool ok() const { return m_ok; }
    /** Why there is no mount, for the test's skip. */
    std::string why() const { return m_why.toStdString(); }
    /** The folder the file system is mounted on. */
    QString path() const { return m_path; }

private:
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

    TempDir m_dir;
    QString m_path;
    QString m_loop;
    QString m_losetup;
    QString m_why;
    bool m_mounted = false;
    bool m_ok = false;
};

} // namespace testfiles
