/*
 * Queues key events that any thread posts and hands them, one at a time, to the registered proxies
 * on a monitor thread. Post and Clear change the deque under m_mutex and notify m_changed, which
 * both the monitor thread and WaitIdle wait on. Run pops an event, marks itself busy, calls the
 * proxies under m_proxyMutex, then clears busy, counts the event and notifies again. Stop requests
 * a stop, which also ends the wait in Run, and joins.
 */
#include "device/FilterMonitor.h"

#include <algorithm>

namespace clavora {

FilterMonitor::~FilterMonitor()
{
    Stop();
}

void FilterMonitor::AddProxy(HidUsbFilter::IMonitorProxy* proxy)
{
    std::lock_guard proxies(m_proxyMutex);
    m_proxies.push_back(proxy);
}

void FilterMonitor::RemoveProxy(HidUsbFilter::IMonitorProxy* proxy)
{
    std::lock_guard proxies(m_proxyMutex);
    m_proxies.erase(std::remove(m_proxies.begin(), m_proxies.end(), proxy), m_proxies.end());
}

void FilterMonitor::Post(const FilterKeyEvent& event)
{
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(event);
    }
    // Notifies all waiters, because WaitIdle waits on the same condition as Run.
    m_changed.notify_all();
}

void FilterMonitor::Clear()
{
    {
        std::lock_guard lock(m_mutex);
        m_events.clear();
    }
    m_changed.notify_all();
}

void FilterMonitor::Start()
{
    // Stopping first keeps at most one monitor thread running.
    Stop();
    m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void FilterMonitor::Stop()
{
    if (!m_thread.joinable())
        return;
    m_thread.request_stop(); // also ends the wait for the next event
    m_thread.join();
    // A default jthread is not joinable, so IsRunning reports false from here on.
    m_thread = std::jthread();
}

bool FilterMonitor::IsRunning() const
{
    return m_thread.joinable();
}

std::uint64_t FilterMonitor::HandledEvents() const
{
    std::lock_guard lock(m_mutex);
    return m_handled;
}

bool FilterMonitor::WaitIdle(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // Needs an empty queue and no busy event as well, because an event that has been popped may
    // still be with the proxies.
    return m_changed.wait_for(lock, timeout, [&] { return m_events.empty() && !m_busy; });
}

void FilterMonitor::Run(std::stop_token stop)
{
    for (;;) {
        FilterKeyEvent event;
        {
            std::unique_lock lock(m_mutex);
            // Returns false only when a stop was requested and no event is queued.
            if (!m_changed.wait(lock, stop, [&] { return !m_events.empty(); }))
                return;
            event = m_events.front();
            m_events.pop_front();
            // Set under the same lock as the pop, so WaitIdle never sees an empty queue while an
            // event is still being handled.
            m_busy = true;
        }
        {
            std::lock_guard proxies(m_proxyMutex);
            for (HidUsbFilter::IMonitorProxy* proxy : m_proxies) {
                // A non-zero result means the event was taken; later proxies never see it.
                if (proxy->OnKeyEvent(event.kind, event.keyCode, event.pressed) != 0)
                    break;
            }
        }
        {
            std::lock_guard lock(m_mutex);
            m_busy = false;
            ++m_handled;
        }
        m_changed.notify_all();
    }
}

} // namespace clavora
