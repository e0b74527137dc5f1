/*
 * Implements MainWindowServices on the running system. The keyboard HID layer, data store and
 * clock come from their process-wide instances. The factory methods return new objects owned by
 * the caller. The hotplug monitor is the one object this class holds itself.
 */
#include "mainwnd/SystemServices.h"

#include "device/DeviceClock.h"
#include "device/InputBackends.h"
#include "device/KeyboardHid.h"
#include "platform/InputServiceStarter.h"
#include "platform/Launcher.h"
#include "platform/LogindSleepWatcher.h"
#include "platform/Paths.h"
#include "platform/TrayIcon.h"
#include "store/DataStore.h"
#include "update/HttpClient.h"

#include <cstdio>
#include <unistd.h>

namespace clavora {

KeyboardHid& SystemServices::Hid()
{
    return KeyboardHid::GetInstance();
}

DataStore& SystemServices::Store()
{
    return DataStore::GetInstance();
}

DeviceClock& SystemServices::Clock()
{
    return DeviceClock::System();
}

std::unique_ptr<IInputLink> SystemServices::CreateInputLink()
{
    // The input link is built on the HID instance's StandIn().
    return clavora::CreateInputLink(KeyboardHid::GetInstance().StandIn());
}

bool SystemServices::StartInputService()
{
    return StartInstalledInputService(GetAppFolder());
}

std::unique_ptr<TrayIcon> SystemServices::CreateTrayIcon(TrayEventHandler handler)
{
    return std::make_unique<TrayIcon>(std::move(handler));
}

bool SystemServices::StartHotplug(HotplugCallback callback)
{
    // Start and Stop both act on the single monitor held here, so a later Start goes to the same
    // monitor.
    return m_hotplug.Start(KeyboardHid::GetInstance(), std::move(callback));
}

void SystemServices::StopHotplug()
{
    m_hotplug.Stop();
}

bool SystemServices::OpenUrl(const std::string& url)
{
    return Launcher::OpenUrl(url);
}

std::unique_ptr<ActiveWindowSource> SystemServices::CreateActiveWindowSource()
{
    return clavora::CreateActiveWindowSource();
}

std::unique_ptr<SleepWatcher> SystemServices::CreateSleepWatcher()
{
    return std::make_unique<LogindSleepWatcher>();
}

std::unique_ptr<IHttpClient> SystemServices::CreateHttpClient()
{
    return std::make_unique<HttpClient>();
}

bool SystemServices::StartProgram(const std::string& path)
{
    // Only whether the process started is returned; the rest of the launch result is dropped.
    return Launcher::StartProcess(path, {}, false).started;
}

void SystemServices::EndProcess(int code)
{
    // No teardown: the store's file and every device handle are closed by the process end.
    std::fflush(nullptr);
    // std::fflush(nullptr) writes out every C output stream first. _exit ends the process without
    // running atexit handlers, static destructors or stdio flushing.
    _exit(code);
}

} // namespace clavora
