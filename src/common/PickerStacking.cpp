#include "PickerStacking.h"

#include "WindowRelations.h"

#include <QApplication>
#include <QList>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace common {

namespace stacking {

// Raises the windows opened from `window` that are kept on top (a picker, a message box lent the
// state), nearest first: they stay in front of it. A window of its own opened from it (Attributes)
// stays under it: the window the keyboard is in comes in front of it.
void raiseWhatItOpened(const QWidget *window)
{
    QList<std::pair<int, QWidget *>> opened;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != window && isFramedWindow(top) && top->isVisible() && keptWithOpener(top)
            && top->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            if (const int steps = openedFromSteps(top, window))
                opened.append({steps, top});
    std::stable_sort(opened.begin(), opened.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[steps, top] : opened)
        top->raise();
}

} // namespace stacking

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

} // namespace common
