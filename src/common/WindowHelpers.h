#pragma once
/** Window helpers: cursor position, list scroll extents, combo widths. Placing a window, centred or
 *  against a widget: FramedPlacement.h. Bringing to the front, On Top and owned windows:
 *  OnTopLending.h. */
#include <QtGlobal>

class QWidget;
class QListWidget;
class QComboBox;

namespace common {

/** The cursor position in pixels, in the window's coordinates when one is given. */
int GetCursorX(const QWidget *window = nullptr);
int GetCursorY(const QWidget *window = nullptr);
/** Gives a list a horizontal scroll extent when one of its items is wider than the list. */
void SetListHScroll(QListWidget *list);
/** The horizontal extent SetListHScroll last gave a list (0: none). */
int ListHScrollExtent(const QListWidget *list);
/** Sets the width of a combo box's drop-down list in pixels. */
void SetComboDropWidth(QComboBox *combo, int width);
/** Widens a combo box's drop-down list to its widest item + 30 pixels. */
void AutoSizeCombo(QComboBox *combo);

} // namespace common
