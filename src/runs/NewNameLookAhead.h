#pragma once
/**
 * Looks up the new names of a long preview on a few threads of its own while the preview goes
 * on, so that the rename finds each name already known to be free: the kernel then looks for
 * the name in the folder once, on those threads, rather than inside the rename, where the
 * folder is locked and the renames of a folder run one at a time. What the look-ups find is not
 * used; a name they have not reached when the preview ends is looked up by its rename as
 * before. The look-ups stop when the preview leaves its rows, before the first rename.
 */
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
class PreviewTable;
}

namespace runs {

class NewNameLookAhead {
public:
    /** Rows below this many are renamed too soon for looking ahead to pay. */
    static constexpr size_t FewestRows = 4096;

    NewNameLookAhead() = default;
    ~NewNameLookAhead();
    NewNameLookAhead(const NewNameLookAhead &) = delete;
    NewNameLookAhead &operator=(const NewNameLookAhead &) = delete;

    /** Rows 1 to `rows` of `grid` have their new names (see EngineHost::rowsPreviewed): the
     *  threads start at the first call for a grid of FewestRows rows or more, and stop, having
     *  left what they did not reach, at the call with `ended`. */
    void previewed(const engine::PreviewTable &grid, size_t rows, bool ended);
    /** Stops the threads now (also done by the destructor). */
    void stop();

private:
    void lookUp();

    const engine::PreviewTable *m_grid = nullptr;
    std::atomic<size_t> m_previewed{0};  ///< rows the threads may read
    std::atomic<size_t> m_next{1};       ///< the next row a thread takes
    std::atomic<bool> m_stopping{false};
    bool m_started = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::thread> m_threads;
};

} // namespace runs
