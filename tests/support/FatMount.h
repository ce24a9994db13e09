#pragma once
// A real FAT file system for a test, as older and smaller memory cards have it: an image in a
// temporary folder made by mkfs.vfat and mounted writable with the FUSE driver fusefat (the
// kernel of a test machine may have no vfat driver). Like exFAT it does not tell case apart and
// holds no owners, modes or symbolic links; unlike exfat-fuse it answers a rename that would
// replace with EEXIST, as the kernel's drivers do. Needs root and /dev/fuse and the tools
// (mkfs.vfat, fusefat); where one is missing, ok() is false and why() says which, for the skip.
#include "ImageMount.h"

#include <QString>

#include <unistd.h>

namespace testfiles {

class FatMount : public ImageMount {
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
        const QString mkfs = systemTool("mkfs.vfat");
        const QString driver = systemTool("fusefat");
        if (mkfs.isEmpty() || driver.isEmpty()) {
            m_why = QStringLiteral("mkfs.vfat or fusefat is not installed (packages dosfstools, fusefat)");
            return;
        }
        const QString image = makeImage(megabytes, QStringLiteral("FAT"));
        if (image.isEmpty())
            return;
        QString out;
        if (!run(mkfs, {image}, out)) {
            m_why = QStringLiteral("mkfs.vfat failed: ") + out;
            return;
        }
        if (!run(driver, {QStringLiteral("-o"), QStringLiteral("rw+"), image, path()}, out)) {
            m_why = QStringLiteral("fusefat failed: ") + out;
            return;
        }
        mounted(QStringLiteral("FAT"));
    }
};

} // namespace testfiles
