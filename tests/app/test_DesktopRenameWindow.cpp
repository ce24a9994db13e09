// The rename window as a user meets it on a display with a window manager: shown again after the
// screen became smaller, it is fitted to the screen as it is when made; Tab leaves its preview
// grid for the buttons under it.
#include "DesktopFixture.h"

#include <QStandardPaths>
#include <QThread>

using namespace startuptest;

namespace {

const QString mainTitle = QStringLiteral("Morvane");
const QString renamerTitle = QStringLiteral("Morvane - Renamer");

class DesktopRenameWindow : public DesktopTest {
protected:
    static constexpr int limit = DesktopSession::StartLimitMs;

    static std::string text(const QRect &r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    }

    /** Saves what the screen shows for a reviewer to look at, when ImageMagick is there. */
    void screenshot(const QString &name)
    {
        const QString shot = QStandardPaths::findExecutable(QStringLiteral("import"));
        if (!shot.isEmpty())
            QProcess::execute(shot, {QStringLiteral("-display"), session.display, QStringLiteral("-window"), QStringLiteral("root"),
                                     QDir(testfiles::artifactFolder()).filePath(name)});
    }
};

/** The program on a display whose screen changes its size, as a monitor set to another mode. */
class DesktopScreenChange : public DesktopRenameWindow {
public:
    DesktopScreenChange()
    {
        session.resizable = true;
        session.screenSize = QSize(1600, 1000);
    }
};

} // namespace

// The screen shrinks from 1600x1000 to a netbook's 1024x600 while the windows are open; a window
// shown again (the rename window by "Rename", on the screen or hidden by "Exit"; the main window
// by "File Selection") is centred and made to fit, frame included: its bottom row is on the screen.
TEST_F(DesktopScreenChange, AWindowShownAgainAfterTheScreenShrankIsFittedToIt)
{
    enum class Path { RenamerOnTheScreen, RenamerHidden, MainWindow };
    struct Case {
        const char *name;
        Path path;
    };
    const Case cases[] = {
        {"the rename window on the screen, by Rename", Path::RenamerOnTheScreen},
        {"the rename window hidden, by Rename", Path::RenamerHidden},
        {"the main window, by File Selection", Path::MainWindow},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(session.resizeScreen(QSize(1600, 1000)));
        writeSettingsFile(false);
        startVexlo({});
        const QString main = session.window(mainTitle);
        const QString renamer = session.window(renamerTitle);
        ASSERT_FALSE(main.isEmpty() || renamer.isEmpty());
        // Taller than the smaller screen, as they open on the larger one.
        ASSERT_TRUE(waitUntil([&] { return session.frameRect(main).height() > 600 && session.frameRect(renamer).height() > 600; }, limit))
            << text(session.frameRect(main)) << "; " << text(session.frameRect(renamer));
        if (c.path == Path::RenamerHidden) {
            ASSERT_TRUE(activate(renamerTitle)) << session.activeTitle().toStdString();
            key({QStringLiteral("alt+x")});
            ASSERT_TRUE(waitUntil([&] { return !session.shows(renamerTitle); }, limit));
        }
        ASSERT_TRUE(session.resizeScreen(QSize(1024, 600)));
        const QRect screen(QPoint(0, 0), session.screenSize);
        QString shown = renamer;
        if (c.path == Path::MainWindow) {
            ASSERT_TRUE(activate(renamerTitle)) << session.activeTitle().toStdString();
            key({QStringLiteral("alt+f")});
            shown = main;
        } else {
            ASSERT_TRUE(activate(mainTitle)) << session.activeTitle().toStdString();
            key({QStringLiteral("alt+r")});
        }
        const auto fitted = [&] {
            const QRect frame = session.frameRect(shown);
            return session.activeWindow() == shown && screen.contains(frame);
        };
        EXPECT_TRUE(waitUntil(fitted, limit)) << text(session.frameRect(shown)) << " " << session.activeTitle().toStdString();
        if (c.path != Path::MainWindow) {
            // Its bottom row, where the user reaches it.
            const QRect client = session.clientRect(renamer);
            const RenamerPlaces places = layOutRenamer(client.size(), home());
            for (const QRect &control : {places.refresh, places.clear, places.exit, places.status}) {
                const QRect onScreen = control.translated(client.topLeft());
                EXPECT_TRUE(!control.isEmpty() && screen.contains(onScreen)) << text(onScreen);
            }
        }
        screenshot(QStringLiteral("desktop_shown_again_after_shrink_%1.png").arg(int(c.path)));
        quit();
    }
}

// After a preview, forward Tab from the grid's last cell leaves the grid for the buttons under it:
// "Refresh", "Clear", then "Exit", which Space presses.
TEST_F(DesktopRenameWindow, TabLeavesThePreviewGridForTheButtonsUnderIt)
{
    startVexlo({at("a.txt") + u'|' + at("b.txt") + u'|' + at("c.txt")});
    const QString renamer = session.window(renamerTitle);
    ASSERT_FALSE(renamer.isEmpty());
    ASSERT_TRUE(activate(renamerTitle)) << session.activeTitle().toStdString();
    const RenamerPlaces places = layOutRenamer(session.clientRect(renamer).size(), home());
    // "Prefix" ticked with Space, "x_" typed into its field, then "Preview".
    click(renamer, {places.actions.center().x(), places.actions.top() + 6});
    key({QStringLiteral("ctrl+Home")});
    QStringList keys(7, QStringLiteral("Down"));
    keys << QStringLiteral("space") << QStringLiteral("Tab") << QStringLiteral("Tab") << QStringLiteral("Tab");
    key(keys);
    session.tool({QStringLiteral("type"), QStringLiteral("x_")});
    key({QStringLiteral("alt+p")});
    QThread::msleep(1000);
    // A cell of the first row clicked, then the last cell with Ctrl+End.
    click(renamer, {places.grid.left() + 20, places.grid.top() + 6});
    key({QStringLiteral("ctrl+End")});
    key({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab")});
    screenshot(QStringLiteral("desktop_tab_from_grid.png"));
    key({QStringLiteral("space")});
    EXPECT_TRUE(waitUntil([&] { return !session.shows(renamerTitle); }, limit)) << "Tab did not reach Exit";
    quit();
}
