#include "device/InputBackends.h"

#include "description/PlatformKeyCodes.h"
#include "device/emulator/Emulator.h"
#include "device/emulator/KeySourceStandIn.h"
#include "device/emulator/VirtualHidRecorder.h"
#include "device/InputServiceClient.h"
#include "device/LocalInputLink.h"
#include "device/VHidev.h"
#include "platform/EvdevKeySource.h"
#include "platform/UhidBackend.h"

#include <cstdlib>

namespace clavora {

namespace {

// For key nodes that send no MSC_SCAN with their keys.
std::uint32_t KeyboardUsageOfEvdevKey(std::uint16_t evdevCode)
{
    const int usage = EvdevToHidUsage(evdevCode);
    // A non-positive result means no keyboard usage, and 0 is returned; usage 4 becomes
    // 0x00070004.
    return usage > 0 ? MakeUsage(kKeyboardPage, static_cast<std::uint16_t>(usage)) : 0;
}

} // namespace

std::unique_ptr<IVirtualHidBackend> CreateVirtualHidBackend(Emulator* standIn)
{
    if (standIn == nullptr)
        return std::make_unique<UhidBackend>();
    return std::make_unique<VirtualHidRecorder>(
        [standIn](int id, std::span<const std::uint8_t> data) { standIn->RecordVirtualReport(id, data); });
}

std::shared_ptr<IKeySource> CreateKeySource(Emulator* standIn)
{
    if (standIn == nullptr)
        return std::make_shared<EvdevKeySource>(KeyboardUsageOfEvdevKey);
    auto source = std::make_shared<KeySourceStandIn>();
    std::weak_ptr<KeySourceStandIn> weak = source;
    standIn->SetKeyInput([weak](int usage, bool pressed) {
        const auto keys = weak.lock();
        // Negative usages are refused before the cast to unsigned.
        if (!keys || usage < 0)
            return false;
        const auto value = static_cast<std::uint32_t>(usage);
        return pressed ? keys->Press(value) : keys->Release(value);
    });
    return source;
}

std::unique_ptr<IInputLink> CreateInputLink(Emulator* standIn)
{
    const char* socket = std::getenv("CLAVORA_INPUTD_SOCKET");
    if (socket != nullptr && *socket != '\0')
        return std::make_unique<InputServiceClient>(socket);
    if (standIn == nullptr)
        return std::make_unique<InputServiceClient>();
    return std::make_unique<LocalInputLink>(VHidev::Get(), CreateKeySource(standIn));
}

} // namespace clavora
