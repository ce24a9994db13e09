#pragma once
// What the screen of a display shows, as a user's monitor shows it.
#include <QImage>
#include <QRect>
#include <QString>

/**
 * The pixels the screen of the X display `display` shows in `rect` (screen pixels; the part on
 * the screen), or a null image when the display cannot be read. Read from the root window with
 * one request: the windows as they are stacked, each showing what was drawn into it.
 *
 * A picture taken with `xwd -root` is no stand-in. Once windows use another colormap than the
 * screen's (the toolkit makes one of its own), xwd reads the windows of each visual and colormap
 * through the lowest of them: a window lying wholly within a lower window of the same program (a
 * dialog over its main window) is read through that lower window, where it covers it, and comes
 * out black although the screen shows it.
 */
QImage screenImage(const QString &display, const QRect &rect);
