#include "macros/RecordedKey.h"

#include "description/KeyCodes.h"
#include "description/PlatformKeyCodes.h"
#include "device/ConsumerUsage.h"
#include "device/IKeySource.h"

namespace clavora {

namespace {

// The keyboard page's own mute and volume keys, as the media virtual keys.
constexpr int kUsageMute = 127;
constexpr int kUsageVolumeUp = 128;
constexpr int kUsageVolumeDown = 129;
constexpr int kVkVolumeMute = 173;
constexpr int kVkVolumeDown = 174;
constexpr int kVkVolumeUp = 175;
// Keyboard usages above the right GUI key are no keys; the program's function codes share
// their numbers.
constexpr int kLastKeyUsage = 231;

constexpr int kVkReturn = 13;
constexpr int kVkShift = 16;
constexpr int kVkControl = 17;
constexpr int kVkMenu = 18;
constexpr int kVkSeparator = 108;

// The generic virtual key a window reports for a key that has a left and a right one.
int GenericOf(int virtualKey)
{
    switch (virtualKey) {
    case 160:
    case 161:
        return kVkShift;
    case 162:
    case 163:
        return kVkControl;
    case 164:
    case 165:
        return kVkMenu;
    case kVkSeparator:
        return kVkReturn;
    default:
        return virtualKey;
    }
}

} // namespace

int RecordedVirtualKey(std::uint32_t usage)
{
    const int id = UsageId(usage);
    switch (UsagePage(usage)) {
    case kKeyboardPage:
        if (id == kUsageMute)
            return kVkVolumeMute;
        if (id == kUsageVolumeUp)
            return kVkVolumeUp;
        if (id == kUsageVolumeDown)
            return kVkVolumeDown;
        return id <= kLastKeyUsage ? KeyCodeToVirtualKey(id) : 0;
    case kConsumerPage:
        return KeyCodeToVirtualKey(KeyCodeOfConsumerUsage(id));
    default:
        return 0;
    }
}

int WindowKeyVirtualKey(int virtualKey, int usage)
{
    const int exact = ScancodeToVirtualKey(usage);
    return exact != 0 && exact != virtualKey && GenericOf(exact) == virtualKey ? exact : virtualKey;
}

} // namespace clavora
