/*
 * Presents a filelist::ListItemsModel as a MainFileList: each row becomes a runs::MainListItem of
 * its text, sub-items 1 and 3, and checked state.
 */
#include "ListViewFileList.h"

#include "ListItemsModel.h"

namespace renamewin {

int32_t ListViewFileList::Count() const
{
    return m_items.Count();
}

runs::MainListItem ListViewFileList::Item(int32_t index) const
{
    // An index with no row gives a default-built item.
    if (!m_items.Exists(index))
        return {};
    const filelist::ListItem &item = m_items.Item(index);
    return {item.Text, item.SubItems(1), item.SubItems(3), m_items.Checked(index)};
}

} // namespace renamewin
