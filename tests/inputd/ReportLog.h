#pragma once

// A virtual device over a recorder that keeps the last report of each kind, so tests can ask
// what the system sees as held right now.

#include "device/VHidev.h"
#include "device/emulator/VirtualHidRecorder.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace clavora::test {

class ReportLog {
public:
    ReportLog();

    // The usages the last keyboard report holds; the last consumer, system and mouse values.
    std::vector<int> HeldKeys() const;
    int Consumer() const;
    int System() const;
    int MouseButtons() const;
    bool NothingHeld() const;
    std::size_t Count() const;

private:
    mutable std::mutex m_mutex;
    std::array<std::vector<std::uint8_t>, 5> m_last; // by report ID; guarded by m_mutex
    std::size_t m_count = 0;                         // guarded by m_mutex

public:
    // Last: it writes its final empty reports into the log when it goes.
    VHidev device;
};

} // namespace clavora::test
