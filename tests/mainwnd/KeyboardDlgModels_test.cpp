// The window serving the report-protocol model of the shipped config.xml: its own description,
// store and frames, and its state written again when it comes back.

#include "MainWndRig.h"

#include "device/TaskCodes.h"
#include "device/protocol/ProtocolTypes.h"
#include "lumoui/CDeviceCtrl.h"
#include "lumoui/DListBox.h"
#include "lumoui/KeyboardCtrl.h"
#include "lumoui/MText.h"
#include "mainwnd/ControlIds.h"
#include "mainwnd/PageKit.h"
#include "startup/Language.h"
#include "store/DataStore.h"

#include <gmock/gmock.h>

namespace clavora::test {

namespace {

constexpr int kTesselType = 101;
constexpr int kKeyA = 4;
constexpr int kKeyB = 5;
// The Tessel 87's light modes in its description, by their name texts.
const std::vector<std::string> kTesselModeNames { "404", "402", "401", "407", "408", "409" };

// The key table entry of a key on the Tessel 87 (its key_index in the layout, 2 bytes each).
std::vector<uint8_t> TableEntry(const Emulator& emulator, const KeyboardModel& model, int code)
{
    const protocol::KeyTable table = emulator.State().key_table;
    const size_t at = 2 * static_cast<size_t>(model.KeyIndexOf(code));
    return { table[at], table[at + 1] };
}

} // namespace

class ReportModelWindow : public MainWndTest {
protected:
    void SetUp() override
    {
        MainWndTest::SetUp();
        m_services = std::make_unique<TestServices>(EmulatorSetting { "Tessel 87", { 0 } });
    }

    // Opens the window, lets the first scan find the keyboard, and gives A the B key in the
    // current profile.
    void OpenWithARemap()
    {
        Open();
        RunTasks();
        ASSERT_EQ(m_dlg->GetCurrentDeviceType(), kTesselType);
        KeyAssignment remap;
        remap.profile = m_dlg->GetCurrentProfile();
        remap.key_code = kKeyA;
        remap.macro_type = kKeyFunctionKey;
        remap.macro_value = kKeyB;
        ASSERT_NE(m_services->Store().SaveKeyAssignment(remap), 0);
        m_services->emulator->Clear();
    }

    std::vector<uint8_t> EntryOfA() const
    {
        return TableEntry(*m_services->emulator, m_dlg->GetModel(), kKeyA);
    }

    bool Shown(lumo::UINT id) { return Control(id) && Control(id)->IsVisible(); }
};

TEST_F(ReportModelWindow, TheAttachedModelsDescriptionStoreAndPagesAreLoaded)
{
    Open();
    RunTasks();
    EXPECT_EQ(m_dlg->GetCurrentDeviceType(), kTesselType);
    EXPECT_EQ(m_services->hid.GetWantedDeviceType(), kTesselType);
    EXPECT_EQ(m_dlg->GetConnectionMode(), 0);
    EXPECT_NE(m_services->Store().GetPath().find("Tessel 87_data_v1.db"), std::string::npos);

    const KeyboardModel& model = m_dlg->GetModel();
    auto* keys = dynamic_cast<lumo::KeyboardCtrl*>(Control(ctl::kKeyPicture));
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->GetKeyItems().size(), model.keys.size());
    EXPECT_LT(model.keys.size(), 104u); // tenkeyless, not the other model's full size
    std::vector<std::string> modeNames;
    for (const LightModeInfo& mode : model.lightModes)
        modeNames.push_back(mode.name);
    EXPECT_EQ(modeNames, kTesselModeNames);
    auto* modes = dynamic_cast<lumo::DListBox*>(Control(ctl::kModeList));
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->GetItemCount(), static_cast<int>(kTesselModeNames.size()));

    auto* devices = dynamic_cast<lumo::CDeviceCtrl*>(Control(ctl::kDeviceList));
    ASSERT_NE(devices, nullptr);
    EXPECT_EQ(devices->GetCurDeviceType(), kTesselType);
    EXPECT_EQ(dynamic_cast<lumo::MText*>(Control(ctl::kStatusText))->GetTitle(), Text(60));
    EXPECT_EQ(m_dlg->GetCurrentPage(), 1);
    // Its factory reset is a report of its own family.
    EXPECT_TRUE(Shown(ctl::kRestoreDefaults));
}

TEST_F(ReportModelWindow, KeyWritesReachItInReportFrames)
{
    OpenWithARemap();
    m_dlg->QueueTask(task::kWriteKeys);
    RunTasks();
    EXPECT_THAT(m_services->emulator->FeatureReports(), ::testing::IsEmpty());
    const std::vector<LoggedReport> reports = m_services->emulator->OutputReports();
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0].bytes[1], protocol::cmd::kUploadKeyTable);
    EXPECT_EQ(EntryOfA(), (std::vector<uint8_t> { kKeyB, 0x20 }));
    EXPECT_THAT(m_services->emulator->State().rejected, ::testing::IsEmpty());
}

TEST_F(ReportModelWindow, UnplugAndReplugWritesTheProfileAgainOnce)
{
    OpenWithARemap();
    Emulator& emulator = *m_services->emulator;
    emulator.Detach(0);
    Pump();
    RunTasks();
    EXPECT_FALSE(m_dlg->IsInterfaceFound());
    emulator.Attach(0);
    Pump();
    RunTasks();
    EXPECT_EQ(EntryOfA(), (std::vector<uint8_t> { kKeyB, 0x20 }));

    // A rescan while it stayed writes nothing.
    emulator.Clear();
    m_dlg->QueueTask(task::kRescanArrival);
    RunTasks();
    EXPECT_THAT(emulator.OutputReports(), ::testing::IsEmpty());
}

TEST_F(ReportModelWindow, AResumeWritesTheProfileAgain)
{
    OpenWithARemap();
    ASSERT_NE(m_services->sleep, nullptr);
    m_services->sleep->Report(true);
    Pump();
    EXPECT_TRUE(m_dlg->GetTaskQueue().IsEmpty()); // going to sleep needs nothing
    m_services->sleep->Report(false);
    Pump();
    EXPECT_EQ(m_dlg->GetTaskQueue().PeekFirst(), task::kRescanArrival);
    RunTasks();
    EXPECT_EQ(EntryOfA(), (std::vector<uint8_t> { kKeyB, 0x20 }));
}

} // namespace clavora::test
