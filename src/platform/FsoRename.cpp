#include "FsoRename.h"

#include "FileIdentity.h"
#include "FsoCalls.h"
#include "FsoCaseFolding.h"
#include "FsoTemporaryName.h"
#include "PathCodec.h"
#include "PathParts.h"

#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fso::detail {

namespace {

// The move's calls on names of one folder (`dir`; AT_FDCWD for paths).
struct In {
    int dir;
    const MoveCalls &calls;
    int rename(const QByteArray &a, const QByteArray &b, unsigned flags) const
    {
        return calls.rename(dir, a.constData(), dir, b.constData(), flags);
    }
    int link(const QByteArray &a, const QByteArray &b) const
    {
        return calls.link(dir, a.constData(), dir, b.constData());
    }
};

bool noFlagsAnswer(int err)
{
    return err == EINVAL || err == ENOSYS || err == ENOTSUP;
}

// Whether the name `t` of `dir` is still the entry `made` is (the same device and inode).
bool stillThere(int dir, const QByteArray &t, const struct stat &made)
{
    struct stat now;
    return sys::fstatat(dir, t.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && fileidentity::sameFile(now, made);
}

// `name` (a name of `dir`, a path with AT_FDCWD) with its last component made `last`.
QByteArray beside(int dir, const QByteArray &name, const QByteArray &last)
{
    return dir == AT_FDCWD ? pathparts::joined(pathparts::split(name).folder, last) : last;
}

// Copies the bytes of the open file `from` into a new file beside the name `t` of `dir`,
// t + ".written-meanwhile-XXXXXX": that file's name (its last component), or empty with `err` set.
// A file it could not fill is removed again: it is this call's own.
QByteArray keepWritten(int dir, const QByteArray &t, int from, int &err)
{
    const pathparts::Parts<QByteArray> parts = pathparts::split(t);
    for (int tries = 0; tries < 8; ++tries) {
        const QByteArray name = writtenMeanwhileName(parts.name);
        const QByteArray at = beside(dir, t, name);
        const int out = sys::openat(dir, at.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (out < 0) {
            if (errno == EEXIST)
                continue;
            err = errno;
            return {};
        }
        QByteArray buffer(1 << 16, Qt::Uninitialized);
        err = 0;
        for (off_t offset = 0;;) {
            const ssize_t n = sys::pread(from, buffer.data(), size_t(buffer.size()), offset);
            if (n <= 0) {
                err = n < 0 ? errno : 0;
                break;
            }
            for (ssize_t done = 0; done < n && err == 0;) {
                const ssize_t w = sys::pwrite(out, buffer.constData() + done, size_t(n - done), offset + done);
                if (w < 0)
                    err = errno;
                else
                    done += w;
            }
            if (err != 0)
                break;
            offset += n;
        }
        struct stat made;
        const bool madeHere = sys::fstat(out, &made) == 0;
        if (sys::close(out) != 0 && err == 0)
            err = errno;
        if (err == 0)
            return name;
        if (madeHere && stillThere(dir, at, made))
            sys::unlinkat(dir, at.constData(), 0);
        return {};
    }
    err = EEXIST;
    return {};
}

// Takes the name `t` of `dir` for the item `s` (found as `st`) by a hard link, on a file system
// that has links but no RENAME_NOREPLACE; then the old name is renamed aside, to a name of this
// call's own, and removed there only while it is the item: a file another program saved under
// the old name after the link is put back under it (by a link, never over another), or, should
// that name be taken again, kept where it is (`out.keptAs`). -1 where the file system has no
// links either; otherwise 0 or an errno.
int renameByLinking(const In &in, const QByteArray &s, const QByteArray &t, const struct stat &st, Renamed &out)
{
    if (in.link(s, t) != 0) {
        const int err = errno;
        return err == EPERM || err == EOPNOTSUPP || err == ENOTSUP || err == ENOSYS || err == EMLINK ? -1 : err;
    }
    const QByteArray asideName = renamingName(pathparts::split(s).name);
    const QByteArray aside = beside(in.dir, s, asideName);
    struct stat there;
    int err = sys::fstatat(in.dir, aside.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 ? EEXIST : 0;
    if (err == 0 && in.rename(s, aside, 0) != 0)
        err = errno;
    if (err != 0) {
        if (stillThere(in.dir, t, st))
            sys::unlinkat(in.dir, t.constData(), 0);
        return err;
    }
    if (stillThere(in.dir, aside, st))
        return sys::unlinkat(in.dir, aside.constData(), 0) == 0 ? 0 : errno;
    if (in.link(aside, s) == 0) {
        sys::unlinkat(in.dir, aside.constData(), 0);
        return 0;
    }
    out.keptAs = asideName;
    out.keptFrom = pathparts::split(s).name;
    return 0;
}

// Takes the name `t` of `dir` for the folder `s` by an empty folder made under it, which the
// folder is then renamed over (a rename replaces only an empty folder: whatever another program
// saves into it meanwhile makes the rename fail, and stays).
int renameOverEmptyFolder(const In &in, const QByteArray &s, const QByteArray &t)
{
    if (sys::mkdirat(in.dir, t.constData(), 0700) != 0)
        return errno;
    struct stat made;
    const bool held = sys::fstatat(in.dir, t.constData(), &made, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(made.st_mode);
    if (in.rename(s, t, 0) == 0)
        return 0;
    const int err = errno;
    if (held && stillThere(in.dir, t, made))
        sys::unlinkat(in.dir, t.constData(), AT_REMOVEDIR);
    return err;
}

// Takes the name `t` of `dir` for the file `s` by an empty file made under it (O_EXCL), which
// the file is then renamed over. The placeholder is held open to the end: bytes another program
// writes into it before the rename replaces it are kept beside it (`out.keptAs`).
int renameOverEmptyFile(const In &in, const QByteArray &s, const QByteArray &t, Renamed &out)
{
    const int fd = sys::openat(in.dir, t.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    const auto closeFd = qScopeGuard([fd] { sys::close(fd); });
    struct stat made;
    if (sys::fstat(fd, &made) != 0)
        return errno;
    // The last look: a placeholder another program saved over, or wrote into, is theirs now.
    struct stat now;
    if (sys::fstatat(in.dir, t.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !fileidentity::sameFile(now, made)
        || now.st_size != 0)
        return EEXIST;
    if (in.rename(s, t, 0) != 0) {
        const int err = errno;
        if (sys::fstatat(in.dir, t.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && fileidentity::sameFile(now, made)
            && now.st_size == 0)
            sys::unlinkat(in.dir, t.constData(), 0);
        return err;
    }
    struct stat replaced;
    if (sys::fstat(fd, &replaced) == 0 && replaced.st_size == 0)
        return 0;
    // Written into between the last look and the rename (or not to be looked at): its bytes are
    // kept under a name of their own.
    out.keptAs = keepWritten(in.dir, t, fd, out.keptErr);
    return 0;
}

// Renames `s` to `t` in `in` without ever replacing an item that has the name `t`.
int renameNoReplaceAt(const In &in, const QByteArray &s, const QByteArray &t, Renamed &out)
{
    if (in.rename(s, t, RENAME_NOREPLACE) == 0)
        return 0;
    const int err = errno;
    if (!noFlagsAnswer(err))
        return err;
    struct stat st;
    if (sys::fstatat(in.dir, s.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return renameOverEmptyFolder(in, s, t);
    if (const int linked = renameByLinking(in, s, t, st, out); linked >= 0)
        return linked;
    return renameOverEmptyFile(in, s, t, out);
}

// A rename refused as taken whose new name differs from the old only in case, on a folder that
// does not tell case apart: the new name finds the item itself. Looked up through the folder
// (`in.dir`, or for paths the folder both names share, opened for the look), and made in two
// no-replace renames through a temporary name beside it. Should the second step fail, the item
// takes its old name back. Not taken (`out.caseOnly` stays false) when the new name finds another
// item.
void renameCaseOnly(const In &in, const QByteArray &s, const QByteArray &t, Renamed &out)
{
    const pathparts::Parts<QByteArray> from = pathparts::split(s), to = pathparts::split(t);
    int folder = in.dir;
    if (in.dir == AT_FDCWD) {
        if (from.folder != to.folder || !differOnlyInCase(from.name, to.name))
            return;
        folder = sys::openat(AT_FDCWD, from.folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return;
    }
    const auto closeFolder = qScopeGuard([folder, &in] {
        if (folder != in.dir)
            sys::close(folder);
    });
    if (!findsTheSameEntry(folder, from.name, to.name))
        return;
    out.caseOnly = true;
    for (int tries = 0; tries < 8; ++tries) {
        const QByteArray name = renamingName(from.name);
        const QByteArray temporary = in.dir == AT_FDCWD ? pathparts::joined(from.folder, name) : name;
        int err = renameNoReplaceAt(in, s, temporary, out);
        if (err == EEXIST)
            continue;  // a name of that spelling is there already: another one
        if (err != 0) {
            out.err = err;
            return;
        }
        out.err = renameNoReplaceAt(in, temporary, t, out);
        if (out.err == 0)
            return;
        if (renameNoReplaceAt(in, temporary, s, out) != 0)
            out.leftAs = name;
        return;
    }
    out.err = EEXIST;
}

} // namespace

Renamed renameNoReplace(int dir, const QByteArray &s, const QByteArray &t, const MoveCalls &calls)
{
    const In in{dir, calls};
    Renamed out;
    out.err = renameNoReplaceAt(in, s, t, out);
    if (out.err == EEXIST)
        renameCaseOnly(in, s, t, out);
    return out;
}

vb::Status renamedStatus(const Renamed &renamed, const QString &t)
{
    const auto shown = [](const QByteArray &name) { return pathcodec::printable(pathcodec::decode(name)); };
    QString text;
    int number = errorNumberFromErrno(renamed.err);
    if (!renamed.leftAs.isEmpty())
        text = QStringLiteral("%1; the item could not take its old name back either and is now named \"%2\".")
                   .arg(vb::errorText(number), shown(renamed.leftAs));
    if (renamed.wroteMeanwhile()) {
        if (number == vb::NoError)
            number = vb::PathFileAccessError;
        const QString kept = renamed.keptAs.isEmpty()
                                 ? QStringLiteral("could not be kept (%1)").arg(KernelReason(renamed.keptErr))
                                 : QStringLiteral("is kept as \"%1\"").arg(shown(renamed.keptAs));
        text += QStringLiteral("%1Another program wrote to \"%2\" while the item was renamed: what it wrote %3.")
                    .arg(text.isEmpty() ? QString() : QStringLiteral(" "),
                         renamed.keptFrom.isEmpty() ? pathcodec::printable(ItemName(t)) : shown(renamed.keptFrom), kept);
    }
    if (text.isEmpty())
        return renamed.err == 0 ? vb::Status::ok() : vb::Status::fail(number);
    return vb::Status::fail(number, text);
}

} // namespace fso::detail
