// The virtual keyboard on the kernel's real HID stack: every kind of report the program writes
// through /dev/uhid comes back out of the input nodes as the key or button it stands for.

#include "EventNodes.h"

#include "device/VHidev.h"
#include "platform/UhidBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace clavora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr KeyboardId kVirtualDevice{kVirtualDeviceVendor, kVirtualDeviceProduct};

class VirtualKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(device.FindVirtualDevice()) << "/dev/uhid cannot be opened";
        // The mouse gets a node of its own, apart from the keys.
        ASSERT_TRUE(nodes.Open(kVirtualDevice, 2)) << "the kernel made " << nodes.Count() << " event nodes";
    }

    VHidev device{std::make_unique<UhidBackend>()};
    EventNodes nodes;
};

TEST_F(VirtualKeyboard, EveryReportKindArrivesAsItsInputEvent)
{
    struct Probe {
        const char* what;
        std::function<void(bool)> write;
        int code;
    };
    const Probe probes[] = {
        {"keyboard usage 4", [&](bool down) { device.Key(0x04, down); }, KEY_A},
        {"keyboard usage 0x28", [&](bool down) { device.Key(0x28, down); }, KEY_ENTER},
        {"left Ctrl (modifier usage 0xE0)", [&](bool down) { device.Key(0xE0, down); }, KEY_LEFTCTRL},
        {"right GUI (modifier usage 0xE7)", [&](bool down) { device.Key(0xE7, down); }, KEY_RIGHTMETA},
        {"consumer volume up 0xE9", [&](bool down) { device.Consumer(0xE9, down); }, KEY_VOLUMEUP},
        {"consumer play/pause 0xCD", [&](bool down) { device.Consumer(0xCD, down); }, KEY_PLAYPAUSE},
        {"consumer browser home 0x223", [&](bool down) { device.Consumer(0x223, down); }, KEY_HOMEPAGE},
        {"system sleep 0x82", [&](bool down) { device.SystemControl(0x82, down); }, KEY_SLEEP},
        {"mouse bit 0", [&](bool down) { device.MouseButton(0, down); }, BTN_LEFT},
        {"mouse bit 1", [&](bool down) { device.MouseButton(1, down); }, BTN_RIGHT},
        {"mouse bit 2", [&](bool down) { device.MouseButton(2, down); }, BTN_MIDDLE},
        {"mouse bit 3", [&](bool down) { device.MouseButton(3, down); }, BTN_SIDE},
        {"mouse bit 4", [&](bool down) { device.MouseButton(4, down); }, BTN_EXTRA},
    };
    for (const Probe& probe : probes) {
        probe.write(true);
        probe.write(false);
        EXPECT_THAT(nodes.CollectAtLeast(2), ElementsAre(KeyEvent{probe.code, 1}, KeyEvent{probe.code, 0})) << probe.what;
    }
    EXPECT_THAT(nodes.HeldNow(), IsEmpty());
}

TEST_F(VirtualKeyboard, KeysOfSeveralReportsHeldTogetherComeUpIndependently)
{
    device.Key(0xE1, true);       // left Shift
    device.Key(0x05, true);       // B
    device.Consumer(0xE2, true);  // mute
    device.MouseButton(0, true);
    EXPECT_THAT(nodes.CollectAtLeast(4), ElementsAre(KeyEvent{KEY_LEFTSHIFT, 1}, KeyEvent{KEY_B, 1}, KeyEvent{KEY_MUTE, 1},
                                             KeyEvent{BTN_LEFT, 1}));
    device.Key(0x05, false);
    EXPECT_THAT(nodes.CollectAtLeast(1), ElementsAre(KeyEvent{KEY_B, 0}));
    EXPECT_THAT(nodes.HeldNow(), ::testing::UnorderedElementsAre(KEY_LEFTSHIFT, KEY_MUTE, BTN_LEFT));
    device.ResetReports();
    EXPECT_THAT(nodes.CollectAtLeast(3), ::testing::UnorderedElementsAre(KeyEvent{KEY_LEFTSHIFT, 0}, KeyEvent{KEY_MUTE, 0},
                                                                 KeyEvent{BTN_LEFT, 0}));
    EXPECT_THAT(nodes.HeldNow(), IsEmpty());
}

TEST_F(VirtualKeyboard, CarriesItsNameAndIdentity)
{
    for (const std::string& name : nodes.Names())
        EXPECT_THAT(name, HasSubstr(kVirtualDeviceName));
}

// Readers get nothing more from a node once its device is removed - not even the releases the
// kernel makes up for keys still down - so the program's exit releases every key with a report
// of its own first, and the removal itself is what readers see last.
TEST_F(VirtualKeyboard, ReleaseLetsGoOfHeldKeysBeforeTheDeviceGoesAway)
{
    device.Key(0x04, true);
    device.Consumer(0xE9, true);
    ASSERT_TRUE(nodes.WaitFor({KEY_VOLUMEUP, 1}));
    device.ResetReports(); // the first half of Release
    EXPECT_THAT(nodes.CollectAtLeast(2), ::testing::UnorderedElementsAre(KeyEvent{KEY_A, 0}, KeyEvent{KEY_VOLUMEUP, 0}));
    device.CloseDevice(); // the second half
    EXPECT_TRUE(nodes.WaitHangUp());
}

} // namespace
} // namespace clavora::test
