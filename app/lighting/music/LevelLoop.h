#pragma once

// LevelLoop - the music level for keyboards that light their own music effect: it records
// what the computer plays as 16-bit samples and, once every capture period, hands the owner the
// sample it reads the level from (the tenth value from the end of the newest packet), or
// nothing when no packet came since the last pass. While inactive it holds no sound
// connection and sleeps.
//
// Threads: its own loop thread (which calls OnLevel) plus the capture's thread; SetActive from
// any thread.

#include "platform/PulseMonitorCapture.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace clavora::music {

class LevelLoop {
public:
    using OnLevel = std::function<void(std::optional<int> sample)>;

    // `periodMs` gives the capture period, read before every wait.
    LevelLoop(std::function<int()> periodMs, OnLevel onLevel);
    ~LevelLoop();
    LevelLoop(const LevelLoop&) = delete;
    LevelLoop& operator=(const LevelLoop&) = delete;

    void SetActive(bool active);

    // The value a packet of 16-bit samples gives the level: the one ten from its end, or its
    // first for a shorter packet; nothing for an empty one.
    static std::optional<int> LevelSample(std::span<const int16_t> values);

private:
    void Run();

    const std::function<int()> m_periodMs;
    const OnLevel m_onLevel;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_active = false;           // guarded by m_lock
    bool m_stop = false;             // guarded by m_lock
    std::optional<int> m_latest;     // guarded by m_lock: of the newest packet since the last pass
    std::thread m_thread;
    PulseMonitorCapture m_capture;
};

} // namespace clavora::music
