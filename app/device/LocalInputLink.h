#pragma once

// LocalInputLink - the key filter and the virtual keyboard inside the program: used with the
// stand-in keyboard and in tests, and by developer tools. The key source's thread runs the
// filter, which writes the virtual reports itself.

#include "device/IInputLink.h"
#include "device/IKeySource.h"
#include "device/VHidev.h"
#include "inputd/InputFilter.h"

#include <memory>
#include <mutex>

namespace clavora {

// The program's keys on a virtual device in this process.
class ProgramKeys : public IVirtualKeys {
public:
    explicit ProgramKeys(VHidev& device)
        : m_device(device)
    {
    }
    bool FindVirtualDevice() override { return m_device.FindVirtualDevice(); }
    bool Key(int usage, bool pressed) override { return m_device.Key(usage, pressed, KeyOwner::Program); }
    bool MouseButton(int bit, bool pressed) override { return m_device.MouseButton(bit, pressed, KeyOwner::Program); }
    bool Consumer(int usage, bool pressed) override { return m_device.Consumer(usage, pressed, KeyOwner::Program); }
    bool SystemControl(int usage, bool pressed) override
    {
        return m_device.SystemControl(usage, pressed, KeyOwner::Program);
    }
    void ResetReports() override { m_device.ReleaseOwner(KeyOwner::Program); }

private:
    VHidev& m_device;
};

class LocalInputLink : public IInputLink {
public:
    LocalInputLink(VHidev& device, std::shared_ptr<IKeySource> source);
    ~LocalInputLink() override;

    bool Open(InputLinkEvents events) override;
    void Close() override;
    bool IsOpen() const override;
    bool Arm(std::span<const WatchedKeyAction> table) override;
    bool Disarm() override;
    bool SetRecording(bool on) override;
    void SetKeyboards(const std::vector<KeyboardId>& keyboards) override;
    IVirtualKeys& Keys() override { return m_keys; }

    InputFilter& Filter() { return m_filter; }

private:
    VHidev& m_device;
    std::shared_ptr<IKeySource> m_source;
    InputFilter m_filter;
    ProgramKeys m_keys;

    mutable std::mutex m_mutex;
    bool m_open = false;      // guarded by m_mutex
    InputLinkEvents m_events; // guarded by m_mutex
};

} // namespace clavora
