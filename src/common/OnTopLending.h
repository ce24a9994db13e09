#pragma once
/**
 * Which of the program's windows stand in front: a window's own On Top, the On Top lent to the
 * windows the program opens over a window kept on top, the window asked to the front last, and
 * windows kept above the window that owns them.
 */

class QWidget;

namespace common {

/** Shows the window (restoring it when minimized), raises it above the program's other
 *  windows and makes it the active window. */
void BringToFront(QWidget *form);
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
/** Makes `window` a window the window manager keeps above the window of `owner` (its transient),
 *  from its next showing on; a window on the screen already is shown again for it. `window` must
 *  be of a transient type (Qt::Dialog or Qt::Tool) and stays without a widget parent. Its window
 *  system window is made here: a window to be placed by its frame is moved before the first call. */
void KeepAboveOwner(QWidget *window, const QWidget *owner);
/** True while the window holds an on-top state lent to it (not its own "On Top"). */
bool HasLentOnTop(const QWidget *window);
/** Gives a window the on-top state when another window of the program is kept on top; the
 *  openers call it for a window that is already on the screen. */
void LendOnTopIfNeeded(QWidget *window);

} // namespace common
