// The main window's tool bars on an 800x600 screen, with a window manager: the commands a bar has
// no room for are reached from the bar, by a click on its "»" button and one in the menu it opens.
#include "CommandBarOverflow.h"
#include "CommandBars.h"
#include "DesktopFixture.h"
#include "MainCommands.h"
#include "frmMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QToolBar>

using namespace startuptest;

namespace {

/** Where a click reaches a command of a bar through its "»" menu, on the screen. */
struct OverflowClicks {
    QPoint more;          // the bar's "»" button
    QPoint command;       // the command in the menu the button opens, where the menu is placed
    QPoint inMenu;        // the command in the menu, from the menu's top-left corner
};

class DesktopToolBar : public DesktopTest {
protected:
    /** The main window laid out here at the program's window's client size `client`, on a screen
     *  of the session's size: where the clicks that reach `id` through its bar's "»" menu go. */
    std::optional<OverflowClicks> overflowClicks(const QRect &client, int32_t id)
    {
        MirrorApp mirror(home());
        mainwin::frmMain laidOut(mirror.app);
        laidOut.Load();
        laidOut.show();
        laidOut.setMinimumSize(laidOut.minimumSize().boundedTo(client.size()));
        laidOut.resize(client.size());
        QCoreApplication::processEvents();
        if (laidOut.size() != client.size()) {
            ADD_FAILURE() << "the window here does not take the size of the program's";
            return std::nullopt;
        }
        QAction *action = laidOut.CommandBars1->FindControl(id);
        mainwin::CommandBar bar = mainwin::CommandBar::None;
        for (const mainwin::MainCommand &c : mainwin::MainCommands())
            if (c.id == id)
                bar = c.bar;
        mainwin::CommandBarOverflow *overflow = laidOut.CommandBars1->Overflow(bar);
        if (!overflow || !overflow->hiddenActions().contains(action)) {
            ADD_FAILURE() << "the bar has room for command " << id << " at this size";
            return std::nullopt;
        }
        QToolButton *more = overflow->button();
        QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
        QMenu *menu = overflow->openMenu();
        if (!menu) {
            ADD_FAILURE() << "no menu opens here";
            return std::nullopt;
        }
        OverflowClicks clicks;
        const QPoint inWindow = more->mapTo(&laidOut, more->rect().center());
        clicks.more = client.topLeft() + inWindow;
        // The menu's place for the button where it is on the program's screen.
        const QPoint buttonCorner = client.topLeft() + more->mapTo(&laidOut, QPoint(0, 0));
        const QRect screen(QPoint(0, 0), session.screenSize);
        QPoint place(buttonCorner.x(), buttonCorner.y() + more->height());
        place.setX(std::max(0, std::min(place.x(), screen.right() + 1 - menu->width())));
        place.setY(std::max(0, std::min(place.y(), screen.bottom() + 1 - menu->height())));
        clicks.inMenu = menu->actionGeometry(action).center();
        clicks.command = place + clicks.inMenu;
        menu->close();
        laidOut.hide();
        return clicks;
    }
};

} // namespace

// At 800x600 the View bar has no room for "List" and the Help bar none for "About": a click on
// each bar's "»" and one on the command in its menu show the list view and the About window.
TEST_F(DesktopToolBar, OnAnEightHundredBySixHundredScreenEveryToolBarCommandIsReachedFromItsBar)
{
    session.stop();
    session.screenSize = QSize(800, 600);
    if (!session.start())
        GTEST_SKIP() << "the virtual display with its window manager did not come up";
    startVexlo({});
    const QString title = QStringLiteral("Morvane");
    const QString window = session.window(title);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(activate(title)) << session.activeTitle().toStdString();
    // The window at rest at the place and size the window manager gave it.
    QRect client;
    ASSERT_TRUE(waitUntil([&] {
        const QRect before = session.clientRect(window);
        QTest::qWait(150);
        client = session.clientRect(window);
        return !client.isEmpty() && client == before;
    }, DesktopSession::StartLimitMs));

    const auto list = overflowClicks(client, mainwin::ID_VIEW_LIST);
    ASSERT_TRUE(list);
    const auto about = overflowClicks(client, mainwin::ID_ABOUT);
    ASSERT_TRUE(about);
    const auto clickAt = [&](const QPoint &at) {
        session.tool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                      QStringLiteral("1")});
    };

    // The program's windows on the screen: the menu is the one that comes with the click on "»".
    const QString pid = QString::number(vexlo.processId());
    const auto shown = [&] {
        return session.tool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid})
            .split(u'\n', Qt::SkipEmptyParts);
    };
    const auto throughMenu = [&](const OverflowClicks &clicks) {
        ASSERT_TRUE(activate(title));
        const QStringList before = shown();
        clickAt(clicks.more);
        QString menu;
        ASSERT_TRUE(waitUntil([&] {
            for (const QString &id : shown())
                if (!before.contains(id))
                    menu = id;
            return !menu.isEmpty();
        }, DesktopSession::StartLimitMs)) << "no menu came";
        const QRect at = session.clientRect(menu);
        EXPECT_EQ(at.topLeft() + clicks.inMenu, clicks.command) << "the menu is not where the window here puts it";
        clickAt(at.topLeft() + clicks.inMenu);
        EXPECT_TRUE(waitUntil([&] { return !shown().contains(menu); }, DesktopSession::StartLimitMs)) << "the menu stays";
    };
    throughMenu(*list);
    throughMenu(*about);
    EXPECT_FALSE(session.window(QStringLiteral("About")).isEmpty()) << "the About window did not open";

    // The view the window leaves with is the one the click chose.
    quit();
    QFile settings(home() + QStringLiteral("/Trevalle.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = settings.readAll().split('\n');
    ASSERT_GT(lines.size(), 4);
    EXPECT_EQ(lines[4].trimmed(), QByteArray("List"));
}
