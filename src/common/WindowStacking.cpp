#include "WindowStacking.h"

#include "DisplayInput.h"
#include "OnTopLending.h"
#include "PickerStacking.h"
#include "WindowRelations.h"

#include "FramedPlacement.h"
#include "FrontKeeper.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>

namespace common::stacking {

// The window that got the keyboard other than by a click where the user sees it (restored or
// activated from a task bar, a message box given the keyboard for a click on the window it blocks,
// the window the keyboard comes back to when a box is answered) comes in front of every window
// of the program kept on top, so that the keys go to a window the user sees. The windows it was
// opened from come in front with it, just under it: a window manager keeps a message box or a
// picker with the window it was opened from, and raises it no higher than that window's band.
// The windows opened from it that are kept on top (a picker) stay in front of it. A window
// clicked where it shows stays where the window manager put it: a window kept on top that covers
// another part of it stays above it.
namespace {

void bringInFrontNow(QWidget *active)
{
    if (!active || !isFramedWindow(active) || !windowsStack() || pointedAt(active))
        return;
    QList<QWidget *> openers{active};
    for (QWidget *w = openerOf(active); w && openers.size() < 16 && !openers.contains(w); w = openerOf(w))
        openers.prepend(w);
    // A window the window manager keeps with the window it was opened from is not covered by it;
    // a window of its own (Attributes under the main window kept On Top) is.
    bool covered = false;
    for (QWidget *top : QApplication::topLevelWidgets())
        covered = covered
            || (top != active && keptAbove(top) && !openedFrom(top, active)
                && (!openers.contains(top) || !keptWithOpener(active)));
    if (!covered)
        return;
    for (QWidget *w : openers) {
        if (!isFramedWindow(w) || !w->isVisible())
            continue;
        LendOnTop(w);
        w->raise();
    }
    raiseWhatItOpened(active);
}

} // namespace

void bringKeyboardWindowInFront(QWidget *active)
{
    if (!active || !pressesFollowed() || !QCoreApplication::instance()) {
        bringInFrontNow(active);
        return;
    }
    // The press of a click may reach the program after the keyboard its window manager gave for
    // it: the window is looked at once the press has had time to arrive, if it has the keyboard
    // still.
    QTimer::singleShot(kPressArrivalMs, QCoreApplication::instance(), [window = QPointer<QWidget>(active)] {
        if (window && window == QApplication::activeWindow())
            bringInFrontNow(window);
    });
}

// A box blocks every window of the program until it is answered. Hidden with the window it was
// opened from (minimised with it, or on its own), it would leave the user a program that ignores
// clicks: whenever a window of the program gets the keyboard, the box comes back with the windows
// it was opened from, in front with the keyboard, and so it does for a click on a window of the
// program. The keyboard the window manager hands on as it hides a window of the program is no
// user's asking: the minimising stands.
void bringBackHiddenBox(BoxCall call)
{
    QWidget *box = QApplication::activeModalWidget();
    if (!box || !isFramedWindow(box) || !windowsStack())
        return;
    if (call == BoxCall::KeyboardCame && handedOnAtHiding())
        return;
    QList<QWidget *> windows{box};
    for (QWidget *w = openerOf(box); w && windows.size() < 16 && !windows.contains(w); w = openerOf(w))
        windows.prepend(w);
    // A box the window manager hides with the window it was opened from may keep its state: it
    // is hidden when it is not on the screen.
    const bool hidden = box->isMinimized() || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed();
    if (!hidden)
        return;
    for (QWidget *w : windows) {
        if (w == box)
            continue;
        if (w->isMinimized())
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
        // The screen may have become smaller while it was minimised.
        FitOnScreen(w);
    }
    FitOnScreen(box);
    BringToFront(box);
}

namespace {

QElapsedTimer lastHiding;

// Notes the moments a window of the program leaves the screen (minimised or hidden).
class HidingWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::Hide || event->type() == QEvent::WindowStateChange) && watched->isWidgetType()
            && isFramedWindow(static_cast<QWidget *>(watched))) {
            auto *w = static_cast<QWidget *>(watched);
            // A window that becomes minimised; one that stays so changes its state too.
            if (event->type() == QEvent::Hide
                || (w->isMinimized()
                    && !static_cast<QWindowStateChangeEvent *>(event)->oldState().testFlag(Qt::WindowMinimized)))
                lastHiding.start();
        }
        return false;
    }
};

} // namespace

void watchHiding()
{
    static QPointer<HidingWatch> watch;
    if (!watch && QCoreApplication::instance()) {
        watch = new HidingWatch(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch);
    }
}

bool handedOnAtHiding()
{
    // The window manager hands the keyboard on as it hides the window: at once, but the program
    // may be slow to hear of either.
    // A press of the pointer's button or of a key after the hiding (a click on a window or a task
    // bar, Alt+Tab) is the user's asking.
    constexpr int kHandOnMs = 700;
    if (!lastHiding.isValid() || lastHiding.elapsed() >= kHandOnMs)
        return false;
    return !userActedWithin(lastHiding.elapsed());
}

} // namespace common::stacking
