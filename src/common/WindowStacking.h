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

/** What calls bringBackHiddenBox: a window of the program got the keyboard, or the user asked for
 *  one (the pointer pressed on it, a task bar activating it). */
enum class BoxCall { KeyboardCame, UserAsked };
/** When a box (the active modal window) is hidden, on its own or with a window it was opened from
 *  (minimised with it), brings it back with those windows and in front with the keyboard; not for
 *  the keyboard the window manager hands on as it hides a window of the program. */
void bringBackHiddenBox(BoxCall call);

/** From now on, notes when a window of the program leaves the screen. Installed once, with an
 *  application object. */
void watchHiding();
/** True for a moment after a window of the program left the screen: the window manager hands the
 *  keyboard on to another then. */
bool handedOnAtHiding();

} // namespace common::stacking
