// Any event stream from two grabbed keyboards' event nodes, decoded and run through the key
// filter while its table and recording change: whatever comes, once the nodes go away (their
// held keys released, as the key source does) nothing is left held on the virtual device.
//
// Input: records of 5 bytes. Byte 0 picks the record: below 0xF0 an input event of node
// (byte 0 & 1) with type EV_KEY/EV_MSC/EV_SYN/other (byte 0 >> 1 & 3), code (bytes 1-2) and
// value (byte 3, signed) - byte 4 is the MSC_SCAN usage page for EV_MSC; 0xF0 arms one entry
// (key code byte 1, action kind byte 2 % 6, value byte 3); 0xF1 clears the table; 0xF2
// switches recording; 0xF3 is the link closing.
#include "FuzzSupport.h"

#include "description/PlatformKeyCodes.h"
#include "device/VHidev.h"
#include "device/emulator/VirtualHidRecorder.h"
#include "inputd/InputFilter.h"
#include "platform/EvdevKeyDecoder.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using namespace clavora;
using fuzz::Check;

std::uint32_t UsageOf(std::uint16_t code)
{
    return static_cast<std::uint32_t>(EvdevToHidUsage(code));
}

struct Node {
    EvdevKeyDecoder decoder { UsageOf };
    std::vector<PhysicalKeyEvent> held;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::array<std::vector<std::uint8_t>, 5> last {};
    VHidev device(std::make_unique<VirtualHidRecorder>([&](int id, std::span<const std::uint8_t> bytes) {
        if (id > 0 && id < 5)
            last[static_cast<std::size_t>(id)].assign(bytes.begin(), bytes.end());
    }));
    device.FindVirtualDevice();
    InputFilter filter(device);
    filter.SetWatchedSink([](const FilterKeyEvent&) { });
    std::vector<WatchedKeyAction> table;
    bool recording = false;
    std::array<Node, 2> nodes;

    for (std::size_t at = 0; at + 5 <= size; at += 5) {
        const std::uint8_t* r = data + at;
        switch (r[0]) {
        case 0xF0:
            table.push_back({ r[1], 7, { static_cast<KeyActionKind>(r[2] % 6), r[3] } });
            filter.Arm(table);
            continue;
        case 0xF1:
            table.clear();
            filter.Disarm();
            continue;
        case 0xF2:
            recording = !recording;
            filter.SetRecorder(recording ? [](const PhysicalKeyEvent&) { } : InputFilter::Recorder());
            continue;
        case 0xF3:
            filter.ReleaseHeldKeys();
            continue;
        default:
            break;
        }
        static constexpr std::uint16_t kTypes[] = { EV_KEY, EV_MSC, EV_SYN, EV_REL };
        const std::size_t index = r[0] & 1;
        Node& node = nodes[index];
        const std::uint16_t type = kTypes[(r[0] >> 1) & 3];
        std::uint16_t code = static_cast<std::uint16_t>(r[1] | r[2] << 8);
        std::int32_t value = static_cast<std::int8_t>(r[3]);
        if (type == EV_MSC) {
            code = MSC_SCAN;
            value = static_cast<std::int32_t>(static_cast<std::uint32_t>(r[4]) << 16 | r[1] | r[2] << 8);
        }
        std::optional<PhysicalKeyEvent> key = node.decoder.Feed(type, code, value);
        if (!key)
            continue;
        // As the key source does: the key is named by node and evdev code.
        key->key = static_cast<std::uint32_t>((index + 1) << 16 | code);
        const auto held = std::find_if(node.held.begin(), node.held.end(),
            [&](const PhysicalKeyEvent& down) { return down.key == key->key; });
        if (key->pressed && held == node.held.end())
            node.held.push_back(*key);
        else if (!key->pressed && held != node.held.end())
            node.held.erase(held);
        filter.OnPhysicalKey(*key);
    }

    // Both keyboards go away.
    for (Node& node : nodes) {
        for (PhysicalKeyEvent release : node.held) {
            release.pressed = false;
            filter.OnPhysicalKey(release);
        }
    }
    Check(filter.HeldKeyCount() == 0);
    for (const std::vector<std::uint8_t>& report : last)
        Check(std::all_of(report.begin(), report.end(), [](std::uint8_t b) { return b == 0; }));
    return 0;
}
