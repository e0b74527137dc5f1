// From a window coming to the front to the key filter armed with the profile tied to its
// application: the window manager's _NET_ACTIVE_WINDOW change on a private X server (or sway's
// focus command on a private headless sway), the PropertyNotify (the foreign-toplevel state
// events) read by the active-window source on its thread, the hand-over to a window-thread
// stand-in (a queue, as the window's posted message), the profile switch there (list, key page
// refresh from the store, user's choice kept) and the key filter armed from the store, handed
// over once more as the program posts it. Needs Xvfb (sway); skipped without it.
//   Switch         on X11: alternately the tied game (profile 2, A types B) and another window
//                  (profile 1)
//   SwitchWayland  the same on Wayland; the time includes sway's handling of the command
// Reports p50, p99 and max in microseconds.

#include "FreshStore.h"
#include "NoKeyViews.h"
#include "Spread.h"
#include "device/HidUsbFilter.h"
#include "device/KeyFilter.h"
#include "device/KeyHandler.h"
#include "device/LocalInputLink.h"
#include "device/MacroPlayQueue.h"
#include "device/VHidev.h"
#include "device/emulator/KeySourceStandIn.h"
#include "device/emulator/VirtualHidRecorder.h"
#include "keys/KeyPageModel.h"
#include "platform/PrivateSway.h"
#include "platform/PrivateXServer.h"
#include "platform/WaylandActiveWindowSource.h"
#include "platform/X11ActiveWindowSource.h"
#include "profiles/ApplicationFollower.h"
#include "profiles/ProfileListModel.h"
#include "support/NameListRecorder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace clavora {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKeyA = 4;
constexpr int kKeyB = 5;

// The window thread: posted work runs in order on one thread.
class WindowThread {
public:
    WindowThread()
        : m_thread([this](std::stop_token stop) { Run(stop); })
    {
    }
    ~WindowThread()
    {
        {
            std::lock_guard lock(m_lock);
            m_thread.request_stop();
        }
        m_ready.notify_all();
    }
    void Post(std::function<void()> work)
    {
        std::lock_guard lock(m_lock);
        m_work.push_back(std::move(work));
        m_ready.notify_all();
    }

private:
    void Run(std::stop_token stop)
    {
        std::unique_lock lock(m_lock);
        while (!stop.stop_requested()) {
            if (m_work.empty()) {
                m_ready.wait(lock);
                continue;
            }
            std::function<void()> work = std::move(m_work.front());
            m_work.pop_front();
            lock.unlock();
            work();
            lock.lock();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_work;
    std::jthread m_thread;
};

// A private X server whose window manager part the benchmark plays.
class XDesktop {
public:
    XDesktop()
    {
        if (!m_server.IsRunning())
            return;
        m_game = m_server.AddWindow("game", "Game", "Game", 0);
        m_other = m_server.AddWindow("notes", "Notes", "Notes", 0);
        m_server.AnnounceActiveWindow();
        m_server.Activate(m_other);
    }
    bool IsRunning() const { return m_server.IsRunning(); }
    ActiveWindowSource& Source() { return m_source; }
    void Activate(bool game) { m_server.Activate(game ? m_game : m_other); }

private:
    test::PrivateXServer m_server;
    X11ActiveWindowSource m_source { m_server.Display() };
    std::uint32_t m_game = 0;
    std::uint32_t m_other = 0;
};

// A private headless sway with two windows of their own processes.
class SwayDesktop {
public:
    SwayDesktop()
        : m_running(m_sway.AddWindow("game", "Game") && m_sway.AddWindow("notes", "Notes"))
    {
    }
    bool IsRunning() const { return m_running; }
    ActiveWindowSource& Source() { return m_source; }
    void Activate(bool game) { m_sway.Focus(game ? "game" : "notes"); }

private:
    test::PrivateSway m_sway;
    WaylandActiveWindowSource m_source { m_sway.Display() };
    bool m_running;
};

template <class Desktop> class Rig : public IProfileHost {
public:
    Rig()
        : m_store(bench::FreshStore("follow"))
        , m_device(std::make_unique<VirtualHidRecorder>([](int, std::span<const std::uint8_t>) {}))
        , m_filter(std::make_unique<LocalInputLink>(m_device, m_keys))
        , m_handler(m_filter.Keys(), m_macros)
    {
        m_filter.Open();
        m_filter.Monitor().AddProxy(&m_proxy);
        m_list.Load();
        m_list.ShowProfile(2);
        m_page.SelectKey(kKeyA);
        m_page.Choose({ kKeyB, 0, 0, "B" });
        m_follower.Tie(2, "Game");
        m_list.ShowProfile(1);
    }
    ~Rig() override
    {
        m_desktop.Source().Stop();
        m_filter.Monitor().Stop();
    }

    bool Start()
    {
        return m_desktop.IsRunning() && m_desktop.Source().Start([this](const AppWindow& window) {
            m_window.Post([this, window] { m_follower.OnActiveWindow(window); });
        });
    }

    // Brings a window to the front; returns once the filter is armed with `profile`.
    double Switch(bool toGame)
    {
        const int profile = toGame ? 2 : 1;
        const Clock::time_point start = Clock::now();
        m_desktop.Activate(toGame);
        std::unique_lock lock(m_lock);
        m_armedChanged.wait(lock, [&] { return m_armed == profile; });
        return std::chrono::duration<double, std::micro>(m_armedAt - start).count();
    }

private:
    // IProfileHost
    int CurrentProfile() const override { return m_current; }
    void SetCurrentProfile(int profile) override { m_current = profile; }
    void LoadKeyPage() override { m_page.Refresh(); }
    void ArmKeyFilter() override
    {
        const int profile = m_current;
        m_window.Post([this, profile] {
            m_filter.ArmKeyFilter(m_handler, m_store, profile, 0);
            std::lock_guard lock(m_lock);
            m_armed = profile;
            m_armedAt = Clock::now();
            m_armedChanged.notify_all();
        });
    }
    void EnableKeyPicture(bool) override { }
    void ShowMessage(int, int) override { }
    bool Confirm(int, int) override { return true; }
    void WriteKeysToKeyboard() override { }
    const std::vector<std::string>& BlockedWords() const override { return m_blocked; }

    DataStore& m_store;
    Desktop m_desktop;
    VHidev m_device;
    std::shared_ptr<KeySourceStandIn> m_keys = std::make_shared<KeySourceStandIn>();
    KeyFilter m_filter;
    MacroPlayQueue m_macros;
    KeyHandler m_handler;
    HidUsbFilter::MonitorProxy<KeyHandler> m_proxy { &m_handler, &KeyHandler::OnFilterKey };
    std::vector<std::string> m_blocked;
    int m_current = 0;
    bench::NoKeyViews m_views { m_current };
    KeyPageModel m_page { m_store, m_views, m_views, m_views };
    test::NameListRecorder m_rows;
    ProfileListModel m_list { m_store, m_rows, *this };
    ApplicationFollower m_follower { m_store, m_list };

    std::mutex m_lock;
    std::condition_variable m_armedChanged;
    int m_armed = 0; // guarded by m_lock
    Clock::time_point m_armedAt; // guarded by m_lock
    // Last: the window thread ends before what its work uses.
    WindowThread m_window;
};

template <class Desktop> void Switch(benchmark::State& state, const char* missing)
{
    Rig<Desktop> rig;
    if (!rig.Start()) {
        state.SkipWithError(missing);
        return;
    }
    std::vector<double> times;
    bool toGame = true;
    for (auto _ : state) {
        times.push_back(rig.Switch(toGame));
        toGame = !toGame;
    }
    bench::ReportSpread(state, times, "us");
}
void BM_Switch(benchmark::State& state)
{
    Switch<XDesktop>(state, "no X server (Xvfb) for the active-window source");
}
BENCHMARK(BM_Switch)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_SwitchWayland(benchmark::State& state)
{
    Switch<SwayDesktop>(state, "no sway for the active-window source");
}
BENCHMARK(BM_SwitchWayland)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace clavora
