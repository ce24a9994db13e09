// The configurations manager driven as a user drives it: opened with the rename window's
// "&Manage", names typed into its box, its buttons, list entries, Delete key and pop-up menu
// clicked, message boxes answered through the recorder.
#include "BodyFixture.h"
#include "RenListManInstance.h"
#include "RenameConfigFile.h"
#include "RenameDropFile.h"
#include "RenamerFixture.h"
#include "WithoutPermissionOverride.h"
#include "frmRenListMan.h"

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <sys/stat.h>

using renamewin::frmRenListMan;
using settingsfiles::RenameWindowState;

namespace {

const QByteArray Header = "File Rename Settings\r\n";

// Fixture that drives the configurations manager with real mouse and key events on the rename
// window that RenamerFixture provides. It keeps the manager instance it creates, so each helper
// reaches the same manager that the "&Manage" button shows.
class RenListManTest : public renamewintest::RenamerFixture {
protected:
    /** The rename window, shown, with its configurations manager wired as the program does. */
    renamewin::frmRenamer &renamer()
    {
        renamewin::frmRenamer &w = window();
        // The instance is created and the window shown only on the first call in a test. Later
        // calls return the same window without wiring it again, so calling this repeatedly never
        // makes a second instance.
        if (!instance) {
            instance = new renamewin::RenListManInstance(w);
            w.show();
        }
        return w;
    }

    /** Clicks "&Manage" and returns the manager it shows. */
    frmRenListMan *openManager()
    {
        // Going through renamer() means opening the manager also makes sure the instance exists
        // and the rename window is visible before Command1 is clicked.
        click(renamer().Command1);
        // The instance hands out the manager it currently shows. After closeAndUnload this is null
        // until the next click on "&Manage".
        frmRenListMan *manager = instance->window();
        EXPECT_TRUE(manager && manager->isVisible());
        return manager;
    }

    static void click(QAbstractButton *button)
    {
        // Clicks at the centre so that both the press and the release land inside the button and
        // its click signal fires.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    static void clickEntry(frmRenListMan &m, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        // List clicks go to the viewport because that widget receives the list's mouse events.
        // `row` is the entry's position as listed now, so it shifts after deletes or moves.
        QTest::mouseClick(m.list1->viewport(), button, {}, entryCentre(m, row));
    }
    static QPoint entryCentre(frmRenListMan &m, int row)
    {
        return m.list1->visualItemRect(m.list1->item(row)).center();
    }
    static void clickMenu(frmRenListMan &m, QAction *action)
    {
        // The menu must already be up from a right click. Clicking an action's geometry on a
        // hidden menu would do nothing, so the test stops here instead of going on silently.
        ASSERT_TRUE(m.mnuEdit->isVisible());
        QTest::mouseClick(m.mnuEdit, Qt::LeftButton, {}, m.mnuEdit->actionGeometry(action).center());
    }
    /** Replaces the text of the name box by `name`, typed key by key. */
    static void typeName(frmRenListMan &m, const QString &name)
    {
        QTest::mouseClick(m.Text1, Qt::LeftButton, {}, m.Text1->rect().center());
        // Select-all and then Backspace empty the box first, so the typed keys replace whatever an
        // earlier click on an entry put there rather than adding to it.
        QTest::keyClick(m.Text1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m.Text1, Qt::Key_Backspace);
        QTest::keyClicks(m.Text1, name);
        // Confirms that the keystrokes reached the box. For the empty name, for example, the box
        // must end up empty.
        EXPECT_EQ(m.Text1->text(), name);
    }
    static QStringList entries(const frmRenListMan &m)
    {
        QStringList out;
        for (int row = 0; row < m.list1->count(); ++row)
            out << m.list1->item(row)->text();
        return out;
    }
    static QStringList selected(const frmRenListMan &m)
    {
        QStringList out;
        for (const QListWidgetItem *item : m.list1->selectedItems())
            out << item->text();
        return out;
    }

    // The folder that the manager lists and saves into, under the fixture's program folder. It
    // ends in a slash so that file names can be appended directly.
    QString configs() const { return home.path() + QStringLiteral("/RenConfigs/"); }
    void config(const QString &name, const QByteArray &bytes) { testfiles::writeFile(configs() + name, bytes); }
    // Lists only files, hidden ones included, sorted by name with case mattering. So a folder
    // named like a configuration never shows up here, and "A.rfg" sorts before "a.rfg".
    QStringList configFiles() const { return QDir(configs()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    /** Every path under the program folder. */
    QStringList everythingAtHome() const
    {
        QStringList out;
        // Walks every file and folder under the program folder, then sorts the result. Two
        // snapshots then compare equal only if nothing was created, removed or renamed anywhere
        // under it.
        QDirIterator it(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        out.sort();
        return out;
    }

    /** The rename-drop file of the rename window's settings as they are now. */
    QByteArray renamerAsRnp()
    {
        // Written into the fixture's separate files folder, so producing the expected bytes never
        // adds a file to the configurations folder under test.
        const QString path = files.path() + QStringLiteral("/now.rnp");
        EXPECT_TRUE(settingsfiles::WriteRenameDropFile(path, renamer().renameSettings(),
                                                       renamer().windowState()).isOk());
        return testfiles::readFile(path);
    }
    /** Gives the rename window a value other than its opening one in every stored control. */
    void changeRenamer()
    {
        engine::RenameSettings settings;
        RenameWindowState state;
        // Every stored value gets a non-opening value. A configuration saved from this state
        // therefore differs from a reset window, and a load can be seen to have happened.
        bodyfixture::changeEverything(settings, state);
        renamer().applySettings(settings, state);
    }
    void resetRenamer() { renamer().applySettings(engine::RenameSettings(), RenameWindowState()); }
    /** A valid configuration file of settings other than the opening ones. */
    QByteArray validConfig()
    {
        // Changes and then resets the rename window: the bytes come from the changed settings,
        // while the window is left at its opening values for the rest of the test.
        changeRenamer();
        const QByteArray bytes = Header + renamerAsRnp();
        resetRenamer();
        return bytes;
    }
    static void closeAndUnload(frmRenListMan &m)
    {
        click(m.Command3);
        // Flushes the deferred deletions right away so the closed manager is destroyed at once. A
        // QPointer to it then reads null, and the next openManager gets a fresh manager.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Null until renamer() first runs in a test.
    renamewin::RenListManInstance *instance = nullptr;
};

} // namespace

TEST_F(RenListManTest, ListsTheRfgFilesOfTheFolderOnceWhenItLoads)
{
    config("a.rfg", "x");
    config("b.RFG", "x");
    config("notes.txt", "x");
    // A folder named like a configuration, "b.RFG" with its upper-case extension and "notes.txt"
    // all stay out: only "a" is expected. So only files whose extension is exactly ".rfg" are
    // listed.
    ASSERT_TRUE(QDir().mkpath(configs() + "c.rfg"));

    QPointer<frmRenListMan> m = openManager();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->windowTitle(), "Rename Configurations Manager");
    EXPECT_EQ(entries(*m), QStringList{"a"});
    EXPECT_TRUE(selected(*m).isEmpty());

    // Shown again while loaded: only brought up, the list as it was.
    config("d.rfg", "x");
    // Opening again while loaded returns the same window. "d.rfg", added in the meantime, is not
    // listed.
    EXPECT_EQ(openManager(), m.data());
    EXPECT_EQ(entries(*m), QStringList{"a"});

    // "Close" unloads it; the next showing lists the folder afresh.
    closeAndUnload(*m);
    EXPECT_TRUE(m.isNull());
    EXPECT_EQ(instance->window(), nullptr);
    frmRenListMan *again = openManager();
    ASSERT_TRUE(again);
    // Once unloaded, the new manager reads the folder again and lists "d" as well, in name order.
    EXPECT_EQ(entries(*again), (QStringList{"a", "d"}));
}

TEST_F(RenListManTest, AMissingFolderIsCreatedAndTheListIsEmpty)
{
    // The configurations folder does not exist in a fresh fixture; opening the manager creates it.
    ASSERT_FALSE(QFileInfo::exists(configs()));
    frmRenListMan *m = openManager();
    ASSERT_TRUE(m);
    EXPECT_TRUE(QFileInfo(configs()).isDir());
    EXPECT_EQ(m->list1->count(), 0);
}

TEST_F(RenListManTest, SaveWritesTheHeaderAndTheRenameDropBytesAndAppendsTheName)
{
    // "b" is listed when the manager loads. The newly saved "a" is then appended after it, not
    // sorted in, which gives {"b", "a"}.
    config("b.rfg", validConfig());
    changeRenamer();
    frmRenListMan *m = openManager();
    ASSERT_TRUE(m);

    typeName(*m, "a");
    click(m->Command1);
    // On failure, prints every prompt that was shown, joined with " / ".
    EXPECT_TRUE(messages.shown.empty()) << messages.prompts().join(" / ").toStdString();
    EXPECT_EQ(entries(*m), (QStringList{"b", "a"}));
    EXPECT_TRUE(selected(*m).isEmpty());
    EXPECT_EQ(m->Text1->text(), "a");

    const QByteArray saved = testfiles::readFile(configs() + "a.rfg");
    EXPECT_EQ(saved, Header + renamerAsRnp());
    // Pins the saved file's count of CRLF line ends, so any change in the number of lines written
    // shows up here.
    EXPECT_EQ(saved.count("\r\n"), 222);
}

TEST_F(RenListManTest, SavingUnderAListedNameAsksBeforeItReplacesThatFile)
{
    struct Case {
        int answer;
        QStringList entries;
        bool replaced;
    };
    // With No, nothing changes. With Yes, the entry moves to the end under the typed spelling
    // "HOLIDAY", while the file keeps the name Holiday.rfg.
    const Case cases[] = {
        {msg::No, {"Holiday", "Other"}, false},
        {msg::Yes, {"Other", "HOLIDAY"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer == msg::Yes ? "Yes" : "No");
        // Each case starts from an emptied folder and no recorded messages, so the first case's
        // files cannot leak into the second.
        QDir(configs()).removeRecursively();
        messages.shown.clear();
        config("Holiday.rfg", "old");
        config("Other.rfg", "other");
        changeRenamer();
        frmRenListMan *m = openManager();
        ASSERT_TRUE(m);
        ASSERT_EQ(entries(*m), (QStringList{"Holiday", "Other"}));

        // The typed name differs from the listed "Holiday" only in case. The manager treats it as
        // the same configuration and asks before replacing it.
        typeName(*m, "HOLIDAY");
        messages.answers = {c.answer};
        click(m->Command1);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].prompt, "Config Name already exists. Do You wish to Overwrite?");
        EXPECT_EQ(messages.shown[0].buttons, msg::YesNo);
        EXPECT_EQ(messages.shown[0].title, "Morvane");

        EXPECT_EQ(entries(*m), c.entries);
        // One configuration, one file: the listed one is replaced, no second file appears.
        EXPECT_EQ(configFiles(), (QStringList{"Holiday.rfg", "Other.rfg"}));
        EXPECT_EQ(testfiles::readFile(configs() + "Holiday.rfg"),
                  c.replaced ? Header + renamerAsRnp() : QByteArray("old"));
        EXPECT_EQ(testfiles::readFile(configs() + "Other.rfg"), "other");

        if (c.replaced) {
            // The entry under its new spelling loads the replaced file.
            resetRenamer();
            const QByteArray opening = renamerAsRnp();
            // After Yes, row 1 is "HOLIDAY" (moved to the end). Loading it must read Holiday.rfg,
            // the file it replaced.
            clickEntry(*m, 1);
            click(m->Command2);
            // The count is still one, the earlier overwrite prompt: the load itself shows no
            // message.
            EXPECT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(Header + renamerAsRnp(), testfiles::readFile(configs() + "Holiday.rfg"));
            EXPECT_NE(renamerAsRnp(), opening);
        }
        closeAndUnload(*m);
    }
}

// Two configurations whose names differ only in case: saving under one of them replaces exactly
// that one's file, whichever is listed first.
TEST_F(RenListManTest, SavingUnderOneOfTwoNamesDifferingInCaseReplacesExactlyThatOne)
{
    // Each spelling runs as its own case. "a.rfg" and "A.rfg" exist side by side and are listed as
    // {"A", "a"}.
    for (const char *name : {"a", "A"}) {
        SCOPED_TRACE(name);
        QDir(configs()).removeRecursively();
        messages.shown.clear();
        config("a.rfg", "lower");
        config("A.rfg", "upper");
        changeRenamer();
        frmRenListMan *m = openManager();
        ASSERT_TRUE(m);
        ASSERT_EQ(entries(*m), (QStringList{"A", "a"}));

        typeName(*m, QString::fromLatin1(name));
        messages.answers = {msg::Yes};
        click(m->Command1);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].prompt, "Config Name already exists. Do You wish to Overwrite?");
        // For "a", only a.rfg receives the new bytes and A.rfg keeps "upper". For "A" it is the
        // other way round.
        const bool lower = QLatin1String(name) == QLatin1String("a");
        EXPECT_EQ(testfiles::readFile(configs() + "a.rfg"), lower ? Header + renamerAsRnp() : QByteArray("lower"));
        EXPECT_EQ(testfiles::readFile(configs() + "A.rfg"), lower ? QByteArray("upper") : Header + renamerAsRnp());
        // There are still exactly two files: the exact-case match was replaced, and no third file
        // was created.
        EXPECT_EQ(configFiles(), (QStringList{"A.rfg", "a.rfg"}));
        QStringList listed = entries(*m);
        listed.sort();
        EXPECT_EQ(listed, (QStringList{"A", "a"})) << "each name listed once";
        resetRenamer();
        closeAndUnload(*m);
    }
}

TEST_F(RenListManTest, NamesThatWouldLeaveTheFolderOrAreBlankAreRefused)
{
    struct Case {
        QString name;
        QString prompt;
        int buttons;
        QString title;
    };
    const QString giveName = "Please give a rename config name";
    const QString badName = "Bad file name or number";
    // Blank or all-space names get the "give a name" prompt. ".", ".." and any name containing a
    // slash get the bad-name message, with other buttons and another title.
    const Case cases[] = {
        {"", giveName, msg::Information, "Renamer"},
        {"   ", giveName, msg::Information, "Renamer"},
        {".", badName, msg::OKOnly, "Morvane"},
        {"..", badName, msg::OKOnly, "Morvane"},
        {"../x", badName, msg::OKOnly, "Morvane"},
        {"a/b", badName, msg::OKOnly, "Morvane"},
        {"/tmp/evil", badName, msg::OKOnly, "Morvane"},
    };
    config("Kept.rfg", "kept");
    frmRenListMan *m = openManager();
    ASSERT_TRUE(m);
    // The snapshot is taken after opening, so the folder the manager created is not counted. No
    // refused name may then change anything under the program folder.
    const QStringList before = everythingAtHome();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        messages.shown.clear();
        typeName(*m, c.name);
        click(m->Command1);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].prompt, c.prompt);
        EXPECT_EQ(messages.shown[0].buttons, c.buttons);
        EXPECT_EQ(messages.shown[0].title, c.title);
        EXPECT_EQ(entries(*m), QStringList{"Kept"});
        EXPECT_EQ(everythingAtHome(), before);
    }
    // The absolute name must not have produced a file outside the program folder either.
    EXPECT_FALSE(QFileInfo::exists("/tmp/evil.rfg"));
}

TEST_F(RenListManTest, AFailedSaveKeepsTheListAndTheOldFileAndShowsTheError)
{
    struct Case {
        QString name;
        std::vector<int> answers;
        QString file;  ///< the file the message names
    };
    // "HOLIDAY" matches the listed "Holiday", so the user is asked first and answers Yes. The
    // error then names the existing file Holiday.rfg, not the typed spelling. "New" needs no
    // prompt.
    const Case cases[] = {
        {"HOLIDAY", {msg::Yes}, "Holiday.rfg"},
        {"New", {}, "New.rfg"},
    };
    config("Holiday.rfg", "old");
    changeRenamer();
    frmRenListMan *m = openManager();
    ASSERT_TRUE(m);
    const QByteArray folder = QFile::encodeName(configs());
    // Read and execute but no write for everyone: listing and reading still work, while creating
    // or replacing files in the folder fails.
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        messages.shown.clear();
        messages.answers = c.answers;
        typeName(*m, c.name);
        {
            // The save is tried with the permission override dropped, since a process that keeps
            // it could write despite the mode. If the override cannot be dropped, the folder is
            // made writable again before skipping.
            WithoutPermissionOverride restricted;
            if (!restricted.ok()) {
                ::chmod(folder.constData(), 0755);
                GTEST_SKIP() << "cannot give up the permission override of root";
            }
            click(m->Command1);
        }
        // One message per overwrite answer plus the error: two for "HOLIDAY", one for "New".
        ASSERT_EQ(messages.shown.size(), c.answers.size() + 1);
        EXPECT_EQ(messages.shown.back().prompt,
                  "The rename config file \"" + configs() + c.file + "\" could not be saved: Permission denied.");
        EXPECT_EQ(messages.shown.back().buttons, msg::OKOnly);
        EXPECT_EQ(messages.shown.back().title, "Morvane");
        EXPECT_EQ(entries(*m), QStringList{"Holiday"});
        EXPECT_EQ(configFiles(), QStringList{"Holiday.rfg"});
        EXPECT_EQ(testfiles::readFile(configs() + "Holiday.rfg"), "old");
    }
    ::chmod(folder.constData(), 0755);
}

TEST_F(RenListManTest, LoadPutsTheSelectedConfigurationIntoTheRenameWindow)
{
    changeRenamer();
    frmRenListMan *m = openManager();
    ASSERT_TRUE(m);
    typeName(*m, "Holiday");
    click(m->Command1);
    const QByteArray saved = testfiles::readFile(configs() + "Holiday.rfg");
    ASSERT_TRUE(saved.startsWith(Header));

    enum class Way { Button, DoubleClick, Menu };
    // "Button" runs twice, the last time after the menu, so loading through the button still works
    // after the pop-up menu has been used.
    for (Way way : {Way::Button, Way::DoubleClick, Way::Menu, Way::Button}) {
        SCOPED_TRACE(int(way));
        resetRenamer();
        ASSERT_NE(Header + renamerAsRnp(), saved);
        // A left click on the entry puts its name into the name box.
        clickEntry(*m, 0);
        EXPECT_EQ(m->Text1->text(), "Holiday");
        switch (way) {
        case Way::Button:
            click(m->Command2);
            break;
        case Way::DoubleClick:
            QTest::mouseDClick(m->list1->viewport(), Qt::LeftButton, {}, entryCentre(*m, 0));
            break;
        case Way::Menu:
            clickEntry(*m, 0, Qt::RightButton);
            clickMenu(*m, m->mnuLoad);
            break;
        }
        EXPECT_TRUE(messages.shown.empty()) << messages.prompts().join(" / ").toStdString();
        EXPECT_EQ(Header + renamerAsRnp(), saved);
        // The restored current action shows its panel; the manager stays open.
        EXPECT_EQ(renamer().List3->currentRow(), 12);
        EXPECT_EQ(renamer().List3->item(12)->text(), "Replace");
        EXPECT_TRUE(renamer().frmReplace->isVisible());
        EXPECT_TRUE(m->isVisible());
    }
}

TEST_F(RenListManTest, ALoadThatCannotBeDoneChangesNothingInTheRenameWindow)
{
    struct Case {
        const char *what;
        const char *file;  // null: no entry is selected
        QString prompt;
    };
    const Case cases[] = {
        {"nothing selected", nullptr, "Please select the rename config to load"},
        {"lower-case header", "lower", "Invalid File"},
        {"header only", "headeronly", "Invalid File"},
        {"deleted after listing", "gone", "Invalid File"},
    };
    const QByteArray valid = validConfig();
    // The same bytes as a valid file, except that the header is in lower case. The file is
    // refused, so the header must match exactly.
    config("lower.rfg", "file rename settings\r\n" + valid.mid(Header.size()));
    config("headeronly.rfg", Header);
    config("gone.rfg", valid);
    changeRenamer();
    const QByteArray before = renamerAsRnp();
    frmRenListMan *m = openManager();
    ASSERT_TRUE(m);
    // "gone" is listed when the manager loads and removed from disk just after, so loading it
    // finds no file.
    ASSERT_EQ(entries(*m), (QStringList{"gone", "headeronly", "lower"}));
    QFile::remove(configs() + "gone.rfg");

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        // The "nothing selected" case runs first, before any entry has been clicked, so Command2
        // is pressed with no selection.
        if (c.file)
            clickEntry(*m, int(entries(*m).indexOf(c.file)));
        click(m->Command2);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].prompt, c.prompt);
        EXPECT_EQ(messages.shown[0].buttons, msg::Information);
        EXPECT_EQ(messages.shown[0].title, "Renamer");
        // The action list keeps its item count and the settings bytes match those taken before, so
        // a failed load leaves the rename window untouched.
        EXPECT_EQ(renamer().List3->count(), 13);
        EXPECT_EQ(renamerAsRnp(), before);
    }
}

TEST_F(RenListManTest, DeleteKeyAndPopUpMenuDeleteTheSelectedConfigurationWithoutAsking)
{
    for (const char *name : {"a.rfg", "b.rfg", "c.rfg", "d.rfg"})
        config(name, "x");
    frmRenListMan *m = openManager();
    ASSERT_TRUE(m);

    // Nothing selected: nothing goes.
    m->list1->setFocus();
    // With no entry selected, Delete removes nothing.
    QTest::keyClick(m->list1, Qt::Key_Delete);
    EXPECT_EQ(entries(*m), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(configFiles().size(), 4);

    clickEntry(*m, 0);
    EXPECT_EQ(m->Text1->text(), "a");
    QTest::keyClick(m->list1, Qt::Key_Delete);
    EXPECT_EQ(entries(*m), (QStringList{"b", "c", "d"}));
    EXPECT_EQ(configFiles(), (QStringList{"b.rfg", "c.rfg", "d.rfg"}));
    // After a delete, the name box keeps the deleted name and no entry stays selected.
    EXPECT_EQ(m->Text1->text(), "a");
    EXPECT_TRUE(selected(*m).isEmpty());

    // A right click opens the menu and leaves the selection where it was.
    clickEntry(*m, 0);
    // Row 1 is "c", but the right click leaves "b" selected and "b" in the name box. The menu's
    // Delete then removes "b", as the entries below show.
    clickEntry(*m, 1, Qt::RightButton);
    ASSERT_TRUE(m->mnuEdit->isVisible());
    EXPECT_EQ(m->mnuEdit->title(), "Edit");
    EXPECT_EQ(m->mnuLoad->text(), "Load Selected");
    EXPECT_EQ(m->mnuDelete->text(), "Delete");
    EXPECT_EQ(selected(*m), QStringList{"b"});
    EXPECT_EQ(m->Text1->text(), "b");
    clickMenu(*m, m->mnuDelete);
    EXPECT_EQ(entries(*m), (QStringList{"c", "d"}));
    EXPECT_EQ(configFiles(), (QStringList{"c.rfg", "d.rfg"}));

    // The shift state does not matter.
    clickEntry(*m, 1);
    // Delete with Shift held still removes the selected "d".
    QTest::keyClick(m->list1, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(entries(*m), QStringList{"c"});
    // None of these deletes showed any message, confirmation included.
    EXPECT_TRUE(messages.shown.empty()) << messages.prompts().join(" / ").toStdString();
}

TEST_F(RenListManTest, AFailedDeleteKeepsTheEntryAndShowsTheError)
{
    config("locked.rfg", "x");
    config("gone.rfg", "x");
    // The owner and group may only read this file, and deleting it is expected to fail with
    // "Permission denied".
    ASSERT_TRUE(QFile::setPermissions(configs() + "locked.rfg", QFile::ReadOwner | QFile::ReadGroup));
    frmRenListMan *m = openManager();
    ASSERT_TRUE(m);
    ASSERT_EQ(entries(*m), (QStringList{"gone", "locked"}));

    clickEntry(*m, 1);
    QTest::keyClick(m->list1, Qt::Key_Delete);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].prompt, "Permission denied");
    EXPECT_EQ(messages.shown[0].buttons, msg::OKOnly);
    EXPECT_EQ(messages.shown[0].title, "Morvane");
    EXPECT_TRUE(QFile::exists(configs() + "locked.rfg"));
    EXPECT_EQ(entries(*m), (QStringList{"gone", "locked"}));

    // A file already deleted elsewhere leaves nothing to keep: its entry goes quietly.
    QFile::remove(configs() + "gone.rfg");
    clickEntry(*m, 0);
    QTest::keyClick(m->list1, Qt::Key_Delete);
    // Still only the earlier message: a missing file's entry is removed without a new one.
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(entries(*m), QStringList{"locked"});
}

TEST_F(RenListManTest, TheManagerGoesWithTheRenameWindow)
{
    QPointer<frmRenListMan> m = openManager();
    ASSERT_TRUE(m);
    // Unloading the instance destroys the manager as well.
    instance->Unload();
    EXPECT_TRUE(m.isNull());

    m = openManager();
    ASSERT_TRUE(m);
    // Destroying the rename window destroys its manager too.
    form.reset();
    EXPECT_TRUE(m.isNull());
}

TEST_F(RenListManTest, Screenshot)
{
    for (const char *name : {"Holiday.rfg", "Photos by date.rfg", "Music tracks.rfg"})
        config(name, "x");
    frmRenListMan *m = openManager();
    ASSERT_TRUE(m);
    clickEntry(*m, 0);
    const QString path = testfiles::artifactFolder() + "/renamewin_frmRenListMan.png";
    // Saves a picture of the manager, with its first entry selected, into the artifact folder.
    // Only the success of the save is checked.
    ASSERT_TRUE(m->grab().save(path)) << path.toStdString();
}
