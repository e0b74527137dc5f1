#pragma once

// ScreenLight - keeps the screen light's grid of colours up to date: while enabled, its thread
// reads the screen, reduces it by area averaging to 480 × 270 and then to 18 × 6, and fills
// the grid. It samples at most once per period (never more often than the keyboard takes
// frames), and reduces only a screen that changed, so the mode costs a little CPU instead of
// a whole core. While
// disabled it holds no screen connection and wakes once per idle wait.
//
// Opening the screen may wait for the user (a Wayland desktop asks whether to share it); the
// opening gives up when the light is disabled or destroyed. When the user refuses, stops the
// sharing later, or the desktop fails after being asked, the light is not opened again (which
// could ask again) until it is disabled and enabled anew.
//
// Threads: its own sampling thread; SetUp, SetEnabled and the readers from any thread. The
// grid is read without a lock (see ScreenGrid).

#include "lighting/screen/ScreenAvailability.h"
#include "lighting/screen/ScreenChangeCheck.h"
#include "lighting/screen/ScreenGrid.h"
#include "platform/ScreenCapture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace clavora::screen {

inline constexpr int kReducedWidth = 480;
inline constexpr int kReducedHeight = 270;

// One sample every second streaming period: the keys follow the screen closely enough, and
// reading a whole screen sixty times a second would cost more than the rest of the program.
struct SampleTiming {
    std::chrono::milliseconds samplePeriod { 33 };
    std::chrono::milliseconds idleWait { 1000 };
};

class ScreenLight {
public:
    using OpenCapture = std::function<CaptureOpening(const GiveUp& giveUp)>;

    explicit ScreenLight(OpenCapture open = OpenScreenCapture, SampleTiming timing = SampleTiming());
    ~ScreenLight();
    ScreenLight(const ScreenLight&) = delete;
    ScreenLight& operator=(const ScreenLight&) = delete;

    // The layout's key grid; the thread runs from the first set-up with at least one row and
    // one column.
    void SetUp(int columns, int rows);
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled.load(); }
    // The screen could not be read the last time sampling was enabled or retried.
    ScreenAvailability GetAvailability() const { return m_availability.load(); }
    bool IsUnavailable() const { return GetAvailability() != ScreenAvailability::Readable; }

    const ScreenGrid& Grid() const { return m_grid; }
    // Counters for tests and measurements: samples reduced into the grid (a pass that finds
    // the screen unchanged reduces nothing), and passes of the loop.
    uint64_t Samples() const { return m_samples.load(); }
    uint64_t Wakeups() const { return m_wakeups.load(); }

private:
    void Run();
    bool Sample(ScreenCapture& capture);
    bool ShouldGiveUp();

    const OpenCapture m_open;
    const SampleTiming m_timing;
    ScreenGrid m_grid;
    std::atomic<bool> m_enabled { false };
    std::atomic<ScreenAvailability> m_availability { ScreenAvailability::Readable };
    std::atomic<uint64_t> m_samples { 0 };
    std::atomic<uint64_t> m_wakeups { 0 };
    std::vector<uint32_t> m_reduced;              // sampling thread only
    std::vector<uint32_t> m_sample;               // sampling thread only
    ScreenChangeCheck m_check;                    // sampling thread only
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_stop = false;                          // guarded by m_lock
    std::thread m_thread;                         // started once, under m_lock
};

} // namespace clavora::screen
