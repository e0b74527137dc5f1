#pragma once

// WaylandActiveWindowSource - the window in front on a Wayland desktop whose compositor names
// its windows through the foreign-toplevel protocol (wlroots compositors: sway, labwc, Wayfire,
// Hyprland…). A connection of our own to the compositor; its thread waits in poll() on that
// connection and reports the active window's app_id as its class, with its title. Wayland
// tells no process, so a tie matches by class.
//
// Threads: Start and Stop on the owner's thread; the handler runs on the source's thread;
// Applications on any thread (it reads a copy kept under m_lock).

#include "platform/ActiveWindowSource.h"
#include "platform/ForeignToplevels.h"
#include "platform/PollThread.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <stop_token>
#include <string>

struct wl_display;
struct wl_registry;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace clavora {

class WaylandActiveWindowSource final : public ActiveWindowSource {
public:
    // `display` as in WAYLAND_DISPLAY (a name in XDG_RUNTIME_DIR or an absolute path); empty
    // for the environment's.
    explicit WaylandActiveWindowSource(std::string display = {});
    ~WaylandActiveWindowSource() override;

    // False (and nothing reported) when the compositor cannot be reached, does not answer in
    // time, or does not offer the protocol.
    bool Start(ActiveWindowHandler handler) override;
    void Stop() override;
    std::vector<AppWindow> Applications() override;

    // How long Start waits for the compositor's answers.
    static constexpr std::chrono::milliseconds kAnswerTime { 3000 };

private:
    struct Listeners;

    bool Connect();
    void Disconnect();
    // Sends what is queued and handles the answers until the compositor has answered all of
    // it; false when it did not in time or the connection failed.
    bool Roundtrip(std::chrono::steady_clock::time_point deadline);
    void Run(std::stop_token stop);
    // Reports the window in front when it changed.
    void ReportChange();
    // The compositor went away or broke the protocol: nothing is in front any more.
    void Lose();

    void OnGlobal(std::uint32_t name, const char* interface, std::uint32_t version);
    void OnToplevel(zwlr_foreign_toplevel_handle_v1* handle);
    void OnClosed(zwlr_foreign_toplevel_handle_v1* handle);
    void OnFinished();

    std::string m_display;
    std::string m_self;
    // Made by Start, then used only by the thread until Stop.
    wl_display* m_connection = nullptr;
    wl_registry* m_registry = nullptr;
    zwlr_foreign_toplevel_manager_v1* m_manager = nullptr;
    std::uint32_t m_managerName = 0;
    std::uint32_t m_managerVersion = 0;
    std::map<std::uint32_t, zwlr_foreign_toplevel_handle_v1*> m_handles;
    ActiveWindowHandler m_handler;

    std::mutex m_lock;
    ForeignToplevels m_toplevels; // guarded by m_lock

    PollThread m_thread;
};

} // namespace clavora
