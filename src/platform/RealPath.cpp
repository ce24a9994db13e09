#include "RealPath.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace fso {

namespace {

// The links a resolution follows at most, as the kernel's own.
constexpr int MaxLinks = 40;

// Cleared when the kernel has no openat2 (before 5.6): every part is then looked up alone.
std::atomic<bool> g_openat2{true};

// The folder the walk has reached, held open by a descriptor that is closed when the walk moves
// on or ends.
class Folder {
public:
    Folder() : m_fd(openRoot()) {}
    ~Folder() { close(); }
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    static int openRoot() { return ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC); }
    int fd() const { return m_fd; }
    // Takes `fd` in place of the folder held; false (errno set) when `fd` is no descriptor.
    bool take(int fd)
    {
        if (fd < 0)
            return false;
        close();
        m_fd = fd;
        return true;
    }

private:
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int m_fd;
};

// A text still to walk from `at` on: the path, or the target of a link met in it. Up to
// `oneAtATimeUntil` its parts are looked up one at a time: a run of them that could not be walked
// at once.
struct Pending {
    QByteArray text;
    qsizetype at = 0;
    qsizetype oneAtATimeUntil = 0;
};

// Whether anything ("/" included) follows the part just taken: the item it names must then be a
// folder.
bool anythingLeft(const std::vector<Pending> &pending)
{
    for (const Pending &p : pending)
        if (p.at < p.text.size())
            return true;
    return false;
}

bool fail(int err)
{
    errno = err;
    return false;
}

// Appends the part `name` to the resolved text `real`, or takes one off for ".."; false
// (ENAMETOOLONG) when the text would reach PATH_MAX, where realpath stops.
bool extend(QByteArray &real, QByteArrayView name)
{
    if (name == ".")
        return true;
    if (name == "..") {
        real.truncate(std::max<qsizetype>(0, real.lastIndexOf('/')));
        return true;
    }
    if (real.size() + 1 + name.size() >= PATH_MAX)
        return fail(ENAMETOOLONG);
    real += '/';
    real.append(name);
    return true;
}

// Walks the parts of `p` from `p.at` that fit in one path (below PATH_MAX) in one call, when
// none of them is a link and each is a folder: true when it did (`p.at` then after them).
// Otherwise (a link, a part missing, a file, no openat2) nothing changes, and those parts are
// marked to be looked up one at a time.
bool walkAtOnce(Pending &p, Folder &folder, QByteArray &real)
{
    // The run's end: the end of the last part that keeps it below PATH_MAX.
    qsizetype end = p.at;
    for (qsizetype next = p.at; next < p.text.size() && next - p.at < PATH_MAX;) {
        qsizetype partEnd = p.text.indexOf('/', next);
        if (partEnd < 0)
            partEnd = p.text.size();
        if (partEnd - p.at >= PATH_MAX)
            break;
        end = partEnd;
        next = partEnd + 1;
    }
    // One part alone gains nothing.
    if (!g_openat2.load(std::memory_order_relaxed) || p.text.indexOf('/', p.at) < 0 || end <= p.at
        || p.text.indexOf('/', p.at) >= end) {
        p.oneAtATimeUntil = std::max(p.oneAtATimeUntil, end);
        return false;
    }
    const QByteArray run = p.text.mid(p.at, end - p.at);
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const int fd = int(::syscall(SYS_openat2, folder.fd(), run.constData(), &how, sizeof how));
    if (fd < 0) {
        if (errno == ENOSYS)
            g_openat2.store(false, std::memory_order_relaxed);
        p.oneAtATimeUntil = end;
        return false;
    }
    // No link on the way: each ".." is the folder above, as the text says.
    QByteArray walked = real;
    for (qsizetype at = 0; at < run.size();) {
        qsizetype partEnd = run.indexOf('/', at);
        if (partEnd < 0)
            partEnd = run.size();
        if (partEnd > at && !extend(walked, QByteArrayView(run).sliced(at, partEnd - at))) {
            ::close(fd);
            // Too long on the way: looked up one at a time, the walk stops where realpath stops.
            p.oneAtATimeUntil = end;
            return false;
        }
        at = partEnd + 1;
    }
    folder.take(fd);
    real = walked;
    p.at = end;
    return true;
}

} // namespace

bool RealPath(const QByteArray &path, QByteArray &resolved)
{
    if (!path.startsWith('/'))
        return fail(EINVAL);
    Folder folder;
    if (folder.fd() < 0)
        return false;
    // The folder reached, as text: empty for the root, else "/" before each part.
    QByteArray real;
    // The texts to walk, the last one first: a link's target is walked before the rest of the
    // text it was met in.
    std::vector<Pending> pending{{path, 0, 0}};
    int links = 0;
    while (!pending.empty()) {
        Pending &top = pending.back();
        while (top.at < top.text.size() && top.text[top.at] == '/')
            ++top.at;
        if (top.at == top.text.size()) {
            pending.pop_back();
            continue;
        }
        // Most parts are folders, not links: as many as fit in a path are walked in one call.
        if (top.at >= top.oneAtATimeUntil && walkAtOnce(top, folder, real))
            continue;
        qsizetype end = top.text.indexOf('/', top.at);
        if (end < 0)
            end = top.text.size();
        const QByteArray name = top.text.mid(top.at, end - top.at);
        top.at = end;
        if (name == "." || name == "..") {
            if (name == ".." && !folder.take(::openat(folder.fd(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC)))
                return false;
            extend(real, name);
            continue;
        }
        if (real.size() + 1 + name.size() >= PATH_MAX)
            return fail(ENAMETOOLONG);
        // A part that is a folder costs one look; anything else is looked at again.
        const int inside = ::openat(folder.fd(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inside < 0 && errno != ENOTDIR && errno != ELOOP)
            return false;
        if (inside < 0) {
            struct stat st {};
            if (::fstatat(folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                return false;
            if (S_ISLNK(st.st_mode)) {
                if (++links > MaxLinks)
                    return fail(ELOOP);
                QByteArray target(PATH_MAX, Qt::Uninitialized);
                const ssize_t n = ::readlinkat(folder.fd(), name.constData(), target.data(), size_t(target.size()));
                if (n < 0)
                    return false;
                if (n >= PATH_MAX)
                    return fail(ENAMETOOLONG);
                if (n == 0)
                    return fail(ENOENT);
                target.truncate(n);
                // The parts after the link may be walked at once again.
                top.oneAtATimeUntil = top.at;
                if (target.startsWith('/')) {
                    if (!folder.take(Folder::openRoot()))
                        return false;
                    real.clear();
                }
                pending.push_back({target, 0, 0});
                continue;
            }
            // Not a folder (or not one any more): it can only be the last part.
            if (S_ISDIR(st.st_mode) || anythingLeft(pending))
                return fail(ENOTDIR);
        }
        extend(real, name);
        if (inside >= 0)
            folder.take(inside);
    }
    resolved = real.isEmpty() ? QByteArray("/") : real;
    return true;
}

} // namespace fso
