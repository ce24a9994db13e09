#pragma once
/**
 * What the rename window reads of the main window's file list when it fills its preview grid:
 * the item count and, per item in display order, the name, the folder, the type name and the
 * check mark. The main window hands the rename window an implementation over its list.
 */
#include "MainListItem.h"

#include <cstdint>

namespace renamewin {

class MainFileList {
public:
    virtual ~MainFileList() = default;
    /** The number of items. */
    virtual int32_t Count() const = 0;
    /** Item `index` (1 to Count()). */
    virtual runs::MainListItem Item(int32_t index) const = 0;
};

} // namespace renamewin
