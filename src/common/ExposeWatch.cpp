/*
 * Follows windows until each is exposed, calls the callback once for it and drops it; clear()
 * stops following all without calling it.
 */
#include "ExposeWatch.h"

#include <QEvent>
#include <utility>

namespace common::stacking {

ExposeWatch::ExposeWatch(std::function<void(QWindow *)> reached, QObject *parent)
    : QObject(parent), m_reached(std::move(reached))
{
}

void ExposeWatch::watch(QWindow *window)
{
    if (!window || watches(window))
        return;
    window->installEventFilter(this);
    m_windows.append(window);
}

bool ExposeWatch::watches(const QWindow *window) const
{
    return window && m_windows.contains(window);
}

void ExposeWatch::clear()
{
    for (QWindow *window : std::as_const(m_windows))
        if (window)
            window->removeEventFilter(this);
    m_windows.clear();
}

bool ExposeWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose) {
        auto *window = static_cast<QWindow *>(watched);
        // The window is let go before the callback, so the callback may watch it again.
        if (window->isExposed() && watches(window)) {
            window->removeEventFilter(this);
            m_windows.removeAll(window);
            m_reached(window);
        }
    }
    return false;
}

} // namespace common::stacking
