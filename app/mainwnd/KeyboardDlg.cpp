#include "mainwnd/KeyboardDlg.h"

#include "device/DevicePresence.h"
#include "device/DeviceWorker.h"
#include "device/HidUsbFilter.h"
#include "device/KeyFilter.h"
#include "device/KeyHandler.h"
#include "device/KeyboardHid.h"
#include "device/KeyboardHidPresence.h"
#include "device/LightTasks.h"
#include "device/MacroPlayer.h"
#include "device/TaskCodes.h"
#include "lumoui/MTabCtrl.h"
#include "lumoui/Manager.h"
#include "mainwnd/CUIMessageBox.h"
#include "mainwnd/ControlBridge.h"
#include "mainwnd/ControlIds.h"
#include "mainwnd/MainWindowServices.h"
#include "mainwnd/PageKit.h"
#include "mainwnd/PrivateMessages.h"
#include "mainwnd/WaitDlg.h"
#include "platform/Paths.h"
#include "profiles/ExchangeBinding.h"
#include "platform/SingleInstance.h"
#include "platform/SleepWatcher.h"
#include "platform/ThemeIcon.h"
#include "mainwnd/MusicBinding.h"
#include "platform/TrayIcon.h"
#include "store/DataStore.h"

namespace clavora {

namespace {

// Says what to run when the input service is not there.
constexpr int kTextInstallInputService = 900;

constexpr lumo::DWORD kMainWindowStyle = 0x96000000;
constexpr lumo::UINT kAnimationPeriodMs = 10;
constexpr lumo::UINT kWindowIconResource = 107;

// Macro recording treats the browser, volume, media and launch keys specially.
constexpr int kFirstMediaKey = 166;
constexpr int kLastMediaKey = 183;

// A profile or macro name is refused when, in lower case, it contains any of these.
constexpr const char* kBlockedWords[] { "xi", "jin", "ping", "xjp", "gcd", "习", "近", "平", "中国", "傻", "笔",
    "sb", "逼", "党", "大大" };

// The messages other processes may send, as window messages.
lumo::UINT WindowMessageOf(InstanceMessage message, lumo::LPARAM& lParam)
{
    lParam = 0;
    switch (message) {
    case InstanceMessage::Activate:
        return msg::kActivate;
    case InstanceMessage::Quit:
        lParam = msg::kQuitParam;
        return msg::kQuit;
    case InstanceMessage::ReloadTexts:
        return msg::kReloadTexts;
    }
    return 0;
}

} // namespace

KeyboardDlg::KeyboardDlg(MainWindowServices& services, SingleInstance* instance)
    : CThreadBasic(services.Clock())
    , m_services(services)
    , m_instance(instance)
    , m_description(this)
    , m_keyPage(*this, keys)
    , m_profileList(*this, keys)
    , m_macroPage(*this, macros)
    , m_lightPage(*this, light)
    , m_settingsPage(*this, settings)
    , m_exchange(std::make_unique<ExchangeBinding>(*this))
    , m_tasks([this] { Wake(); })
    , m_macroQueue([this] { Wake(); })
{
    SetThreadName("clavora-worker");
}

KeyboardDlg::~KeyboardDlg()
{
    Shutdown();
    m_services.Store().Close();
}

lumo::UINT KeyboardDlg::DoModal()
{
    if (!CreateMainWindow())
        return 0xFFFFFFFF;
    return ShowModal(lumo::SW_SHOW);
}

bool KeyboardDlg::CreateMainWindow()
{
    if (!Create(nullptr, lumo::Manager::GetDeviceName(), kMainWindowStyle, 0, lumo::CRect(0, 0, kWidth, kHeight)))
        return false;
    CenterWindow();
    return true;
}

bool KeyboardDlg::OnInitDialog()
{
    MDialog::OnInitDialog();
    m_windowHandle.store(GetSafeHwnd());
    // Centred before anything can show a box over it.
    CenterWindow();
    // The first show told the window its size before its controls existed.
    UISize(m_client);

    if (m_virtualDeviceMode && !StartVirtualDeviceAndFilter()) {
        ShowMessageBox("InstallDriver Error!\n" + Text(kTextInstallInputService), GetSafeHwnd(), "Install Driver",
                       kMessageBoxOk);
        m_services.EndProcess(0);
        return false;
    }

    // FIXME: the audio capture thread arrives with the visualizer; its period is kept here.
    m_audioPeriodMs.store(kStartAudioPeriodMs);

    AddTrayIcon();
    SetIcon(kWindowIconResource);
    // The main window takes no text input of its own.
    lumo::StopTextInput();

    m_description.LoadDeviceList();
    m_lightPage.Reload();
    BuildBlockedWords();
    BuildMediaKeys();
    SetMTimer(kAnimationPeriodMs);
    StartWorker();
    StartSleepWatcher();
    StartActiveWindowSource();
    QueueTask(task::kSoftwareVersion);
    QueueTask(task::kFirstConnection);

    ReportState();
    if (m_instance) {
        const lumo::HWND hwnd = GetSafeHwnd();
        m_instance->SetMessageHandler([hwnd](InstanceMessage message) {
            lumo::LPARAM lParam = 0;
            const lumo::UINT windowMessage = WindowMessageOf(message, lParam);
            lumo::PostMessageW(hwnd, windowMessage, 0, lParam);
        });
        m_controlBridge = std::make_shared<ControlBridge>(hwnd, msg::kControlRequest);
        m_instance->SetRequestHandler(std::make_shared<const SingleInstance::RequestHandler>(
            [bridge = m_controlBridge](std::string_view line) { return bridge->Handle(line); }));
    }
    return true;
}

bool KeyboardDlg::StartVirtualDeviceAndFilter()
{
    m_keyFilter = std::make_unique<KeyFilter>(m_services.CreateInputLink());
    // The filter forgot its table (session switch, service restart): arm it again.
    const auto rearm = [this] { Post(msg::kArmKeyFilter); };
    if (!m_keyFilter->Open(rearm) && !(m_services.StartInputService() && m_keyFilter->Open(rearm))) {
        m_keyFilter.reset();
        return false;
    }
    // The filter takes the configured keyboards, which the device list names.
    DeviceDescription configured;
    configured.LoadDeviceList();
    const DevicePresence modes(configured.GetModeList(), {});
    m_keyFilter->SetKeyboards(modes.Keyboards());

    m_keyHandler = std::make_unique<KeyHandler>(m_keyFilter->Keys(), m_macroQueue);
    m_monitorProxy
        = std::make_unique<HidUsbFilter::MonitorProxy<KeyHandler>>(m_keyHandler.get(), &KeyHandler::OnFilterKey);
    m_keyFilter->Monitor().AddProxy(m_monitorProxy.get());
    return true;
}

void KeyboardDlg::AddTrayIcon()
{
    // Events arrive on the tray's thread; OnTrayEvent only posts them on.
    m_tray = m_services.CreateTrayIcon([this](const TrayEvent& event) { OnTrayEvent(event); });
    if (!m_tray)
        return;
    TrayIconData data;
    data.id = kTrayIconId;
    data.toolTip = lumo::Manager::GetDeviceName();
    // Plain PNGs: the image loader hosts use refuses the PNG entries inside Clavora.ico.
    data.iconFiles = FindHicolorIconFiles(GetAppFolder(), kThemeIconName);
    if (IsHicolorIconInstalled(kThemeIconName, XdgDataFolders()))
        data.iconName = kThemeIconName;
    data.menu = { { kTrayCommandCloseSettings, Text(10) }, { kTrayCommandExit, Text(11) } };
    m_tray->Add(data);
}

void KeyboardDlg::BuildBlockedWords()
{
    m_blockedWords.assign(std::begin(kBlockedWords), std::end(kBlockedWords));
}

void KeyboardDlg::BuildMediaKeys()
{
    m_mediaKeys.clear();
    for (int vk = kFirstMediaKey; vk <= kLastMediaKey; ++vk)
        m_mediaKeys.insert(vk);
}

void KeyboardDlg::StartWorker()
{
    if (!m_presence)
        RegisterDeviceNotifications();
    KeyboardHid& hid = m_services.Hid();
    m_presenceHid = std::make_unique<KeyboardHidPresence>(hid);
    m_player = std::make_unique<MacroPlayer>(m_keyFilter ? m_keyFilter->Keys() : m_noKeys, m_services.Store(),
                                             m_services.Clock());
    m_worker = std::make_unique<DeviceWorker>(DeviceWorkerParts { m_tasks, m_macroQueue, hid, m_services.Store(),
        *m_presence, *m_presenceHid, *this, *m_player });
    m_worker->SetUpdateHooks(m_settingsPage.StartUpdateService(m_services));
    UpdateTaskContext();
    if (m_services.RunsDeviceWorker())
        Start();
}

void KeyboardDlg::StartSleepWatcher()
{
    m_sleep = m_services.CreateSleepWatcher();
    // A keyboard may lose what it holds while the computer sleeps: a resume counts as its
    // coming back. Sleeping itself needs nothing.
    if (m_sleep && !m_sleep->Start([this](bool sleeping) {
            if (!sleeping)
                Post(msg::kResumed);
        }))
        m_sleep.reset();
}

void KeyboardDlg::StartActiveWindowSource()
{
    m_activeWindows = m_services.CreateActiveWindowSource();
    const auto changed = [this](const AppWindow& window) {
        {
            std::lock_guard lock(m_activeWindowLock);
            m_activeWindow = window;
        }
        Post(msg::kActiveWindow);
    };
    if (m_activeWindows && !m_activeWindows->Start(changed))
        m_activeWindows.reset();
    m_profileList.SetWindowSource(m_activeWindows.get());
}

void KeyboardDlg::OnActiveWindowMessage()
{
    AppWindow window;
    {
        std::lock_guard lock(m_activeWindowLock);
        window = m_activeWindow;
    }
    m_profileList.OnActiveWindow(window);
}

void KeyboardDlg::Run()
{
    RunWorkerCycle();
}

bool KeyboardDlg::IsIdle()
{
    return m_worker && m_worker->IsIdle();
}

void KeyboardDlg::RunWorkerCycle()
{
    if (m_worker)
        m_worker->RunCycle([this] { return IsRunning() || !m_services.RunsDeviceWorker(); });
}

void KeyboardDlg::Shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    if (m_instance) {
        m_instance->SetMessageHandler(nullptr);
        m_instance->SetRequestHandler(nullptr);
    }
    if (m_controlBridge)
        m_controlBridge->Stop();
    // The worker first: it reads this object and the presence objects. A download ends
    // after its current block rather than holding the stop up.
    m_settingsPage.StopUpdates();
    Stop();
    m_lightPage.SetVisualizer(nullptr);
    m_music.reset();
    m_services.StopHotplug();
    if (m_sleep) {
        m_sleep->Stop();
        m_sleep.reset();
    }
    // Kept until the window goes: its field may still list applications.
    if (m_activeWindows)
        m_activeWindows->Stop();
    if (m_keyFilter) {
        m_keyFilter->Monitor().RemoveProxy(m_monitorProxy.get());
        // Gives the keyboard back and releases whatever the program holds.
        m_keyFilter->Quit();
        m_keyFilter.reset();
    }
    if (m_tray) {
        m_tray->Remove();
        m_tray.reset();
    }
    m_windowHandle.store(nullptr);
}

void KeyboardDlg::ReportState()
{
    WindowState state;
    state.page = m_currentPage.load();
    state.tabs = frame.tabBar && frame.tabBar->IsVisible();
    state.keyboard = m_interfaceFound;
    state.visible = IsWindowVisible();
    m_stateReport.Report(state);
}

bool KeyboardDlg::Post(lumo::UINT message, lumo::WPARAM wParam, lumo::LPARAM lParam)
{
    return lumo::PostMessageW(m_windowHandle.load(), message, wParam, lParam);
}

DataStore& KeyboardDlg::GetStore()
{
    return m_services.Store();
}

void KeyboardDlg::QueueTask(int code)
{
    m_tasks.Append(code);
}

void KeyboardDlg::ShowWaitBox()
{
    if (m_waitBox) {
        m_waitBox->DoOK();
        m_waitBox = nullptr;
    }
    auto box = std::make_unique<WaitDlg>();
    if (!box->CreateOver(GetSafeHwnd()))
        return;
    m_waitBox = box.get();
    box->ShowModal(lumo::SW_SHOW);
    // A newer box may have taken its place meanwhile; that one is forgotten by its own call.
    if (m_waitBox == box.get())
        m_waitBox = nullptr;
}

void KeyboardDlg::SetCurrentProfile(int profile)
{
    m_currentProfile = profile;
    UpdateTaskContext();
}

void KeyboardDlg::SetLightState(int mode, int option)
{
    std::lock_guard lock(m_contextLock);
    m_context.lightMode = mode;
    m_context.lightOption = option;
}

bool KeyboardDlg::RequestLightWrite(bool newMode)
{
    if (m_worker)
        return m_worker->RequestLightWrite(newMode);
    QueueTask(task::kWriteLight);
    return true;
}

void KeyboardDlg::SelectCustomLight(const LightRecord& record, int slot)
{
    if (m_interfaceFound)
        SendCustomLightSelection(m_services.Hid(), record, slot);
}

void KeyboardDlg::StartMusic()
{
    if (!m_music)
        m_music = std::make_unique<MusicBinding>(*this, m_services);
    if (m_music->IsStarted())
        return;
    m_music->Start(m_worker.get());
    m_lightPage.SetVisualizer(m_music->GetVisualizer());
    SetTimer(kMusicCheckTimer, kMusicCheckMs);
}

void KeyboardDlg::NoticeMusicPicture()
{
    Post(msg::kMusicPicture);
}

void KeyboardDlg::NoticeMusicLevel()
{
    Post(msg::kMusicLevelPicture);
}

void KeyboardDlg::UpdateTaskContext()
{
    // A description being loaded is published once it is complete: the worker must never
    // see the new device type with the old model's keys.
    if (m_loadingModel)
        return;
    const KeyboardModel& model = m_description.GetModel();
    std::lock_guard lock(m_contextLock);
    m_context.deviceType = model.deviceType;
    m_context.menuFlags = model.menuFlags;
    m_context.profile = m_currentProfile;
    m_context.layer = m_currentLayer;
    m_context.keyIndexMap = { model.keyIndexMap.begin(), model.keyIndexMap.end() };
    m_context.lightIndexMap = { model.lightIndexMap.begin(), model.lightIndexMap.end() };
    // Another model may have another key grid for the streamed colours.
    if (m_music)
        m_music->SetLayout();
}

// --- IDeviceTaskHost: answered on the worker, acted on by the window thread ---------------------

DeviceTaskContext KeyboardDlg::GetTaskContext()
{
    std::lock_guard lock(m_contextLock);
    return m_context;
}

int KeyboardDlg::GetDeviceType()
{
    std::lock_guard lock(m_contextLock);
    return m_context.deviceType;
}

bool KeyboardDlg::IsMainWindowVisible()
{
    return lumo::IsWindowVisible(m_windowHandle.load());
}

int KeyboardDlg::GetCurrentPage()
{
    return m_currentPage.load();
}

void KeyboardDlg::EnableMainWindow(bool enable)
{
    Post(msg::kEnableWindow, enable ? 1 : 0);
}

void KeyboardDlg::CloseWaitBox()
{
    Post(msg::kCloseWaitBox);
}

void KeyboardDlg::SelectModel(int deviceType)
{
    Post(msg::kSelectModel, static_cast<lumo::WPARAM>(deviceType));
}

void KeyboardDlg::ApplyPresencePage(PresencePage page, int connectionMode)
{
    Post(msg::kPresence, static_cast<lumo::WPARAM>(page), connectionMode);
}

void KeyboardDlg::ReloadMacroPage()
{
    Post(msg::kReloadMacroPage);
}

void KeyboardDlg::ReloadProfileList()
{
    Post(msg::kReloadProfileList);
}

FileChoice KeyboardDlg::ChooseFile(const FileChooserRequest& request)
{
    return m_fileChooser.Choose(GetSafeHwnd(), request);
}

bool KeyboardDlg::HasTrayHost() const
{
    return m_services.IsTrayShown(m_tray.get());
}

void KeyboardDlg::ArmKeyFilter()
{
    Post(msg::kArmKeyFilter);
}

void KeyboardDlg::ReloadLightPage()
{
    Post(msg::kReloadLightPage);
}

void KeyboardDlg::StartAudioCapture()
{
    Post(msg::kStartAudioCapture);
}

void KeyboardDlg::ResetAllState()
{
    Post(msg::kResetDeviceStates);
}

void KeyboardDlg::SetDeviceState(int deviceType, int state)
{
    Post(msg::kSetDeviceState, static_cast<lumo::WPARAM>(deviceType), state);
}

} // namespace clavora
