#pragma once

// PrivateXServer - an Xvfb of its own on a free display, for the X11 code's tests and
// benchmarks, with what a window manager would do on it: top-level windows with a class, a
// title and a process, the client list and the active window on the root window.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace clavora::test {

class PrivateXServer {
public:
    using Window = std::uint32_t;

    // Starts the server; IsRunning says whether it came up (Xvfb may be missing).
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool IsRunning() const { return m_connection != nullptr; }
    // As DISPLAY would name it (":5").
    const std::string& Display() const { return m_display; }

    // A mapped top-level window with WM_CLASS (instance, windowClass), _NET_WM_NAME and
    // _NET_WM_PID, added to _NET_CLIENT_LIST.
    Window AddWindow(const std::string& instance, const std::string& windowClass, const std::string& title, int pid);
    // _NET_SUPPORTED names _NET_ACTIVE_WINDOW, as an EWMH window manager's does.
    void AnnounceActiveWindow();
    // Sets _NET_ACTIVE_WINDOW (0 for none) and sends it on its way.
    void Activate(Window window);

private:
    std::uint32_t Atom(const char* name);
    void SetWords(Window window, std::uint32_t property, std::uint32_t type, const std::vector<std::uint32_t>& words);

    pid_t m_server = -1;
    std::string m_display;
    xcb_connection_t* m_connection = nullptr;
    Window m_root = 0;
    std::vector<Window> m_clients;
};

} // namespace clavora::test
