#pragma once

// KeyFilter - arms and disarms the key filter with the current profile's key assignments.
//
// Owns the link to the filter (in the input service, or in-process with the stand-ins) and the
// monitor thread that runs the key handler for macro and shortcut keys. Arming stops the
// monitor before the key map changes, so the handler never sees a half-built map.

#include "device/FilterMonitor.h"
#include "device/IInputLink.h"
#include "device/KeyHandler.h"
#include "store/KeyAssignment.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace clavora {

class DataStore;

class KeyFilter {
public:
    using Recorder = std::function<void(const PhysicalKeyEvent&)>;

    explicit KeyFilter(std::unique_ptr<IInputLink> link);
    ~KeyFilter();
    KeyFilter(const KeyFilter&) = delete;
    KeyFilter& operator=(const KeyFilter&) = delete;

    // Connects to the filter and takes the keyboard. False when the filter or the virtual
    // keyboard is not available. `rearm` runs (on a thread of the link) when the filter has
    // forgotten its table and wants it again.
    bool Open(std::function<void()> rearm = {});
    bool IsOpen() const { return m_link->IsOpen(); }

    IInputLink& Link() { return *m_link; }
    IVirtualKeys& Keys() { return m_link->Keys(); }
    FilterMonitor& Monitor() { return m_monitor; }

    // Arms the filter with the assignments (store order): the first 256 key codes are
    // watched, and the handler's key map is rebuilt from them, letting go of the program's keys.
    // Assignments equal to the armed ones only hand the table to the link again.
    void ArmKeyFilter(KeyHandler& handler, const std::vector<KeyAssignment>& assignments);
    // The same with the assignments of a profile and layer read from the store.
    void ArmKeyFilter(KeyHandler& handler, DataStore& store, int profile, int layer);
    // Stops the monitor and clears the watched keys; every key passes through again.
    void DisarmKeyFilter();
    // How many times the filter was armed, unchanged assignments included: what the UI probe
    // shows, so a test knows a change was taken even when it let go of nothing.
    std::uint64_t ArmCount() const { return m_arms.load(); }

    // Recording on (a recorder, called on a thread of the link) or off (empty): every key of
    // every keyboard goes to the recorder and none reaches the system.
    bool SetRecorder(Recorder recorder);

    // The keyboards to take over (the configured models' vendor and product IDs).
    void SetKeyboards(const std::vector<KeyboardId>& keyboards) { m_link->SetKeyboards(keyboards); }

    // The program's own exit: nothing stays held, the keyboard goes back to the system and the
    // virtual device is removed.
    void Quit();

private:
    std::unique_ptr<IInputLink> m_link;
    FilterMonitor m_monitor;

    // What the filter was last armed with, and for which handler. Kept here rather than read
    // back from the handler: a caller that changed the handler's map before arming would
    // otherwise look like an unchanged profile and keep the old table.
    std::mutex m_armMutex;
    const KeyHandler* m_armedHandler = nullptr; // guarded by m_armMutex
    std::optional<KeyMap> m_armedMap;           // guarded by m_armMutex; empty: not armed
    std::atomic<std::uint64_t> m_arms{0};

    std::mutex m_recorderMutex;
    Recorder m_recorder; // guarded by m_recorderMutex
};

} // namespace clavora
