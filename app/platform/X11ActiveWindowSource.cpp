#include "platform/X11ActiveWindowSource.h"

#include "platform/XcbWindows.h"

#include <xcb/xcb.h>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <set>

namespace clavora {

X11ActiveWindowSource::X11ActiveWindowSource(std::string display)
    : m_display(std::move(display))
{
}

X11ActiveWindowSource::~X11ActiveWindowSource()
{
    Stop();
}

bool X11ActiveWindowSource::Start(ActiveWindowHandler handler)
{
    Stop();
    auto windows = std::make_unique<XcbWindows>(m_display);
    if (!handler || !m_thread.IsUsable() || !windows->NamesActiveWindow())
        return false;
    windows->WatchRootProperties();
    m_windows = std::move(windows);
    m_handler = std::move(handler);
    m_reportedAny = false;
    m_thread.Start([this](std::stop_token stop) { Run(stop); });
    return true;
}

void X11ActiveWindowSource::Stop()
{
    m_thread.Stop();
    m_windows.reset();
    m_handler = nullptr;
}

void X11ActiveWindowSource::Run(std::stop_token stop)
{
    ReportActive();
    while (!stop.stop_requested()) {
        // Waiting for a reply may have queued events without leaving data on the socket:
        // the queue is emptied before every wait.
        if (TakeEvents()) {
            ReportActive();
            continue;
        }
        // The X server went away: nothing will come any more.
        if (m_windows->HasError())
            return;
        pollfd fds[2] = { { m_windows->FileDescriptor(), POLLIN, 0 }, { m_thread.WakeFd(), POLLIN, 0 } };
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents & POLLIN)
            m_thread.ConsumeWake();
    }
}

bool X11ActiveWindowSource::TakeEvents()
{
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_windows->Connection())) {
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            changed = changed
                || (notify->window == m_windows->Root() && notify->atom == m_windows->ActiveWindowAtom());
        }
        std::free(event);
    }
    return changed;
}

void X11ActiveWindowSource::ReportActive()
{
    const std::uint32_t window = m_windows->ActiveWindow();
    // Window managers set the property again for the same window now and then.
    if (m_reportedAny && window == m_reported)
        return;
    m_reportedAny = true;
    m_reported = window;
    m_handler(m_windows->Describe(window));
}

std::vector<AppWindow> X11ActiveWindowSource::Applications()
{
    // A connection of its own: the watching thread's is busy waiting.
    XcbWindows windows(m_display);
    std::vector<AppWindow> apps;
    std::set<std::string> classes;
    const int self = static_cast<int>(::getpid());
    for (const XcbWindows::Window window : windows.ClientWindows()) {
        AppWindow app = windows.Describe(window);
        if (app.windowClass.empty() || app.pid == self || !classes.insert(app.windowClass).second)
            continue;
        apps.push_back(std::move(app));
    }
    return apps;
}

} // namespace clavora
