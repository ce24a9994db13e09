#pragma once
// How a memory card's driver answers a rename without replacing, for the tests of renames on a card:
// the mount the tests have (exfat-fuse, see ExfatMount.h) answers as it does, and a stand-in in the
// move's table of system calls (FsoCalls.h) answers on that mount as the kernel's own exfat and vfat
// drivers, which desktops mount cards with, do.
#include "FsoCalls.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <ostream>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace carddriver {

/** The file system's answer to a rename without replacing (RENAME_NOREPLACE) whose new name
 *  finds an entry: exfat-fuse, as mounted by ExfatMount, has no such rename and answers EINVAL;
 *  the kernel's exfat and vfat drivers, as desktops mount cards, answer EEXIST, whether the
 *  entry found is another item or the item itself under another spelling. */
enum class Driver { Fuse, Kernel };

inline const char *driverName(Driver driver)
{
    return driver == Driver::Fuse ? "exfat-fuse" : "as the kernel's exfat and vfat drivers answer";
}

/** For GoogleTest's names of parameters. */
inline void PrintTo(Driver driver, std::ostream *out)
{
    *out << driverName(driver);
}

/** Whether the folder `dir` (AT_FDCWD: of the path `name`) lists an entry that is `name`'s
 *  last component under any spelling of case. Asked of the folder's listing, as the driver
 *  looks names up: a FUSE driver's kernel side may still answer a look-up of one spelling
 *  from what it knew before a rename of another. */
inline bool listsAnySpelling(int dir, const char *name)
{
    QByteArray folder = ".", last = name;
    if (const qsizetype slash = last.lastIndexOf('/'); slash >= 0) {
        folder = slash == 0 ? QByteArray("/") : last.left(slash);
        last = last.mid(slash + 1);
    }
    const int fd = ::openat(dir, folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *listing = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!listing) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    const QString wanted = QString::fromUtf8(last).toCaseFolded();
    bool found = false;
    while (const dirent *entry = ::readdir(listing))
        found = found || QString::fromUtf8(entry->d_name).toCaseFolded() == wanted;
    ::closedir(listing);
    return found;
}

/** A rename as the kernel's exfat and vfat drivers make it on a mount of exfat-fuse: without
 *  replacing, it is refused with EEXIST where the new name finds an entry under any spelling. */
inline int kernelRename(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    if (flags & RENAME_NOREPLACE) {
        if (listsAnySpelling(toDir, to)) {
            errno = EEXIST;
            return -1;
        }
        flags &= ~unsigned(RENAME_NOREPLACE);
    }
    return ::renameat2(fromDir, from, toDir, to, flags);
}

/** While it lives, renames made through the move's table of system calls answer as `driver`
 *  does, on a mount of exfat-fuse: for the kernel's drivers, a rename without replacing is
 *  refused with EEXIST where the new name finds an entry and made as a plain rename otherwise. */
class AnsweringAs {
public:
    explicit AnsweringAs(Driver driver)
    {
        fso::SystemCalls calls = fso::systemCalls();
        if (driver == Driver::Kernel)
            calls.renameat2 = kernelRename;
        m_saved = fso::setSystemCalls(calls);
    }
    ~AnsweringAs() { fso::setSystemCalls(m_saved); }
    AnsweringAs(const AnsweringAs &) = delete;
    AnsweringAs &operator=(const AnsweringAs &) = delete;

private:
    fso::SystemCalls m_saved;
};

} // namespace carddriver
