// The main window's tool bars on a narrow window: every command of a bar is reached from the bar,
// by its button or, when the bar hides it, by the bar's "»" button and the menu that opens.
#include "CommandBarOverflow.h"
#include "CommandBars.h"
#include "MainCommands.h"
#include "WindowFixture.h"
#include "frmMain.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

using namespace mainwin;

namespace {

/** True when the button's picture holds a mark: a pixel other than its background's. */
bool showsAMark(QToolButton &button)
{
    const QImage picture = button.grab().toImage();
    const QRgb background = picture.pixel(0, picture.height() / 2);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) + 40 < qGray(background))
                return true;
    return false;
}

class CommandBarOverflowTest : public WindowFixture {};

} // namespace

TEST_F(CommandBarOverflowTest, EveryCommandOfABarIsReachedFromItAtAnyWidth)
{
    auto w = std::make_unique<frmMain>(state);
    w->Load();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QList<int32_t> executed;
    QObject::connect(w->CommandBars1, &CommandBars::Execute, w.get(), [&](int32_t id) { executed << id; });

    bool someHidden = false;
    for (const int width : {1280, 920, 800, 760, 700, w->minimumWidth()}) {
        SCOPED_TRACE(width);
        w->resize(width, w->height());
        QCoreApplication::processEvents();
        const QRect window = w->rect();
        for (const MainCommand &c : MainCommands()) {
            if (c.bar == CommandBar::None)
                continue;
            SCOPED_TRACE(c.caption);
            QToolBar *bar = w->CommandBars1->Bar(c.bar);
            QAction *action = w->CommandBars1->FindControl(c.id);
            ASSERT_TRUE(bar && action);
            QWidget *button = bar->widgetForAction(action);
            ASSERT_NE(button, nullptr);
            executed.clear();
            if (button->isVisible()) {
                // Shown whole inside the window, and a click on it runs the command.
                EXPECT_TRUE(window.contains(QRect(button->mapTo(w.get(), QPoint(0, 0)), button->size())));
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            } else {
                someHidden = true;
                CommandBarOverflow *overflow = w->CommandBars1->Overflow(c.bar);
                ASSERT_NE(overflow, nullptr);
                QToolButton *more = overflow->button();
                ASSERT_NE(more, nullptr);
                ASSERT_TRUE(more->isVisible()) << "the bar hides a command without its \"»\" button";
                EXPECT_TRUE(window.contains(QRect(more->mapTo(w.get(), QPoint(0, 0)), more->size())));
                EXPECT_TRUE(showsAMark(*more)) << "the \"»\" button is drawn empty";
                QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
                QMenu *menu = overflow->openMenu();
                ASSERT_NE(menu, nullptr) << "no menu opens";
                ASSERT_TRUE(menu->actions().contains(action)) << "the menu lacks the command";
                ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                EXPECT_EQ(overflow->openMenu(), nullptr);
            }
            EXPECT_EQ(executed, QList<int32_t>{c.id});
            // The windows a command opened are closed again; the main window goes on.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top != w.get() && top->isVisible() && top->isWindow() && !qobject_cast<QMenu *>(top))
                    top->close();
            QCoreApplication::processEvents();
        }
    }
    EXPECT_TRUE(someHidden) << "no width was narrow enough to hide a command";
    w->close();
}
