#include "ScreenImage.h"

// The X headers come last: their macros (None, Bool, Status) clash with names in Qt's.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A request the server refuses is answered here instead of ending the test program.
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

// The 8-bit value of the colour channel `mask` selects in `pixel`.
int channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return int(((pixel >> shift) & mask) * 255 / mask);
}

} // namespace

QImage screenImage(const QString &display, const QRect &rect)
{
    Display *connection = XOpenDisplay(display.toLocal8Bit().constData());
    if (!connection)
        return {};
    const auto previous = XSetErrorHandler(ignoreError);
    QImage out;
    const Window root = DefaultRootWindow(connection);
    XWindowAttributes screen;
    if (XGetWindowAttributes(connection, root, &screen)) {
        const QRect part = rect.intersected(QRect(0, 0, screen.width, screen.height));
        XImage *image = part.isEmpty() ? nullptr
                                       : XGetImage(connection, root, part.x(), part.y(), unsigned(part.width()),
                                                   unsigned(part.height()), AllPlanes, ZPixmap);
        if (image) {
            out = QImage(part.size(), QImage::Format_RGB32);
            for (int y = 0; y < part.height(); ++y) {
                for (int x = 0; x < part.width(); ++x) {
                    const unsigned long pixel = XGetPixel(image, x, y);
                    out.setPixel(x, y, qRgb(channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                                            channel(pixel, image->blue_mask)));
                }
            }
            XDestroyImage(image);
        }
    }
    XSync(connection, False);
    XSetErrorHandler(previous);
    XCloseDisplay(connection);
    return out;
}
