// Light, per-key colour, streaming and music level traffic of both keyboard families.

#include "TaskRig.h"

#include "device/LightTasks.h"
#include "device/TaskCodes.h"
#include "device/protocol/ProtocolTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace clavora {
namespace {

using test::TaskRig;
using test::kWired;
using test::kReceiver;
using test::kLink;
using ::testing::ElementsAre;
using ::testing::IsEmpty;


// The configFunc decides, going by the cases below, whether the page's option reaches the
// keyboard. With 0x0100 the option 7 chosen on the page is sent. With the default 0x0003 it
// arrives as 0.
LightRecord Light(int mode, int configFunc = 0x0003)
{
    return test::StoredLight(mode, configFunc);
}

// Makes `mode` the light page's current mode, with `option` chosen in its option list.
void SelectLightMode(TaskRig& rig, int deviceType, int mode, int option = 0)
{
    // The model is set before the context is read, so the device type is in place first. The
    // context is then copied, changed and written back whole, which keeps its other fields as they
    // were.
    rig.UseModel(deviceType);
    DeviceTaskContext context = rig.host.GetTaskContext();
    context.lightMode = mode;
    context.lightOption = option;
    rig.host.SetContext(context);
}

// Reports are cleared first so that later checks see only this task's traffic. One worker cycle
// runs the queued task to its end before the call returns.
void RunTask(TaskRig& rig, int code)
{
    rig.ClearReports();
    rig.tasks.Append(code);
    rig.worker.RunCycle();
}

TEST(LightTask, FeatureProtocolByConnection)
{
    struct Case {
        int connection;
        int mode;
        int configFunc;
        FeatureLightState expected;
    };
    // Fields as sent: m = mode - 1, speed and brightness less one, the option only for
    // per-key custom modes, and mode 9's speed unreduced on the wired connection alone.
    const Case cases[] {
        { kWired, 2, 0x0003, { true, false, 1, 5, 1, 1, 3, 0, 0 } },
        { kWired, 6, 0x0100, { true, false, 5, 5, 1, 1, 3, 7, 0 } },
        { kWired, 9, 0x0003, { true, false, 8, 5, 1, 2, 3, 0, 0 } },
        { kReceiver, 9, 0x0003, { true, true, 8, 5, 1, 1, 3, 0, 0 } },
        { kLink, 6, 0x0100, { true, true, 5, 5, 1, 1, 3, 7, 0 } },
    };
    // Each case gets a fresh rig. The stored record's speed is 2, so mode 2 on the wired
    // connection sends 1, mode 9 wired sends 2, and mode 9 through the receiver sends 1 again.
    for (const Case& c : cases) {
        TaskRig rig;
        ASSERT_NE(rig.store.InsertLight(Light(c.mode, c.configFunc)), 0);
        rig.Connect({ c.connection });
        // Option 7 is chosen in every case so that the table shows where it is sent and where it
        // is dropped to 0.
        SelectLightMode(rig, test::kFeatureType, c.mode, 7);
        RunTask(rig, task::kWriteLight);
        const FeatureLightState light = rig.emulator->State().light;
        const FeatureLightState& e = c.expected;
        // std::tie compares the eight listed fields in one expectation, and the streamed message
        // names the failing case.
        EXPECT_EQ(std::tie(light.set, light.wireless, light.mode, light.colorindex, light.direction, light.speed,
                      light.brightness, light.option),
            std::tie(e.set, e.wireless, e.mode, e.colorindex, e.direction, e.speed, e.brightness, e.option))
            << "connection " << c.connection << " mode " << c.mode;
        // Wired: a feature report; wireless: one payload and no feature report.
        EXPECT_EQ(rig.emulator->FeatureReports().size(), c.connection == kWired ? 1u : 0u);
        EXPECT_EQ(rig.emulator->OutputReports().size(), c.connection == kWired ? 0u : 1u);
    }
}

TEST(LightTask, ReportProtocolSelectsTheModeOnceThenSendsParameters)
{
    TaskRig rig;
    ASSERT_NE(rig.store.InsertLight(Light(3)), 0);
    rig.Connect({ test::kReportMode });
    SelectLightMode(rig, test::kReportType, 3);

    // A mode change on the light page clears the flag before it queues the task.
    rig.worker.SetLightModeApplied(false);
    // With the flag cleared, the task sends only the select report, whose fourth byte carries mode
    // 3, and then sets the flag.
    RunTask(rig, task::kWriteLight);
    EXPECT_TRUE(rig.worker.IsLightModeApplied());
    std::vector<LoggedReport> reports = rig.emulator->OutputReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(std::vector<uint8_t>(reports[0].bytes.begin(), reports[0].bytes.begin() + 5), test::Hex("00 88 00 03 00"));

    // A parameter change: speed 2, multicolour, direction 1.
    RunTask(rig, task::kWriteLight);
    // The flag is now set, so the second run sends a single parameter report and no select report.
    reports = rig.emulator->OutputReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(std::vector<uint8_t>(reports[0].bytes.begin(), reports[0].bytes.begin() + 9),
        test::Hex("00 89 00 52 56 34 12 04 00"));
    const ReportLightState light = rig.emulator->State().report_light;
    EXPECT_EQ(light.mode, 3);
    EXPECT_TRUE(light.params_set);
}

TEST(LightTask, NothingWithoutStoredSettingsOrProtocol)
{
    TaskRig rig;
    ASSERT_NE(rig.store.InsertLight(Light(2)), 0);
    rig.Connect({ kWired });
    rig.worker.SetLightModeApplied(false);
    // Mode 5 has no stored record, and device type 300 below has no protocol, so neither run may
    // send anything.
    SelectLightMode(rig, test::kFeatureType, 5); // no record for mode 5
    RunTask(rig, task::kWriteLight);
    SelectLightMode(rig, 300, 2);
    RunTask(rig, task::kWriteLight);
    EXPECT_FALSE(rig.emulator->State().light.set);
    EXPECT_THAT(rig.emulator->FeatureReports(), IsEmpty());
    EXPECT_THAT(rig.emulator->OutputReports(), IsEmpty());
    // Neither write reached the keyboard, so the flag stays cleared and a later write would still
    // select the mode.
    EXPECT_FALSE(rig.worker.IsLightModeApplied());
}

// The light page asks for the light task for every change; at most one waits.
class LightWriteRequests : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(rig.store.InsertLight(Light(2)), 0);
        rig.Connect({ kWired });
        SelectLightMode(rig, test::kFeatureType, 2);
        // Clearing here keeps the connection's own traffic out of every test's counts.
        rig.ClearReports();
    }
    // The page's change: the speed stored, then the task asked for.
    bool ChangeSpeed(int speed)
    {
        LightRecord light = Light(2);
        light.speed = speed;
        rig.store.UpdateLight(light);
        return rig.worker.RequestLightWrite(false);
    }
    int SentSpeed() { return rig.emulator->State().light.speed; }

    TaskRig rig;
};

// Only the first of the 50 changes queues. The waiting task reads the store when it runs, so it
// sends the last speed, 50, less one.
TEST_F(LightWriteRequests, ChangesWhileATaskWaitsRideOnIt)
{
    int queued = 0;
    for (int speed = 1; speed <= 50; ++speed)
        queued += ChangeSpeed(speed) ? 1 : 0;
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(rig.tasks.Size(), 1u);
    rig.worker.RunCycle();
    EXPECT_TRUE(rig.tasks.IsEmpty());
    EXPECT_EQ(rig.emulator->FeatureReports().size(), 1u);
    EXPECT_EQ(SentSpeed(), 49); // sent less one
}

TEST_F(LightWriteRequests, AChangeWhileTheTaskRunsGetsATaskOfItsOwn)
{
    ASSERT_TRUE(ChangeSpeed(2));
    // The task has read the settings by the time it pauses before its frame.
    bool queuedMeanwhile = false;
    // The hook fires while the task pauses, after it has read speed 2. The running task no longer
    // counts as waiting, so ChangeSpeed(4) queues a second task.
    rig.clock.OnPause([&](int) {
        if (!queuedMeanwhile)
            queuedMeanwhile = ChangeSpeed(4);
    });
    rig.worker.RunCycle();
    // The hook is removed so the second cycle's pause does not change the speed again.
    rig.clock.OnPause(nullptr);
    EXPECT_TRUE(queuedMeanwhile);
    // The first run sent 2 less one. The second run below sends 4 less one, which is 3.
    EXPECT_EQ(SentSpeed(), 1);
    rig.worker.RunCycle();
    EXPECT_EQ(SentSpeed(), 3);
    EXPECT_TRUE(rig.tasks.IsEmpty());
}

TEST_F(LightWriteRequests, ADroppedTaskLetsTheNextChangeQueueAgain)
{
    // Without a keyboard the task is taken off the queue unsent. The next request still queues, so
    // dropping a task frees the waiting slot.
    rig.Disconnect(kWired);
    ASSERT_TRUE(ChangeSpeed(2));
    rig.worker.RunCycle();
    EXPECT_TRUE(rig.tasks.IsEmpty());
    rig.Connect({ kWired });
    rig.ClearReports();
    EXPECT_TRUE(ChangeSpeed(3));
    rig.worker.RunCycle();
    EXPECT_EQ(SentSpeed(), 2);
}

TEST_F(LightWriteRequests, ChangesFromTheWindowThreadWhileTheWorkerRuns)
{
    std::atomic<bool> stop { false };
    // The worker loop runs on its own thread while this thread plays the window, so requests race
    // with running tasks.
    std::thread worker([&] {
        while (!stop.load()) {
            rig.worker.RunCycle();
            std::this_thread::yield();
        }
    });
    size_t most = 0;
    for (int i = 0; i < 300; ++i) {
        ChangeSpeed(1 + i % 4);
        most = std::max(most, rig.tasks.Size());
    }
    // The last stored speed is 4, so once the queue drains the keyboard must hold 4 less one.
    ChangeSpeed(4);
    // The wait lasts up to about 2000 ms for the worker to empty the queue before it is stopped.
    for (int i = 0; i < 2000 && !rig.tasks.IsEmpty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop.store(true);
    worker.join();
    // One task running (it stays at the front) and one waiting, at the most.
    EXPECT_LE(most, 2u);
    EXPECT_TRUE(rig.tasks.IsEmpty());
    EXPECT_EQ(SentSpeed(), 3);
}

TEST_F(LightWriteRequests, AWaitingModeWriteCarriesNoParameters)
{
    // A waiting parameter write takes a mode change along: the cleared flag makes it select.
    ASSERT_TRUE(ChangeSpeed(3));
    // A mode request while a parameter write waits queues nothing. It only clears the applied
    // flag, so the waiting task will select the mode.
    EXPECT_FALSE(rig.worker.RequestLightWrite(true));
    EXPECT_FALSE(rig.worker.IsLightModeApplied());
    EXPECT_FALSE(rig.worker.RequestLightWrite(true));
    // On report keyboards that write sends the mode number alone: parameters need another.
    EXPECT_TRUE(ChangeSpeed(4));
    EXPECT_FALSE(ChangeSpeed(5));
    EXPECT_EQ(rig.tasks.Size(), 2u);
    rig.worker.RunCycle();
    EXPECT_TRUE(rig.worker.IsLightModeApplied());
    // The first cycle applied the mode. The second sends the last stored speed, 5, less one.
    rig.worker.RunCycle();
    EXPECT_TRUE(rig.tasks.IsEmpty());
    EXPECT_EQ(SentSpeed(), 4);
}

TEST(KeyColourTask, SendsSet128AtEachKeysLed)
{
    TaskRig rig;
    std::vector<KeyLight> lights;
    // Keys 4 and 10 land on LEDs 0 and 6. Each LED takes four table bytes.
    lights.push_back({ 0, 1, kCustomKeyLightSet, 4, 0x0000FF });   // LED 0
    lights.push_back({ 0, 1, kCustomKeyLightSet, 10, 0x804020 });  // LED 6
    lights.push_back({ 0, 1, kCustomKeyLightSet, 200, 0xFFFFFF }); // not on the layout
    lights.push_back({ 0, 1, kCustomKeyLightSet + 1, 5, 0x00FF00 }); // another set
    ASSERT_EQ(rig.store.InsertKeyLights(lights), 4);
    rig.Connect({ kWired });
    RunTask(rig, task::kWriteKeyColours);

    const protocol::ColourTable& table = rig.emulator->State().key_colours;
    // 0x0000FF is stored low byte first as ff 00 00, followed by ff. LEDs 1 and 2 stay zero, so
    // key 5 from the other set was not uploaded.
    EXPECT_EQ(test::AsVector(std::span(table).first(12)), test::Hex("ff 00 00 ff 00 00 00 00 00 00 00 00"));
    // LED 6 starts at byte 6 × 4 = 24, and 0x804020 appears there as 20 40 80 ff.
    EXPECT_EQ(test::AsVector(std::span(table).subspan(24, 4)), test::Hex("20 40 80 ff"));
    EXPECT_EQ(rig.emulator->OutputReports().size(), 8u);
    // 1 ms before each chunk, then the wait box.
    EXPECT_THAT(rig.clock.Take(), ElementsAre(1, 1, 1, 1, 1, 1, 1, 1, 100));

    // The first failed chunk ends the upload.
    rig.emulator->FailNextWrites(2);
    RunTask(rig, task::kWriteKeyColours);
    EXPECT_THAT(rig.emulator->OutputReports(), IsEmpty());
}

// Counts PaintFrame calls, so tests can tell whether the worker got as far as painting. Key 4 is
// black and key 5 is 0x0000FF.
class FakeStreamingSource final : public IStreamingSource {
public:
    bool IsEffectActive() override { return active; }
    std::vector<protocol::KeyColour> PaintFrame() override
    {
        ++painted;
        return colours;
    }
    bool active = true;
    int painted = 0;
    std::vector<protocol::KeyColour> colours { { 4, 0x000000 }, { 5, 0x0000FF } };
};

class Streaming : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.worker.SetStreamingSource(&source);
        rig.Connect({ kWired });
        rig.UseModel(test::kReportType);
        rig.host.SetPage(true, DeviceWorker::kLightPage);
    }
    // The source member is destroyed before the rig, so the worker must drop its pointer first.
    void TearDown() override { rig.worker.SetStreamingSource(nullptr); }

    StreamState Step()
    {
        rig.worker.RunCycle();
        return rig.emulator->State().streaming;
    }

    TaskRig rig;
    FakeStreamingSource source;
};

TEST_F(Streaming, StartsOnceThenSendsSixChunksPerIdleCycle)
{
    StreamState stream = Step();
    EXPECT_TRUE(stream.started);
    EXPECT_EQ(stream.frames, 1);
    // Three bytes per key here: key 4 gives 00 00 00 and key 5 gives ff 00 00.
    EXPECT_EQ(test::AsVector(std::span(stream.table).first(6)), test::Hex("00 00 00 ff 00 00"));
    std::vector<LoggedReport> reports = rig.emulator->OutputReports();
    ASSERT_EQ(reports.size(), 7u);
    EXPECT_EQ(reports[0].bytes[1], protocol::cmd::kStartStreaming);
    // Every chunk after the start command goes to interface 3.
    for (size_t i = 1; i < reports.size(); ++i)
        EXPECT_EQ(reports[i].interface_number, 3);

    rig.emulator->Clear();
    stream = Step();
    EXPECT_EQ(stream.frames, 2);
    EXPECT_EQ(rig.emulator->OutputReports().size(), 6u);
    // The clock was not cleared between the cycles. Its twelve 1 ms pauses are the 6 + 6 chunks,
    // and the start report has no pause of its own.
    EXPECT_THAT(rig.clock.Take(), ElementsAre(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1));
}

TEST_F(Streaming, NotSentWhileEveryKeyIsDark)
{
    // Colours 0 and 1 both count as dark, so the frame is painted but neither started nor sent.
    source.colours = { { 4, 0 }, { 5, 1 }, { 6, 1 } };
    Step();
    EXPECT_EQ(source.painted, 1);
    EXPECT_THAT(rig.emulator->OutputReports(), IsEmpty());
    EXPECT_FALSE(rig.emulator->State().streaming.started);
}

TEST_F(Streaming, OnlyWhenEveryConditionHolds)
{
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] {
        { "window hidden", [&] { rig.host.SetPage(false, DeviceWorker::kLightPage); } },
        { "another page", [&] { rig.host.SetPage(true, 2); } },
        { "effect off", [&] { source.active = false; } },
        { "device type 200", [&] { rig.UseModel(200); } },
        { "feature protocol", [&] { rig.UseModel(test::kFeatureType); } },
        { "task waiting", [&] { rig.tasks.Append(task::kApplyProfile); } },
        { "no keyboard", [&] { rig.Disconnect(kWired); } },
    };
    for (const Case& c : cases) {
        c.change();
        rig.ClearReports();
        Step();
        EXPECT_EQ(rig.emulator->State().streaming.frames, 0) << c.name;
        // Painting never happens, so every condition is checked before the source is asked for a
        // frame. The count stays 0 across all the cases.
        EXPECT_EQ(source.painted, 0) << c.name;
        // Back to the state every step streams in, but for the keyboard, which stays away.
        source.active = true;
        rig.UseModel(test::kReportType);
        rig.host.SetPage(true, DeviceWorker::kLightPage);
    }
}

TEST(StreamingWireless, PaintsButSendsNothing)
{
    TaskRig rig;
    FakeStreamingSource source;
    rig.worker.SetStreamingSource(&source);
    rig.Connect({ kReceiver });
    rig.UseModel(test::kReportType);
    rig.host.SetPage(true, DeviceWorker::kLightPage);
    rig.ClearReports();
    // Over the receiver the frame is painted and then dropped, so the connection is checked only
    // after painting.
    rig.worker.RunCycle();
    EXPECT_EQ(source.painted, 1);
    EXPECT_THAT(rig.emulator->OutputReports(), IsEmpty());
    rig.worker.SetStreamingSource(nullptr);
}

TEST(MusicLevel, SentAtOnceAsAFeatureReport)
{
    TaskRig rig;
    rig.Connect({ kWired });
    // The level goes out at once without any pause, so the clock records nothing.
    EXPECT_TRUE(SendMusicLevel(rig.hid, 2, 3, -5120, 1.5));
    const std::vector<MusicLevelRecord> levels = rig.emulator->State().music_levels;
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(std::tie(levels[0].effect, levels[0].colour, levels[0].level), std::make_tuple(2, 3, 30));
    EXPECT_THAT(rig.clock.Take(), IsEmpty());
}

} // namespace
} // namespace clavora
