/*
 * Records each item a run renames under its folder's device and inode plus its name, so a later
 * row naming the same item by another path text is matched. renamed() appends after each move.
 * renamedBy() first checks that nothing exists under the row's name, then looks the key up in a
 * hash filled lazily from the list. keyOf() keeps the last folder's identity between calls.
 */
#include "RenamedItems.h"

#include "PathCodec.h"
#include "PathParts.h"

#include <sys/stat.h>

namespace engine {

bool RenamedItems::keyOf(const QString &folder, const QString &name, Key &key)
{
    // The cache is keyed on the folder text, so "d" and "d/" each cost a stat. Both still yield
    // the same device and inode.
    if (!m_lastKnown || folder != m_lastFolder) {
        struct stat st {};
        if (::stat(pathcodec::NativePath(folder).c_str(), &st) != 0)
            return false;
        m_lastFolder = folder;
        m_lastDevice = uint64_t(st.st_dev);
        m_lastInode = uint64_t(st.st_ino);
        m_lastKnown = true;
    }
    key = {m_lastDevice, m_lastInode, name};
    return true;
}

void RenamedItems::renamed(const QString &folder, const QString &name, size_t row, bool isFolder)
{
    // A folder that cannot be stat'ed records nothing, so later rows are never matched to this
    // one.
    if (Key key; keyOf(folder, name, key))
        m_renamed.emplace_back(std::move(key), row);
    // A folder path read before may name another folder now.
    if (isFolder)
        m_lastKnown = false;
}

size_t RenamedItems::renamedBy(const QString &folder, const QString &name)
{
    if (m_renamed.empty())
        return 0;
    struct stat st {};
    const QString path = pathparts::joined(folder, name);
    // lstat does not follow links, so a dangling link under this name still counts as present and
    // gives 0.
    if (::lstat(pathcodec::NativePath(path).c_str(), &st) == 0)
        return 0;
    Key key;
    if (!keyOf(folder, name, key))
        return 0;
    // An item renamed twice is known by its later row.
    for (; m_indexed < m_renamed.size(); ++m_indexed)
        m_rows.insert(m_renamed[m_indexed].first, m_renamed[m_indexed].second);
    return m_rows.value(key, 0);
}

QString RenamedItems::duplicateText(size_t first)
{
    return QStringLiteral("Duplicate: the same item as row %1, which renamed it already").arg(first);
}

} // namespace engine
