// The program as a process on a display with a window manager whose screen changes its size,
// driven by random steps as a user goes about it: windows, boxes and pickers opened and closed,
// minimised, restored and activated from a task bar with the pointer on or off them, title bars
// clicked, another program's window clicked, Alt+Tab, On Top turned on and off, the screen shrunk
// and grown. After every step the X server is asked how the windows stand, and the rule that the
// user sees what the keys act on is checked:
// - the window with the keyboard is viewable, and no window of the program that overlaps it is
//   stacked above it, but the windows it owns (its boxes, dialogs and pickers) and, after a click
//   into it where it shows, a window kept on top;
// - a box is never hidden while the user activates a window of the program: it is on the screen,
//   in front of that window, with the keyboard;
// - every window shown after the screen changed its size is wholly on the screen, and so is every
//   window on the screen as it changes.
// The steps are drawn from a seed: a failure prints the seed and the steps taken, and
// MORVANE_RANDOM_STEPS_SEED (with MORVANE_RANDOM_STEPS_COUNT) replays them.
#include "DeskState.h"
#include "DesktopFixture.h"
#include "frmMain.h"

#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <random>
#include <string>

using namespace startuptest;

namespace {

const QString mainTitle = QStringLiteral("Morvane");
const QString renamerTitle = QStringLiteral("Morvane - Renamer");
const QString otherTitle = QStringLiteral("Another Program");

// The seeds run on every build; each takes a bounded number of steps. 201 once found a window
// whose On Top was ticked losing the keyboard to the main window under it.
constexpr unsigned kSeeds[] = {11, 29, 201};
constexpr int kStepsPerSeed = 30;
// A seed stops taking steps after this long (a loaded machine), its steps checked all the same.
constexpr int kSeedLimitMs = 100000;

// The windows a step may open, and how a user opens them.
enum class Opening { Renamer, Preferences, About, Attributes, FileLists, Bookmarks, HelpBox, RenameNowBox, DatePicker };
constexpr Opening kOpenings[] = {Opening::Renamer,   Opening::Preferences, Opening::About,
                                 Opening::Attributes, Opening::FileLists,  Opening::Bookmarks,
                                 Opening::HelpBox,    Opening::RenameNowBox, Opening::DatePicker};

class DesktopRandomSteps : public DesktopTest {
protected:
    DesktopRandomSteps()
    {
        session.resizable = true;
        session.screenSize = QSize(1600, 1000);
    }

    void TearDown() override
    {
        if (other.state() != QProcess::NotRunning) {
            other.kill();
            other.waitForFinished(5000);
        }
        DesktopTest::TearDown();
    }

    QProcess other;
    std::mt19937 random;
    QStringList steps;
    // The window the last click put the keyboard into where it shows; 0 after any other step.
    quint64 clickedInto = 0;
    // The window of the program the user activated last (from a task bar, by its title, by
    // Alt+Tab), while no other step came after.
    quint64 userActivated = 0;
    bool screenChanged = false;
    // The last step changed the screen's size: the windows on it are fitted to it.
    bool resizedNow = false;
    // The windows of the program on the screen at the last look.
    QSet<quint64> shownBefore;

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    DeskState desk() const { return readDeskState(session.display); }

    QList<DeskWindow> ours(const DeskState &s) const
    {
        QList<DeskWindow> out;
        for (const DeskWindow &w : s.stack)
            if (w.pid == vexlo.processId())
                out << w;
        return out;
    }

    static QString name(const DeskWindow &w) { return QStringLiteral("\"%1\" (0x%2)").arg(w.title).arg(w.id, 0, 16); }

    /** True when `w` is owned by the window `owner`, directly or through other owned windows. */
    static bool ownedBy(const DeskState &s, const DeskWindow &w, quint64 owner)
    {
        const DeskWindow *at = &w;
        for (int depth = 0; at && at->transientFor && depth < 16; ++depth) {
            if (at->transientFor == owner)
                return true;
            at = s.find(at->transientFor);
        }
        return false;
    }

    /** The topmost viewable framed window at `point`, or null. */
    static const DeskWindow *topmostAt(const DeskState &s, const QPoint &point)
    {
        for (qsizetype i = s.stack.size() - 1; i >= 0; --i)
            if (s.stack[i].viewable && s.stack[i].frame.contains(point))
                return &s.stack[i];
        return nullptr;
    }

    /** What breaks the rule in `s`, or "" when it holds. */
    QString violation(const DeskState &s) const
    {
        const qint64 pid = vexlo.processId();
        const QRect screen(QPoint(0, 0), s.screen);
        const DeskWindow *keyboard = s.find(s.focus);
        if (keyboard && keyboard->pid == pid) {
            if (!keyboard->viewable)
                return QStringLiteral("the window with the keyboard, %1, is not on the screen").arg(name(*keyboard));
            for (qsizetype i = s.indexOf(keyboard->id) + 1; i < s.stack.size(); ++i) {
                const DeskWindow &w = s.stack[i];
                if (w.pid != pid || !w.viewable || !w.frame.intersects(keyboard->frame) || ownedBy(s, w, keyboard->id))
                    continue;
                if (w.above && clickedInto == keyboard->id)
                    continue;
                return QStringLiteral("%1 is stacked above %2, which has the keyboard").arg(name(w), name(*keyboard));
            }
        }
        const DeskWindow *activated = s.find(userActivated);
        if (activated && activated->pid == pid) {
            for (const DeskWindow &box : ours(s)) {
                if (!box.modal)
                    continue;
                if (!box.viewable || box.hidden)
                    return QStringLiteral("the box %1 is hidden while %2 was activated").arg(name(box), name(*activated));
                if (box.id != activated->id && box.frame.intersects(activated->frame)
                    && s.indexOf(box.id) < s.indexOf(activated->id))
                    return QStringLiteral("the box %1 is under %2, which it blocks").arg(name(box), name(*activated));
            }
            // The keyboard is in a box, or in a window one of them opened.
            const DeskWindow *focus = s.find(s.focus);
            bool inABox = false;
            for (const DeskWindow &box : ours(s))
                inABox = inABox || (box.modal && focus && (focus->id == box.id || ownedBy(s, *focus, box.id)));
            const QList<DeskWindow> windows = ours(s);
            const bool anyBox = std::any_of(windows.begin(), windows.end(), [](const DeskWindow &w) { return w.modal; });
            if (anyBox && !inABox)
                return QStringLiteral("no box has the keyboard while %1 was activated").arg(name(*activated));
        }
        if (screenChanged)
            for (const DeskWindow &w : ours(s))
                if (w.viewable && (resizedNow || !shownBefore.contains(w.id)) && !screen.contains(w.frame))
                    return QStringLiteral("%1 is %2 the screen changed its size, not wholly on it")
                        .arg(name(w), resizedNow ? QStringLiteral("on the screen as") : QStringLiteral("shown after"));
        return {};
    }

    /** Waits until the windows come to rest (two looks alike), then for the rule to hold; the
     *  rule broken still, or "". */
    QString settleAndCheck()
    {
        DeskState before = desk();
        waitUntil([&] {
            QThread::msleep(250);
            const DeskState now = desk();
            const bool same = now.text() == before.text();
            before = now;
            return same;
        }, 6000);
        QString broken;
        // The program may still be putting its windows in order: the rule is given a moment.
        waitUntil([&] {
            before = desk();
            broken = violation(before);
            return broken.isEmpty();
        }, 8000);
        if (broken.isEmpty()) {
            shownBefore.clear();
            for (const DeskWindow &w : ours(before))
                if (w.viewable)
                    shownBefore.insert(w.id);
        } else {
            broken += u'\n' + before.text();
        }
        return broken;
    }

    /** The program's window titled `title`, or null. */
    static const DeskWindow *titled(const QList<DeskWindow> &windows, const QString &title)
    {
        for (const DeskWindow &w : windows)
            if (w.title == title)
                return &w;
        return nullptr;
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

    /** A point of the window `w` no other window covers, or nothing. */
    std::optional<QPoint> uncovered(const DeskState &s, const DeskWindow &w)
    {
        for (int tries = 0; tries < 40; ++tries) {
            const QPoint p(w.frame.left() + 10 + pick(std::max(1, w.frame.width() - 20)),
                           w.frame.top() + 10 + pick(std::max(1, w.frame.height() - 20)));
            const DeskWindow *top = topmostAt(s, p);
            if (top && top->id == w.id && QRect(QPoint(0, 0), s.screen).contains(p))
                return p;
        }
        return std::nullopt;
    }

    /** A point of the screen that none of the program's windows covers, nor would restored (a
     *  task bar's place). */
    QPoint offTheWindows(const DeskState &s)
    {
        const QList<DeskWindow> windows = ours(s);
        for (int tries = 0; tries < 60; ++tries) {
            const QPoint p(pick(s.screen.width()), pick(s.screen.height()));
            // A minimised window comes back where it was.
            if (std::none_of(windows.begin(), windows.end(), [&](const DeskWindow &w) { return w.frame.contains(p); }))
                return p;
        }
        return {s.screen.width() - 2, s.screen.height() - 2};
    }

    /** Asks the window manager to activate `id` as a task bar does, and waits a moment for it. */
    bool activateAsTaskBar(quint64 id)
    {
        session.tool({QStringLiteral("windowactivate"), QString::number(id)});
        return waitUntil([&] { return desk().focus == id; }, 3000);
    }

    /** Where a control of the main window lies on the screen, the window's client area `client`:
     *  the main window laid out here at that size. */
    template <typename Control>
    QPoint mainControl(const QRect &client, Control *mainwin::frmMain::*control)
    {
        return mainControlCentre(client, control, home());
    }

    void open(Opening what, const DeskState &s)
    {
        const QList<DeskWindow> windows = ours(s);
        const bool fromRenamer = what == Opening::RenameNowBox || what == Opening::DatePicker;
        const DeskWindow *opener = titled(windows, fromRenamer ? renamerTitle : mainTitle);
        if (!opener || !activateAsTaskBar(opener->id)) {
            steps.back() += QStringLiteral(" (its window did not take the keyboard)");
            return;
        }
        const QRect client = session.clientRect(QString::number(opener->id));
        switch (what) {
        case Opening::Renamer: key({QStringLiteral("alt+r")}); break;
        case Opening::Preferences:
            key({QStringLiteral("alt+t")});
            QThread::msleep(300);
            session.tool({QStringLiteral("key"), QStringLiteral("p")});
            break;
        case Opening::About:
        case Opening::HelpBox:
            key({QStringLiteral("alt+h")});
            QThread::msleep(300);
            session.tool({QStringLiteral("key"), what == Opening::About ? QStringLiteral("a") : QStringLiteral("h")});
            break;
        case Opening::Attributes: key({QStringLiteral("alt+a")}); break;
        case Opening::FileLists: clickAt(mainControl(client, &mainwin::frmMain::Command8)); break;
        case Opening::Bookmarks: clickAt(mainControl(client, &mainwin::frmMain::cmdBookmarks)); break;
        case Opening::RenameNowBox: key({QStringLiteral("alt+r")}); break;
        case Opening::DatePicker: {
            const RenamerPlaces places = layOutRenamer(client.size(), home());
            clickAt(client.topLeft() + QPoint(places.actions.center().x(), places.actions.top() + 6));
            QStringList keys(6, QStringLiteral("Down"));
            keys << QStringLiteral("Tab") << QStringLiteral("Tab") << QStringLiteral("Tab") << QStringLiteral("alt+Down")
                 << QStringLiteral("Down") << QStringLiteral("Down") << QStringLiteral("Return");
            key(keys);
            break;
        }
        }
    }

    /** Takes one random step; its text is added to `steps`. */
    void step()
    {
        const DeskState s = desk();
        const QList<DeskWindow> windows = ours(s);
        QList<DeskWindow> shown;
        bool boxUp = false;
        for (const DeskWindow &w : windows) {
            if (w.viewable)
                shown << w;
            boxUp = boxUp || w.modal;
        }
        const quint64 focusBefore = s.focus;
        userActivated = 0;
        resizedNow = false;
        const int kind = pick(10);
        // A click's leave to keep a window On Top over the window clicked lasts while the keyboard
        // stays there and the user does nothing to the program's windows (the screen may change).
        if (kind != 9)
            clickedInto = 0;
        if (kind == 0 && !boxUp) {
            const Opening what = kOpenings[pick(int(std::size(kOpenings)))];
            steps << QStringLiteral("open #%1").arg(int(what));
            open(what, s);
        } else if (kind == 1 && !windows.isEmpty()) {
            const DeskWindow w = windows[pick(int(windows.size()))];
            if (w.title == mainTitle || !w.viewable)
                return step();
            steps << QStringLiteral("close %1 (Alt+F4)").arg(name(w));
            if (activateAsTaskBar(w.id))
                key({QStringLiteral("alt+F4")});
        } else if (kind == 2 && !shown.isEmpty()) {
            const DeskWindow w = shown[pick(int(shown.size()))];
            steps << QStringLiteral("minimise %1").arg(name(w));
            session.tool({QStringLiteral("windowminimize"), QString::number(w.id)});
        } else if ((kind == 3 || kind == 4) && !windows.isEmpty()) {
            const DeskWindow w = windows[pick(int(windows.size()))];
            std::optional<QPoint> on = w.viewable && pick(2) == 0 ? uncovered(s, w) : std::nullopt;
            const QPoint at = on ? *on : offTheWindows(s);
            steps << QStringLiteral("activate %1 as a task bar does, the pointer at %2,%3 %4")
                         .arg(name(w))
                         .arg(at.x())
                         .arg(at.y())
                         .arg(on ? QStringLiteral("on it") : QStringLiteral("off the windows"));
            pointerTo(at);
            session.tool({QStringLiteral("windowactivate"), QString::number(w.id)});
            userActivated = w.id;
        } else if (kind == 5 && !shown.isEmpty()) {
            const DeskWindow w = shown[pick(int(shown.size()))];
            const int span = std::max(1, w.frame.width() - 150);
            const QPoint at(w.frame.left() + 40 + pick(span), w.frame.top() + 8);
            const DeskWindow *hit = topmostAt(s, at);
            steps << QStringLiteral("click the title of %1 at %2,%3").arg(name(w)).arg(at.x()).arg(at.y());
            clickAt(at);
            if (hit && hit->pid == vexlo.processId()) {
                waitUntil([&] { return desk().focus == hit->id; }, 1500);
                if (desk().focus == hit->id)
                    clickedInto = hit->id;
                if (hit->id == w.id)
                    userActivated = w.id;
            }
        } else if (kind == 6) {
            const DeskState now = desk();
            const DeskWindow *o = nullptr;
            for (const DeskWindow &w : now.stack)
                if (w.title == otherTitle)
                    o = &w;
            if (!o)
                return step();
            const DeskWindow copy = *o;
            std::optional<QPoint> at = uncovered(now, copy);
            steps << QStringLiteral("click the other program's window%1").arg(at ? QString() : QStringLiteral(", from a task bar first"));
            if (!at) {
                activateAsTaskBar(copy.id);
                at = uncovered(desk(), copy);
            }
            if (at)
                clickAt(*at);
        } else if (kind == 7) {
            steps << QStringLiteral("Alt+Tab");
            key({QStringLiteral("alt+Tab")});
            QThread::msleep(300);
            const quint64 now = desk().focus;
            if (now != focusBefore)
                userActivated = now;
        } else if (kind == 8) {
            const bool onMain = pick(2) == 0;
            const DeskWindow *w = titled(windows, onMain ? mainTitle : renamerTitle);
            if (!w || boxUp)
                return step();
            steps << QStringLiteral("tick or clear On Top of %1").arg(name(*w));
            if (!activateAsTaskBar(w->id))
                return;
            const QRect client = session.clientRect(QString::number(w->id));
            if (onMain) {
                clickAt(mainControl(client, &mainwin::frmMain::chkOnTop));
            } else {
                const RenamerPlaces places = layOutRenamer(client.size(), home());
                clickAt(client.topLeft() + places.onTop.center());
            }
        } else if (kind == 9) {
            static const QSize sizes[] = {{1600, 1000}, {1024, 600}, {800, 600}, {1280, 1024}};
            const QSize size = sizes[pick(int(std::size(sizes)))];
            steps << QStringLiteral("the screen to %1x%2").arg(size.width()).arg(size.height());
            if (session.resizeScreen(size))
                screenChanged = resizedNow = true;
        } else {
            return step();
        }
    }

    /** Runs `count` steps from `seed`, checking the rule after each. */
    void runSeed(unsigned seed, int count)
    {
        random.seed(seed);
        steps.clear();
        clickedInto = userActivated = 0;
        screenChanged = resizedNow = false;
        shownBefore.clear();
        if (!session.resizeScreen(QSize(1600, 1000)))
            GTEST_SKIP() << "the screen does not take a new size";
        writeSettingsFile(false, pick(2) == 0 ? "0" : "7");
        startVexlo({}, true);
        ASSERT_FALSE(session.window(mainTitle).isEmpty());
        other.setProcessEnvironment(session.environment());
        other.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), otherTitle, QStringLiteral("-geometry"),
                                                 QStringLiteral("300x150+10+400"), QStringLiteral("another program")});
        ASSERT_TRUE(other.waitForStarted());
        ASSERT_FALSE(session.window(otherTitle).isEmpty());
        QString broken = settleAndCheck();
        QDeadlineTimer deadline(kSeedLimitMs);
        for (int i = 0; i < count && broken.isEmpty() && !deadline.hasExpired(); ++i) {
            if (vexlo.state() == QProcess::NotRunning)
                break;
            step();
            broken = settleAndCheck();
        }
        // A step may close the main window (Alt+F4 reaching it as the keyboard moves): the program
        // ends as it should then, and the seed's steps end with it. A crash or a failure is not.
        const bool endedWell = vexlo.state() == QProcess::NotRunning && vexlo.exitStatus() == QProcess::NormalExit
            && vexlo.exitCode() == 0;
        EXPECT_TRUE(vexlo.state() == QProcess::Running || endedWell)
            << "seed " << seed << ": the program ended ("
            << (vexlo.exitStatus() == QProcess::CrashExit ? "crashed" : "exit code " + std::to_string(vexlo.exitCode()))
            << ") after " << steps.size() << " steps:\n  " << steps.join(QStringLiteral("\n  ")).toStdString()
            << "\nits standard error ends:\n" << vexlo.readAllStandardError().right(4000).toStdString();
        EXPECT_TRUE(broken.isEmpty()) << "seed " << seed << ", after " << steps.size() << " steps:\n  "
                                      << steps.join(QStringLiteral("\n  ")).toStdString() << "\n"
                                      << broken.toStdString() << "\nthe program's standard error ends:\n"
                                      << vexlo.readAllStandardError().right(4000).toStdString();
        other.kill();
        other.waitForFinished(5000);
        vexlo.kill();
        vexlo.waitForFinished(5000);
    }
};

} // namespace

// Random steps from fixed seeds, or from MORVANE_RANDOM_STEPS_SEED (MORVANE_RANDOM_STEPS_COUNT
// steps, 40 when unset) to replay a failure or to look further.
TEST_F(DesktopRandomSteps, TheWindowWithTheKeyboardIsInFrontAfterEveryStep)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xmessage")).isEmpty())
        GTEST_SKIP() << "xmessage (x11-utils) is missing";
    QList<unsigned> seeds(std::begin(kSeeds), std::end(kSeeds));
    int count = kStepsPerSeed;
    bool ok = false;
    const unsigned asked = qEnvironmentVariable("MORVANE_RANDOM_STEPS_SEED").toUInt(&ok);
    if (ok) {
        seeds = {asked};
        count = qEnvironmentVariableIntValue("MORVANE_RANDOM_STEPS_COUNT");
        if (count <= 0)
            count = 40;
    }
    for (const unsigned seed : seeds) {
        SCOPED_TRACE(seed);
        runSeed(seed, count);
        if (HasFatalFailure() || IsSkipped())
            return;
    }
}
