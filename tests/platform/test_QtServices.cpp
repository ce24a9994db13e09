// The program's message boxes: shown whole, with their title readable in the frame, and
// answering with the button the user clicks.
#include "FileStatus.h"
#include "PathCodec.h"
#include "QtOpenablePath.h"
#include "TextFile.h"
#include "QtServices.h"
#include "TestFiles.h"
#include "TestInChild.h"
#include "WithoutPermissionOverride.h"
#include "TitleWidth.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(QtMessageService, BoxesAreWideEnoughForTheirTitle)
{
    // A one-word text makes the narrowest box; the icon rebuilds the box's layout.
    struct Case {
        int buttons;
        const char *title;
        QMessageBox::StandardButton click;
        int answer;
    };
    const Case cases[] = {
        {msg::Information, "Morvane", QMessageBox::Ok, msg::OK},
        {msg::Exclamation | msg::OKCancel, "Renamer", QMessageBox::Cancel, msg::Cancel},
        {msg::Critical, "Strings Replacer", QMessageBox::Ok, msg::OK},
        {msg::Question | msg::YesNo, "Morvane", QMessageBox::No, msg::No},
        {msg::OKOnly, "Renamer", QMessageBox::Ok, msg::OK},
    };
    qunsetenv("VEXLO_MESSAGES");
    QtMessageService service(QStringLiteral("Morvane"));
    for (const Case &c : cases) {
        const QString title = QString::fromLatin1(c.title);
        SCOPED_TRACE(title.toStdString() + " buttons " + std::to_string(c.buttons));
        int shownWidth = 0;
        QString shownTitle;
        // Looked at once the box is on the screen, then answered with a click on its button.
        QTimer::singleShot(0, [&] {
            QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_FALSE(box.isNull()) << "the box is shown";
            shownWidth = box->width();
            shownTitle = box->windowTitle();
            QAbstractButton *button = box->button(c.click);
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        });
        EXPECT_EQ(service.MsgBox(QStringLiteral("Done."), c.buttons, title), c.answer);
        EXPECT_EQ(shownTitle, title);
        EXPECT_GE(shownWidth, titlewidth::readableTitleWidth(title));
    }
}

// A box nobody can see (the program on a platform that shows no screen, or boxes sent to
// standard error) is written there whole and answered at once, with the answer that changes
// nothing: a question to replace or overwrite is never approved.
TEST(QtMessageService, UnseenBoxesAnswerAtOnceWithTheAnswerThatChangesNothing)
{
    const struct {
        int buttons;
        int answer;
    } cases[] = {
        {msg::OKOnly | msg::Critical, msg::OK},   {msg::YesNo | msg::Exclamation, msg::No},
        {msg::YesNoCancel | msg::Question, msg::Cancel}, {msg::OKCancel, msg::Cancel},
        {msg::RetryCancel, msg::Cancel},          {msg::AbortRetryIgnore, msg::Abort},
    };
    for (const bool byEnvironment : {false, true}) {
        SCOPED_TRACE(byEnvironment ? "VEXLO_MESSAGES=stderr" : "boxes unseen");
        QtMessageService service(QStringLiteral("Morvane"));
        if (byEnvironment)
            qputenv("VEXLO_MESSAGES", "stderr");
        else
            service.setBoxesUnseen(true);
        EXPECT_TRUE(service.writesToStandardError());
        for (const auto &c : cases) {
            SCOPED_TRACE(c.buttons);
            // A box that opens all the same is closed again: the test fails rather than waits.
            bool opened = false;
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (QWidget *box = QApplication::activeModalWidget()) {
                    opened = true;
                    box->close();
                }
            });
            closer.start(100);
            ::testing::internal::CaptureStderr();
            const int answer = service.MsgBox(QStringLiteral("a.lst already exists.\nReplace it?"), c.buttons,
                                              QStringLiteral("Save File List"));
            const std::string told = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(answer, c.answer);
            EXPECT_FALSE(opened);
            EXPECT_EQ(told, "Save File List: a.lst already exists.\nReplace it?\n");
        }
        qunsetenv("VEXLO_MESSAGES");
    }
}

// The file dialogs keep their state in the toolkit's store ("QtProject.conf", in the program
// folder when $VEXLO_HOME is set), which is rewritten as every program file is: a file another
// user owns keeps that owner, its group and its permissions when root closes a dialog, a link to
// it stays a link, and what else it holds stays. Giving a file to another user takes root (as in
// CI); anyone else checks links and permissions.
TEST(QtDialogs, TheDialogsStoreKeepsItsOwnerGroupAndPermissionsAndALinkStaysALink)
{
    const auto storeFolder = [] {
        const QString probe = QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("probe")).fileName();
        return probe.left(probe.lastIndexOf(u'/'));
    };
    const QString oldFolder = storeFolder();
    const bool root = ::geteuid() == 0;
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link to a file in another folder" : "the file itself");
        QTemporaryDir tmp;
        ASSERT_TRUE(QDir().mkpath(tmp.filePath("home")) && QDir().mkpath(tmp.filePath("elsewhere")));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.filePath("home"));
        const QByteArray named = QFile::encodeName(tmp.filePath("home/QtProject.conf"));
        const QByteArray real = link ? QFile::encodeName(tmp.filePath("elsewhere/dialogs.conf")) : named;
        {
            QFile file(QFile::decodeName(real));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[Other]\nkept=1\n");
        }
        ASSERT_EQ(::chmod(real.constData(), 0640), 0);
        if (root) {
            ASSERT_EQ(::chown(real.constData(), testfiles::OtherUser, testfiles::OtherGroup), 0);
        }
        if (link) {
            ASSERT_EQ(::symlink("../elsewhere/dialogs.conf", named.constData()), 0);
        }

        bool opened = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                opened = true;
                dialog->reject();
            }
        });
        closer.start(50);
        QtDialogs dialogs;
        const QString chosen = dialogs.getOpenFileName(QStringLiteral("Load File List"), tmp.path(), QStringLiteral("*.txt"));
        EXPECT_EQ(chosen, QString());
        closer.stop();
        EXPECT_TRUE(opened);
        EXPECT_EQ(storeFolder(), tmp.filePath("home"));

        ASSERT_NO_FATAL_FAILURE(testfiles::expectRewrittenInPlace(named, real, link, 0640, root));
        const QSettings kept(QFile::decodeName(real), QSettings::IniFormat);
        EXPECT_EQ(kept.value(QStringLiteral("Other/kept")).toInt(), 1);
        EXPECT_FALSE(kept.value(QStringLiteral("FileDialog/lastVisited")).toString().isEmpty())
            << "the dialog's state was not kept";
        const QDir::Filters everything = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
        EXPECT_EQ(QDir(tmp.filePath("home")).entryList(everything),
                  QStringList{"QtProject.conf"});
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, oldFolder);
    if (!root)
        GTEST_SKIP() << "only root may give a file to another user: links and permissions were checked, owners not";
}

// A program folder whose name is not UTF-8 (the toolkit reaches it through a descriptor of the
// process): the dialogs' state is kept in that very folder's store, and nothing is made under a
// look-alike name.
TEST(QtDialogs, AProgramFolderWhoseNameIsNotUtf8KeepsTheDialogsState)
{
    const QString probe = QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("probe")).fileName();
    const QString oldFolder = probe.left(probe.lastIndexOf(u'/'));
    QTemporaryDir tmp;
    const QByteArray raw = QFile::encodeName(tmp.path()) + "/h\xE9me";
    ASSERT_EQ(::mkdir(raw.constData(), 0700), 0);
    const QString home = pathcodec::decode(raw);
    // As the program sets it with such a program folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QtOpenablePath(home + u'/'));
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(50);
    ::testing::internal::CaptureStderr();
    QtDialogs().getOpenFileName(QStringLiteral("Load File List"), tmp.path(), QStringLiteral("*.txt"));
    const std::string told = ::testing::internal::GetCapturedStderr();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, oldFolder);

    EXPECT_EQ(told.find("could not be saved"), std::string::npos) << told;
    QByteArray saved;
    EXPECT_TRUE(textfile::readBytes(home + QStringLiteral("/QtProject.conf"), saved));
    EXPECT_TRUE(saved.contains("lastVisited=")) << saved.constData();
    // (A name that is not UTF-8 is removed by its bytes.) Nothing but the store is left there,
    // and nothing beside the folder.
    ::unlink((raw + "/QtProject.conf").constData());
    EXPECT_EQ(::rmdir(raw.constData()), 0) << "more than the store was made in the folder";
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
}

// The child of the test below: a file dialog opened twice, with the toolkit's stores where the
// parent put them; the store's failure is told once.
TEST(DialogStoreChild, TheDialogOpensAndClosesAndTheStoresFailureIsToldOnce)
{
    const QString home = qEnvironmentVariable("DIALOG_STORE_HOME");
    if (home.isEmpty())
        GTEST_SKIP() << "run by QtDialogs.ADialogNeverOpensItsStoreWithoutAPrivateCopy";
    // As the program with a program folder of its own sets them: the system-wide store as well.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, home);
    // A folder that may not be written, for root as well.
    std::optional<WithoutPermissionOverride> user;
    if (qEnvironmentVariableIsSet("DIALOG_STORE_FOLDER_READ_ONLY")) {
        user.emplace();
        ASSERT_TRUE(user->ok());
    }
    int opened = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            ++opened;
            dialog->reject();
        }
    });
    closer.start(50);
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 2; ++i)
        QtDialogs().getOpenFileName(QStringLiteral("Load File List"), home, QStringLiteral("*.txt"));
    const QString told = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(told.count(QStringLiteral("\"%1/QtProject.conf\" could not be saved: ").arg(home)), 1) << told.toStdString();
    EXPECT_TRUE(told.contains(qEnvironmentVariable("DIALOG_STORE_REASON"))) << told.toStdString();
}

// A file dialog never waits on its store: with a FIFO where the dialogs' store should be (as the
// user's store and as the system-wide one), with or without a temporary folder for a private
// copy, and with a store file that cannot be copied anywhere, the dialog runs on a store that
// keeps nothing, opens and closes, and the FIFO or file stays as it was. The dialog runs in a
// child that is given a bounded time, so a wait fails the test instead of hanging it.
TEST(QtDialogs, ADialogNeverOpensItsStoreWithoutAPrivateCopy)
{
    const struct {
        const char *what;
        bool fifo;
        bool temporaryFolder;
        const char *reason;
    } cases[] = {
        {"a FIFO, no temporary folder", true, false, "it is a FIFO, not a regular file."},
        {"a FIFO", true, true, "it is a FIFO, not a regular file."},
        {"a file in a read-only folder, no temporary folder", false, false, "no temporary copy could be written"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        const QString home = tmp.filePath("home");
        const QString store = home + QStringLiteral("/QtProject.conf");
        ASSERT_TRUE(QDir().mkpath(home));
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(store).constData(), 0600), 0);
        } else {
            QFile file(store);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[FileDialog]\nlastVisited=file:///gone\n");
        }
        const struct stat before = testfiles::lstatOf(store);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DIALOG_STORE_HOME"), home);
        env.insert(QStringLiteral("DIALOG_STORE_REASON"), QLatin1String(c.reason));
        env.insert(QStringLiteral("TMPDIR"), c.temporaryFolder ? tmp.filePath("temporary") : tmp.filePath("missing"));
        env.insert(QString::fromLatin1(testfiles::TemporaryFolderAsGiven), QStringLiteral("1"));
        ASSERT_TRUE(QDir().mkpath(tmp.filePath("temporary")));
        if (!c.fifo) {
            // No copy beside the file either: the child may not write the folder.
            ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0555), 0);
            env.insert(QStringLiteral("DIALOG_STORE_FOLDER_READ_ONLY"), QStringLiteral("1"));
        }
        child.setProcessEnvironment(env);
        testfiles::runTestInChild(child, QStringLiteral("DialogStoreChild.*"), 60000);
        ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0755), 0);

        const struct stat after = testfiles::lstatOf(store);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList{"QtProject.conf"});
        EXPECT_EQ(QDir(tmp.filePath("temporary")).entryList({"*vexlo-private*"}, QDir::AllEntries | QDir::Hidden),
                  QStringList{});
    }
}

} // namespace
