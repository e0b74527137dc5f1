#include "lighting/screen/ScreenLight.h"

#include "lighting/screen/AreaReduction.h"

#include <algorithm>

#include <pthread.h>

namespace clavora::screen {

ScreenLight::ScreenLight(OpenCapture open, SampleTiming timing)
    : m_open(std::move(open)), m_timing(timing),
      m_reduced(static_cast<size_t>(kReducedWidth) * kReducedHeight),
      m_sample(static_cast<size_t>(kSampleColumns) * kSampleRows)
{
}

ScreenLight::~ScreenLight()
{
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void ScreenLight::SetUp(int columns, int rows)
{
    m_grid.SetSize(columns, rows);
    std::lock_guard lock(m_lock);
    if (m_grid.Columns() > 0 && !m_thread.joinable() && !m_stop)
        m_thread = std::thread([this] { Run(); });
}

void ScreenLight::SetEnabled(bool enabled)
{
    if (m_enabled.exchange(enabled) == enabled)
        return;
    {
        // Taken so the change cannot slip between the thread's check and its wait.
        std::lock_guard lock(m_lock);
    }
    m_changed.notify_all();
}

void ScreenLight::Run()
{
    pthread_setname_np(pthread_self(), "clavora-screen");
    std::unique_ptr<ScreenCapture> capture;
    // Not opened again until enabled anew, as that could ask the user again.
    bool holdOff = false;
    bool refused = false;
    const GiveUp giveUp = [this] { return ShouldGiveUp(); };
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        ++m_wakeups;
        if (!m_enabled.load()) {
            // Nobody looks: let the screen go and sleep until enabled.
            capture.reset();
            holdOff = refused = false;
            m_check = ScreenChangeCheck();
            std::unique_lock lock(m_lock);
            m_changed.wait_for(lock, m_timing.idleWait, [this] { return m_stop || m_enabled.load(); });
            if (m_stop)
                return;
            next = std::chrono::steady_clock::now();
            continue;
        }
        if (!capture && !holdOff && m_open) {
            CaptureOpening opening = m_open(giveUp);
            capture = std::move(opening.capture);
            refused = opening.refused;
            holdOff = opening.refused || opening.final;
        }
        const bool sampled = capture && Sample(*capture);
        if (capture && !sampled) {
            // Opened again on a later pass (the server may have restarted), unless the user
            // stopped the sharing.
            holdOff = refused = capture->IsStopped();
            capture.reset();
        }
        m_availability.store(sampled ? ScreenAvailability::Readable
                : refused            ? ScreenAvailability::Refused
                                     : ScreenAvailability::Unreadable);
        // A screen that cannot be read is tried again after the idle wait, not every period.
        const auto now = std::chrono::steady_clock::now();
        next = sampled ? std::max(next + m_timing.samplePeriod, now) : now + m_timing.idleWait;
        std::unique_lock lock(m_lock);
        m_changed.wait_until(lock, next, [this] { return m_stop || !m_enabled.load(); });
        if (m_stop)
            return;
    }
}

bool ScreenLight::ShouldGiveUp()
{
    if (!m_enabled.load())
        return true;
    std::lock_guard lock(m_lock);
    return m_stop;
}

bool ScreenLight::Sample(ScreenCapture& capture)
{
    ScreenPixels screen;
    if (!capture.Grab(screen))
        return false;
    if (!m_check.Changed(screen))
        return true;
    ReduceByArea(screen, kReducedWidth, kReducedHeight, m_reduced.data());
    const ScreenPixels reduced { m_reduced.data(), kReducedWidth, kReducedHeight, kReducedWidth };
    ReduceByArea(reduced, kSampleColumns, kSampleRows, m_sample.data());
    m_grid.Fill(m_sample.data());
    ++m_samples;
    return true;
}

} // namespace clavora::screen
