// The macro page in the whole window over the stand-in keyboard: a macro recorded from the
// stand-in's keys, keys caught by the capture field from the window's own key events, and a
// recording ended by leaving the page.

#include "MainWndRig.h"

#include "lumoui/CRecordList.h"
#include "lumoui/DListBox.h"
#include "lumoui/Headless.h"
#include "lumoui/MEdit.h"
#include "lumoui/MTabCtrl.h"
#include "mainwnd/ControlIds.h"
#include "store/DataStore.h"

#include <chrono>
#include <thread>

namespace clavora::test {

namespace {

constexpr int kKeyA = 4;
constexpr int kLeftShift = 0xE1;
constexpr int kRightShift = 0xE5;
constexpr int kMacroTab = 2;

// Plain copy of the stored fields with a defaulted ==, so whole sequences can be compared in one
// EXPECT_EQ.
struct Event {
    std::string desc;
    int type;
    int value;
    bool operator==(const Event&) const = default;
};

} // namespace

// Each test starts on the macro page with one new macro created and its ID taken from the list's
// item data.
class MacroPageFlowTest : public MainWndTest {
protected:
    void SetUp() override
    {
        MainWndTest::SetUp();
        Open();
        RunTasks();
        TabBar()->SetSelectItem(kMacroTab);
        Pump();
        ASSERT_TRUE(Control(ctl::kMacroLayout)->IsVisible());
        Notify(ctl::kMacroNew, lumo::NOTIFY_CLICK);
        // Exactly one row also shows the store began with no macros, as the data folder is a fresh
        // temporary one.
        ASSERT_EQ(List()->GetItemCount(), 1);
        macro = static_cast<int>(List()->GetItemData(0));
    }

    lumo::HWND Window() const { return m_dlg->GetSafeHwnd(); }
    lumo::MTabCtrl* TabBar() const { return dynamic_cast<lumo::MTabCtrl*>(Control(ctl::kTabBar)); }
    lumo::DListBox* List() const { return dynamic_cast<lumo::DListBox*>(Control(ctl::kMacroList)); }
    lumo::CRecordList* Events() const { return dynamic_cast<lumo::CRecordList*>(Control(ctl::kEventList)); }
    bool Enabled(lumo::UINT id) const { return Control(id)->IsEnabled(); }
    bool Shown(lumo::UINT id) const { return Control(id)->IsVisible(); }
    // A real mouse click at the control's centre, unlike Notify, which hands the notification
    // straight to the window.
    void ClickControl(lumo::UINT id)
    {
        const lumo::CPoint at = Control(id)->GetRect().CenterPoint();
        lumo::headless::MouseMove(Window(), at.x, at.y);
        lumo::headless::Click(Window(), at.x, at.y);
        Pump();
    }
    // Pumps until the event list holds `count` rows (the recorded keys arrive from the key
    // filter's thread).
    void WaitForRows(int count)
    {
        // Gives up after five seconds; the assert then fails when rows are fewer or more than
        // `count`.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (Events()->GetItemCount() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Pump();
        }
        ASSERT_EQ(Events()->GetItemCount(), count);
    }
    // Reads the store rather than the event list, so it checks what was saved.
    std::vector<Event> Stored()
    {
        std::vector<MacroEvent> events;
        m_services->Store().ListMacroEvents(macro, events);
        std::vector<Event> stored;
        for (const MacroEvent& event : events)
            stored.push_back({ event.desc, event.type, event.value });
        return stored;
    }

    int macro = 0;
};

TEST_F(MacroPageFlowTest, RecordingTakesTheKeyboardUntilStopSavesTheEvents)
{
    EXPECT_TRUE(Shown(ctl::kRecordStart));
    EXPECT_FALSE(Shown(ctl::kRecordStop));
    Notify(ctl::kRecordStart, lumo::NOTIFY_CLICK);
    EXPECT_FALSE(Shown(ctl::kRecordStart));
    EXPECT_TRUE(Shown(ctl::kRecordStop));
    EXPECT_TRUE(Enabled(ctl::kRecordStop));
    // While recording, every control in this list is disabled.
    for (lumo::UINT id : { ctl::kTabBar, ctl::kMacroList, ctl::kMacroNew, ctl::kMacroDelete, ctl::kEventList,
             ctl::kMacroSave, ctl::kPlayCount, ctl::kInsertEvent })
        EXPECT_FALSE(Enabled(id)) << id;

    m_services->emulator->Clear();
    // Five strokes, A pressed twice before its release; only four rows are expected, so the
    // repeated press records no row of its own.
    const std::initializer_list<std::pair<int, bool>> strokes { { kLeftShift, true }, { kKeyA, true }, { kKeyA, true },
        { kKeyA, false }, { kLeftShift, false } };
    for (const auto& [usage, pressed] : strokes)
        ASSERT_TRUE(m_services->emulator->PressKey(usage, pressed));
    WaitForRows(4);
    // Recording swallows the keys: the virtual keyboard typed nothing.
    EXPECT_TRUE(m_services->emulator->VirtualReports().empty());

    Notify(ctl::kRecordStop, lumo::NOTIFY_CLICK);
    // Presses store type 2 and releases type 3.
    EXPECT_EQ(Stored(), (std::vector<Event> { { "SHIFT", 2, 160 }, { "A", 2, 65 }, { "A", 3, 65 }, { "SHIFT", 3, 160 } }));
    EXPECT_TRUE(Shown(ctl::kRecordStart));
    EXPECT_FALSE(Shown(ctl::kRecordStop));
    for (lumo::UINT id : { ctl::kTabBar, ctl::kMacroList, ctl::kEventList, ctl::kRecordStart })
        EXPECT_TRUE(Enabled(id)) << id;

    // The keyboard types again (once the key filter was armed after the save).
    Pump();
    m_services->emulator->Clear();
    ASSERT_TRUE(m_services->emulator->PressKey(kKeyA, true));
    ASSERT_TRUE(m_services->emulator->PressKey(kKeyA, false));
    // Waits up to five seconds for the two virtual reports of one press and release.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (m_services->emulator->VirtualReports().size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Pump();
    EXPECT_EQ(m_services->emulator->VirtualReports().size(), 2u);
    // Keys typed after stop add no rows.
    EXPECT_EQ(Events()->GetItemCount(), 4);
}

TEST_F(MacroPageFlowTest, LeavingThePageEndsTheRecordingAndKeepsWhatItRecorded)
{
    Notify(ctl::kRecordStart, lumo::NOTIFY_CLICK);
    ASSERT_TRUE(m_services->emulator->PressKey(kKeyA, true));
    WaitForRows(1);
    // A keyboard going away takes the window to the home page.
    m_services->emulator->Detach(0);
    Pump();
    RunTasks();
    EXPECT_EQ(m_dlg->GetCurrentPage(), 0);
    EXPECT_FALSE(m_dlg->GetMacroPage().IsRecording());
    EXPECT_EQ(Stored(), (std::vector<Event> { { "A", 2, 65 } }));
    EXPECT_TRUE(Enabled(ctl::kTabBar));
}

TEST_F(MacroPageFlowTest, TheCaptureFieldCatchesAKeyOfTheWindowForInsert)
{
    ClickControl(ctl::kKeyCapture);
    // The window gets a right-shift press with a text event in between; the field shows the key's
    // name, not the typed text.
    lumo::headless::KeyDown(16, kRightShift);
    lumo::headless::Text("x");
    lumo::headless::KeyUp(16, kRightShift);
    Pump();
    auto* field = dynamic_cast<lumo::MEdit*>(Control(ctl::kKeyCapture));
    EXPECT_EQ(field->GetTitle(), "RShift");
    // Another control takes the focus: the capture ends and keys are the window's again.
    ClickControl(ctl::kEventNumber);
    lumo::headless::KeyDown(65, kKeyA);
    lumo::headless::KeyUp(65, kKeyA);
    Pump();
    // The A keys typed after focus moved left the field unchanged.
    EXPECT_EQ(field->GetTitle(), "RShift");

    Notify(ctl::kInsertEvent, lumo::NOTIFY_CLICK);
    // Insert saves the caught key as one press event and selects its row.
    EXPECT_EQ(Stored(), (std::vector<Event> { { "RSHIFT", 2, 161 } }));
    ASSERT_EQ(Events()->GetItemCount(), 1);
    EXPECT_EQ(Events()->GetCurSel(), 0);
}

} // namespace clavora::test
