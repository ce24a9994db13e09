#pragma once
/**
 * The X display handing the keyboard to a window of the program, read where Qt does not tell it:
 * a window blocked by a modal one hands the keyboard on to the modal window at once, which stays
 * the active window throughout, so only the display's focus event tells that the keyboard came to
 * it again.
 */

namespace common::stacking {

/** From now on, whenever the X display gives a window of the program the keyboard, the window
 *  that then has it comes in front of the program's windows kept on top (bringKeyboardWindowInFront),
 *  unless it holds the keyboard by an outdated request to come to the front. Installed once, with
 *  an application object. */
void InstallXFocusFilter();

} // namespace common::stacking
