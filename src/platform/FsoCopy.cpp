#include "FsoCopy.h"

#include "FileIdentity.h"
#include "FolderWalk.h"
#include "FsoTemporaryName.h"
#include "PathCodec.h"
#include "PathParts.h"

#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fso::detail {

void (*g_copyStep)(CopyStep step, const QByteArray &name) = nullptr;

void copyStep(CopyStep at, const char *name)
{
    if (g_copyStep)
        g_copyStep(at, QByteArray(name));
}

namespace {

bool copyable(mode_t mode)
{
    return S_ISREG(mode) || S_ISDIR(mode) || S_ISLNK(mode);
}

QString kindText(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return QStringLiteral("not a regular file, folder or link");
}

// The times of `st` as utimensat() takes them: access, then modification.
void timesOf(const struct stat &st, struct timespec times[2])
{
    times[0] = st.st_atim;
    times[1] = st.st_mtim;
}

// The mode bits a copy may take once its owner and group are set: a set-user-ID or set-group-ID
// bit is only kept with the owner or group it was given for, as cp -p and mv do, so a copy owned
// by the one who made it never runs as another user's program.
mode_t keptMode(const struct stat &st, const struct stat &made)
{
    mode_t mode = st.st_mode & 07777;
    if (made.st_uid != st.st_uid)
        mode &= ~mode_t(S_ISUID);
    if (made.st_gid != st.st_gid)
        mode &= ~mode_t(S_ISGID);
    return mode;
}

// Gives the open copy `fd` the owner and group of `st` where the process may set them: root sets
// both, another user at most the group (one of its own). Failing that is no failure of the copy;
// the copy keeps what it was made with. Returns the copy's mode bits to set afterwards (a change
// of owner clears the set-user-ID bits, so the mode always comes second).
mode_t takeOwner(int fd, const struct stat &st)
{
    if (::fchown(fd, st.st_uid, st.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), st.st_gid);
    struct stat made;
    if (::fstat(fd, &made) != 0)
        return st.st_mode & 0777;
    return keptMode(st, made);
}

// What a refused mode or time of a copy means: a file system that holds no owners or modes (exFAT,
// FAT, NTFS, mounted for one owner with every item's bits fixed) refuses to set them, and the copy
// stands without them, as cp -a keeps its copy; any other failure is the copy's.
int unlessTheTargetHoldsNone(int err)
{
    return err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS ? 0 : err;
}

int closeChecked(int fd, int err)
{
    if (::close(fd) != 0 && err == 0)
        return errno;
    return err;
}

// Writes the `n` bytes of `buf` to `out` whole, however many writes it takes.
int writeAll(int out, const char *buf, ssize_t n)
{
    for (ssize_t done = 0; done < n;) {
        const ssize_t w = ::write(out, buf + done, size_t(n - done));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += w;
    }
    return 0;
}

// Copies what is left of `in` from where it is read to its end, to `out` at the same place.
int copyRest(int in, int out, char *buf, size_t size)
{
    for (;;) {
        const ssize_t n = ::read(in, buf, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        if (const int err = writeAll(out, buf, n); err != 0)
            return err;
    }
}

// Copies `in` (looked at as `st`) to the new, empty `out`, keeping the holes of a sparse file:
// only the parts the file system says hold data are read and written, each at its place, and the
// copy takes the file's size at the end (a file ending in a hole included). Where the file system
// cannot tell holes (or the file grows meanwhile), the rest is copied as read. A file whose blocks
// cover its size has no holes, and is copied as read.
int copyContents(int in, int out, const struct stat &st)
{
    static constexpr size_t BufferSize = 1 << 16;
    QByteArray buffer(BufferSize, Qt::Uninitialized);
    char *buf = buffer.data();
    if (st.st_blocks * 512 >= st.st_size)
        return copyRest(in, out, buf, BufferSize);
    off_t at = 0;
    for (;;) {
        const off_t data = ::lseek(in, at, SEEK_DATA);
        if (data < 0) {
            if (errno != ENXIO)
                break;  // no holes told here: the rest as read
            // Nothing but a hole from `at` to the end: the copy takes the size the file has.
            struct stat st;
            if (::fstat(in, &st) != 0)
                return errno;
            const off_t end = std::max(at, st.st_size);
            if (end > at && ::ftruncate(out, end) != 0)
                return errno;
            if (::lseek(in, end, SEEK_SET) < 0 || ::lseek(out, end, SEEK_SET) < 0)
                return errno;
            return copyRest(in, out, buf, BufferSize);
        }
        const off_t hole = ::lseek(in, data, SEEK_HOLE);
        if (hole < 0 || ::lseek(in, data, SEEK_SET) < 0 || ::lseek(out, data, SEEK_SET) < 0)
            return errno;
        for (at = data; at < hole;) {
            const ssize_t n = ::read(in, buf, size_t(std::min<off_t>(hole - at, off_t(BufferSize))));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            if (n == 0)
                break;  // cut short meanwhile
            if (const int err = writeAll(out, buf, n); err != 0)
                return err;
            at += n;
        }
        if (at < hole) {
            // The file was cut short while it was read: the copy ends where its bytes did.
            return ::lseek(in, at, SEEK_SET) < 0 ? errno : copyRest(in, out, buf, BufferSize);
        }
    }
    if (::lseek(in, at, SEEK_SET) < 0 || ::lseek(out, at, SEEK_SET) < 0)
        return errno;
    return copyRest(in, out, buf, BufferSize);
}

class Copier {
public:
    Copier(QList<QByteArray> &skipped, CopiedEntries *copied, CopyRefusal *refusal)
        : m_skipped(skipped), m_copied(copied), m_refusal(refusal)
    {
    }

    // Whether the copy made anything: the item first given to copy() is the first it makes, so
    // a copy that made nothing left nothing under its name (and found it taken on EEXIST).
    bool madeAnything() const { return m_made; }

    // Copies `srcName` of the folder `srcDir` to `dstName` of `dstDir`; `srcName` is also the
    // source's path for the list of skipped items.
    int copy(int srcDir, const QByteArray &srcName, int dstDir, const char *dstName)
    {
        struct stat st;
        if (::fstatat(srcDir, "", &m_top, AT_EMPTY_PATH) != 0
            || ::fstatat(srcDir, srcName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        if (S_ISDIR(st.st_mode)) {
            m_dstBase = dstDir;
            m_dstTop = QByteArray(dstName);
            m_srcTop = srcName;
            return copyTree(srcDir, srcName, dstDir, dstName);
        }
        bool skip = false;
        const int err = copyItem(srcDir, srcName.constData(), m_top, dstDir, dstName, st, skip);
        if (skip)
            m_skipped.append(srcName);
        return refusedAt(err, srcName);
    }

private:
    // A file of several names, copied once: its copy (a path from the folder the copy is made
    // in) and the copy's inode, and the file as it was when its bytes were read.
    struct Linked {
        QByteArray copy;
        ino_t copyIno;
        struct stat read;
    };

    // Copies the file `name` of the walk's folder (looked at as `folder`; the file as `st`, of
    // several names) as cp -a does: the first of its names met is copied, and each other name
    // met in the tree while the file is still as it was read is made a hard link to that copy.
    // A name that cannot be linked (the file changed since, the copy is no longer there, the
    // file system refuses) is copied as a file of its own.
    int copyLinked(const FolderWalk &walk, const QByteArray &name, const struct stat &folder, const struct stat &st,
                   bool &skip)
    {
        const fileidentity::Key id = fileidentity::keyOf(st);
        const auto found = m_linked.find(id);
        if (found != m_linked.end() && sameState(found->second.read, st)) {
            if (::linkat(m_dstBase, found->second.copy.constData(), walk.fd(1), name.constData(), 0) == 0) {
                struct stat made;
                if (::fstatat(walk.fd(1), name.constData(), &made, AT_SYMLINK_NOFOLLOW) == 0
                    && made.st_ino == found->second.copyIno) {
                    if (m_copied)
                        m_copied->note(folder, name, st, made.st_dev, made.st_ino);
                    return 0;
                }
                // (Not the copy made: something took its place in the copy meanwhile.)
                ::unlinkat(walk.fd(1), name.constData(), 0);
            }
        }
        const int err = copyFile(walk.fd(0), name.constData(), folder, walk.fd(1), name.constData(), skip);
        if (err == 0 && !skip && m_readWhole && found == m_linked.end())
            m_linked.emplace(id, Linked{m_dstTop + walk.pathOf(name).mid(m_srcTop.size()), m_readCopy, m_read});
        return err;
    }

    // A folder of the copy whose bits are given when the copy is whole: its inode, its bits.
    struct FolderMode {
        ino_t ino;
        mode_t mode;
        bool operator<(const FolderMode &other) const { return ino < other.ino; }
    };

    // Copies an item that is not a folder of the folder `srcDir` (looked at as `folder`): a link,
    // a file, or nothing (`skip` set: not copied for its kind).
    int copyItem(int srcDir, const char *srcName, const struct stat &folder, int dstDir, const char *dstName,
                 const struct stat &st, bool &skip)
    {
        if (S_ISLNK(st.st_mode))
            return copyLink(srcDir, srcName, folder, dstDir, dstName, st);
        if (S_ISREG(st.st_mode))
            return copyFile(srcDir, srcName, folder, dstDir, dstName, skip);
        skip = true;
        return 0;
    }

    // Notes the entry `name` of `folder` as it was read, when the look after reading it (`after`)
    // saw it as the look before (`before`); an entry changed while it was read is not noted.
    void noteRead(const struct stat &folder, const char *name, const struct stat &before, const struct stat &after)
    {
        if (m_copied && sameState(before, after))
            m_copied->note(folder, QByteArray(name), before);
    }

    int copyLink(int srcDir, const char *srcName, const struct stat &folder, int dstDir, const char *dstName,
                 const struct stat &st)
    {
        QByteArray target(qsizetype(st.st_size > 0 ? st.st_size : 256) + 1, Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::readlinkat(srcDir, srcName, target.data(), size_t(target.size()));
            if (n < 0)
                return errno;
            if (n < target.size()) {
                target.truncate(n);
                break;
            }
            target.resize(target.size() * 2);
        }
        struct stat after;
        if (m_copied && ::fstatat(srcDir, srcName, &after, AT_SYMLINK_NOFOLLOW) == 0)
            noteRead(folder, srcName, st, after);
        if (::symlinkat(target.constData(), dstDir, dstName) != 0)
            return notMade(errno, dstDir, dstName, true);
        m_made = true;
        // The link itself, never what it leads to, and held by a handle: should the name have
        // been given to another item meanwhile (a hard link to someone else's file), that item
        // keeps its owner. As for a file, a user who may not give the link away keeps it, with
        // the group where that one is the user's own.
        const int link = ::openat(dstDir, dstName, O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (link < 0)
            return errno;
        struct stat made;
        if (::fstat(link, &made) != 0 || !S_ISLNK(made.st_mode)) {
            ::close(link);
            return EEXIST;
        }
        if (::fchownat(link, "", st.st_uid, st.st_gid, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW) != 0)
            (void)::fchownat(link, "", uid_t(-1), st.st_gid, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW);
        struct timespec times[2];
        timesOf(st, times);
        if (::utimensat(link, "", times, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW) != 0)
            (void)::utimensat(dstDir, dstName, times, AT_SYMLINK_NOFOLLOW);  // (a kernel before 5.8)
        ::close(link);
        return 0;
    }

    // Copies a file as the descriptor opened on it sees it (its bytes, times, bits and owner),
    // and notes it as read unless it changed while it was read (written to in place).
    int copyFile(int srcDir, const char *srcName, const struct stat &folder, int dstDir, const char *dstName, bool &skip)
    {
        // Opened without following a link and without waiting: should the item have become a
        // FIFO since it was looked at, the open returns at once and the check below skips it.
        const int in = ::openat(srcDir, srcName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (in < 0)
            return errno;
        struct stat opened;
        if (::fstat(in, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(in);
            skip = true;
            return 0;
        }
        const int out = ::openat(dstDir, dstName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out < 0) {
            const int err = notMade(errno, dstDir, dstName, false);
            ::close(in);
            return err;
        }
        m_made = true;
        m_readWhole = false;
        int err = copyContents(in, out, opened);
        if (err == 0) {
            copyStep(CopyStep::FileRead, srcName);
            // (Only a move, or a file of several names, needs to know the copy's inode.)
            struct stat made;
            if ((m_copied || opened.st_nlink > 1) && ::fstat(in, &m_read) == 0 && sameState(opened, m_read)
                && ::fstat(out, &made) == 0) {
                m_readWhole = true;
                m_readCopy = made.st_ino;
                if (m_copied)
                    m_copied->note(folder, QByteArray(srcName), opened, made.st_dev, made.st_ino);
            }
        }
        ::close(in);
        const struct stat &st = opened;
        struct timespec times[2];
        timesOf(st, times);
        if (err == 0 && ::fchmod(out, takeOwner(out, st)) != 0)
            err = unlessTheTargetHoldsNone(errno);
        if (err == 0 && ::futimens(out, times) != 0)
            err = unlessTheTargetHoldsNone(errno);
        err = closeChecked(out, err);
        if (err != 0)
            ::unlinkat(dstDir, dstName, 0);
        return err;
    }

    // Opens the source folder `srcName` of `srcDir` (looked at as `folder`) and makes and opens
    // its copy `dstName` (0700 until the whole copy is in place): a new level of `walk`, which
    // refuses a source folder that is one of the copy's own (a target inside its source) or one
    // it is already in. The folder is noted as read.
    int enter(FolderWalk &walk, int srcDir, const QByteArray &srcName, const struct stat &folder, int dstDir,
              const char *dstName)
    {
        int fds[2] = {::openat(srcDir, srcName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC), -1};
        if (fds[0] < 0)
            return errno;
        int err = 0;
        if (::mkdirat(dstDir, dstName, 0700) != 0) {
            err = notMade(errno, dstDir, dstName, false);
        } else {
            m_made = true;
            fds[1] = ::openat(dstDir, dstName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fds[1] < 0)
                err = errno;
        }
        if (err != 0) {
            ::close(fds[0]);
            return err;
        }
        if (const int entered = walk.enter(fds, srcName); entered != 0)
            return entered;
        if (m_copied)
            m_copied->note(folder, srcName, walk.status(0));
        return 0;
    }

    // The copy of a folder whose contents are all in: it takes its owner and times (the times
    // last, as every entry made in it has changed them). Its bits wait for giveModes(), so that
    // until the copy is whole each of its folders stays writable, and so removable, for its
    // owner, even when a killed process leaves it behind (one killed while giveModes() goes may
    // leave read-only folders: their owner gives them back their bits before removing them).
    int finishFolder(const FolderWalk &walk)
    {
        const struct stat &source = walk.status(0);
        const int fd = walk.fd(1);
        const mode_t mode = takeOwner(fd, source);
        if (mode != (walk.status(1).st_mode & 07777))
            m_modes.push_back({walk.status(1).st_ino, mode});
        struct timespec times[2];
        timesOf(source, times);
        return ::futimens(fd, times) == 0 ? 0 : unlessTheTargetHoldsNone(errno);
    }

    // Copies a folder with everything in it, a level at a time (see FolderWalk), then gives the
    // copy's folders their bits.
    int copyTree(int srcDir, const QByteArray &srcName, int dstDir, const char *dstName)
    {
        struct stat top;
        {
            FolderWalk walk(2, srcDir, dstDir);
            if (const int err = enter(walk, srcDir, srcName, m_top, dstDir, dstName); err != 0)
                return refusedAt(err, srcName);
            top = walk.status(1);
            const int err = walk.run(
                [&](const QByteArray &name) {
                    struct stat child;
                    if (::fstatat(walk.fd(0), name.constData(), &child, AT_SYMLINK_NOFOLLOW) != 0)
                        return errno;
                    const struct stat folder = walk.status(0);
                    if (S_ISDIR(child.st_mode))
                        return refusedAt(enter(walk, walk.fd(0), name, folder, walk.fd(1), name.constData()),
                                         walk.pathOf(name));
                    bool skip = false;
                    const int e =
                        S_ISREG(child.st_mode) && child.st_nlink > 1
                            ? copyLinked(walk, name, folder, child, skip)
                            : copyItem(walk.fd(0), name.constData(), folder, walk.fd(1), name.constData(), child, skip);
                    if (skip)
                        m_skipped.append(walk.pathOf(name));
                    return refusedAt(e, walk.pathOf(name));
                },
                [&] { return finishFolder(walk); });
            if (err != 0)
                return err;
        }
        return m_modes.empty() ? 0 : giveModes(dstDir, dstName, top);
    }

    // Gives each folder of the complete copy `dstName` (the folder `top`) the bits kept for it,
    // a folder after everything in it, in a walk of the copy that finds them by inode. Each
    // folder gets back the times it had, which reading it may have changed.
    int giveModes(int dstDir, const char *dstName, const struct stat &top)
    {
        std::sort(m_modes.begin(), m_modes.end());
        FolderWalk walk(1, dstDir);
        if (const int err = walk.enterFolder(dstDir, QByteArray(dstName)); err != 0)
            return err;
        if (!fileidentity::sameFile(walk.status(0), top))
            return ESTALE;
        return walk.run(
            [&](const QByteArray &name) {
                struct stat child;
                if (::fstatat(walk.fd(0), name.constData(), &child, AT_SYMLINK_NOFOLLOW) != 0)
                    return errno;
                return S_ISDIR(child.st_mode) && child.st_dev == top.st_dev ? walk.enterFolder(walk.fd(0), name) : 0;
            },
            [&] {
                const struct stat &st = walk.status(0);
                const auto kept = std::lower_bound(m_modes.begin(), m_modes.end(), FolderMode{st.st_ino, 0});
                if (kept != m_modes.end() && kept->ino == st.st_ino && ::fchmod(walk.fd(0), kept->mode) != 0) {
                    if (const int err = unlessTheTargetHoldsNone(errno); err != 0)
                        return err;
                }
                struct timespec times[2];
                timesOf(st, times);
                return ::futimens(walk.fd(0), times) == 0 ? 0 : unlessTheTargetHoldsNone(errno);
            });
    }

    // Notes why the folder `dstDir` of the copy would not make `dstName` (a link when `link`)
    // where the target's file system refused it by a rule of its own; returns `err`.
    int notMade(int err, int dstDir, const char *dstName, bool link)
    {
        if (m_refusal && m_refusal->path.isEmpty())
            noteRefusal(err, dstDir, dstName, link, m_made, *m_refusal);
        return err;
    }

    // The failure `err` of the item at `path` (from the copied item's name): a refusal noted for
    // it is its own.
    int refusedAt(int err, const QByteArray &path)
    {
        if (err != 0 && m_refusal && m_refusal->what != Refused::Nothing && m_refusal->path.isEmpty())
            m_refusal->path = path;
        return err;
    }

    QList<QByteArray> &m_skipped;
    CopiedEntries *m_copied;
    CopyRefusal *m_refusal;
    struct stat m_top {};  // the folder of the item copied
    bool m_made = false;
    std::vector<FolderMode> m_modes;
    // The file copyFile() copied last: whether it was unchanged while read, as it was then, and
    // its copy's inode.
    bool m_readWhole = false;
    struct stat m_read {};
    ino_t m_readCopy = 0;
    // Where the copy is made: the folder, the copy's name in it, the source's name.
    int m_dstBase = -1;
    QByteArray m_dstTop, m_srcTop;
    // The files of several names copied so far, by their source's device and inode.
    std::unordered_map<fileidentity::Key, Linked, fileidentity::KeyHash> m_linked;
};

} // namespace

void CopiedEntries::note(const struct stat &folder, const QByteArray &name, const struct stat &entry, dev_t copyDev,
                         ino_t copy)
{
    if (!m_any) {
        m_dev = entry.st_dev;
        m_any = true;
    }
    if (copy != 0 && m_copyDev == 0)
        m_copyDev = copyDev;
    if (copy != 0 && copyDev != m_copyDev)
        copy = 0;
    if (folder.st_dev == m_dev && entry.st_dev == m_dev)
        m_entries.insert_or_assign(
            Key{folder.st_ino, name},
            Look{entry.st_ino, entry.st_mode & S_IFMT, entry.st_size, entry.st_mtim, entry.st_ctim, copy});
}

bool CopiedEntries::copyOf(const struct stat &folder, const QByteArray &name, dev_t &dev, ino_t &ino) const
{
    if (!m_any || folder.st_dev != m_dev)
        return false;
    const auto found = m_entries.find(Key{folder.st_ino, name});
    if (found == m_entries.end() || found->second.copy == 0)
        return false;
    dev = m_copyDev;
    ino = found->second.copy;
    return true;
}

bool CopiedEntries::unchanged(const struct stat &folder, const QByteArray &name, const struct stat &now,
                              const struct timespec *ownChange) const
{
    if (!m_any || folder.st_dev != m_dev || now.st_dev != m_dev)
        return false;
    const auto found = m_entries.find(Key{folder.st_ino, name});
    if (found == m_entries.end())
        return false;
    const Look &then = found->second;
    if (then.ino != now.st_ino || then.kind != (now.st_mode & S_IFMT))
        return false;
    return S_ISDIR(now.st_mode)
           || (then.size == now.st_size && sameTime(then.modified, now.st_mtim)
               && (sameTime(then.changed, now.st_ctim) || (ownChange && sameTime(*ownChange, now.st_ctim))));
}

size_t CopiedEntries::KeyHash::operator()(const Key &key) const
{
    return qHash(key.name, size_t(key.folder) * 0x9E3779B97F4A7C15ull);
}

int copyToTemporary(int sourceDir, const QByteArray &source, int targetDir, const QByteArray &target,
                    QByteArray &temporary, QList<QByteArray> &skipped, CopiedEntries *copied, CopyRefusal *refusal)
{
    temporary.clear();
    // A name already taken (by another copy's temporary) is passed for another.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = temporaryName(target);
        if (refusal)
            *refusal = {};
        Copier copier(skipped, copied, refusal);
        const int err = copier.copy(sourceDir, source, targetDir, candidate.constData());
        if (!copier.madeAnything()) {
            if (err == EEXIST)
                continue;
            return err;
        }
        if (err != 0) {
            if (removeCopyAt(targetDir, candidate) != 0)
                temporary = candidate;  // left behind: the caller names it
            return err;
        }
        temporary = candidate;
        return 0;
    }
    return EEXIST;
}

bool copyableKind(int dir, const QByteArray &name)
{
    struct stat st;
    return ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && copyable(st.st_mode);
}

QString shownBelow(const QString &folder, const QByteArray &rel)
{
    const QString name = pathcodec::decode(rel);
    return pathcodec::printable(folder == u'.' ? name : pathparts::joined(folder, name));
}

QString skippedMessage(int dir, const QString &folder, const QList<QByteArray> &skipped, const QString &action)
{
    QStringList lines;
    for (qsizetype i = 0; i < skipped.size() && i < Shown; ++i) {
        struct stat st;
        const QString kind =
            ::fstatat(dir, skipped[i].constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? kindText(st.st_mode)
                                                                                  : QStringLiteral("gone");
        lines << QStringLiteral("\"%1\" (%2)").arg(shownBelow(folder, skipped[i]), kind);
    }
    if (skipped.size() > Shown)
        lines << QStringLiteral("and %1 more").arg(skipped.size() - Shown);
    const QString items = lines.join(QStringLiteral(", "));
    if (action == QLatin1String("moved"))
        return QStringLiteral("Nothing was moved: %1 is neither a file, a folder nor a link, and cannot be copied to "
                              "the other file system.")
            .arg(items);
    return QStringLiteral("Not %1, being neither a file, a folder nor a link: %2").arg(action, items);
}

} // namespace fso::detail
