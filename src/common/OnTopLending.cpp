#include "OnTopLending.h"

#include "QtServices.h"
#include "TitleWidth.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace common {

namespace {
const char *const kLentOnTopProperty = "morvaneLentOnTop";
// Set on a window holding a lent on-top state once it has been the active window: from then on
// the user leaving it ends the loan.
const char *const kLentWasActiveProperty = "morvaneLentWasActive";
// Set while a window takes or gives up its own on-top state: showing it again then lends nothing.
bool settingOwnOnTop = false;

// Frames the window manager stacks: plain windows and dialogs, not menus, tips or splashes.
bool isFramedWindow(const QWidget *w)
{
    if (!w || !w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

// On top by its own choice (an "On Top" box, a picker), not by a lent state.
bool ownOnTop(const QWidget *w)
{
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && !w->property(kLentOnTopProperty).toBool();
}

// Changes the on-top hint without taking the window off the screen: the window system is told
// directly, the widget only records it.
void setOnTopHint(QWidget *w, bool onTop)
{
    Qt::WindowFlags flags = w->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    w->overrideWindowFlags(flags);
    if (QWindow *window = w->windowHandle())
        window->setFlags(flags);
}

void returnLentOnTop(QWidget *w)
{
    if (!w->property(kLentOnTopProperty).toBool())
        return;
    w->setProperty(kLentOnTopProperty, QVariant());
    w->setProperty(kLentWasActiveProperty, QVariant());
    setOnTopHint(w, false);
}

// The window `w` was opened from: its parent window, or else the window the window system keeps
// it above; null for neither.
QWidget *openerOf(const QWidget *w)
{
    if (QWidget *parent = w->parentWidget())
        return parent->window();
    const QWindow *handle = w->windowHandle();
    const QWindow *owner = handle ? handle->transientParent() : nullptr;
    if (owner)
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->windowHandle() == owner)
                return top;
    return nullptr;
}

// How many steps `w` lies from `from` when it was opened from it: `from` is its parent window or
// the window the window system keeps it above, directly (1) or through other such windows (a
// message box over a picker); 0 when it was not opened from it.
int openedFromSteps(const QWidget *w, const QWidget *from)
{
    if (!from)
        return 0;
    const QWindow *fromHandle = from->windowHandle();
    for (int depth = 0; w && depth < 16; ++depth) {
        const QWidget *parent = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        if (parent == from)
            return depth + 1;
        const QWindow *handle = w->windowHandle();
        const QWindow *owner = handle ? handle->transientParent() : nullptr;
        if (owner && fromHandle && owner == fromHandle)
            return depth + 1;
        w = openerOf(w);
    }
    return 0;
}

// True when `w` was opened from `from` (a message box, a picker).
bool openedFrom(const QWidget *w, const QWidget *from)
{
    return openedFromSteps(w, from) > 0;
}

// True while the window is on the screen above the program's ordinary windows: by its own "On
// Top", a picker's, or by a lent state.
bool keptAbove(const QWidget *w)
{
    return isFramedWindow(w) && w->isVisible() && !w->isMinimized()
        && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// True when a window of the program other than `window` is kept on top by its own choice. The
// windows opened from `window` do not count: a picker stays above its field's window, which need
// not come above it.
bool anotherKeptOnTop(const QWidget *window)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != window && isFramedWindow(top) && top->isVisible() && ownOnTop(top) && !openedFrom(top, window))
            return true;
    return false;
}

// A display without stacking (one that draws into memory, of unattended runs) has nothing to raise.
bool windowsStack()
{
    return platformShowsWindows(QGuiApplication::platformName());
}

// Raises the windows opened from `window` that are kept on top (a picker, a message box lent the
// state), nearest first: they stay in front of it.
void raiseWhatItOpened(const QWidget *window)
{
    QList<std::pair<int, QWidget *>> opened;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != window && isFramedWindow(top) && top->isVisible()
            && top->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            if (const int steps = openedFromSteps(top, window))
                opened.append({steps, top});
    std::stable_sort(opened.begin(), opened.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[steps, top] : opened)
        top->raise();
}

// True when the pointer lies on the window where no other window of the program kept on top lies
// (but the windows it was opened from, which it stays above, and those opened from it): the window
// was clicked where the user sees it, and the window manager has raised it as far as its state
// lets it.
bool pointedAt(const QWidget *window)
{
    const QPoint pointer = QCursor::pos();
    if (!window->frameGeometry().contains(pointer))
        return false;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != window && keptAbove(top) && !openedFrom(top, window) && !openedFrom(window, top)
            && top->frameGeometry().contains(pointer))
            return false;
    return true;
}

// True when the keyboard is in `window` or in a window opened from it.
bool keyboardIn(const QWidget *window, const QWidget *active)
{
    return active && (active == window || openedFrom(active, window));
}

// Lends the window the on-top state (a window kept on top already keeps its own).
void lendOnTop(QWidget *window)
{
    if (!isFramedWindow(window) || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return;
    window->setProperty(kLentOnTopProperty, true);
    // A window lent the state while the keyboard is in it already, or in a window opened from it
    // (a message box over a window restored), is left by the next change.
    if (keyboardIn(window, QApplication::activeWindow()))
        window->setProperty(kLentWasActiveProperty, true);
    setOnTopHint(window, true);
    // The window manager puts a window that comes into the band kept on top in front of that band,
    // over the windows it opened there (a picker): they come in front of it again.
    if (window->isVisible() && windowsStack())
        raiseWhatItOpened(window);
}

// The window that got the keyboard other than by a click where the user sees it (restored or
// activated from a task bar, a message box given the keyboard for a click on the window it blocks,
// the window the keyboard comes back to when a box is answered) comes in front of every window
// of the program kept on top, so that the keys go to a window the user sees. The windows it was
// opened from come in front with it, just under it: a window manager keeps a message box or a
// picker with the window it was opened from, and raises it no higher than that window's band.
// The windows opened from it that are kept on top (a picker) stay in front of it. A window
// clicked where it shows stays where the window manager put it: a window kept on top that covers
// another part of it stays above it.
void bringKeyboardWindowInFront(QWidget *active)
{
    if (!active || !isFramedWindow(active) || !windowsStack() || pointedAt(active))
        return;
    QList<QWidget *> openers{active};
    for (QWidget *w = openerOf(active); w && openers.size() < 16 && !openers.contains(w); w = openerOf(w))
        openers.prepend(w);
    bool covered = false;
    for (QWidget *top : QApplication::topLevelWidgets())
        covered = covered || (!openers.contains(top) && keptAbove(top) && !openedFrom(top, active));
    if (!covered)
        return;
    for (QWidget *w : openers) {
        if (!isFramedWindow(w) || !w->isVisible())
            continue;
        lendOnTop(w);
        w->raise();
    }
    raiseWhatItOpened(active);
}

bool keyboardGivenByAnOutdatedRequest(QWidget *active);

// A lent state serves only to bring a window in front of the program's "On Top" window for the
// user. Once the user has been in the window, or in a window opened from it (a message box over
// it), and leaves them for another program's window, the "On Top" window or an ordinary window
// of the program, the loan ends and the window is an ordinary one again that other windows may
// come over. It goes on while the keyboard is in a window opened from it or in another window
// brought up over the "On Top" one (a message box lent in its turn): the window the user works
// from does not drop under the "On Top" window meanwhile, and is still in front when the
// keyboard comes back to it. The keyboard the window manager gives a window on a request the
// program made before asking another window to the front is no leaving by the user: the window
// asked last gets it next.
void returnLentOnTopOfWindowsLeft()
{
    QWidget *active = QApplication::activeWindow();
    if (keyboardGivenByAnOutdatedRequest(active))
        return;
    // A modal window holds the keyboard until it is answered: when the keyboard comes back to it,
    // it comes in front of the "On Top" window again, so that the user sees what the keys act on.
    if (active && active->isModal())
        LendOnTopIfNeeded(active);
    bringKeyboardWindowInFront(active);
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->property(kLentOnTopProperty).toBool())
            continue;
        if (keyboardIn(top, active)) {
            top->setProperty(kLentWasActiveProperty, true);
            continue;
        }
        // A window that has not had the keyboard yet is still on its way to the front.
        if (!top->property(kLentWasActiveProperty).toBool())
            continue;
        if (active && active->property(kLentOnTopProperty).toBool())
            continue;
        returnLentOnTop(top);
    }
}

// Once no window of the program is kept on top any more, the lent states go back.
void returnLentOnTopWhenAlone()
{
    if (anotherKeptOnTop(nullptr))
        return;
    for (QWidget *top : QApplication::topLevelWidgets())
        returnLentOnTop(top);
}

// A window manager may give every window its full set of frame buttons whatever the window asks
// for, so a narrow window is made wide enough for its title with all of them.
void keepTitleReadable(QWidget *w)
{
    if (!windowsStack() || w->windowTitle().isEmpty())
        return;
    const int need = titlewidth::readableTitleWidth(w->windowTitle());
    if (w->width() >= need)
        return;
    if (w->minimumWidth() == w->maximumWidth()) {
        w->setFixedWidth(need);
    } else {
        w->setMinimumWidth(std::max(w->minimumWidth(), need));
        w->resize(need, w->height());
    }
}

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

class OnTopLender : public QObject, public QAbstractNativeEventFilter {
public:
    explicit OnTopLender(QObject *parent) : QObject(parent)
    {
        m_afterHiding.setSingleShot(true);
        m_afterHiding.setInterval(kFocusAfterHidingMs);
        connect(&m_afterHiding, &QTimer::timeout, this, [] { returnLentOnTopOfWindowsLeft(); });
    }

    /** The window manager handing the keyboard to a window of the program. A window blocked by a
     *  modal one (clicked, say) hands it on to the modal window at once, which stays the active
     *  window throughout: only the display tells that the keyboard came to it again. */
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
            if (!watched->isWidgetType() || !static_cast<QWidget *>(watched)->isWindow())
                return false;
            // The active window being hidden leaves the program without one until the window
            // manager hands the keyboard on, to the window it was opened from as a rule: the
            // user has not left for another program, so the loans are looked at again later.
            if (!QApplication::activeWindow() && static_cast<QWidget *>(watched)->isHidden()) {
                m_afterHiding.start();
                return false;
            }
            returnLentOnTopOfWindowsLeft();
            return false;
        }
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
            return false;
        if (!watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (!isFramedWindow(w))
            return false;
        if (event->type() == QEvent::Show) {
            keepTitleReadable(w);
            if (!settingOwnOnTop)
                LendOnTopIfNeeded(w);
        } else {
            returnLentOnTop(w);
            if (ownOnTop(w))
                returnLentOnTopWhenAlone();
        }
        return false;
    }

private:
    // How long the window manager is given to hand the keyboard on after a window was hidden.
    static constexpr int kFocusAfterHidingMs = 1000;
    QTimer m_afterHiding;
};

// A window manager gives the focus to a window it maps, and it maps the program's windows some
// time after they were shown. The window asked to the front last is therefore raised and
// activated again whenever another window of the program that was on its way to the screen at
// the request reaches it. The request is spent once the window has had the keyboard and the user
// gives it elsewhere (another window of the program, another program): a window the user restores
// later (minimised at the request) takes the keyboard as the user asked.
class FrontKeeper : public QObject {
public:
    static FrontKeeper &instance()
    {
        static auto *keeper = new FrontKeeper(QCoreApplication::instance());
        return *keeper;
    }

    void request(QWidget *form)
    {
        // The window manager answers the requests in turn: a window asked to the front before
        // and not active yet gets the keyboard first, for a moment.
        m_outdated.removeAll(nullptr);
        if (m_front && m_front != form && m_front->isVisible() && !m_front->isActiveWindow()
            && !m_outdated.contains(m_front))
            m_outdated.append(m_front);
        m_outdated.removeAll(form);
        unwatchAll();
        m_front = form;
        m_frontHadKeyboard = form->isActiveWindow();
        for (QWidget *top : QApplication::topLevelWidgets()) {
            QWindow *window = top->windowHandle();
            // A minimised window comes on the screen only when the user restores it.
            if (top != form && top->isVisible() && !top->isMinimized() && window && !window->isExposed()) {
                window->installEventFilter(this);
                m_awaited.append(window);
            }
        }
    }

    /** Follows the program's active window: true while it holds the keyboard by a request made
     *  before the one of the window asked to the front last. */
    bool outdated(QWidget *active)
    {
        if (active != m_active) {
            m_active = active;
            m_activeOutdated = false;
            if (!active || active == m_front) {
                // The window asked last has the keyboard, or the user went to another program:
                // what was asked before is past.
                m_outdated.clear();
            } else if (const qsizetype at = m_outdated.indexOf(active); at >= 0) {
                m_outdated.remove(0, at + 1);
                m_activeOutdated = true;
            }
        }
        return m_activeOutdated;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            auto *window = static_cast<QWindow *>(watched);
            if (window->isExposed()) {
                unwatch(window);
                if (m_front && m_front->isVisible() && m_front->windowHandle() != window) {
                    LendOnTopIfNeeded(m_front);
                    m_front->raise();
                    m_front->activateWindow();
                }
            }
        }
        return false;
    }

private:
    explicit FrontKeeper(QObject *parent) : QObject(parent)
    {
        if (qGuiApp)
            connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
                    [this](QWindow *focus) { followKeyboard(focus); });
    }

    // The keyboard went to `focus` (null: to another program). Once the window asked to the front
    // has had it, the keyboard going to a window neither opened from it nor still on its way to
    // the screen (which the window manager gives the focus it maps) spends the request.
    void followKeyboard(QWindow *focus)
    {
        if (!m_front)
            return;
        QWidget *active = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (focus && top->windowHandle() == focus)
                active = top;
        if (active && (active == m_front || openedFrom(active, m_front))) {
            m_frontHadKeyboard = true;
            return;
        }
        if (!m_frontHadKeyboard || (focus && m_awaited.contains(focus)))
            return;
        unwatchAll();
        m_front = nullptr;
        m_outdated.clear();
    }

    void unwatch(QWindow *window)
    {
        window->removeEventFilter(this);
        m_awaited.removeAll(window);
    }

    void unwatchAll()
    {
        for (QWindow *window : std::as_const(m_awaited))
            if (window)
                window->removeEventFilter(this);
        m_awaited.clear();
    }

    QPointer<QWidget> m_front;
    // Set once m_front, or a window opened from it, has had the keyboard since the request.
    bool m_frontHadKeyboard = false;
    // The windows on their way to the screen at the request, not there yet.
    QList<QPointer<QWindow>> m_awaited;
    // The windows asked to the front before m_front whose requests are not answered yet, oldest
    // first.
    QList<QPointer<QWidget>> m_outdated;
    QPointer<QWidget> m_active;
    bool m_activeOutdated = false;
};

bool keyboardGivenByAnOutdatedRequest(QWidget *active)
{
    return QCoreApplication::instance() && FrontKeeper::instance().outdated(active);
}

} // namespace

void KeepAboveOwner(QWidget *window, const QWidget *owner)
{
    if (!window || !owner)
        return;
    const QWidget *top = owner->window();
    QWindow *ownerWindow = top ? top->windowHandle() : nullptr;
    if (!ownerWindow || top == window)
        return;
    window->winId();
    QWindow *handle = window->windowHandle();
    if (!handle || handle->transientParent() == ownerWindow)
        return;
    handle->setTransientParent(ownerWindow);
    // The window system learns the owner as the window is mapped.
    if (window->isVisible()) {
        window->hide();
        window->show();
    }
}

void BringToFront(QWidget *form)
{
    if (!form)
        return;
    if (form->isMinimized())
        form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
    // A window asked to the front comes above the program's "On Top" windows too: the keyboard
    // goes to a window the user sees.
    LendOnTopIfNeeded(form);
    form->show();
    if (windowsStack())
        form->raise();
    form->activateWindow();
    if (QCoreApplication::instance())
        FrontKeeper::instance().request(form);
}

int SetWindowTopMost(QWidget *window, bool onTop)
{
    if (!window)
        return 0;
    // The window's own choice replaces a state it was lent.
    window->setProperty(kLentOnTopProperty, QVariant());
    window->setProperty(kLentWasActiveProperty, QVariant());
    const bool visible = window->isVisible();
    const QScopedValueRollback own(settingOwnOnTop, true);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible)
        window->show();
    if (!onTop && QCoreApplication::instance())
        returnLentOnTopWhenAlone();
    return onTop ? 1 : 0;
}

void KeepOpenedWindowsAboveOnTop()
{
    static QPointer<OnTopLender> lender;
    if (!lender && QCoreApplication::instance()) {
        lender = new OnTopLender(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(lender);
        QCoreApplication::instance()->installNativeEventFilter(lender);
    }
}

bool HasLentOnTop(const QWidget *window)
{
    return window && window->property(kLentOnTopProperty).toBool();
}

void LendOnTopIfNeeded(QWidget *window)
{
    if (!isFramedWindow(window) || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return;
    if (anotherKeptOnTop(window))
        lendOnTop(window);
}

} // namespace common
