#include "WindowRelations.h"

#include "DisplayInput.h"
#include "OnTopLending.h"
#include "PickerStacking.h"
#include "QtServices.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace common::stacking {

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
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && !HasLentOnTop(w);
}

// The window `w` was opened from: its parent window, or else the window the window system keeps
// it above; null for neither.
QWidget *openerOf(const QWidget *w)
{
    if (QWidget *parent = w->parentWidget())
        return parent->window();
    if (QWidget *owner = keptAboveOwner(w))
        return owner;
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
        if (parent == from || (!parent && keptAboveOwner(w) == from))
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

// How long after a press of the pointer's button the keyboard coming to the window pressed on is
// taken for the press's: the window manager hands it on at once, the program may be busy a while.
constexpr int kClickMs = 1500;

// True when the pointer lies on the window where no other window of the program kept on top lies
// (but the windows it was opened from, which it stays above, and those opened from it): the window
// was clicked where the user sees it, and the window manager has raised it as far as its state
// lets it.
bool pointedAt(const QWidget *window)
{
    // Where the display tells every press, a window was clicked when the press that gave it the
    // keyboard came on it: a window activated from a task bar or by Alt+Tab, the pointer resting
    // on it, was not.
    QPoint pointer = QCursor::pos();
    if (askedByTaskBar(window, kClickMs))
        return false;
    if (pressesFollowed()) {
        const std::optional<QPoint> press = pressGivingTheKeyboard(kClickMs);
        if (!press)
            return false;
        pointer = *press;
    }
    if (!window->frameGeometry().contains(pointer))
        return false;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != window && keptAbove(top) && !openedFrom(top, window) && !openedFrom(window, top)
            && top->frameGeometry().contains(pointer))
            return false;
    return true;
}

// A box, a dialog or a picker, which the window manager keeps above the window it was opened from;
// a window of its own opened from another (Attributes, File Lists) is stacked as any other.
bool keptWithOpener(const QWidget *w)
{
    return w->windowType() != Qt::Window;
}

// True when the keyboard is in `window` or in a window opened from it.
bool keyboardIn(const QWidget *window, const QWidget *active)
{
    return active && (active == window || openedFrom(active, window));
}

} // namespace common::stacking
