#pragma once

// ActiveWindowSource - which application's window is in front, told as it changes, and which
// applications have windows now. The desktop's own notifications drive it; nothing polls.
// CreateActiveWindowSource picks the one this desktop offers.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace clavora {

// One window of an application, as the desktop names it. Every part may be empty.
struct AppWindow {
    std::string windowClass; // the class part of WM_CLASS ("Firefox")
    std::string instance;    // the instance part of WM_CLASS ("Navigator")
    std::string name;        // the window's title
    std::string process;     // the name of the process that shows it
    int pid = 0;

    bool operator==(const AppWindow&) const = default;
};

using ActiveWindowHandler = std::function<void(const AppWindow&)>;

class ActiveWindowSource {
public:
    virtual ~ActiveWindowSource() = default;

    // Starts reporting on a thread of its own: the window in front now, then each time
    // another one comes to the front (an empty AppWindow when none is). False when this
    // desktop does not say which window is in front; nothing is reported then.
    virtual bool Start(ActiveWindowHandler handler) = 0;
    // When it returns the handler is neither running nor called again.
    virtual void Stop() = 0;
    // The applications that have windows now, one entry per window class, this program
    // left out. Any thread.
    virtual std::vector<AppWindow> Applications() = 0;
};

// The source of this desktop (X11 with a window manager that names the active window); null
// where the desktop offers none.
std::unique_ptr<ActiveWindowSource> CreateActiveWindowSource();

} // namespace clavora
