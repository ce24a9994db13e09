#include "XFocusFilter.h"

#include "FrontKeeper.h"
#include "WindowStacking.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace common::stacking {

namespace {

// The start of an X focus event as the display sends it (the core protocol's FocusIn): what the
// native event filter reads of it.
struct X11FocusEvent {
    quint8 responseType;
    quint8 detail;
    quint16 sequence;
    quint32 window;
    quint8 mode;
};
constexpr quint8 kX11FocusIn = 9;
constexpr quint8 kX11NotifyInferior = 2;
constexpr quint8 kX11NotifyPointer = 5;  // and above: the pointer's window, the root, none
constexpr quint8 kX11NotifyNormal = 0;   // neither a grab's start nor its end

class XFocusFilter : public QObject, public QAbstractNativeEventFilter {
public:
    using QObject::QObject;

    /** The window manager handing the keyboard to a window of the program. */
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const X11FocusEvent *>(message);
        if ((event->responseType & 0x7f) != kX11FocusIn || event->mode != kX11NotifyNormal
            || event->detail == kX11NotifyInferior || event->detail >= kX11NotifyPointer)
            return false;
        // Once the program has handled the event (and handed the keyboard on).
        QTimer::singleShot(0, this, [] {
            QWidget *active = QApplication::activeWindow();
            if (!keyboardGivenByAnOutdatedRequest(active))
                bringKeyboardWindowInFront(active);
        });
        return false;
    }
};

} // namespace

void InstallXFocusFilter()
{
    static QPointer<XFocusFilter> filter;
    if (!filter && QCoreApplication::instance()) {
        filter = new XFocusFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installNativeEventFilter(filter);
    }
}

} // namespace common::stacking
