#pragma once
// A real FAT file system for a test, as older and smaller memory cards have it: an image in a
// temporary folder made by mkfs.vfat and mounted writable with the FUSE driver fusefat (the
// kernel of a test machine may have no vfat driver). Like exFAT it does not tell case apart and
// holds no owners, modes or symbolic links; unlike exfat-fuse it answers a rename that would
// replace with EEXIST, as the kernel's drivers do. Needs root and /dev/fuse and the tools
// (mkfs.vfat, fusefat); where one is missing, ok() is false and why() says which, for the skip.
#include "TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testfiles {

class FatMount {
public:
    explicit FatMount(int megabytes = 32)
    {
        if (::geteuid() != 0) {
            m_why = QStringLiteral("needs root to mount a FAT image");
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            m_why = QStringLiteral("no usable /dev/fuse for the FAT driver");
            return;
        }
        const QStringList system = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"),
                                    QStringLiteral("/bin")};
        const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"), system);
        const QString driver = QStandardPaths::findExecutable(QStringLiteral("fusefat"), system);
        if (mkfs.isEmpty() || driver.isEmpty()) {
            m_why = QStringLiteral("mkfs.vfat or fusefat is not installed (packages dosfstools, fusefat)");
            return;
        }
        if (!m_dir.isValid()) {
            m_why = QStringLiteral("no temporary folder for the FAT image");
            return;
        }
        const QString image = m_dir.path() + QStringLiteral("/card.img");
        m_path = m_dir.path() + QStringLiteral("/card");
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(megabytes) << 20)) {
            m_why = QStringLiteral("cannot make the FAT image");
            return;
        }
        file.close();
        ::mkdir(QFile::encodeName(m_path).constData(), 0755);
        QString out;
        if (!run(mkfs, {image}, out)) {
            m_why = QStringLiteral("mkfs.vfat failed: ") + out;
            return;
        }
        if (!run(driver, {QStringLiteral("-o"), QStringLiteral("rw+"), image, m_path}, out)) {
            m_why = QStringLiteral("fusefat failed: ") + out;
            return;
        }
        m_mounted = true;
        struct stat folder, above;
        if (::stat(QFile::encodeName(m_path).constData(), &folder) != 0
            || ::stat(QFile::encodeName(m_dir.path()).constData(), &above) != 0 || folder.st_dev == above.st_dev) {
            m_why = QStringLiteral("the FAT image did not appear mounted");
            return;
        }
        m_ok = true;
    }

    ~FatMount()
    {
        if (m_mounted) {
            const QByteArray at = QFile::encodeName(m_path);
            if (::umount2(at.constData(), 0) != 0)
                ::umount2(at.constData(), MNT_DETACH);
        }
    }
    FatMount(const FatMount &) = delete;
    FatMount &operator=(const FatMount &) = delete;

    bool ok() const { return m_ok; }
    std::string why() const { return m_why.toStdString(); }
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
    QString m_why;
    bool m_mounted = false;
    bool m_ok = false;
};

} // namespace testfiles
