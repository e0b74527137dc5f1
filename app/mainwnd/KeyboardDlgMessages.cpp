// The main window's window messages: the numbered messages of the program and of other
// processes, the tray, the close button and the quit sequence, the popups closed before a
// presence change, and the requests other threads post.

#include "mainwnd/KeyboardDlg.h"

#include "mainwnd/ControlBridge.h"
#include "mainwnd/MusicBinding.h"

#include "device/DevicePresence.h"
#include "device/KeyFilter.h"
#include "device/KeyHandler.h"
#include "device/ProtocolFamily.h"
#include "lumoui/CDeviceCtrl.h"
#include "lumoui/CImageButton.h"
#include "lumoui/MPicture.h"
#include "lumoui/MenuWnd.h"
#include "lumoui/MTabCtrl.h"
#include "mainwnd/CloseWindowTipDlg.h"
#include "mainwnd/ControlIds.h"
#include "mainwnd/MainWindowServices.h"
#include "mainwnd/PageKit.h"
#include "mainwnd/PrivateMessages.h"
#include "mainwnd/WaitDlg.h"
#include "platform/Settings.h"
#include "platform/TrayIcon.h"
#include "store/DataStore.h"

namespace clavora {

namespace {

using lumo::LPARAM;
using lumo::LRESULT;
using lumo::UINT;
using lumo::WPARAM;

// Dispatches the main window's messages. OnWindowMessage offers each message in turn to
// OnPrivateMessage, to the settings page, and to the macro page's key capture, then handles the
// program's own numbered messages, and finally passes it on to MDialog. Tray events become posted
// messages, and queued hot-plug events are drained under a lock, so that work runs when the
// window's queue handles it. The tray menu's point is handed over through two atomic members that
// are written before the post. The close button and the tray's Exit both end in QuitSequence. A
// presence change and the Close settings command first close the toolkit's popups.
constexpr int kTextCloseSettings = 10;
constexpr int kTextExit = 11;
constexpr int kTextNoKeyboard = 61;
constexpr int kTextChooseKeyboard = 60;
constexpr int kTextKeysCaption = 51;

// Every popup lookup below pairs this window class with a title from one of the lists.
constexpr const char* kToolkitWindowClass = "LumoClient";
// Popups closed before a presence change rebuilds the pages, and before the close prompt
// opens from the tray; the message box is closed as cancelled.
constexpr const char* kClosedPopups[] { "CloseWindowTipDlg", "CustomKeyDlg", "WaitDlg", "Menu Window" };
constexpr const char* kMessageBoxTitle = "MessageBox";
// These popups are only hidden by CloseToolkitPopups, not closed, so they can be shown again.
constexpr const char* kHiddenPopups[] { "KeyboardTip Window", "ComboWnd" };

// What a key typed in the window sends, which the macro page's key capture field may take.
bool IsKeyMessage(UINT message)
{
    switch (message) {
    case lumo::WM_KEYDOWN:
    case lumo::WM_KEYUP:
    case lumo::WM_SYSKEYDOWN:
    case lumo::WM_SYSKEYUP:
    case lumo::WM_CHAR:
    case lumo::WM_IME_STARTCOMPOSITION:
    case lumo::WM_IME_COMPOSITION:
    case lumo::WM_IME_ENDCOMPOSITION:
        return true;
    default:
        return false;
    }
}

// The connection mode icons: wired, receiver, Bluetooth.
const char* ModeIcon(int connectionMode)
{
    // Mode 1 and mode 2 pick the receiver and Bluetooth icons. Any other value, including 0, falls
    // back to the wired icon.
    switch (connectionMode) {
    case 1:
        return "icon/mode_24g.png";
    case 2:
        return "icon/mode_bt.png";
    default:
        return "icon/mode_usb.png";
    }
}

} // namespace

LRESULT KeyboardDlg::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // Both branches return 0. OnPrivateMessage zeroes result before it can decline, and the
    // settings page is asked only after that.
    if (OnPrivateMessage(message, wParam, lParam, result) || m_settingsPage.OnUpdateMessage(message, wParam, lParam))
        return result;
    // Typed keys that the capture field takes go no further, so MDialog's default key handling
    // never sees them.
    if (IsKeyMessage(message) && m_macroPage.OnWindowKey(message, wParam, lParam))
        return 0;
    switch (message) {
    case msg::kRecorderKey:
        return m_macroPage.OnRecorderKey(wParam, lParam);
    case msg::kTrayCallback:
        OnTrayCallback(lParam);
        return 0;
    case msg::kQuit:
        // The quit message acts only when lParam carries kQuitParam. A post of the same number
        // with any other lParam just returns 0.
        if (lParam == msg::kQuitParam)
            QuitSequence();
        return 0;
    case msg::kKeyPageMenu:
        return m_keyPage.OnMenuCommand(lParam);
    case msg::kMacroListMenu:
        return m_macroPage.OnMenuCommand(lParam);
    // These two break instead of returning, so MDialog still handles the message after the local
    // handler.
    case msg::kReloadTexts:
        RefreshTexts();
        break;
    case lumo::WM_COMMAND:
        OnCommand(wParam);
        break;
    default:
        break;
    }
    return MDialog::OnWindowMessage(message, wParam, lParam);
}

bool KeyboardDlg::PreTranslateMessage(lumo::MSG* message)
{
    // While the key capture field catches a key, Tab is a key like any other, not a focus move.
    if (message && message->hwnd == GetSafeHwnd() && IsKeyMessage(message->message)
        && m_macroPage.OnWindowKey(message->message, message->wParam, message->lParam))
        return true;
    // Messages for other windows, and keys the capture field declines, get the dialog's normal
    // translation.
    return MDialog::PreTranslateMessage(message);
}

// Returns true for every message it owns, even when the member it would call is absent, so those
// messages never reach MDialog. result is always 0.
bool KeyboardDlg::OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    case msg::kActivate:
        ShowFromTray();
        return true;
    case msg::kEnableWindow:
        EnableWindow(wParam != 0);
        return true;
    case msg::kCloseWaitBox:
        // The wait box is closed as accepted and then forgotten, so a second close message does
        // nothing.
        if (m_waitBox) {
            m_waitBox->DoOK();
            m_waitBox = nullptr;
        }
        return true;
    case msg::kPresence:
        // The poster packs the presence page into wParam and the connection mode into lParam.
        OnPresencePage(static_cast<PresencePage>(wParam), static_cast<int>(lParam));
        return true;
    case msg::kReloadMacroPage:
        m_macroPage.Reload();
        return true;
    case msg::kReloadProfileList:
        m_profileList.Reload();
        return true;
    case msg::kArmKeyFilter:
        // Arming needs both the filter and the handler; it uses the current profile and layer.
        if (m_keyFilter && m_keyHandler)
            m_keyFilter->ArmKeyFilter(*m_keyHandler, m_services.Store(), m_currentProfile, m_currentLayer);
        return true;
    case msg::kReloadLightPage:
        m_lightPage.Reload();
        return true;
    case msg::kStartAudioCapture:
        StartMusic();
        return true;
    case msg::kMusicPicture:
        if (m_music)
            m_music->PaintPicture();
        return true;
    case msg::kMusicLevelPicture:
        if (m_music)
            m_music->PaintLevelPicture();
        return true;
    case msg::kControlRequest:
        if (m_controlBridge)
            m_controlBridge->RunPending(m_controlCommands);
        return true;
    case msg::kResetDeviceStates:
        if (home.devices)
            home.devices->ResetAllState();
        return true;
    case msg::kSetDeviceState:
        if (home.devices)
            home.devices->SetDeviceState(static_cast<int>(wParam), static_cast<int>(lParam));
        return true;
    case msg::kHotplug:
        OnHotplugEvents();
        return true;
    case msg::kSelectModel:
        LoadModel(static_cast<int>(wParam));
        return true;
    case msg::kActiveWindow:
        OnActiveWindowMessage();
        return true;
    case msg::kResumed:
        if (m_presence)
            m_presence->OnResume();
        return true;
    case msg::kTrayMenu:
        // A tray menu choice arrives in lParam with the item's command id. Running it through
        // OnCommand makes it act exactly like a WM_COMMAND.
        OnCommand(static_cast<WPARAM>(lParam));
        return true;
    default:
        return false;
    }
}

// --- Tray ---------------------------------------------------------------------------------------

void KeyboardDlg::OnTrayEvent(const TrayEvent& event)
{
    // Nothing is done here directly: each tray event is posted, so its work runs later from the
    // window's message queue.
    switch (event.kind) {
    case TrayEvent::Kind::Activate:
        Post(msg::kTrayCallback, 0, lumo::WM_LBUTTONDOWN);
        break;
    case TrayEvent::Kind::ContextMenu:
        // The menu point is stored before the post, so ShowTrayMenu reads it after this event has
        // filled it.
        m_trayMenuX.store(event.x);
        m_trayMenuY.store(event.y);
        Post(msg::kTrayCallback, 0, lumo::WM_RBUTTONUP);
        break;
    case TrayEvent::Kind::Command:
        Post(lumo::WM_COMMAND, static_cast<WPARAM>(event.command), 0);
        break;
    }
}

void KeyboardDlg::OnTrayCallback(LPARAM mouseMessage)
{
    switch (mouseMessage) {
    case lumo::WM_LBUTTONDOWN:
    case lumo::WM_LBUTTONDBLCLK:
        ShowFromTray();
        break;
    case lumo::WM_RBUTTONUP:
        ShowTrayMenu();
        break;
    default:
        break;
    }
}

void KeyboardDlg::ShowTrayMenu()
{
    lumo::SetForegroundWindow(GetSafeHwnd());
    const lumo::CPoint at(m_trayMenuX.load(), m_trayMenuY.load());
    auto menu = std::make_unique<lumo::MenuWnd>();
    // Items report back through msg::kTrayMenu, which OnPrivateMessage routes to OnCommand. If the
    // menu window cannot be created, no menu is shown.
    if (!menu->Create(GetSafeHwnd(), at, msg::kTrayMenu, "img_menu_bk.png", 6, 200, lumo::BACKMODE_FRAME))
        return;
    menu->AddMenu(Text(kTextCloseSettings), static_cast<UINT>(msg::kCommandCloseSettings));
    menu->AddMenu(Text(kTextExit), static_cast<UINT>(msg::kCommandExit));
    menu->ShowModal(lumo::SW_SHOW);
}

void KeyboardDlg::ShowFromTray()
{
    const lumo::HWND hwnd = GetSafeHwnd();
    // Foreground, shown, painted and raised in that order. After that, the new state is reported
    // and the window is woken.
    lumo::SetForegroundWindow(hwnd);
    ShowWindow(lumo::SW_SHOWNORMAL);
    lumo::UpdateWindow(hwnd);
    BringToTop();
    ReportState();
    // A shown light page may have colours to stream.
    Wake();
}

void KeyboardDlg::OnCommand(WPARAM command)
{
    // Command ids other than these two are ignored. Close settings closes open popups first, so
    // the prompt opens on its own.
    if (command == msg::kCommandExit) {
        QuitSequence();
    } else if (command == msg::kCommandCloseSettings) {
        CloseToolkitPopups();
        ShowCloseBehaviourPrompt();
    }
}

void KeyboardDlg::ShowCloseBehaviourPrompt()
{
    CloseWindowTipDlg prompt;
    prompt.Run(GetSafeHwnd(), HasTrayHost());
    // The prompt can change the exit-mode setting, so the close button's tooltip is refreshed
    // after Run returns.
    UpdateCloseTooltip();
}

// --- Close and quit -------------------------------------------------------------------------------

LRESULT KeyboardDlg::OnCloseButton()
{
    int exitMode = ReadSetting(kSettingExitMode);
    if (exitMode == kExitModeAsk) {
        ShowCloseBehaviourPrompt();
        // The setting is read again so that the prompt's choice applies to this same click. If it
        // is still Ask, the else branch below quits.
        exitMode = ReadSetting(kSettingExitMode);
    }
    if (exitMode == kExitModeHide) {
        // Recording ends before the window goes away, so no capture stays running behind a hidden
        // window.
        m_macroPage.EndRecording();
        // A hidden window comes back through the tray icon; a desktop without a tray host
        // would leave no way back, so there the window is minimised instead.
        if (HasTrayHost())
            ShowWindow(lumo::SW_HIDE);
        else
            OnMinimize();
        ReportState();
    } else {
        QuitSequence();
    }
    // Returns 1 in every case to mark the click as handled.
    return 1;
}

void KeyboardDlg::QuitSequence()
{
    // Nothing stays held and the keyboard goes back to the system before the process ends.
    m_macroPage.EndRecording();
    if (m_keyFilter)
        m_keyFilter->Quit();
    if (m_tray)
        m_tray->Remove();
    // Runs last, after the filter is released and the tray icon removed, and ends the process with
    // exit code 0.
    m_services.EndProcess(0);
}

void KeyboardDlg::CloseToolkitPopups()
{
    for (const char* title : kClosedPopups) {
        for (lumo::HWND hwnd : lumo::FindThreadWindows(kToolkitWindowClass, title))
            lumo::PostMessageW(hwnd, lumo::WM_CLOSE, 0, 0);
    }
    // The message box is the only popup that gets a nonzero wParam (2) with its WM_CLOSE. The
    // closes are posted, so the windows go only after this returns.
    for (lumo::HWND hwnd : lumo::FindThreadWindows(kToolkitWindowClass, kMessageBoxTitle))
        lumo::PostMessageW(hwnd, lumo::WM_CLOSE, 2, 0);
    for (const char* title : kHiddenPopups) {
        for (lumo::HWND hwnd : lumo::FindThreadWindows(kToolkitWindowClass, title))
            lumo::ShowWindow(hwnd, lumo::SW_HIDE);
    }
    // A closed wait box is forgotten with it.
    m_waitBox = nullptr;
}

// --- Hot-plug and presence ------------------------------------------------------------------------

void KeyboardDlg::OnHotplugEvents()
{
    std::deque<HotplugEvent> events;
    {
        std::lock_guard lock(m_hotplugLock);
        events.swap(m_hotplugEvents);
    }
    for (const HotplugEvent& event : events) {
        // When m_presence is absent, the whole batch is dropped.
        if (m_presence)
            m_presence->OnDeviceChange(event);
    }
}

void KeyboardDlg::OnPresencePage(PresencePage page, int connectionMode)
{
    CloseToolkitPopups();
    FrameControls& f = frame;
    m_connectionMode = connectionMode;
    // Every page except NoInterface counts as having found the interface, including pages that are
    // not Connected.
    m_interfaceFound = page != PresencePage::NoInterface;
    if (m_interfaceFound) {
        SetTitle(home.status, Text(kTextChooseKeyboard));
        if (f.tabBar) {
            // Tabs 1 to 4 are made visible again; tab 0 is left as it is.
            for (int position = 1; position <= 4; ++position)
                f.tabBar->SetItemVisible(position, true);
        }
        const int deviceType = GetCurrentDeviceType();
        // Device types 201 to 299 set these menu flags and refresh the task context. Report-family
        // devices only get the restore button.
        if (deviceType >= 201 && deviceType <= 299) {
            m_description.GetModel().menuFlags = 0x47;
            m_settingsPage.ShowRestoreButton(true);
            UpdateTaskContext();
        } else if (FamilyOf(deviceType) == ProtocolFamily::Report) {
            // Its factory reset is a command of its own family.
            m_settingsPage.ShowRestoreButton(true);
        }
    }
    // Any page but Connected hides the device widgets and returns to tab 0. For example, an
    // interface found without a keyboard sets the Choose title above, then overwrites it with No
    // keyboard here.
    if (page != PresencePage::Connected) {
        SetTitle(home.status, Text(kTextNoKeyboard));
        ShowDeviceWidgets(false);
        if (f.tabBar)
            f.tabBar->SetSelectItem(0);
        OnTabClick(0);
        return;
    }
    ShowDeviceWidgets(true);
    if (f.modeIcon)
        f.modeIcon->SetImage(ModeIcon(connectionMode), 1);
    SetPageCaption(kTextKeysCaption, "icon/icon_keyboard.png");
    if (f.tabBar)
        f.tabBar->SetSelectItem(1);
    // The selection is read back from the tab bar; without a tab bar, tab 1 is used.
    OnTabClick(f.tabBar ? f.tabBar->GetSelectItem() : 1);
}

} // namespace clavora
