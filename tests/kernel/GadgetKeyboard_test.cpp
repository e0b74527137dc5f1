// A configured keyboard plugged in for real (a USB gadget the guest kernel enumerates): the
// program finds it over hidraw, follows it through udev as it comes and goes, and the frames
// its tasks send arrive at the keyboard's vendor interfaces. The frames are decoded here from
// the protocol's frame layouts, independently of the program's encoders.

#include "Assignments.h"
#include "DeviceRig.h"
#include "UsbGadget.h"

#include "device/KeyboardHid.h"
#include "device/LightTasks.h"
#include "device/TaskCodes.h"
#include "store/KeyAssignment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace clavora::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Frame = std::vector<std::uint8_t>;

const GadgetIdentity kHalcyon{0xC1A0, 0x0101, "Clavora Halcyon 104", true};
const GadgetIdentity kTessel{0xC1A0, 0x0201, "Clavora Tessel 87", false};

constexpr int kVkA = 0x41;
constexpr int kMacroKeyDown = 2;
constexpr int kMacroKeyUp = 3;

// A macro that presses A for 20 ms and lets go 5 ms later, played three times.
int StoreMacro(DataStore& store)
{
    const int id = store.CreateMacro("A");
    EXPECT_TRUE(store.UpdateMacroPlayback(id, 3, 1, 0));
    MacroEvent down;
    down.macro_id = id;
    down.type = kMacroKeyDown;
    down.value = kVkA;
    down.delay_time = 20;
    MacroEvent up = down;
    up.type = kMacroKeyUp;
    up.record_index = 1;
    up.delay_time = 5;
    EXPECT_TRUE(store.InsertMacroEvents({down, up}));
    return id;
}

LightRecord StoredLight(int mode)
{
    LightRecord light;
    light.name = "100";
    light.mode = mode;
    light.brightness = 4;
    light.speed = 2;
    light.direction = 1;
    light.colorful = 1;
    light.colorindex = 5;
    light.color_value = 0x123456;
    light.config_func = 0x0003;
    return light;
}

// --- The feature protocol, decoded --------------------------------------------------------------
// Feature frames are 8 bytes: report ID 7, command, six parameter bytes. A slot macro is a
// 512-byte block sent as 28 frames (command 0xF1 on the first, 0 on the rest) of six block
// bytes each: 1, slot, key, play count, then two bytes per event (usage, delay code with the
// release flag in bit 7).

struct SlotMacro {
    int slot, key, playTimes;
    std::vector<std::pair<int, int>> events; // usage, delay byte
    bool operator==(const SlotMacro&) const = default;
};
struct Remap {
    int slot, key, value;
    bool operator==(const Remap&) const = default;
};
struct FeatureTraffic {
    int queries = 0;
    std::vector<Remap> remaps;
    std::vector<SlotMacro> macros;
    std::vector<Frame> lightModes;
    std::vector<std::string> problems;
};

FeatureTraffic DecodeFeatureFrames(const std::vector<Frame>& frames)
{
    FeatureTraffic traffic;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        if (f.size() != 8 || f[0] != 0x07) {
            traffic.problems.push_back("frame " + std::to_string(i) + " is no feature frame");
            continue;
        }
        if (f[1] == 0xFB) {
            ++traffic.queries;
        } else if (f[1] == 0xFA) {
            traffic.remaps.push_back({f[3], f[4], f[6]});
        } else if (f[1] == 0xF7) {
            traffic.lightModes.push_back(f);
        } else if (f[1] == 0xF1 && i + 27 < frames.size()) {
            std::vector<std::uint8_t> block;
            for (std::size_t k = 0; k < 28; ++k) {
                if (k > 0 && frames[i + k][1] != 0x00)
                    traffic.problems.push_back("macro frame " + std::to_string(k) + " has a command");
                block.insert(block.end(), frames[i + k].begin() + 2, frames[i + k].end());
            }
            SlotMacro macro{block[1], block[2], block[3], {}};
            for (std::size_t e = 4; e + 1 < block.size() && block[e] != 0; e += 2)
                macro.events.emplace_back(block[e], block[e + 1]);
            if (block[0] != 1)
                traffic.problems.push_back("macro block does not start with 1");
            traffic.macros.push_back(macro);
            i += 27;
        } else {
            traffic.problems.push_back("unknown command in frame " + std::to_string(i));
        }
    }
    return traffic;
}

// --- The report protocol, decoded ---------------------------------------------------------------
// Output frames arrive as the 64 bytes after report ID 0: command, then parameters. Chunked
// tables: command, chunk length, offset (low byte first), 60 table bytes.

std::vector<std::uint8_t> ReassembleTable(const std::vector<Frame>& frames, std::uint8_t command, std::size_t size)
{
    std::vector<std::uint8_t> table(size, 0xEE);
    for (const Frame& f : frames) {
        if (f.size() != 64 || f[0] != command)
            continue;
        const std::size_t offset = f[2] | (f[3] << 8);
        for (std::size_t b = 0; b < 60 && offset + b < size; ++b)
            table[offset + b] = f[4 + b];
    }
    return table;
}

std::vector<Frame> WithCommand(const std::vector<Frame>& frames, std::uint8_t command)
{
    std::vector<Frame> found;
    for (const Frame& f : frames) {
        if (!f.empty() && f[0] == command)
            found.push_back(f);
    }
    return found;
}

class GadgetKeyboard : public ::testing::Test {
protected:
    // Plugs the keyboard in and runs the worker until it serves it over the cable.
    void PlugIn(UsbGadget& gadget)
    {
        ASSERT_TRUE(gadget.IsReady()) << gadget.Error();
        ASSERT_TRUE(gadget.Plug());
        ASSERT_TRUE(rig.RunUntil([&] { return rig.window.Presence() == "connected 0"; }))
            << "presence says \"" << rig.window.Presence() << "\"";
    }

    DeviceRig rig;
};

TEST_F(GadgetKeyboard, IsFoundWiredAndFollowedThroughUnplugAndReplug)
{
    UsbGadget gadget(kHalcyon);
    PlugIn(gadget);
    // Every interface arrived under its USB interface number; the program talks to the
    // vendor interface and keeps the lighting one apart.
    EXPECT_THAT(rig.TakeHotplug(), ::testing::IsSupersetOf({
        ::testing::StartsWith("+HID\\VID_C1A0&PID_0101&MI_00\\"), ::testing::StartsWith("+HID\\VID_C1A0&PID_0101&MI_01\\"),
        ::testing::StartsWith("+HID\\VID_C1A0&PID_0101&MI_02\\"), ::testing::StartsWith("+HID\\VID_C1A0&PID_0101&MI_03\\")}));
    std::vector<HidInterfaceInfo> interfaces;
    ASSERT_TRUE(rig.hid.ListInterfaces(interfaces));
    ASSERT_EQ(interfaces.size(), 1u);
    EXPECT_EQ(interfaces[0].interface_number, 2);
    EXPECT_EQ(interfaces[0].product, kHalcyon.product);
    EXPECT_TRUE(interfaces[0].wired);
    EXPECT_TRUE(rig.hid.HasLightingInterface());
    EXPECT_EQ(rig.presence.GetDeviceType(), kFeatureModel);

    ASSERT_TRUE(gadget.Unplug());
    EXPECT_TRUE(rig.RunUntil([&] { return rig.window.Presence() == "no keyboard"; }));
    EXPECT_THAT(rig.TakeHotplug(), Contains(::testing::StartsWith("-HID\\VID_C1A0&PID_0101&MI_02\\")));
    EXPECT_FALSE(rig.hid.ListInterfaces(interfaces));

    // Back again: the keyboard gets the profile's keys and its light mode again.
    ASSERT_NE(rig.store.InsertLight(StoredLight(2)), 0);
    rig.window.SetLightMode(2);
    gadget.VendorFrames().Take();
    PlugIn(gadget);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.tasks.IsEmpty(); }));
    ASSERT_TRUE(gadget.VendorFrames().WaitFor(2, 10000));
    const FeatureTraffic traffic = DecodeFeatureFrames(gadget.VendorFrames().Take());
    EXPECT_THAT(traffic.problems, IsEmpty());
    EXPECT_EQ(traffic.queries, 1) << "the key write asks for the slot table first";
    EXPECT_EQ(traffic.lightModes.size(), 1u);
}

TEST_F(GadgetKeyboard, KeyWriteReachesTheFeatureKeyboardSlotBySlot)
{
    UsbGadget gadget(kHalcyon);
    PlugIn(gadget);
    const int macro = StoreMacro(rig.store);
    for (const KeyAssignment& a : {Assign(30, kKeyFunctionKey, 0x05), Assign(31, kKeyFunctionMacro, macro),
             Assign(32, kKeyFunctionShortcut, 2), Assign(33, kKeyFunctionDisabled, 1)})
        ASSERT_NE(rig.store.SaveKeyAssignment(a), 0);
    gadget.VendorFrames().Take();
    ASSERT_TRUE(rig.RunTask(task::kWriteKeys));

    // The query, a remap, two 28-frame macro blocks, a remap.
    ASSERT_TRUE(gadget.VendorFrames().WaitFor(59, 10000));
    const FeatureTraffic traffic = DecodeFeatureFrames(gadget.VendorFrames().Take());
    EXPECT_THAT(traffic.problems, IsEmpty());
    EXPECT_EQ(traffic.queries, 1);
    EXPECT_THAT(traffic.remaps, ElementsAre(Remap{1, 30, 0x05}, Remap{2, 33, 1}));
    // Delay codes: 20 ms down = 2 tens; 5 ms up = the shortest, release bit set. The shortcut
    // (Ctrl+C) is pressed and released at the shortest delay.
    EXPECT_THAT(traffic.macros, ElementsAre(SlotMacro{1, 31, 3, {{0x04, 0x02}, {0x04, 0x81}}},
                                    SlotMacro{2, 32, 1, {{0xE0, 0x01}, {0x06, 0x01}, {0x06, 0x81}, {0xE0, 0x81}}}));
}

TEST_F(GadgetKeyboard, LightModeReachesTheFeatureKeyboard)
{
    UsbGadget gadget(kHalcyon);
    PlugIn(gadget);
    ASSERT_NE(rig.store.InsertLight(StoredLight(2)), 0);
    rig.window.SetLightMode(2);
    gadget.VendorFrames().Take();
    ASSERT_TRUE(rig.RunTask(task::kWriteLight));
    ASSERT_TRUE(gadget.VendorFrames().WaitFor(1, 10000));
    // Mode 2 is sent as 1; colour index 5, direction 1, speed and brightness less one.
    EXPECT_THAT(gadget.VendorFrames().Take(), ElementsAre(Frame{0x07, 0xF7, 0x01, 0x05, 0x01, 0x01, 0x03, 0x00}));
}

TEST_F(GadgetKeyboard, ReportKeyboardTakesKeyTableLightAndStreamedColours)
{
    UsbGadget gadget(kTessel);
    PlugIn(gadget);
    EXPECT_EQ(rig.presence.GetDeviceType(), kReportModel);
    const int macro = StoreMacro(rig.store);
    // A (position 0) types B; B (position 1) plays the macro.
    ASSERT_NE(rig.store.SaveKeyAssignment(Assign(0x04, kKeyFunctionKey, 0x05)), 0);
    ASSERT_NE(rig.store.SaveKeyAssignment(Assign(0x05, kKeyFunctionMacro, macro)), 0);
    gadget.VendorFrames().Take();
    ASSERT_TRUE(rig.RunTask(task::kWriteKeys));
    ASSERT_TRUE(gadget.VendorFrames().WaitFor(5, 10000));
    const std::vector<Frame> frames = gadget.VendorFrames().Take();

    // The macro into slot 0: play count, event count, then 3 bytes per event - usage, delay
    // low byte, high byte - with the press flag as bit 7 of the high byte and the release flag
    // as bit 7 of the low byte.
    const std::vector<Frame> macroFrames = WithCommand(frames, 0x8E);
    ASSERT_EQ(macroFrames.size(), 1u);
    EXPECT_EQ(Frame(macroFrames[0].begin(), macroFrames[0].begin() + 13),
        (Frame{0x8E, 0x09, 0x00, 0x00, 0x00, 3, 2, 0x04, 20, 0x80, 0x04, 5 | 0x80, 0x00}));
    // The key table: 2 bytes per position, a key as (usage, 0x20), a macro as (slot, 0x40).
    ASSERT_EQ(WithCommand(frames, 0x8D).size(), 4u);
    const std::vector<std::uint8_t> table = ReassembleTable(frames, 0x8D, 240);
    EXPECT_EQ(Frame(table.begin(), table.begin() + 6), (Frame{0x05, 0x20, 0x00, 0x40, 0x00, 0x00}));
    EXPECT_EQ(std::count(table.begin() + 4, table.end(), 0), 236);

    // A new light mode is selected by its number; the parameters follow in a second write.
    ASSERT_NE(rig.store.InsertLight(StoredLight(3)), 0);
    rig.window.SetLightMode(3);
    rig.worker.SetLightModeApplied(false);
    ASSERT_TRUE(rig.RunTask(task::kWriteLight));
    ASSERT_TRUE(rig.RunTask(task::kWriteLight));
    ASSERT_TRUE(gadget.VendorFrames().WaitFor(2, 10000));
    const std::vector<Frame> light = gadget.VendorFrames().Take();
    ASSERT_EQ(light.size(), 2u);
    EXPECT_EQ(Frame(light[0].begin(), light[0].begin() + 4), (Frame{0x88, 0x00, 0x03, 0x00}));
    // Direction 1 in bits 4-5, multicolour 0x40, speed 2; colour bytes low first; brightness.
    EXPECT_EQ(Frame(light[1].begin(), light[1].begin() + 7), (Frame{0x89, 0x00, 0x52, 0x56, 0x34, 0x12, 0x04}));

    // Streamed colours go to the lighting interface, 3 bytes per LED, after the start command
    // on the vendor one.
    ColourStreamer streamer;
    ASSERT_TRUE(streamer.SendFrame(rig.hid, rig.window.GetTaskContext().lightIndexMap,
        {{0x04, 0x0000FF}, {0x06, 0x123456}}, 0));
    ASSERT_TRUE(gadget.VendorFrames().WaitFor(1, 10000));
    ASSERT_TRUE(gadget.LightingFrames().WaitFor(6, 10000));
    const std::vector<Frame> start = gadget.VendorFrames().Take();
    EXPECT_EQ(Frame(start[0].begin(), start[0].begin() + 3), (Frame{0xF0, 0xF4, 0x01}));
    const std::vector<Frame> stream = gadget.LightingFrames().Take();
    EXPECT_EQ(stream.size(), 6u);
    const std::vector<std::uint8_t> colours = ReassembleTable(stream, 0xF1, 360);
    EXPECT_EQ(Frame(colours.begin(), colours.begin() + 9), (Frame{0xFF, 0x00, 0x00, 0, 0, 0, 0x56, 0x34, 0x12}));
}

} // namespace
} // namespace clavora::test
