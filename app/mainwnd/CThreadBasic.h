#pragma once

// CThreadBasic - a small base for an object that owns one periodic thread. The thread calls
// Run, then waits for the next period; periods are kept on absolute deadlines so the cycle
// does not drift by the time Run takes. A derived part that says it is idle after a Run is not
// run again until something calls Wake (or Stop): an idle program costs no wake-ups. The owner
// stops the thread before it destroys the object, because Run uses the derived part.

#include "device/DeviceClock.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace clavora {

class CThreadBasic {
public:
    static constexpr int kDefaultPeriodMs = 16;
    // How long Stop waits for the thread to say it is done.
    static constexpr int kStopWaitMs = 1000;

    explicit CThreadBasic(DeviceClock& clock = DeviceClock::System());
    virtual ~CThreadBasic();
    CThreadBasic(const CThreadBasic&) = delete;
    CThreadBasic& operator=(const CThreadBasic&) = delete;

    // Starts the thread with the 16 ms period and looping on. Returns 0 when it already runs
    // (or was not stopped since it last ran), 1 when started.
    int Start();

    // Clears the running flag, waits for the thread's done signal for at most kStopWaitMs and
    // joins it. Returns true when the done signal came in time; the join still waits for a Run
    // that is slower, so the object is never left to a running thread (long work in Run asks
    // IsRunning to end early). Nothing happens when the thread was not started; called from
    // the thread itself it only clears the running flag, and the loop ends after this Run.
    bool Stop();

    // Ends an idle wait: the next Run starts at once. Any thread; a Wake that comes while Run
    // is busy makes the thread skip the idle wait after it, so no work is left waiting.
    void Wake();

    bool IsRunning() const { return m_running.load(); }
    int GetPeriod() const { return m_period.load(); }
    // The time Start was called.
    DeviceClock::TimePoint GetStartTick() const;

protected:
    // One cycle of the thread's work.
    virtual void Run() = 0;
    // Asked after each Run: true when nothing is due until the next Wake. By default the
    // thread runs every period.
    virtual bool IsIdle() { return false; }

    // With looping off the thread calls Run once and ends.
    void SetLoop(bool loop) { m_loop.store(loop); }
    // The name the thread shows in the system's thread lists (at most 15 characters); set
    // before Start.
    void SetThreadName(std::string name) { m_threadName = std::move(name); }
    void SetPeriod(int ms) { m_period.store(ms); }

private:
    void ThreadMain();
    void SignalDone();
    // Blocks until Wake or Stop.
    void WaitForWake();

    DeviceClock& m_clock;

    // Manual-reset done event: set when the thread leaves its loop, cleared by Start.
    std::mutex m_doneLock;
    std::condition_variable m_doneSignal;
    bool m_done = false; // guarded by m_doneLock

    std::mutex m_wakeLock;
    std::condition_variable m_wakeSignal;
    bool m_woken = false; // guarded by m_wakeLock; cleared before each Run

    std::atomic<bool> m_running { false };
    std::atomic<bool> m_loop { true };
    std::atomic<int> m_period { kDefaultPeriodMs };
    std::atomic<DeviceClock::TimePoint> m_startTick {};

    // Set, started and joined only by the owning thread.
    std::string m_threadName;
    std::thread m_thread;
};

} // namespace clavora
