#pragma once

// InputFilter - decides, for every key event of the grabbed keyboards, where it goes, and writes
// the virtual report for it right away, on the thread that read the event:
//   - while recording: every key goes to the recorder and nothing reaches the system;
//   - a key of the armed table: its action (another key, a consumer usage, a mouse button,
//     nothing), or the program is told (Notify);
//   - any other key: passed straight through, so typing never stops.
// A release always goes out the way its press went, under the usage its press went out under,
// whatever changed in between (a new table, recording switched on or off), so nothing is ever
// left held and no release goes out without its press.
//
// The same class runs inside the input service and, with the stand-in keyboard, inside the
// program. Everything is guarded by one mutex; the sinks are called with it held, so they must
// be quick and must not call back into the filter.

#include "device/IKeySource.h"
#include "inputd/KeyAction.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace clavora {

class VHidev;

class InputFilter {
public:
    using WatchedSink = std::function<void(const FilterKeyEvent&)>;
    using Recorder = std::function<void(const PhysicalKeyEvent&)>;

    explicit InputFilter(VHidev& device);
    InputFilter(const InputFilter&) = delete;
    InputFilter& operator=(const InputFilter&) = delete;

    // Where Notify keys are reported; empty drops them.
    void SetWatchedSink(WatchedSink sink);
    // Replaces the table. Only keyboard usages 0-255 can be watched; later entries of a code
    // already in the table are ignored. Keys held now keep the output of their press.
    void Arm(std::span<const WatchedKeyAction> table);
    void Disarm();
    std::size_t WatchedCount() const;

    // Switches recording on (a recorder) or off (empty).
    void SetRecorder(Recorder recorder);
    bool IsRecording() const;

    // One key event of a grabbed keyboard (the key source's sink).
    void OnPhysicalKey(const PhysicalKeyEvent& event);

    // The key source let go of its keyboards: the outputs of keys still held are released,
    // since their real releases will never come through here.
    void ReleaseHeldKeys();
    std::size_t HeldKeyCount() const;

private:
    enum class Route : std::uint8_t { Output, Notify, Recorded };
    struct Watched {
        bool watched = false;
        std::uint8_t kind = 0;
        KeyAction action;
    };
    // A physical key that is down, and what its press did.
    struct HeldKey {
        std::uint32_t key;
        std::uint32_t usage;
        Route route;
        KeyAction output;      // for Route::Output: what its release undoes
        std::uint16_t keyCode; // for Route::Notify
        std::uint8_t kind;
    };

    bool PressLocked(const PhysicalKeyEvent& event, HeldKey& held);
    void ReleaseLocked(const HeldKey& held, const PhysicalKeyEvent& event);
    void WriteLocked(const KeyAction& output, bool pressed);

    VHidev& m_device;
    mutable std::mutex m_mutex;
    std::array<Watched, 256> m_table = {}; // guarded by m_mutex
    std::size_t m_watchedCount = 0;        // guarded by m_mutex
    std::vector<HeldKey> m_held;           // guarded by m_mutex
    WatchedSink m_watchedSink;             // guarded by m_mutex
    Recorder m_recorder;                   // guarded by m_mutex
};

// What a key that is not in the table passes through as: its keyboard, consumer or system
// control usage; nothing when the virtual device has no way to say it.
std::optional<KeyAction> PassThroughOf(std::uint32_t usage);

} // namespace clavora
