/*
 * Runs the visualizer's frame loop on its own thread, about every 15 ms while active, feeding it
 * the float samples the capture callback queued since the last frame. TakePacket appends under
 * m_lock, Run swaps the queue out under the same lock, and SetActive or the destructor wake the
 * loop through m_changed. While inactive the thread sleeps on the condition variable and computes
 * no frames.
 */
#include "lighting/music/VisualizerThread.h"

#include <chrono>
#include <cstring>

namespace clavora::music {
namespace {

constexpr auto kFramePeriod = std::chrono::milliseconds(15);
// This long without sound counts as silence.
constexpr int kSilentFrames = 7;
// At most this many samples wait for a frame (a second of stereo); older ones are dropped.
constexpr size_t kMaxPending = 2 * 48000;

} // namespace

VisualizerThread::VisualizerThread(Visualizer& visualizer)
    : m_visualizer(visualizer), m_thread([this] { Run(); }),
      m_capture(PulseMonitorCapture::Format::Float32, "Clavora visualizer",
          [this](std::span<const std::byte> packet) { TakePacket(packet); })
{
}

VisualizerThread::~VisualizerThread()
{
    // Capture stops first so no callback queues samples while the loop is stopped; the thread is
    // joined before the members it uses go away.
    m_capture.SetActive(false);
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void VisualizerThread::SetActive(bool active)
{
    {
        std::lock_guard lock(m_lock);
        m_active = active;
    }
    m_capture.SetActive(active);
    m_changed.notify_all();
}

bool VisualizerThread::IsActive() const
{
    std::lock_guard lock(m_lock);
    return m_active;
}

void VisualizerThread::TakePacket(std::span<const std::byte> packet)
{
    // Trailing bytes that do not make a whole float are dropped.
    const size_t count = packet.size() / sizeof(float);
    std::lock_guard lock(m_lock);
    // A queue that would pass one second of stereo is emptied before this packet is added, keeping
    // only the newest sound.
    if (m_pending.size() + count > kMaxPending)
        m_pending.clear();
    const size_t at = m_pending.size();
    m_pending.resize(at + count);
    std::memcpy(m_pending.data() + at, packet.data(), count * sizeof(float));
}

void VisualizerThread::Run()
{
    std::vector<float> samples;
    int silentFrames = 0;
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        {
            std::unique_lock lock(m_lock);
            m_changed.wait(lock, [this] { return m_stop || m_active; });
            if (m_stop)
                return;
            samples.swap(m_pending);
            // After the swap m_pending holds the previous frame's buffer; clearing it keeps its
            // capacity for reuse.
            m_pending.clear();
        }
        silentFrames = samples.empty() ? silentFrames + 1 : 0;
        // Only the seventh empty frame in a row clears the ring, once per silent spell; any packet
        // resets the count.
        if (silentFrames == kSilentFrames)
            m_visualizer.ClearSamples();
        const std::span<const float> packets[] { samples };
        m_visualizer.ComputeFrame(packets, PulseMonitorCapture::kChannels);
        // A late frame moves the schedule to now instead of running frames back to back to catch
        // up.
        next = std::max(next + kFramePeriod, std::chrono::steady_clock::now());
        std::unique_lock lock(m_lock);
        // Deactivation or stop ends the wait early; the loop top then sleeps until active again.
        m_changed.wait_until(lock, next, [this] { return m_stop || !m_active; });
    }
}

} // namespace clavora::music
