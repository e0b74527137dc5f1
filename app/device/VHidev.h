#pragma once

// VHidev - the virtual HID device through which assigned keys, shortcuts and macros reach the
// system as keyboard, mouse, consumer-control and system-control input.
//
//   IVHidevProxy      the one report-write operation other parts are given
//   VHidev            the process-wide device: four reports, each change written at once
//
// Every report change and write happens under one mutex, so the key filter's reading thread and
// the program's own output (macros, shortcuts) interleave report by report, never inside one.
//
// Two owners press keys: the physical keyboard (through the filter) and the program. Each
// owner's holds are kept apart, and a report shows what either holds, so the program releasing
// its own keys never releases a key the user is physically holding. The keyboard's holds are
// counted (the filter pairs every press with its release); the program's are set and cleared,
// since a macro may press a key twice and release it once.

#include "device/IVirtualHidBackend.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace clavora {

class IVHidevProxy {
public:
    virtual ~IVHidevProxy() = default;
    // Writes one report: up to 62 data bytes behind the report ID (up to 63 with ID 0).
    virtual bool Write(const std::uint8_t* data, std::size_t length, std::uint8_t reportId) = 0;
};

enum class KeyOwner : std::uint8_t { Keyboard = 0, Program = 1 };
inline constexpr std::size_t kKeyOwnerCount = 2;

class VHidev : public IVHidevProxy {
public:
    explicit VHidev(std::unique_ptr<IVirtualHidBackend> backend);
    ~VHidev() override;
    VHidev(const VHidev&) = delete;
    VHidev& operator=(const VHidev&) = delete;

    // The process-wide device, created on first use over the backend the program selected.
    static VHidev& Get();

    bool Write(const std::uint8_t* data, std::size_t length, std::uint8_t reportId) override;

    // Clears all four reports of both owners and writes them: keyboard, mouse, consumer, system.
    void ResetReports();
    // Forgets what one owner holds and writes the four reports; the other owner's keys stay.
    void ReleaseOwner(KeyOwner owner);
    // Presses or releases a keyboard usage (0-255) and writes the keyboard report.
    bool Key(int usage, bool pressed, KeyOwner owner = KeyOwner::Program);
    // Presses or releases a mouse button bit (0-7) and writes the mouse report.
    bool MouseButton(int bit, bool pressed, KeyOwner owner = KeyOwner::Program);
    // Writes the consumer report: the usage while pressed; on release the usage still held
    // last, or 0.
    bool Consumer(int usage, bool pressed, KeyOwner owner = KeyOwner::Program);
    // The same for the system control report.
    bool SystemControl(int usage, bool pressed, KeyOwner owner = KeyOwner::Program);

    // Opens (creates) the device when it is not open. True when it is usable.
    bool FindVirtualDevice();
    // Closes the device; the system sees everything it held released.
    void CloseDevice();
    bool IsFound() const;

    // Releases everything and removes the device; used by every exit path.
    void Release();

private:
    // Holds of one kind of input (keyboard usages, mouse buttons) by owner.
    template <std::size_t N>
    using Holds = std::array<std::array<std::uint8_t, N>, kKeyOwnerCount>;
    // A usage held in a one-usage report (consumer, system control).
    struct HeldUsage {
        std::uint16_t usage;
        KeyOwner owner;
    };

    bool WriteLocked(const std::uint8_t* data, std::size_t length, std::uint8_t reportId);
    bool WriteKeyboardLocked();
    bool WriteMouseLocked();
    bool WriteUsageLocked(const std::vector<HeldUsage>& held, std::uint8_t reportId);
    void WriteAllLocked();
    void ClearReportsLocked();

    mutable std::mutex m_mutex;
    std::unique_ptr<IVirtualHidBackend> m_backend;       // guarded by m_mutex
    Holds<vhid::kKeyboardUsageCount> m_keys = {};        // guarded by m_mutex
    Holds<vhid::kMouseButtonBits> m_buttons = {};        // guarded by m_mutex
    std::vector<HeldUsage> m_consumer;                   // in press order; guarded by m_mutex
    std::vector<HeldUsage> m_system;                     // in press order; guarded by m_mutex
};

} // namespace clavora
