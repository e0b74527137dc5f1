// What a keyboard (or something posing as one) answers to the slot-table and firmware-version
// queries, and the version text the update server sends beside it. Input: the 28 bytes of the
// slot table, the two version bytes, then the server's text. Every slot the table names is
// cleared with frames of the protocol's own size; the version comparison takes any numbers.
#include "FuzzSupport.h"

#include "device/protocol/FeatureCommands.h"
#include "update/VersionText.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace clavora;
using fuzz::Check;
    using namespace clavora::protocol;
    if (size < kSlotTableSize + 2)
        return 0;
    SlotTableBytes bytes {};
    std::copy_n(data, kSlotTableSize, bytes.begin());
    const SlotTable table = ParseSlotTable(bytes);
    for (std::size_t slot = 0; slot < table.remap_keys.size(); ++slot) {
        if (table.remap_keys[slot] == 0)
            continue;
        const FeatureFrame frame = SetRemapSlot(static_cast<int>(slot + 1), 0, 0);
        Check(frame[0] == kFeatureReportId);
    }
    for (std::size_t slot = 0; slot < table.macro_keys.size(); ++slot) {
        if (table.macro_keys[slot] == 0)
            continue;
        const SlotMacroFrames frames = UploadSlotMacro(0, static_cast<int>(slot + 1), 0, 0, nullptr);
        Check(std::all_of(frames.begin(), frames.end(), [](const FeatureFrame& f) { return f[0] == kFeatureReportId; }));
    }

    const int version = data[kSlotTableSize] * 256 + data[kSlotTableSize + 1];
    const int number = FirmwareVersionNumber(version);
    Check(number >= 0);
    const std::string remote(reinterpret_cast<const char*>(data) + kSlotTableSize + 2, size - kSlotTableSize - 2);
    [[maybe_unused]] const bool newer = number < DecimalToInt(remote);
    if (const std::optional<std::string> published = PublishedVersion(remote))
        Check(!published->empty() && published->find('/') == std::string::npos);
    IsOlderVersion(remote, remote);
    return 0;
}
