#pragma once
// A step that might wait for good (a FIFO opened for reading blocks until someone writes to it),
// run in a child process with a bounded wait: a fault makes its test fail, never hang the suite.
#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testfiles {

/** Runs `step` in a forked child, which exits with what it returns (0 to 255). Gives that exit
 *  code, or nothing when the child had not ended after `limit` (it is killed then) or could not
 *  be started. The child leaves through _exit: nothing of the test program is torn down there. */
inline std::optional<int> runInChild(const std::function<int()> &step,
                                     std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0)
        ::_exit(step());
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
        if (ended < 0 || std::chrono::steady_clock::now() >= until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

/** Waits (at most `limit`) until the child `pid` has stopped (SIGSTOP). Empty when it has;
 *  else what became of it instead, for a test's message: it exited (with its code), a signal
 *  ended it, or it was still running when the time was up. */
inline std::string waitForStop(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t changed = ::waitpid(pid, &status, WNOHANG | WUNTRACED);
        if (changed == pid && WIFSTOPPED(status))
            return {};
        if (changed == pid && WIFEXITED(status))
            return "it exited with " + std::to_string(WEXITSTATUS(status));
        if (changed == pid && WIFSIGNALED(status))
            return "signal " + std::to_string(WTERMSIG(status)) + " ended it";
        if (changed != 0 && changed != pid)
            return "waiting for it failed (errno " + std::to_string(errno) + ")";
        if (std::chrono::steady_clock::now() >= until)
            return "it was still running after " + std::to_string(limit.count()) + " ms";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

/** Waits (at most `limit`) until the child `pid` has stopped (SIGSTOP); false when it has not
 *  within that time, or ended instead. */
inline bool waitUntilStopped(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    return waitForStop(pid, limit).empty();
}

/** Waits (at most `limit`) for the child `pid` to end; its exit code, or -1 when it did not exit
 *  (a signal ended it, or it was killed for taking too long). */
inline int waitForEnd(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace testfiles
