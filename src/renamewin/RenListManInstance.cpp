/*
 * Keeps at most one configurations manager per rename window: Show builds and centres it on first
 * use and only raises it later, while Unload or destruction deletes whichever window is still
 * alive.
 */
#include "RenListManInstance.h"

#include "FramedPlacement.h"
#include "FrontKeeper.h"
#include "frmRenListMan.h"
#include "WindowHelpers.h"
#include "frmRenamer.h"

namespace renamewin {

RenListManInstance::RenListManInstance(renamewin::frmRenamer &renamer)
    : QObject(&renamer), m_renamer(renamer)
{
    connect(&renamer, &renamewin::frmRenamer::manageRequested, this, &RenListManInstance::Show);
}

RenListManInstance::~RenListManInstance()
{
    delete m_window.data();
}

void RenListManInstance::Show()
{
    // A manager closed by its user deletes itself and the guarded pointer turns null, so the next
    // Show builds a fresh one with a freshly read list.
    if (!m_window) {
        m_window = new frmRenListMan(m_renamer);
        common::ShowCentred(m_window);
    }
    common::BringToFront(m_window);
}

frmRenListMan *RenListManInstance::window() const
{
    return m_window.data();
}

void RenListManInstance::Unload()
{
    delete m_window.data();
}

} // namespace renamewin
