/*
 * Routes each physical key event under one mutex. A press goes to the recorder, to the armed
 * table's action or Notify sink, or through PassThroughOf, and any output is written to the
 * virtual device under KeyOwner::Keyboard. OnPhysicalKey keeps each routed press in m_held with
 * its route and output, and ReleaseLocked replays that route for the matching release. Arm builds
 * a fresh table and swaps it in. ReleaseHeldKeys empties m_held when the keyboards are let go.
 */
#include "inputd/InputFilter.h"

#include "device/VHidev.h"

#include <algorithm>

namespace clavora {

namespace {

// Generic desktop system control usages (power down ... the last defined one).
constexpr std::uint16_t kFirstSystemControlUsage = 0x81;
constexpr std::uint16_t kLastSystemControlUsage = 0xB7;

} // namespace

std::optional<KeyAction> PassThroughOf(std::uint32_t usage)
{
    const std::uint16_t id = UsageId(usage);
    switch (UsagePage(usage)) {
    case kKeyboardPage:
        // Keyboard ids of 256 and above have no pass-through.
        if (id < 256)
            return KeyAction{KeyActionKind::Key, id};
        break;
    case kConsumerPage:
        // Consumer id 0 names no control, so it is dropped.
        if (id != 0)
            return KeyAction{KeyActionKind::Consumer, id};
        break;
    case kGenericDesktopPage:
        if (id >= kFirstSystemControlUsage && id <= kLastSystemControlUsage)
            return KeyAction{KeyActionKind::System, id};
        break;
    default:
        break;
    }
    return std::nullopt;
}

InputFilter::InputFilter(VHidev& device)
    : m_device(device)
{
}

void InputFilter::SetWatchedSink(WatchedSink sink)
{
    std::lock_guard lock(m_mutex);
    m_watchedSink = std::move(sink);
}

// The new table is built without the lock and copied in under it, so key events wait only for the
// copy. The first entry for a code wins and codes of 256 and up are skipped, so entries for codes
// 4, 4 and 300 give a count of 1.
void InputFilter::Arm(std::span<const WatchedKeyAction> table)
{
    std::array<Watched, 256> watched = {};
    std::size_t count = 0;
    for (const WatchedKeyAction& entry : table) {
        if (entry.keyCode >= watched.size() || watched[entry.keyCode].watched)
            continue;
        watched[entry.keyCode] = {true, entry.kind, entry.action};
        ++count;
    }
    std::lock_guard lock(m_mutex);
    m_table = watched;
    m_watchedCount = count;
}

void InputFilter::Disarm()
{
    // An empty span gives an all-empty table and a count of 0.
    Arm({});
}

std::size_t InputFilter::WatchedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_watchedCount;
}

void InputFilter::SetRecorder(Recorder recorder)
{
    std::lock_guard lock(m_mutex);
    m_recorder = std::move(recorder);
}

bool InputFilter::IsRecording() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<bool>(m_recorder);
}

void InputFilter::OnPhysicalKey(const PhysicalKeyEvent& event)
{
    const std::uint32_t key = event.KeyId();
    std::lock_guard lock(m_mutex);
    // Presses are matched by KeyId. The release then acts on what was stored at the press, not on
    // the current table or recorder.
    const auto held = std::find_if(m_held.begin(), m_held.end(), [key](const HeldKey& h) { return h.key == key; });
    if (!event.pressed) {
        // A release whose press never went out here (the key was down before we took the
        // keyboard) has nothing to undo.
        if (held == m_held.end())
            return;
        // Copied before the erase, which invalidates the iterator.
        const HeldKey released = *held;
        m_held.erase(held);
        ReleaseLocked(released, event);
        return;
    }
    if (held != m_held.end())
        return; // pressed again without a release in between (after lost events): still down
    HeldKey pressed{key, event.usage, Route::Output, {}, 0, 0};
    // A press with no route (no pass-through) is not kept, so its release finds nothing and is
    // ignored.
    if (PressLocked(event, pressed))
        m_held.push_back(pressed);
}

bool InputFilter::PressLocked(const PhysicalKeyEvent& event, HeldKey& held)
{
    // Recording comes first: while a recorder is set, every press is recorded and nothing reaches
    // the device, even for armed keys.
    if (m_recorder) {
        held.route = Route::Recorded;
        m_recorder(event);
        return true;
    }
    if (UsagePage(event.usage) == kKeyboardPage && UsageId(event.usage) < m_table.size()) {
        const Watched& watched = m_table[UsageId(event.usage)];
        if (watched.watched) {
            // A Notify key writes nothing. The sink gets pressed=1 now and 0 at the release, using
            // the key code and kind copied into the held key.
            if (watched.action.kind == KeyActionKind::Notify) {
                held.route = Route::Notify;
                held.keyCode = UsageId(event.usage);
                held.kind = watched.kind;
                if (m_watchedSink)
                    m_watchedSink(FilterKeyEvent{held.keyCode, held.kind, 1});
                return true;
            }
            // Other table actions, Swallow included, are stored and written. WriteLocked writes
            // nothing for Swallow, so both its press and its release vanish.
            held.output = watched.action;
            WriteLocked(held.output, true);
            return true;
        }
    }
    const std::optional<KeyAction> output = PassThroughOf(event.usage);
    if (!output)
        return false;
    held.output = *output;
    WriteLocked(held.output, true);
    return true;
}

void InputFilter::ReleaseLocked(const HeldKey& held, const PhysicalKeyEvent& event)
{
    switch (held.route) {
    case Route::Output:
        WriteLocked(held.output, false);
        break;
    case Route::Notify:
        if (m_watchedSink)
            m_watchedSink(FilterKeyEvent{held.keyCode, held.kind, 0});
        break;
    case Route::Recorded:
        // Recording may have ended since; the press was swallowed, so is the release.
        if (m_recorder)
            m_recorder(event);
        break;
    }
}

// Every output here is tagged KeyOwner::Keyboard, apart from the Program owner the service uses
// for the program's own reports.
void InputFilter::WriteLocked(const KeyAction& output, bool pressed)
{
    switch (output.kind) {
    case KeyActionKind::Key:
        m_device.Key(output.value, pressed, KeyOwner::Keyboard);
        break;
    case KeyActionKind::Consumer:
        m_device.Consumer(output.value, pressed, KeyOwner::Keyboard);
        break;
    case KeyActionKind::System:
        m_device.SystemControl(output.value, pressed, KeyOwner::Keyboard);
        break;
    case KeyActionKind::Mouse:
        m_device.MouseButton(output.value, pressed, KeyOwner::Keyboard);
        break;
    case KeyActionKind::Swallow:
    case KeyActionKind::Notify:
        break;
    }
}

void InputFilter::ReleaseHeldKeys()
{
    std::lock_guard lock(m_mutex);
    // The list is moved out and then cleared before the releases, so m_held is empty afterwards; a
    // moved-from vector's contents are otherwise unspecified.
    const std::vector<HeldKey> held = std::move(m_held);
    m_held.clear();
    for (const HeldKey& key : held) {
        // The release event is built from the stored usage and key, and its other fields keep
        // their defaults. For a Recorded key it reaches the recorder only if recording is still
        // on.
        PhysicalKeyEvent release;
        release.usage = key.usage;
        release.key = key.key;
        ReleaseLocked(key, release);
    }
}

std::size_t InputFilter::HeldKeyCount() const
{
    std::lock_guard lock(m_mutex);
    return m_held.size();
}

} // namespace clavora
