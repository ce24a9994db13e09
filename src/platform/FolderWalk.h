#pragma once
/**
 * The walk down a folder tree that copies, removals and the finishing of a copy share: a level at
 * a time, in one tree or in two walked in step (a source and its copy), by descriptors and by the
 * names each folder gives as bytes. Only the deepest few levels are held open, so a walk holds a
 * few descriptors however deep the tree; each level keeps its own name, never a path, so what a
 * level costs does not grow with its depth.
 */
#include "FileIdentity.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <functional>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace fso::detail {

/** The names in the open folder `fd` but "." and "..", read whole through a listing of its own
 *  that is closed again before this returns (removing or adding while reading may skip
 *  entries). Returns 0 or an errno. */
int readNames(int fd, QList<QByteArray> &names);

/** For tests only: when set, called each time a walk has done a folder and goes back up, with
 *  that folder's depth (the walk's first folder is 1), before the folder above is opened again. */
extern void (*g_walkGoingUp)(size_t depth);
/** For tests only: when set, called just before g_walkGoingUp with the path of the folder done
 *  (the levels' names joined by "/", from the first level's as given). */
extern void (*g_walkLeaving)(const QByteArray &path);

/** While it lives, walks do not call g_walkGoingUp: for the looks taken before or beside a copy
 *  or removal (a check changes nothing), so that what tests watch is the copy's and removal's own
 *  steps. */
class UnwatchedWalks {
public:
    UnwatchedWalks() : m_saved(g_walkGoingUp), m_savedLeaving(g_walkLeaving)
    {
        g_walkGoingUp = nullptr;
        g_walkLeaving = nullptr;
    }
    ~UnwatchedWalks()
    {
        g_walkGoingUp = m_saved;
        g_walkLeaving = m_savedLeaving;
    }
    UnwatchedWalks(const UnwatchedWalks &) = delete;
    UnwatchedWalks &operator=(const UnwatchedWalks &) = delete;

private:
    void (*m_saved)(size_t);
    void (*m_savedLeaving)(const QByteArray &);
};

/**
 * The folders from the top of a walk down to where it is, a level for each folder entered. A
 * level above the deepest few is closed as the walk goes deeper, and opened again from the
 * folder below it ("..", never a link) when the walk comes back up, refused unless it is the same
 * folder (device and inode) it was: a folder moved away meanwhile never has the walk go on in
 * its new parent. (The folder below was searched on the way down, so ".." may be looked up in
 * it; a folder is given narrower bits, if any, only after the one above is open again.)
 *
 * A folder is never entered twice on one walk: the walk ends before it would loop (a mount of a
 * folder inside itself), and a copy never goes into its own copy, whatever path leads there.
 */
class FolderWalk {
public:
    /** A walk of `trees` trees (1 or 2) whose first folders are in the folders `base0` and
     *  `base1` (AT_FDCWD for paths). */
    explicit FolderWalk(int trees, int base0, int base1 = -1);
    ~FolderWalk();
    FolderWalk(const FolderWalk &) = delete;
    FolderWalk &operator=(const FolderWalk &) = delete;

    /** Enters the open folders `fds` (one for each tree, taken over: closed on a failure) as the
     *  deepest level, `name` being the first tree's folder's name in the level above (its path for
     *  the first level). The names the walk goes through there are the first tree's. Returns 0 or
     *  an errno: ELOOP for a folder the walk is already in, in the same tree (a folder mounted
     *  inside itself), EINVAL for a folder of another tree (a copy reached from its source). */
    int enter(const int fds[], const QByteArray &name);

    /** For a walk of one tree: opens the folder `name` of the folder `dir` for reading (never
     *  through a link) and enters it as enter() does. Returns 0 or an errno. */
    int enterFolder(int dir, const QByteArray &name);

    /** Goes through the names of the deepest level: `step(name)` for each, which may enter() a
     *  folder (the walk goes on in that one first). When a level's names are done, the level above
     *  is opened again where it was closed, `done()` is called for the level and it is left. Ends
     *  at the first errno a call gives, leaving every level, and returns it (0 when all went). */
    template <class Step, class Done>
    int run(Step step, Done done)
    {
        int err = 0;
        while (err == 0 && !m_levels.empty()) {
            Level &level = m_levels.back();
            if (level.next < level.names.size()) {
                const QByteArray name = level.names[level.next++];
                err = step(name);
                continue;
            }
            if (g_walkLeaving) {
                QByteArray path = pathOf(QByteArray());
                path.chop(1);
                g_walkLeaving(path);
            }
            if (g_walkGoingUp)
                g_walkGoingUp(m_levels.size());
            if (m_levels.size() > 1)
                err = reopenAbove();
            if (err == 0)
                err = done();
            leave();
        }
        while (!m_levels.empty())
            leave();
        return err;
    }

    /** The deepest level's folder in tree `t`, and the one above it (the base for the first). */
    int fd(int t) const { return m_levels.back().fd[t]; }
    int parentFd(int t) const { return m_levels.size() > 1 ? m_levels[m_levels.size() - 2].fd[t] : m_base[t]; }
    /** The deepest level's folder in tree `t` as it was when entered. */
    const struct stat &status(int t) const { return m_levels.back().st[t]; }
    /** The deepest level's name as given to enter(). */
    const QByteArray &name() const { return m_levels.back().name; }
    /** The path of `name` in the deepest level of the first tree: the levels' names joined by
     *  "/", from the first level's as given. */
    QByteArray pathOf(const QByteArray &name) const;

private:
    static constexpr size_t Kept = 4;
    struct Level {
        int fd[2] = {-1, -1};
        struct stat st[2] {};
        QByteArray name;
        QList<QByteArray> names;
        qsizetype next = 0;
    };

    int reopenAbove();
    void leave();
    static void closeLevel(Level &level);

    int m_trees;
    int m_base[2];
    std::vector<Level> m_levels;
    // The folders of every level, each with its tree.
    std::unordered_map<fileidentity::Key, int, fileidentity::KeyHash> m_held;
};

} // namespace fso::detail
