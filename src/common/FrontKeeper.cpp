#include "FrontKeeper.h"

#include "DisplayInput.h"
#include "ExposeWatch.h"
#include "OnTopLending.h"
#include "WindowRelations.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace common {

namespace stacking {

namespace {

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
        m_arrivals.clear();
        m_front = form;
        m_requested.start();
        m_frontHadKeyboard = form->isActiveWindow();
        for (QWidget *top : QApplication::topLevelWidgets()) {
            QWindow *window = top->windowHandle();
            // A minimised window comes on the screen only when the user restores it.
            if (top != form && top->isVisible() && !top->isMinimized() && window && !window->isExposed())
                m_arrivals.watch(window);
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

private:
    explicit FrontKeeper(QObject *parent) : QObject(parent), m_arrivals([this](QWindow *window) { arrived(window); }, this)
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
        if (!m_frontHadKeyboard || m_arrivals.watches(focus))
            return;
        m_arrivals.clear();
        m_front = nullptr;
        m_outdated.clear();
    }

    // A window of the program on its way to the screen at the request reached it: the window
    // manager gives it the keyboard, which goes back to the window asked to the front.
    void arrived(QWindow *window)
    {
        // Once the user has pressed a key or a button since the request, a window reaching the
        // screen is one the user opened (a window hidden again before it arrived, shown later):
        // it keeps the keyboard, and the windows still on their way are no longer waited for.
        if (m_requested.isValid() && userActedWithin(m_requested.elapsed())) {
            m_arrivals.clear();
            return;
        }
        if (m_front && m_front->isVisible() && m_front->windowHandle() != window) {
            LendOnTopIfNeeded(m_front);
            m_front->raise();
            m_front->activateWindow();
        }
    }

    QPointer<QWidget> m_front;
    // Since the request for m_front.
    QElapsedTimer m_requested;
    // Set once m_front, or a window opened from it, has had the keyboard since the request.
    bool m_frontHadKeyboard = false;
    // The windows asked to the front before m_front whose requests are not answered yet, oldest
    // first.
    QList<QPointer<QWidget>> m_outdated;
    QPointer<QWidget> m_active;
    bool m_activeOutdated = false;
    // The windows on their way to the screen at the request, not there yet.
    ExposeWatch m_arrivals;
};

} // namespace

bool keyboardGivenByAnOutdatedRequest(QWidget *active)
{
    return QCoreApplication::instance() && FrontKeeper::instance().outdated(active);
}

} // namespace stacking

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
    if (stacking::windowsStack())
        form->raise();
    form->activateWindow();
    if (QCoreApplication::instance())
        stacking::FrontKeeper::instance().request(form);
}

} // namespace common
