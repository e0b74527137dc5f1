#pragma once

// PulseMonitorCapture - records what the computer plays: the monitor of the sound server's
// default sink, through libpulse (PulseAudio, or PipeWire's Pulse server). It follows changes
// of the default sink, and when the server goes away it drops the stream and tries again once
// a second until the server is back; its owner notices nothing but a pause in the data.
//
// Threads: one thread of its own runs the libpulse main loop and calls `OnData` with every
// packet, interleaved stereo at 48 kHz in the chosen format. While inactive the thread holds
// no connection and sleeps. SetActive and the destructor may be called from any thread; the
// destructor waits for the thread, which never blocks longer than one loop wake-up.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>

namespace clavora {

class PulseMonitorCapture {
public:
    enum class Format { Float32, Signed16 };
    static constexpr int kChannels = 2;
    static constexpr int kRate = 48000;
    // One packet's bytes; whole frames of the chosen format.
    using OnData = std::function<void(std::span<const std::byte> packet)>;

    PulseMonitorCapture(Format format, std::string clientName, OnData onData);
    ~PulseMonitorCapture();
    PulseMonitorCapture(const PulseMonitorCapture&) = delete;
    PulseMonitorCapture& operator=(const PulseMonitorCapture&) = delete;

    // Connects and records while active; disconnects when not.
    void SetActive(bool active);
    // A stream is recording right now.
    bool IsRecording() const;

private:
    class Session;
    void Run();
    bool Wanted() const;
    void SetRecording(bool recording);

    const Format m_format;
    const std::string m_clientName;
    const OnData m_onData;

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_active = false;     // guarded by m_lock
    bool m_stop = false;       // guarded by m_lock
    bool m_recording = false;  // guarded by m_lock
    Session* m_session = nullptr; // guarded by m_lock; woken when the state changes
    std::thread m_thread;
};

} // namespace clavora
