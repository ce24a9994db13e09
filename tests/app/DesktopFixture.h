#pragma once
// What the tests of the program on a display share: the program started on a virtual display
// with a window manager, a window brought to the front and clicked as a user does, and where the
// controls of a rename window lie, found by laying out the same window here.
#include "AppState.h"
#include "Clock.h"
#include "DesktopSession.h"
#include "Dialogs.h"
#include "DragListBox.h"
#include "MessageService.h"
#include "RandomSource.h"
#include "Shell.h"
#include "PreviewTable.h"
#include "StartupFixture.h"
#include "frmMain.h"
#include "frmRenDrop.h"
#include "frmRenamer.h"
#include "Grid.h"

#include <QCheckBox>
#include <QColor>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QTableView>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace startuptest {

/** Sets the program folder before the state below is made (the state reads it then). */
struct ProgramFolderSet {
    explicit ProgramFolderSet(const QString &programFolder) { qputenv("VEXLO_HOME", programFolder.toUtf8()); }
};

/** The program's state with recording services and a fixed clock, its program folder set while
 *  it lives: for laying out one of the program's windows here as the program lays it out. */
class MirrorApp : private ProgramFolderSet {
public:
    explicit MirrorApp(const QString &programFolder) : ProgramFolderSet(programFolder)
    {
        app.services = {&messages, &dialogs, &shell, &clock, &random};
    }
    /** The folder is unset before the state goes, as once the windows laid out with it are gone. */
    ~MirrorApp() { qunsetenv("VEXLO_HOME"); }
    MirrorApp(const MirrorApp &) = delete;
    MirrorApp &operator=(const MirrorApp &) = delete;

    AppState app;
    RecordingMessageService messages;
    RecordingDialogs dialogs;
    RecordingShell shell;
    FixedClock clock{QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))};
    FixedRandom random{{0.5f}};
};

/** Where controls lie in a rename window, in the window's pixels. */
struct RenamerPlaces {
    QSize size;  // the size the window laid out here took
    QRect onTop;
    QRect actions;  // the action list's rows
    QRect suffixField;
    QRect refresh, clear, exit, status, progress;  // the bottom row
    QRect fileSelection;                           // "&File Selection"
    QRect grid;                                    // the preview grid's rows
    // The legend's boxes ("OK", "Duplicate", "Not Changed"), each filled with its colour.
    QList<std::pair<QRect, QColor>> legends;
};

/** Where the controls lie in a rename window whose client area is `size`: the same window laid
 *  out here (its controls are placed by the window's size alone). */
inline RenamerPlaces layOutRenamer(const QSize &size, const QString &programFolder)
{
    MirrorApp mirrorApp(programFolder);
    renamewin::frmRenamer mirror(mirrorApp.app);
    mirror.show();
    mirror.resize(size);
    const auto place = [&mirror](const QWidget *control) {
        return QRect(control->mapTo(&mirror, QPoint(0, 0)), control->size());
    };
    RenamerPlaces places;
    places.size = mirror.size();
    places.onTop = place(mirror.chkOnTop);
    places.actions = place(mirror.List3->viewport());
    places.suffixField = place(mirror.tokenControls(engine::TokenAction::Suffix).combo);
    places.refresh = place(mirror.cmdRefresh);
    places.clear = place(mirror.cmdClear);
    places.exit = place(mirror.cmdClose);
    places.status = place(mirror.lblStatus);
    places.progress = place(mirror.ProgBar);
    places.fileSelection = place(mirror.Command14);
    places.grid = place(mirror.GridPre->view()->viewport());
    for (const QLabel *legend : {mirror.lblLegendOK, mirror.lblLegendDuplicate, mirror.lblLegendNotChanged})
        places.legends.append({place(legend), legend->palette().color(QPalette::Window)});
    return places;
}

/** Where the centre of a control of the main window lies on the screen, the window's client area
 *  being `client`: the main window laid out here at that size. */
template <typename Control>
QPoint mainControlCentre(const QRect &client, Control *mainwin::frmMain::*control, const QString &programFolder)
{
    MirrorApp mirrorApp(programFolder);
    mainwin::frmMain mirror(mirrorApp.app);
    mirror.show();
    mirror.resize(client.size());
    mirror.layout()->activate();
    const QWidget *w = mirror.*control;
    return client.topLeft() + w->mapTo(&mirror, w->rect().center());
}

/** The program on a virtual display with a window manager; a test is skipped when the display
 *  cannot be had. */
class DesktopTest : public StartupTest {
protected:
    DesktopSession session;
    QProcess vexlo;

    void SetUp() override
    {
        StartupTest::SetUp();
        if (!session.available())
            GTEST_SKIP() << "the X server (Xvfb, or Xvnc and xrandr for a screen that changes its size), openbox or xdotool is missing";
        // The display is the test's surroundings, not the program: one that will not come up
        // (a loaded machine) skips the test rather than failing it.
        if (!session.start())
            GTEST_SKIP() << "the virtual display with its window manager did not come up";
        writeSettingsFile(false);
    }

    void TearDown() override
    {
        if (vexlo.state() != QProcess::NotRunning) {
            vexlo.kill();
            vexlo.waitForFinished(5000);
        }
    }

    /** Starts the program; its message boxes go to standard error unless `showMessageBoxes`. */
    void startVexlo(const QStringList &arguments, bool showMessageBoxes = false)
    {
        QProcessEnvironment env = vexloEnvironment(QStringLiteral("xcb"), session.environment());
        if (showMessageBoxes)
            env.remove(QStringLiteral("VEXLO_MESSAGES"));
        vexlo.setProcessEnvironment(env);
        vexlo.start(QStringLiteral(VEXLO_BINARY), arguments);
        ASSERT_TRUE(vexlo.waitForStarted());
    }

    /** Types `keys` (xdotool key names) into the window with the keyboard. */
    void key(const QStringList &keys)
    {
        session.tool(QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + keys);
    }

    /** Quits with the main window's "&Quit" key, the settings file made anew, and waits for the
     *  end. */
    void quit()
    {
        QFile::remove(home() + QStringLiteral("/Trevalle.ini"));
        ASSERT_TRUE(activate(QStringLiteral("Morvane"))) << session.activeTitle().toStdString();
        key({QStringLiteral("alt+q")});
        EXPECT_TRUE(vexlo.waitForFinished(DesktopSession::WindowLimitMs)) << "vexlo did not end";
        EXPECT_EQ(vexlo.exitCode(), 0) << vexlo.readAllStandardError().toStdString();
    }

    /** Makes the window titled `title` the active one, as a click on its frame would, for the
     *  keys that follow. A busy window manager may hand the focus over late or lose the request:
     *  the request is made again until the window is active or the start limit has passed. */
    bool activate(const QString &title)
    {
        const QString id = session.window(title);
        if (id.isEmpty())
            return false;
        return waitUntil([&] {
            if (session.activeTitle() == title)
                return true;
            session.tool({QStringLiteral("windowactivate"), id});
            return waitUntil([&] { return session.activeTitle() == title; }, RetryMs);
        }, DesktopSession::StartLimitMs);
    }

    /** True when the window `upper` is stacked above the window `lower` (ids as xdotool gives
     *  them). */
    bool higher(const QString &upper, const QString &lower) const
    {
        const QStringList order = session.stackingIds();
        return order.contains(lower) && order.indexOf(upper) > order.indexOf(lower);
    }

    /** Waits until the window titled `upper`, which has the keyboard, is stacked over the window
     *  titled `lower`: the program brings a window that got the keyboard in front of its windows
     *  kept on top once it has told a click on the window from the other ways it gets the
     *  keyboard, a moment after the window has it (longer on a busy machine). A click before
     *  that would land on the window kept on top. */
    bool waitInFront(const QString &upper, const QString &lower)
    {
        const QString below = session.window(lower);
        return waitUntil([&] { return higher(session.window(upper), below); }, DesktopSession::StartLimitMs);
    }

    /** How long an activation or a move is waited for before it is asked for again. */
    static constexpr int RetryMs = 3000;

    /** Moves the window `window` as a user drags it, its client area's corner to `to`, until
     *  `moved` holds at two looks in a row. The program places a window it has just shown again
     *  once the window manager has framed it, and puts back a move that comes before that placing
     *  is done (on a busy machine, long after the window shows): the move is asked for again
     *  until it holds, within the start limit. */
    bool moveWindow(const QString &window, const QPoint &to, const std::function<bool()> &moved)
    {
        return waitUntil([&] {
            if (moved() && moved())
                return true;
            session.tool({QStringLiteral("windowmove"), window, QString::number(to.x()), QString::number(to.y())});
            return waitUntil([&] { return moved() && moved(); }, RetryMs);
        }, DesktopSession::StartLimitMs);
    }

    /** A click with the first button at `at` in the window `window`'s pixels. */
    void click(const QString &window, const QPoint &at)
    {
        session.tool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
                      QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    }

    /** Where the button `which` of the review dialog `dialog` (a window on the display) lies in
     *  its pixels: the same dialog laid out here at that window's size, showing one row (its
     *  layout depends on the window's size and the style alone, not on the names it shows).
     *  Nothing when the window's size cannot be read or the dialog here does not take it. */
    std::optional<QPoint> reviewDialogButton(const QString &dialog, QPushButton *mainwin::frmRenDrop::*which)
    {
        const QString geometry = session.tool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), dialog});
        static const QRegularExpression size(QStringLiteral("WIDTH=(\\d+)\\s+HEIGHT=(\\d+)"));
        const QRegularExpressionMatch m = size.match(geometry);
        if (!m.hasMatch()) {
            ADD_FAILURE() << "no size of the review dialog: " << geometry.toStdString();
            return std::nullopt;
        }
        const QSize shown(m.captured(1).toInt(), m.captured(2).toInt());
        engine::PreviewTable rows;
        engine::PreviewRow row;
        row.Original = QStringLiteral("a.txt");
        row.Preview = QStringLiteral("x_a.txt");
        row.Path = files() + u'/';
        rows.addRow(row);
        RecordingMessageService messages;
        mainwin::frmRenDrop mirror(rows, messages);
        mirror.resize(shown);
        mirror.layout()->activate();
        if (mirror.size() != shown) {
            ADD_FAILURE() << "the review dialog here does not take the shown one's size";
            return std::nullopt;
        }
        return (mirror.*which)->geometry().center();
    }
};

} // namespace startuptest
