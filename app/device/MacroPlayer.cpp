#include "device/MacroPlayer.h"

#include "description/KeyCodes.h"
#include "device/ConsumerUsage.h"
#include "device/IVirtualKeys.h"
#include "platform/RealtimeScope.h"
#include "store/DataStore.h"

#include <algorithm>
#include <optional>

namespace clavora {

namespace {

// The program's media and browser codes, which go out as consumer usages.
constexpr int kFirstMediaCode = 232;
constexpr int kLastMediaCode = 249;

// The mouse button bit of the Windows virtual keys of the mouse buttons; -1 for other keys.
int MouseBitOfVirtualKey(int virtualKey)
{
    switch (virtualKey) {
    case 1: return 0; // left
    case 2: return 1; // right
    case 4: return 2; // middle
    default: return -1;
    }
}

} // namespace

MacroPlayer::MacroPlayer(IVirtualKeys& device, DataStore& store, DeviceClock& clock)
    : m_device(device)
    , m_store(store)
    , m_clock(clock)
{
}

void MacroPlayer::PlayMacro(int macroId, const KeepPlaying& keepPlaying)
{
    // Closing and searching the device again, as a Windows driver handle would be, would
    // remove and re-create the uhid device here and lose the first reports; opening it only
    // when it is not open is enough.
    if (!m_device.FindVirtualDevice())
        return;
    m_device.ResetReports();
    MacroRecord macro;
    if (!m_store.GetMacro(macroId, macro))
        return;
    // On a busy machine an ordinary thread wakes milliseconds late; the reports should not.
    const RealtimeScope punctual;
    std::optional<DeviceClock::TimePoint> due;
    const int runs = std::min(macro.play_times, kMaxPlayTimes);
    for (int run = 0; run < runs; ++run) {
        const bool complete = PlayOnce(macroId, due, keepPlaying);
        m_device.ResetReports();
        if (!complete)
            return;
    }
}

bool MacroPlayer::PlayOnce(int macroId, std::optional<DeviceClock::TimePoint>& start, const KeepPlaying& keepPlaying)
{
    std::vector<MacroEvent> events;
    m_store.ListMacroEvents(macroId, events);
    // The schedule starts with the first event, once the store was read; later runs go on
    // from where the one before ended.
    DeviceClock::TimePoint& due = start ? *start : start.emplace(m_clock.Now());
    for (const MacroEvent& event : events) {
        if (keepPlaying && !keepPlaying())
            return false;
        Send(event);
        const auto delay = std::chrono::milliseconds(std::max(event.delay_time, kMinEventDelayMs));
        due += delay;
        // A worker that fell behind by more than a whole delay was stalled: the rest moves
        // later rather than going out back to back.
        const DeviceClock::TimePoint now = m_clock.Now();
        if (due < now)
            due = now + delay;
        if (!WaitUntil(due, keepPlaying))
            return false;
    }
    return true;
}

void MacroPlayer::Send(const MacroEvent& event)
{
    const bool press = event.type == kMacroEventKeyDown;
    if (const int bit = MouseBitOfVirtualKey(event.value); bit >= 0) {
        m_device.MouseButton(bit, press);
        return;
    }
    const int code = VirtualKeyToKeyCode(event.value);
    if (code >= kFirstMediaCode && code <= kLastMediaCode)
        m_device.Consumer(ConsumerUsageOfKeyCode(code), press);
    else if (code != 0)
        m_device.Key(code, press);
}

bool MacroPlayer::WaitUntil(DeviceClock::TimePoint deadline, const KeepPlaying& keepPlaying)
{
    const auto slice = std::chrono::milliseconds(kDelaySliceMs);
    for (;;) {
        const DeviceClock::TimePoint now = m_clock.Now();
        if (now >= deadline)
            return true;
        m_clock.PauseUntil(std::min(deadline, now + slice));
        if (m_clock.Now() < deadline && keepPlaying && !keepPlaying())
            return false;
    }
}

} // namespace clavora
