// Every window at its default size and at its minimum size: no control lies over a sibling or
// reaches out of its parent, and no button caption is cut. Each state is also saved as a PNG
// under the build folder for a reviewer to look at.
#include "AppState.h"
#include "Clock.h"
#include "Dialogs.h"
#include "DragListBox.h"
#include "MessageService.h"
#include "PreviewTable.h"
#include "RandomSource.h"
#include "Shell.h"
#include "TestFiles.h"
#include "TokenPicker.h"
#include "TokenPickers.h"
#include "frmAbout.h"
#include "frmAttr.h"
#include "frmBName.h"
#include "frmBookmarks.h"
#include "frmListMan.h"
#include "frmRenListMan.h"
#include "frmLog.h"
#include "frmMain.h"
#include "frmPref.h"
#include "frmRenDrop.h"
#include "frmRenamer.h"
#include "frmSplash.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Formats a widget as class, object name, position and size, such as QLineEdit "txtModName" 10,20
// 120x24, so that every fault line and failure message names the control and where it sits.
QString describe(const QWidget *w)
{
    return QStringLiteral("%1 \"%2\" %3,%4 %5x%6")
        .arg(QLatin1String(w->metaObject()->className()), w->objectName())
        .arg(w->x())
        .arg(w->y())
        .arg(w->width())
        .arg(w->height());
}

// A widget counts only if it is not a window of its own, would be visible once the window is
// shown, and has a nonzero width and height. Hidden or zero-sized controls therefore never count
// as overlapping or overflowing.
bool shown(const QWidget *w, const QWidget *window)
{
    return !w->isWindow() && w->isVisibleTo(window) && w->width() > 0 && w->height() > 0;
}

// The inner parts of Qt's own composite controls are laid out by Qt; only the program's own
// controls are looked at.
bool insideComposite(const QWidget *w, const QWidget *window)
{
    // The walk stops below the window, so a control placed directly in the window is never inside
    // a composite.
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p) || p->objectName().startsWith(QLatin1String("qt_"))
            || p->inherits("QComboBox") || p->inherits("QTabBar") || p->inherits("QToolBar")
            || p->inherits("QMenuBar") || p->inherits("QStatusBar") || p->inherits("QAbstractSpinBox"))
            return true;
    return false;
}

/** Everything wrong with the window's layout as it stands, one line each. */
QStringList layoutFaults(QWidget &window)
{
    QStringList faults;
    QList<QWidget *> parents{&window};
    parents += window.findChildren<QWidget *>();
    for (QWidget *parent : parents) {
        if (parent != &window && (!shown(parent, &window) || insideComposite(parent, &window)))
            continue;
        // The children of these parents (viewports, scroll bars, tabs, tool buttons) are placed by
        // Qt. Comparing them would report overlaps the program did not make.
        if (qobject_cast<QAbstractScrollArea *>(parent) || parent->inherits("QComboBox") || parent->inherits("QTabBar")
            || parent->inherits("QToolBar") || parent->inherits("QMenuBar") || parent->inherits("QStatusBar"))
            continue;
        QList<QWidget *> children;
        // Only direct widget children are compared with each other; grandchildren are checked when
        // their own parent comes up in the loop.
        for (QObject *o : parent->children())
            if (auto *c = qobject_cast<QWidget *>(o); c && shown(c, &window) && !c->objectName().startsWith(QLatin1String("qt_")))
                children << c;
        for (qsizetype i = 0; i < children.size(); ++i) {
            // geometry() is in the parent's coordinates, so it is tested against the parent's
            // rect() at 0,0. A child at 90,0 sized 20x10 in a 100x50 parent ends at x 109 and
            // reaches out.
            const QRect g = children[i]->geometry();
            if (!parent->rect().contains(g))
                faults << describe(children[i]) + QStringLiteral(" reaches out of ") + describe(parent);
            // Starting j after i tests each pair once. Rectangles that only touch do not
            // intersect: 0,0 10x10 and 10,0 10x10 pass.
            for (qsizetype j = i + 1; j < children.size(); ++j)
                if (g.intersects(children[j]->geometry()))
                    faults << describe(children[i]) + QStringLiteral(" overlaps ") + describe(children[j]);
        }
    }
    // findChildren is recursive, so buttons nested at any depth are checked, not only the window's
    // direct children.
    for (QAbstractButton *b : window.findChildren<QAbstractButton *>()) {
        if (!shown(b, &window) || insideComposite(b, &window) || b->text().isEmpty())
            continue;
        QString text = b->text();
        // Removes each & not followed by another &: "&Open" becomes "Open", and "&&" keeps one &
        // as the literal character shown.
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        int needed = b->fontMetrics().horizontalAdvance(text);
        // A push button needs its text width plus the style's margin on both sides. Other buttons,
        // such as check and radio boxes, use their size hint, which includes the indicator. The 2
        // subtracted in both cases is a two-pixel tolerance.
        if (qobject_cast<QPushButton *>(b))
            needed += 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) - 2;
        else
            needed = b->sizeHint().width() - 2;
        if (needed > b->width())
            faults << describe(b) + QStringLiteral(" cuts its caption (needs %1)").arg(needed);
    }
    return faults;
}

/** The program's own controls of a window that carry no name. */
QStringList unnamedControls(QWidget &window)
{
    QStringList unnamed;
    // Recursive as well. Controls inside Qt's composites are left out because their parts are
    // Qt's.
    for (QWidget *w : window.findChildren<QWidget *>())
        if (!w->isWindow() && !insideComposite(w, &window) && w->objectName().isEmpty())
            unnamed << describe(w);
    return unnamed;
}

class WindowGeometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Test mode points QStandardPaths' writable locations at test folders, so the user's own
        // files are not touched.
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(home.isValid());
        // Each test gets a new, empty temporary folder as the program folder. QTemporaryDir
        // removes it when the fixture is destroyed.
        qputenv("VEXLO_HOME", home.path().toUtf8());
        // Set before any window is built from state, so every window gets the recording services
        // and the fixed clock and random source.
        state.services = {&messages, &dialogs, &shell, &clock, &random};
    }
    void TearDown() override { qunsetenv("VEXLO_HOME"); }

    /** Checks and saves the window at its default size, then at its minimum size. */
    void checkBothSizes(QWidget &window, const QString &name)
    {
        // Layouts apply their geometry only once the window is shown. Waiting for exposure and
        // then processing events lets pending layout requests run before anything is measured.
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        const QStringList atDefault = layoutFaults(window);
        EXPECT_TRUE(atDefault.isEmpty()) << name.toStdString() << " at its default size:\n"
                                         << atDefault.join(u'\n').toStdString();
        save(window, name + QStringLiteral("_default.png"));

        // With no minimum set, minimumSize() is 0x0 and empty, so the layout's hint is used.
        // expandedTo keeps the larger side of each: a minimum of 400x150 with a hint of 300x200
        // resizes to 400x200.
        QSize smallest = window.minimumSize();
        if (smallest.isEmpty())
            smallest = window.minimumSizeHint();
        window.resize(smallest.expandedTo(window.minimumSizeHint()));
        QCoreApplication::processEvents();
        // The window may be at most one pixel wider than the larger of its size hint and that
        // minimum, so nothing has forced it wider than it asks.
        EXPECT_LE(window.width(), window.sizeHint().expandedTo(smallest).width() + 1) << name.toStdString();
        const QStringList atMinimum = layoutFaults(window);
        EXPECT_TRUE(atMinimum.isEmpty()) << name.toStdString() << " at its minimum size "
                                         << window.width() << "x" << window.height() << ":\n"
                                         << atMinimum.join(u'\n').toStdString();
        save(window, name + QStringLiteral("_minimum.png"));
    }

    static void save(QWidget &window, const QString &file)
    {
        // grab() renders the widget as it now stands; the PNG is written into the artifact folder.
        const QString path = QDir(testfiles::artifactFolder()).filePath(file);
        EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
    }

    QTemporaryDir home;
    RecordingMessageService messages;
    RecordingDialogs dialogs;
    RecordingShell shell;
    FixedClock clock{QDateTime(QDate(2026, 2, 3), QTime(21, 5, 9))};
    FixedRandom random{{0.5f}};
    // Declared last, after the services whose addresses SetUp stores in it.
    AppState state;
};

} // namespace

TEST_F(WindowGeometry, MainWindow)
{
    mainwin::frmMain w(state);
    // Load runs before measuring, so the main window's controls are populated.
    w.Load();
    checkBothSizes(w, QStringLiteral("geometry_main"));
    w.close();
}

TEST_F(WindowGeometry, RenameWindowWithEveryPanel)
{
    renamewin::frmRenamer w(state);
    checkBothSizes(w, QStringLiteral("geometry_renamer"));
    // Each action's panel in turn, at the minimum size.
    for (int row = 0; row < w.List3->count(); ++row) {
        SCOPED_TRACE(w.List3->item(row)->text().toStdString());
        w.List3->setCurrentRow(row);
        QCoreApplication::processEvents();
        const QStringList faults = layoutFaults(w);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

TEST_F(WindowGeometry, LogViewer)
{
    // The log is written into the program folder before the viewer is built: two CRLF lines, one
    // success and one failure, with fields split by " : ".
    testfiles::writeFile(home.filePath(QStringLiteral("templog.log")),
                         "/tmp/ : a.txt : x_a.txt : Rename Successful\r\n/tmp/ : b.txt : x_b.txt : File already exists\r\n");
    renamewin::frmLog w;
    checkBothSizes(w, QStringLiteral("geometry_log"));
}

TEST_F(WindowGeometry, ReviewDialog)
{
    engine::PreviewTable grid;
    engine::PreviewRow row;
    row.Original = QStringLiteral("holiday 001.jpg");
    row.Preview = QStringLiteral("2024-05-09 holiday 001.jpg");
    row.Path = QStringLiteral("/home/user/Pictures/");
    grid.addRow(row);
    mainwin::frmRenDrop w(grid, messages);
    checkBothSizes(w, QStringLiteral("geometry_rendrop"));
    EXPECT_EQ(unnamedControls(w), QStringList());
    // The control found by its object name must be the same object as the member, so the name and
    // the member refer to one control.
    EXPECT_EQ(w.findChild<QLineEdit *>(QStringLiteral("txtModName")), w.txtModName);
}

TEST_F(WindowGeometry, SmallWindows)
{
    struct Case {
        const char *name;
        std::function<std::unique_ptr<QWidget>()> make;
    };
    const Case cases[] = {
        {"geometry_about", [this] { return std::make_unique<mainwin::frmAbout>(&shell); }},
        {"geometry_splash", [] { return std::make_unique<mainwin::frmSplash>(); }},
        {"geometry_pref", [this] {
             // EnsureLoaded runs before the unique_ptr is converted to the base type, while
             // frmPref's own methods are still reachable.
             auto pref = std::make_unique<mainwin::frmPref>(state);
             pref->EnsureLoaded();
             return std::unique_ptr<QWidget>(std::move(pref));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> w = c.make();
        checkBothSizes(*w, QString::fromLatin1(c.name));
        EXPECT_EQ(unnamedControls(*w), QStringList());
    }
}

TEST_F(WindowGeometry, TabWalksTheRenameWindowColumnByColumn)
{
    renamewin::frmRenamer w(state);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.List3->setCurrentRow(2);  // "Replace Mid": two boxes and a token combo
    w.List3->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w.List3);

    QList<QWidget *> visited;
    // visited[0] is the action list itself. Each press records the focus and moves it on, until
    // focus comes back to the list. The 60-press cap ends the loop if Tab never returns.
    for (int i = 0; i < 60 && (visited.isEmpty() || QApplication::focusWidget() != w.List3); ++i) {
        visited << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), w.List3) << "Tab does not come round";
    // Every stop is a control the user sees.
    for (QWidget *stop : visited)
        EXPECT_TRUE(stop->isVisible()) << describe(stop).toStdString();
    // indexOf gives -1 for a control that Tab never reached, so an ordering check on a missed
    // control fails.
    const auto at = [&](QWidget *control) { return visited.indexOf(control); };
    ASSERT_GE(at(w.Text12), 0);
    // With the list at index 0, the Up and Down buttons must be the first two stops after it.
    EXPECT_EQ(at(w.cmdUp), 1);
    EXPECT_EQ(at(w.cmdDown), 2);
    // The panel comes right after the action list's buttons, before the right column.
    EXPECT_EQ(at(w.Text12), 3);
    EXPECT_LT(at(w.Text12), at(w.Text13));
    EXPECT_LT(at(w.Text13), at(w.cmbMid));
    EXPECT_LT(at(w.cmbMid), at(w.Command1));
    const QList<QWidget *> rightAndBottom = {w.Command1,  w.cmdValidate, w.Command12, w.cmdPreview, w.cmdExecute,
                                             w.Command14, w.chkOnTop,    w.Command13, w.Combo1,     w.cmdRefresh,
                                             w.cmdClear,  w.cmdClose};
    // Each consecutive pair must keep its order, so the whole row from Command1 through cmdClose
    // is walked in this sequence.
    for (qsizetype i = 1; i < rightAndBottom.size(); ++i)
        EXPECT_LT(at(rightAndBottom[i - 1]), at(rightAndBottom[i])) << describe(rightAndBottom[i]).toStdString();
    EXPECT_EQ(visited.last(), w.cmdClose);
}

TEST_F(WindowGeometry, ListsBookmarksAttributesAndConfigurations)
{
    // The main window is loaded first because several dialogs here take it as their owner. The
    // renamer is built but never shown.
    mainwin::frmMain main(state);
    main.Load();
    renamewin::frmRenamer renamer(state);
    struct Case {
        const char *name;
        std::function<std::unique_ptr<QWidget>()> make;
    };
    const Case cases[] = {
        {"geometry_bookmarks", [this] { return std::make_unique<mainwin::frmBookmarks>(state); }},
        {"geometry_bname", [&] { return std::make_unique<mainwin::frmBName>(state, main); }},
        {"geometry_listman", [&] { return std::make_unique<mainwin::frmListMan>(state, main); }},
        {"geometry_attr", [&] { return std::make_unique<mainwin::frmAttr>(state, main); }},
        {"geometry_renlistman", [&] { return std::make_unique<renamewin::frmRenListMan>(renamer); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> w = c.make();
        checkBothSizes(*w, QString::fromLatin1(c.name));
        // Each window is closed before the next case builds its own.
        w->close();
    }
    main.close();
}

TEST_F(WindowGeometry, TokenPickers)
{
    renamewin::TokenPickers pickers(state);
    const std::pair<renamewin::PickerKind, const char *> kinds[] = {
        {renamewin::PickerKind::Time, "geometry_picker_time"},
        {renamewin::PickerKind::Date, "geometry_picker_date"},
        {renamewin::PickerKind::PictureDate, "geometry_picker_picturedate"},
        {renamewin::PickerKind::Random, "geometry_picker_random"},
        {renamewin::PickerKind::Exif, "geometry_picker_exif"},
        {renamewin::PickerKind::Mp3, "geometry_picker_mp3"},
    };
    for (const auto &[kind, name] : kinds) {
        SCOPED_TRACE(name);
        QWidget *picker = pickers.picker(kind);
        // ASSERT ends the test here, so a missing picker is never dereferenced.
        ASSERT_NE(picker, nullptr);
        checkBothSizes(*picker, QString::fromLatin1(name));
    }
}
