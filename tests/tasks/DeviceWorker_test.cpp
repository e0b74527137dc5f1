// The worker's cycle: which tasks run, which are dropped, and what the window is told.

#include "TaskRig.h"

#include "device/TaskCodes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace clavora {
namespace {

using test::TaskRig;
using test::kWired;
using test::kReceiver;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The host call that each connection check of the wired keyboard is expected to log.
constexpr const char* kConnectedWired = "Presence 2 0";

// Each update hook appends its own number to calls, so the tests can check which hooks the worker
// called and in what order.
class RecordingUpdates final : public UpdateTaskHooks {
public:
    void CheckSoftwareVersion() override { calls.push_back(12); }
    void CheckFirmwareVersion() override { calls.push_back(13); }
    void StartSoftwareUpdate() override { calls.push_back(14); }
    void StartFirmwareUpdate() override { calls.push_back(15); }
    // The return value tells the worker whether the tool released the keyboard.
    // KeyboardOpenedAgainWhenTheFirmwareToolDidNotStart expects true to lead to a pause and a new
    // connection check.
    bool StartLocalFirmwareTool() override
    {
        calls.push_back(16);
        return toolLetGoOfKeyboard;
    }
    std::vector<int> calls;
    bool toolLetGoOfKeyboard = false;
};

TEST(DeviceWorker, WithoutKeyboardTasksNeedingOneAreDroppedOnePerCycle)
{
    TaskRig rig;
    for (int code : { task::kWriteKeys, task::kWriteLight, task::kFactoryReset, task::kApplyProfile })
        rig.tasks.Append(code);
    // Each cycle drops exactly one task: 3, 2, then 1 stay queued, and the fourth cycle empties
    // the queue.
    for (size_t left = 3; left > 0; --left) {
        rig.worker.RunCycle();
        EXPECT_EQ(rig.tasks.Size(), left);
    }
    rig.worker.RunCycle();
    EXPECT_TRUE(rig.tasks.IsEmpty());
    EXPECT_THAT(rig.host.Take(), IsEmpty()); // the window is neither disabled nor told anything
    EXPECT_THAT(rig.emulator->FeatureReports(), IsEmpty());
    EXPECT_THAT(rig.emulator->OutputReports(), IsEmpty());
}

TEST(DeviceWorker, DroppedKeyWriteIsNotRepeatedAfterReconnection)
{
    TaskRig rig;
    rig.Save({ test::Assign(4, kKeyFunctionKey, 5) });
    rig.tasks.Append(task::kWriteKeys);
    // With no keyboard attached, this key write is dropped.
    rig.RunUntilEmpty();

    rig.emulator->Attach(kWired);
    rig.tasks.Append(task::kRescanArrival);
    rig.worker.RunCycle();
    // The connection check queued the firmware check and the profile task, nothing else.
    EXPECT_THAT(rig.host.Take(), ElementsAre("ResetAllState", "DeviceState 201 1", "SelectModel 201", kConnectedWired));
    EXPECT_EQ(rig.tasks.PeekFirst(), task::kFirmwareVersion);
    rig.RunUntilEmpty();
    // The keyboard got no feature report and remap slot 0 still holds key 0, so the dropped write
    // was never replayed.
    EXPECT_THAT(rig.emulator->FeatureReports(), IsEmpty());
    EXPECT_EQ(rig.emulator->State().remap_slots[0].key, 0);
}

TEST(DeviceWorker, FirstConnectionRunsOncePerRun)
{
    TaskRig rig;
    rig.emulator->Attach(kWired);
    // The task is queued twice to show that the second copy has no effect within the same run.
    rig.tasks.Append(task::kFirstConnection);
    rig.tasks.Append(task::kFirstConnection);
    rig.worker.RunCycle();
    EXPECT_THAT(rig.host.Take(),
        ElementsAre("ResetAllState", "DeviceState 201 1", "SelectModel 201", kConnectedWired, "StartAudioCapture"));
    // The later copy does nothing; the connection check's 13 and 5 follow it.
    rig.worker.RunCycle();
    EXPECT_THAT(rig.host.Take(), IsEmpty());
    // The two tasks still queued are the ones the first connection's check queued.
    EXPECT_EQ(rig.tasks.Size(), 2u);
}

TEST(DeviceWorker, RescanReportsEachPresencePage)
{
    TaskRig rig;
    rig.tasks.Append(task::kRescanArrival);
    rig.worker.RunCycle();
    // With nothing attached the rescan reports presence page 0 with mode -1 and queues nothing.
    EXPECT_THAT(rig.host.Take(), ElementsAre("ResetAllState", "Presence 0 -1"));
    EXPECT_TRUE(rig.tasks.IsEmpty());

    rig.Connect({ kReceiver });
    // After the receiver goes away, the light write is dropped silently like any keyboard task
    // with no keyboard.
    rig.Disconnect(kReceiver);
    rig.tasks.Append(task::kWriteLight);
    rig.worker.RunCycle();
    EXPECT_TRUE(rig.tasks.IsEmpty());
    EXPECT_THAT(rig.host.Take(), IsEmpty());
}

TEST(DeviceWorker, ProfileTaskReloadsThePagesOfTheModel)
{
    struct Case {
        int menuFlags;
        std::vector<std::string> calls;
    };
    // Going by the cases, bit 0x04 adds ReloadLightPage and bit 0x01 adds ReloadProfileList with
    // ArmKeyFilter. ReloadMacroPage appears only when the flags include 0x07.
    const Case cases[] {
        { 0x07,
            { "Enable 0", "ReloadMacroPage", "ReloadProfileList", "ArmKeyFilter", "ReloadLightPage", "Enable 1" } },
        { 0x47, { "Enable 0", "ReloadMacroPage", "ReloadProfileList", "ArmKeyFilter", "ReloadLightPage", "Enable 1" } },
        { 0x41, { "Enable 0", "ReloadProfileList", "ArmKeyFilter", "Enable 1" } },
        { 0x44, { "Enable 0", "ReloadLightPage", "Enable 1" } },
    };
    // One rig serves every case; UseModel changes only the menu flags before each profile task.
    TaskRig rig;
    rig.Connect({ kWired });
    for (const Case& c : cases) {
        rig.UseModel(test::kFeatureType, c.menuFlags);
        rig.tasks.Append(task::kApplyProfile);
        rig.worker.RunCycle();
        EXPECT_EQ(rig.host.Take(), c.calls) << "menu flags " << c.menuFlags;
        EXPECT_THAT(rig.clock.Take(), IsEmpty()); // no wait box pause
    }
    // Reloading pages sends nothing to the keyboard.
    EXPECT_THAT(rig.emulator->FeatureReports(), IsEmpty());
}

TEST(DeviceWorker, WindowDisabledAroundTasksAndWaitBoxClosedAfterWrites)
{
    TaskRig rig;
    RecordingUpdates updates;
    rig.worker.SetUpdateHooks(&updates);
    rig.Connect({ kWired });
    // Hook calls made during Connect are discarded, so only the tasks below are recorded.
    updates.calls.clear();
    for (int code : { task::kWriteKeys, task::kWriteLight, task::kWriteKeyColours, task::kFactoryReset }) {
        rig.tasks.Append(code);
        rig.worker.RunCycle();
        const std::vector<std::string> calls = rig.host.Take();
        ASSERT_GE(calls.size(), 3u) << code;
        EXPECT_EQ(calls.front(), "Enable 0") << code;
        // For every write task the wait box is closed just before the window is enabled again, and
        // the last pause is the wait box's settle time.
        EXPECT_EQ(calls[calls.size() - 2], "CloseWaitBox") << code;
        EXPECT_EQ(calls.back(), "Enable 1") << code;
        const std::vector<int> pauses = rig.clock.Take();
        ASSERT_FALSE(pauses.empty());
        EXPECT_EQ(pauses.back(), DeviceWorker::kWaitBoxSettleMs) << code;
    }
    // Update tasks also disable and enable the window, but they open no wait box and make no
    // pause.
    for (int code : { task::kFirmwareVersion, task::kSoftwareUpdate, task::kFirmwareUpdate, task::kLocalFirmwareTool }) {
        rig.tasks.Append(code);
        rig.worker.RunCycle();
        EXPECT_THAT(rig.host.Take(), ElementsAre("Enable 0", "Enable 1")) << code;
        EXPECT_THAT(rig.clock.Take(), IsEmpty()) << code;
    }
    // The version check needs no keyboard and leaves the window alone.
    rig.tasks.Append(task::kSoftwareVersion);
    rig.worker.RunCycle();
    EXPECT_THAT(rig.host.Take(), IsEmpty());
    // Each update task calls only its own hook, in queue order; the software version check comes
    // last because it was queued last.
    EXPECT_THAT(updates.calls, ElementsAre(13, 14, 15, 16, 12));
    rig.worker.SetUpdateHooks(nullptr);
}

TEST(DeviceWorker, KeyboardOpenedAgainWhenTheFirmwareToolDidNotStart)
{
    TaskRig rig;
    RecordingUpdates updates;
    // Setting this to true makes the worker wait kToolRetryMs and then run the full connection
    // check again inside the disabled window.
    updates.toolLetGoOfKeyboard = true;
    rig.worker.SetUpdateHooks(&updates);
    rig.Connect({ kWired });
    // Pauses from Connect are discarded, so only the tool's retry pause is compared.
    rig.clock.Take();
    rig.tasks.Append(task::kLocalFirmwareTool);
    rig.worker.RunCycle();
    EXPECT_THAT(rig.clock.Take(), ElementsAre(DeviceWorker::kToolRetryMs));
    EXPECT_THAT(rig.host.Take(), ElementsAre("Enable 0", "ResetAllState", "DeviceState 201 1", "SelectModel 201", kConnectedWired, "Enable 1"));
    rig.worker.SetUpdateHooks(nullptr);
}

TEST(DeviceWorker, UnknownCodesAreRemovedWithoutEffect)
{
    TaskRig rig;
    rig.Connect({ kWired });
    // The emulator log is cleared, so only reports caused by the unknown codes would be counted.
    rig.emulator->Clear();
    for (int code : { 0, 9, 11, 17, -1 })
        rig.tasks.Append(code);
    // Five codes take five cycles, one removed per cycle.
    for (int cycle = 0; cycle < 5; ++cycle)
        rig.worker.RunCycle();
    EXPECT_TRUE(rig.tasks.IsEmpty());
    EXPECT_THAT(rig.host.Take(), IsEmpty());
    EXPECT_THAT(rig.clock.Take(), IsEmpty());
    EXPECT_THAT(rig.emulator->FeatureReports(), IsEmpty());
}

TEST(DeviceWorker, OneTaskThenOneMacroPerCycle)
{
    TaskRig rig;
    rig.Connect({ kWired });
    // The macro plays through the virtual device, and its reports show up in VirtualReports.
    ASSERT_TRUE(rig.device.FindVirtualDevice());
    const int macro = rig.AddMacro("M", 1, { { kMacroEventKeyDown, 'A', 0 }, { kMacroEventKeyUp, 'A', 0 } });
    rig.tasks.Append(task::kApplyProfile);
    rig.tasks.Append(task::kApplyProfile);
    rig.macros.Append(macro);
    rig.macros.Append(macro);
    rig.ClearReports();

    // One cycle takes one task and one macro from their queues, leaving one of each for the next
    // cycle.
    rig.worker.RunCycle();
    EXPECT_EQ(rig.tasks.Size(), 1u);
    EXPECT_EQ(rig.macros.Size(), 1u);
    EXPECT_FALSE(rig.emulator->VirtualReports().empty());
    rig.worker.RunCycle();
    EXPECT_TRUE(rig.tasks.IsEmpty());
    EXPECT_EQ(rig.macros.Size(), 0u);
}

TEST(DeviceWorker, TaskStaysQueuedWhileItRuns)
{
    TaskRig rig;
    rig.Connect({ kWired });
    std::vector<size_t> sizes;
    // The queue size is recorded at each pause inside the task; a size of 1 shows the task is
    // still queued while it runs and is removed only once it ends.
    rig.clock.OnPause([&](int) { sizes.push_back(rig.tasks.Size()); });
    rig.tasks.Append(task::kWriteLight);
    rig.worker.RunCycle();
    // The callback captures rig by reference, so it is removed once it is no longer needed.
    rig.clock.OnPause({});
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.front(), 1u);
    EXPECT_TRUE(rig.tasks.IsEmpty());
}

} // namespace
} // namespace clavora
