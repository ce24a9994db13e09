// The program as a process on a display with a window manager: which window is in front and has
// the keyboard, how the windows stack, where the pickers open, and clicks at the real places of
// controls.
#include "DesktopFixture.h"
#include "PreviewTable.h"
#include "ScreenImage.h"
#include "frmMain.h"
#include "frmRenDrop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMap>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

using namespace startuptest;

namespace {

class DesktopStartup : public DesktopTest {
protected:
    /** Quits with the main window's "&Quit" key, as a user would, and waits for the end. */
    void quitWithKeyboard()
    {
        ASSERT_TRUE(activate(QStringLiteral("Morvane"))) << session.activeTitle().toStdString();
        session.tool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+q")});
        EXPECT_TRUE(vexlo.waitForFinished(DesktopSession::WindowLimitMs)) << "vexlo did not end";
        EXPECT_EQ(vexlo.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(vexlo.exitCode(), 0) << vexlo.readAllStandardError().toStdString();
        EXPECT_TRUE(QFileInfo::exists(home() + QStringLiteral("/Trevalle.ini")));
    }
};

} // namespace

TEST_F(DesktopStartup, NormalStartShowsTheMainWindowInFrontAndRenameRaisesTheRenameWindow)
{
    startVexlo({});
    const QString main = session.window(QStringLiteral("Morvane"));
    ASSERT_FALSE(main.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return session.activeTitle() == QStringLiteral("Morvane"); }, DesktopSession::StartLimitMs))
        << session.activeTitle().toStdString();

    // Alt+R is the "&Rename" button.
    session.tool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+r")});
    EXPECT_TRUE(waitUntil([&] { return session.activeTitle() == QStringLiteral("Morvane - Renamer"); }, DesktopSession::StartLimitMs))
        << session.activeTitle().toStdString();
    QFile::remove(home() + QStringLiteral("/Trevalle.ini"));
    quitWithKeyboard();
}

TEST_F(DesktopStartup, RenameComesAboveTheMainWindowKeptOnTop)
{
    writeSettingsFile(false, "1");
    startVexlo({}, true);
    const int limit = DesktopSession::StartLimitMs;
    // A search may miss while windows come and go (the splash): it is asked again.
    ASSERT_TRUE(waitUntil([&] { return !session.window(QStringLiteral("Morvane")).isEmpty(); }, limit));
    ASSERT_TRUE(waitUntil([&] { return session.activeTitle() == QStringLiteral("Morvane"); }, limit))
        << session.activeTitle().toStdString();

    // Alt+R is the "&Rename" button: the rename window comes above the on-top main window and
    // takes the keyboard there, in sight.
    session.tool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+r")});
    const auto renamerOnTop = [&] {
        const QStringList order = session.stackingTitles();
        return order.indexOf(QStringLiteral("Morvane - Renamer")) > order.indexOf(QStringLiteral("Morvane"))
            && order.contains(QStringLiteral("Morvane"));
    };
    EXPECT_TRUE(waitUntil([&] { return session.activeTitle() == QStringLiteral("Morvane - Renamer"); }, limit))
        << session.activeTitle().toStdString();
    EXPECT_TRUE(waitUntil(renamerOnTop, limit)) << session.stackingTitles().join(u',').toStdString();

    // A message box of the rename window comes above both: "&Rename Now!" before a preview.
    session.tool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+r")});
    const auto boxOnTop = [&] {
        const QStringList order = session.stackingTitles();
        return !order.isEmpty() && order.last() == QStringLiteral("Renamer");
    };
    EXPECT_TRUE(waitUntil(boxOnTop, limit)) << session.stackingTitles().join(u',').toStdString();
    EXPECT_TRUE(waitUntil([&] { return session.activeTitle() == QStringLiteral("Renamer"); }, limit))
        << session.activeTitle().toStdString();
    session.tool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Return")});
    EXPECT_TRUE(waitUntil([&] { return session.activeTitle() == QStringLiteral("Morvane - Renamer"); }, limit))
        << session.activeTitle().toStdString();
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        EXPECT_TRUE(exists(QString::fromLatin1(name))) << name;
    QFile::remove(home() + QStringLiteral("/Trevalle.ini"));
    quitWithKeyboard();
}

// Every start brings the window that takes the keyboard in front of the program's other windows,
// those kept On Top included, with the keys typed going to it: the main window, the rename window
// when it was kept On Top or when files were given to it (an open-files run), the review dialog
// of a rename-drop run. Only the window saved On Top is kept above other programs' windows: a
// rename window brought in front of the main window kept On Top is an ordinary one again once
// the user leaves it, and the other window stays ordinary, also after a click on it and when
// another program's window comes up.
TEST_F(DesktopStartup, AtStartOnlyTheWindowSavedOnTopIsKeptAboveAndTheFrontOneHasTheKeyboard)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xmessage")).isEmpty())
        GTEST_SKIP() << "xmessage (x11-utils) is missing";
    enum class Start { Normal, OpenFiles, ReviewDialog };
    struct Case {
        const char *name;
        Start start;
        const char *topMostWindow;  // the settings file's TopMostWindow
        bool mainAbove;             // kept above by its own On Top
        bool renamerAbove;
    };
    const Case cases[] = {
        {"normal start, nothing on top", Start::Normal, "0", false, false},
        {"normal start, main window on top", Start::Normal, "1", true, false},
        {"normal start, rename window on top", Start::Normal, "7", false, true},
        {"normal start, the bookmarks window (not open) on top", Start::Normal, "5", false, false},
        {"open-files run, nothing on top", Start::OpenFiles, "0", false, false},
        {"open-files run, main window on top", Start::OpenFiles, "1", true, false},
        {"open-files run, rename window on top", Start::OpenFiles, "7", false, true},
        {"review dialog, nothing on top", Start::ReviewDialog, "0", false, false},
        {"review dialog, main window on top", Start::ReviewDialog, "1", false, false},
        {"review dialog, rename window on top", Start::ReviewDialog, "7", false, false},
    };
    const int limit = DesktopSession::StartLimitMs;
    const QString mainTitle = QStringLiteral("Morvane");
    const QString renamerTitle = QStringLiteral("Morvane - Renamer");
    const QString reviewTitle = QStringLiteral("Morvane - Rename Drop");
    const QString otherTitle = QStringLiteral("Another Program");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.start == Start::ReviewDialog) {
            // The review dialog is the run's only window: it is in front with the keyboard, and
            // Escape, typed as it comes up, ends the run with nothing renamed.
            writeSettingsFile(true, c.topMostWindow);
            startVexlo({writePrefixRnp(QStringLiteral("x_")), at("a.txt")});
            ASSERT_FALSE(session.window(reviewTitle).isEmpty());
            EXPECT_TRUE(waitUntil([&] { return session.activeTitle() == reviewTitle; }, limit))
                << session.activeTitle().toStdString();
            EXPECT_EQ(session.focusTitle(), reviewTitle);
            EXPECT_FALSE(session.shows(mainTitle));
            EXPECT_FALSE(session.shows(renamerTitle));
            session.tool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Escape")});
            EXPECT_TRUE(vexlo.waitForFinished(DesktopSession::WindowLimitMs)) << "the run did not end";
            EXPECT_EQ(vexlo.exitStatus(), QProcess::NormalExit);
            EXPECT_TRUE(exists("a.txt"));
            EXPECT_FALSE(exists("x_a.txt"));
            continue;
        }
        writeSettingsFile(false, c.topMostWindow);
        if (c.start == Start::OpenFiles)
            startVexlo({at("a.txt") + u'|' + at("b.txt")});
        else
            startVexlo({});
        ASSERT_FALSE(session.window(mainTitle).isEmpty());
        ASSERT_FALSE(session.window(renamerTitle).isEmpty());
        // The window manager's states, each window looked up again: a window that takes On Top
        // gets a new window system window.
        const auto above = [&](const QString &title) { return session.keptAbove(session.window(title)); };
        const auto stateText = [&] {
            return "main above " + std::to_string(above(mainTitle)) + ", renamer above "
                + std::to_string(above(renamerTitle));
        };
        const auto stackText = [&] { return session.stackingTitles().join(u',').toStdString(); };
        const auto higher = [&](const QString &upper, const QString &lower) {
            const QStringList order = session.stackingTitles();
            return order.contains(lower) && order.indexOf(upper) > order.indexOf(lower);
        };

        // In front with the keyboard: the rename window when it is kept On Top or has the files
        // to rename, else the main window. In front of the main window kept On Top, the rename
        // window is lent the state while the user is in it.
        const bool renamerInFront = c.renamerAbove || c.start == Start::OpenFiles;
        const QString front = renamerInFront ? renamerTitle : mainTitle;
        const QString back = renamerInFront ? mainTitle : renamerTitle;
        const bool renamerLent = renamerInFront && c.mainAbove;
        EXPECT_TRUE(waitUntil([&] { return session.activeTitle() == front; }, limit)) << session.activeTitle().toStdString();
        EXPECT_TRUE(waitUntil([&] { return higher(front, back); }, limit)) << stackText();
        EXPECT_TRUE(waitUntil([&] {
            return above(mainTitle) == c.mainAbove && above(renamerTitle) == (c.renamerAbove || renamerLent);
        }, limit)) << stateText();
        EXPECT_EQ(session.focusTitle(), front);

        // A click on the main window's title bar, past its icon, where the rename window leaves
        // it free: it takes the keyboard, and a rename window kept On Top stays over it; a rename
        // window lent the state is an ordinary one again.
        const QRect mainFrame = session.frameRect(session.window(mainTitle));
        ASSERT_FALSE(mainFrame.isEmpty());
        const QRect renamerFrame = session.frameRect(session.window(renamerTitle));
        const QPoint titleBar(mainFrame.left() + 60, mainFrame.top() + 8);
        ASSERT_LT(titleBar.x() + 20, renamerFrame.left()) << "the main window's title bar shows left of the rename window";
        session.tool({QStringLiteral("mousemove"), QString::number(titleBar.x()), QString::number(titleBar.y()),
                      QStringLiteral("click"), QStringLiteral("1")});
        const auto states = [&] { return above(mainTitle) == c.mainAbove && above(renamerTitle) == c.renamerAbove; };
        EXPECT_TRUE(waitUntil([&] { return session.activeTitle() == mainTitle; }, limit)) << session.activeTitle().toStdString();
        const QString upper = c.renamerAbove ? renamerTitle : mainTitle;
        const QString lower = c.renamerAbove ? mainTitle : renamerTitle;
        EXPECT_TRUE(waitUntil([&] { return higher(upper, lower); }, limit)) << stackText();
        EXPECT_TRUE(waitUntil(states, limit)) << stateText();

        // Another program's window comes over every window of the program that is not kept on top.
        QProcess other;
        other.setProcessEnvironment(session.environment());
        other.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), otherTitle, QStringLiteral("another program")});
        ASSERT_TRUE(other.waitForStarted());
        ASSERT_FALSE(session.window(otherTitle).isEmpty());
        const auto otherPlaced = [&] {
            return higher(otherTitle, mainTitle) != c.mainAbove && higher(otherTitle, renamerTitle) != c.renamerAbove;
        };
        EXPECT_TRUE(waitUntil(otherPlaced, limit)) << stackText();
        other.kill();
        other.waitForFinished(5000);

        QFile::remove(home() + QStringLiteral("/Trevalle.ini"));
        quitWithKeyboard();
    }
}

TEST_F(DesktopStartup, APickerOpenedFromTheRenameWindowComesAboveTheMainWindowKeptOnTop)
{
    writeSettingsFile(false, "1");
    startVexlo({}, true);
    const int limit = DesktopSession::StartLimitMs;
    ASSERT_TRUE(waitUntil([&] { return !session.window(QStringLiteral("Morvane")).isEmpty(); }, limit));
    ASSERT_TRUE(waitUntil([&] { return session.activeTitle() == QStringLiteral("Morvane"); }, limit))
        << session.activeTitle().toStdString();
    session.tool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+r")});
    ASSERT_TRUE(waitUntil([&] { return session.activeTitle() == QStringLiteral("Morvane - Renamer"); }, limit))
        << session.activeTitle().toStdString();

    // The action list has the keyboard: down to "Suffix", Tab past "Move Up" and "Move Down" to
    // its field, whose list opens with Alt+Down; "$current_date$" is chosen with the arrow keys.
    QStringList keys{QStringLiteral("key"), QStringLiteral("--clearmodifiers")};
    for (int row = 0; row < 6; ++row)
        keys << QStringLiteral("Down");
    keys << QStringLiteral("Tab") << QStringLiteral("Tab") << QStringLiteral("Tab") << QStringLiteral("alt+Down")
         << QStringLiteral("Down") << QStringLiteral("Down") << QStringLiteral("Return");
    session.tool(keys);
    const QString picker = QStringLiteral("Select Date Format");
    const auto pickerAbove = [&] {
        const QStringList order = session.stackingTitles();
        return order.contains(QStringLiteral("Morvane"))
            && order.indexOf(picker) > order.indexOf(QStringLiteral("Morvane"))
            && order.indexOf(picker) > order.indexOf(QStringLiteral("Morvane - Renamer"));
    };
    EXPECT_TRUE(waitUntil(pickerAbove, limit)) << session.stackingTitles().join(u',').toStdString();
    QFile::remove(home() + QStringLiteral("/Trevalle.ini"));
    quitWithKeyboard();
}

namespace {

/** Where the controls lie in a rename window whose client area is `size`, which the same window
 *  laid out here takes. */
RenamerPlaces renamerPlaces(const QSize &size, const QString &programFolder)
{
    const RenamerPlaces places = layOutRenamer(size, programFolder);
    EXPECT_EQ(places.size, size);
    return places;
}

/** Where controls lie in a main window, in the window's pixels. */
struct MainPlaces {
    QRect onTop;   // "On Top"
    QRect rename;  // the "&Rename" button (not the toolbar's)
};

/** Where the controls lie in a main window whose client area is `size`: the same window laid out
 *  here. */
MainPlaces mainPlaces(const QSize &size, const QString &programFolder)
{
    MirrorApp mirrorApp(programFolder);
    mainwin::frmMain mirror(mirrorApp.app);
    mirror.show();
    mirror.resize(size);
    mirror.layout()->activate();
    EXPECT_EQ(mirror.size(), size);
    const auto place = [&mirror](const QWidget *control) {
        return QRect(control->mapTo(&mirror, QPoint(0, 0)), control->size());
    };
    const MainPlaces places{place(mirror.chkOnTop), place(mirror.cmdRename)};
    mirror.hide();
    return places;
}

/** What the screen shows of the rename window `renamer` wrong: "" when each box of its legend is
 *  on the screen in its colour, where the window lies (a window left unpainted shows black, or
 *  what lay under it). */
std::string legendMisses(const DesktopSession &session, const QString &renamer, const RenamerPlaces &places)
{
    const QPoint origin = session.clientRect(renamer).topLeft();
    std::string misses;
    for (const auto &[box, colour] : places.legends) {
        const QImage shown = screenImage(session.display, box.translated(origin));
        qsizetype same = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                same += shown.pixelColor(x, y) == colour;
        // The box's caption covers a part of it.
        if (shown.size() != box.size() || same * 2 < qsizetype(box.width()) * box.height())
            misses += colour.name().toStdString() + " on " + std::to_string(same) + " of "
                + std::to_string(box.width() * box.height()) + " pixels; ";
    }
    return misses;
}

} // namespace

// With the rename window On Top, "&File Selection" brings the main window in front of it with
// the keyboard. The main window is above the rename window only while the user needs it there:
// once the user leaves it for another program's window, it is an ordinary window again, which
// that window comes over while the rename window stays above both; so too when the user was in
// a message box over it, with the main window minimised and restored meanwhile. Its own "On
// Top", ticked, keeps it above (and takes the rename window's).
TEST_F(DesktopStartup, TheMainWindowBroughtInFrontOfTheRenameWindowOnTopIsOrdinaryOnceLeft)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xmessage")).isEmpty())
        GTEST_SKIP() << "xmessage (x11-utils) is missing";
    struct Case {
        const char *name;
        bool mainOnTopTicked;  // the main window's own "On Top" box clicked while it is in front
        bool boxRestored;      // a message box opened over it, the main window minimised and restored
    };
    const Case cases[] = {
        {"main window left as it is", false, false},
        {"main window's own On Top ticked", true, false},
        {"main window minimised and restored with a box over it", false, true},
    };
    const int limit = DesktopSession::StartLimitMs;
    const QString mainTitle = QStringLiteral("Morvane");
    const QString renamerTitle = QStringLiteral("Morvane - Renamer");
    const QString otherTitle = QStringLiteral("Another Program");
    // The windows by their ids: a message box of the program is titled as its main window.
    QString main, renamer;
    const auto findWindows = [&] {
        main = session.window(mainTitle);
        renamer = session.window(renamerTitle);
    };
    const auto stackText = [&] { return session.stackingTitles().join(u',').toStdString(); };
    const auto higher = [&](const QString &upper, const QString &lower) {
        const QStringList order = session.stackingIds();
        return order.contains(lower) && order.indexOf(upper) > order.indexOf(lower);
    };
    const auto stateText = [&] {
        return "main above " + std::to_string(session.keptAbove(main)) + ", renamer above "
            + std::to_string(session.keptAbove(renamer));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeSettingsFile(false, "7");
        startVexlo({}, c.boxRestored);
        ASSERT_TRUE(waitUntil([&] { return session.activeTitle() == renamerTitle; }, limit))
            << session.activeTitle().toStdString();
        findWindows();
        ASSERT_TRUE(waitUntil([&] { return session.keptAbove(renamer) && !session.keptAbove(main); }, limit));

        const RenamerPlaces places = renamerPlaces(session.clientRect(renamer).size(), home());
        click(renamer, places.fileSelection.center());
        EXPECT_TRUE(waitUntil([&] { return session.activeTitle() == mainTitle; }, limit)) << session.activeTitle().toStdString();
        EXPECT_TRUE(waitUntil([&] { return higher(main, renamer); }, limit)) << stackText();

        // While the user works from it, the main window stays in front: its "About" window
        // (Help, About) comes above both, and once it is closed with its default "OK" the main
        // window is still above the rename window, with the keyboard.
        const QString aboutTitle = QStringLiteral("About");
        session.tool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+h"), QStringLiteral("a")});
        EXPECT_TRUE(waitUntil([&] { return session.activeTitle() == aboutTitle; }, limit)) << session.activeTitle().toStdString();
        EXPECT_TRUE(waitUntil([&] { return higher(session.window(aboutTitle), renamer); }, limit)) << stackText();
        EXPECT_TRUE(higher(main, renamer)) << stackText();
        session.tool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Return")});
        EXPECT_TRUE(waitUntil([&] { return session.activeTitle() == mainTitle; }, limit)) << session.activeTitle().toStdString();
        EXPECT_TRUE(higher(main, renamer)) << stackText();

        if (c.mainOnTopTicked) {
            const QRect box = mainPlaces(session.clientRect(main).size(), home()).onTop;
            ASSERT_FALSE(box.isEmpty());
            click(main, box.topLeft() + QPoint(6, box.height() / 2));
            ASSERT_TRUE(waitUntil([&] {
                findWindows();
                return session.keptAbove(main) && !session.keptAbove(renamer);
            }, limit)) << stateText();
        }
        QString box;
        if (c.boxRestored) {
            // "Help Contents" (Help, H) finds no help file here: a box over the main window says
            // so and takes the keyboard.
            session.tool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+h"),
                          QStringLiteral("h")});
            ASSERT_TRUE(waitUntil([&] {
                box = session.activeWindow();
                return !box.isEmpty() && box != main && session.tool({QStringLiteral("getwindowname"), box}) == mainTitle;
            }, limit)) << session.activeTitle().toStdString();
            // Minimised, and restored from a task bar: the window manager is asked to activate
            // it, and gives the keyboard to the box over it. Both are in front again.
            session.tool({QStringLiteral("windowminimize"), main});
            ASSERT_TRUE(waitUntil([&] { return session.minimized(main); }, limit));
            session.tool({QStringLiteral("windowactivate"), main});
            EXPECT_TRUE(waitUntil([&] { return !session.minimized(main) && session.activeWindow() == box; }, limit))
                << session.activeTitle().toStdString();
            EXPECT_TRUE(waitUntil([&] { return higher(box, main) && higher(main, renamer); }, limit)) << stackText();
        }

        // The user goes to another program's window, which lies across both windows.
        QProcess other;
        other.setProcessEnvironment(session.environment());
        other.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), otherTitle, QStringLiteral("-geometry"),
                                                 QStringLiteral("400x200+100+300"), QStringLiteral("another program")});
        ASSERT_TRUE(other.waitForStarted());
        ASSERT_TRUE(activate(otherTitle)) << session.activeTitle().toStdString();
        const QString otherWindow = session.window(otherTitle);
        const bool mainAbove = c.mainOnTopTicked;
        const bool renamerAbove = !c.mainOnTopTicked;
        const auto placed = [&] {
            return higher(otherWindow, main) != mainAbove && higher(otherWindow, renamer) != renamerAbove
                && session.keptAbove(main) == mainAbove && session.keptAbove(renamer) == renamerAbove
                && (box.isEmpty() || (higher(otherWindow, box) && !session.keptAbove(box)));
        };
        EXPECT_TRUE(waitUntil(placed, limit)) << stackText() << "; " << stateText();
        // The screen as the user sees it, saved for a reviewer to look at.
        const QString shot = QStandardPaths::findExecutable(QStringLiteral("import"));
        if (!shot.isEmpty())
            QProcess::execute(shot, {QStringLiteral("-display"), session.display, QStringLiteral("-window"), QStringLiteral("root"),
                                     QDir(testfiles::artifactFolder())
                                         .filePath(QStringLiteral("desktop_main_left_%1.png").arg(int(&c - cases) + 1))});
        other.kill();
        other.waitForFinished(5000);

        if (!box.isEmpty()) {
            // The box answered with its "OK", the program is quit from its main window.
            session.tool({QStringLiteral("windowactivate"), box});
            ASSERT_TRUE(waitUntil([&] { return session.activeWindow() == box; }, limit));
            session.tool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Return")});
            ASSERT_TRUE(waitUntil([&] { return !session.stackingIds().contains(box); }, limit));
        }
        QFile::remove(home() + QStringLiteral("/Trevalle.ini"));
        quitWithKeyboard();
    }
}

// Whichever window is kept on top, a click into the rename window leaves the picker its field
// opened in front of it; the picker lies against its field, wholly on the screen, also when the
// rename window stands low on the screen and there is no room below the field.
TEST_F(DesktopStartup, AnOpenPickerStaysInFrontOfTheRenameWindowClickedAndLiesAgainstItsField)
{
    struct Case {
        const char *name;
        const char *topMostWindow;  // kept on top from the settings file: 0 none, 1 the main window
        bool renamerOnTop;          // its "On Top" box clicked
        bool renamerLow;            // the rename window moved down until its field nears the bottom
    };
    const Case cases[] = {
        {"nothing on top", "0", false, false},
        {"main window on top", "1", false, false},
        {"rename window on top, low on the screen", "0", true, true},
    };
    const int limit = DesktopSession::StartLimitMs;
    const QString renamerTitle = QStringLiteral("Morvane - Renamer");
    const QString pickerTitle = QStringLiteral("Select Date Format");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeSettingsFile(false, c.topMostWindow);
        startVexlo({}, true);
        ASSERT_TRUE(activate(QStringLiteral("Morvane"))) << session.activeTitle().toStdString();
        session.tool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+r")});
        ASSERT_TRUE(waitUntil([&] { return session.activeTitle() == renamerTitle; }, limit))
            << session.activeTitle().toStdString();
        ASSERT_TRUE(waitInFront(renamerTitle, QStringLiteral("Morvane"))) << session.stackingTitles().join(u',').toStdString();
        QString renamer = session.window(renamerTitle);
        ASSERT_FALSE(renamer.isEmpty());
        const QRect client = session.clientRect(renamer);
        ASSERT_FALSE(client.isEmpty());
        const RenamerPlaces places = renamerPlaces(client.size(), home());

        if (c.renamerOnTop) {
            const QPoint box = places.onTop.topLeft() + QPoint(6, places.onTop.height() / 2);
            click(renamer, box);
            // The window system's window of the rename window is made anew with its new state.
            ASSERT_TRUE(waitUntil([&] { return session.keptAbove(session.window(renamerTitle)); }, limit));
            renamer = session.window(renamerTitle);
        }
        if (c.renamerLow) {
            // The field's bottom 60 pixels above the screen's: no room below it for the picker.
            const int y = 1024 - 60 - places.suffixField.bottom() - 1;
            session.tool({QStringLiteral("windowmove"), renamer, QString::number(client.x()), QString::number(y)});
            ASSERT_TRUE(waitUntil([&] { return session.clientRect(renamer).y() > client.y(); }, limit));
        }
        ASSERT_TRUE(activate(renamerTitle));
        const QRect field = places.suffixField.translated(session.clientRect(renamer).topLeft());

        // A click on the first action, down to "Suffix", Tab past "Move Up" and "Move Down" to its
        // field, whose list opens with Alt+Down; "$current_date$" is chosen.
        const QPoint firstRow(places.actions.center().x(), places.actions.top() + 6);
        click(renamer, firstRow);
        QStringList keys{QStringLiteral("key"), QStringLiteral("--clearmodifiers")};
        for (int row = 0; row < 6; ++row)
            keys << QStringLiteral("Down");
        keys << QStringLiteral("Tab") << QStringLiteral("Tab") << QStringLiteral("Tab") << QStringLiteral("alt+Down")
             << QStringLiteral("Down") << QStringLiteral("Down") << QStringLiteral("Return");
        session.tool(keys);
        const QString picker = session.window(pickerTitle);
        ASSERT_FALSE(picker.isEmpty()) << "the keyboard in " << session.activeTitle().toStdString() << "; "
                                       << session.stackingTitles().join(u',').toStdString();
        ASSERT_TRUE(waitUntil([&] { return session.activeTitle() == pickerTitle; }, limit))
            << session.activeTitle().toStdString();

        // A click into the field: the rename window takes the focus, the picker stays in front.
        const QPoint inField = places.suffixField.center();
        click(renamer, inField);
        EXPECT_TRUE(waitUntil([&] { return session.activeTitle() == renamerTitle; }, limit))
            << session.activeTitle().toStdString();
        const QStringList order = session.stackingTitles();
        EXPECT_TRUE(order.contains(renamerTitle) && !order.isEmpty() && order.last() == pickerTitle)
            << order.join(u',').toStdString();

        const QRect screen(0, 0, 1280, 1024);
        const auto placed = [&] {
            const QRect frame = session.frameRect(picker);
            const bool against = frame.top() == field.bottom() + 1 || frame.bottom() + 1 == field.top();
            return screen.contains(frame) && !frame.intersects(field) && against
                && std::abs(frame.center().x() - field.center().x()) <= 1;
        };
        const auto text = [](const QRect &r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
        };
        EXPECT_TRUE(waitUntil(placed, limit)) << "field " << text(field) << ", picker " << text(session.frameRect(picker));
        EXPECT_EQ(session.frameRect(picker).bottom() < field.top(), c.renamerLow) << "above the field only without room below";
        QFile::remove(home() + QStringLiteral("/Trevalle.ini"));
        quitWithKeyboard();
    }
}

// On a netbook's 1024x600 screen the rename window, larger by design, opens centred and wholly on
// the screen with its frame, its bottom row in sight and working; the user can make it smaller
// still. Opened at the start and again with "&Rename" after "E&xit" hid it.
TEST_F(DesktopStartup, OnASmallScreenTheRenameWindowOpensWhollyOnItAndCanBeMadeSmaller)
{
    session.stop();
    session.screenSize = QSize(1024, 600);
    if (!session.start())
        GTEST_SKIP() << "the virtual display with its window manager did not come up";
    const QRect screen(QPoint(0, 0), session.screenSize);
    const int limit = DesktopSession::StartLimitMs;
    const QString renamerTitle = QStringLiteral("Morvane - Renamer");
    const auto text = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    // "E&xit", clicked at its place in the window as it now is: the window goes.
    const auto clickExit = [&](const QString &renamer) {
        const QRect client = session.clientRect(renamer);
        const RenamerPlaces places = renamerPlaces(client.size(), home());
        const QPoint exit = places.exit.center();
        click(renamer, exit);
        EXPECT_TRUE(waitUntil([&] { return !session.shows(renamerTitle); }, limit)) << "E&xit hides the window";
    };
    startVexlo({});

    for (const char *opening : {"at the start", "with Rename"}) {
        SCOPED_TRACE(opening);
        if (std::string_view(opening) == "with Rename") {
            ASSERT_TRUE(activate(QStringLiteral("Morvane")));
            session.tool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+r")});
        }
        const QString renamer = session.window(renamerTitle);
        ASSERT_FALSE(renamer.isEmpty());
        const auto centredOnScreen = [&] {
            const QRect frame = session.frameRect(renamer);
            return screen.contains(frame) && std::abs(frame.center().x() - screen.center().x()) <= 1
                && std::abs(frame.center().y() - screen.center().y()) <= 1;
        };
        EXPECT_TRUE(waitUntil(centredOnScreen, limit)) << text(session.frameRect(renamer));
        const QRect client = session.clientRect(renamer);
        const RenamerPlaces places = renamerPlaces(client.size(), home());
        for (const QRect &control : {places.refresh, places.clear, places.exit, places.status, places.progress}) {
            const QRect onScreen = control.translated(client.topLeft());
            EXPECT_TRUE(!control.isEmpty() && client.contains(onScreen) && screen.contains(onScreen)) << text(onScreen);
        }
        ASSERT_TRUE(activate(renamerTitle));
        // The screen as the user sees it, saved for a reviewer to look at.
        const QString shot = QStandardPaths::findExecutable(QStringLiteral("import"));
        if (!shot.isEmpty() && std::string_view(opening) == "at the start")
            QProcess::execute(shot, {QStringLiteral("-display"), session.display, QStringLiteral("-window"), QStringLiteral("root"),
                                     QDir(testfiles::artifactFolder()).filePath(QStringLiteral("desktop_renamer_1024x600.png"))});
        clickExit(renamer);
    }

    // Smaller than the screen by the user's hand: the window takes the size, and its bottom row
    // still works.
    ASSERT_TRUE(activate(QStringLiteral("Morvane")));
    session.tool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+r")});
    const QString renamer = session.window(renamerTitle);
    ASSERT_FALSE(renamer.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return screen.contains(session.frameRect(renamer)); }, limit));
    const QSize smaller(560, 420);
    session.tool({QStringLiteral("windowsize"), renamer, QString::number(smaller.width()), QString::number(smaller.height())});
    EXPECT_TRUE(waitUntil([&] { return session.clientRect(renamer).size() == smaller; }, limit))
        << text(session.clientRect(renamer));
    ASSERT_TRUE(activate(renamerTitle));
    clickExit(renamer);

    QFile::remove(home() + QStringLiteral("/Trevalle.ini"));
    quitWithKeyboard();
}

// The main window, the rename window and the log viewer open with their frames centred on the
// screen from their first show, and stay where they are when shown again: from the screen
// (minimized, hidden, closed) or while on it. A control is then where the user saw it.
TEST_F(DesktopStartup, TheWindowsOpenCentredWithTheirFramesAndStayWhenShownAgain)
{
    const int limit = DesktopSession::StartLimitMs;
    const QString mainTitle = QStringLiteral("Morvane");
    const QString renamerTitle = QStringLiteral("Morvane - Renamer");
    const QString logTitle = QStringLiteral("Rename Log - Morvane");
    const QRect screen(QPoint(0, 0), session.screenSize);
    // Longer than a step of the window manager's animations.
    constexpr unsigned long RestMs = 100;
    const auto text = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    const auto frameOf = [&](const QString &title) { return session.frameRect(session.window(title)); };
    const auto centred = [&](const QString &title) {
        const QRect frame = frameOf(title);
        return !frame.isEmpty() && std::abs(frame.center().x() - screen.center().x()) <= 1
            && std::abs(frame.center().y() - screen.center().y()) <= 1;
    };
    const auto keys = [&](const QString &window, const QStringList &pressed) {
        ASSERT_TRUE(activate(window)) << session.activeTitle().toStdString();
        session.tool(QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + pressed);
    };
    // "&Preview", then "&Rename Now!" until the log viewer shows: the window takes no keys while
    // the preview runs.
    const auto renameShowingTheLog = [&] {
        keys(renamerTitle, {QStringLiteral("alt+p")});
        EXPECT_TRUE(waitUntil([&] {
            session.tool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+r")});
            return waitUntil([&] { return session.shows(logTitle); }, 2000);
        }, limit)) << "the log viewer does not show";
    };

    // The first show of each, at a start without files (the main window in front) and at one
    // with files (the rename window in front). The action list has the keyboard: "Change Case" is
    // ticked for the rename that brings up the log viewer.
    startVexlo({});
    for (const QString &title : {mainTitle, renamerTitle})
        EXPECT_TRUE(waitUntil([&] { return centred(title); }, limit))
            << "at a start without files, " << title.toStdString() << " at " << text(frameOf(title)) << " on " << text(screen);
    QFile::remove(home() + QStringLiteral("/Trevalle.ini"));
    quitWithKeyboard();
    writeSettingsFile(false, "0", true);
    testfiles::writeFile(at("a.txt"), "a");
    testfiles::writeFile(at("b.txt"), "b");
    startVexlo({at("a.txt") + u'|' + at("b.txt")});
    ASSERT_TRUE(waitUntil([&] { return session.activeTitle() == renamerTitle; }, limit)) << session.activeTitle().toStdString();
    QStringList toChangeCase(9, QStringLiteral("Down"));
    keys(renamerTitle, toChangeCase << QStringLiteral("space"));
    renameShowingTheLog();
    QMap<QString, QRect> first;
    for (const QString &title : {mainTitle, renamerTitle, logTitle}) {
        EXPECT_TRUE(waitUntil([&] { return centred(title); }, limit))
            << title.toStdString() << " at " << text(frameOf(title)) << " on " << text(screen);
        first.insert(title, frameOf(title));
    }

    struct Case {
        const char *name;
        QString title;
        std::function<void()> hide;  // none: shown again while on the screen
        std::function<void()> showAgain;
    };
    const auto none = std::function<void()>();
    const auto fileSelection = [&] { keys(renamerTitle, {QStringLiteral("alt+f")}); };
    const auto rename = [&] { keys(mainTitle, {QStringLiteral("alt+r")}); };
    const Case cases[] = {
        {"main window minimized, File Selection", mainTitle,
         [&] { session.tool({QStringLiteral("windowminimize"), session.window(mainTitle)}); }, fileSelection},
        {"main window on the screen, File Selection", mainTitle, none, fileSelection},
        {"rename window hidden with Exit, Rename", renamerTitle, [&] { keys(renamerTitle, {QStringLiteral("alt+x")}); },
         rename},
        {"rename window on the screen, Rename", renamerTitle, none, rename},
        {"log viewer closed, a rename", logTitle, [&] { keys(logTitle, {QStringLiteral("alt+F4")}); }, renameShowingTheLog},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hide) {
            c.hide();
            ASSERT_TRUE(waitUntil([&] { return !session.shows(c.title); }, limit)) << "the window stays on the screen";
        }
        c.showAgain();
        // Shown again, the window is brought to the front with the keyboard, where it was once
        // the window manager has drawn it back from its icon (it moves the frame meanwhile).
        ASSERT_TRUE(waitUntil([&] { return session.activeTitle() == c.title; }, limit)) << session.activeTitle().toStdString();
        const auto atRest = [&] {
            const QRect before = frameOf(c.title);
            QThread::msleep(RestMs);
            return !before.isEmpty() && frameOf(c.title) == before;
        };
        ASSERT_TRUE(waitUntil(atRest, limit)) << "the window does not come to rest";
        EXPECT_EQ(text(frameOf(c.title)), text(first.value(c.title)));
    }
    // The screen as the user sees it, saved for a reviewer to look at.
    const QString shot = QStandardPaths::findExecutable(QStringLiteral("import"));
    if (!shot.isEmpty())
        QProcess::execute(shot, {QStringLiteral("-display"), session.display, QStringLiteral("-window"), QStringLiteral("root"),
                                 QDir(testfiles::artifactFolder()).filePath(QStringLiteral("desktop_centred_windows.png"))});
    EXPECT_EQ(testfiles::readFile(at("A.txt")), "a");

    QFile::remove(home() + QStringLiteral("/Trevalle.ini"));
    quitWithKeyboard();
}

// Whenever the rename window comes up over the main window, its controls are on the screen:
// shown with the main window's "&Rename" button, raised again after the main window, shown again
// after "E&xit", with its own "On Top" ticked, and brought in front of the main window kept On
// Top (lent the state).
TEST_F(DesktopStartup, TheRenameWindowShownOverTheMainWindowIsOnTheScreen)
{
    const int limit = DesktopSession::StartLimitMs;
    const QString mainTitle = QStringLiteral("Morvane");
    const QString renamerTitle = QStringLiteral("Morvane - Renamer");
    startVexlo({});
    ASSERT_TRUE(waitUntil([&] { return session.activeTitle() == mainTitle; }, limit)) << session.activeTitle().toStdString();
    // The windows are looked up again each time: a window that takes On Top gets a new window
    // system window.
    const auto main = [&] { return session.window(mainTitle); };
    const auto renamer = [&] { return session.window(renamerTitle); };
    const MainPlaces mainAt = mainPlaces(session.clientRect(main()).size(), home());
    const RenamerPlaces places = renamerPlaces(session.clientRect(renamer()).size(), home());
    const auto box = [](const QRect &onTop) { return onTop.topLeft() + QPoint(6, onTop.height() / 2); };
    const auto clickRename = [&] {
        ASSERT_TRUE(activate(mainTitle)) << session.activeTitle().toStdString();
        click(main(), mainAt.rename.center());
    };
    const auto renamerAbove = [&](bool above) {
        ASSERT_TRUE(waitUntil([&] { return session.keptAbove(renamer()) == above; }, limit))
            << (above ? "the rename window is not kept above" : "the rename window stays kept above");
    };

    struct Step {
        const char *name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"shown with Rename", clickRename},
        {"raised again after the main window",
         [&] {
             ASSERT_TRUE(activate(mainTitle));
             ASSERT_TRUE(activate(renamerTitle));
         }},
        {"shown again after Exit",
         [&] {
             click(renamer(), places.exit.center());
             ASSERT_TRUE(waitUntil([&] { return !session.shows(renamerTitle); }, limit)) << "E&xit hides the window";
             clickRename();
         }},
        {"its own On Top ticked",
         [&] {
             click(renamer(), box(places.onTop));
             renamerAbove(true);
         }},
        {"in front of the main window kept On Top",
         [&] {
             click(renamer(), box(places.onTop));
             renamerAbove(false);
             ASSERT_TRUE(activate(mainTitle));
             click(main(), box(mainAt.onTop));
             ASSERT_TRUE(waitUntil([&] { return session.keptAbove(main()); }, limit)) << "main window above";
             clickRename();
             renamerAbove(true);
         }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(waitUntil([&] { return session.activeTitle() == renamerTitle; }, limit)) << session.activeTitle().toStdString();
        ASSERT_TRUE(waitUntil([&] { return legendMisses(session, renamer(), places).empty(); }, limit))
            << legendMisses(session, renamer(), places);
    }
    QFile::remove(home() + QStringLiteral("/Trevalle.ini"));
    quitWithKeyboard();
}

TEST_F(DesktopStartup, OpenFilesStartShowsTheRenameWindowInFront)
{
    startVexlo({at("a.txt") + u'|' + at("b.txt")});
    const QString renamer = session.window(QStringLiteral("Morvane - Renamer"));
    ASSERT_FALSE(renamer.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return session.activeTitle() == QStringLiteral("Morvane - Renamer"); }, DesktopSession::StartLimitMs))
        << session.activeTitle().toStdString();
    // Over the main window, its controls are on the screen.
    const RenamerPlaces places = renamerPlaces(session.clientRect(renamer).size(), home());
    EXPECT_TRUE(waitUntil([&] { return legendMisses(session, renamer, places).empty(); }, DesktopSession::StartLimitMs))
        << legendMisses(session, renamer, places);
    QFile::remove(home() + QStringLiteral("/Trevalle.ini"));
    quitWithKeyboard();
}

// The review dialog of a run given a folder and a file inside it (`vexlo p.rnp d d/f.txt`), on a
// display: "Rename All", clicked at its place in the program's own window, renames the folder and
// then the file under the folder's new name, and the run ends.
TEST_F(DesktopStartup, ReviewDialogRenameAllClickedRenamesAFolderAndTheFileInsideIt)
{
    writeSettingsFile(true);
    testfiles::writeFile(at("d/f.txt"), "inside");
    startVexlo({writePrefixRnp(QStringLiteral("x_")), at("d"), at("d/f.txt")});
    const QString dialog = session.window(QStringLiteral("Morvane - Rename Drop"));
    ASSERT_FALSE(dialog.isEmpty());

    const std::optional<QPoint> renameAll = reviewDialogButton(dialog, &mainwin::frmRenDrop::Command4);
    ASSERT_TRUE(renameAll);
    click(dialog, *renameAll);
    ASSERT_TRUE(vexlo.waitForFinished(DesktopSession::WindowLimitMs)) << "the run did not end";
    const QString errors = QString::fromLocal8Bit(vexlo.readAllStandardError());
    EXPECT_EQ(vexlo.exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("Files Renamed"))) << errors.toStdString();
    EXPECT_EQ(testfiles::readFile(at("x_d/x_f.txt")), "inside");
    EXPECT_FALSE(exists("d"));
}
