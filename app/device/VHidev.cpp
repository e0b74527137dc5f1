/*
 * Keeps what each owner holds on four inputs and turns every change into a whole report written
 * through the backend. Keyboard usages and mouse buttons are per-owner counter arrays merged into
 * bitmaps. Consumer and system usages are press-ordered lists, and the last entry is the one
 * reported. Every public call takes the one mutex, and the Locked helpers assume it is already
 * held.
 */
#include "device/VHidev.h"

#include <algorithm>
#include <cstring>

namespace clavora {

namespace {

// Data room of one output report behind the marker and the report ID.
constexpr std::size_t kMaxReportData = vhid::kOutputReportSize - 2;

} // namespace

VHidev::VHidev(std::unique_ptr<IVirtualHidBackend> backend)
    : m_backend(std::move(backend))
{
}

VHidev::~VHidev()
{
    Release();
}

bool VHidev::Write(const std::uint8_t* data, std::size_t length, std::uint8_t reportId)
{
    std::lock_guard lock(m_mutex);
    return WriteLocked(data, length, reportId);
}

bool VHidev::WriteLocked(const std::uint8_t* data, std::size_t length, std::uint8_t reportId)
{
    // With no backend, or a closed one, every write returns false; the hold state has still
    // changed, but the system is told nothing.
    if (!m_backend || !m_backend->IsOpen())
        return false;
    // Byte 0 is the marker and byte 1 the report ID, then the data; unused bytes stay zero.
    vhid::OutputReport report = {};
    report[0] = vhid::kOutputReportMarker;
    std::size_t offset = 2;
    std::size_t room = kMaxReportData;
    if (reportId == 0) {
        // Without a report ID the data starts right behind the marker.
        offset = 1;
        room = kMaxReportData + 1;
    } else {
        report[1] = reportId;
    }
    // Data longer than the room is cut off without an error. A null pointer sends zeros behind the
    // header.
    if (data != nullptr)
        std::memcpy(report.data() + offset, data, std::min(length, room));
    return m_backend->Write(report);
}

namespace {

// Applies one owner's press or release to a hold counter: the keyboard's holds count (each
// press has its own release), the program's are simply on or off.
void Hold(std::uint8_t& holds, bool pressed, KeyOwner owner)
{
    // A program press sets 1, so two presses and one release leave the key released. A keyboard
    // press counts up and stops at 0xFF rather than wrapping to 0, and a release at 0 stays 0.
    if (owner == KeyOwner::Program)
        holds = pressed ? 1 : 0;
    else if (pressed)
        holds = holds == 0xFF ? holds : static_cast<std::uint8_t>(holds + 1);
    else if (holds > 0)
        --holds;
}

template <std::size_t N>
bool IsHeld(const std::array<std::array<std::uint8_t, N>, kKeyOwnerCount>& holds, std::size_t index)
{
    for (const auto& owner : holds) {
        if (owner[index] != 0)
            return true;
    }
    return false;
}

} // namespace

void VHidev::ClearReportsLocked()
{
    m_keys = {};
    m_buttons = {};
    m_consumer.clear();
    m_system.clear();
}

void VHidev::WriteAllLocked()
{
    WriteKeyboardLocked();
    WriteMouseLocked();
    WriteUsageLocked(m_consumer, vhid::kConsumerReportId);
    WriteUsageLocked(m_system, vhid::kSystemReportId);
}

void VHidev::ResetReports()
{
    std::lock_guard lock(m_mutex);
    ClearReportsLocked();
    WriteAllLocked();
}

void VHidev::ReleaseOwner(KeyOwner owner)
{
    const auto index = static_cast<std::size_t>(owner);
    std::lock_guard lock(m_mutex);
    m_keys[index] = {};
    m_buttons[index] = {};
    const auto ownedBy = [owner](const HeldUsage& held) { return held.owner == owner; };
    std::erase_if(m_consumer, ownedBy);
    std::erase_if(m_system, ownedBy);
    WriteAllLocked();
}

bool VHidev::WriteKeyboardLocked()
{
    std::uint8_t report[vhid::kKeyboardReportSize] = {};
    for (std::size_t usage = 0; usage < vhid::kKeyboardUsageCount; ++usage) {
        if (IsHeld(m_keys, usage))
            report[1 + (usage >> 3)] |= static_cast<std::uint8_t>(1u << (usage & 7));
    }
    return WriteLocked(report, sizeof report, vhid::kKeyboardReportId);
}

bool VHidev::WriteMouseLocked()
{
    std::uint8_t report[vhid::kMouseReportSize] = {};
    for (std::size_t bit = 0; bit < vhid::kMouseButtonBits; ++bit) {
        if (IsHeld(m_buttons, bit))
            report[0] |= static_cast<std::uint8_t>(1u << bit);
    }
    return WriteLocked(report, sizeof report, vhid::kMouseReportId);
}

bool VHidev::Key(int usage, bool pressed, KeyOwner owner)
{
    // Out-of-range values are refused before the lock and change no state.
    if (usage < 0 || usage >= vhid::kKeyboardUsageCount)
        return false;
    std::lock_guard lock(m_mutex);
    Hold(m_keys[static_cast<std::size_t>(owner)][static_cast<std::size_t>(usage)], pressed, owner);
    return WriteKeyboardLocked();
}

bool VHidev::MouseButton(int bit, bool pressed, KeyOwner owner)
{
    if (bit < 0 || bit >= vhid::kMouseButtonBits)
        return false;
    std::lock_guard lock(m_mutex);
    Hold(m_buttons[static_cast<std::size_t>(owner)][static_cast<std::size_t>(bit)], pressed, owner);
    return WriteMouseLocked();
}

bool VHidev::WriteUsageLocked(const std::vector<HeldUsage>& held, std::uint8_t reportId)
{
    // The report holds one usage: the one pressed last of those still held.
    const std::uint16_t usage = held.empty() ? 0 : held.back().usage;
    // Little-endian: usage 0x00E9 goes out as the bytes 0xE9, 0x00. An empty list sends 0.
    const std::uint8_t data[2] = {static_cast<std::uint8_t>(usage & 0xFF), static_cast<std::uint8_t>(usage >> 8)};
    return WriteLocked(data, sizeof data, reportId);
}

namespace {

template <class Held>
void HoldUsage(std::vector<Held>& held, int usage, bool pressed, KeyOwner owner)
{
    const auto value = static_cast<std::uint16_t>(usage);
    const auto same = [&](const Held& entry) { return entry.usage == value && entry.owner == owner; };
    // A keyboard press appends another entry even when the same one is already there, so each of
    // its releases removes exactly one.
    if (pressed) {
        if (owner == KeyOwner::Program)
            std::erase_if(held, same); // a second press of the program's moves it to the top
        held.push_back({value, owner});
        return;
    }
    // A release removes only the newest matching entry of that owner; std::next(last).base() is
    // the forward iterator to that element. With no match, nothing is removed, but the report is
    // still rewritten.
    const auto last = std::find_if(held.rbegin(), held.rend(), same);
    if (last != held.rend())
        held.erase(std::next(last).base());
}

} // namespace

bool VHidev::Consumer(int usage, bool pressed, KeyOwner owner)
{
    if (usage < 0 || usage > 0xFFFF)
        return false;
    std::lock_guard lock(m_mutex);
    HoldUsage(m_consumer, usage, pressed, owner);
    return WriteUsageLocked(m_consumer, vhid::kConsumerReportId);
}

bool VHidev::SystemControl(int usage, bool pressed, KeyOwner owner)
{
    if (usage < 0 || usage > 0xFFFF)
        return false;
    std::lock_guard lock(m_mutex);
    HoldUsage(m_system, usage, pressed, owner);
    return WriteUsageLocked(m_system, vhid::kSystemReportId);
}

bool VHidev::FindVirtualDevice()
{
    std::lock_guard lock(m_mutex);
    if (!m_backend)
        return false;
    if (m_backend->IsOpen())
        return true;
    // A fresh device starts with nothing held; our copies of the reports must agree.
    ClearReportsLocked();
    return m_backend->Open();
}

void VHidev::CloseDevice()
{
    std::lock_guard lock(m_mutex);
    if (m_backend)
        m_backend->Close();
    ClearReportsLocked();
}

bool VHidev::IsFound() const
{
    std::lock_guard lock(m_mutex);
    return m_backend && m_backend->IsOpen();
}

void VHidev::Release()
{
    // Resetting comes first, so the cleared reports are written while the device is still open,
    // and only then is it closed.
    ResetReports();
    CloseDevice();
}

} // namespace clavora
