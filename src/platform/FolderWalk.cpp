/*
 * Walks one or more folder trees side by side, keeping a stack of levels. Each level holds a
 * descriptor, a stat result and a name per tree, plus the names read from tree 0's folder. Every
 * held folder's device and inode stay in m_held while its level is on the stack, which lets enter
 * refuse loops and overlapping trees. Only the deepest levels keep descriptors open; reopenAbove
 * opens a closed one again through ".." and checks that it is the same folder.
 */
#include "FolderWalk.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace fso::detail {

void (*g_walkGoingUp)(size_t depth) = nullptr;
void (*g_walkLeaving)(const QByteArray &path) = nullptr;

namespace {

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

int readNames(int fd, QList<QByteArray> &names)
{
    // The listing works on a duplicate because closedir closes the descriptor it owns; the
    // caller's fd stays open.
    const int listing = ::dup(fd);
    DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        const int err = errno;
        if (listing >= 0)
            ::close(listing);
        return err;
    }
    // From the start: the listing shares its place with `fd`, which may have been read before.
    ::rewinddir(dir);
    int err = 0;
    for (;;) {
        // Cleared so that a null from readdir with errno still 0 ends the listing without an
        // error.
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            err = errno;
            break;
        }
        if (!isDotOrDotDot(entry->d_name))
            names.append(QByteArray(entry->d_name));
    }
    ::closedir(dir);
    return err;
}

FolderWalk::FolderWalk(int trees, int base0, int base1) : m_trees(trees), m_base{base0, base1} {}

FolderWalk::~FolderWalk()
{
    while (!m_levels.empty())
        leave();
}

int FolderWalk::enter(const int fds[], const QByteArray &name)
{
    Level level;
    level.name = name;
    int err = 0;
    // A folder already held in the same tree is a loop (ELOOP). One held by another tree, or the
    // same as tree 0's folder here, means the trees overlap (EINVAL).
    for (int t = 0; t < m_trees; ++t) {
        level.fd[t] = fds[t];
        // After a failure each descriptor is still stored, so closeLevel closes every one passed
        // in: enter owns them whether it succeeds or not.
        if (err != 0)
            continue;
        if (::fstat(fds[t], &level.st[t]) != 0)
            err = errno;
        else if (const auto held = m_held.find(fileidentity::keyOf(level.st[t])); held != m_held.end())
            err = held->second == t ? ELOOP : EINVAL;
        else if (t > 0 && fileidentity::keyOf(level.st[t]) == fileidentity::keyOf(level.st[0]))
            err = EINVAL;
    }
    // The names come after the look at the folder: reading them may change its access time.
    if (err == 0)
        err = readNames(fds[0], level.names);
    if (err != 0) {
        closeLevel(level);
        return err;
    }
    for (int t = 0; t < m_trees; ++t)
        m_held.emplace(fileidentity::keyOf(level.st[t]), t);
    m_levels.push_back(std::move(level));
    // At most Kept levels stay open. A closed level keeps its stat and its keys in m_held, so
    // loops are still caught and reopenAbove can check it.
    if (m_levels.size() > Kept)
        closeLevel(m_levels[m_levels.size() - 1 - Kept]);
    return 0;
}

int FolderWalk::enterFolder(int dir, const QByteArray &name)
{
    const int fd = ::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return fd < 0 ? errno : enter(&fd, name);
}

// Opens the level above the deepest again where it was closed. Returns 0 or an errno (ESTALE
// when ".." is no longer the folder that level was: moved meanwhile).
int FolderWalk::reopenAbove()
{
    const Level &below = m_levels.back();
    Level &above = m_levels[m_levels.size() - 2];
    for (int t = 0; t < m_trees; ++t) {
        if (above.fd[t] >= 0)
            continue;
        const int fd = ::openat(below.fd[t], "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return errno;
        struct stat st;
        if (::fstat(fd, &st) != 0 || fileidentity::keyOf(st) != fileidentity::keyOf(above.st[t])) {
            ::close(fd);
            return ESTALE;
        }
        above.fd[t] = fd;
    }
    return 0;
}

void FolderWalk::leave()
{
    Level &level = m_levels.back();
    for (int t = 0; t < m_trees; ++t)
        m_held.erase(fileidentity::keyOf(level.st[t]));
    closeLevel(level);
    m_levels.pop_back();
}

void FolderWalk::closeLevel(Level &level)
{
    for (int &fd : level.fd) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

QByteArray FolderWalk::pathOf(const QByteArray &name) const
{
    QByteArray path;
    for (const Level &level : m_levels)
        path += level.name + '/';
    return path + name;
}

} // namespace fso::detail
