#include "NewNameLookAhead.h"

#include "DirectoryListing.h"
#include "Fso.h"
#include "PathCodec.h"
#include "PreviewTable.h"

#include <algorithm>
#include <sched.h>
#include <system_error>

namespace runs {

namespace {

// The preview wakes the waiting threads once every so many rows, not at each one.
constexpr size_t RowsPerWake = 32;
constexpr size_t MostThreads = 3;

// The cores this process may run on (a run started under `taskset` or in a container limited to
// a few gets only those), whatever the machine has.
size_t usableCores()
{
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return size_t(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

NewNameLookAhead::~NewNameLookAhead()
{
    stop();
}

void NewNameLookAhead::previewed(const engine::PreviewTable &grid, size_t rows, bool ended)
{
    if (ended) {
        stop();
        return;
    }
    if (!m_started) {
        m_started = true;
        const size_t cores = usableCores();
        const size_t wanted = std::min(MostThreads, cores - 1);
        if (grid.Rows() < FewestRows || wanted == 0)
            return;
        m_grid = &grid;
        try {
            for (size_t t = 0; t < wanted; ++t)
                m_threads.emplace_back([this] { lookUp(); });
        } catch (const std::system_error &) {
            // Fewer threads, or none: the renames look their names up themselves.
        }
    }
    if (m_threads.empty() || m_stopping.load(std::memory_order_relaxed))
        return;
    m_previewed.store(rows, std::memory_order_release);
    if (rows % RowsPerWake == 0) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_wake.notify_all();
    }
}

void NewNameLookAhead::stop()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping.store(true, std::memory_order_release);
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
    m_threads.clear();
}

void NewNameLookAhead::lookUp()
{
    filelist::OpenFolder open;
    for (;;) {
        const size_t row = m_next.fetch_add(1, std::memory_order_relaxed);
        if (m_previewed.load(std::memory_order_acquire) < row) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] {
                return m_stopping.load(std::memory_order_acquire) || m_previewed.load(std::memory_order_acquire) >= row;
            });
        }
        if (m_stopping.load(std::memory_order_acquire))
            return;
        // The row is read, never written, here: the preview is past it and leaves it alone.
        const engine::PreviewRow &cells = m_grid->row(row);
        // Only a name the rename would try: one entry of the folder, no path through others.
        if (cells.Preview.isEmpty() || cells.Preview == cells.Original || !fso::CheckItemName(cells.Preview))
            continue;
        (void)open.handle(cells.Path).stat(pathcodec::NativePath(cells.Preview).c_str());
    }
}

} // namespace runs
