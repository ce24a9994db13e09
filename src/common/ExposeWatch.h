#pragma once
/**
 * Windows followed until they reach the screen: a window shown is mapped by the window manager
 * some time later, and only the window system's Expose tells when.
 */
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <functional>

namespace common::stacking {

/** Follows windows until each is exposed on the screen, then tells it once and lets it go. */
class ExposeWatch : public QObject {
public:
    /** `reached` is called with each window followed as it reaches the screen. */
    ExposeWatch(std::function<void(QWindow *)> reached, QObject *parent);

    /** Follows `window` until it is exposed. */
    void watch(QWindow *window);
    /** True while `window` is followed: on its way to the screen, not there yet. */
    bool watches(const QWindow *window) const;
    /** Lets every window go. */
    void clear();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(QWindow *)> m_reached;
    QList<QPointer<QWindow>> m_windows;
};

} // namespace common::stacking
