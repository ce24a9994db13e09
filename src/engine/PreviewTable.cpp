/*
 * Keeps the preview grid's rows and carries the engine's single-cell reads and writes, checking
 * the 1-based row and column on each and announcing each cell change to the listener while redraw
 * is on. Cell colours are stored per cell as a one-byte place in a table of up to 256 colours
 * shared by every PreviewTable in the process. Preview failure reasons are stored per row as a
 * 16-bit place in the table's own list of texts. setRows, addRow and clear announce themselves
 * whatever the redraw switch says.
 */
#include "PreviewTable.h"

#include "VbError.h"

#include <atomic>
#include <limits>
#include <mutex>

namespace engine {

namespace {

// The cell colours the rows refer to by place: white first, then the program's own, then any
// other colour as it is first set. Places are only ever added, so a place read without the lock
// always holds its colour.
class CellColours {
public:
    // Places fit a uint8_t: places 0 to 3 hold white, Changed, Unchanged and Duplicate, and the
    // rest fill as new colours are set.
    static constexpr int Size = 256;

    CellColours()
    {
        for (const uint32_t colour : {cellcolor::White, cellcolor::Changed, cellcolor::Unchanged, cellcolor::Duplicate})
            m_colours[m_count++].store(colour, std::memory_order_relaxed);
    }

    uint32_t colour(uint8_t place) const { return m_colours[place].load(std::memory_order_relaxed); }

    uint8_t placeOf(uint32_t colour)
    {
        // The acquire pairs with the release below, so every colour under this count is visible to
        // the lock-free scan.
        const int known = m_count.load(std::memory_order_acquire);
        for (int i = 0; i < known; ++i) {
            if (m_colours[i].load(std::memory_order_relaxed) == colour)
                return uint8_t(i);
        }
        // The lock makes the second check and the add one step, so two threads setting the same
        // new colour get one place, not two.
        std::lock_guard<std::mutex> lock(m_adding);
        const int count = m_count.load(std::memory_order_relaxed);
        // Only places added since the first scan need checking again.
        for (int i = known; i < count; ++i) {
            if (m_colours[i].load(std::memory_order_relaxed) == colour)
                return uint8_t(i);
        }
        if (count < Size) {
            m_colours[count].store(colour, std::memory_order_relaxed);
            m_count.store(count + 1, std::memory_order_release);
            return uint8_t(count);
        }
        // With all 256 places taken the colour is not stored; the cell shows the nearest known
        // one.
        return nearest(colour);
    }

private:
    uint8_t nearest(uint32_t colour) const
    {
        // Squared distance over the three low bytes: 0xFFFFFF against 0xFFFF00 differs by 255 in
        // one byte, giving 65025.
        const auto distance = [colour](uint32_t other) {
            int sum = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = int((colour >> shift) & 0xFF) - int((other >> shift) & 0xFF);
                sum += d * d;
            }
            return sum;
        };
        uint8_t best = 0;
        // The strict comparison keeps the lowest place among equal distances.
        for (int i = 1; i < Size; ++i) {
            if (distance(m_colours[i].load(std::memory_order_relaxed)) < distance(m_colours[best].load(std::memory_order_relaxed)))
                best = uint8_t(i);
        }
        return best;
    }

    std::array<std::atomic<uint32_t>, Size> m_colours{};
    std::atomic<int> m_count{0};
    std::mutex m_adding;
};

CellColours &cellColours()
{
    // One set of colours for the whole process, built on first use.
    static CellColours colours;
    return colours;
}

} // namespace

void PreviewTable::check(size_t row, int column) const
{
    if (row < 1 || row > m_rows.size() || column < 1 || column > ColumnCount)
        throw vb::Error(vb::SubscriptOutOfRange);
}

void PreviewTable::changed(size_t row, int column)
{
    // Nothing is announced while redraw is off; setRedraw tells the listener when it changes.
    if (m_listener && m_redraw)
        m_listener->cellsChanged(row, row, column);
}

QString cellTextOf(const PreviewRow &row, int column)
{
    switch (column) {
    case ColOriginal: return row.Original;
    case ColPreview: return row.Preview;
    case ColPath: return row.Path;
    case ColSize: return row.NoSize ? QString() : QString::number(row.Size);
    case ColModified: return row.Modified;
    case ColFolder: return row.Folder;
    case ColType: return row.Type;
    // Any column past Type reads the picture date.
    default: return row.PictureTakenDate;
    }
}

QString PreviewTable::CellText(size_t row, int column) const
{
    check(row, column);
    return cellTextOf(m_rows[row - 1], column);
}

void PreviewTable::setCellText(size_t row, int column, const QString &text)
{
    check(row, column);
    PreviewRow &r = m_rows[row - 1];
    switch (column) {
    case ColOriginal: r.Original = text; break;
    case ColPreview:
        r.Preview = text;
        // A Preview text set this way counts as the user's, so it takes away the row's failure
        // mark.
        r.PreviewFailure = 0;
        break;
    case ColPath: r.Path = text; break;
    case ColSize: {
        // An empty or blank text leaves the row without a size; a text that is not a number gives
        // Size 0 with NoSize off.
        const QString number = text.trimmed();
        r.NoSize = number.isEmpty();
        r.Size = number.toLongLong();
        break;
    }
    case ColModified: r.Modified = text; break;
    case ColFolder: r.Folder = text; break;
    case ColType: r.Type = text; break;
    default: r.PictureTakenDate = text; break;
    }
    changed(row, column);
}

void PreviewTable::setPreview(size_t row, const QString &text)
{
    check(row, ColPreview);
    // Unlike setCellText this keeps the failure mark; runPreview sets or clears it right after.
    m_rows[row - 1].Preview = text;
    changed(row, ColPreview);
}

QString PreviewTable::previewFailure(size_t row) const
{
    check(row, ColPreview);
    const uint16_t place = m_rows[row - 1].PreviewFailure;
    // Place 0 means no failure; a place past the list reads as an empty text through value().
    return place == 0 ? QString() : m_failureReasons.value(place - 1);
}

void PreviewTable::setPreviewFailure(size_t row, const QString &reason)
{
    check(row, ColPreview);
    uint16_t &place = m_rows[row - 1].PreviewFailure;
    if (reason.isEmpty()) {
        place = 0;
        return;
    }
    // Equal texts share one place, so the list grows only by distinct reasons.
    qsizetype known = m_failureReasons.indexOf(reason);
    if (known < 0) {
        // The reasons are the actions' failure texts, a handful; past the places a row can name,
        // the last place holds one text for every further reason.
        constexpr qsizetype Places = std::numeric_limits<uint16_t>::max();
        // Places 1 to 65534 take the first distinct reasons; the generic text then takes place
        // 65535, and every later new reason lands on it because known becomes the last index.
        if (m_failureReasons.size() < Places - 1)
            m_failureReasons.append(reason);
        else if (m_failureReasons.size() == Places - 1)
            m_failureReasons.append(QStringLiteral("The actions failed on this item"));
        known = m_failureReasons.size() - 1;
    }
    // Place is index plus 1: the first reason gets 1, leaving 0 for no failure.
    place = uint16_t(known + 1);
}

uint32_t PreviewTable::CellBackColor(size_t row, int column) const
{
    check(row, column);
    // A cell never given a colour holds place 0, white.
    return cellColours().colour(m_rows[row - 1].BackColor[size_t(column - 1)]);
}

void PreviewTable::setCellBackColor(size_t row, int column, uint32_t color)
{
    check(row, column);
    m_rows[row - 1].BackColor[size_t(column - 1)] = cellColours().placeOf(color);
    changed(row, column);
}

void PreviewTable::setRedraw(bool on)
{
    if (m_redraw == on)
        return;
    m_redraw = on;
    if (m_listener)
        m_listener->redrawChanged(on);
}

void PreviewTable::setRows(std::vector<PreviewRow> rows)
{
    // The failure reasons are kept, so places held by the new rows are read against the existing
    // list; only clear() empties it.
    m_rows = std::move(rows);
    if (m_listener)
        m_listener->rowsReset();
}

void PreviewTable::addRow(PreviewRow row)
{
    m_rows.push_back(std::move(row));
    if (m_listener)
        m_listener->rowsAppended();
}

void PreviewTable::clear()
{
    m_rows.clear();
    m_failureReasons.clear();
    if (m_listener)
        m_listener->rowsReset();
}

} // namespace engine
