#pragma once
/**
 * A window's own On Top, and the On Top lent to the windows the program opens over a window kept
 * on top. The window asked to the front is in FrontKeeper.h, the windows kept above their owner
 * in PickerStacking.h.
 */

class QWidget;

namespace common {

/** Puts the window into the top-most band or takes it out; returns 1 when it was put on top,
 *  0 otherwise. */
int SetWindowTopMost(QWidget *window, bool onTop);
/** From now on, a window of the program that comes on the screen while another of its windows
 *  is kept on top is lent the same on-top state, so that what the program opens is seen above
 *  its own "On Top" windows. Message boxes and dialogs included. The loan ends when the window
 *  is hidden, when no window is kept on top any more, or when the user, having been in the
 *  window or in a window opened from it, leaves them for another program's window or a window of
 *  the program that was neither opened from it nor lent the state itself (the "On Top" window,
 *  say).
 *  Whenever a window of the program gets the keyboard other than by a click where it shows
 *  (restored or activated from a task bar, a message box given the keyboard for a click on the
 *  window it blocks, the window a box answered hands the keyboard back to), it comes in front of
 *  every window of the program kept on top, lent the state as needed, with the windows it was
 *  opened from just under it and the pickers it opened still in front of it.
 *  A window narrower than its title with the frame's buttons is widened as it comes up. */
void KeepOpenedWindowsAboveOnTop();
/** True while the window holds an on-top state lent to it (not its own "On Top"). */
bool HasLentOnTop(const QWidget *window);
/** Gives a window the on-top state when another window of the program is kept on top; the
 *  openers call it for a window that is already on the screen. */
void LendOnTopIfNeeded(QWidget *window);
/** Lends the window the on-top state whatever else is kept on top (a window kept on top already
 *  keeps its own); the windows kept on top it opened (a picker) come in front of it again. */
void LendOnTop(QWidget *window);

} // namespace common
