#pragma once
// A real exFAT file system for a test, as memory cards and shared data partitions have it: an
// image in a temporary folder, attached to a loop device and mounted with the FUSE driver. Such a
// file system does not tell case apart in names and holds no owners or modes: every item has the
// owner and bits the mount options give. Needs root, /dev/fuse, a loop device and the tools
// (mkfs.exfat, losetup, mount.exfat-fuse); where one is missing, ok() is false and why() says
// which, for the test's skip.
#include "ImageMount.h"

#include <QString>
#include <QStringList>

#include <unistd.h>

namespace testfiles {

class ExfatMount : public ImageMount {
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
        QString tools[3];
        const char *names[3] = {"mkfs.exfat", "losetup", "mount.exfat-fuse"};
        for (int i = 0; i < 3; ++i) {
            tools[i] = systemTool(names[i]);
            if (tools[i].isEmpty()) {
                m_why = QStringLiteral("%1 is not installed (packages exfatprogs, exfat-fuse, mount)")
                            .arg(QLatin1String(names[i]));
                return;
            }
        }
        const QString image = makeImage(megabytes, QStringLiteral("exFAT"));
        if (image.isEmpty())
            return;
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
        args << m_loop << path();
        if (!run(tools[2], args, out)) {
            m_why = QStringLiteral("mount.exfat-fuse failed: ") + out;
            return;
        }
        mounted(QStringLiteral("exFAT"));
    }

    ~ExfatMount()
    {
        unmount();
        if (!m_loop.isEmpty()) {
            QString out;
            // The driver lets go of the device as it ends: a few tries before it detaches itself
            // once free (losetup -d on a busy device marks it so).
            for (int i = 0; i < 50 && !run(m_losetup, {QStringLiteral("-d"), m_loop}, out); ++i)
                ::usleep(100 * 1000);
        }
    }

private:
    QString m_loop;
    QString m_losetup;
};

} // namespace testfiles
