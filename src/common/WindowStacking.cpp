#include "WindowStacking.h"

#include "OnTopLending.h"
#include "PickerStacking.h"
#include "WindowRelations.h"

#include <QApplication>
#include <QList>
#include <QWidget>

namespace common::stacking {

// The window that got the keyboard other than by a click where the user sees it (restored or
// activated from a task bar, a message box given the keyboard for a click on the window it blocks,
// the window the keyboard comes back to when a box is answered) comes in front of every window
// of the program kept on top, so that the keys go to a window the user sees. The windows it was
// opened from come in front with it, just under it: a window manager keeps a message box or a
// picker with the window it was opened from, and raises it no higher than that window's band.
// The windows opened from it that are kept on top (a picker) stay in front of it. A window
// clicked where it shows stays where the window manager put it: a window kept on top that covers
// another part of it stays above it.
void bringKeyboardWindowInFront(QWidget *active)
{
    if (!active || !isFramedWindow(active) || !windowsStack() || pointedAt(active))
        return;
    QList<QWidget *> openers{active};
    for (QWidget *w = openerOf(active); w && openers.size() < 16 && !openers.contains(w); w = openerOf(w))
        openers.prepend(w);
    bool covered = false;
    for (QWidget *top : QApplication::topLevelWidgets())
        covered = covered || (!openers.contains(top) && keptAbove(top) && !openedFrom(top, active));
    if (!covered)
        return;
    for (QWidget *w : openers) {
        if (!isFramedWindow(w) || !w->isVisible())
            continue;
        LendOnTop(w);
        w->raise();
    }
    raiseWhatItOpened(active);
}

} // namespace common::stacking
