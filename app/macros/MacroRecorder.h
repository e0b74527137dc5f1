#pragma once

// MacroRecorder - the rules that turn the keys pressed while a macro is recorded into events at
// the end of the page's event list:
//   - each key is stored as its Windows virtual key (RecordedVirtualKey);
//   - a key held down is recorded once, however often the keyboard repeats it;
//   - the volume, media and launch keys (166-183) are never recorded;
//   - the time since the previous event, at most 31 s, becomes the delay of the event before
//     the new one - as measured, as the fixed delay, or not at all, by the delay mode.
// Times come with the events (monotonic microseconds), so the rules need no clock of their own.
// Window thread only.

#include "macros/MacroPageViews.h"

#include <cstdint>
#include <optional>
#include <set>

namespace clavora {

class MacroRecorder {
public:
    static constexpr int kMaxDelayMs = 31000;
    static constexpr int kFirstExcludedKey = 166;
    static constexpr int kLastExcludedKey = 183;

    explicit MacroRecorder(IEventListView& events);

    // `delayType` is a MacroDelayType; `fixedDelay` is used with kDelayFixed.
    void Start(int delayType, int fixedDelay);
    void Stop();
    bool IsRecording() const { return m_recording; }

    // A key of a keyboard went down or up at `timeUs`. True when it added an event.
    bool OnKey(std::uint32_t usage, bool pressed, std::uint64_t timeUs);

private:
    // The delay since the previous event, by the delay mode; the time becomes the previous one.
    int DelayBefore(std::uint64_t timeUs);

    IEventListView& m_events;
    bool m_recording = false;
    int m_delayType = 0;
    int m_fixedDelay = 0;
    std::optional<std::uint64_t> m_previousUs;
    std::set<int> m_keysDown;
};

} // namespace clavora
