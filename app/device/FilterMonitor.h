#pragma once

// FilterMonitor - the thread that hands the watched key events the filter reports (macro and
// shortcut keys) to the registered proxies, in registration order, under the monitor's mutex,
// until one of them returns non-zero. The filter only posts; anything slow (a shortcut's paced
// key sequence) runs here, never on the thread that reads the keyboard.

#include "device/HidUsbFilter.h"
#include "inputd/KeyAction.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace clavora {

class FilterMonitor {
public:
    FilterMonitor() = default;
    ~FilterMonitor();
    FilterMonitor(const FilterMonitor&) = delete;
    FilterMonitor& operator=(const FilterMonitor&) = delete;

    // The proxy stays owned by the caller and must outlive its registration.
    void AddProxy(HidUsbFilter::IMonitorProxy* proxy);
    void RemoveProxy(HidUsbFilter::IMonitorProxy* proxy);

    // Queues one event; from any thread, never blocks for long.
    void Post(const FilterKeyEvent& event);
    // Drops the queued events (they were meant for a key map that has been replaced).
    void Clear();

    // Starts a new monitor thread (stopping a running one first).
    void Start();
    // Stops the monitor thread and waits for it to end; queued events stay. Never call it
    // from a proxy.
    void Stop();
    bool IsRunning() const;

    // Number of events handed to the proxies so far.
    std::uint64_t HandledEvents() const;
    // Waits until every event posted so far has been handled. False when the time ran out.
    bool WaitIdle(std::chrono::milliseconds timeout) const;

private:
    void Run(std::stop_token stop);

    mutable std::mutex m_mutex;
        std::deque<FilterKeyEvent> m_events;                 // guarded by m_mutex
    std::uint64_t m_handled = 0;                         // guarded by m_mutex
    bool m_busy = false;                                 // an event is with the proxies; guarded by m_mutex
    mutable std::condition_variable_any m_changed;

    // Proxies run under this, so removing one waits for a call in progress.
    std::mutex m_proxyMutex;
    std::vector<HidUsbFilter::IMonitorProxy*> m_proxies; // guarded by m_proxyMutex

    std::jthread m_thread; // started and stopped by the controlling thread only
};

} // namespace clavora
