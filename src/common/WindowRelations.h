#pragma once
/**
 * How the program's windows stand to one another for their stacking: which windows the window
 * manager frames, which window another was opened from, which are kept above the others, where
 * the pointer and the keyboard are. Shared by the files that keep the program's windows in order
 * (OnTopLending, PickerStacking, WindowStacking, FrontKeeper).
 */

class QWidget;

namespace common::stacking {

/** True for the frames the window manager stacks: plain windows and dialogs, not menus, tips or
 *  splashes. */
bool isFramedWindow(const QWidget *w);
/** True when the window is on top by its own choice (an "On Top" box, a picker), not by a lent
 *  state. */
bool ownOnTop(const QWidget *w);
/** The window `w` was opened from: its parent window, or else the window the window system keeps
 *  it above; null for neither. */
QWidget *openerOf(const QWidget *w);
/** How many steps `w` lies from `from` when it was opened from it (its parent window or the window
 *  the window system keeps it above, directly: 1, or through other such windows); 0 when it was
 *  not opened from it. */
int openedFromSteps(const QWidget *w, const QWidget *from);
/** True when `w` was opened from `from` (a message box, a picker). */
bool openedFrom(const QWidget *w, const QWidget *from);
/** True while the window is on the screen above the program's ordinary windows: by its own "On
 *  Top", a picker's, or by a lent state. */
bool keptAbove(const QWidget *w);
/** True when a window of the program other than `window`, and not opened from it, is kept on top
 *  by its own choice. */
bool anotherKeptOnTop(const QWidget *window);
/** False on a display without stacking (one that draws into memory, of unattended runs): there
 *  is nothing to raise. */
bool windowsStack();
/** True when the window was clicked where the user sees it: the pointer lies (where the display
 *  tells every press: lay at a press a moment ago) on the window where no other window of the
 *  program kept on top lies (but the windows it was opened from and those opened from it). */
bool pointedAt(const QWidget *window);
/** True for a window the window manager keeps above the window it was opened from (a box, a
 *  dialog, a picker); false for a window of its own opened from another (Attributes). */
bool keptWithOpener(const QWidget *w);
/** True when the keyboard (in `active`) is in `window` or in a window opened from it. */
bool keyboardIn(const QWidget *window, const QWidget *active);

} // namespace common::stacking
