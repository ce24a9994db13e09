#pragma once
/**
 * The X display handing the keyboard to a window of the program, read where Qt does not tell it:
 * a window blocked by a modal one hands the keyboard on to the modal window at once, which stays
 * the active window throughout, so only the display's focus event tells that the keyboard came to
 * it again. And the pointer's button presses anywhere on the display, frames included, which tell
 * a click on a window from a window given the keyboard by a task bar or Alt+Tab. What it reads
 * is recorded in DisplayInput, which the window stacking reads; the filter calls the stacking
 * (WindowStacking), never the other way round.
 */

class QWidget;

namespace common::stacking {

/** From now on, whenever the X display gives a window of the program the keyboard, the window
 *  that then has it comes in front of the program's windows kept on top (bringKeyboardWindowInFront),
 *  unless it holds the keyboard by an outdated request to come to the front; a box hidden with the
 *  window it was opened from comes back with it first. Installed once, with an application object. */
void InstallXFocusFilter();

/** Tells the window manager that `window` is kept above `owner` now (the transient owner the
 *  display holds for it), for a window on the screen whose owner's window system window was made
 *  anew (an owner taking or giving up On Top). */
void renewOwnerOnDisplay(QWidget *window, QWidget *owner);

} // namespace common::stacking
