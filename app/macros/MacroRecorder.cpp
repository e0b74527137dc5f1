/*
 * Turns key events into rows at the end of the event list while recording. Start and Stop clear
 * the previous time and the set of held keys, so a new recording measures no delay before its
 * first key and holds no keys from before. Each accepted key first sets the delay of the row
 * before it and then appends its own row with delay 0.
 */
#include "macros/MacroRecorder.h"

#include "description/KeyCodes.h"
#include "macros/RecordedKey.h"
#include "store/MacroEvent.h"
#include "store/MacroRecord.h"

#include <algorithm>

namespace clavora {

MacroRecorder::MacroRecorder(IEventListView& events)
    : m_events(events)
{
}

void MacroRecorder::Start(int delayType, int fixedDelay)
{
    m_recording = true;
    m_delayType = delayType;
    m_fixedDelay = fixedDelay;
    m_previousUs.reset();
    m_keysDown.clear();
}

void MacroRecorder::Stop()
{
    m_recording = false;
    m_previousUs.reset();
    m_keysDown.clear();
}

bool MacroRecorder::OnKey(std::uint32_t usage, bool pressed, std::uint64_t timeUs)
{
    if (!m_recording)
        return false;
    const int virtualKey = RecordedVirtualKey(usage);
    if (virtualKey == 0 || (virtualKey >= kFirstExcludedKey && virtualKey <= kLastExcludedKey))
        return false;
    // A press of a key already held is dropped as a repeat. A release is always recorded, even for
    // a key whose press was not seen.
    if (pressed) {
        if (!m_keysDown.insert(virtualKey).second)
            return false; // the keyboard repeating a held key
    } else {
        m_keysDown.erase(virtualKey);
    }
    const int delay = DelayBefore(timeUs);
    // On the first key no time is measured, but the fixed mode still sets the fixed delay on a row
    // that was in the list before recording.
    if (delay != 0 && m_events.Count() > 0)
        m_events.SetDelay(m_events.Count() - 1, delay);
    const EventRow row { GetKeyCodeName(VirtualKeyToKeyCode(virtualKey)), pressed ? kMacroEventKeyDown : kMacroEventKeyUp,
        virtualKey, 0 };
    m_events.Insert(m_events.Count(), row);
    return true;
}

int MacroRecorder::DelayBefore(std::uint64_t timeUs)
{
    int measured = 0;
    // Events of two keyboards may be stamped a little out of order; such a pair came at
    // the same moment, not half a minute apart.
    if (m_previousUs && timeUs > *m_previousUs) {
        // The time is rounded to whole ms: 1499 us gives 1 ms, 1500 us gives 2 ms; it is capped at
        // kMaxDelayMs.
        const std::uint64_t ms = (timeUs - *m_previousUs + 500) / 1000;
        measured = static_cast<int>(std::min<std::uint64_t>(ms, kMaxDelayMs));
    }
    m_previousUs = timeUs;
    switch (m_delayType) {
    case kDelayRecorded:
        return measured;
    case kDelayFixed:
        return m_fixedDelay;
    // No delays, and any unknown type, add no delay.
    default:
        return 0;
    }
}

} // namespace clavora
