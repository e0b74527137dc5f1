#pragma once

// The main window on the headless window system over the stand-in keyboard: the shipped data
// files, temporary settings and data folders, services that record what would end the
// process or open a web page, and a driver that acts inside modal loops.

#include "device/KeyboardHid.h"
#include "device/VHidev.h"
#include "device/emulator/Emulator.h"
#include "mainwnd/KeyboardDlg.h"
#include "mainwnd/MainWindowServices.h"
#include "platform/FakeSleepWatcher.h"
#include "platform/TrayIcon.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace clavora::test {

class TestServices final : public MainWindowServices {
public:
    // The stand-in keyboard as the setting says (by default the first model of device type 201,
    // wired and attached).
    explicit TestServices(EmulatorSetting setting = {});
    ~TestServices() override;

    KeyboardHid& Hid() override { return hid; }
    DataStore& Store() override;
    DeviceClock& Clock() override;
    // Over the stand-ins on `device`; one that cannot open when the virtual device does not work.
    std::unique_ptr<IInputLink> CreateInputLink() override;
    std::unique_ptr<TrayIcon> CreateTrayIcon(TrayEventHandler) override { return nullptr; }
    // Whether a tray host is taken to show the icon (there is none in these tests).
    bool IsTrayShown(const TrayIcon*) const override { return trayShown; }
    bool StartHotplug(HotplugCallback callback) override;
    void StopHotplug() override;
    bool OpenUrl(const std::string& url) override;
    void EndProcess(int code) override { endCodes.push_back(code); }
    bool RunsDeviceWorker() override { return false; }
    // A fake the test reports sleeps and resumes through (`sleep`).
    std::unique_ptr<SleepWatcher> CreateSleepWatcher() override;

    std::shared_ptr<Emulator> emulator;
    KeyboardHid hid;
    VHidev device;
    bool virtualDeviceWorks = true;
    bool trayShown = false;
    std::vector<int> endCodes;
    std::vector<std::string> openedUrls;
    FakeSleepWatcher* sleep = nullptr; // the window's, while it has one

private:
    int m_hotplug = -1;
};

// Runs actions inside whatever modal loop the window thread is in next: each action is
// posted to a helper window and runs when that loop dispatches it.
class ModalDriver {
public:
    ModalDriver();
    ~ModalDriver();
    // Runs `action` after `delay` further trips through the queue (so messages posted meanwhile
    // are handled first).
    void Post(std::function<void()> action, int delay = 2);

private:
    class Window;
    std::unique_ptr<Window> m_window;
};

class MainWndTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the window (not modal) and runs what its start posted.
    void Open();
    static void Pump();
    // The window's first control with this ID.
    lumo::MControl* Control(lumo::UINT id) const;
    lumo::LRESULT Notify(lumo::UINT id, lumo::UINT code, lumo::WPARAM wParam = 0, lumo::LPARAM lParam = 0);
    // Runs the worker until the task queue is empty, and what it posted after each cycle.
    void RunTasks();
    void ClickAt(lumo::HWND hwnd, int x, int y);
    // The first top-level toolkit window with this title, or null.
    static lumo::HWND FindPopup(const std::string& title);
    // Runs `action` in whatever modal loop runs once a toolkit window with this title shows, and
    // fails the test when none showed in time. Patience is time, not trips through the queue: a
    // loop that waits for a thread spins many trips before the window comes on a busy machine.
    void WhenShown(const std::string& title, std::function<void(lumo::HWND)> action,
        std::chrono::milliseconds patience = std::chrono::seconds(30));

    TempDir m_dir;
    ScopedEnv m_config { "XDG_CONFIG_HOME", (m_dir.Path() / "config").string() };
    ScopedEnv m_data { "XDG_DATA_HOME", (m_dir.Path() / "data").string() };
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<KeyboardDlg> m_dlg;
    std::unique_ptr<ModalDriver> m_driver;

private:
    void LookFor(const std::string& title, std::function<void(lumo::HWND)> action,
        std::chrono::steady_clock::time_point deadline);
};

} // namespace clavora::test
