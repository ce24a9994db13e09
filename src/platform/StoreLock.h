#pragma once
/**
 * The lock every store of the program takes on its file's folder while it reads the file,
 * merges its changes into it and replaces it, so that no store replaces the file with a text
 * read before another store's save.
 *
 * The folder is locked, not the file: the file is replaced by a rename, so a lock on it would be
 * a lock on a file that is no longer the store's, and a lock file of its own would be one more
 * file in the folder. The lock is the system's advisory lock (flock) on a descriptor of the
 * folder, so it goes with the process that holds it, however that process ends.
 */
#include <QString>

#include <chrono>

namespace storelock {

/** How long a save waits for another save in the same folder: far longer than any save takes,
 *  short enough that a stopped process holding the lock never stops this one for good. */
std::chrono::milliseconds saveWait();
/** Sets that wait (a test shortens it); returns the one before. */
std::chrono::milliseconds setSaveWait(std::chrono::milliseconds wait);

/** The call that takes the lock on a folder's descriptor (flock); a test may put another in its
 *  place to play a file system without locks. Returns the previous one. */
using LockCall = int (*)(int fd, int operation);
LockCall setLockCall(LockCall call);

/** The lock on `folder`, taken when the object is made and held until it goes (or release()). */
class FolderLock {
public:
    enum class State {
        Held,         ///< this process holds the lock
        Busy,         ///< another holds it, and did not let it go within the wait
        Unavailable,  ///< the folder cannot be opened, or its file system has no locks
    };

    /** Waits at most `wait` for the lock (no wait at all: one try). */
    FolderLock(const QString &folder, std::chrono::milliseconds wait);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    State state() const { return m_state; }
    /** Lets the lock go now. */
    void release();

private:
    int m_fd = -1;
    State m_state = State::Unavailable;
};

} // namespace storelock
