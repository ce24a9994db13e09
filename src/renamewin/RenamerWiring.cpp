/*
 * Joins the main window and the rename window through signal connections and gives the rename
 * window an adapter over the main list view. The rename window gets only a raw pointer to the
 * adapter, so the returned object has to stay alive while the rename window uses it. Requests run
 * both ways: the main window asks the renamer to show itself or refresh, and the renamer asks the
 * main window to come forward or rebuild its list. The two "on top" check boxes are kept from both
 * being checked.
 */
#include "RenamerWiring.h"

#include "AppState.h"
#include "FramedPlacement.h"
#include "FrontKeeper.h"
#include "ListViewEditable.h"
#include "ListViewFileList.h"
#include "WindowHelpers.h"
#include "frmMain.h"
#include "frmRenamer.h"

#include <QCheckBox>
#include <vector>

namespace renamewin {

std::unique_ptr<MainFileList> connectRenamer(mainwin::frmMain &main, frmRenamer &renamer)
{
    auto list = std::make_unique<ListViewFileList>(main.lvw2->ListItems());
    renamer.setMainFileList(list.get());

    // The window a command opens comes up centred, in front and active.
    const auto showCentred = [](QWidget *window) {
        // A minimized or maximized window is returned to its normal state first, so that centring
        // places it at its normal size.
        window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        common::ShowCentred(window);
        common::BringToFront(window);
    };
    // Each connection takes the receiving window as its context, so Qt drops it when that window
    // is destroyed.
    QObject::connect(&main, &mainwin::frmMain::renamerShowRequested, &renamer,
                     [&renamer, showCentred] { showCentred(&renamer); });
    QObject::connect(&main, &mainwin::frmMain::renameRequested, &renamer,
                     [&renamer, showCentred] { showCentred(&renamer); });
    QObject::connect(&main, &mainwin::frmMain::renamerRefreshRequested, &renamer,
                     [&renamer](bool withPictureDates) {
                         if (withPictureDates)
                             renamer.RefreshrnmPicTak();
                         else
                             renamer.Refreshrnm();
                     });
    QObject::connect(&renamer, &frmRenamer::fileSelectionRequested, &main,
                     [&main, showCentred] { showCentred(&main); });
    QObject::connect(&main, &mainwin::frmMain::onTopTaken, &renamer,
                     [&renamer] { renamer.chkOnTop->setChecked(false); });
    QObject::connect(&renamer, &frmRenamer::onTopChecked, &main, [&main] {
        main.chkOnTop->setChecked(false);
        main.ClearBookmarksOnTop();
    });
    QObject::connect(&main, &mainwin::frmMain::bookmarksOnTopTaken, &renamer,
                     [&renamer] { renamer.chkOnTop->setChecked(false); });
    // The main list is rebuilt from the renamer's files, every item is checked, and GetSelected
    // then runs over the new list.
    QObject::connect(&renamer, &frmRenamer::mainListRefreshRequested, &main,
                     [&main](const std::vector<engine::MainListFile> &files) {
                         main.lvw2->ClearItems();
                         for (const engine::MainListFile &file : files)
                             main.lvw2->AddFile(file.Path, file.Name);
                         main.lvw2->setCheckedAll(true);
                         main.GetSelected();
                     });
    // When the main window unloads, the renamer closes its log and is hidden, not destroyed.
    QObject::connect(&main, &mainwin::frmMain::unloading, &renamer, [&renamer] {
        renamer.UnloadLog();
        renamer.hide();
    });
    return list;
}

} // namespace renamewin
