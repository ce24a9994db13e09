#include "FramedPlacement.h"

#include "PickerStacking.h"
#include "QtServices.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QWindowStateChangeEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>

namespace common {

namespace {

// The top-left corner of a frame of `size` at `at`, moved into `area` as far as needed: its left
// and top edges first when it is larger.
QPoint moveInside(const QPoint &at, const QSize &size, const QRect &area)
{
    const int x = std::max(area.x(), std::min(at.x(), area.x() + area.width() - size.width()));
    const int y = std::max(area.y(), std::min(at.y(), area.y() + area.height() - size.height()));
    return {x, y};
}

} // namespace

QPoint PlaceUnder(const QRect &anchor, const QSize &frame, const QRect &area)
{
    const int x = anchor.x() + anchor.width() / 2 - frame.width() / 2;
    int y = anchor.y() + anchor.height();
    if (y + frame.height() > area.y() + area.height() && anchor.y() - frame.height() >= area.y())
        y = anchor.y() - frame.height();
    return moveInside({x, y}, frame, area);
}

QPoint PlaceUnder(const QWidget *anchor, const QSize &frame)
{
    QScreen *screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    const QRect field(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QRect area = screen ? screen->availableGeometry() : QRect(field.topLeft(), frame);
    return PlaceUnder(field, frame, area);
}

QPoint CentreInside(const QRect &screen, const QSize &frame, const QRect &area)
{
    const QPoint centred(screen.x() + (screen.width() - frame.width()) / 2,
                         screen.y() + (screen.height() - frame.height()) / 2);
    return moveInside(centred, frame, area);
}

QRect FitInside(const QRect &frame, const QRect &area)
{
    if (area.contains(frame))
        return frame;
    const QSize size = frame.size().boundedTo(area.size());
    return {moveInside(frame.topLeft(), size, area), size};
}

namespace {

const char *const kFramedPlacerName = "morvaneFramedPlacer";

// The window system knows the frame drawn around the window.
bool knowsFrame(const QWindow *handle)
{
    return handle && !handle->frameMargins().isNull();
}

// A window the window manager has framed on the screen.
bool isFramed(const QWindow *handle)
{
    return knowsFrame(handle) && handle->isExposed();
}

// The frame a window manager draws, or will draw, around `window`: its own once it is known;
// before that the frame around the window of `like` or, with no `like`, around another framed
// normal window of the program (a window manager frames a program's windows alike); none while
// there is no frame to go by.
QMargins expectedMargins(const QWidget *window, const QWidget *like)
{
    if (const QWindow *own = window->windowHandle(); knowsFrame(own))
        return own->frameMargins();
    if (like) {
        const QWidget *owner = like->window();
        const QWindow *ownerHandle = owner ? owner->windowHandle() : nullptr;
        return knowsFrame(ownerHandle) ? ownerHandle->frameMargins() : QMargins();
    }
    for (const QWidget *top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && top->windowType() == Qt::Window && isFramed(top->windowHandle()))
            return top->windowHandle()->frameMargins();
    return {};
}

// The size of the frame `window` has or, before its frame is known, the size the frame of the
// anchor's window would have around it. A window manager frames a program's windows alike but
// for a resize handle, which a fixed-size window lacks: the guess is then a little large, and the
// window opened above its anchor stays clear of it until its own frame places it again.
QSize expectedFrame(const QWidget *window, const QWidget *anchor)
{
    if (knowsFrame(window->windowHandle()))
        return window->frameGeometry().size();
    return window->size().grownBy(expectedMargins(window, anchor));
}

// One placing of a window by its frame: true once the window is where it belongs, or when there
// is nothing left to place it by.
using PlaceStep = std::function<bool(QWidget *window)>;

// Puts the window, its frame `frame` included, wholly on the available area of its screen; true
// when it was there already (or is maximized, full-screen or without a screen).
bool fitByFrame(QWidget *window, const QMargins &frame)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen || window->isMaximized() || window->isFullScreen())
        return true;
    const QRect area = screen->availableGeometry();
    // A least size larger than the screen would keep part of the window out of reach for good:
    // it gives way to the screen.
    const QSize room = area.size().shrunkBy(frame);
    if (const QSize least = window->minimumSize(); !room.isEmpty() && least != least.boundedTo(room))
        window->setMinimumSize(least.boundedTo(room));
    // A top-level widget's position is its frame's.
    const QRect before(window->pos(), window->size().grownBy(frame));
    const QRect fitted = FitInside(before, area);
    if (fitted == before)
        return true;
    if (fitted.size() != before.size())
        window->resize(fitted.size().shrunkBy(frame));
    // A window kept larger (by its minimum size) is moved in by the size it took.
    const QPoint at = FitInside(QRect(window->pos(), window->size().grownBy(frame)), area).topLeft();
    if (at != window->pos())
        window->move(at);
    return QRect(window->pos(), window->size().grownBy(frame)) == before;
}

// A window manager frames a window, and may move it, only once the window is on the screen. The
// placer places the window again by its real frame until the window is framed where it belongs,
// then leaves it to the user. A window manager that never frames the window ends it after a
// while.
class FramedPlacer : public QObject {
public:
    FramedPlacer(QWidget *window, PlaceStep step) : QObject(window), m_window(window), m_step(std::move(step))
    {
        setObjectName(QLatin1String(kFramedPlacerName));
        window->windowHandle()->installEventFilter(this);
        m_limit.start();
        // The frame's size arrives without an event of the window's own: it is looked for too.
        auto *tick = new QTimer(this);
        connect(tick, &QTimer::timeout, this, [this] { correct(); });
        tick->start(TickMs);
        queueCorrection();
    }

    /** The placer of `window` still waiting for its frame, or null. */
    static FramedPlacer *pending(QWidget *window)
    {
        return static_cast<FramedPlacer *>(
            window->findChild<QObject *>(QLatin1String(kFramedPlacerName), Qt::FindDirectChildrenOnly));
    }

    /** Places the window by `step` from now on, for as long again. */
    void setStep(PlaceStep step)
    {
        m_step = std::move(step);
        m_limit.start();
        m_placedSince.invalidate();
    }

    /** Places the window by its step and then by `next` from now on, for as long again; the window
     *  is where it belongs once neither moves it. */
    void followWith(PlaceStep next)
    {
        setStep([first = std::move(m_step), next = std::move(next)](QWidget *w) {
            const bool placed = first(w);
            return next(w) && placed;
        });
    }

    /** Places the window by `before` and then by its step from now on, for as long again. */
    void precedeWith(PlaceStep before)
    {
        setStep([before = std::move(before), then = std::move(m_step)](QWidget *w) {
            const bool placed = before(w);
            return then(w) && placed;
        });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize:
            queueCorrection();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void queueCorrection()
    {
        if (!m_queued) {
            m_queued = true;
            QMetaObject::invokeMethod(this, [this] { correct(); }, Qt::QueuedConnection);
        }
    }

    void correct()
    {
        m_queued = false;
        if (m_done)
            return;
        QWindow *handle = m_window->windowHandle();
        if (!m_window->isVisible() || !handle || m_limit.elapsed() > LimitMs) {
            finish();
            return;
        }
        // Before the frame is known, a move would place the window itself where its frame goes.
        if (!isFramed(handle))
            return;
        if (!m_step(m_window)) {
            m_placedSince.invalidate();
            return;
        }
        // Where the window manager put the window arrives some time after the window is framed:
        // the window is where it belongs once it still is a tick later.
        if (!m_placedSince.isValid())
            m_placedSince.start();
        else if (m_placedSince.elapsed() >= TickMs)
            finish();
    }

    void finish()
    {
        m_done = true;
        setObjectName(QString());
        if (QWindow *handle = m_window->windowHandle())
            handle->removeEventFilter(this);
        deleteLater();
    }

    static constexpr int TickMs = 50;
    static constexpr qint64 LimitMs = 15000;
    QWidget *m_window;
    PlaceStep m_step;
    QElapsedTimer m_limit;
    QElapsedTimer m_placedSince;  // since the step last found the window in place
    bool m_queued = false;
    bool m_done = false;
};

// What a placing asked for while another one waits for the window's frame does with it.
enum class Pending {
    Replace,  // the new placing stands instead (a picker under another field)
    Follow,   // the new placing comes after it (centred once fitted on the screen)
    Precede,  // the new placing comes before it (fitted on the screen, then centred still)
};

// Places `window` by `step` again once its window manager has framed it, unless it is framed
// already; a placer waiting for the frame takes the new step instead of its own or after it.
void placeWhenFramed(QWidget *window, PlaceStep step, Pending pending = Pending::Replace)
{
    if (isFramed(window->windowHandle()) || !window->windowHandle()
        || !platformShowsWindows(QGuiApplication::platformName()))
        return;
    if (FramedPlacer *placer = FramedPlacer::pending(window)) {
        if (pending == Pending::Follow)
            placer->followWith(std::move(step));
        else if (pending == Pending::Precede)
            placer->precedeWith(std::move(step));
        else
            placer->setStep(std::move(step));
    } else {
        new FramedPlacer(window, std::move(step));
    }
}

// Moves the window so that it is centred, with its frame `frame`, on the frame of the window of
// `owner`, or without an owner on its own screen, yet wholly on the available area of that screen
// as far as it can be; true when it was there already.
bool centreByFrame(QWidget *window, const QMargins &frame, const QWidget *owner = nullptr)
{
    const QWidget *top = owner ? owner->window() : window;
    const QScreen *screen = top->screen() ? top->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return true;
    const QRect target = owner ? top->frameGeometry() : screen->geometry();
    const QPoint at = CentreInside(target, window->size().grownBy(frame), screen->availableGeometry());
    if (at == window->pos())
        return true;
    window->move(at);
    return false;
}

// Set on a window once ShowCentredOver has placed it: from then on it is shown where it was.
const char *const kPlacedOverProperty = "morvanePlacedOver";

// Moves the window so that its frame's corner is at `at`; true when it was there already.
bool frameCornerAt(QWidget *window, const QPoint &at)
{
    // A top-level widget's position is its frame's.
    if (window->pos() == at)
        return true;
    window->move(at);
    return false;
}

} // namespace

void ShowUnder(QWidget *window, const QWidget *anchor)
{
    if (!window)
        return;
    if (!anchor) {
        window->show();
        window->raise();
        return;
    }
    // Moved before its window system window is made, a window is placed by its frame's corner,
    // which the window manager keeps whatever size the frame turns out to have.
    if (!window->isVisible())
        window->move(PlaceUnder(anchor, expectedFrame(window, anchor)));
    KeepAboveOwner(window, anchor);
    window->show();
    // Showing may have widened the window (a readable title); a window on the screen already
    // moves under its new anchor.
    const QPoint target = PlaceUnder(anchor, expectedFrame(window, anchor));
    if (window->frameGeometry().topLeft() != target)
        window->move(target);
    placeWhenFramed(window, [anchor = QPointer<const QWidget>(anchor)](QWidget *w) {
        if (!anchor)
            return true;
        const QPoint target = PlaceUnder(anchor, w->frameGeometry().size());
        if (w->frameGeometry().topLeft() == target)
            return true;
        w->move(target);
        return false;
    });
    window->raise();
}

void ShowCentred(QWidget *window)
{
    if (!window)
        return;
    // A window on the screen already is fitted to the screen as it is now, as it was when shown
    // (the screen may have become smaller meanwhile); one being shown is fitted as it shows.
    if (window->isVisible())
        FitOnScreen(window);
    // Moved before its window system window is made, a window is placed by its frame's corner:
    // the frame it will have is centred, not the window inside it.
    centreByFrame(window, expectedMargins(window, nullptr));
    window->show();
    // Showing may have changed the window's size (a readable title, a fit to the screen).
    centreByFrame(window, expectedMargins(window, nullptr));
    placeWhenFramed(window, [](QWidget *w) {
        return w->isMaximized() || w->isFullScreen() || centreByFrame(w, w->windowHandle()->frameMargins());
    }, Pending::Follow);
}

namespace {

// Where the last window of each kind placed by ShowCentredOver was when it was hidden.
QHash<QByteArray, QPoint> &placesLeft()
{
    static QHash<QByteArray, QPoint> places;
    return places;
}

// Notes where a window placed over its owner is as it is hidden (or closed), for the next window
// of its kind.
class PlaceKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            placesLeft().insert(watched->metaObject()->className(), static_cast<QWidget *>(watched)->pos());
        return false;
    }
};

void keepPlaceWhenLeft(QWidget *window)
{
    const QLatin1String name("morvanePlaceKeeper");
    if (window->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *keeper = new PlaceKeeper(window);
    keeper->setObjectName(name);
    window->installEventFilter(keeper);
}

// `at` for the frame corner of the window, its frame `frame` in size, moved onto the available
// area of the screen as far as needed.
QPoint withinScreen(const QWidget *window, const QPoint &at, const QSize &frame)
{
    const QScreen *screen = QGuiApplication::screenAt(at + QPoint(frame.width() / 2, frame.height() / 2));
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? moveInside(at, frame, screen->availableGeometry()) : at;
}

} // namespace

void ShowCentredOver(QWidget *window, const QWidget *owner)
{
    if (!window)
        return;
    if (window->isVisible() || !owner) {
        window->show();
        return;
    }
    // A window made anew each time it opens (closed by its frame's button, say) comes back where
    // the one before it was.
    const QByteArray kind = window->metaObject()->className();
    if (!window->property(kPlacedOverProperty).toBool() && placesLeft().contains(kind)) {
        window->setProperty(kPlacedOverProperty, true);
        window->move(placesLeft().value(kind));
    }
    keepPlaceWhenLeft(window);
    if (window->property(kPlacedOverProperty).toBool()) {
        // Shown again: its frame where it was, which the window system may have forgotten with
        // the window (a window of another frame position rule takes its frame's corner for its
        // own when it is mapped again), yet wholly on the screen, which may have become smaller
        // meanwhile.
        if (!window->testAttribute(Qt::WA_Resized))
            window->adjustSize();
        const QPoint at = withinScreen(window, window->pos(), expectedFrame(window, owner));
        window->move(at);
        window->show();
        placeWhenFramed(window, [at](QWidget *w) {
            return frameCornerAt(w, withinScreen(w, at, w->frameGeometry().size()));
        });
        return;
    }
    window->setProperty(kPlacedOverProperty, true);
    // The size it will be shown in, laid out as showing it would, for the place of its frame.
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    centreByFrame(window, expectedMargins(window, owner), owner);
    window->show();
    // Showing may have changed the window's size (a readable title).
    centreByFrame(window, expectedMargins(window, owner), owner);
    placeWhenFramed(window, [owner = QPointer<const QWidget>(owner)](QWidget *w) {
        return !owner || centreByFrame(w, w->windowHandle()->frameMargins(), owner);
    }, Pending::Follow);
}

namespace {

// Puts a window of the program that comes back on the screen (restored from its icon) wholly on
// it, and the windows on the screen when the screen changes its size: the screen may have become
// smaller since the window was placed, and a window manager leaves such windows where they were,
// their buttons out of reach.
class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QObject *parent) : QObject(parent)
    {
        for (QScreen *screen : QGuiApplication::screens())
            follow(screen);
        connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) { follow(screen); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        if (w->isWindow() && change->oldState().testFlag(Qt::WindowMinimized) && !w->isMinimized())
            QTimer::singleShot(0, w, [w] { fitShown(w); });
        return false;
    }

private:
    void follow(QScreen *screen)
    {
        connect(screen, &QScreen::availableGeometryChanged, this, [] {
            for (QWidget *top : QApplication::topLevelWidgets())
                fitShown(top);
        });
    }

    static void fitShown(QWidget *w)
    {
        if (!w->isWindow() || !w->isVisible() || w->isMinimized() || !w->windowHandle()
            || !isFramed(w->windowHandle()) || FramedPlacer::pending(w))
            return;
        switch (w->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Tool:
            fitByFrame(w, w->windowHandle()->frameMargins());
            break;
        default:
            break;
        }
    }
};

} // namespace

void KeepShownWindowsOnScreen()
{
    static QPointer<ScreenKeeper> keeper;
    if (!keeper && qGuiApp && platformShowsWindows(QGuiApplication::platformName())) {
        keeper = new ScreenKeeper(qGuiApp);
        qGuiApp->installEventFilter(keeper);
    }
}

void FitOnScreen(QWidget *window)
{
    if (!window || !window->isWindow())
        return;
    fitByFrame(window, expectedMargins(window, nullptr));
    // A window shown again before its frame came (its window system window made anew for an On
    // Top) is still to be centred, or placed as it was, once fitted.
    placeWhenFramed(window, [](QWidget *w) { return fitByFrame(w, w->windowHandle()->frameMargins()); },
                    Pending::Precede);
}

} // namespace common
