/*
 * Keeps the last report bytes a virtual HID device sends, one slot per report ID, and decodes them
 * for tests. The recorder callback fills the slots and counts every report, and the getters read
 * them, all under m_mutex.
 */
#include "ReportLog.h"

namespace clavora::test {

ReportLog::ReportLog()
    : device(std::make_unique<VirtualHidRecorder>([this](int id, std::span<const std::uint8_t> data) {
        std::lock_guard lock(m_mutex);
        // Reports with ID 0 or an ID past the array are not stored, but they are still counted.
        if (id > 0 && id < static_cast<int>(m_last.size()))
            m_last[static_cast<std::size_t>(id)].assign(data.begin(), data.end());
        ++m_count;
    }))
{
    device.FindVirtualDevice();
}

std::vector<int> ReportLog::HeldKeys() const
{
    std::lock_guard lock(m_mutex);
    std::vector<int> held;
    const std::vector<std::uint8_t>& report = m_last[vhid::kKeyboardReportId];
    // A keyboard report not yet seen, or of another size, yields no held keys.
    for (int usage = 0; usage < 256 && report.size() == vhid::kKeyboardReportSize; ++usage) {
        // Byte 0 is skipped; usage u sits in byte 1 + u/8 at bit u%8, so usage 0x04 is bit 4 of
        // byte 1.
        if (report[1 + (usage >> 3)] & (1u << (usage & 7)))
            held.push_back(usage);
    }
    return held;
}

namespace {

int Word(const std::vector<std::uint8_t>& report)
{
    // Little-endian, so bytes E9 00 give 0xE9; fewer than two bytes read as 0.
    return report.size() >= 2 ? report[0] | (report[1] << 8) : 0;
}

} // namespace

int ReportLog::Consumer() const
{
    std::lock_guard lock(m_mutex);
    return Word(m_last[vhid::kConsumerReportId]);
}

int ReportLog::System() const
{
    std::lock_guard lock(m_mutex);
    return Word(m_last[vhid::kSystemReportId]);
}

int ReportLog::MouseButtons() const
{
    std::lock_guard lock(m_mutex);
    const std::vector<std::uint8_t>& report = m_last[vhid::kMouseReportId];
    return report.empty() ? 0 : report[0];
}

bool ReportLog::NothingHeld() const
{
    // Each getter takes the lock on its own, so the four values are read one after another.
    return HeldKeys().empty() && Consumer() == 0 && System() == 0 && MouseButtons() == 0;
}

std::size_t ReportLog::Count() const
{
    std::lock_guard lock(m_mutex);
    return m_count;
}

} // namespace clavora::test
