#pragma once

// The main window's services on the real system (or on the stand-in keyboard when
// CLAVORA_EMULATOR selects it; the HID layer decides that on first use).

#include "device/HotplugMonitor.h"
#include "mainwnd/MainWindowServices.h"

namespace clavora {

class SystemServices final : public MainWindowServices {
public:
    KeyboardHid& Hid() override;
    DataStore& Store() override;
    DeviceClock& Clock() override;
    std::unique_ptr<IInputLink> CreateInputLink() override;
    bool StartInputService() override;
    std::unique_ptr<TrayIcon> CreateTrayIcon(TrayEventHandler handler) override;
    bool StartHotplug(HotplugCallback callback) override;
    void StopHotplug() override;
    bool OpenUrl(const std::string& url) override;
    std::unique_ptr<ActiveWindowSource> CreateActiveWindowSource() override;
    std::unique_ptr<SleepWatcher> CreateSleepWatcher() override;
    std::unique_ptr<IHttpClient> CreateHttpClient() override;
    bool StartProgram(const std::string& path) override;
    [[noreturn]] void EndProcess(int code) override;

private:
    HotplugMonitor m_hotplug;
};

} // namespace clavora
