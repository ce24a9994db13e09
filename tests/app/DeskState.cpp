/*
 * Reads the windows of an X display into a DeskState and writes that state out as text.
 * readDeskState opens the display and swaps in an error handler that ignores errors, so a window
 * that vanishes mid-read does not end the program. It walks the window manager's stacking list
 * from bottom to top. For each window it collects the title, pid, map state, state flags,
 * transient owner and frame rectangle with decorations, then reads the active window and the
 * focus. text() prints the screen, focus and active window, then one line per window.
 */
#include "DeskState.h"

#include <QStringList>

// The X headers come last: their macros (None, Bool, Status) clash with names in Qt's.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A window gone between two requests is answered here instead of ending the test program.
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

// The 32-bit items of the window's property `name` (X gives them as longs).
QList<unsigned long> longs(Display *d, Window w, const char *name, Atom type)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    QList<unsigned long> out;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, type, &actual, &format, &count, &after,
                           &data) == Success
        && data) {
        // Format-32 items arrive as one long each, whatever the long's width, so the data is
        // stepped as unsigned long; any other format gives an empty list.
        if (format == 32)
            for (unsigned long i = 0; i < count; ++i)
                out << reinterpret_cast<unsigned long *>(data)[i];
        XFree(data);
    }
    return out;
}

QString title(Display *d, Window w)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    QString out;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &actual, &format, &count, &after, &data) == Success
        && data) {
        // With format 8, count is the byte count of the UTF-8 title.
        out = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
        XFree(data);
    }
    // When there is no _NET_WM_NAME, the older WM_NAME is read and decoded in the local encoding.
    if (out.isEmpty()) {
        char *name = nullptr;
        if (XFetchName(d, w, &name) && name) {
            out = QString::fromLocal8Bit(name);
            XFree(name);
        }
    }
    return out;
}

} // namespace

QString DeskState::text() const
{
    QStringList lines;
    lines << QStringLiteral("screen %1x%2, focus 0x%3, active 0x%4, bottom to top:")
                 .arg(screen.width())
                 .arg(screen.height())
                 .arg(focus, 0, 16)
                 .arg(active, 0, 16);
    // Each flag argument is empty or a word with a leading blank, so a line reads like 0x1a00003
    // "Edit" pid 412 404x328+98+26 modal for 0x1a00001.
    for (const DeskWindow &w : stack)
        lines << QStringLiteral("  0x%1 \"%2\" pid %3 %4x%5+%6+%7%8%9%10%11%12")
                     .arg(w.id, 0, 16)
                     .arg(w.title)
                     .arg(w.pid)
                     .arg(w.frame.width())
                     .arg(w.frame.height())
                     .arg(w.frame.x())
                     .arg(w.frame.y())
                     .arg(w.viewable ? QString() : QStringLiteral(" unmapped"))
                     .arg(w.hidden ? QStringLiteral(" minimised") : QString())
                     .arg(w.above ? QStringLiteral(" above") : QString())
                     .arg(w.modal ? QStringLiteral(" modal") : QString())
                     .arg(w.transientFor ? QStringLiteral(" for 0x%1").arg(w.transientFor, 0, 16) : QString());
    return lines.join(u'\n');
}

DeskState readDeskState(const QString &display)
{
    DeskState state;
    Display *d = XOpenDisplay(display.toLocal8Bit().constData());
    if (!d)
        return state;
    // The previous handler comes back only after the XSync below, so errors from this read's
    // requests reach ignoreError first.
    const auto previous = XSetErrorHandler(ignoreError);
    const Window root = DefaultRootWindow(d);
    XWindowAttributes rootAttributes;
    if (XGetWindowAttributes(d, root, &rootAttributes))
        state.screen = QSize(rootAttributes.width, rootAttributes.height);
    const Atom hiddenAtom = XInternAtom(d, "_NET_WM_STATE_HIDDEN", False);
    const Atom aboveAtom = XInternAtom(d, "_NET_WM_STATE_ABOVE", False);
    const Atom modalAtom = XInternAtom(d, "_NET_WM_STATE_MODAL", False);
    for (unsigned long id : longs(d, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW)) {
        DeskWindow w;
        w.id = id;
        w.title = title(d, id);
        const QList<unsigned long> pid = longs(d, id, "_NET_WM_PID", XA_CARDINAL);
        w.pid = pid.isEmpty() ? 0 : qint64(pid.first());
        XWindowAttributes a;
        // A window whose attributes cannot be read is left out of the stack, along with its title
        // and pid.
        if (!XGetWindowAttributes(d, id, &a))
            continue;
        w.viewable = a.map_state == IsViewable;
        for (unsigned long s : longs(d, id, "_NET_WM_STATE", XA_ATOM)) {
            w.hidden = w.hidden || s == hiddenAtom;
            w.above = w.above || s == aboveAtom;
            w.modal = w.modal || s == modalAtom;
        }
        Window owner = 0;
        if (XGetTransientForHint(d, id, &owner))
            w.transientFor = owner;
        int x = 0, y = 0;
        Window child = 0;
        // This gives the client area's origin in root coordinates; the child window it returns is
        // not used.
        XTranslateCoordinates(d, id, root, 0, 0, &x, &y, &child);
        const QList<unsigned long> extents = longs(d, id, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        // _NET_FRAME_EXTENTS holds left, right, top and bottom; any count but four means no frame.
        // For example, a client at 100,50 sized 400x300 with extents 2,2,24,2 gets a frame of
        // 404x328 at 98,26.
        const int l = extents.size() == 4 ? int(extents[0]) : 0, r = extents.size() == 4 ? int(extents[1]) : 0;
        const int t = extents.size() == 4 ? int(extents[2]) : 0, b = extents.size() == 4 ? int(extents[3]) : 0;
        w.frame = QRect(x - l, y - t, a.width + l + r, a.height + t + b);
        state.stack << w;
    }
    const QList<unsigned long> active = longs(d, root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    state.active = active.isEmpty() ? 0 : active.first();
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    // The focus may lie on a window inside a framed one: up to the framed window.
    for (int depth = 0; focus > PointerRoot && depth < 16 && state.indexOf(focus) < 0; ++depth) {
        Window up = 0, rootBack = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, focus, &rootBack, &up, &children, &count))
            break;
        if (children)
            XFree(children);
        // Reaching the root means the focus lies in no listed window, so it becomes 0.
        focus = up == root ? 0 : up;
    }
    state.focus = state.indexOf(focus) >= 0 ? focus : 0;
    // An unopened display returns earlier, without setting this.
    state.read = true;
    XSync(d, False);
    XSetErrorHandler(previous);
    XCloseDisplay(d);
    return state;
}
