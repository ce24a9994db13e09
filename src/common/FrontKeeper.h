#pragma once
/**
 * Windows asked to the front: the window shown, raised above the program's other windows and made
 * the active window, and kept so while the program's other windows reach the screen after it.
 */

class QWidget;

namespace common {

/** Shows the window (restoring it when minimized), raises it above the program's other
 *  windows and makes it the active window. Until the window has had the keyboard and the user
 *  gives it elsewhere, a window of the program that was on its way to the screen at the request
 *  (which the window manager gives the keyboard as it maps it) hands it back as it arrives. */
void BringToFront(QWidget *form);

namespace stacking {

/** Follows the program's active window, `active`: true while it holds the keyboard by a request
 *  made before the one of the window asked to the front last (the window manager answers the
 *  requests in turn). */
bool keyboardGivenByAnOutdatedRequest(QWidget *active);

} // namespace stacking

} // namespace common
