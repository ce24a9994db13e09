#pragma once
/**
 * The window that gets the keyboard other than by a click where the user sees it comes in front of
 * the program's windows kept on top.
 */

class QWidget;

namespace common::stacking {

/** Brings `active`, the window that got the keyboard, in front of every window of the program
 *  kept on top, lent the state as needed, with the windows it was opened from just under it and
 *  the windows kept on top it opened (a picker) still in front of it; a window clicked where it
 *  shows, or one no window kept on top covers, stays where the window manager put it. */
void bringKeyboardWindowInFront(QWidget *active);

} // namespace common::stacking
