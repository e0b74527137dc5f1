// The worker serving whichever configured model is attached, a keyboard that comes back getting
// its state again, and the worker's idle state.

#include "TaskRig.h"

#include "device/TaskCodes.h"
#include "device/protocol/ProtocolTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace clavora {
namespace {

using test::Assign;
using test::TaskRig;
using test::kFeatureType;
using test::kReportMode;
using test::kReportType;
using test::kWired;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The light mode that StoreProfileState stores and ShowLightMode puts in the context; the restore
// tests expect the keyboard to end up in this mode.
constexpr int kLightMode = 3;
constexpr int kPaintedKey = 4;
constexpr uint32_t kPaintedColour = 0x0000FF;

// Attaches connections and runs the rescan of their arrival with what it queues.
void Plug(TaskRig& rig, std::initializer_list<int> modes)
{
    // Every connection is attached before one arrival rescan, so the rescan sees them all
    // together. An empty list runs just the rescan, which the tests use as a rescan with nothing
    // changed.
    for (int mode : modes)
        rig.emulator->Attach(mode);
    // RunUntilEmpty also runs whatever the rescan queues, so any restore writes have finished when
    // Plug returns.
    rig.tasks.Append(task::kRescanArrival);
    rig.RunUntilEmpty();
}

void Unplug(TaskRig& rig, int mode)
{
    // Detach comes before the removal rescan, so the rescan finds the connection gone; draining
    // the queue lets the removal's follow-up tasks finish too.
    rig.emulator->Detach(mode);
    rig.tasks.Append(task::kRescanRemoval);
    rig.RunUntilEmpty();
}

// The commands the keyboard got since the last clear, in order; a run of frames of one command
// (chunks, a slot macro's block) counts once.
std::vector<int> Commands(const TaskRig& rig)
{
    // Feature and output reports go into one list as (time, command byte) pairs, so both protocol
    // families can be checked in send order.
    std::vector<std::pair<double, int>> frames;
    for (const LoggedReport& report : rig.emulator->FeatureReports()) {
        // Continuation frames of a slot macro are left out, so a slot macro's block shows up only
        // through its first frame.
        if (report.bytes[1] != protocol::cmd::kSlotMacroNext)
            frames.emplace_back(report.t, report.bytes[1]);
    }
    for (const LoggedReport& report : rig.emulator->OutputReports())
        frames.emplace_back(report.t, report.bytes[1]);
    // The sort is stable, so frames with equal timestamps keep their order: feature frames stay
    // ahead of output frames, because feature frames are appended first.
    std::stable_sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> commands;
    for (const auto& frame : frames) {
        // Only adjacent repeats collapse. Five key-table chunks in a row give one kUploadKeyTable,
        // but the same command sent again after a different one shows up twice.
        if (commands.empty() || commands.back() != frame.second)
            commands.push_back(frame.second);
    }
    return commands;
}

// What the current profile holds: A gives B, C plays a macro; the light page shows mode 3 with
// stored settings, and one key is painted.
void StoreProfileState(TaskRig& rig)
{
    // The macro has play count 1 and two A events 20 ms apart. It becomes the first stored macro,
    // so it lands in slot 0 on the keyboard.
    const int macro = rig.AddMacro("M", 1, { { kMacroEventKeyDown, test::kVkA, 20 }, { kMacroEventKeyUp, test::kVkA, 20 } });
    // Key 4 gets key value 5 and key 6 gets the macro; TheRestoredReportKeyboardHoldsTheProfile
    // reads these back as "05 20" and "00 40".
    rig.Save({ Assign(4, kKeyFunctionKey, 5), Assign(6, kKeyFunctionMacro, macro) });
    // A zero result from InsertLight fails the test here, before any keyboard is plugged in.
    ASSERT_NE(rig.store.InsertLight(test::StoredLight(kLightMode)), 0);
    KeyLight painted;
    painted.key_code = kPaintedKey;
    painted.key_rgb = static_cast<int>(kPaintedColour);
    ASSERT_TRUE(rig.store.SaveCustomKeyLights({ painted }));
}

void ShowLightMode(TaskRig& rig)
{
    // The whole context is read and written back with only lightMode changed, so the other fields
    // keep the values the rig set.
    DeviceTaskContext context = rig.host.GetTaskContext();
    context.lightMode = kLightMode;
    rig.host.SetContext(context);
}

TEST(ServedModel, TheConnectionCheckServesTheAttachedModelInItsOwnProtocol)
{
    struct Case {
        const char* name;
        std::vector<int> attached;
        int served;
        std::vector<int> keyWrite; // the commands a key write sends
    };
    const Case cases[] {
        { "feature model", { kWired }, kFeatureType, { protocol::cmd::kQuerySlotTable, protocol::cmd::kSetRemapSlot } },
        { "report model", { kReportMode }, kReportType, { protocol::cmd::kUploadKeyTable } },
        // Both plugged in: the device type 201 keyboard comes first.
        { "both", { kReportMode, kWired }, kFeatureType,
            { protocol::cmd::kQuerySlotTable, protocol::cmd::kSetRemapSlot } },
    };
    // Each case gets a fresh rig, so the model served in one case cannot carry over to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskRig rig;
        rig.Save({ Assign(4, kKeyFunctionKey, 5) });
        for (int mode : c.attached)
            rig.emulator->Attach(mode);
        rig.tasks.Append(task::kRescanArrival);
        // Only one cycle runs here, so what the connection check itself decided is checked before
        // the tasks it queued have run.
        rig.worker.RunCycle();
        EXPECT_THAT(rig.host.Take(), Contains("SelectModel " + std::to_string(c.served)));
        EXPECT_EQ(rig.hid.GetWantedDeviceType(), c.served);
        EXPECT_EQ(rig.host.GetTaskContext().deviceType, c.served);
        // The queued follow-up tasks are drained, so the key write below starts from an idle
        // queue.
        rig.RunUntilEmpty();

        // Reports from the connection are cleared, so Commands sees only the key write.
        rig.ClearReports();
        rig.tasks.Append(task::kWriteKeys);
        rig.RunUntilEmpty();
        EXPECT_EQ(Commands(rig), c.keyWrite);
        // The keyboard rejected no frame, which shows the write used the protocol of the model
        // actually served.
        EXPECT_THAT(rig.emulator->State().rejected, IsEmpty());
    }
}

TEST(ServedModel, KeyboardTasksWaitUntilTheWindowHasLoadedTheModel)
{
    TaskRig rig;
    // The virtual device has to be found for the queued macro to play at all.
    ASSERT_TRUE(rig.device.FindVirtualDevice());
    const int macro = rig.AddMacro("M", 1, { { kMacroEventKeyDown, test::kVkA, 0 } });
    // Model loads stay pending until FinishModelLoad, which keeps the worker in the state between
    // selecting a model and the window having loaded it.
    rig.host.DeferModelLoads(true);
    rig.emulator->Attach(kReportMode);
    rig.tasks.Append(task::kRescanArrival);
    rig.worker.RunCycle();
    EXPECT_THAT(rig.host.Take(), Contains("SelectModel 101"));
    ASSERT_EQ(rig.tasks.PeekFirst(), task::kFirmwareVersion);

    // Nothing meant for the new model runs on the old one's description; macros still play.
    rig.macros.Append(macro);
    // Two cycles: the macro queue drains, but neither keyboard task runs, so two tasks stay queued
    // and the host gets no calls.
    rig.worker.RunCycle();
    rig.worker.RunCycle();
    EXPECT_EQ(rig.tasks.Size(), 2u);
    EXPECT_EQ(rig.macros.Size(), 0u);
    EXPECT_THAT(rig.host.Take(), IsEmpty());
    EXPECT_FALSE(rig.worker.IsIdle());

    // Once the load finishes, one cycle runs the firmware check inside Enable 0 / Enable 1 and
    // leaves the profile task at the head.
    rig.host.FinishModelLoad();
    rig.worker.RunCycle();
    EXPECT_THAT(rig.host.Take(), ElementsAre("Enable 0", "Enable 1"));
    EXPECT_EQ(rig.tasks.PeekFirst(), task::kApplyProfile);
}

TEST(ServedModel, APickedModelIsServedWhileItStaysAttached)
{
    TaskRig rig;
    // With both connections attached, the feature model is served first, as in the "both" case of
    // the previous test.
    Plug(rig, { kWired, kReportMode });
    ASSERT_EQ(rig.hid.GetWantedDeviceType(), kFeatureType);
    // Host calls from the connection are discarded, so only the switch to the picked model is
    // checked.
    rig.host.Take();

    DeviceTaskContext context = rig.host.GetTaskContext();
    context.pickedDeviceType = kReportType;
    rig.host.SetContext(context);
    rig.tasks.Append(task::kUsePickedModel);
    rig.worker.RunCycle();
    // The switch runs with the window disabled: select model 101, report presence, enable again.
    // It then queues the firmware check.
    EXPECT_THAT(rig.host.Take(), ElementsAre("Enable 0", "SelectModel 101", "Presence 2 0", "Enable 1"));
    EXPECT_EQ(rig.hid.GetWantedDeviceType(), kReportType);
    EXPECT_EQ(rig.tasks.PeekFirst(), task::kFirmwareVersion);
    rig.RunUntilEmpty();

    // Another interface coming and going does not take the user's choice away...
    Plug(rig, {});
    EXPECT_EQ(rig.hid.GetWantedDeviceType(), kReportType);
    // ...but the picked keyboard going away does.
    Unplug(rig, kReportMode);
    EXPECT_EQ(rig.hid.GetWantedDeviceType(), kFeatureType);
}

// What reaches each family's keyboard when it comes back: the key write, the light (mode number
// and parameters in two frames for the report protocol), the custom colours.
TEST(KeyboardRestore, AKeyboardThatCameBackGetsTheProfileStateAgain)
{
    struct Case {
        const char* name;
        int mode;
        int deviceType;
        std::vector<int> commands;
    };
    const Case cases[] {
        { "report", kReportMode, kReportType,
            { protocol::cmd::kUploadMacro, protocol::cmd::kUploadKeyTable, protocol::cmd::kSetLightModeNumber,
                protocol::cmd::kSetLightParams, protocol::cmd::kUploadKeyColours } },
        { "feature", kWired, kFeatureType,
            { protocol::cmd::kQuerySlotTable, protocol::cmd::kSetRemapSlot, protocol::cmd::kSlotMacroFirst,
                protocol::cmd::kSetLightMode, protocol::cmd::kUploadKeyColours } },
    };
    // The report family's light goes out as a mode-number frame and a parameters frame; the
    // feature family's goes out as one kSetLightMode frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskRig rig;
        StoreProfileState(rig);
        rig.UseModel(c.deviceType);
        ShowLightMode(rig);
        // A keyboard seen for the first time is taken as it is.
        Plug(rig, { c.mode });
        EXPECT_THAT(Commands(rig), IsEmpty());

        // Only the unplug and replug cycle makes the keyboard count as one that came back. Reports
        // are cleared in between, so only the restore is compared.
        Unplug(rig, c.mode);
        rig.ClearReports();
        Plug(rig, { c.mode });
        EXPECT_EQ(Commands(rig), c.commands);
        EXPECT_THAT(rig.emulator->State().rejected, IsEmpty());
        // After the restore the worker records that the light mode has been applied.
        EXPECT_TRUE(rig.worker.IsLightModeApplied());

        // Another rescan while it stayed: nothing is written twice.
        rig.ClearReports();
        // A rescan with no change must not restore the same keyboard a second time.
        Plug(rig, {});
        EXPECT_THAT(Commands(rig), IsEmpty());
    }
}

TEST(KeyboardRestore, TheRestoredReportKeyboardHoldsTheProfile)
{
    TaskRig rig;
    StoreProfileState(rig);
    rig.UseModel(kReportType);
    ShowLightMode(rig);
    Plug(rig, { kReportMode });
    Unplug(rig, kReportMode);
    Plug(rig, { kReportMode });

    // A copy of the keyboard's state taken after the replug, so the checks read what the restore
    // left there.
    const KeyboardState state = rig.emulator->State();
    const auto entry = [&](int code) {
        // Each key takes two bytes in the table, starting at key code 4. Code 4 reads bytes 0–1
        // and code 6 reads bytes 4–5.
        const size_t at = 2 * static_cast<size_t>(code - 4);
        return std::vector<uint8_t> { state.key_table[at], state.key_table[at + 1] };
    };
    EXPECT_EQ(entry(4), test::Hex("05 20"));
    EXPECT_EQ(entry(6), test::Hex("00 40")); // the macro in slot 0
    ASSERT_EQ(state.report_macros.count(0), 1u);
    // Both events of the stored macro reached slot 0.
    EXPECT_EQ(state.report_macros.at(0).events.size(), 2u);
    EXPECT_EQ(state.report_light.mode, kLightMode);
    // The parameters frame was received, not only the mode number.
    EXPECT_TRUE(state.report_light.params_set);
    EXPECT_EQ(state.report_light.color, 0x123456u);
    EXPECT_EQ(test::AsVector(std::span(state.key_colours).first(4)), test::Hex("ff 00 00 ff"));
}

TEST(KeyboardRestore, WhatIsWrittenFollowsTheModelsPages)
{
    struct Case {
        const char* name;
        int deviceType;
        int menuFlags;
        bool colours;
        std::vector<int> tasks; // queued by the restore task
    };
    const Case cases[] {
        { "report", kReportType, 0x47, true, { 6, 7, 7, 8 } },
        { "feature", kFeatureType, 0x47, true, { 6, 7, 8 } },
        { "no custom colours stored", kReportType, 0x47, false, { 6, 7, 7 } },
        { "no light page", kFeatureType, 0x43, true, { 6 } },
        { "no protocol", 300, 0x47, true, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskRig rig;
        // Custom colours are stored only in some cases. Without them the report case's last queued
        // code is missing.
        if (c.colours) {
            ASSERT_TRUE(rig.store.SaveCustomKeyLights({ KeyLight {} }));
        }
        rig.Connect({ kWired });
        // Going by the cases, menu flags 0x43 lack bit 0x04 compared with 0x47, and with them only
        // code 6 is queued. Device type 300 queues nothing.
        rig.UseModel(c.deviceType, c.menuFlags);
        rig.tasks.Append(task::kRestoreKeyboard);
        // One cycle runs only the restore task; the report checks below show that it queues work
        // but sends nothing itself.
        rig.worker.RunCycle();
        std::vector<int> queued;
        // The queue is emptied by peeking and removing, so every queued code is recorded without
        // being run.
        while (const std::optional<int> code = rig.tasks.PeekFirst()) {
            queued.push_back(*code);
            rig.tasks.RemoveFirst();
        }
        EXPECT_EQ(queued, c.tasks);
        EXPECT_THAT(rig.emulator->FeatureReports(), IsEmpty());
        EXPECT_THAT(rig.emulator->OutputReports(), IsEmpty());
    }
}

TEST(KeyboardRestore, AfterAResumeTheServedKeyboardIsWrittenAgain)
{
    TaskRig rig;
    StoreProfileState(rig);
    rig.UseModel(kReportType);
    ShowLightMode(rig);
    // The first plug of this keyboard writes nothing, so anything recorded after the resume comes
    // from the resume.
    Plug(rig, { kReportMode });
    ASSERT_THAT(Commands(rig), IsEmpty());

    // The resume puts an arrival rescan at the head of the queue. Draining it rewrites the served
    // keyboard, including the light mode.
    rig.presence.OnResume();
    EXPECT_EQ(rig.tasks.PeekFirst(), task::kRescanArrival);
    rig.RunUntilEmpty();
    EXPECT_THAT(Commands(rig), Contains(protocol::cmd::kUploadKeyTable));
    EXPECT_EQ(rig.emulator->State().report_light.mode, kLightMode);

    // Without a keyboard a resume only rescans.
    Unplug(rig, kReportMode);
    rig.ClearReports();
    rig.presence.OnResume();
    rig.RunUntilEmpty();
    EXPECT_THAT(Commands(rig), IsEmpty());
}

TEST(WorkerIdle, IdleOnlyWithNothingDue)
{
    // The source always reports an active effect, so only the page, the window's visibility and
    // the model decide whether streaming keeps the worker busy.
    struct Source final : IStreamingSource {
        bool IsEffectActive() override { return true; }
        std::vector<protocol::KeyColour> PaintFrame() override { return {}; }
    } source;
    struct Case {
        const char* name;
        std::function<void(TaskRig&)> setUp;
        bool idle;
    };
    const Case cases[] {
        { "nothing", [](TaskRig&) {}, true },
        { "a task", [](TaskRig& rig) { rig.tasks.Append(task::kSoftwareVersion); }, false },
        { "a macro", [](TaskRig& rig) { rig.macros.Append(1); }, false },
        { "an effect on the light page", [&](TaskRig& rig) { rig.worker.SetStreamingSource(&source); }, false },
        { "an effect on another page",
            [&](TaskRig& rig) {
                rig.worker.SetStreamingSource(&source);
                rig.host.SetPage(true, 1);
            },
            true },
        { "an effect on a hidden window",
            [&](TaskRig& rig) {
                rig.worker.SetStreamingSource(&source);
                rig.host.SetPage(false, DeviceWorker::kLightPage);
            },
            true },
        { "an effect and a feature keyboard",
            [&](TaskRig& rig) {
                rig.worker.SetStreamingSource(&source);
                rig.UseModel(kFeatureType);
            },
            true },
    };
    // Each case starts from a report keyboard with the light page shown in a visible window, then
    // changes one thing.
    for (const Case& c : cases) {
        TaskRig rig;
        rig.Connect({ kReportMode });
        rig.UseModel(kReportType);
        rig.host.SetPage(true, DeviceWorker::kLightPage);
        c.setUp(rig);
        EXPECT_EQ(rig.worker.IsIdle(), c.idle) << c.name;
        // The worker's pointer to the local source is cleared before this rig is destroyed.
        rig.worker.SetStreamingSource(nullptr);
    }
}

} // namespace
} // namespace clavora
