#include "XFocusFilter.h"

#include "DisplayInput.h"
#include "FrontKeeper.h"
#include "WindowRelations.h"
#include "WindowStacking.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QList>
#include <iterator>
#include <cstdlib>
#include <cstring>

#ifdef MORVANE_RAW_PRESSES
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>
#endif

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
constexpr quint8 kX11GenericEvent = 35;

// The input extension's major opcode once the program follows the presses; 0 while it does not.
quint8 inputExtension = 0;
// The requests to the window manager other than to activate a window, while the program hears them.
QList<quint32> windowManagerRequests;
// The root window, while the program follows its children for the task bar's requests.
quint32 followedRoot = 0;
// The atom of a request to activate a window, once the program hears such requests.
quint32 activeWindowAtom = 0;
constexpr quint8 kX11ClientMessage = 33;
// The source of an activation request from a task bar or pager, as the desktop standard has it.
constexpr quint32 kSourcePager = 2;

#ifdef MORVANE_RAW_PRESSES
// Asks the display for the raw button presses of the pointer, which it sends to every client that
// asks, whoever grabs the pointer (the window manager does on its frames). True once asked.
bool followPresses()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_query_extension_reply_t *input = xcb_get_extension_data(connection, &xcb_input_id);
    if (!input || !input->present)
        return false;
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
           XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_generic_error_t *error =
        xcb_request_check(connection, xcb_input_xi_select_events_checked(connection, root, 1, &mask.head));
    if (error) {
        std::free(error);
        return false;
    }
    inputExtension = input->major_opcode;
    record::pressesFollowed(true);
    // The requests a task bar makes to activate a window go to the root window, to the window
    // manager and to every client that follows the root's children.
    const xcb_get_window_attributes_cookie_t attributesAsked = xcb_get_window_attributes(connection, root);
    const xcb_intern_atom_cookie_t atomAsked = xcb_intern_atom(connection, 0, 18, "_NET_ACTIVE_WINDOW");
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(connection, attributesAsked, nullptr);
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(connection, atomAsked, nullptr);
    if (attributes && atom) {
        const uint32_t events = attributes->your_event_mask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &events);
        xcb_flush(connection);
        activeWindowAtom = atom->atom;
        followedRoot = root;
    }
    std::free(attributes);
    std::free(atom);
    // The other requests to the window manager the program now hears, which the toolkit has no
    // use for (and would warn of).
    static const char *const requests[] = {"WM_CHANGE_STATE", "_KDE_WM_CHANGE_STATE", "_NET_WM_STATE", "_NET_CLOSE_WINDOW",
                                           "_NET_MOVERESIZE_WINDOW", "_NET_WM_MOVERESIZE", "_NET_RESTACK_WINDOW",
                                           "_NET_REQUEST_FRAME_EXTENTS", "_NET_WM_DESKTOP", "_NET_CURRENT_DESKTOP",
                                           "_NET_SHOWING_DESKTOP", "_NET_NUMBER_OF_DESKTOPS", "_NET_DESKTOP_VIEWPORT",
                                           "_NET_WM_FULLSCREEN_MONITORS"};
    xcb_intern_atom_cookie_t asked[std::size(requests)];
    for (size_t i = 0; i < std::size(requests); ++i)
        asked[i] = xcb_intern_atom(connection, 0, uint16_t(std::strlen(requests[i])), requests[i]);
    windowManagerRequests.clear();
    for (const xcb_intern_atom_cookie_t &cookie : asked)
        if (xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr)) {
            windowManagerRequests.append(reply->atom);
            std::free(reply);
        }
    return true;
}
#else
bool followPresses()
{
    return false;
}
#endif

// What a raw event of the input extension is.
enum class Raw { None, KeyPress, ButtonPress };

// A raw press of a key or of the pointer's button, as the input extension sends it.
Raw rawPress(const void *message)
{
    if (!inputExtension)
        return Raw::None;
    const auto *bytes = static_cast<const quint8 *>(message);
    if ((bytes[0] & 0x7f) != kX11GenericEvent || bytes[1] != inputExtension)
        return Raw::None;
    quint16 type = 0;
    std::memcpy(&type, bytes + 8, sizeof type);
    constexpr quint16 kRawKeyPress = 13, kRawButtonPress = 15;
    return type == kRawButtonPress ? Raw::ButtonPress : type == kRawKeyPress ? Raw::KeyPress : Raw::None;
}

// A notice of a change to another window on the screen (mapped, moved, restacked), which the root
// window sends since the program follows its children: of no use to the toolkit, kept from it.
bool isRootChildNotice(const void *message)
{
    if (!followedRoot)
        return false;
    const auto *bytes = static_cast<const quint8 *>(message);
    switch (bytes[0] & 0x7f) {
    case 16: case 17: case 18: case 19: case 21: case 22: case 24: case 26: {
        // Create, Destroy, Unmap, Map, Reparent, Configure, Gravity and Circulate notices: the
        // window told (its parent for a creation), then the window changed.
        quint32 told = 0, changed = 0;
        std::memcpy(&told, bytes + 4, 4);
        std::memcpy(&changed, bytes + 8, 4);
        return told == followedRoot && changed != followedRoot;
    }
    default:
        return false;
    }
}

// The window of the program whose window system window is `id`, or null.
QWidget *programWindow(quint32 id)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->windowHandle() && top->windowHandle()->winId() == WId(id))
            return top;
    return nullptr;
}

class XFocusFilter : public QObject, public QAbstractNativeEventFilter {
public:
    explicit XFocusFilter(QObject *parent) : QObject(parent)
    {
        if (qGuiApp)
            connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [](QWindow *focus) {
                if (focus)
                    record::keyboardArrived();
            });
    }

    /** True for a request to the window manager, which the program hears since it follows the
     *  root window's children. A task bar asking it to activate a window of the program, which may
     *  have the keyboard already (and gets no focus event then): the window comes in front, and a
     *  box hidden with it comes back, once the window manager has answered. */
    bool isWindowManagerRequest(const void *message)
    {
        if (!activeWindowAtom)
            return false;
        const auto *bytes = static_cast<const quint8 *>(message);
        if ((bytes[0] & 0x7f) != kX11ClientMessage)
            return false;
        quint32 window = 0, type = 0, source = 0;
        std::memcpy(&window, bytes + 4, 4);
        std::memcpy(&type, bytes + 8, 4);
        std::memcpy(&source, bytes + 12, 4);
        if (type != activeWindowAtom || source != kSourcePager || !programWindow(window))
            return type == activeWindowAtom || windowManagerRequests.contains(type);
        record::taskBarRequest(window);
        QTimer::singleShot(kPressArrivalMs, this, [] {
            bringBackHiddenBox(BoxCall::UserAsked);
            QWidget *active = QApplication::activeWindow();
            if (!keyboardGivenByAnOutdatedRequest(active))
                bringKeyboardWindowInFront(active);
        });
        return true;
    }

    /** The window manager handing the keyboard to a window of the program; a press of the
     *  pointer's buttons anywhere. */
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const Raw raw = rawPress(message);
        if (raw == Raw::KeyPress) {
            // Only when, not which: the user did something.
            record::keyPress();
            return true;
        }
        if (raw == Raw::ButtonPress) {
            // The pointer does not move while its button goes down: where it is now is where
            // the press was.
            const QPoint at = QCursor::pos();
            record::press(at);
            // A click on a window of the program a hidden box blocks brings the box back.
            QTimer::singleShot(0, this, [at] {
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (isFramedWindow(top) && top->isVisible() && !top->isMinimized() && top->frameGeometry().contains(at)) {
                        bringBackHiddenBox(BoxCall::UserAsked);
                        return;
                    }
            });
            return true;
        }
        // A request to the window manager is not the toolkit's business.
        if (isWindowManagerRequest(message))
            return true;
        if (isRootChildNotice(message))
            return true;
        const auto *event = static_cast<const X11FocusEvent *>(message);
        if ((event->responseType & 0x7f) != kX11FocusIn || event->mode != kX11NotifyNormal
            || event->detail == kX11NotifyInferior || event->detail >= kX11NotifyPointer)
            return false;
        // Once the program has handled the event (and handed the keyboard on).
        // A box is brought back for a click once the click's press has had time to arrive.
        QTimer::singleShot(pressesFollowed() ? kPressArrivalMs : 0, this, [] {
            bringBackHiddenBox(BoxCall::KeyboardCame);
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
        watchHiding();
        if (windowsStack() && QGuiApplication::platformName() == QLatin1String("xcb")) {
            followPresses();
            // A screen the toolkit takes up sets the root's events anew.
            QObject::connect(qGuiApp, &QGuiApplication::screenAdded, filter, [] { followPresses(); });
        }
    }
}

void renewOwnerOnDisplay(QWidget *window, QWidget *owner)
{
    QWindow *handle = window ? window->windowHandle() : nullptr;
    QWindow *ownerHandle = owner ? owner->windowHandle() : nullptr;
    if (!handle || !ownerHandle)
        return;
    handle->setTransientParent(ownerHandle);
#ifdef MORVANE_RAW_PRESSES
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (xcb_connection_t *connection = x11 ? x11->connection() : nullptr) {
        // The widget's own id may still name the window system window made before.
        const auto ownerId = xcb_window_t(ownerHandle->winId());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(handle->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &ownerId);
        xcb_flush(connection);
        return;
    }
#endif
    // Without a word to the display, the window system learns the owner as the window is mapped.
    if (window->isVisible()) {
        window->hide();
        window->show();
    }
}

} // namespace common::stacking
