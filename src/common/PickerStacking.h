#pragma once
/**
 * Windows kept above the window that owns them (a picker above its field's window), and the
 * windows a window opened kept in front of it as it comes forward.
 */

class QWidget;

namespace common {

/** Makes `window` a window the window manager keeps above the window of `owner` (its transient),
 *  from its next showing on; a window on the screen already is shown again for it. `window` must
 *  be of a transient type (Qt::Dialog or Qt::Tool) and stays without a widget parent. Its window
 *  system window is made here: a window to be placed by its frame is moved before the first call. */
void KeepAboveOwner(QWidget *window, const QWidget *owner);

namespace stacking {

/** Raises the windows opened from `window` that are kept on top (a picker, a message box lent the
 *  state), nearest first: they stay in front of it. */
void raiseWhatItOpened(const QWidget *window);

/** The window KeepAboveOwner keeps `window` above (while it lives), or null. */
QWidget *keptAboveOwner(const QWidget *window);

} // namespace stacking

} // namespace common
