#pragma once

// VisualizerThread - feeds the visualizer: while active it records what the computer plays
// and computes a frame every 15 ms from the packets captured since the last one; while
// inactive it holds no sound connection and sleeps until activated, and the canvas keeps its
// last frame. When no sound arrives for a while (an idle sink sends nothing) the sample ring
// is cleared, so the bars fall instead of freezing on the last sound.
//
// Threads: its own loop thread plus the capture's thread; SetActive from any thread.

#include "lighting/music/Visualizer.h"
#include "platform/PulseMonitorCapture.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace clavora::music {

class VisualizerThread {
public:
    explicit VisualizerThread(Visualizer& visualizer);
    ~VisualizerThread();
    VisualizerThread(const VisualizerThread&) = delete;
    VisualizerThread& operator=(const VisualizerThread&) = delete;

    void SetActive(bool active);
    bool IsActive() const;

private:
    void Run();
    void TakePacket(std::span<const std::byte> packet);

    Visualizer& m_visualizer;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_active = false;           // guarded by m_lock
    bool m_stop = false;             // guarded by m_lock
    std::vector<float> m_pending;    // guarded by m_lock: samples since the last frame
    std::thread m_thread;
    // Last, so it stops delivering before the rest goes.
    PulseMonitorCapture m_capture;
};

} // namespace clavora::music
