/*
 * The tray check: false for a null icon, else the icon's IsAdded.
 */
#include "mainwnd/MainWindowServices.h"

#include "platform/TrayIcon.h"

namespace clavora {

bool MainWindowServices::IsTrayShown(const TrayIcon* tray) const
{
    return tray && tray->IsAdded();
}

} // namespace clavora
