/*
 * Tracks which configured keyboard modes are attached and which model the program serves.
 * OnDeviceChange matches a hotplug path against the modes, records a notice, and queues at most
 * one waiting rescan through m_rescanQueued. Rescan reopens the interfaces and probes each mode
 * without the lock, then merges the results under it; a removal seen while the scan ran overrides
 * what the scan found. CheckConnection or UseModel then picks a device type and uses m_seen
 * (Present/Away) to report once that a served model had gone away. Every member is guarded by
 * m_mutex, and calls into the HID layer, the view and the task queue happen with it released.
 */
#include "device/DevicePresence.h"

#include "platform/InterfacePath.h"

#include <algorithm>
#include <utility>
#include <cctype>

namespace clavora {

namespace {

std::string ToUpper(std::string text)
{
    // The unsigned char cast keeps toupper defined for bytes above 127.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

DevicePresence::DevicePresence(const std::vector<DeviceEntry>& modes, QueueTask queueTask)
    : m_queueTask(std::move(queueTask))
{
    // m_modes keeps config order and never changes size after this, so indices into it match the
    // entries copied in Rescan and the index IsModeConnected takes.
    for (const DeviceEntry& entry : modes)
        m_modes.push_back({entry, false});
}

bool DevicePresence::Matches(const Mode& mode, const std::string& upperPath)
{
    // An empty fragment would occur in every path; it identifies no interface.
    return !mode.entry.hid_interface.empty() && upperPath.find(mode.entry.hid_interface) != std::string::npos;
}

bool DevicePresence::OnDeviceChange(const HotplugEvent& change)
{
    // Uppercased once so that every fragment search below runs on the same text.
    const std::string path = ToUpper(change.path);
    if (path.find(kBluetoothHidService) != std::string::npos)
        return false; // the keyboard's Bluetooth side is not served
    int task = 0;
    bool queued = false;
    {
        std::lock_guard lock(m_mutex);
        // Only the first matching mode is handled, because of the break below.
        for (Mode& mode : m_modes) {
            // A removal during a scan may concern a mode that scan is about to mark connected.
            if (!change.arrival && !mode.connected && !m_scanning)
                continue;
            if (!Matches(mode, path))
                continue;
            if (change.arrival) {
                m_notice = {1, mode.entry.device_type};
                task = kTaskRescanArrival;
            } else {
                mode.connected = false;
                // What the running scan found of it is out of date already.
                mode.goneDuringScan = m_scanning;
                m_notice = {2, mode.entry.mode};
                task = kTaskRescanRemoval;
                // Gone for good only when no other connection of the keyboard is left: a
                // receiver still attached keeps it powered.
                const auto seen = m_seen.find(mode.entry.device_type);
                if (seen != m_seen.end() && !AnyModeConnectedLocked(mode.entry.device_type))
                    seen->second = Seen::Away;
            }
            break;
        }
        // exchange returns whether a rescan was already waiting. For two arrivals in a row, the
        // first sees false and queues a task; the second sees true and only updates the notice.
        queued = std::exchange(m_rescanQueued, m_rescanQueued || task != 0);
    }
    if (task == 0)
        return false;
    if (!queued)
        m_queueTask(task);
    return true;
}

void DevicePresence::OnResume()
{
    {
        std::lock_guard lock(m_mutex);
        // Every model seen so far becomes Away, so the next time each is served, KeyboardReturned
        // is true.
        for (auto& [type, seen] : m_seen)
            seen = Seen::Away;
        // A rescan already waiting will see the resumed state; no second one is queued.
        if (std::exchange(m_rescanQueued, true))
            return;
    }
    m_queueTask(kTaskRescanArrival);
}

bool DevicePresence::AnyModeConnectedLocked(int deviceType) const
{
    return std::any_of(m_modes.begin(), m_modes.end(),
        [deviceType](const Mode& mode) { return mode.connected && mode.entry.device_type == deviceType; });
}

bool DevicePresence::AnyModeFoundLocked(int deviceType) const
{
    return std::any_of(m_modes.begin(), m_modes.end(),
        [deviceType](const Mode& mode) { return mode.found && mode.entry.device_type == deviceType; });
}

HotplugNotice DevicePresence::LastNotice() const
{
    std::lock_guard lock(m_mutex);
    return m_notice;
}

void DevicePresence::Rescan(IPresenceHid& hid, IDeviceStateView& view)
{
    {
        std::lock_guard lock(m_mutex);
        // Changes from now on need a scan of their own.
        m_rescanQueued = false;
        // While this is set, removals of modes not yet marked connected are still recorded.
        m_scanning = true;
        m_modelConnected = false;
    }
    // The wanted type is reset to 0 (any) so that the interface search below is not narrowed to
    // the previously served model.
    hid.CloseAll();
    hid.Scan();
    hid.SetWantedDeviceType(0);
    view.ResetAllState();

    // Entries are copied under the lock so the probing loop can run without it.
    std::vector<DeviceEntry> entries;
    {
        std::lock_guard lock(m_mutex);
        for (const Mode& mode : m_modes)
            entries.push_back(mode.entry);
    }
    // The HID layer and the view are called without our lock held.
    std::vector<bool> found(entries.size(), false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const DeviceEntry& entry = entries[i];
        // A non-negative result from FindInterface counts as found.
        found[i] = hid.FindInterface(static_cast<std::uint16_t>(entry.vid), static_cast<std::uint16_t>(entry.pid),
                                     entry.name, entry.mode) >= 0;
        if (found[i])
            view.SetDeviceState(entry.device_type, 1);
    }
    const bool interfaceFound = hid.AnyInterfaceOpen();

    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A removal while the scan ran wins; the scan queued after it looks again.
        const bool gone = std::exchange(m_modes[i].goneDuringScan, false);
        m_modes[i].found = found[i] && !gone;
        if (!m_modes[i].found)
            continue;
        m_modes[i].connected = true;
        // Set only when at least one mode was found; Rescan cleared it at the start.
        m_modelConnected = true;
        // A model seen for the first time holds whatever it holds; one that went away stays
        // away until it is served again.
        m_seen.try_emplace(entries[i].device_type, Seen::Present);
    }
    // A model with no mode found in this scan turns Away even if no removal event arrived for it.
    for (auto& [type, seen] : m_seen) {
        if (!AnyModeFoundLocked(type))
            seen = Seen::Away;
    }
    m_interfaceFound = interfaceFound;
    m_scanning = false;
}

int DevicePresence::ChooseDeviceTypeLocked() const
{
    // For example, if the user picked 305 and it is still found, 305 is served; otherwise 201 if
    // found, else the first found mode in file order, else 201.
    if (m_pickedType != 0 && AnyModeFoundLocked(m_pickedType))
        return m_pickedType;
    if (AnyModeFoundLocked(kConnectedDeviceType))
        return kConnectedDeviceType;
    for (const Mode& mode : m_modes) {
        if (mode.found)
            return mode.entry.device_type;
    }
    return kConnectedDeviceType;
}

PresencePage DevicePresence::CheckConnection(IPresenceHid& hid)
{
    bool modelConnected;
    int deviceType;
    {
        std::lock_guard lock(m_mutex);
        // Cleared first so that a check ending early reports no returned keyboard.
        m_returned = false;
        // m_deviceType and m_connectionMode keep their previous values on this path.
        if (!m_interfaceFound)
            return PresencePage::NoInterface;
        modelConnected = m_modelConnected;
        deviceType = ChooseDeviceTypeLocked();
    }
    hid.SetWantedDeviceType(deviceType);
    const int connectionMode = hid.ConnectionMode();
    {
        std::lock_guard lock(m_mutex);
        m_connectionMode = connectionMode;
        m_deviceType = deviceType;
        // Only a wireless link answered and no mode matched: no tasks are queued and nothing is
        // served.
        if ((connectionMode == 1 || connectionMode == 2) && !modelConnected)
            return PresencePage::WirelessWithoutModel;
        m_returned = ServeLocked(deviceType);
    }
    // The firmware check is queued before the profile task, with the lock released.
    m_queueTask(kTaskFirmwareCheck);
    m_queueTask(kTaskApplyProfile);
    return PresencePage::Connected;
}

int DevicePresence::GetDeviceType() const
{
    std::lock_guard lock(m_mutex);
    return m_deviceType;
}

bool DevicePresence::KeyboardReturned() const
{
    std::lock_guard lock(m_mutex);
    return m_returned;
}

int DevicePresence::UseModel(IPresenceHid& hid, int deviceType)
{
    hid.SetWantedDeviceType(deviceType);
    const int connectionMode = hid.ConnectionMode();
    std::lock_guard lock(m_mutex);
    // ChooseDeviceTypeLocked prefers this type in later checks for as long as a mode of it is
    // found.
    m_pickedType = deviceType;
    m_deviceType = deviceType;
    m_connectionMode = connectionMode;
    m_returned = ServeLocked(deviceType);
    return connectionMode;
}

bool DevicePresence::ServeLocked(int deviceType)
{
    const auto seen = m_seen.find(deviceType);
    // A type never seen, or one with no mode found in the last scan, is not marked and reports
    // false.
    if (seen == m_seen.end() || !AnyModeFoundLocked(deviceType))
        return false;
    // Setting Present here means a return is reported only once, until the model turns Away again.
    const bool returned = seen->second == Seen::Away;
    seen->second = Seen::Present;
    return returned;
}

bool DevicePresence::InterfaceFound() const
{
    std::lock_guard lock(m_mutex);
    return m_interfaceFound;
}

bool DevicePresence::ModelConnected() const
{
    std::lock_guard lock(m_mutex);
    return m_modelConnected;
}

int DevicePresence::GetConnectionMode() const
{
    std::lock_guard lock(m_mutex);
    return m_connectionMode;
}

bool DevicePresence::IsModeConnected(std::size_t index) const
{
    std::lock_guard lock(m_mutex);
    return index < m_modes.size() && m_modes[index].connected;
}

// Duplicate vid/pid pairs are skipped, so the result keeps the first occurrence in config order.
std::vector<KeyboardId> DevicePresence::Keyboards() const
{
    std::lock_guard lock(m_mutex);
    std::vector<KeyboardId> keyboards;
    for (const Mode& mode : m_modes) {
        const KeyboardId id{static_cast<std::uint16_t>(mode.entry.vid), static_cast<std::uint16_t>(mode.entry.pid)};
        if (std::find(keyboards.begin(), keyboards.end(), id) == keyboards.end())
            keyboards.push_back(id);
    }
    return keyboards;
}

} // namespace clavora
