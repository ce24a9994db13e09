#include "RealPath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fso {

namespace {

// The links a resolution follows at most, as the kernel's own.
constexpr int MaxLinks = 40;

// The folder the walk has reached, held open by a descriptor that is closed when the walk moves
// on or ends.
class Folder {
public:
    Folder() : m_fd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
    ~Folder() { close(); }
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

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

// A text still to walk from `at` on: the path, or the target of a link met in it.
struct Pending {
    QByteArray text;
    qsizetype at = 0;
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

// Whether the part just taken is followed by "..", in the same text.
bool followedByDotDot(const Pending &p)
{
    const qsizetype at = p.at;
    return at + 3 <= p.text.size() && p.text[at] == '/' && p.text[at + 1] == '.' && p.text[at + 2] == '.'
           && (at + 3 == p.text.size() || p.text[at + 3] == '/');
}

bool fail(int err)
{
    errno = err;
    return false;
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
    std::vector<Pending> pending{{path, 0}};
    int links = 0;
    while (!pending.empty()) {
        Pending &top = pending.back();
        while (top.at < top.text.size() && top.text[top.at] == '/')
            ++top.at;
        if (top.at == top.text.size()) {
            pending.pop_back();
            continue;
        }
        qsizetype end = top.text.indexOf('/', top.at);
        if (end < 0)
            end = top.text.size();
        const QByteArray name = top.text.mid(top.at, end - top.at);
        top.at = end;
        if (name == ".")
            continue;
        if (name == "..") {
            if (!folder.take(::openat(folder.fd(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC)))
                return false;
            real.truncate(std::max<qsizetype>(0, real.lastIndexOf('/')));
            continue;
        }
        if (real.size() + 1 + name.size() >= PATH_MAX)
            return fail(ENAMETOOLONG);
        // A folder left again at once ("name/..") is only looked at, never entered.
        if (followedByDotDot(top)) {
            struct stat st {};
            if (::fstatat(folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                return false;
            if (S_ISDIR(st.st_mode)) {
                top.at += 3;
                continue;
            }
        }
        // The usual part, a folder, costs one look; anything else is looked at again.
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
                if (target.startsWith('/')) {
                    if (!folder.take(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)))
                        return false;
                    real.clear();
                }
                pending.push_back({target, 0});
                continue;
            }
            // Not a folder (or not one any more): it can only be the last part.
            if (S_ISDIR(st.st_mode) || anythingLeft(pending))
                return fail(ENOTDIR);
        }
        real += '/';
        real += name;
        if (inside >= 0)
            folder.take(inside);
    }
    resolved = real.isEmpty() ? QByteArray("/") : real;
    return true;
}

} // namespace fso
