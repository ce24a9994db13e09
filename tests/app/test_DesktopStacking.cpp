// The program as a process on a display with a window manager: whichever way a window of the
// program gets the keyboard other than by a click where it shows (restored or activated from a
// task bar, a message box given the keyboard for a click on the window it blocks, the window a box
// hands the keyboard back to), it is stacked in front of every window of the program kept on top,
// and a picker stays in front of its field's window.
#include "DesktopFixture.h"
#include "frmMain.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

using namespace startuptest;

namespace {

const QString mainTitle = QStringLiteral("Morvane");
const QString renamerTitle = QStringLiteral("Morvane - Renamer");
const QString otherTitle = QStringLiteral("Another Program");

class DesktopStacking : public DesktopTest {
protected:
    static constexpr int limit = DesktopSession::StartLimitMs;

    std::string stackText() const { return session.stackingTitles().join(u',').toStdString(); }

    /** The pointer on a task bar at the screen's bottom, where no window lies, as a user's
     *  pointer is when a window is restored or activated from there. */
    void pointerOnTaskBar()
    {
        session.tool({QStringLiteral("mousemove"), QString::number(session.screenSize.width() / 2),
                      QString::number(session.screenSize.height() - 6)});
    }

    /** Restores or activates the window from a task bar: the window manager is asked to activate
     *  it, the pointer on the task bar. */
    void activateFromTaskBar(const QString &window)
    {
        pointerOnTaskBar();
        session.tool({QStringLiteral("windowactivate"), window});
    }

    /** Another program's window at the screen's left edge, partly beside the program's windows;
     *  the user clicks where it shows. */
    void clickAnotherProgram(QProcess &other)
    {
        other.setProcessEnvironment(session.environment());
        other.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), otherTitle, QStringLiteral("-geometry"),
                                                 QStringLiteral("400x200+20+300"), QStringLiteral("another program")});
        ASSERT_TRUE(other.waitForStarted());
        ASSERT_FALSE(session.window(otherTitle).isEmpty());
        session.tool({QStringLiteral("mousemove"), QStringLiteral("60"), QStringLiteral("400"), QStringLiteral("click"),
                      QStringLiteral("1")});
        ASSERT_TRUE(waitUntil([&] { return session.activeTitle() == otherTitle; }, limit)) << session.activeTitle().toStdString();
    }

    /** The program started with `topMostWindow` kept on top, the main window in front. */
    void start(const char *topMostWindow)
    {
        writeSettingsFile(false, topMostWindow);
        startVexlo({}, true);
        ASSERT_FALSE(session.window(mainTitle).isEmpty());
        ASSERT_FALSE(session.window(renamerTitle).isEmpty());
    }

    /** "&Rename" in the main window: the rename window in front with the keyboard, stacked over
     *  the main window. */
    void openRenamer()
    {
        ASSERT_TRUE(activate(mainTitle)) << session.activeTitle().toStdString();
        key({QStringLiteral("alt+r")});
        ASSERT_TRUE(waitUntil([&] { return session.activeTitle() == renamerTitle; }, limit))
            << session.activeTitle().toStdString();
        ASSERT_TRUE(waitInFront(renamerTitle, mainTitle)) << stackText();
    }

    /** A click on the first action of the rename window, down to "Suffix", Tab past "Move Up"
     *  and "Move Down" to its field, whose list opens with Alt+Down; "$current_date$" is chosen:
     *  its picker opens. Returns the picker. */
    QString openDatePicker(const QString &renamer, const RenamerPlaces &places)
    {
        click(renamer, {places.actions.center().x(), places.actions.top() + 6});
        QStringList keys(6, QStringLiteral("Down"));
        keys << QStringLiteral("Tab") << QStringLiteral("Tab") << QStringLiteral("Tab") << QStringLiteral("alt+Down")
             << QStringLiteral("Down") << QStringLiteral("Down") << QStringLiteral("Return");
        key(keys);
        const QString picker = session.window(QStringLiteral("Select Date Format"));
        EXPECT_TRUE(waitUntil([&] { return higher(picker, renamer); }, limit))
            << stackText() << "; the keyboard in " << session.activeTitle().toStdString();
        return picker;
    }

    /** Where the main window's "BookMarks" button lies in its pixels, its client area `size`:
     *  the main window laid out here at that size. */
    QPoint bookmarksButton(const QSize &size)
    {
        MirrorApp mirrorApp(home());
        mainwin::frmMain mirror(mirrorApp.app);
        mirror.show();
        mirror.resize(size);
        mirror.layout()->activate();
        return mirror.cmdBookmarks->mapTo(&mirror, mirror.cmdBookmarks->rect().center());
    }
};

} // namespace

// A message box over a window brought in front of a window kept on top; the user clicks a window
// the box blocks: the box gets the keyboard in front of every window of the program, and once it
// is answered blind with Enter, the window it was opened from has the keyboard in front of the
// window clicked (a picker it opened still in front of it).
TEST_F(DesktopStacking, ABoxGivenTheKeyboardForAClickOnTheWindowItBlocksComesInFront)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xmessage")).isEmpty())
        GTEST_SKIP() << "xmessage (x11-utils) is missing";
    enum class Path { RenameNowLeft, RenameNow, RenameNowOverPicker, HelpContents };
    struct Case {
        const char *name;
        const char *topMostWindow;
        Path path;
    };
    const Case cases[] = {
        // "Rename", then "Rename Now!" before a preview: "Please Preview first,then Execute". The
        // rename window is minimised and restored from a task bar, the user clicks another
        // program's window, then the main window's title bar.
        {"main window on top, the box of Rename Now!, the user elsewhere meanwhile", "1", Path::RenameNowLeft},
        // The same, the main window's title bar clicked while the box has the keyboard.
        {"main window on top, the box of Rename Now!", "1", Path::RenameNow},
        // The date picker open over the rename window, "Rename Now!" there; the picker's title bar
        // clicked while the box has the keyboard.
        {"a picker open, the box of Rename Now!", "0", Path::RenameNowOverPicker},
        // "File Selection" brings the main window in front of the rename window; "Help Contents"
        // finds no help file: a box over the main window says so. The user clicks the rename
        // window where it shows beside the main window.
        {"rename window on top, the box of Help Contents", "7", Path::HelpContents},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start(c.topMostWindow);
        const QString main = session.window(mainTitle);
        QString box, opener, clicked, picker;
        QProcess other;
        const auto clickTitleBar = [&](const QString &window) {
            const QRect frame = session.frameRect(window);
            ASSERT_FALSE(frame.isEmpty());
            // Past the main window's icon, where the rename window leaves it free.
            const QPoint titleBar(frame.left() + (window == main ? 60 : 30), frame.top() + 8);
            if (window == main) {
                ASSERT_FALSE(session.frameRect(session.window(renamerTitle)).contains(titleBar));
            }
            session.tool({QStringLiteral("mousemove"), QString::number(titleBar.x()), QString::number(titleBar.y()),
                          QStringLiteral("click"), QStringLiteral("1")});
            clicked = window;
        };
        if (c.path != Path::HelpContents) {
            openRenamer();
            const QString renamer = session.window(renamerTitle);
            const RenamerPlaces places = layOutRenamer(session.clientRect(renamer).size(), home());
            if (c.path == Path::RenameNowOverPicker) {
                picker = openDatePicker(renamer, places);
                ASSERT_FALSE(picker.isEmpty());
                // A click on the status line gives the rename window the keyboard; the pointer
                // then rests a little below the middle of the window, where the box comes up
                // below the picker.
                click(renamer, places.status.center());
                ASSERT_TRUE(waitUntil([&] { return session.activeWindow() == renamer; }, limit))
                    << session.activeTitle().toStdString();
                const QPoint middle = session.frameRect(renamer).center() + QPoint(0, 15);
                session.tool({QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y())});
            }
            key({QStringLiteral("alt+r")});
            ASSERT_TRUE(waitUntil([&] { return session.activeTitle() == QStringLiteral("Renamer"); }, limit))
                << session.activeTitle().toStdString();
            box = session.activeWindow();
            ASSERT_TRUE(waitUntil([&] { return higher(box, main); }, limit)) << stackText();
            if (!picker.isEmpty()) {
                // The box came up where the pointer rests, beside the picker: no click, but the
                // window manager's raise of the picker clicked, puts a window over the box.
                const QString at = session.tool({QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
                static const QRegularExpression xy(QStringLiteral("X=(\\d+)\\s+Y=(\\d+)"));
                const QRegularExpressionMatch m = xy.match(at);
                ASSERT_TRUE(m.hasMatch()) << at.toStdString();
                const QPoint pointer(m.captured(1).toInt(), m.captured(2).toInt());
                ASSERT_TRUE(session.frameRect(box).contains(pointer) && !session.frameRect(picker).contains(pointer));
            }
            if (c.path == Path::RenameNowLeft) {
                session.tool({QStringLiteral("windowminimize"), renamer});
                ASSERT_TRUE(waitUntil([&] { return session.minimized(renamer); }, limit));
                activateFromTaskBar(renamer);
                ASSERT_TRUE(waitUntil([&] { return !session.minimized(renamer) && session.activeWindow() == box; }, limit))
                    << session.activeTitle().toStdString();
                clickAnotherProgram(other);
                if (HasFatalFailure())
                    return;
                // Left, both are ordinary windows again, which the other program's window comes over.
                ASSERT_TRUE(waitUntil([&] {
                    return !session.keptAbove(renamer) && !session.keptAbove(box) && higher(session.window(otherTitle), box);
                }, limit)) << stackText();
            }
            clickTitleBar(picker.isEmpty() ? main : picker);
            if (HasFatalFailure())
                return;
            opener = renamer;
        } else {
            ASSERT_TRUE(waitUntil([&] { return session.activeTitle() == renamerTitle; }, limit))
                << session.activeTitle().toStdString();
            // The rename window moved right until it shows beside the main window.
            const QString renamer = session.window(renamerTitle);
            const QRect mainFrame = session.frameRect(main);
            ASSERT_FALSE(mainFrame.isEmpty());
            const QRect renamerClient = session.clientRect(renamer);
            const int x = mainFrame.right() + 100 - renamerClient.width();
            ASSERT_TRUE(moveWindow(renamer, {x, renamerClient.y()},
                                   [&] { return session.frameRect(renamer).right() > mainFrame.right() + 50; }))
                << "the rename window's frame right edge " << session.frameRect(renamer).right();
            const RenamerPlaces places = layOutRenamer(renamerClient.size(), home());
            click(renamer, places.fileSelection.center());
            ASSERT_TRUE(waitUntil([&] { return session.activeWindow() == main && higher(main, renamer); }, limit))
                << session.activeTitle().toStdString() << "; " << stackText();
            key({QStringLiteral("alt+h"), QStringLiteral("h")});
            ASSERT_TRUE(waitUntil([&] {
                box = session.activeWindow();
                return !box.isEmpty() && box != main && session.tool({QStringLiteral("getwindowname"), box}) == mainTitle;
            }, limit)) << session.activeTitle().toStdString();
            const QRect beside = session.frameRect(renamer);
            session.tool({QStringLiteral("mousemove"), QString::number(mainFrame.right() + 30),
                          QString::number(beside.center().y()), QStringLiteral("click"), QStringLiteral("1")});
            opener = main;
            clicked = renamer;
        }
        // The box has the keyboard, in front of every window of the program: of the window the
        // user clicked and of the windows kept on top.
        const auto boxInFront = [&] {
            return session.activeWindow() == box && session.focusTitle() == session.tool({QStringLiteral("getwindowname"), box})
                && higher(box, main) && higher(box, session.window(renamerTitle)) && higher(box, clicked);
        };
        EXPECT_TRUE(waitUntil(boxInFront, limit)) << session.activeTitle().toStdString() << "; " << stackText();

        // Enter typed blind answers it: the keyboard goes back to the window it was opened from,
        // in front of the window the user clicked, or under it when that is a picker it opened.
        key({QStringLiteral("Return")});
        ASSERT_TRUE(waitUntil([&] { return !session.stackingIds().contains(box); }, limit)) << "the box stays";
        const auto openerInFront = [&] {
            return session.activeWindow() == opener && higher(opener, main == opener ? session.window(renamerTitle) : main)
                && (picker.isEmpty() ? higher(opener, clicked) : higher(picker, opener));
        };
        EXPECT_TRUE(waitUntil(openerInFront, limit)) << session.activeTitle().toStdString() << "; " << stackText();
        other.kill();
        other.waitForFinished(5000);
        quit();
    }
}

// With the main window On Top, the rename window, left for another program's window, is
// activated from a task bar while it is on the screen: it comes in front of the main window with
// the keyboard, and the keys typed act where the user sees them.
TEST_F(DesktopStacking, AWindowActivatedFromATaskBarComesInFrontOfTheWindowKeptOnTop)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xmessage")).isEmpty())
        GTEST_SKIP() << "xmessage (x11-utils) is missing";
    start("1");
    openRenamer();
    const QString main = session.window(mainTitle);
    const QString renamer = session.window(renamerTitle);
    QProcess other;
    clickAnotherProgram(other);
    if (HasFatalFailure())
        return;
    // Left, the rename window is an ordinary window again, under the main window.
    ASSERT_TRUE(waitUntil([&] { return !session.keptAbove(renamer) && higher(main, renamer); }, limit)) << stackText();

    activateFromTaskBar(renamer);
    EXPECT_TRUE(waitUntil([&] { return session.activeWindow() == renamer && higher(renamer, main); }, limit))
        << session.activeTitle().toStdString() << "; " << stackText();
    EXPECT_EQ(session.focusTitle(), renamerTitle);
    EXPECT_TRUE(session.keptAbove(main)) << "the main window keeps its own On Top";

    // Left for the other program again, the rename window is an ordinary window once more.
    session.tool({QStringLiteral("mousemove"), QStringLiteral("60"), QStringLiteral("400"), QStringLiteral("click"),
                  QStringLiteral("1")});
    ASSERT_TRUE(waitUntil([&] { return session.activeTitle() == otherTitle; }, limit)) << session.activeTitle().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !session.keptAbove(renamer) && higher(main, renamer); }, limit)) << stackText();
    other.kill();
    other.waitForFinished(5000);
    quit();
}

// A picker open over the rename window stays in front of it after the rename window is minimised
// and restored from a task bar, whichever window is kept on top; the rename window, with the
// keyboard, is in front of the main window kept On Top.
TEST_F(DesktopStacking, APickerStaysInFrontOfItsFieldsWindowMinimisedAndRestored)
{
    struct Case {
        const char *name;
        const char *topMostWindow;
    };
    const Case cases[] = {{"nothing on top", "0"}, {"main window on top", "1"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start(c.topMostWindow);
        openRenamer();
        const QString main = session.window(mainTitle);
        const QString renamer = session.window(renamerTitle);
        const RenamerPlaces places = layOutRenamer(session.clientRect(renamer).size(), home());
        const QString picker = openDatePicker(renamer, places);
        ASSERT_FALSE(picker.isEmpty());

        session.tool({QStringLiteral("windowminimize"), renamer});
        ASSERT_TRUE(waitUntil([&] { return session.minimized(renamer); }, limit));
        activateFromTaskBar(renamer);
        ASSERT_TRUE(waitUntil([&] { return !session.minimized(renamer) && !session.minimized(picker); }, limit));
        const auto inFront = [&] {
            return session.activeWindow() == renamer && higher(picker, renamer) && higher(renamer, main);
        };
        EXPECT_TRUE(waitUntil(inFront, limit)) << session.activeTitle().toStdString() << "; " << stackText();
        quit();
    }
}

// A window asked to the front has had its turn once it had the keyboard and the user went
// elsewhere: the main window minimised, the Manager opened from the rename window, the user back
// in the rename window; the main window restored from a task bar a while later comes in front with
// the keyboard. With the Bookmarks window On Top, the main window activated from a task bar after
// the user went to another program comes in front of it, as with the other windows kept On Top.
TEST_F(DesktopStacking, AWindowRestoredOrActivatedFromATaskBarTakesTheKeyboardInFront)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xmessage")).isEmpty())
        GTEST_SKIP() << "xmessage (x11-utils) is missing";
    const QString managerTitle = QStringLiteral("Rename Configurations Manager");
    enum class Path { RestoredAfterTheManager, ActivatedOverTheBookmarksOnTop, RestoredUnderTheBookmarksOnTop };
    struct Case {
        const char *name;
        const char *topMostWindow;
        Path path;
    };
    const Case cases[] = {
        {"restored after the Manager had its turn", "0", Path::RestoredAfterTheManager},
        {"the Bookmarks window On Top, activated after another program", "5", Path::ActivatedOverTheBookmarksOnTop},
        {"the Bookmarks window On Top, minimised and restored", "5", Path::RestoredUnderTheBookmarksOnTop},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start(c.topMostWindow);
        const QString main = session.window(mainTitle);
        QProcess other;
        QString above;  // the window the main window is to come in front of
        if (c.path == Path::RestoredAfterTheManager) {
            openRenamer();
            const QString renamer = session.window(renamerTitle);
            session.tool({QStringLiteral("windowminimize"), main});
            ASSERT_TRUE(waitUntil([&] { return session.minimized(main); }, limit));
            ASSERT_TRUE(activate(renamerTitle)) << session.activeTitle().toStdString();
            key({QStringLiteral("alt+m")});
            above = session.window(managerTitle);
            ASSERT_TRUE(waitUntil([&] { return session.activeWindow() == above; }, limit)) << session.activeTitle().toStdString();
            // Back in the rename window, where it shows beside the Manager.
            const QRect manager = session.frameRect(above);
            const QRect frame = session.frameRect(renamer);
            ASSERT_FALSE(manager.isEmpty() || frame.isEmpty());
            QPoint free(frame.left() + 30, frame.top() + 8);
            for (int y = frame.top() + 8; y < frame.bottom() && manager.contains(free); y += 20)
                free = {frame.left() + 30, y};
            ASSERT_FALSE(manager.contains(free));
            session.tool({QStringLiteral("mousemove"), QString::number(free.x()), QString::number(free.y()),
                          QStringLiteral("click"), QStringLiteral("1")});
            ASSERT_TRUE(waitUntil([&] { return session.activeWindow() == renamer; }, limit)) << session.activeTitle().toStdString();
            // A while later, as a user comes back to the task bar.
            QThread::msleep(4000);
        } else {
            ASSERT_TRUE(activate(mainTitle)) << session.activeTitle().toStdString();
            click(main, bookmarksButton(session.clientRect(main).size()));
            above = session.window(QStringLiteral("Bookmarks"));
            ASSERT_FALSE(above.isEmpty());
            ASSERT_TRUE(waitUntil([&] { return session.activeWindow() == above && session.keptAbove(above); }, limit))
                << session.activeTitle().toStdString();
            clickAnotherProgram(other);
            if (HasFatalFailure())
                return;
            if (c.path == Path::RestoredUnderTheBookmarksOnTop) {
                session.tool({QStringLiteral("windowminimize"), main});
                ASSERT_TRUE(waitUntil([&] { return session.minimized(main); }, limit));
            }
        }
        activateFromTaskBar(main);
        const auto mainInFront = [&] {
            return !session.minimized(main) && session.activeWindow() == main && session.focusTitle() == mainTitle
                && higher(main, above);
        };
        EXPECT_TRUE(waitUntil(mainInFront, limit)) << session.activeTitle().toStdString() << "; " << stackText();
        // Still so a moment later: nothing asked before takes it back.
        QThread::msleep(1500);
        EXPECT_TRUE(mainInFront()) << session.activeTitle().toStdString() << "; " << stackText();
        other.kill();
        other.waitForFinished(5000);
        quit();
    }
}
