#pragma once

// PrivateSway - a headless sway of its own (it names its windows through the foreign-toplevel
// protocol), for the Wayland code's tests and benchmarks, with small windows of their own
// processes standing in for applications and swaymsg to bring one to the front. sway refuses
// to run as root: run by root, it runs as nobody in a runtime folder it owns.
// Not thread-safe.

#include <sys/types.h>

#include <string>
#include <vector>

namespace clavora::test {

class PrivateSway {
public:
    // Starts the compositor; IsRunning says whether it came up (sway may be missing).
    PrivateSway();
    ~PrivateSway();
    PrivateSway(const PrivateSway&) = delete;
    PrivateSway& operator=(const PrivateSway&) = delete;

    bool IsRunning() const { return !m_display.empty(); }
    // The compositor's socket as WAYLAND_DISPLAY may name it: an absolute path.
    const std::string& Display() const { return m_display; }

    // Opens a window with this app_id and title (clavora-wayland-window); true once the
    // compositor shows it. New windows come to the front.
    bool AddWindow(const std::string& appId, const std::string& title);
    // Brings the window of an app_id to the front; true when sway did it.
    bool Focus(const std::string& appId);
    // Ends the compositor, as a crash would.
    void Kill();

private:
    // Runs a sway command, as swaymsg does; true when sway carried it out.
    bool Command(const std::string& command);

    std::string m_folder;
    std::string m_display;
    std::string m_ipc;
    pid_t m_sway = -1;
    std::vector<pid_t> m_windows;
};

} // namespace clavora::test
