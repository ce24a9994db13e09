#include "OnTopLending.h"

#include "FrontKeeper.h"
#include "PickerStacking.h"
#include "TitleWidth.h"
#include "WindowRelations.h"
#include "WindowStacking.h"
#include "XFocusFilter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace common {

using namespace stacking;

namespace {
const char *const kLentOnTopProperty = "morvaneLentOnTop";
// Set on a window holding a lent on-top state once it has been the active window: from then on
// the user leaving it ends the loan.
const char *const kLentWasActiveProperty = "morvaneLentWasActive";
// How long after a window's own On Top changed its owned windows are told of its new window system
// window once more.
constexpr int kRenewAgainMs = 500;
// Set while a window takes or gives up its own on-top state: showing it again then lends nothing.
bool settingOwnOnTop = false;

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

class OnTopLender : public QObject {
public:
    explicit OnTopLender(QObject *parent) : QObject(parent)
    {
        m_afterHiding.setSingleShot(true);
        m_afterHiding.setInterval(kFocusAfterHidingMs);
        connect(&m_afterHiding, &QTimer::timeout, this, [] { returnLentOnTopOfWindowsLeft(); });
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

} // namespace

void LendOnTop(QWidget *window)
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

int SetWindowTopMost(QWidget *window, bool onTop)
{
    if (!window)
        return 0;
    // The window's own choice replaces a state it was lent.
    window->setProperty(kLentOnTopProperty, QVariant());
    window->setProperty(kLentWasActiveProperty, QVariant());
    const bool visible = window->isVisible();
    // The windows kept above it (its dialogs, boxes and pickers), which the window system must be
    // told of its window made anew: now, and once more when the window manager has it.
    QList<QPointer<QWidget>> owned;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && keptWithOpener(top) && openerOf(top) == window)
            owned.append(top);
    const QScopedValueRollback own(settingOwnOnTop, true);
    // A window on the screen is told its new state where it is: made anew, it would lose the
    // keyboard to the window manager's choice for a moment, and its windows their owner.
    if (visible) {
        setOnTopHint(window, onTop);
    } else {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    }
    const auto renew = [owned, window = QPointer<QWidget>(window)] {
        for (QWidget *top : owned)
            if (top && window && top->isVisible())
                renewOwnerOnDisplay(top, window);
    };
    renew();
    if (QCoreApplication::instance())
        QTimer::singleShot(kRenewAgainMs, QCoreApplication::instance(), renew);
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
        stacking::InstallXFocusFilter();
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
        LendOnTop(window);
}

} // namespace common
