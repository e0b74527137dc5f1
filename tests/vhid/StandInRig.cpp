#include "StandInRig.h"

#include "device/emulator/VirtualHidRecorder.h"

#include <gtest/gtest.h>

namespace clavora::test {

// Every assignment built here belongs to profile 1.
KeyAssignment Assign(int keyCode, int type, int value)
{
    KeyAssignment assignment;
    assignment.profile = 1;
    assignment.key_code = keyCode;
    assignment.macro_type = type;
    assignment.macro_value = value;
    return assignment;
}

// Byte 0 stays zero, and usage u sets bit u & 7 of byte 1 + (u >> 3). For example, 0xE0 sets bit 0
// of byte 29. Each usage must fall inside kKeyboardReportSize.
std::vector<std::uint8_t> KeyboardBytes(std::initializer_list<int> usages)
{
    std::vector<std::uint8_t> bytes(vhid::kKeyboardReportSize, 0);
    for (int usage : usages)
        bytes[1 + (usage >> 3)] |= static_cast<std::uint8_t>(1u << (usage & 7));
    return bytes;
}

std::vector<std::uint8_t> Word(int value)
{
    // Low byte first: 0x18A becomes {0x8A, 0x01}.
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF)};
}

// The initializers use emulator, device and filter, so these must be declared before device and
// handler respectively for them to be constructed in time.
StandInRig::StandInRig()
    : device(std::make_unique<VirtualHidRecorder>(
          [this](int id, std::span<const std::uint8_t> data) { emulator.RecordVirtualReport(id, data); }))
    , handler(filter.Keys(), macros, [this](std::chrono::milliseconds pause) {
        std::lock_guard lock(m_pauseMutex);
        m_pauses.push_back(pause);
    })
{
    // The device is found before the filter opens over it. The proxy is added last, so key events
    // reach the handler only once everything is set up.
    EXPECT_TRUE(device.FindVirtualDevice());
    EXPECT_TRUE(filter.Open());
    filter.Monitor().AddProxy(&proxy);
}

StandInRig::~StandInRig()
{
    // Stopping the monitor first means no key event is still being handled while the members it
    // uses are destroyed.
    filter.Monitor().Stop();
}

void StandInRig::Arm(const std::vector<KeyAssignment>& assignments)
{
    filter.ArmKeyFilter(handler, assignments);
    // Clearing drops any reports written while arming, so tests see only what their own keys
    // cause.
    emulator.Clear();
}

void StandInRig::Settle()
{
    // Fails if the monitor has not gone idle within five seconds. The ASSERT only returns from
    // Settle, not from the calling test.
    ASSERT_TRUE(filter.Monitor().WaitIdle(std::chrono::seconds(5)));
}

void StandInRig::Press(std::uint32_t usage)
{
    ASSERT_TRUE(keys->Press(usage));
    Settle();
}

void StandInRig::Release(std::uint32_t usage)
{
    ASSERT_TRUE(keys->Release(usage));
    Settle();
}

void StandInRig::Tap(std::uint32_t usage)
{
    Press(usage);
    Release(usage);
}

std::vector<std::uint8_t> StandInRig::LastReport(std::uint8_t id) const
{
    const std::vector<VirtualReport> reports = emulator.VirtualReports();
    // Walks from the newest report back, so the last report with this id wins.
    for (auto it = reports.rbegin(); it != reports.rend(); ++it) {
        if (it->id == id)
            return it->bytes;
    }
    return {};
}

std::vector<VirtualReport> StandInRig::TakeReports()
{
    std::vector<VirtualReport> reports = emulator.VirtualReports();
    // Clearing here makes the next call return only reports written after this one.
    emulator.Clear();
    return reports;
}

std::vector<std::chrono::milliseconds> StandInRig::Pauses() const
{
    // The pause callback and this reader may run on different threads, so both go through the same
    // mutex.
    std::lock_guard lock(m_pauseMutex);
    return m_pauses;
}

} // namespace clavora::test
