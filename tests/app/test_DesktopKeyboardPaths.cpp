// The program as a process on a display with a window manager: the paths by which a window of the
// program gets the keyboard next to those the stacking tests take, each checked by what the X
// server says of the windows. A window activated from a task bar comes in front of the windows
// kept On Top wherever the pointer rests; a window of its own opened from the main window comes in
// front of it, and goes under it when the main window is restored; a box minimised with its window
// comes back for a click on a window it blocks or for the task bar; a dialog shown again after the
// screen shrank, or made anew after it was closed by its frame's button, comes back where it was
// as far as the screen holds it.
#include "DeskState.h"
#include "DesktopFixture.h"
#include "frmMain.h"

#include <QStandardPaths>
#include <QThread>

using namespace startuptest;

namespace {

const QString mainTitle = QStringLiteral("Morvane");
const QString renamerTitle = QStringLiteral("Morvane - Renamer");

class DesktopKeyboardPaths : public DesktopTest {
protected:
    static constexpr int limit = DesktopSession::StartLimitMs;

    DeskState desk() const { return readDeskState(session.display); }

    /** The program's window titled `title` on the display (the topmost when several are). */
    DeskWindow ours(const QString &title) const
    {
        const DeskState s = desk();
        DeskWindow found;
        for (const DeskWindow &w : s.stack)
            if (w.pid == vexlo.processId() && w.title == title)
                found = w;
        return found;
    }

    /** True when `upper` is stacked above `lower`. */
    bool higher(quint64 upper, quint64 lower) const
    {
        const DeskState s = desk();
        const qsizetype u = s.indexOf(upper), l = s.indexOf(lower);
        return u >= 0 && l >= 0 && u > l;
    }

    std::string state() const { return desk().text().toStdString(); }

    void start(const char *topMostWindow)
    {
        writeSettingsFile(false, topMostWindow);
        startVexlo({}, true);
        ASSERT_FALSE(session.window(mainTitle).isEmpty());
        ASSERT_FALSE(session.window(renamerTitle).isEmpty());
    }

    void pointerTo(const QPoint &at)
    {
        session.tool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    }

    void clickAt(const QPoint &at)
    {
        session.tool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                      QStringLiteral("1")});
    }

    /** The window manager asked to activate the window, as a task bar does. */
    void activateAsTaskBar(quint64 id) { session.tool({QStringLiteral("windowactivate"), QString::number(id)}); }

    /** A point of `w`'s frame that no other window covers, below its title bar. */
    std::optional<QPoint> uncoveredPart(const DeskWindow &w) const
    {
        const DeskState s = desk();
        for (int y = w.frame.top() + 40; y < w.frame.bottom() - 10; y += 15)
            for (int x = w.frame.left() + 10; x < w.frame.right() - 10; x += 15) {
                const QPoint p(x, y);
                for (qsizetype i = s.stack.size() - 1; i >= 0; --i) {
                    if (!s.stack[i].viewable || !s.stack[i].frame.contains(p))
                        continue;
                    if (s.stack[i].id == w.id)
                        return p;
                    break;
                }
            }
        return std::nullopt;
    }

    /** Where a control of the main window lies on the screen: the main window laid out here at
     *  the size of the one shown. */
    template <typename Control>
    QPoint mainControl(Control *mainwin::frmMain::*control)
    {
        return mainControlCentre(session.clientRect(session.window(mainTitle)), control, home());
    }

    /** Keys typed into the window titled `title`, made the active one first. */
    void keysTo(const QString &title, const QStringList &keys)
    {
        ASSERT_TRUE(activate(title)) << session.activeTitle().toStdString();
        key(keys);
    }
};

} // namespace

// A window kept On Top has the keyboard; the user goes to another window of the program as a task
// bar or Alt+Tab does, the pointer resting on a part of that window the On Top one leaves free (as
// after an earlier click there): the window comes in front of the On Top one with the keyboard.
TEST_F(DesktopKeyboardPaths, AWindowActivatedWithThePointerOnItComesInFrontOfTheWindowKeptOnTop)
{
    struct Case {
        const char *name;
        const char *topMostWindow;
        QString onTop;      // the window kept On Top
        QString activated;  // the window activated
    };
    const Case cases[] = {
        {"rename window On Top, the main window activated", "7", renamerTitle, mainTitle},
        {"Bookmarks On Top, the main window activated", "5", QStringLiteral("Bookmarks"), mainTitle},
        {"Bookmarks On Top, the rename window activated", "5", QStringLiteral("Bookmarks"), renamerTitle},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start(c.topMostWindow);
        if (c.onTop == QStringLiteral("Bookmarks")) {
            ASSERT_TRUE(activate(mainTitle));
            clickAt(mainControl(&mainwin::frmMain::cmdBookmarks));
        }
        ASSERT_TRUE(activate(c.onTop)) << session.activeTitle().toStdString();
        const DeskWindow onTop = ours(c.onTop);
        ASSERT_TRUE(waitUntil([&] { return ours(c.onTop).above; }, limit)) << state();
        const DeskWindow activated = ours(c.activated);
        ASSERT_TRUE(activated.id && higher(onTop.id, activated.id)) << state();
        std::optional<QPoint> free = uncoveredPart(activated);
        if (!free) {
            // Wholly under the other windows: moved right until a part of it shows.
            const QRect client = session.clientRect(QString::number(activated.id));
            session.tool({QStringLiteral("windowmove"), QString::number(activated.id),
                          QString::number(session.screenSize.width() - 400), QString::number(client.y())});
            waitUntil([&] { return (free = uncoveredPart(ours(c.activated))).has_value(); }, limit);
        }
        ASSERT_TRUE(free) << state();
        pointerTo(*free);
        QThread::msleep(300);
        activateAsTaskBar(activated.id);
        const auto inFront = [&] {
            const DeskState s = desk();
            return s.focus == activated.id && s.indexOf(activated.id) > s.indexOf(onTop.id);
        };
        EXPECT_TRUE(waitUntil(inFront, limit)) << state();
        // Still so a moment later.
        QThread::msleep(1000);
        EXPECT_TRUE(inFront()) << state();
        quit();
    }
}

// A window of its own opened from the main window (Attributes, File Lists) with the main window On
// Top: the user clicks the main window's title, then activates the window from a task bar; it
// comes in front of the main window with the keyboard. With the rename window On Top, the main
// window minimised and restored from a task bar comes in front of the window opened from it.
TEST_F(DesktopKeyboardPaths, AWindowOpenedFromTheMainWindowAndTheMainWindowTakeTurnsInFront)
{
    struct Case {
        const char *name;
        const char *topMostWindow;
        QString title;
        bool restoreMain;  // the main window minimised and restored, instead of the title click
    };
    const Case cases[] = {
        {"main window On Top, Attributes activated", "1", QStringLiteral("Attributes"), false},
        {"main window On Top, File Lists activated", "1", QStringLiteral("File Lists"), false},
        {"rename window On Top, the main window restored over Attributes", "7", QStringLiteral("Attributes"), true},
        {"Bookmarks On Top, the main window restored over File Lists", "5", QStringLiteral("File Lists"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start(c.topMostWindow);
        if (QString(c.topMostWindow) == QStringLiteral("5")) {
            ASSERT_TRUE(activate(mainTitle));
            clickAt(mainControl(&mainwin::frmMain::cmdBookmarks));
            ASSERT_FALSE(session.window(QStringLiteral("Bookmarks")).isEmpty());
        }
        ASSERT_TRUE(activate(mainTitle));
        if (c.title == QStringLiteral("Attributes"))
            key({QStringLiteral("alt+a")});
        else
            clickAt(mainControl(&mainwin::frmMain::Command8));
        ASSERT_FALSE(session.window(c.title).isEmpty());
        ASSERT_TRUE(waitUntil([&] { return desk().focus == ours(c.title).id; }, limit)) << state();
        const DeskWindow opened = ours(c.title);
        const DeskWindow main = ours(mainTitle);
        if (!c.restoreMain) {
            // The main window's title where the window opened from it leaves it free.
            QPoint title(main.frame.left() + 60, main.frame.top() + 8);
            for (int x = title.x(); x < main.frame.right() - 100 && opened.frame.contains(title); x += 20)
                title.setX(x);
            ASSERT_FALSE(opened.frame.contains(title)) << state();
            clickAt(title);
            ASSERT_TRUE(waitUntil([&] { return desk().focus == main.id && higher(main.id, opened.id); }, limit)) << state();
            pointerTo({session.screenSize.width() - 3, session.screenSize.height() - 3});
            activateAsTaskBar(opened.id);
            const auto inFront = [&] { return desk().focus == opened.id && higher(opened.id, main.id); };
            EXPECT_TRUE(waitUntil(inFront, limit)) << state();
            QThread::msleep(1000);
            EXPECT_TRUE(inFront()) << state();
        } else {
            session.tool({QStringLiteral("windowminimize"), QString::number(main.id)});
            ASSERT_TRUE(waitUntil([&] { return session.minimized(QString::number(main.id)); }, limit));
            pointerTo({session.screenSize.width() - 3, session.screenSize.height() - 3});
            activateAsTaskBar(main.id);
            const auto inFront = [&] { return desk().focus == main.id && higher(main.id, opened.id); };
            EXPECT_TRUE(waitUntil(inFront, limit)) << state();
            QThread::msleep(1000);
            EXPECT_TRUE(inFront()) << state();
        }
        quit();
    }
}

// A box blocks every window of the program. Minimised with the window it was opened from, it comes
// back, in front with the keyboard, for a click on a window it blocks or for the task bar
// activating one: "Rename Now!" before a preview with the rename window minimised, and "Help
// Contents" (no help file) with the main window minimised.
TEST_F(DesktopKeyboardPaths, ABoxMinimisedWithItsWindowComesBackForAWindowItBlocks)
{
    struct Case {
        const char *name;
        bool fromRenamer;  // "Rename Now!" in the rename window; else "Help Contents" in the main window
        bool click;        // a click on the other window; else that window activated from a task bar
    };
    const Case cases[] = {
        {"Rename Now!, a click on the main window", true, true},
        {"Rename Now!, the main window from a task bar", true, false},
        {"Help Contents, a click on the rename window", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start("0");
        const QString opener = c.fromRenamer ? renamerTitle : mainTitle;
        const QString other = c.fromRenamer ? mainTitle : renamerTitle;
        if (c.fromRenamer) {
            keysTo(mainTitle, {QStringLiteral("alt+r")});
            ASSERT_TRUE(waitUntil([&] { return session.activeTitle() == renamerTitle; }, limit));
            key({QStringLiteral("alt+r")});
        } else {
            keysTo(mainTitle, {QStringLiteral("alt+h")});
            QThread::msleep(300);
            session.tool({QStringLiteral("key"), QStringLiteral("h")});
        }
        DeskWindow box;
        ASSERT_TRUE(waitUntil([&] {
            for (const DeskWindow &w : desk().stack)
                if (w.pid == vexlo.processId() && w.modal && w.viewable)
                    box = w;
            return box.id != 0;
        }, limit)) << state();
        const DeskWindow openerWindow = ours(opener);
        session.tool({QStringLiteral("windowminimize"), QString::number(openerWindow.id)});
        ASSERT_TRUE(waitUntil([&] {
            const DeskState s = desk();
            return s.find(box.id) && !s.find(box.id)->viewable && s.find(openerWindow.id) && !s.find(openerWindow.id)->viewable;
        }, limit)) << "the box is not hidden with its window: " << state();
        // A while later, as a user comes back to the program.
        QThread::msleep(1500);
        const DeskWindow otherWindow = ours(other);
        if (c.click) {
            const std::optional<QPoint> free = uncoveredPart(otherWindow);
            ASSERT_TRUE(free) << state();
            clickAt(*free);
        } else {
            pointerTo({session.screenSize.width() - 3, session.screenSize.height() - 3});
            activateAsTaskBar(otherWindow.id);
        }
        const auto boxBack = [&] {
            const DeskState s = desk();
            const DeskWindow *b = s.find(box.id);
            return b && b->viewable && !b->hidden && s.focus == box.id && s.indexOf(box.id) > s.indexOf(otherWindow.id);
        };
        EXPECT_TRUE(waitUntil(boxBack, limit)) << state();
        // Answered, the program takes clicks again.
        if (boxBack()) {
            key({QStringLiteral("Return")});
            EXPECT_TRUE(waitUntil([&] { return !desk().find(box.id); }, limit)) << state();
        }
        vexlo.kill();
        vexlo.waitForFinished(5000);
    }
}

// A dialog comes back where it was: Preferences shown again after the screen shrank comes back as
// far towards its old place as the smaller screen holds it, wholly on it; Bookmarks closed by its
// frame's button (a window made anew at its next opening) comes back where it was.
TEST_F(DesktopKeyboardPaths, ADialogComesBackWhereItWasAsFarAsTheScreenHoldsIt)
{
    session.resizable = true;
    session.screenSize = QSize(1600, 1000);
    // The fixture started a display that keeps its size: this test needs one that changes it.
    session.stop();
    if (!session.available())
        GTEST_SKIP() << "Xvnc or xrandr is missing";
    if (!session.start())
        GTEST_SKIP() << "the virtual display with its window manager did not come up";
    struct Case {
        const char *name;
        QString title;
        QSize shrunk;  // empty: the screen keeps its size
    };
    const Case cases[] = {
        {"Preferences after the screen shrank to 1024x600", QStringLiteral("Morvane - Preferences"), {1024, 600}},
        {"Preferences after the screen shrank to 800x600", QStringLiteral("Morvane - Preferences"), {800, 600}},
        {"Bookmarks closed by its frame's button", QStringLiteral("Bookmarks"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(session.resizeScreen(QSize(1600, 1000)));
        start("0");
        // A menu's key may come while the menu bar still takes the Alt it was opened with: asked
        // again until the window shows.
        const auto open = [&] {
            ASSERT_TRUE(waitUntil([&] {
                if (!activate(mainTitle))
                    return false;
                if (c.title == QStringLiteral("Bookmarks")) {
                    clickAt(mainControl(&mainwin::frmMain::cmdBookmarks));
                } else {
                    key({QStringLiteral("alt+t")});
                    QThread::msleep(300);
                    session.tool({QStringLiteral("key"), QStringLiteral("p")});
                }
                return waitUntil([&] { return session.shows(c.title); }, 3000);
            }, limit)) << c.title.toStdString() << " does not show";
        };
        open();
        if (HasFatalFailure())
            return;
        // Moved by the user near the bottom right corner.
        const QString shown = session.window(c.title);
        session.tool({QStringLiteral("windowmove"), shown, QStringLiteral("1000"), QStringLiteral("600")});
        QRect left;
        ASSERT_TRUE(waitUntil([&] {
            left = ours(c.title).frame;
            return left.right() > 1100;
        }, limit)) << state();
        QThread::msleep(500);
        left = ours(c.title).frame;
        // Closed by the frame's button (as Alt+F4 closes it).
        ASSERT_TRUE(activate(c.title));
        key({QStringLiteral("alt+F4")});
        ASSERT_TRUE(waitUntil([&] { return !session.shows(c.title); }, limit));
        if (!c.shrunk.isEmpty()) {
            ASSERT_TRUE(session.resizeScreen(c.shrunk));
        }
        QThread::msleep(500);
        open();
        if (HasFatalFailure())
            return;
        const QRect screen(QPoint(0, 0), desk().screen);
        const auto placed = [&] {
            const QRect frame = ours(c.title).frame;
            if (c.shrunk.isEmpty())
                return frame == left;
            // As near its old place as the screen holds it: its right and bottom edges at the
            // screen's (the window manager may keep a strip free).
            return screen.contains(frame) && frame.right() > screen.right() - 30 && frame.bottom() > screen.bottom() - 60;
        };
        EXPECT_TRUE(waitUntil(placed, limit)) << "left at " << left.x() << "," << left.y() << "; " << state();
        QThread::msleep(500);
        EXPECT_TRUE(placed()) << state();
        vexlo.kill();
        vexlo.waitForFinished(5000);
    }
}
