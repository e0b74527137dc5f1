/*
 * Wires a DeviceWorker to an emulated keyboard so tests can run device tasks without hardware or
 * real time. The constructor registers each row of kModels twice: once with KeyboardHid as a
 * supported mode, and once with the Emulator as an attachable connection. It then opens the store
 * and gives the host a feature-model context. TestClock records pauses and moves a virtual time
 * instead of sleeping, and RecordingHost logs every window call as a string. Connect and
 * Disconnect queue a rescan task, drain the queue with RunUntilEmpty, then drop the recorded host
 * calls, so a test's later Take calls show only its own effects.
 */
#include "TaskRig.h"

#include "device/TaskCodes.h"
#include "device/emulator/EmulatedConnection.h"
#include "device/emulator/EmulatorBackend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace clavora::test {

namespace {

// Used as the vid of every model and inside every interface fragment.
constexpr uint16_t kVendor = 0xC1A0;

// One row per connection; deviceType and mode are copied unchanged into the DeviceEntry built from
// it.
struct TestModel {
    int deviceType;
    int mode;
    uint16_t pid;
    const char* product;
};

// The feature model's three connections, then the report model's wired one.
constexpr TestModel kModels[] {
    { kFeatureType, 0, 0x0201, "Clavora K201 Wired" },
    { kFeatureType, 1, 0x0202, "Clavora K201 Receiver" },
    { kFeatureType, 2, 0x0203, "Clavora K201 Link" },
    { kReportType, 0, 0x0101, "Clavora K101" },
};

// Builds the interface match text, e.g. pid 0x0201 gives "VID_C1A0&PID_0201&MI_02", which is 23
// characters and fits the 40-byte buffer, since %04X of a uint16_t never exceeds four digits.
std::string Fragment(uint16_t pid)
{
    char fragment[40];
    std::snprintf(fragment, sizeof fragment, "VID_%04X&PID_%04X&MI_02", kVendor, pid);
    return fragment;
}

// Each call builds a fresh list in table order; it is called once for presence and once for the
// constructor's registration loop.
std::vector<DeviceEntry> ModeList()
{
    std::vector<DeviceEntry> modes;
    for (const TestModel& model : kModels) {
        DeviceEntry entry;
        entry.name = model.product;
        entry.device_type = model.deviceType;
        entry.mode = model.mode;
        entry.vid = kVendor;
        entry.pid = model.pid;
        entry.hid_interface = Fragment(model.pid);
        modes.push_back(entry);
    }
    return modes;
}

} // namespace

// --- TestClock ---------------------------------------------------------------------------------

void TestClock::Pause(int ms)
{
    // The hook is copied under the lock and run outside it, so the hook may call Advance or Take
    // on this clock without deadlocking on the non-recursive mutex.
    std::function<void(int)> hook;
    {
        std::lock_guard lock(m_lock);
        hook = m_hook;
    }
    if (hook)
        hook(ms);
    std::lock_guard lock(m_lock);
    m_pauses.push_back(ms);
    // A negative pause is recorded as given but never moves time backwards, e.g. Pause(-5) records
    // -5 and leaves m_now unchanged.
    m_now += std::chrono::milliseconds(std::max(ms, 0));
}

DeviceClock::TimePoint TestClock::Now()
{
    std::lock_guard lock(m_lock);
    return m_now;
}

void TestClock::PauseUntil(TimePoint deadline)
{
    std::function<void(int)> hook;
    int ms = 0;
    {
        std::lock_guard lock(m_lock);
        hook = m_hook;
        // Time left is rounded to whole milliseconds and clamped at zero, e.g. now 100 ms and a
        // deadline at 350.4 ms give 250, while a deadline already passed gives 0.
        ms = static_cast<int>(std::chrono::round<std::chrono::milliseconds>(std::max(deadline - m_now, {})).count());
    }
    if (hook)
        hook(ms);
    std::lock_guard lock(m_lock);
    m_deadlines.push_back(deadline);
    m_pauses.push_back(ms);
    // A past deadline leaves the time as it is; if the hook advanced the time beyond the deadline,
    // that advance is kept.
    m_now = std::max(m_now, deadline);
}

std::vector<int> TestClock::Take()
{
    std::lock_guard lock(m_lock);
    // Clears only the pauses; deadlines stay recorded, so Deadlines returns every one since
    // construction.
    return std::exchange(m_pauses, {});
}

void TestClock::OnPause(std::function<void(int)> hook)
{
    std::lock_guard lock(m_lock);
    m_hook = std::move(hook);
}

void TestClock::Advance(std::chrono::milliseconds by)
{
    std::lock_guard lock(m_lock);
    m_now += by;
}

std::vector<DeviceClock::TimePoint> TestClock::Deadlines() const
{
    std::lock_guard lock(m_lock);
    return m_deadlines;
}

// --- RecordingHost -----------------------------------------------------------------------------

DeviceTaskContext RecordingHost::GetTaskContext()
{
    std::lock_guard lock(m_lock);
    return m_context;
}

bool RecordingHost::IsMainWindowVisible()
{
    std::lock_guard lock(m_lock);
    return m_visible;
}

int RecordingHost::GetCurrentPage()
{
    std::lock_guard lock(m_lock);
    return m_page;
}

void RecordingHost::EnableMainWindow(bool enable) { Record(enable ? "Enable 1" : "Enable 0"); }
void RecordingHost::CloseWaitBox() { Record("CloseWaitBox"); }

// The call is logged before the context changes; while loads are deferred, only the last selected
// model stays pending.
void RecordingHost::SelectModel(int deviceType)
{
    Record("SelectModel " + std::to_string(deviceType));
    std::lock_guard lock(m_lock);
    if (m_deferLoads)
        m_pendingModel = deviceType;
    else
        m_context.deviceType = deviceType;
}

void RecordingHost::DeferModelLoads(bool defer)
{
    std::lock_guard lock(m_lock);
    m_deferLoads = defer;
}

// A pending value of 0 means nothing is pending, so calling this twice loads only once.
void RecordingHost::FinishModelLoad()
{
    std::lock_guard lock(m_lock);
    if (m_pendingModel != 0)
        m_context.deviceType = std::exchange(m_pendingModel, 0);
}

void RecordingHost::ApplyPresencePage(PresencePage page, int connectionMode)
{
    Record("Presence " + std::to_string(static_cast<int>(page)) + " " + std::to_string(connectionMode));
}

void RecordingHost::ReloadMacroPage() { Record("ReloadMacroPage"); }
void RecordingHost::ReloadProfileList() { Record("ReloadProfileList"); }
void RecordingHost::ArmKeyFilter() { Record("ArmKeyFilter"); }
void RecordingHost::ReloadLightPage() { Record("ReloadLightPage"); }
void RecordingHost::StartAudioCapture() { Record("StartAudioCapture"); }
void RecordingHost::ResetAllState() { Record("ResetAllState"); }

void RecordingHost::SetDeviceState(int deviceType, int state)
{
    Record("DeviceState " + std::to_string(deviceType) + " " + std::to_string(state));
}

std::vector<std::string> RecordingHost::Take()
{
    std::lock_guard lock(m_lock);
    return std::exchange(m_calls, {});
}

void RecordingHost::SetContext(const DeviceTaskContext& context)
{
    std::lock_guard lock(m_lock);
    m_context = context;
}

void RecordingHost::SetPage(bool visible, int page)
{
    std::lock_guard lock(m_lock);
    m_visible = visible;
    m_page = page;
}

// Shares m_lock with the getters, so calls logged from the worker's thread and a test's Take never
// interleave.
void RecordingHost::Record(std::string call)
{
    std::lock_guard lock(m_lock);
    m_calls.push_back(std::move(call));
}

// --- Helpers -----------------------------------------------------------------------------------

std::vector<uint8_t> Hex(const std::string& text)
{
    std::vector<uint8_t> bytes;
    std::istringstream words(text);
    std::string word;
    while (words >> word)
        bytes.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
    return bytes;
}

// The first byte has no leading space; the 4-byte buffer holds " xx" and the terminator.
std::string HexOf(const std::vector<uint8_t>& bytes, size_t count)
{
    std::string text;
    for (size_t i = 0; i < std::min(count, bytes.size()); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, i ? " %02x" : "%02x", bytes[i]);
        text += byte;
    }
    return text;
}

// Gives 57 entries; the same map serves as both the key and the light index map in UseModel.
protocol::KeyIndexMap TestKeyIndex()
{
    protocol::KeyIndexMap map;
    for (int code = 4; code <= 60; ++code)
        map[code] = code - 4;
    return map;
}

// Always writes to profile 1.
KeyAssignment Assign(int keyCode, int type, int value)
{
    KeyAssignment assignment;
    assignment.profile = 1;
    assignment.key_code = keyCode;
    assignment.macro_type = type;
    assignment.macro_value = value;
    return assignment;
}

LightRecord StoredLight(int mode, int configFunc)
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
    light.config_func = configFunc;
    return light;
}

// --- TaskRig -----------------------------------------------------------------------------------

TaskRig::TaskRig()
    : hid(std::make_unique<EmulatorBackend>(emulator), clock)
    , presence(ModeList(), [this](int code) { tasks.Append(code); })
    , device(MakeRecorder())
    , worker({ tasks, macros, hid, store, presence, presenceHid, host, player })
{
    // Member initialisation follows declaration order: emulator exists before hid's backend uses
    // it, and recorder's nullptr default runs before device, so MakeRecorder's assignment is not
    // overwritten.
    for (const DeviceEntry& entry : ModeList()) {
        hid.AddSupportedMode(entry.vid, entry.pid, entry.name, entry.device_type, entry.mode, entry.hid_interface);
        EmulatedConnection connection = EmulatedConnection::FromMode({ static_cast<uint16_t>(entry.vid),
            static_cast<uint16_t>(entry.pid), entry.name, entry.device_type, entry.mode, entry.hid_interface, "" });
        // The stand-in keys its connections by mode; the report model's wired one gets a slot of its own.
        if (entry.device_type == kReportType)
            connection.mode = kReportMode;
        emulator->AddConnection(connection);
    }
    // Closed first so anything left open on the process-wide store is dropped before it opens
    // again, now that XDG_DATA_HOME points into this rig's folder.
    store.Close();
    EXPECT_TRUE(store.OpenForDevice("K201"));
    UseModel(kFeatureType);
}

TaskRig::~TaskRig()
{
    store.Close();
}

// The recorder forwards every virtual report into the emulator; the device takes ownership, and
// the rig keeps only a raw pointer for tests.
std::unique_ptr<VirtualHidRecorder> TaskRig::MakeRecorder()
{
    auto made = std::make_unique<VirtualHidRecorder>(
        [this](int id, std::span<const uint8_t> data) { emulator->RecordVirtualReport(id, data); });
    recorder = made.get();
    return made;
}

// Both queues call this on every append; with no onAppend set it does nothing.
void TaskRig::Appended()
{
    if (onAppend)
        onAppend();
}

// Replaces the whole host context, so fields set by an earlier SetContext fall back to their
// defaults.
void TaskRig::UseModel(int deviceType, int menuFlags)
{
    DeviceTaskContext context;
    context.deviceType = deviceType;
    context.menuFlags = menuFlags;
    context.keyIndexMap = TestKeyIndex();
    context.lightIndexMap = TestKeyIndex();
    host.SetContext(context);
}

// All modes are attached before a single rescan runs; the host calls and clock pauses it causes
// are discarded.
void TaskRig::Connect(std::initializer_list<int> modes)
{
    for (int mode : modes)
        emulator->Attach(mode);
    tasks.Append(task::kRescanArrival);
    RunUntilEmpty();
    host.Take();
    clock.Take();
}

// Unlike Connect, only host calls are discarded here; pauses from the removal stay in the clock.
void TaskRig::Disconnect(int mode)
{
    emulator->Detach(mode);
    tasks.Append(task::kRescanRemoval);
    RunUntilEmpty();
    host.Take();
}

// Stops after maxCycles even with tasks left, so a task that keeps requeueing fails the
// expectation after 50 cycles instead of hanging the test.
void TaskRig::RunUntilEmpty(int maxCycles)
{
    for (int i = 0; i < maxCycles && !tasks.IsEmpty(); ++i)
        worker.RunCycle();
    EXPECT_TRUE(tasks.IsEmpty());
}

// A result of 0 counts as a failed save; ASSERT_NE returns from this helper only, so later
// assignments go unsaved while the test itself goes on.
void TaskRig::Save(const std::vector<KeyAssignment>& assignments)
{
    for (const KeyAssignment& assignment : assignments)
        ASSERT_NE(store.SaveKeyAssignment(assignment), 0);
}

// Events get record_index 0..n-1 in step order; the id is returned even after a failed
// expectation, possibly as 0.
int TaskRig::AddMacro(const std::string& name, int playTimes, const std::vector<MacroStepSpec>& steps)
{
    const int id = store.CreateMacro(name);
    EXPECT_NE(id, 0);
    EXPECT_TRUE(store.UpdateMacroPlayback(id, playTimes, 1, 0));
    std::vector<MacroEvent> events;
    for (size_t i = 0; i < steps.size(); ++i) {
        MacroEvent event;
        event.macro_id = id;
        event.type = steps[i].type;
        event.record_index = static_cast<int>(i);
        event.value = steps[i].virtualKey;
        event.delay_time = steps[i].delay;
        events.push_back(event);
    }
    EXPECT_TRUE(store.InsertMacroEvents(events));
    return id;
}

// Resets the emulator's recordings and discards the clock's pauses and the host's calls.
void TaskRig::ClearReports()
{
    emulator->Clear();
    clock.Take();
    host.Take();
}

} // namespace clavora::test
