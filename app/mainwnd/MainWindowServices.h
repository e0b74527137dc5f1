#pragma once

// MainWindowServices - what the main window takes from the system: the keyboard's HID layer,
// the store, the link to the key filter and virtual keyboard, the tray, the desktop's web
// opener, the network and the start of update programs, hot-plug reports, the computer's sleeps
// and the end of the process. The program runs on SystemServices;
// tests hand in their own, so a window can run against the stand-in keyboard and an ending
// process becomes a recorded call.

#include "device/HidBackend.h"
#include "device/IInputLink.h"
#include "platform/ActiveWindowSource.h"
#include "platform/SleepWatcher.h"
#include "platform/TrayEvent.h"
#include "update/IHttpClient.h"

#include <memory>
#include <string>
#include <vector>

namespace clavora {

class DataStore;
class DeviceClock;
class KeyboardHid;
class TrayIcon;

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    virtual KeyboardHid& Hid() = 0;
    virtual DataStore& Store() = 0;
    virtual DeviceClock& Clock() = 0;

    // The link to the key filter and the virtual keyboard: the input service, or the filter
    // in-process with the stand-in keyboard. Not yet open.
    virtual std::unique_ptr<IInputLink> CreateInputLink() = 0;
    // Asks the administrator to start the installed input service (when the program itself
    // is installed system-wide). True when it ran and succeeded.
    virtual bool StartInputService() { return false; }

    // Null when the program shows no tray icon.
    virtual std::unique_ptr<TrayIcon> CreateTrayIcon(TrayEventHandler handler) = 0;
    // Whether the desktop shows the icon (a tray host took it), so a hidden window can be
    // found again. `tray` may be null. The default asks the icon.
    virtual bool IsTrayShown(const TrayIcon* tray) const;

    // Starts reporting HID arrivals and removals to the callback (on another thread); false
    // when nothing can report them.
    virtual bool StartHotplug(HotplugCallback callback) = 0;
    virtual void StopHotplug() = 0;

    virtual bool OpenUrl(const std::string& url) = 0;

    // What tells which application's window is in front (not yet started); null where the
    // desktop does not say.
    virtual std::unique_ptr<ActiveWindowSource> CreateActiveWindowSource() { return nullptr; }
    // What tells the window about sleeps and resumes (not yet started); null for none.
    virtual std::unique_ptr<SleepWatcher> CreateSleepWatcher() { return nullptr; }
    // The update service's way to the network; null when the program looks for no updates.
    virtual std::unique_ptr<IHttpClient> CreateHttpClient() { return nullptr; }
    // Starts a downloaded installer or the firmware tool on its own; true when it runs.
    virtual bool StartProgram(const std::string&) { return false; }

    // Whether the window starts the device worker's thread. Tests that step the worker
    // themselves (KeyboardDlg::RunWorkerCycle) say no.
    virtual bool RunsDeviceWorker() { return true; }

    // Ends the process at once with the exit code. Does not return in the program; callers
    // still leave everything in order for replacements that do.
    virtual void EndProcess(int code) = 0;
};

} // namespace clavora
