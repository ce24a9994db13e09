// The helper of visible_lists.sh that finds the controls the script clicks by what they are: the
// window laid out here (offscreen, never on the display), at the size the program's window has
// there and with the same program folder, as the program lays it out, as the desktop tests find
// their controls. Prints one line per control, "name x y width height", in the window's pixels.
//
//   visible_lists_places main WIDTH HEIGHT FOLDER
//       tree                      the folder tree's rows
//       tree_parent, tree_folder  the items of FOLDER's parent and of FOLDER in the folder tree,
//                                 opened down to FOLDER as at start-up and scrolled to its end
//                                 (where the script scrolls the program's tree with the wheel,
//                                 since where the tree stands after start-up depends on when its
//                                 folders were loaded)
//       type                      the file-type box's text field
//       filter                    the name filter
//       list                      the file list's rows
//       count                     the number of rows beside "items"
//   visible_lists_places renamer WIDTH HEIGHT
//       suffix_action             the "Suffix" entry of the action list
//       suffix_field              the suffix's text box (shown once "Suffix" is chosen)
//
// Exits 1 when a control is missing or the window did not take the size (the places would be
// wrong).
#include "AppState.h"
#include "Clock.h"
#include "DragListBox.h"
#include "Dialogs.h"
#include "FolderTree.h"
#include "ListViewEditableWidget.h"
#include "MessageService.h"
#include "RandomSource.h"
#include "Shell.h"
#include "frmMain.h"
#include "frmRenamer.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QThread>
#include <QTreeView>

#include <cstdio>

namespace {

// The program's state with services that record instead of acting.
struct MirrorState {
    MirrorState() { app.services = {&messages, &dialogs, &shell, &clock, &random}; }
    AppState app;
    RecordingMessageService messages;
    RecordingDialogs dialogs;
    RecordingShell shell;
    FixedClock clock{QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))};
    FixedRandom random{{0.5f}};
};

bool failed = false;

void print(const char *name, const QWidget *window, const QWidget *control, QRect rect = {})
{
    if (!control || !control->isVisible()) {
        std::fprintf(stderr, "%s: not found in the window\n", name);
        failed = true;
        return;
    }
    if (rect.isNull())
        rect = control->rect();
    const QPoint at = control->mapTo(window, rect.topLeft());
    std::printf("%s %d %d %d %d\n", name, at.x(), at.y(), rect.width(), rect.height());
}

// Lets the window settle: queued layouts, the folder tree's model loading on its thread.
void settle(int milliseconds)
{
    QDeadlineTimer until(milliseconds);
    while (!until.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

bool sized(QWidget &window, const QSize &size)
{
    window.show();
    window.resize(size);
    if (window.layout())
        window.layout()->activate();
    settle(200);
    if (window.size() == size)
        return true;
    std::fprintf(stderr, "the window takes %dx%d here, not %dx%d\n", window.width(), window.height(), size.width(),
                 size.height());
    return false;
}

int mainPlaces(const QSize &size, const QString &folder)
{
    MirrorState state;
    mainwin::frmMain window(state.app);
    if (!sized(window, size))
        return 1;
    // The tree opened down to the folder, as at start-up: its model loads on a thread of its own.
    mainwin::FolderTree *tree = window.ftv;
    QDeadlineTimer until(20000);
    while (tree->SelectedFolder() != folder && !until.hasExpired()) {
        tree->SetSelectedFolder(folder);
        settle(50);
    }
    if (tree->SelectedFolder() != folder) {
        std::fprintf(stderr, "the folder tree does not reach %s\n", qPrintable(folder));
        return 1;
    }
    // The tree scrolls to the folder again once the folders above it are loaded; then to its end.
    settle(1500);
    tree->scrollToBottom();
    settle(100);
    const QModelIndex item = tree->currentIndex();
    print("tree", &window, tree->viewport());
    print("tree_parent", &window, tree->viewport(), tree->visualRect(item.parent()));
    print("tree_folder", &window, tree->viewport(), tree->visualRect(item));
    print("type", &window, window.cmbFileType->lineEdit() ? static_cast<QWidget *>(window.cmbFileType->lineEdit())
                                                          : window.cmbFileType);
    print("filter", &window, window.txtFilter);
    print("list", &window, window.lvw2Widget ? window.lvw2Widget->ListView()->viewport() : nullptr);
    print("count", &window, window.txtPlot);
    return failed ? 1 : 0;
}

int renamerPlaces(const QSize &size)
{
    MirrorState state;
    renamewin::frmRenamer window(state.app);
    if (!sized(window, size))
        return 1;
    const QList<QListWidgetItem *> suffix = window.List3->findItems(QStringLiteral("Suffix"), Qt::MatchExactly);
    if (suffix.isEmpty()) {
        std::fprintf(stderr, "the action list has no \"Suffix\"\n");
        return 1;
    }
    print("suffix_action", &window, window.List3->viewport(), window.List3->visualItemRect(suffix.first()));
    // The suffix's box is on the panel the action shows once it is chosen.
    window.List3->setCurrentItem(suffix.first());
    settle(100);
    print("suffix_field", &window, window.tokenControls(engine::TokenAction::Suffix).combo);
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const QStringList args = QApplication::arguments();
    const QSize size = args.size() >= 4 ? QSize(args[2].toInt(), args[3].toInt()) : QSize();
    if (args.size() == 5 && args[1] == QLatin1String("main") && size.isValid())
        return mainPlaces(size, args[4]);
    if (args.size() == 4 && args[1] == QLatin1String("renamer") && size.isValid())
        return renamerPlaces(size);
    std::fprintf(stderr, "usage: %s main WIDTH HEIGHT FOLDER\n       %s renamer WIDTH HEIGHT\n", argv[0], argv[0]);
    return 2;
}
