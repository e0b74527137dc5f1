#include "MainWndRig.h"

#include "device/TaskCodes.h"
#include "lumoui/CCheckButton.h"
#include "lumoui/CDeviceCtrl.h"
#include "lumoui/CImageButton.h"
#include "lumoui/DListBox.h"
#include "lumoui/MComboBox.h"
#include "lumoui/MTabCtrl.h"
#include "lumoui/MText.h"
#include "lumoui/WindowApi.h"
#include "mainwnd/CUIMessageBox.h"
#include "mainwnd/CloseWindowTipDlg.h"
#include "mainwnd/ControlIds.h"
#include "mainwnd/FileChooserDlg.h"
#include "mainwnd/PageKit.h"
#include "mainwnd/PrivateMessages.h"
#include "platform/Autostart.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "store/DataStore.h"

#include <gmock/gmock.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <thread>
#include "startup/Language.h"

namespace clavora::test {

namespace {

// The window's user data holds its MWindow; dynamic_cast yields null when that window is not an
// MDialog.
lumo::MDialog* DialogOf(lumo::HWND hwnd)
{
    return dynamic_cast<lumo::MDialog*>(reinterpret_cast<lumo::MWindow*>(lumo::GetWindowLongPtrW(hwnd, lumo::GWLP_USERDATA)));
}

std::string TitleOf(lumo::MControl* control)
{
    auto* font = dynamic_cast<lumo::MControlFont*>(control);
    return font ? font->GetTitle() : "<none>";
}

} // namespace

// Fixture with shortcuts to the tab bar, a visibility check that is false for an absent control,
// and a click on the close button, 35 pixels in from the right edge and 35 down.
class KeyboardDlgTest : public MainWndTest {
protected:
    lumo::MTabCtrl* TabBar() { return dynamic_cast<lumo::MTabCtrl*>(Control(ctl::kTabBar)); }
    bool Shown(lumo::UINT id) { return Control(id) && Control(id)->IsVisible(); }
    // The close button, as the user presses it.
    void ClickClose() { ClickAt(m_dlg->GetSafeHwnd(), KeyboardDlg::kWidth - 35, 35); }
};

TEST_F(KeyboardDlgTest, StartsOnTheHomePageAndShowsTheKeyPageOnceAKeyboardIsFound)
{
    // The state file path is set in the environment before Open, and the window writes its page,
    // tab, keyboard and visibility state there. The file reads page 0 with no keyboard at first,
    // and page 1 once the scan has found the keyboard.
    const std::string stateFile = (m_dir.Path() / "state").string();
    ScopedEnv state("CLAVORA_STATE_FILE", stateFile);
    Open();
    EXPECT_EQ(ReadFileBytes(stateFile), "page=0 tabs=0 keyboard=0 visible=1\n");
    EXPECT_EQ(m_dlg->GetCurrentPage(), 0);
    EXPECT_FALSE(Shown(ctl::kTabBar));
    // Open queues two tasks, the software version first, and loads 18 media keys and 15 blocked
    // words before any task runs.
    ASSERT_EQ(m_dlg->GetTaskQueue().Size(), 2u);
    EXPECT_EQ(m_dlg->GetTaskQueue().PeekFirst(), task::kSoftwareVersion);
    EXPECT_EQ(m_dlg->GetMediaKeys().size(), 18u);
    EXPECT_EQ(m_dlg->GetBlockedWords().size(), 15u);

    // The stand-in keyboard is attached at start: the first scan finds it.
    RunTasks();
    EXPECT_TRUE(m_dlg->IsInterfaceFound());
    EXPECT_TRUE(Shown(ctl::kTabBar));
    EXPECT_TRUE(Shown(ctl::kTabBackground));
    EXPECT_EQ(m_dlg->GetCurrentPage(), 1);
    EXPECT_EQ(TitleOf(Control(ctl::kPageCaption)), Text(51));
    EXPECT_TRUE(Shown(ctl::kKeyLayout));
    EXPECT_FALSE(Shown(ctl::kHomeLayout));
    EXPECT_EQ(m_dlg->GetMenuFlags(), 0x47);
    EXPECT_EQ(ReadFileBytes(stateFile), "page=1 tabs=1 keyboard=1 visible=1\n");
}

TEST_F(KeyboardDlgTest, HotplugDrivesTheRescansAndThePageState)
{
    Open();
    RunTasks();
    ASSERT_EQ(m_dlg->GetCurrentPage(), 1);

    // Detaching queues a removal rescan, which sends the window back to the home page with the
    // not-found status and an empty caption. Attaching queues an arrival rescan, which restores
    // the key page and the status text with id 60.
    m_services->emulator->Detach(0);
    Pump();
    EXPECT_EQ(m_dlg->GetTaskQueue().PeekFirst(), task::kRescanRemoval);
    RunTasks();
    EXPECT_FALSE(m_dlg->IsInterfaceFound());
    EXPECT_EQ(m_dlg->GetCurrentPage(), 0);
    EXPECT_FALSE(Shown(ctl::kTabBar));
    EXPECT_TRUE(Shown(ctl::kHomeLayout));
    EXPECT_EQ(TitleOf(Control(ctl::kStatusText)), Text(61));
    EXPECT_EQ(TitleOf(Control(ctl::kPageCaption)), "");

    m_services->emulator->Attach(0);
    Pump();
    EXPECT_EQ(m_dlg->GetTaskQueue().PeekFirst(), task::kRescanArrival);
    RunTasks();
    EXPECT_EQ(m_dlg->GetCurrentPage(), 1);
    EXPECT_TRUE(Shown(ctl::kTabBar));
    EXPECT_EQ(TitleOf(Control(ctl::kStatusText)), Text(60));
}

TEST_F(KeyboardDlgTest, TabSwitchingSetsCaptionPageAndTabBar)
{
    Open();
    RunTasks();
    // Each case gives the tab position, the caption text id (0 for none), the layout that must
    // show, and whether the bar shows. The version label shows exactly when the bar does not, and
    // the icon shows only with a caption.
    struct Case {
        int position;
        int caption; // 0: none
        lumo::UINT page;
        bool barShown;
    } cases[] = {
        { 2, 52, ctl::kMacroLayout, true },
        { 3, 53, ctl::kLightLayout, true },
        { 4, 56, ctl::kSettingsLayout, true },
        { 1, 51, ctl::kKeyLayout, true },
        { 0, 0, ctl::kHomeLayout, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        TabBar()->SetSelectItem(c.position);
        Pump();
        EXPECT_EQ(m_dlg->GetCurrentPage(), c.position);
        EXPECT_EQ(TitleOf(Control(ctl::kPageCaption)), c.caption ? Text(c.caption) : "");
        EXPECT_EQ(Shown(ctl::kPageIcon), c.caption != 0);
        EXPECT_TRUE(Shown(c.page));
        EXPECT_EQ(Shown(ctl::kTabBar), c.barShown);
        EXPECT_EQ(Shown(ctl::kTabBackground), c.barShown);
        EXPECT_EQ(Shown(ctl::kVersion), !c.barShown);
    }
}

TEST_F(KeyboardDlgTest, ChoosingAModelOnTheHomePage)
{
    Open();
    RunTasks();
    TabBar()->SetSelectItem(0);
    Pump();
    ASSERT_FALSE(Shown(ctl::kTabBar));
    auto* devices = dynamic_cast<lumo::CDeviceCtrl*>(Control(ctl::kDeviceList));
    ASSERT_NE(devices, nullptr);
    // The home page starts with device type 201, the model that is already loaded.
    ASSERT_EQ(devices->GetCurDeviceType(), 201);

    // The model already loaded: the pages come back, nothing is queued.
    EXPECT_EQ(Notify(ctl::kDeviceList, lumo::NOTIFY_PRESS), 1);
    Pump();
    EXPECT_TRUE(Shown(ctl::kTabBar));
    EXPECT_EQ(m_dlg->GetCurrentPage(), 1);
    EXPECT_TRUE(m_dlg->GetTaskQueue().IsEmpty());

    // Another model queues task 4: the worker serves it and the window loads its description.
    devices->SetDeviceState(101, 1);
    EXPECT_EQ(Notify(ctl::kDeviceList, lumo::NOTIFY_PRESS), 1);
    EXPECT_EQ(m_dlg->GetTaskQueue().PeekFirst(), task::kUsePickedModel);
    RunTasks();
    EXPECT_EQ(m_dlg->GetCurrentDeviceType(), 101);
    EXPECT_EQ(m_services->hid.GetWantedDeviceType(), 101);
    EXPECT_NE(m_services->Store().GetPath().find("Tessel 87_data_v1.db"), std::string::npos);
}

TEST_F(KeyboardDlgTest, CloseButtonFollowsExitMode)
{
    // Each case sets the exit mode and the tray host, clicks close, then checks visibility, the
    // minimised state, the end codes and the stored mode. In the prompt, (40, 75) picks hide, (40,
    // 110) picks quit and (290, 165) confirms; a hide stores 1 and a quit stores 2.
    struct Case {
        const char* exitMode;
        const char* prompt; // what happens to the prompt: "", "quit", "hide", "outside"
        bool tray;          // a tray host shows the icon
        bool hidden;
        bool minimised;
        bool quits;
        int storedAfter;
    } cases[] = {
        { "1", "", true, true, false, false, 1 },
        // Without a tray host a hidden window could not be found again.
        { "1", "", false, false, true, false, 1 },
        { "2", "", true, false, false, true, 2 },
        { "0", "hide", true, true, false, false, 1 },
        { "0", "hide", false, false, true, false, 1 },
        { "0", "quit", false, false, false, true, 2 },
        // The prompt closed from elsewhere stores nothing, and the program then quits.
        { "0", "outside", true, false, false, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.exitMode) + " " + c.prompt + (c.tray ? " with a tray" : " without a tray"));
        WriteSetting(kSettingExitMode, c.exitMode);
        m_services->trayShown = c.tray;
        Open();
        const std::string prompt = c.prompt;
        bool prompted = false;
        if (!prompt.empty()) {
            // Because it is posted before the close click, the task runs while the prompt is up,
            // from inside the prompt's loop. A missing prompt fails the assertion and leaves
            // prompted false.
            m_driver->Post([&] {
                const lumo::HWND dialog = FindPopup(CloseWindowTipDlg::kWindowTitle);
                ASSERT_NE(dialog, nullptr);
                prompted = true;
                // The prompt says what hiding does without a tray host.
                EXPECT_EQ(DialogOf(dialog)->GetControl(CloseWindowTipDlg::kNoTrayTipId) != nullptr, !c.tray);
                if (prompt == "outside") {
                    // WM_CLOSE closes the prompt without any choice; the window then quits and the
                    // stored mode is left at 0.
                    lumo::PostMessageW(dialog, lumo::WM_CLOSE, 0, 0);
                    return;
                }
                ClickAt(dialog, 40, prompt == "quit" ? 110 : 75);
                ClickAt(dialog, 290, 165);
            });
        }
        ClickClose();
        Pump();
        EXPECT_EQ(prompted, !prompt.empty());
        EXPECT_EQ(m_dlg->IsWindowVisible(), !c.hidden);
        EXPECT_EQ(m_dlg->IsIconic(), c.minimised);
        EXPECT_EQ(m_services->endCodes, c.quits ? std::vector<int> { 0 } : std::vector<int> {});
        EXPECT_EQ(ReadSetting(kSettingExitMode), c.storedAfter);
        // Each case tears the window down and clears the end codes, so the next Open starts fresh
        // with the new setting.
        m_dlg->Shutdown();
        m_dlg->DestroyWindow();
        Pump();
        m_dlg.reset();
        m_services->endCodes.clear();
    }
}

TEST_F(KeyboardDlgTest, QuitMessageNeedsItsParameter)
{
    Open();
    // kQuit ends the program only when lParam holds kQuitParam; every other value, zero included,
    // is ignored. Each quit records an end code of 0.
    for (lumo::LPARAM lParam : { 0, 609, 611, 1691 }) {
        m_dlg->SendMessageW(msg::kQuit, 0, lParam);
        EXPECT_TRUE(m_services->endCodes.empty()) << lParam;
    }
    m_dlg->SendMessageW(msg::kQuit, 0, msg::kQuitParam);
    EXPECT_EQ(m_services->endCodes, std::vector<int> { 0 });
    // The tray menu's exit takes the same way out.
    m_dlg->SendMessageW(lumo::WM_COMMAND, msg::kCommandExit, 0);
    EXPECT_EQ(m_services->endCodes, (std::vector<int> { 0, 0 }));
}

TEST_F(KeyboardDlgTest, AHiddenWindowComesBackFromTheTrayOrAnotherStart)
{
    WriteSetting(kSettingExitMode, "1");
    m_services->trayShown = true;
    Open();
    // Each way is tried after hiding the window again: a left click or a double click on the tray
    // icon, or the activate message.
    const std::pair<lumo::UINT, lumo::LPARAM> ways[] { { msg::kTrayCallback, lumo::WM_LBUTTONDOWN },
        { msg::kTrayCallback, lumo::WM_LBUTTONDBLCLK }, { msg::kActivate, 0 } };
    for (const auto& [message, lParam] : ways) {
        ClickClose();
        Pump();
        ASSERT_FALSE(m_dlg->IsWindowVisible());
        m_dlg->SendMessageW(message, 0, lParam);
        EXPECT_TRUE(m_dlg->IsWindowVisible()) << message << " " << lParam;
    }
    // Other mouse messages of the tray leave it as it is.
    ClickClose();
    Pump();
    // A mouse move from the tray neither shows the window nor ends the program.
    m_dlg->SendMessageW(msg::kTrayCallback, 0, lumo::WM_MOUSEMOVE);
    EXPECT_FALSE(m_dlg->IsWindowVisible());
    EXPECT_TRUE(m_services->endCodes.empty());
}

TEST_F(KeyboardDlgTest, OtherProcessesReachTheWindowThroughTheInstanceSocket)
{
    // The runtime directory is pointed at the test's folder, so the socket lives there. The window
    // is given the primary instance, and the test then polls for the sent "quit" for up to 200
    // rounds of 5 ms.
    ScopedEnv runtime("XDG_RUNTIME_DIR", m_dir.Path().string());
    SingleInstance instance("ClavoraWindowTest");
    ASSERT_EQ(instance.Acquire(), SingleInstance::Role::Primary);
    m_dlg = std::make_unique<KeyboardDlg>(*m_services, &instance);
    ASSERT_TRUE(m_dlg->CreateMainWindow());
    ASSERT_TRUE(SingleInstance::SendCommand("ClavoraWindowTest", "quit"));
    for (int i = 0; i < 200 && m_services->endCodes.empty(); ++i) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(m_services->endCodes, std::vector<int> { 0 });
    // The window lets go of the instance before that goes.
    m_dlg->Shutdown();
}

TEST_F(KeyboardDlgTest, TrayCloseSettingsUpdatesTheCloseTooltip)
{
    WriteSetting(kSettingExitMode, "1");
    Open();
    auto* close = dynamic_cast<lumo::CImageButton*>(Control(ctl::kClose));
    ASSERT_NE(close, nullptr);
    // In exit mode 1 the close tooltip is text 171. The posted task answers the prompt opened by
    // the close-settings command with quit and OK, which stores mode 2 and changes the tooltip to
    // text 172.
    EXPECT_EQ(close->GetTooltip(), Text(171));
    m_driver->Post([&] {
        const lumo::HWND dialog = FindPopup(CloseWindowTipDlg::kWindowTitle);
        ASSERT_NE(dialog, nullptr);
        ClickAt(dialog, 40, 110);
        ClickAt(dialog, 290, 165);
    });
    m_dlg->SendMessageW(lumo::WM_COMMAND, msg::kCommandCloseSettings, 0);
    EXPECT_EQ(ReadSetting(kSettingExitMode), 2);
    EXPECT_EQ(close->GetTooltip(), Text(172));
}

TEST_F(KeyboardDlgTest, RoutingResults)
{
    Open();
    // Notify returns 1 when the window handled the notification and 0 otherwise, as for the
    // unknown id 999, a press on the close button or a click on a label. None of these cases may
    // end the program.
    struct Case {
        lumo::UINT id;
        lumo::UINT code;
        lumo::LRESULT want;
    } cases[] = {
        { ctl::kCustomSlotButton, lumo::NOTIFY_CLICK, 1 },
        { ctl::kInsertEvent, lumo::NOTIFY_CLICK, 1 },
        { ctl::kEventTime, lumo::NOTIFY_CLICK, 1 },
        { ctl::kInsertEvent, lumo::NOTIFY_PRESS, 0 },
        { 999, lumo::NOTIFY_CLICK, 0 },
        { ctl::kClose, lumo::NOTIFY_PRESS, 0 },
        { ctl::kBrightnessLabel, lumo::NOTIFY_CLICK, 0 },
        { ctl::kMacroList, lumo::NOTIFY_RCLICK, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Notify(c.id, c.code), c.want) << c.id << " code " << c.code;
    EXPECT_TRUE(m_services->endCodes.empty());
}

TEST_F(KeyboardDlgTest, TheExchangeButtonsAskForAFile)
{
    // No desktop portal: the program's own chooser.
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    Open();
    RunTasks();
    // For each exchange button the chooser must appear, and it is closed with Escape, posted so
    // that the chooser's own loop handles it; Notify still returns 1.
    for (const lumo::UINT id : { ctl::kProfileImport, ctl::kProfileExport, ctl::kMacroImport }) {
        SCOPED_TRACE(id);
        bool asked = false;
        WhenShown(FileChooserDlg::kWindowTitle, [&](lumo::HWND chooser) {
            asked = true;
            lumo::PostMessageW(chooser, lumo::WM_KEYDOWN, lumo::VK_ESCAPE, 0);
        });
        EXPECT_EQ(Notify(id, lumo::NOTIFY_CLICK), 1);
        EXPECT_TRUE(asked);
        EXPECT_EQ(FindPopup(FileChooserDlg::kWindowTitle), nullptr);
    }
    // Without a selected macro there is nothing to export: the message says so.
    std::string message;
    WhenShown(CUIMessageBox::kWindowTitle, [&](lumo::HWND box) {
        // Control 32 of the message box holds its text, which is read before the box is closed.
        message = TitleOf(DialogOf(box)->GetControl(32));
        lumo::PostMessageW(box, lumo::WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(Notify(ctl::kMacroExport, lumo::NOTIFY_CLICK), 1);
    EXPECT_EQ(message, Text(540));
}

TEST_F(KeyboardDlgTest, SettingsTheRoutingStoresItself)
{
    Open();
    auto* period = dynamic_cast<lumo::MComboBox*>(Control(ctl::kCapturePeriod));
    ASSERT_NE(period, nullptr);
    // The capture period starts at 33 and follows the selected entry's data once the combo
    // notifies.
    EXPECT_EQ(m_dlg->GetAudioCapturePeriod(), 33);
    period->SelectData(66);
    Notify(ctl::kCapturePeriod, lumo::NOTIFY_CLICK);
    EXPECT_EQ(m_dlg->GetAudioCapturePeriod(), 66);
    // An entry whose data is 0 leaves the period as it is.
    period->SetCurSel(period->AddItem("none", 0));
    Notify(ctl::kCapturePeriod, lumo::NOTIFY_CLICK);
    EXPECT_EQ(m_dlg->GetAudioCapturePeriod(), 66);

    // Each music colour button has its own id, and its offset from the first id becomes the colour
    // index, 4 here.
    Notify(ctl::kMusicColourFirst + 4, lumo::NOTIFY_CLICK);
    EXPECT_EQ(m_dlg->GetLightPage().GetMusicColourIndex(), 4);

    // The delay kind holds the fixed-delay field.
    EXPECT_FALSE(Control(ctl::kFixedDelay)->IsEnabled());
    Notify(ctl::kDelayFixed, lumo::NOTIFY_CLICK);
    EXPECT_TRUE(Control(ctl::kFixedDelay)->IsEnabled());
    Notify(ctl::kDelayNone, lumo::NOTIFY_CLICK);
    EXPECT_FALSE(Control(ctl::kFixedDelay)->IsEnabled());
}

TEST_F(KeyboardDlgTest, AutostartBoxWritesAndRemovesTheDesktopEntry)
{
    Open();
    auto* box = dynamic_cast<lumo::CCheckButton*>(Control(ctl::kAutostart));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->GetCheck());
    // Checking the box and notifying writes the autostart desktop entry; unchecking it removes the
    // file.
    box->SetCheck(true);
    Notify(ctl::kAutostart, lumo::NOTIFY_CLICK);
    EXPECT_TRUE(Autostart().IsEnabled());
    EXPECT_TRUE(std::filesystem::exists(Autostart().GetFilePath()));
    box->SetCheck(false);
    Notify(ctl::kAutostart, lumo::NOTIFY_CLICK);
    EXPECT_FALSE(std::filesystem::exists(Autostart().GetFilePath()));
}

TEST_F(KeyboardDlgTest, WebsiteButtonOpensTheConfiguredAddress)
{
    Open();
    EXPECT_EQ(Notify(ctl::kWebsite, lumo::NOTIFY_CLICK), 1);
    EXPECT_EQ(m_services->openedUrls, std::vector<std::string> { "http://127.0.0.1:8765/" });
}

TEST_F(KeyboardDlgTest, WithoutAVirtualDeviceTheProgramSaysSoAndEnds)
{
    // With the virtual device failing, CreateMainWindow shows the error box during creation. The
    // posted task reads the box's title control 31 and text control 32 and clicks its button; the
    // program then ends with code 0 and queues no task.
    m_services->virtualDeviceWorks = false;
    std::string message;
    m_driver->Post([&] {
        const lumo::HWND box = FindPopup(CUIMessageBox::kWindowTitle);
        ASSERT_NE(box, nullptr);
        auto* dialog = dynamic_cast<lumo::MDialog*>(
            reinterpret_cast<lumo::MWindow*>(lumo::GetWindowLongPtrW(box, lumo::GWLP_USERDATA)));
        message = TitleOf(dialog->GetControl(31)) + " / " + TitleOf(dialog->GetControl(32));
        ClickAt(box, 190, 175);
    });
    m_dlg = std::make_unique<KeyboardDlg>(*m_services);
    m_dlg->CreateMainWindow();
    // The box says what to run to get the input service.
    EXPECT_THAT(message, testing::StartsWith("Install Driver / InstallDriver Error!\n"));
    EXPECT_THAT(message, testing::HasSubstr("systemctl enable --now clavora-inputd.socket"));
    EXPECT_EQ(m_services->endCodes, std::vector<int> { 0 });
    EXPECT_TRUE(m_dlg->GetTaskQueue().IsEmpty()) << "nothing after the failed step runs";
}

TEST_F(KeyboardDlgTest, RefreshTextsReadsTheCurrentLanguage)
{
    Open();
    RunTasks();
    // Both the reload message and a direct call to RefreshTexts use the current language: the
    // caption, the third tab and the minimise tooltip follow it, and switching back to 1033
    // restores "Keys".
    SetCurrentLanguage(2052);
    m_dlg->SendMessageW(msg::kReloadTexts);
    EXPECT_EQ(TitleOf(Control(ctl::kPageCaption)), Text(51));
    EXPECT_NE(Text(51), "Keys");
    EXPECT_EQ(TabBar()->GetItemInfo(2)->text, Text(52));
    EXPECT_EQ(Control(ctl::kMinimize)->GetTooltip(), Text(2));
    SetCurrentLanguage(1033);
    m_dlg->RefreshTexts();
    EXPECT_EQ(TitleOf(Control(ctl::kPageCaption)), "Keys");
}

TEST_F(KeyboardDlgTest, RefreshTextsRenamesTheDefaultNamesOfTheLists)
{
    Open();
    auto* profiles = dynamic_cast<lumo::DListBox*>(Control(ctl::kProfileList));
    auto* macros = dynamic_cast<lumo::DListBox*>(Control(ctl::kMacroList));
    ASSERT_TRUE(profiles && macros);
    // Items named with the default word and a number are renamed into the new language and keep
    // their number. A custom name such as Gaming, and the data of every item, stay as they were.
    profiles->AddString("Profile 2", 2, 0);
    profiles->AddString("Gaming", 3, 0);
    macros->AddString("Macro 1", 1, 0);
    SetCurrentLanguage(2052);
    m_dlg->RefreshTexts();
    EXPECT_EQ(profiles->GetItemText(0), Text(65) + " 2");
    EXPECT_EQ(profiles->GetItemText(1), "Gaming");
    EXPECT_EQ(macros->GetItemText(0), Text(331) + " 1");
    EXPECT_EQ(profiles->GetItemData(0), 2) << "only the shown text changes";
    // Back to English: the Chinese default word is replaced again.
    SetCurrentLanguage(1033);
    m_dlg->RefreshTexts();
    EXPECT_EQ(profiles->GetItemText(0), "Profile 2");
    EXPECT_EQ(macros->GetItemText(0), "Macro 1");
}

} // namespace clavora::test
