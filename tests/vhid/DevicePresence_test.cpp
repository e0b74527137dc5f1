// Hot-plug matching, rescan and connection check.

#include "device/DevicePresence.h"
#include "device/HotplugMonitor.h"
#include "device/KeyboardHid.h"
#include "device/KeyboardHidPresence.h"
#include "device/emulator/Emulator.h"
#include "device/emulator/EmulatorBackend.h"

#include <functional>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace clavora {
namespace {

DeviceEntry Mode(int deviceType, int mode, int pid, const std::string& product, const std::string& fragment)
{
    // Every entry uses vendor 0xC1A0; `hid_interface` is the fragment a hot-plug path must
    // contain.
    DeviceEntry entry;
    entry.name = product;
    entry.device_type = deviceType;
    entry.mode = mode;
    entry.vid = 0xC1A0;
    entry.pid = pid;
    entry.hid_interface = fragment;
    return entry;
}

// The mode list of a config.xml with a three-connection model and a wired-only one.
std::vector<DeviceEntry> Modes()
{
    // Index matters: IsModeConnected takes a position in this list, so 3 is the Tessel. "Blank"
    // has an empty fragment, and no hot-plug path is matched against it here.
    return {
        Mode(201, 0, 0x0101, "Halcyon", "VID_C1A0&PID_0101&MI_02"),
        Mode(201, 1, 0x0102, "Halcyon Receiver", "VID_C1A0&PID_0102&MI_02"),
        Mode(201, 2, 0x0103, "Halcyon BT", "VID_C1A0&PID_0103&MI_02"),
        Mode(101, 0, 0x0201, "Tessel", "VID_C1A0&PID_0201&MI_02"),
        Mode(300, 0, 0x0301, "Blank", ""),
    };
}

// Answers FindInterface for the listed (pid, mode) pairs.
class FakeHid : public IPresenceHid {
public:
    void CloseAll() override { calls.push_back("CloseAll"); }
    void Scan() override { calls.push_back("Scan"); }
    void SetWantedDeviceType(int type) override { calls.push_back("Wanted " + std::to_string(type)); }
    // 0 when the (pid, mode) pair is listed in `present`, otherwise -1; the vendor and fragment
    // are ignored.
    int FindInterface(std::uint16_t, std::uint16_t pid, const std::string&, int mode) override
    {
        for (const auto& [p, m] : present)
            if (p == pid && m == mode)
                return 0;
        return -1;
    }
    bool AnyInterfaceOpen() override
    {
        if (afterFind)
            std::exchange(afterFind, nullptr)(); // once
        return anyOpen;
    }
    int ConnectionMode() override { return connectionMode; }

    std::function<void()> afterFind; // runs inside a rescan, after the interfaces were looked up
    std::vector<std::pair<int, int>> present;
    bool anyOpen = false;
    int connectionMode = -1;
    std::vector<std::string> calls;
};

class FakeView : public IDeviceStateView {
public:
    void ResetAllState() override { calls.push_back("Reset"); }
    void SetDeviceState(int type, int state) override
    {
        calls.push_back("State " + std::to_string(type) + " " + std::to_string(state));
    }
    std::vector<std::string> calls;
};

TEST(DevicePresence, HotplugMatching)
{
    // This path spells vendor and product as "VID&02C1A0_PID&0101", so it contains no configured
    // fragment; its steps expect no task and no notice change.
    const std::string bluetooth = "HID\\{00001812-0000-1000-8000-00805F9B34FB}_DEV_VID&02C1A0_PID&0101&MI_02\\X";
    struct Step {
        const char* name;
        bool arrival;
        std::string path;
        int task; // 0 = nothing queued
        HotplugNotice notice;
    };
    // An arrival of a configured fragment queues 2, matched without regard to case. A removal
    // queues 3 only for a mode marked connected. MI_00 does not contain the MI_02 fragment, and a
    // step that matches nothing leaves the last notice as it was.
    const Step steps[] = {
        {"wired arrival", true, "HID\\VID_C1A0&PID_0101&MI_02\\7&1&0", 2, {1, 201}},
        {"lower-case path", true, "hid\\vid_c1a0&pid_0201&mi_02\\7&1&0", 2, {1, 101}},
        {"another interface of the keyboard", true, "HID\\VID_C1A0&PID_0101&MI_00\\7&1&0", 0, {1, 101}},
        {"unknown device", true, "HID\\VID_046D&PID_C52B&MI_01\\7&1&0", 0, {1, 101}},
        {"bluetooth arrival", true, bluetooth, 0, {1, 101}},
        {"removal of a mode never connected", false, "HID\\VID_C1A0&PID_0102&MI_02\\7&1&0", 0, {1, 101}},
        {"removal of the connected mode", false, "HID\\VID_C1A0&PID_0101&MI_02\\7&1&0", 3, {2, 0}},
        {"second removal", false, "HID\\VID_C1A0&PID_0101&MI_02\\7&1&0", 0, {2, 0}},
        {"bluetooth removal", false, bluetooth, 0, {2, 0}},
    };
    std::vector<int> queued;
    DevicePresence presence(Modes(), [&](int task) { queued.push_back(task); });
    FakeHid hid;
    hid.present = {{0x0101, 0}, {0x0201, 0}};
    FakeView view;
    presence.Rescan(hid, view); // the wired Halcyon and the Tessel are connected
    // After the first queued task, later matching changes still return true but queue nothing,
    // since no Rescan took the pending task.
    bool rescanWaiting = false;   // no worker runs here: the first rescan stays queued
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        queued.clear();
        EXPECT_EQ(presence.OnDeviceChange({step.arrival, step.path}), step.task != 0);
        EXPECT_EQ(queued, step.task && !rescanWaiting ? std::vector<int>{step.task} : std::vector<int>{});
        rescanWaiting = rescanWaiting || step.task != 0;
        EXPECT_EQ(presence.LastNotice().kind, step.notice.kind);
        EXPECT_EQ(presence.LastNotice().number, step.notice.number);
    }
    // The wired Halcyon at index 0 lost its mark on removal; the Tessel at index 3 keeps its mark
    // from the first rescan.
    EXPECT_FALSE(presence.IsModeConnected(0));
    EXPECT_TRUE(presence.IsModeConnected(3));
}

TEST(DevicePresence, ANotificationStormQueuesOneRescanAtATime)
{
    const std::string wired = "HID\\VID_C1A0&PID_0101&MI_02\\7&1&0";
    std::vector<int> queued;
    DevicePresence presence(Modes(), [&](int task) { queued.push_back(task); });
    FakeHid hid;
    hid.present = {{0x0101, 0}};
    FakeView view;
    // 1000 arrivals and resumes queue a single task 2, while each OnDeviceChange still returns
    // true.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_TRUE(presence.OnDeviceChange({true, wired}));
        presence.OnResume();
    }
    EXPECT_EQ(queued, std::vector<int>{2});

    // Once the worker's scan has started, the next change needs a scan of its own.
    presence.Rescan(hid, view);
    EXPECT_TRUE(presence.OnDeviceChange({false, wired}));
    EXPECT_TRUE(presence.OnDeviceChange({true, wired}));
    EXPECT_EQ(queued, (std::vector<int>{2, 3}));
    EXPECT_EQ(presence.LastNotice().kind, 1); // the newest change is the one shown
}

TEST(DevicePresence, AnUnplugWhileTheScanRunsIsNotLost)
{
    // The scan finds the keyboard that is being unplugged; its removal arrives before the scan
    // has marked it connected, and still needs a scan of its own.
    const std::string wired = "HID\\VID_C1A0&PID_0101&MI_02\\7&1&0";
    std::vector<int> queued;
    DevicePresence presence(Modes(), [&](int task) { queued.push_back(task); });
    FakeHid hid;
    hid.present = {{0x0101, 0}};
    hid.anyOpen = true;
    FakeView view;
    EXPECT_TRUE(presence.OnDeviceChange({true, wired}));
    // Runs inside Rescan after the lookups have found the keyboard: the keyboard goes away and its
    // removal must still queue 3 although a scan is in progress.
    hid.afterFind = [&] {
        hid.present.clear();
        hid.anyOpen = false;
        EXPECT_TRUE(presence.OnDeviceChange({false, wired}));
    };
    presence.Rescan(hid, view);
    EXPECT_EQ(queued, (std::vector<int>{2, 3}));
    presence.Rescan(hid, view); // the queued one
    EXPECT_FALSE(presence.IsModeConnected(0));
    EXPECT_FALSE(presence.InterfaceFound());
    // False because the second rescan left no mode marked connected.
    EXPECT_FALSE(presence.OnDeviceChange({false, wired})); // gone, and known to be
}

TEST(DevicePresence, RescanMarksTheConnectedModes)
{
    DevicePresence presence(Modes(), [](int) {});
    FakeHid hid;
    hid.present = {{0x0102, 1}};
    hid.anyOpen = true;
    FakeView view;
    presence.Rescan(hid, view);
    // A rescan closes everything, scans, and resets the wanted device type to 0 before a model is
    // chosen; the view is reset before the found mode's state is set.
    EXPECT_THAT(hid.calls, testing::ElementsAre("CloseAll", "Scan", "Wanted 0"));
    EXPECT_THAT(view.calls, testing::ElementsAre("Reset", "State 201 1"));
    EXPECT_TRUE(presence.InterfaceFound());
    EXPECT_TRUE(presence.ModelConnected());
    EXPECT_TRUE(presence.IsModeConnected(1));
    EXPECT_FALSE(presence.IsModeConnected(0));

    hid.present.clear();
    hid.anyOpen = false;
    presence.Rescan(hid, view);
    EXPECT_FALSE(presence.InterfaceFound());
    EXPECT_FALSE(presence.ModelConnected());
}

TEST(DevicePresence, ConnectionCheckDecidesThePageAndQueuesWork)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> present;
        bool anyOpen;
        int connectionMode;
        PresencePage page;
        std::vector<int> tasks;
    };
    // When connected, tasks 13 and then 5 are queued. When no interface is open the hid sees no
    // call at all. A receiver (connection mode 2) whose model matched nothing gives
    // WirelessWithoutModel and queues nothing.
    const Case cases[] = {
        {"nothing found", {}, false, -1, PresencePage::NoInterface, {}},
        {"wired", {{0x0101, 0}}, true, 0, PresencePage::Connected, {13, 5}},
        {"wireless with its model", {{0x0102, 1}}, true, 1, PresencePage::Connected, {13, 5}},
        // A receiver whose product string matched no configured mode.
        {"wireless without a model", {}, true, 2, PresencePage::WirelessWithoutModel, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<int> queued;
        DevicePresence presence(Modes(), [&](int task) { queued.push_back(task); });
        FakeHid hid;
        hid.present = test.present;
        hid.anyOpen = test.anyOpen;
        hid.connectionMode = test.connectionMode;
        FakeView view;
        presence.Rescan(hid, view);
        hid.calls.clear();
        EXPECT_EQ(presence.CheckConnection(hid), test.page);
        EXPECT_EQ(queued, test.tasks);
        if (test.anyOpen) {
            // Every case with an open interface, even the one with no model found, expects device
            // type 201 to be requested.
            EXPECT_THAT(hid.calls, testing::ElementsAre("Wanted 201"));
            EXPECT_EQ(presence.GetConnectionMode(), test.connectionMode);
        } else {
            EXPECT_TRUE(hid.calls.empty());
        }
    }
}

TEST(DevicePresence, ConnectionCheckServesTheAttachedModel)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> present;
        int picked; // 0: none
        int served;
    };
    // With both models attached, 201 is served; UseModel overrides that while its model is
    // attached and falls back to 201 when it is not. With nothing matched, 201 is served.
    const Case cases[] = {
        {"the report-protocol model alone", {{0x0201, 0}}, 0, 101},
        {"both: device type 201 first", {{0x0201, 0}, {0x0102, 1}}, 0, 201},
        {"both, the other one picked", {{0x0201, 0}, {0x0101, 0}}, 101, 101},
        {"picked, but no longer attached", {{0x0101, 0}}, 101, 201},
        {"an answer that matched no model", {}, 0, 201},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DevicePresence presence(Modes(), [](int) {});
        FakeHid hid;
        hid.anyOpen = true;
        hid.connectionMode = 0;
        FakeView view;
        // UseModel runs before `present` is filled, so the pick is made while nothing is attached.
        if (test.picked)
            presence.UseModel(hid, test.picked);
        hid.present = test.present;
        presence.Rescan(hid, view);
        hid.calls.clear();
        EXPECT_EQ(presence.CheckConnection(hid), PresencePage::Connected);
        EXPECT_THAT(hid.calls, testing::ElementsAre("Wanted " + std::to_string(test.served)));
        EXPECT_EQ(presence.GetDeviceType(), test.served);
    }
}

TEST(DevicePresence, AKeyboardReturnsOnlyAfterItWentAway)
{
    const HotplugEvent wiredGone{false, "HID\\VID_C1A0&PID_0101&MI_02\\7&1&0"};
    const HotplugEvent receiverGone{false, "HID\\VID_C1A0&PID_0102&MI_02\\7&1&0"};
    struct Step {
        const char* name;
        std::vector<std::pair<int, int>> present; // at the rescan
        std::vector<HotplugEvent> before;         // matched before the rescan
        bool resume;
        bool returned;
    };
    // KeyboardReturned is true once, on the check after a rescan that finds the model again: after
    // a rescan without it, after a removal event for the connected mode, or after a resume. A
    // removal while another connection of the same model stays, or while another model takes over,
    // does not count.
    const Step steps[] = {
        {"first seen", {{0x0101, 0}}, {}, false, false},
        {"rescan while it stays", {{0x0101, 0}}, {}, false, false},
        {"unplugged", {}, {}, false, false},
        {"plugged in again", {{0x0101, 0}}, {}, false, true},
        {"only once", {{0x0101, 0}}, {}, false, false},
        {"out and in before the rescan", {{0x0101, 0}}, {wiredGone}, false, true},
        {"receiver too", {{0x0101, 0}, {0x0102, 1}}, {}, false, false},
        {"cable out, receiver stays", {{0x0102, 1}}, {wiredGone}, false, false},
        {"after a resume", {{0x0102, 1}}, {}, true, true},
        {"the other model comes too", {{0x0102, 1}, {0x0201, 0}}, {}, false, false},
        {"the served one leaves, the other is served", {{0x0201, 0}}, {receiverGone}, false, false},
        {"the first one comes back", {{0x0102, 1}, {0x0201, 0}}, {}, false, true},
    };
    DevicePresence presence(Modes(), [](int) {});
    FakeHid hid;
    FakeView view;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        for (const HotplugEvent& event : step.before)
            presence.OnDeviceChange(event);
        if (step.resume)
            presence.OnResume();
        hid.present = step.present;
        hid.anyOpen = !step.present.empty();
        // The connection mode reported is the mode of the first pair present.
        hid.connectionMode = step.present.empty() ? -1 : step.present.front().second;
        presence.Rescan(hid, view);
        presence.CheckConnection(hid);
        EXPECT_EQ(presence.KeyboardReturned(), step.returned);
    }
}

TEST(DevicePresence, ResumeQueuesARescan)
{
    std::vector<int> queued;
    DevicePresence presence(Modes(), [&](int task) { queued.push_back(task); });
    presence.OnResume();
    EXPECT_EQ(queued, std::vector<int>{2});
}

TEST(DevicePresence, KeyboardsListsEachVendorAndProductOnce)
{
    std::vector<DeviceEntry> modes = Modes();
    // A copy of the first entry is appended, so six entries give five ids, and the first
    // configured pair stays first.
    modes.push_back(modes.front());
    DevicePresence presence(modes, [](int) {});
    EXPECT_EQ(presence.Keyboards().size(), 5u);
    EXPECT_EQ(presence.Keyboards().front(), (KeyboardId{0xC1A0, 0x0101}));
}

TEST(DevicePresence, StandInKeyboardPlugAndUnplug)
{
    // The whole path: the stand-in keyboard's attach, the hot-plug events it reports, the
    // matching, and a rescan through the HID layer.
    auto emulator = std::make_shared<Emulator>();
    KeyboardHid hid(std::make_unique<EmulatorBackend>(emulator), DeviceClock::System());
    const std::vector<DeviceEntry> modes = Modes();
    for (const DeviceEntry& entry : modes) {
        const SupportedMode mode{static_cast<std::uint16_t>(entry.vid), static_cast<std::uint16_t>(entry.pid),
                                 entry.name, entry.device_type, entry.mode, entry.hid_interface, "model"};
        hid.AddSupportedMode(mode.vid, mode.pid, mode.product_name, mode.device_type, mode.mode, mode.hid_interface);
        // Only the three 201 modes become emulated connections, so Attach(0) and Detach(0) concern
        // the wired Halcyon.
        if (entry.device_type == 201) // the stand-in is one model
            emulator->AddConnection(EmulatedConnection::FromMode(mode));
    }
    std::vector<int> queued;
    DevicePresence presence(modes, [&](int task) { queued.push_back(task); });
    HotplugMonitor monitor;
    // The monitor feeds each hot-plug event the HID layer reports straight into OnDeviceChange, so
    // an attach or detach queues tasks synchronously here.
    ASSERT_TRUE(monitor.Start(hid, [&](const HotplugEvent& event) { presence.OnDeviceChange(event); }));
    KeyboardHidPresence hidView(hid);
    FakeView view;

    ASSERT_TRUE(emulator->Attach(0));
    EXPECT_EQ(queued, std::vector<int>{2}); // once, for the interface its fragment names
    queued.clear();
    presence.Rescan(hidView, view);
    EXPECT_TRUE(presence.IsModeConnected(0));
    EXPECT_EQ(presence.CheckConnection(hidView), PresencePage::Connected);
    EXPECT_EQ(queued, (std::vector<int>{13, 5}));
    EXPECT_EQ(presence.GetConnectionMode(), 0);

    queued.clear();
    ASSERT_TRUE(emulator->Detach(0));
    // The first task was taken by the Rescan above, so the removal queues 3 at once and clears
    // mode 0's mark before any rescan.
    EXPECT_EQ(queued, std::vector<int>{3});
    EXPECT_FALSE(presence.IsModeConnected(0));
    queued.clear();
    presence.Rescan(hidView, view);
    EXPECT_EQ(presence.CheckConnection(hidView), PresencePage::NoInterface);
    EXPECT_TRUE(queued.empty());
    // Stopped while `presence` and `queued`, which the callback uses, are still alive.
    monitor.Stop();
}

} // namespace
} // namespace clavora
