#pragma once

// The keyboard's firmware as the update service sees it: KeyboardHid's query and CloseAll.

#include "device/KeyboardHid.h"
#include "update/UpdateHost.h"

namespace clavora {

class KeyboardFirmware final : public IFirmwareDevice {
public:
    explicit KeyboardFirmware(KeyboardHid& hid) : m_hid(hid) { }

    bool QueryFirmwareVersion(int& version) override { return m_hid.QueryFirmwareVersion(version); }
    void CloseAll() override { m_hid.CloseAll(); }

private:
    KeyboardHid& m_hid;
};

} // namespace clavora
