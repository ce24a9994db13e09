#include "FrontKeeper.h"
#include "OnTopLending.h"
#include "PickerStacking.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

using namespace common;

// A picker is kept on top by its own choice, above the window of its field. That window, shown
// again (restored) while the picker is open, is not lent the on-top state for it: it would come
// over its own picker. A window kept on top that it did not open still lends it the state.
TEST(OnTopLending, AWindowIsNotLentTheStateForAPickerItOpened)
{
    KeepOpenedWindowsAboveOnTop();
    QWidget renamer;
    renamer.setWindowTitle(QStringLiteral("renamer"));
    renamer.show();
    QWidget picker(nullptr, Qt::Dialog);
    picker.setWindowTitle(QStringLiteral("picker"));
    KeepAboveOwner(&picker, &renamer);
    SetWindowTopMost(&picker, true);
    picker.show();
    QWidget box(&picker, Qt::Dialog);  // a window opened from the picker, kept on top itself
    box.setWindowTitle(QStringLiteral("box"));
    SetWindowTopMost(&box, true);
    box.show();

    renamer.hide();
    renamer.show();
    EXPECT_FALSE(HasLentOnTop(&renamer));
    EXPECT_FALSE(renamer.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    BringToFront(&renamer);
    EXPECT_FALSE(HasLentOnTop(&renamer));

    QWidget main;
    main.setWindowTitle(QStringLiteral("main"));
    main.show();
    SetWindowTopMost(&main, true);
    renamer.hide();
    renamer.show();
    EXPECT_TRUE(HasLentOnTop(&renamer)) << "the main window kept on top lends it the state";
    box.hide();
    picker.hide();
}
