#pragma once

// X11ActiveWindowSource - the window in front on an X11 desktop. The window manager names it
// in the root window's _NET_ACTIVE_WINDOW; each change of that property arrives as a
// PropertyNotify on a connection of our own (the toolkit's connection is left alone), and the
// thread that waits for them reports the new window's application.

#include "platform/ActiveWindowSource.h"
#include "platform/PollThread.h"

#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>

namespace clavora {

class XcbWindows;

class X11ActiveWindowSource final : public ActiveWindowSource {
public:
    // `display` as in DISPLAY; empty for the environment's.
    explicit X11ActiveWindowSource(std::string display = {});
    ~X11ActiveWindowSource() override;

    bool Start(ActiveWindowHandler handler) override;
    void Stop() override;
    std::vector<AppWindow> Applications() override;

private:
    void Run(std::stop_token stop);
    // Reads the root's events; true when _NET_ACTIVE_WINDOW changed among them.
    bool TakeEvents();
    void ReportActive();

    std::string m_display;
    // Made by Start, then used only by the thread until Stop.
    std::unique_ptr<XcbWindows> m_windows;
    ActiveWindowHandler m_handler;
    std::uint32_t m_reported = 0;
    bool m_reportedAny = false;
    PollThread m_thread;
};

} // namespace clavora
