// The key page in the whole window over the stand-in keyboard: keys remapped by clicking the
// picture, the key chooser, the key menu and the custom key dialog, then typed on the stand-in
// keyboard and read back from the stand-in virtual device; profiles switched and deleted.

#include "MainWndRig.h"

#include "device/VirtualReports.h"
#include "keys/CustomKeyDlg.h"
#include "lumoui/DListBox.h"
#include "lumoui/Headless.h"
#include "lumoui/KeyFuncControl.h"
#include "lumoui/KeyboardCtrl.h"
#include "mainwnd/CUIMessageBox.h"
#include "mainwnd/ControlIds.h"
#include "mainwnd/PageKit.h"
#include "mainwnd/WaitDlg.h"
#include "store/DataStore.h"

#include <chrono>
#include <map>
#include <set>
#include <thread>

namespace clavora::test {

namespace {

// Keyboard usage codes as the chooser, the picture and the reports use them; Held and the chooser
// test tie A to 4 and Space to 44.
constexpr int kKeyA = 4;
constexpr int kKeyB = 5;
constexpr int kKeyC = 6;
constexpr int kKeyD = 7;
constexpr int kKeyN = 17;
constexpr int kKeyQ = 20;
constexpr int kKeyZ = 29;
constexpr int kSpace = 44;
constexpr int kLeftAlt = 226;
constexpr int kVolumeUp = 234;

// Rows of the key menu: restore, macro, shortcut, disable.
constexpr int kMenuRestore = 0;
// Row 1 of this menu opens the custom key dialog on its macro choice; the macro test passes that 1
// directly.
constexpr int kMenuShortcut = 2;
constexpr int kMenuDisable = 3;

// The usages a keyboard report holds down.
std::set<int> Held(const VirtualReport& report)
{
    // Byte 0 is skipped; from byte 1 on, every set bit is one held usage, (byte - 1) * 8 + bit.
    // Example: bit 4 of byte 1 gives 4 (A), bit 4 of byte 6 gives 44 (Space), and bit 2 of byte 29
    // gives 226 (left Alt). An all-zero report gives the empty set, which is how a release reads.
    std::set<int> held;
    for (size_t byte = 1; byte < report.bytes.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            if (report.bytes[byte] & (1u << bit))
                held.insert(static_cast<int>((byte - 1) * 8) + bit);
        }
    }
    return held;
}

// Adds a control's top-left to a point inside it, turning control coordinates into window
// coordinates for the headless mouse.
lumo::CPoint Offset(lumo::CPoint a, lumo::CPoint b)
{
    return { a.x + b.x, a.y + b.y };
}

// Reads bytes 0 and 1 as one little-endian 16-bit usage, so bytes {0xE9, 0x00} give 0xE9 and an
// all-zero release gives 0. A report shorter than two bytes gives -1, which no expectation
// matches.
int ConsumerUsage(const VirtualReport& report)
{
    return report.bytes.size() < 2 ? -1 : report.bytes[0] | (report.bytes[1] << 8);
}

} // namespace

class KeyPageFlowTest : public MainWndTest {
protected:
    void SetUp() override
    {
        MainWndTest::SetUp();
        Open();
        RunTasks();
        ASSERT_EQ(m_dlg->GetCurrentPage(), 1);
        ASSERT_EQ(Profiles()->GetItemCount(), 3);
    }

    lumo::HWND Window() const { return m_dlg->GetSafeHwnd(); }
    lumo::KeyboardCtrl* Picture() const { return dynamic_cast<lumo::KeyboardCtrl*>(Control(ctl::kKeyPicture)); }
    lumo::KeyFuncControl* Chooser() const { return dynamic_cast<lumo::KeyFuncControl*>(Control(ctl::kKeyChooser)); }
    lumo::DListBox* Profiles() const { return dynamic_cast<lumo::DListBox*>(Control(ctl::kProfileList)); }
    DataStore& Store() { return m_services->Store(); }

    // The centre of a key of the picture, in window coordinates.
    lumo::CPoint KeyPoint(int usage) const
    {
        // Looks the usage up among the picture's keys, scales its layout rect with GetRealRect,
        // and shifts the centre by the picture's top-left. An absent usage records a failure and
        // returns a default point, so the click that follows lands elsewhere instead of crashing.
        for (const lumo::KEY_INFO* key : Picture()->GetKeyItems()) {
            if (static_cast<int>(key->keyValue) == usage) {
                const lumo::CRect rect = Picture()->GetRealRect(key->rect);
                return Offset(Picture()->GetRect().TopLeft(), rect.CenterPoint());
            }
        }
        ADD_FAILURE() << "no key " << usage << " on the picture";
        return {};
    }
    void ClickKey(int usage, bool right = false)
    {
        // The pointer is moved to the key before the click, and Pump lets the window handle both
        // events before the caller checks anything. With right set to true, the click opens the
        // key menu instead of selecting the key.
        const lumo::CPoint at = KeyPoint(usage);
        lumo::headless::MouseMove(Window(), at.x, at.y);
        lumo::headless::Click(Window(), at.x, at.y, right);
        Pump();
    }
    // Presses the chooser's item with this code, as the mouse does.
    void Choose(int code)
    {
        lumo::KeyFuncItem item;
        // GetItem fills item and returns false past the last index, which ends the scan. The
        // item's rect is relative to the chooser, hence the offset. Only the first item with the
        // code is clicked.
        for (int i = 0; Chooser()->GetItem(i, item); ++i) {
            if (item.itemData != code)
                continue;
            const lumo::CPoint at = Offset(Chooser()->GetRect().TopLeft(), item.rect.CenterPoint());
            lumo::headless::MouseMove(Window(), at.x, at.y);
            lumo::headless::Click(Window(), at.x, at.y);
            Pump();
            return;
        }
        ADD_FAILURE() << "no chooser item " << code;
    }
    void ClickProfile(int row)
    {
        // Profile rows are taken as 32 pixels high and clicked at their middle, at x = 200: row 1
        // lands at top + 48.
        const lumo::CPoint at(200, Profiles()->GetRect().top + 32 * row + 16);
        lumo::headless::MouseMove(Window(), at.x, at.y);
        lumo::headless::Click(Window(), at.x, at.y);
        Pump();
    }
    // Right-clicks a key and picks a row of the key menu.
    void MenuOnKey(int usage, int row)
    {
        // The handler must be registered before the right-click, because the menu is shown while
        // that click is being handled. Rows are 35 pixels apart below a 6-pixel margin and are
        // clicked at their middle: row 3 lands 6 + 105 + 17 = 128 pixels down the popup.
        WhenShown("Menu Window", [this, row](lumo::HWND) { ClickAt(FindPopup("Menu Window"), 60, 6 + 35 * row + 17); });
        ClickKey(usage, true);
        Pump();
    }

    // Physical keys of the stand-in keyboard, after what the window posted (the key filter's
    // re-arming) has run.
    void Type(std::initializer_list<std::pair<int, bool>> strokes)
    {
        // Pump runs what the window posted, then Clear drops earlier reports so that Reports sees
        // only these strokes. The emulator must accept each stroke or the test stops.
        Pump();
        m_services->emulator->Clear();
        for (const auto& [usage, pressed] : strokes)
            ASSERT_TRUE(m_services->emulator->PressKey(usage, pressed));
    }
    // Waits for the reports the key handler writes on its own thread.
    std::vector<VirtualReport> Reports(size_t count)
    {
        // Polls every millisecond for up to five seconds until at least count reports exist, then
        // returns all of them. It can return fewer on timeout, or more when extra reports arrived,
        // so callers check the size themselves.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::vector<VirtualReport> reports = m_services->emulator->VirtualReports();
        while (reports.size() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            reports = m_services->emulator->VirtualReports();
        }
        return reports;
    }
    // A tap of A gives exactly a press and a release of `usage`.
    void ExpectATypes(int usage)
    {
        // Exactly two reports are allowed: a press holding only usage and a release holding
        // nothing. Any extra report, such as a modifier, fails the size assertion.
        Type({ { kKeyA, true }, { kKeyA, false } });
        const std::vector<VirtualReport> reports = Reports(2);
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_EQ(reports[0].id, vhid::kKeyboardReportId);
        EXPECT_EQ(Held(reports[0]), std::set<int> { usage });
        EXPECT_EQ(reports[1].id, vhid::kKeyboardReportId);
        EXPECT_TRUE(Held(reports[1]).empty());
    }
    KeyAssignment Row(int key)
    {
        // The store's result is ignored, so a key with no assignment in the current profile reads
        // as a default KeyAssignment. The restore test relies on this when it checks for key_id 0.
        KeyAssignment row;
        Store().GetKeyAssignment(m_dlg->GetCurrentProfile(), 0, key, row);
        return row;
    }
};

TEST_F(KeyPageFlowTest, TheChooserOffersEveryKeyAndTheFunctionsByTheirTexts)
{
    // Media and browser codes with the texts that name them.
    const std::map<int, int> functions { { 232, 272 }, { 233, 235 }, { 234, 234 }, { 235, 236 }, { 236, 231 },
        { 237, 232 }, { 238, 230 }, { 239, 233 }, { 240, 271 }, { 241, 273 }, { 242, 270 }, { 243, 276 },
        { 244, 277 }, { 245, 275 }, { 246, 274 }, { 247, 279 }, { 248, 278 }, { 249, 252 } };
    // counts catches codes that are offered twice, and codeOf keeps, through emplace, the first
    // code seen for each text. Codes listed in functions must carry the text whose id they map to;
    // any other code must be a key usage from 4 to 231.
    std::map<int, int> counts;
    std::map<std::string, int> codeOf;
    lumo::KeyFuncItem item;
    for (int i = 0; Chooser()->GetItem(i, item); ++i) {
        ++counts[item.itemData];
        codeOf.emplace(item.text, item.itemData);
        if (const auto found = functions.find(item.itemData); found != functions.end())
            EXPECT_EQ(item.text, Text(found->second)) << item.itemData;
        else
            EXPECT_TRUE(item.itemData >= 4 && item.itemData <= 231) << item.text << " " << item.itemData;
    }
    // 122 items and 122 distinct codes together mean that no code repeats.
    EXPECT_EQ(Chooser()->GetItemCount(), 122);
    EXPECT_EQ(counts.size(), 122u) << "every item has a code of its own";
    EXPECT_EQ(codeOf["A"], 4);
    EXPECT_EQ(codeOf["Space"], 44);
    EXPECT_EQ(codeOf["Esc"], 41);
    EXPECT_EQ(codeOf["Ctrl"], 224);
}

TEST_F(KeyPageFlowTest, AKeyChosenInTheChooserIsWhatTheKeyTypes)
{
    ExpectATypes(kKeyA);

    // ClickKey selects A on the picture and Choose assigns it B. The stored row, the picture's
    // check mark and the unchanged chooser are all checked before any typing.
    ClickKey(kKeyA);
    Choose(kKeyB);
    const KeyAssignment row = Row(kKeyA);
    EXPECT_EQ(row.macro_type, kKeyFunctionKey);
    EXPECT_EQ(row.macro_value, kKeyB);
    EXPECT_EQ(row.macro_desc, "B");
    EXPECT_TRUE(Picture()->GetKeyCheck(kKeyA));
    EXPECT_EQ(Chooser()->GetItemCount(), 122);
    ExpectATypes(kKeyB);
}

TEST_F(KeyPageFlowTest, ADisabledKeyTypesNothing)
{
    // D types C: its events travel the same way as A's, after them.
    ClickKey(kKeyD);
    Choose(kKeyC);
    MenuOnKey(kKeyA, kMenuDisable);
    EXPECT_EQ(Row(kKeyA).macro_type, kKeyFunctionDisabled);

    // Only two reports are awaited. A's events would come first, so if the disabled A produced
    // anything, reports[0] would not hold C.
    Type({ { kKeyA, true }, { kKeyA, false }, { kKeyD, true }, { kKeyD, false } });
    const std::vector<VirtualReport> reports = Reports(2);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(Held(reports[0]), std::set<int> { kKeyC });
    EXPECT_TRUE(Held(reports[1]).empty());
}

TEST_F(KeyPageFlowTest, VolumeUpIsAConsumerUsageWhileTheKeyIsHeld)
{
    ClickKey(kKeyA);
    Choose(kVolumeUp);
    EXPECT_EQ(Row(kKeyA).macro_desc, Text(234));

    // Volume up goes out on the consumer report while A is held. The release is sent directly
    // rather than through Type, so the press report is kept and the release arrives as the second
    // report, with usage 0.
    Type({ { kKeyA, true } });
    std::vector<VirtualReport> reports = Reports(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].id, vhid::kConsumerReportId);
    EXPECT_EQ(ConsumerUsage(reports[0]), 0xE9);
    ASSERT_TRUE(m_services->emulator->PressKey(kKeyA, false));
    reports = Reports(2);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].id, vhid::kConsumerReportId);
    EXPECT_EQ(ConsumerUsage(reports[1]), 0);
}

TEST_F(KeyPageFlowTest, ShortcutFourteenFromTheCustomKeyDialog)
{
    // In the dialog: open the choices, take the fourteenth, OK.
    WhenShown(CustomKeyDlg::kWindowTitle, [this](lumo::HWND) {
        const lumo::HWND dialog = FindPopup(CustomKeyDlg::kWindowTitle);
        // In the nested WhenShown, the click at (300, 194) opens the list. End, then Up, moves to
        // the entry before the last, and Return takes it. The OK click is posted so that it runs
        // after the list has handled those keys.
        ClickAt(dialog, 300, 194);
        WhenShown("ComboWnd", [this, dialog](lumo::HWND) {
            lumo::headless::KeyDown(lumo::VK_END);
            lumo::headless::KeyDown(lumo::VK_UP);
            lumo::headless::KeyDown(lumo::VK_RETURN);
            m_driver->Post([this, dialog] { ClickAt(dialog, CustomKeyDlg::kWidth - 85, CustomKeyDlg::kHeight - 40); });
        });
    });
    MenuOnKey(kKeyA, kMenuShortcut);
    // MenuOnKey returns only once the dialog has closed, so the row is already stored here.
    EXPECT_EQ(FindPopup(CustomKeyDlg::kWindowTitle), nullptr);
    const KeyAssignment row = Row(kKeyA);
    EXPECT_EQ(row.macro_type, kKeyFunctionShortcut);
    EXPECT_EQ(row.macro_value, 14);
    EXPECT_EQ(row.macro_desc, Text(714));

    // Alt, Space, N down; N, Space, Alt up; then everything released.
    Type({ { kKeyA, true }, { kKeyA, false } });
    // Up to ten reports are awaited and at least seven are required; the first six are compared
    // with the expected build-up and release of the chord.
    const std::vector<VirtualReport> reports = Reports(10);
    ASSERT_GE(reports.size(), 7u);
    const std::vector<std::set<int>> expected { { kLeftAlt }, { kLeftAlt, kSpace }, { kLeftAlt, kSpace, kKeyN },
        { kLeftAlt, kSpace }, { kLeftAlt }, {} };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(reports[i].id, vhid::kKeyboardReportId) << i;
        EXPECT_EQ(Held(reports[i]), expected[i]) << i;
    }
}

TEST_F(KeyPageFlowTest, AMacroWithoutEventsIsRefusedAndCancelKeepsTheKey)
{
    ClickKey(kKeyA);
    Choose(kKeyB);
    // The macro is created with no events, so choosing it in the dialog and pressing OK brings up
    // the message box instead of closing the dialog.
    Store().CreateMacro("Macro 1");
    bool refused = false;
    WhenShown(CustomKeyDlg::kWindowTitle, [&](lumo::HWND) {
        const lumo::HWND dialog = FindPopup(CustomKeyDlg::kWindowTitle);
        WhenShown(CUIMessageBox::kWindowTitle, [&, dialog](lumo::HWND) {
            refused = true;
            // The message box's button is clicked, and the dialog's close button is posted so that
            // it runs once the box is gone; A must still be mapped to B afterwards.
            ClickAt(FindPopup(CUIMessageBox::kWindowTitle), 190, 175);
            // Still open after the message; its close button cancels.
            m_driver->Post([this, dialog] { ClickAt(dialog, CustomKeyDlg::kWidth - 33, 27); });
        });
        ClickAt(dialog, CustomKeyDlg::kWidth - 85, CustomKeyDlg::kHeight - 40);
    });
    MenuOnKey(kKeyA, 1);
    EXPECT_TRUE(refused);
    EXPECT_EQ(FindPopup(CustomKeyDlg::kWindowTitle), nullptr);
    EXPECT_EQ(Row(kKeyA).macro_value, kKeyB);
    ExpectATypes(kKeyB);
}

TEST_F(KeyPageFlowTest, RestoringTheDefaultTypesTheKeyAgain)
{
    ClickKey(kKeyA);
    Choose(kKeyB);
    ExpectATypes(kKeyB);
    MenuOnKey(kKeyA, kMenuRestore);
    // key_id 0 is what a default row holds, so restoring removes A's stored assignment rather than
    // writing its own usage.
    EXPECT_EQ(Row(kKeyA).key_id, 0);
    EXPECT_FALSE(Picture()->GetKeyCheck(kKeyA));
    ExpectATypes(kKeyA);
}

TEST_F(KeyPageFlowTest, SwitchingProfilesSwitchesWhatTheKeysDo)
{
    const int first = m_dlg->GetCurrentProfile();
    ClickKey(kKeyA);
    Choose(kKeyB);
    ClickProfile(1);
    const int second = m_dlg->GetCurrentProfile();
    ASSERT_NE(second, first);
    EXPECT_FALSE(Picture()->GetKeyCheck(kKeyA)) << "the second profile has no assignments yet";
    ExpectATypes(kKeyA);
    ClickKey(kKeyA);
    Choose(kKeyC);
    ExpectATypes(kKeyC);

    ClickProfile(0);
    EXPECT_EQ(Store().GetActiveProfile(), first);
    EXPECT_TRUE(Picture()->GetKeyCheck(kKeyA));
    ExpectATypes(kKeyB);
    ClickProfile(1);
    EXPECT_EQ(Store().GetActiveProfile(), second);
    ExpectATypes(kKeyC);
}

TEST_F(KeyPageFlowTest, DeletingAProfileWritesTheCurrentOneIntoTheKeyboard)
{
    // The second profile gets three kinds of assignment: a remap through the chooser, a key
    // disabled through the menu, and a shortcut for Q saved straight into the store.
    ClickProfile(1);
    const int second = m_dlg->GetCurrentProfile();
    ClickKey(kKeyA);
    Choose(kKeyB);
    MenuOnKey(kKeyZ, kMenuDisable);
    KeyAssignment shortcut;
    shortcut.profile = second;
    shortcut.key_code = kKeyQ;
    shortcut.macro_type = kKeyFunctionShortcut;
    shortcut.macro_value = 14;
    Store().SaveKeyAssignment(shortcut);
    ClickProfile(2);
    const int third = m_dlg->GetCurrentProfile();

    // Confirm, then let the worker write the keyboard while the wait box shows.
    bool waited = false;
    // The confirm box is answered at (120, 175). The worker is driven inside the wait box's
    // handler, for up to 50 cycles or until the queue empties, because the test thread is inside
    // that box's modal loop.
    WhenShown(CUIMessageBox::kWindowTitle, [&](lumo::HWND) {
        ClickAt(FindPopup(CUIMessageBox::kWindowTitle), 120, 175);
        WhenShown(WaitDlg::kWindowTitle, [&](lumo::HWND) {
            waited = true;
            for (int i = 0; i < 50 && !m_dlg->GetTaskQueue().IsEmpty(); ++i)
                m_dlg->RunWorkerCycle();
        });
    });
    ClickAt(Window(), 160, 75); // the delete button
    Pump();
    EXPECT_TRUE(waited);
    EXPECT_EQ(FindPopup(WaitDlg::kWindowTitle), nullptr);
    // Deleting the third profile leaves two, selects row 1 and makes the second profile current; a
    // lookup of the third profile's name then fails.
    EXPECT_EQ(Profiles()->GetItemCount(), 2);
    EXPECT_EQ(Profiles()->GetCurSel(), 1);
    EXPECT_EQ(m_dlg->GetCurrentProfile(), second);
    std::string name;
    EXPECT_FALSE(Store().GetProfileName(third, name));

    const KeyboardState state = m_services->emulator->State();
    // The keyboard now holds the second profile. Remap slot 0 maps A to B, slot 1 holds Z with the
    // value its disabled state writes, and a zero key ends the list. Macro slot 0 holds Q's
    // shortcut as six events, a press and a release for each of its three keys, with N at index 2.
    EXPECT_EQ(state.remap_slots[0].key, kKeyA);
    EXPECT_EQ(state.remap_slots[0].value, kKeyB);
    EXPECT_EQ(state.remap_slots[1].key, kKeyZ);
    EXPECT_EQ(state.remap_slots[1].value, 1);
    EXPECT_EQ(state.remap_slots[2].key, 0);
    EXPECT_EQ(state.macro_slots[0].key, kKeyQ);
    ASSERT_EQ(state.macro_slots[0].events.size(), 6u);
    EXPECT_EQ(state.macro_slots[0].events[2].usage, kKeyN);
    EXPECT_EQ(state.macro_slots[1].key, 0);
    // The profile shown is the one the keys perform.
    ExpectATypes(kKeyB);
}

} // namespace clavora::test
