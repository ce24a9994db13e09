#pragma once
/**
 * What the user last did on the X display, as the display's own events tell it: the pointer's
 * button presses anywhere (frames and other programs' windows included), that a key was pressed,
 * when the keyboard came to a window of the program, and a task bar's request to activate one.
 * The focus filter records them as they arrive (XFocusFilter); the window stacking reads them to
 * tell a click from a window given the keyboard another way.
 */

#include <QPoint>
#include <QtGlobal>

#include <optional>

class QWidget;

namespace common::stacking {

/** How long the press of a click may take to reach the program after the keyboard given for it. */
constexpr int kPressArrivalMs = 120;

/** True when the display tells the program of every press of the pointer's buttons (and when a
 *  key was pressed, not which), wherever it lies (on a window's frame, on another program's
 *  window). */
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

/** The records, as the display's events arrive. */
namespace record {
/** The display now tells the program of every press (true), or no longer does. */
void pressesFollowed(bool followed);
/** A press of the pointer's button, the pointer at `at`. */
void press(const QPoint &at);
/** A press of a key. */
void keyPress();
/** The keyboard came to a window of the program. */
void keyboardArrived();
/** A task bar asked the window manager to activate the window system window `window`. */
void taskBarRequest(quint32 window);
} // namespace record

} // namespace common::stacking
