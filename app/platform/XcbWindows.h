#pragma once

// XcbWindows - one connection to an X server and what it says about its top-level windows:
// which one the window manager made active, which ones it manages, and whose each one is.
// XCB rather than Xlib: a window that vanishes between two requests is an error in the
// reply here, not a call of the process-wide error handler the toolkit's connection shares.

#include "platform/ActiveWindowSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace clavora {

class XcbWindows {
public:
    using Window = std::uint32_t;
    using Atom = std::uint32_t;

    // `display` as in DISPLAY; empty for the environment's. Check IsOpen.
    explicit XcbWindows(const std::string& display);
    ~XcbWindows();
    XcbWindows(const XcbWindows&) = delete;
    XcbWindows& operator=(const XcbWindows&) = delete;

    bool IsOpen() const;
    // Connection lost or never made.
    bool HasError() const;
    xcb_connection_t* Connection() const { return m_connection.get(); }
    int FileDescriptor() const;
    Window Root() const { return m_root; }

    Atom ActiveWindowAtom() const { return m_netActiveWindow; }
    // Whether the window manager keeps _NET_ACTIVE_WINDOW up to date.
    bool NamesActiveWindow();
    // Asks for PropertyNotify events of the root window on this connection.
    void WatchRootProperties();
    // The active window; 0 when none is.
    Window ActiveWindow();
    // The windows the window manager manages, oldest first.
    std::vector<Window> ClientWindows();
    // Class, title and process of a window; empty parts for what it does not say.
    AppWindow Describe(Window window);

private:
    struct Property {
        Atom type = 0;
        std::uint8_t format = 0; // bits per item: 8, 16 or 32
        std::string bytes;
    };
    Property Read(Window window, Atom property, std::uint32_t maxWords);
    std::vector<std::uint32_t> ReadWords(Window window, Atom property, std::uint32_t maxWords);

    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };
    std::unique_ptr<xcb_connection_t, Disconnect> m_connection;
    Window m_root = 0;
    Atom m_netActiveWindow = 0;
    Atom m_netSupported = 0;
    Atom m_netClientList = 0;
    Atom m_netWmPid = 0;
    Atom m_netWmName = 0;
    Atom m_utf8String = 0;
};

} // namespace clavora
