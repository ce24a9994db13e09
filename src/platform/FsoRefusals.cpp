#include "FsoRefusals.h"

#include "Fso.h"
#include "FsoCaseFolding.h"
#include "FolderWalk.h"
#include "FsoCopy.h"
#include "PathCodec.h"

#include <QList>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace fso::detail {

namespace {

// The types statfs() gives the file systems that keep names as Windows does, and FUSE's (whose
// driver may be one of them: exfat-fuse, ntfs-3g).
constexpr unsigned long WindowsNameTypes[] = {
    0x4d44,      // FAT (msdos, vfat)
    0x2011BAB0,  // exFAT
    0x5346544e,  // NTFS
    0x7366746e,  // NTFS (ntfs3)
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x65735546,  // FUSE
};

// How a message names a character a name may not hold.
QString shownCharacter(char c)
{
    switch (c) {
    case '\n': return QStringLiteral("a line feed");
    case '\r': return QStringLiteral("a carriage return");
    case '\t': return QStringLiteral("a tab");
    case '"': return QStringLiteral("'\"'");
    default: break;
    }
    if (static_cast<unsigned char>(c) < 0x20)
        return QStringLiteral("a control character");
    return u'"' + QChar::fromLatin1(c) + u'"';
}

bool unholdable(char c)
{
    return static_cast<unsigned char>(c) < 0x20 || (c != 0 && std::strchr("\":*<>?\\|", c) != nullptr);
}

// "A", "A or B", "A, B or C".
QString either(const QStringList &items)
{
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + items.back();
}

// The answers of the drivers to a name their file system cannot hold: ENOENT (exfat-fuse), EINVAL
// (the kernel's exfat and vfat), EPERM (fusefat).
bool refusesName(int err)
{
    return err == ENOENT || err == EINVAL || err == EPERM;
}

bool refusesLinks(int err)
{
    return err == EPERM || err == ENOSYS || err == EOPNOTSUPP || err == ENOTSUP;
}

// The entry of the folder `dir` other than `name` that is another spelling of it; empty when it
// lists none (or cannot be read).
QByteArray anotherSpelling(int dir, const QByteArray &name)
{
    const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QList<QByteArray> names;
    const int err = readNames(fd, names);
    ::close(fd);
    if (err != 0)
        return {};
    for (const QByteArray &entry : names)
        if (differOnlyInCase(entry, name))
            return entry;
    return {};
}

// Whether the folder `dir` is there, on a file system that may refuse the characters of `name`.
bool refusesCharactersOf(int dir, const QByteArray &name)
{
    struct stat st;
    return !unholdableCharacters(name).isEmpty() && ::fstat(dir, &st) == 0 && S_ISDIR(st.st_mode)
           && mayRefuseWindowsNames(dir);
}

} // namespace

QString unholdableCharacters(const QByteArray &name)
{
    QStringList shown;
    for (const char c : name)
        if (unholdable(c) && !shown.contains(shownCharacter(c)))
            shown << shownCharacter(c);
    return either(shown);
}

bool mayRefuseWindowsNames(int dir)
{
    struct statfs fs;
    if (::fstatfs(dir, &fs) != 0)
        return false;
    for (const unsigned long type : WindowsNameTypes)
        if (static_cast<unsigned long>(fs.f_type) == type)
            return true;
    return false;
}

void noteRefusal(int err, int dir, const char *name, bool link, bool inOwnFolder, CopyRefusal &refusal)
{
    const QByteArray made(name);
    refusal = {};
    if (link && refusesLinks(err)) {
        refusal.what = Refused::Link;
    } else if (refusesName(err) && refusesCharactersOf(dir, made)) {
        refusal.what = Refused::Name;
    } else if (err == EEXIST && inOwnFolder) {
        refusal.other = anotherSpelling(dir, made);
        if (!refusal.other.isEmpty())
            refusal.what = Refused::Spelling;
    }
    if (refusal.what != Refused::Nothing)
        refusal.name = made;
}

vb::Status refusalStatus(const CopyRefusal &refusal, const QString &folder, const QString &action)
{
    const QString item = u'"' + shownBelow(folder, refusal.path) + u'"';
    switch (refusal.what) {
    case Refused::Name:
        return vb::Status::fail(vb::BadFileNameOrNumber,
                                QStringLiteral("%1 cannot be %2: the target's file system cannot hold %3 in a name.")
                                    .arg(item, action, unholdableCharacters(refusal.name)));
    case Refused::Link:
        return vb::Status::fail(vb::PathFileAccessError,
                                QStringLiteral("%1 cannot be %2: it is a symbolic link, which the target's file system "
                                               "cannot store.")
                                    .arg(item, action));
    case Refused::Spelling: {
        const qsizetype slash = refusal.path.lastIndexOf('/');
        const QByteArray other = refusal.path.left(slash + 1) + refusal.other;
        return vb::Status::fail(vb::PathFileAccessError,
                                QStringLiteral("%1 cannot be %2 beside \"%3\": the target's file system does not tell "
                                               "the two names apart.")
                                    .arg(item, action, shownBelow(folder, other)));
    }
    case Refused::Nothing: break;
    }
    return vb::Status::ok();
}

vb::Status renameRefusal(int err, const QString &target)
{
    if (!refusesName(err))
        return vb::Status::ok();
    const QByteArray name = pathcodec::encode(ItemName(target));
    if (unholdableCharacters(name).isEmpty())
        return vb::Status::ok();
    const int dir = ::open(pathcodec::encode(ParentOf(target)).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return vb::Status::ok();
    const bool refused = refusesCharactersOf(dir, name);
    ::close(dir);
    if (!refused)
        return vb::Status::ok();
    return vb::Status::fail(vb::BadFileNameOrNumber,
                            QStringLiteral("The file system here cannot hold %1 in a name")
                                .arg(unholdableCharacters(name)));
}

} // namespace fso::detail
