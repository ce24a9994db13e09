#include "PickerStacking.h"

#include "WindowRelations.h"

#include <QApplication>
#include <QHash>
#include <QList>
#include <QPointer>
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

namespace {

// The window each window kept above its owner was given, by widget: the window system window of
// an owner is made anew when it takes or gives up On Top, and the owner stays the same widget.
QHash<const QWidget *, QPointer<QWidget>> &owners()
{
    static QHash<const QWidget *, QPointer<QWidget>> map;
    return map;
}

} // namespace

QWidget *keptAboveOwner(const QWidget *window)
{
    const auto found = owners().constFind(window);
    return found == owners().constEnd() ? nullptr : found->data();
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
    if (!stacking::owners().contains(window))
        QObject::connect(window, &QObject::destroyed, [window] { stacking::owners().remove(window); });
    stacking::owners().insert(window, const_cast<QWidget *>(top));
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
