#pragma once

// The program's device side on real backends, as the main window wires it: hidapi over the
// kernel's hidraw nodes, the udev hot-plug monitor feeding presence, the device worker with a
// store in a temporary data folder, and a window that records what it is told.

#include "device/DevicePresence.h"
#include "device/DeviceTaskHost.h"
#include "device/DeviceWorker.h"
#include "device/KeyboardHid.h"
#include "device/KeyboardHidPresence.h"
#include "device/LocalInputLink.h"
#include "device/MacroPlayQueue.h"
#include "device/MacroPlayer.h"
#include "device/TaskQueue.h"
#include "device/VHidev.h"
#include "platform/HidrawMonitor.h"
#include "store/DataStore.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace clavora::test {

inline constexpr int kFeatureModel = 201; // Halcyon 104
inline constexpr int kReportModel = 101;  // Tessel 87

// The configured connections, as config.xml lists them.
std::vector<DeviceEntry> ConfiguredModes();

class RecordingWindow final : public IDeviceTaskHost {
public:
    DeviceTaskContext GetTaskContext() override;
    bool IsMainWindowVisible() override { return true; }
    int GetCurrentPage() override { return 1; }
    void EnableMainWindow(bool) override { }
    void CloseWaitBox() override { }
    void SelectModel(int deviceType) override;
    void ApplyPresencePage(PresencePage page, int connectionMode) override;
    void ReloadMacroPage() override { }
    void ReloadProfileList() override { }
    void ArmKeyFilter() override { }
    void ReloadLightPage() override { }
    void StartAudioCapture() override { }
    void ResetAllState() override { }
    void SetDeviceState(int, int) override { }

    void SetLightMode(int mode);
    // The last page state the worker applied: "connected 0", "no keyboard" ...
    std::string Presence();

private:
    std::mutex m_lock;
    DeviceTaskContext m_context; // guarded by m_lock
    std::string m_presence;      // guarded by m_lock
};

class DeviceRig {
public:
    DeviceRig();
    ~DeviceRig();

    // Runs the worker (as its thread would) until `done` holds; false when time ran out.
    bool RunUntil(const std::function<bool()>& done, int timeoutMs = 20000);
    // Queues a task and runs the worker until the queue is empty.
    bool RunTask(int code, int timeoutMs = 20000);
    // The interface paths of the hot-plug events so far ("+HID\VID_..." arrivals, "-..."
    // removals); forgets them.
    std::vector<std::string> TakeHotplug();

    TempDir dir;
    ScopedEnv dataHome{"XDG_DATA_HOME", dir.Path().string()};
    KeyboardHid hid;
    TaskQueue tasks;
    MacroPlayQueue macros;
    DevicePresence presence;
    KeyboardHidPresence presenceHid{hid};
    RecordingWindow window;
    VHidev device{nullptr}; // macros are not played here
    ProgramKeys keys{device};
    DataStore& store = DataStore::GetInstance();
    MacroPlayer player;
    DeviceWorker worker;
    HidrawMonitor monitor;

private:
    std::mutex m_lock;
    std::vector<std::string> m_hotplug; // guarded by m_lock
};

} // namespace clavora::test
