/*
 * Creates the one VHidev on first call, over a backend made from KeyboardHid's StandIn().
 */
#include "device/VHidev.h"

#include "device/InputBackends.h"
#include "device/KeyboardHid.h"

namespace clavora {

VHidev& VHidev::Get()
{
    static VHidev device(CreateVirtualHidBackend(KeyboardHid::GetInstance().StandIn()));
    return device;
}

} // namespace clavora
