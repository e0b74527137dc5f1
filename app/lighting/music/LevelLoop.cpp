#include "lighting/music/LevelLoop.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace clavora::music {
namespace {

constexpr size_t kFromEnd = 10;
constexpr int kShortestPeriodMs = 1;

} // namespace

LevelLoop::LevelLoop(std::function<int()> periodMs, OnLevel onLevel)
    : m_periodMs(std::move(periodMs)), m_onLevel(std::move(onLevel)), m_thread([this] { Run(); }),
      m_capture(PulseMonitorCapture::Format::Signed16, "Clavora music level",
          [this](std::span<const std::byte> packet) {
              std::vector<int16_t> values(packet.size() / sizeof(int16_t));
              std::memcpy(values.data(), packet.data(), values.size() * sizeof(int16_t));
              const std::optional<int> sample = LevelSample(values);
              std::lock_guard lock(m_lock);
              if (sample)
                  m_latest = sample;
          })
{
}

LevelLoop::~LevelLoop()
{
    m_capture.SetActive(false);
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void LevelLoop::SetActive(bool active)
{
    {
        std::lock_guard lock(m_lock);
        if (m_active == active)
            return;
        m_active = active;
        m_latest.reset();
    }
    m_capture.SetActive(active);
    m_changed.notify_all();
}

std::optional<int> LevelLoop::LevelSample(std::span<const int16_t> values)
{
    if (values.empty())
        return std::nullopt;
    return values[values.size() >= kFromEnd ? values.size() - kFromEnd : 0];
}

void LevelLoop::Run()
{
    for (;;) {
        std::optional<int> sample;
        {
            std::unique_lock lock(m_lock);
            m_changed.wait(lock, [this] { return m_stop || m_active; });
            if (m_stop)
                return;
            sample = m_latest;
            m_latest.reset();
        }
        m_onLevel(sample);
        const auto period = std::chrono::milliseconds(std::max(kShortestPeriodMs, m_periodMs()));
        std::unique_lock lock(m_lock);
        m_changed.wait_for(lock, period, [this] { return m_stop || !m_active; });
    }
}

} // namespace clavora::music
