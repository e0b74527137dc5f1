/*
 * Supplies the configured connection list and a host window that records what the device worker
 * tells it, and drives that worker by hand in place of its thread. The constructor registers every
 * mode with the HID backend, reopens the store and starts the hot-plug monitor. The monitor's
 * callback logs each event and passes it on to presence. It then queues the first-connection task
 * and runs it once. RunUntil alternates bursts of worker cycles with checks of a condition, and
 * RunTask builds on it. The hot-plug log is shared with the monitor callback under m_lock.
 */
#include "DeviceRig.h"

#include "device/HidapiBackend.h"
#include "device/TaskCodes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>

namespace clavora::test {

// Three connection modes (0, 1, 2) of the feature model and one of the report model, all under
// vendor ID 0xC1A0; each interface fragment repeats its entry's pid.
std::vector<DeviceEntry> ConfiguredModes()
{
    struct Mode {
        const char* name;
        int deviceType;
        int mode;
        int pid;
        const char* fragment;
    };
    const Mode modes[] = {
        {"Clavora Halcyon 104", kFeatureModel, 0, 0x0101, "VID_C1A0&PID_0101&MI_02"},
        {"Clavora Halcyon 104 Receiver", kFeatureModel, 1, 0x0102, "VID_C1A0&PID_0102&MI_02"},
        {"Clavora Halcyon 104 BT", kFeatureModel, 2, 0x0103, "VID_C1A0&PID_0103&MI_02"},
        {"Clavora Tessel 87", kReportModel, 0, 0x0201, "VID_C1A0&PID_0201&MI_02"},
    };
    std::vector<DeviceEntry> entries;
    for (const Mode& m : modes) {
        DeviceEntry entry;
        entry.name = m.name;
        entry.device_type = m.deviceType;
        entry.mode = m.mode;
        entry.vid = 0xC1A0;
        entry.pid = m.pid;
        entry.hid_interface = m.fragment;
        entries.push_back(entry);
    }
    return entries;
}

DeviceTaskContext RecordingWindow::GetTaskContext()
{
    std::lock_guard lock(m_lock);
    return m_context;
}

void RecordingWindow::SelectModel(int deviceType)
{
    std::lock_guard lock(m_lock);
    m_context.deviceType = deviceType;
    // Key code -> position and LED index: codes 4 (A) to 60 at 0 to 56.
    m_context.keyIndexMap.clear();
    // So code 30 gets index 26, and the light map below is an identical copy.
    for (int code = 4; code <= 60; ++code)
        m_context.keyIndexMap[code] = code - 4;
    m_context.lightIndexMap = m_context.keyIndexMap;
}

void RecordingWindow::ApplyPresencePage(PresencePage page, int connectionMode)
{
    std::lock_guard lock(m_lock);
    // Mode 2 reads "connected 2"; any page other than Connected reads "no keyboard".
    m_presence = page == PresencePage::Connected ? "connected " + std::to_string(connectionMode) : "no keyboard";
}

void RecordingWindow::SetLightMode(int mode)
{
    std::lock_guard lock(m_lock);
    m_context.lightMode = mode;
}

std::string RecordingWindow::Presence()
{
    std::lock_guard lock(m_lock);
    return m_presence;
}

// Members are built in the header's declaration order, which puts tasks, store, presence and
// player before the worker that takes them all.
DeviceRig::DeviceRig()
    : hid(std::make_unique<HidapiBackend>(), DeviceClock::System())
    , presence(ConfiguredModes(), [this](int code) { tasks.Append(code); })
    , player(keys, store, DeviceClock::System())
    , worker({tasks, macros, hid, store, presence, presenceHid, window, player})
{
    for (const DeviceEntry& e : ConfiguredModes())
        hid.AddSupportedMode(e.vid, e.pid, e.name, e.device_type, e.mode, e.hid_interface);
    // Closes whatever the shared store singleton has open before opening it here, after dataHome
    // has already pointed the data folder at the temporary directory.
    store.Close();
    EXPECT_TRUE(store.OpenForDevice("kernel test"));
    // As the window does on its own thread: a matching change queues the rescan.
    EXPECT_TRUE(monitor.Start([this](const HotplugEvent& event) {
        {
            std::lock_guard lock(m_lock);
            m_hotplug.push_back((event.arrival ? "+" : "-") + event.path);
        }
        presence.OnDeviceChange(event);
    }));
    tasks.Append(task::kFirstConnection);
    // A condition that never holds with timeout 0 makes exactly one pass: worker cycles, a 20 ms
    // sleep, then the deadline has passed and it returns false.
    RunUntil([] { return false; }, 0);
}

DeviceRig::~DeviceRig()
{
    // Ends the hot-plug callbacks before the store is closed.
    monitor.Stop();
    store.Close();
}

bool DeviceRig::RunUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        // A task may wait in the queue for its model; it never waits for long.
        for (int cycle = 0; cycle < 200 && !tasks.IsEmpty(); ++cycle)
            worker.RunCycle();
        if (done())
            return true;
        // Gives the monitor and the devices time between checks.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

bool DeviceRig::RunTask(int code, int timeoutMs)
{
    tasks.Append(code);
    // Done when the queue drains, which also waits for any task queued before this one.
    return RunUntil([this] { return tasks.IsEmpty(); }, timeoutMs);
}

std::vector<std::string> DeviceRig::TakeHotplug()
{
    std::lock_guard lock(m_lock);
    // Returns the log and leaves it empty.
    return std::exchange(m_hotplug, {});
}

} // namespace clavora::test
