// The program's dialogs as a process on a display with a window manager: where they open and come
// back, and where the keyboard starts in them.
#include "DesktopFixture.h"
#include "PreviewTable.h"
#include "frmMain.h"
#include "frmRenDrop.h"

#include <QCoreApplication>
#include <QFile>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <string>

using namespace startuptest;

namespace {

class DesktopDialogs : public DesktopTest {
protected:
    static std::string text(const QRect &r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    }

    QRect frameOf(const QString &title) const { return session.frameRect(session.window(title)); }

    /** Keys pressed in the window titled `title`, made the active one first. */
    void keys(const QString &title, const QStringList &pressed)
    {
        ASSERT_TRUE(activate(title)) << session.activeTitle().toStdString();
        session.tool(QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + pressed);
    }

    /** The window's frame once the window manager has it at rest (a window drawn back from its
     *  icon, or placed again by its frame, moves meanwhile); empty when it does not come to rest. */
    QRect frameAtRest(const QString &title)
    {
        // Longer than a step of the window manager's animations.
        constexpr unsigned long RestMs = 150;
        QRect at;
        waitUntil([&] {
            const QRect before = frameOf(title);
            QThread::msleep(RestMs);
            at = frameOf(title);
            return !before.isEmpty() && at == before;
        }, DesktopSession::StartLimitMs);
        return at;
    }

    /** Quits with the main window's "&Quit" key and waits for the end. */
    void quitWithKeyboard()
    {
        QFile::remove(home() + QStringLiteral("/Trevalle.ini"));
        keys(QStringLiteral("Morvane"), {QStringLiteral("alt+q")});
        EXPECT_TRUE(vexlo.waitForFinished(DesktopSession::WindowLimitMs)) << "vexlo did not end";
    }
};

} // namespace

// Every window the program centres opens with its frame centred, on the screen or over the main
// window, at its first show, and comes back where it was when shown again: the rename window with
// no window On Top and with itself On Top (its window system window made anew for it as it comes
// up), "Preferences" and "About" (dialogs owned by the main window), "Attributes" (a window of its
// own, made anew at each show), and the "Manage" window of the rename settings.
TEST_F(DesktopDialogs, EveryCentredWindowOpensCentredWithItsFrameAndComesBackWhereItWas)
{
    const int limit = DesktopSession::StartLimitMs;
    const QString mainTitle = QStringLiteral("Morvane");
    const QString renamerTitle = QStringLiteral("Morvane - Renamer");
    const QRect screen(QPoint(0, 0), session.screenSize);
    // A key opening a window is asked again until the window shows: a menu's key may come while
    // the menu bar still takes the Alt it was opened with.
    const auto opener = [&](const QString &from, const QStringList &first, const QStringList &then = {}) {
        return [=, this](const QString &title) {
            EXPECT_TRUE(waitUntil([&] {
                keys(from, first);
                if (!then.isEmpty()) {
                    QThread::msleep(300);
                    session.tool(QStringList{QStringLiteral("key")} + then);
                }
                return waitUntil([&] { return session.shows(title); }, 3000);
            }, limit)) << title.toStdString() << " does not show";
        };
    };
    const auto closer = [&](const QStringList &pressed) {
        return [=, this](const QString &title) {
            keys(title, pressed);
            EXPECT_TRUE(waitUntil([&] { return !session.shows(title); }, limit)) << title.toStdString() << " stays";
        };
    };
    struct Case {
        const char *name;
        const char *topMostWindow;
        QString title;
        bool overMain;  // centred on the main window's frame, not on the screen
        std::function<void(const QString &)> open;   // null: shown at the start
        std::function<void(const QString &)> close;
    };
    const auto exitRenamer = closer({QStringLiteral("alt+x")});
    const auto rename = opener(mainTitle, {QStringLiteral("alt+r")});
    const auto escape = closer({QStringLiteral("Escape")});
    const Case cases[] = {
        {"rename window", "0", renamerTitle, false, nullptr, exitRenamer},
        {"rename window On Top", "7", renamerTitle, false, nullptr, exitRenamer},
        {"Preferences", "0", QStringLiteral("Morvane - Preferences"), true,
         opener(mainTitle, {QStringLiteral("alt+t")}, {QStringLiteral("p")}), escape},
        {"About", "0", QStringLiteral("About"), true, opener(mainTitle, {QStringLiteral("alt+h")}, {QStringLiteral("a")}),
         escape},
        {"Attributes", "0", QStringLiteral("Attributes"), true, opener(mainTitle, {QStringLiteral("alt+a")}),
         closer({QStringLiteral("alt+F4")})},
        {"Manage", "0", QStringLiteral("Rename Configurations Manager"), false, opener(renamerTitle, {QStringLiteral("alt+m")}),
         closer({QStringLiteral("alt+F4")})},
    };
    QString started;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (started != QString::fromLatin1(c.topMostWindow)) {
            if (!started.isEmpty())
                quitWithKeyboard();
            writeSettingsFile(false, c.topMostWindow);
            startVexlo({});
            started = QString::fromLatin1(c.topMostWindow);
            ASSERT_FALSE(session.window(mainTitle).isEmpty());
        }
        QRect first;
        for (int show = 1; show <= 3; ++show) {
            SCOPED_TRACE(show == 1 ? "first show" : "shown again");
            if (c.open)
                c.open(c.title);
            else if (show > 1)
                rename(c.title);
            const QRect frame = frameAtRest(c.title);
            ASSERT_FALSE(frame.isEmpty()) << "the window does not come to rest";
            if (show == 1) {
                const QRect main = frameOf(mainTitle);
                const QPoint middle = c.overMain ? main.center() : screen.center();
                EXPECT_TRUE(std::abs(frame.center().x() - middle.x()) <= 1 && std::abs(frame.center().y() - middle.y()) <= 1)
                    << text(frame) << " is not centred on " << (c.overMain ? "the main window " + text(main) : text(screen));
                EXPECT_TRUE(screen.contains(frame)) << text(frame);
                first = frame;
            } else {
                EXPECT_EQ(text(frame), text(first));
            }
            c.close(c.title);
        }
    }
    quitWithKeyboard();
}

// A review dialog run on a display (`vexlo p.rnp file`): the keyboard starts in the new name with
// its whole text selected, so the name typed replaces it, and "Rename", clicked at its place in the
// program's own window, renames the file to it.
TEST_F(DesktopDialogs, ReviewDialogTakesTheNameTypedAndRenameRenamesToIt)
{
    writeSettingsFile(true);
    startVexlo({writePrefixRnp(QStringLiteral("x_")), at("a.txt")});
    const QString title = QStringLiteral("Morvane - Rename Drop");
    const QString dialog = session.window(title);
    ASSERT_FALSE(dialog.isEmpty());
    ASSERT_TRUE(activate(title));
    session.tool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("typed.txt")});

    const std::optional<QPoint> rename = reviewDialogButton(dialog, &mainwin::frmRenDrop::Command3);
    ASSERT_TRUE(rename);
    click(dialog, *rename);

    // The run ends after its last row, or says why "Rename" failed and waits.
    QString errors;
    EXPECT_TRUE(waitUntil([&] {
        errors += QString::fromLocal8Bit(vexlo.readAllStandardError());
        return vexlo.state() == QProcess::NotRunning || errors.contains(QStringLiteral("Morvane"));
    }, DesktopSession::WindowLimitMs)) << "nothing happened";
    if (errors.contains(QStringLiteral("All Files Renamed")) && vexlo.state() != QProcess::NotRunning) {
        EXPECT_TRUE(vexlo.waitForFinished(DesktopSession::WindowLimitMs)) << "the run did not end";
    }
    errors += QString::fromLocal8Bit(vexlo.readAllStandardError());
    EXPECT_TRUE(errors.contains(QStringLiteral("All Files Renamed"))) << errors.toStdString();
    EXPECT_EQ(vexlo.state(), QProcess::NotRunning);
    EXPECT_EQ(vexlo.exitCode(), 0) << errors.toStdString();
    EXPECT_EQ(testfiles::readFile(at("typed.txt")), "a.txt");
    EXPECT_FALSE(exists("a.txt"));
    EXPECT_FALSE(exists("x_a.txt"));
}

// On a netbook's 1024x600 screen the main window, whose least size by design is taller than the
// screen, opens wholly on it with its frame: "Quit", in its bottom row, is in sight and a click
// on it, at its place in the window as it is laid out at that size, ends the program.
TEST_F(DesktopDialogs, OnASmallScreenTheMainWindowOpensWhollyOnItAndItsBottomRowWorks)
{
    session.stop();
    session.screenSize = QSize(1024, 600);
    if (!session.start())
        GTEST_SKIP() << "the virtual display with its window manager did not come up";
    const QRect screen(QPoint(0, 0), session.screenSize);
    startVexlo({});
    const QString title = QStringLiteral("Morvane");
    ASSERT_FALSE(session.window(title).isEmpty());
    const QRect frame = frameAtRest(title);
    EXPECT_TRUE(screen.contains(frame)) << text(frame);

    // "Quit" in the main window laid out here at the size the program's window took.
    const QString window = session.window(title);
    const QRect client = session.clientRect(window);
    QPoint quit;
    {
        MirrorApp mirror(home());
        mainwin::frmMain laidOut(mirror.app);
        laidOut.show();
        laidOut.setMinimumSize(laidOut.minimumSize().boundedTo(client.size()));
        laidOut.resize(client.size());
        QCoreApplication::processEvents();
        ASSERT_EQ(laidOut.size(), client.size());
        quit = laidOut.cmdQuit->mapTo(&laidOut, laidOut.cmdQuit->rect().center());
        ASSERT_TRUE(QRect(QPoint(0, 0), client.size()).contains(quit));
        laidOut.hide();
    }
    EXPECT_TRUE(screen.contains(quit + client.topLeft())) << "Quit at " << quit.x() << "," << quit.y();
    QFile::remove(home() + QStringLiteral("/Trevalle.ini"));
    ASSERT_TRUE(activate(title));
    click(window, quit);
    EXPECT_TRUE(vexlo.waitForFinished(DesktopSession::WindowLimitMs)) << "a click on Quit did not end the program";
}
