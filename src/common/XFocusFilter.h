#pragma once
/**
 * The X display handing the keyboard to a window of the program, read where Qt does not tell it:
 * a window blocked by a modal one hands the keyboard on to the modal window at once, which stays
 * the active window throughout, so only the display's focus event tells that the keyboard came to
 * it again. And the pointer's button presses anywhere on the display, frames included, which tell
 * a click on a window from a window given the keyboard by a task bar or Alt+Tab.
 */

#include <QPoint>

class QWidget;
#include <optional>

namespace common::stacking {

/** From now on, whenever the X display gives a window of the program the keyboard, the window
 *  that then has it comes in front of the program's windows kept on top (bringKeyboardWindowInFront),
 *  unless it holds the keyboard by an outdated request to come to the front; a box hidden with the
 *  window it was opened from comes back with it first. Installed once, with an application object. */
void InstallXFocusFilter();

/** How long the press of a click may take to reach the program after the keyboard given for it. */
constexpr int kPressArrivalMs = 120;

/** True when the display tells the program of every press of the pointer's buttons (and when a
 *  key was pressed, not which), wherever it
 *  lies (on a window's frame, on another program's window). */
bool pressesFollowed();

/** Where the pointer was at the last button press on the display, when that press came within the
 *  last `withinMs` milliseconds; nothing otherwise, or when presses are not followed. */
std::optional<QPoint> recentPress(int withinMs);

/** The press that gave the program's active window the keyboard: the last press, when it came
 *  within the last `withinMs` milliseconds and after the keyboard came to the window that had it
 *  before; nothing otherwise. */
std::optional<QPoint> pressGivingTheKeyboard(int withinMs);

/** True when a key or the pointer's button was pressed on the display within the last `ms`
 *  milliseconds (followed displays only). */
bool userActedWithin(qint64 ms);

/** True when a task bar asked the window manager to activate `window` within the last `withinMs`
 *  milliseconds, and the pointer was not pressed since. */
bool askedByTaskBar(const QWidget *window, int withinMs);

/** Tells the window manager that `window` is kept above `owner` now (the transient owner the
 *  display holds for it), for a window on the screen whose owner's window system window was made
 *  anew (an owner taking or giving up On Top). */
void renewOwnerOnDisplay(QWidget *window, QWidget *owner);

} // namespace common::stacking
