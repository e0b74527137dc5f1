/*
 * Builds the main window on a headless, manually clocked toolkit over one Emulator that the HID
 * backend, the virtual device and the key source all share; TestServices records URLs and exit
 * codes instead of acting on them. ModalDriver queues actions on a hidden helper window and runs
 * each when whichever loop is running dispatches its message, so tests can act inside modal loops.
 * MainWndTest::SetUp makes the services before the driver; TearDown closes the window first, then
 * the driver, drains the queue, checks no windows are left and drops the services last, since the
 * window uses them. Pump advances the manual clock by 20 ms before each dispatch.
 */
#include "MainWndRig.h"

#include "device/DeviceClock.h"
#include "device/InputBackends.h"
#include "device/LocalInputLink.h"
#include "device/emulator/EmulatorBackend.h"
#include "device/emulator/EmulatorSetting.h"
#include "lumoui/Headless.h"
#include "lumoui/Manager.h"
#include "lumoui/MWindow.h"
#include "lumoui/WindowApi.h"
#include "platform/Paths.h"
#include "startup/Language.h"
#include "store/DataStore.h"

#include <chrono>
#include <deque>

namespace clavora::test {

namespace {

const std::string kAppFolder = std::string(CLAVORA_BIN_DIR) + "/";
// Private message that tells the helper window to take its next pending action.
constexpr lumo::UINT kRunAction = lumo::WM_APP + 100;

} // namespace

// --- TestServices ----------------------------------------------------------------------------------

TestServices::TestServices(EmulatorSetting setting)
    : emulator(std::make_shared<Emulator>(std::move(setting)))
    , hid(std::make_unique<EmulatorBackend>(emulator), DeviceClock::System())
    , device(CreateVirtualHidBackend(emulator.get()))
{
}

TestServices::~TestServices()
{
    // Unsubscribes so the hotplug callback is no longer called once the services go.
    StopHotplug();
}

DataStore& TestServices::Store()
{
    return DataStore::GetInstance();
}

DeviceClock& TestServices::Clock()
{
    return DeviceClock::System();
}

std::unique_ptr<IInputLink> TestServices::CreateInputLink()
{
    // With no working virtual device the link gets a null key source.
    return std::make_unique<LocalInputLink>(device, virtualDeviceWorks ? clavora::CreateKeySource(emulator.get()) : nullptr);
}

std::unique_ptr<SleepWatcher> TestServices::CreateSleepWatcher()
{
    auto watcher = std::make_unique<FakeSleepWatcher>();
    // Kept as a raw pointer for tests; the returned object owns the watcher.
    sleep = watcher.get();
    return watcher;
}

bool TestServices::StartHotplug(HotplugCallback callback)
{
    m_hotplug = hid.SubscribeHotplug(std::move(callback));
    // A negative subscription ID means the subscription failed.
    return m_hotplug >= 0;
}

void TestServices::StopHotplug()
{
    if (m_hotplug >= 0)
        hid.UnsubscribeHotplug(m_hotplug);
    // Reset to -1 so a later stop, such as the destructor's, does nothing.
    m_hotplug = -1;
}

bool TestServices::OpenUrl(const std::string& url)
{
    openedUrls.push_back(url);
    return true;
}

// --- ModalDriver -------------------------------------------------------------------------------------

class ModalDriver::Window final : public lumo::MWindow {
public:
    struct Pending {
        std::function<void()> action;
        int delay;
    };

    lumo::LRESULT OnWindowMessage(lumo::UINT msg, lumo::WPARAM wParam, lumo::LPARAM lParam) override
    {
        // Other messages, or a stray one with nothing pending, go to the base class.
        if (msg != kRunAction || m_pending.empty())
            return MWindow::OnWindowMessage(msg, wParam, lParam);
        Pending next = std::move(m_pending.front());
        m_pending.pop_front();
        // Each message handles one item: a delayed one goes to the back one step lower with a
        // fresh message, so Post(a, 2) runs `a` on the third dispatch.
        if (next.delay > 0) {
            m_pending.push_back({ std::move(next.action), next.delay - 1 });
            PostMessageW(kRunAction);
        } else {
            // Runs after removal, so the action may post further actions.
            next.action();
        }
        return 0;
    }

    std::deque<Pending> m_pending;
};

ModalDriver::ModalDriver()
    : m_window(std::make_unique<Window>())
{
    // Only receives messages; its size does not matter.
    m_window->Create(nullptr, lumo::CRect(0, 0, 10, 10));
}

ModalDriver::~ModalDriver()
{
    m_window->DestroyWindow();
}

void ModalDriver::Post(std::function<void()> action, int delay)
{
    m_window->m_pending.push_back({ std::move(action), delay });
    m_window->PostMessageW(kRunAction);
}

// --- MainWndTest -------------------------------------------------------------------------------------

void MainWndTest::SetUp()
{
    ASSERT_TRUE(lumo::headless::Enable());
    // With a manual clock, timers advance only when Pump does.
    lumo::headless::UseManualClock(true);
    SetAppFolderOverride(kAppFolder);
    lumo::Manager::SetAppFolder(kAppFolder);
    SetCurrentLanguage(1033);
    m_services = std::make_unique<TestServices>();
    m_driver = std::make_unique<ModalDriver>();
}

void MainWndTest::TearDown()
{
    // Shuts the window down and lets its destruction be dispatched before it is freed.
    if (m_dlg) {
        m_dlg->Shutdown();
        m_dlg->DestroyWindow();
        Pump();
        m_dlg.reset();
    }
    m_driver.reset();
    Pump();
    lumo::MSG msg;
    // Discards messages still queued so none reach the next test.
    while (lumo::PeekMessageW(&msg, lumo::PM_REMOVE)) {
    }
    EXPECT_EQ(lumo::GetThreadWindowCount(), 0) << "a test left windows behind";
    m_services.reset();
    SetAppFolderOverride("");
    lumo::Manager::SetAppFolder("");
}

void MainWndTest::Open()
{
    m_dlg = std::make_unique<KeyboardDlg>(*m_services);
    ASSERT_TRUE(m_dlg->CreateMainWindow());
    Pump();
}

void MainWndTest::Pump()
{
    lumo::headless::AdvanceTime(20);
    lumo::headless::PumpMessages();
}

lumo::MControl* MainWndTest::Control(lumo::UINT id) const
{
    return m_dlg ? m_dlg->GetControl(id) : nullptr;
}

lumo::LRESULT MainWndTest::Notify(lumo::UINT id, lumo::UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam)
{
    // Bypasses input: the notification goes straight to the window's handler.
    return m_dlg->OnMessage(id, code, wParam, lParam);
}

void MainWndTest::RunTasks()
{
    // The window handles what each cycle posted before the next one, as its own thread would
    // meanwhile: a model the worker asked for is loaded before the tasks meant for it.
    for (int i = 0; i < 50 && !m_dlg->GetTaskQueue().IsEmpty(); ++i) {
        m_dlg->RunWorkerCycle();
        Pump();
    }
    EXPECT_TRUE(m_dlg->GetTaskQueue().IsEmpty());
    Pump();
}

void MainWndTest::ClickAt(lumo::HWND hwnd, int x, int y)
{
    lumo::headless::MouseMove(hwnd, x, y);
    lumo::headless::Click(hwnd, x, y);
}

void MainWndTest::WhenShown(const std::string& title, std::function<void(lumo::HWND)> action,
    std::chrono::milliseconds patience)
{
    // Patience becomes a fixed deadline that every retry shares.
    LookFor(title, std::move(action), std::chrono::steady_clock::now() + patience);
}

void MainWndTest::LookFor(const std::string& title, std::function<void(lumo::HWND)> action,
    std::chrono::steady_clock::time_point deadline)
{
    m_driver->Post(
        [this, title, action, deadline] {
            if (const lumo::HWND popup = FindPopup(title))
                action(popup);
            else if (std::chrono::steady_clock::now() < deadline)
                LookFor(title, action, deadline);
            else
                ADD_FAILURE() << title << " never showed";
        },
        0);
}

lumo::HWND MainWndTest::FindPopup(const std::string& title)
{
    // Only windows of the toolkit's "LumoClient" class count; the first match wins.
    const std::vector<lumo::HWND> found = lumo::FindThreadWindows("LumoClient", title);
    return found.empty() ? nullptr : found.front();
}

} // namespace clavora::test

// fontconfig keeps a few allocations for the life of the process that it never frees.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
