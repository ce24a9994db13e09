/*
 * Takes the exclusive advisory lock on a folder through its descriptor, trying without blocking
 * every 2 ms until the wait runs out; the wait and the lock call are process-wide atomics that
 * setSaveWait and setLockCall swap.
 */
#include "StoreLock.h"

#include "PathCodec.h"

#include <atomic>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace storelock {

namespace {

std::atomic<std::chrono::milliseconds::rep> g_wait{std::chrono::milliseconds(std::chrono::seconds(5)).count()};
std::atomic<LockCall> g_lock{[](int fd, int operation) { return ::flock(fd, operation); }};

} // namespace

std::chrono::milliseconds saveWait()
{
    return std::chrono::milliseconds(g_wait.load());
}

std::chrono::milliseconds setSaveWait(std::chrono::milliseconds wait)
{
    return std::chrono::milliseconds(g_wait.exchange(wait.count()));
}

LockCall setLockCall(LockCall call)
{
    return g_lock.exchange(call);
}

FolderLock::FolderLock(const QString &folder, std::chrono::milliseconds wait)
    : m_fd(::open(pathcodec::encode(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (m_fd < 0)
        return;
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // LOCK_NB makes each try return at once; with a zero wait the deadline is already reached,
        // so one refusal ends as Busy.
        if (g_lock.load()(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_state = State::Held;
            return;
        }
        // Any other failure leaves the state Unavailable; EINTR is tried again, even past the
        // deadline.
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;  // (a file system without locks)
        if (errno == EWOULDBLOCK && std::chrono::steady_clock::now() >= until) {
            m_state = State::Busy;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::close(m_fd);
    m_fd = -1;
}

FolderLock::~FolderLock()
{
    release();
}

void FolderLock::release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace storelock
