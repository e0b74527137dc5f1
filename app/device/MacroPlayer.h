#pragma once

// MacroPlayer - plays a stored macro through the virtual keyboard on the device worker: every
// event pressed or released in record order with its delay (at least 5 ms), the whole list
// `play_times` times, and everything the program pressed released before, between and after the
// repetitions (keys the user holds on the keyboard stay held).
//
// Each report is due at a fixed time: the delays are added to an absolute deadline rather than
// slept one after another, so the time a report takes to write and the sleeps' own lateness do
// not add up over a long macro. Only when the worker falls behind by more than a whole delay (a
// stalled system) does the rest of the macro move later, keeping the delay after the late event.
// Where the system allows, the worker plays with real-time scheduling (RealtimeScope).

#include "device/DeviceClock.h"

#include <functional>
#include <optional>

namespace clavora {

class DataStore;
class IVirtualKeys;
struct MacroEvent;

class MacroPlayer {
public:
    // Asked between events and during long delays; false ends the playback early (the worker
    // is being stopped), with every key released.
    using KeepPlaying = std::function<bool()>;

    static constexpr int kMinEventDelayMs = 5;
    // The most repetitions the macro editor stores; a larger stored count (a damaged or foreign
    // file) is held to it, so one macro cannot keep the worker busy for days.
    static constexpr int kMaxPlayTimes = 99;
    // Long delays are waited in slices of this size so a stop does not wait them out.
    static constexpr int kDelaySliceMs = 100;

    MacroPlayer(IVirtualKeys& device, DataStore& store, DeviceClock& clock);

    // Plays the macro; nothing when the virtual device cannot be opened or the macro does not
    // exist (it may have been deleted after it was queued).
    void PlayMacro(int macroId, const KeepPlaying& keepPlaying = {});

private:
    // False when the playback was cut short.
    bool PlayOnce(int macroId, std::optional<DeviceClock::TimePoint>& start, const KeepPlaying& keepPlaying);
    void Send(const MacroEvent& event);
    bool WaitUntil(DeviceClock::TimePoint deadline, const KeepPlaying& keepPlaying);

    IVirtualKeys& m_device;
    DataStore& m_store;
    DeviceClock& m_clock;
};

} // namespace clavora
