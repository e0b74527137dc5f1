/*
 * Runs the key filter inside the program: Open checks the virtual device, hands the watched sink
 * to the filter and starts the key source, whose thread feeds every physical key into the filter.
 * Close undoes this under the same mutex, stopping the source before it clears the filter and
 * releases the device.
 */
#include "device/LocalInputLink.h"

namespace clavora {

LocalInputLink::LocalInputLink(VHidev& device, std::shared_ptr<IKeySource> source)
    : m_device(device)
    , m_source(std::move(source))
    , m_filter(device)
    , m_keys(device)
{
}

LocalInputLink::~LocalInputLink()
{
    Close();
}

bool LocalInputLink::Open(InputLinkEvents events)
{
    std::lock_guard lock(m_mutex);
    // A second Open returns true and drops the new events; the first ones stay in use.
    if (m_open)
        return true;
    if (!m_source || !m_device.FindVirtualDevice())
        return false;
    m_device.ResetReports();
    m_events = std::move(events);
    m_filter.SetWatchedSink(m_events.watched);
    // When the source cannot start, the sink is cleared again and m_open stays false, so a later
    // Open can try again.
    if (!m_source->Start([this](const PhysicalKeyEvent& event) { m_filter.OnPhysicalKey(event); })) {
        m_filter.SetWatchedSink(nullptr);
        return false;
    }
    m_open = true;
    return true;
}

void LocalInputLink::Close()
{
    std::lock_guard lock(m_mutex);
    if (!m_open)
        return;
    m_open = false;
    // After Stop no key event runs any more, so nothing below races with the source.
    m_source->Stop();
    m_filter.SetRecorder(nullptr);
    m_filter.SetWatchedSink(nullptr);
    m_filter.ReleaseHeldKeys();
    m_filter.Disarm();
    m_device.Release();
}

bool LocalInputLink::IsOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

bool LocalInputLink::Arm(std::span<const WatchedKeyAction> table)
{
    if (!IsOpen())
        return false;
    m_filter.Arm(table);
    return true;
}

// Clears the table even when closed, but then reports false.
bool LocalInputLink::Disarm()
{
    m_filter.Disarm();
    return IsOpen();
}

bool LocalInputLink::SetRecording(bool on)
{
    std::lock_guard lock(m_mutex);
    if (!m_open)
        return false;
    m_filter.SetRecorder(on ? m_events.recorded : nullptr);
    return true;
}

void LocalInputLink::SetKeyboards(const std::vector<KeyboardId>& keyboards)
{
    if (m_source)
        m_source->SetKeyboards(keyboards);
}

} // namespace clavora
