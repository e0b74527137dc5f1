/*
 * Builds the settings page's controls, places them, and routes their clicks to the model held by
 * SettingsPageBinding. The page also owns the update service. StartUpdateService makes the HTTP
 * client, firmware access and window link the service needs, and TellUpdateSources hands it the
 * version and addresses from the current device description. The service's posted news comes back
 * through OnUpdateMessage, which turns each message into a model call on the window thread. Build
 * calls a control's own methods only after checking that the control was made.
 */
#include "mainwnd/SettingsPage.h"

#include "device/TaskQueue.h"
#include "lumoui/CArea.h"
#include "lumoui/CCheckButton.h"
#include "lumoui/KeyboardCtrl.h"
#include "lumoui/MButton.h"
#include "lumoui/MComboBox.h"
#include "lumoui/MTabLayout.h"
#include "lumoui/UpgradeButton.h"
#include "mainwnd/ControlIds.h"
#include "mainwnd/KeyboardDef.h"
#include "mainwnd/KeyboardDlg.h"
#include "mainwnd/MainWindowServices.h"
#include "mainwnd/PageKit.h"
#include "mainwnd/PrivateMessages.h"
#include "mainwnd/SettingsPageBinding.h"
#include "mainwnd/UpdateWindowLink.h"
#include "platform/Autostart.h"
#include "platform/Paths.h"
#include "update/KeyboardFirmware.h"
#include "update/UpdateService.h"

namespace clavora {

namespace {

using lumo::CRect;
using lumo::UINT;

constexpr int kTextLanguage = 150;
constexpr int kTextAutostart = 151;
constexpr int kTextLanguageApply = 152;
constexpr int kTextRestore = 153;
constexpr int kTextSoftwareUpdate = 156;
constexpr int kTextFirmwareUpdate = 157;
// Each language file names its own language.
constexpr int kTextLanguageName = 925;

constexpr int kSettingsPictureMode = 102;
constexpr lumo::WPARAM kMaxMessageShows = 3;

// Any value other than Firmware's, including an unknown one, is read as Software.
UpdateKind KindOf(lumo::WPARAM wParam)
{
    return wParam == static_cast<lumo::WPARAM>(UpdateKind::Firmware) ? UpdateKind::Firmware : UpdateKind::Software;
}

} // namespace

SettingsPage::SettingsPage(KeyboardDlg& dlg, SettingsControls& controls)
    : m_dlg(dlg)
    , m_c(controls)
{
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::Build(lumo::MTabLayout* page)
{
    m_c.background = MakeArea(page, ctl::kSettingsBack, 70);

    m_c.languageLabel = MakeLabel(page, ctl::kLanguageLabel, Text(kTextLanguage));
    m_c.languages = MakeCombo(page, ctl::kLanguageList);
    if (m_c.languages) {
        // Each entry's text comes from that language's own file, so every language is listed under
        // its own name. Its LCID is the item's data, which SelectData and GetCurData work with.
        for (int lcid : kShippedLanguages)
            m_c.languages->AddItem(LoadLangStringFor(lcid, kLangSection, kTextLanguageName), lcid);
        m_c.languages->SelectData(GetCurrentLanguage());
    }

    m_c.autostart = MakeControl<lumo::CCheckButton>(page, "CCheckButton", ctl::kAutostart, Text(kTextAutostart));
    if (m_c.autostart) {
        m_c.autostart->SetImage("btn_checkbox.png", 8);
        m_c.autostart->SetTextColor(kTextWhite);
        // The box shows the stored state once, when the page is built.
        m_c.autostart->SetCheck(Autostart().IsEnabled());
    }
    m_c.languageApply = MakeApplyButton(page, ctl::kLanguageApply, Text(kTextLanguageApply));
    m_c.restore = MakeApplyButton(page, ctl::kRestoreDefaults, Text(kTextRestore));
    // The update buttons are built inside containers only.
    m_c.softwareUpdate = MakeApplyButton<lumo::UpgradeButton>(
        page, ctl::kSoftwareUpdate, Text(kTextSoftwareUpdate), "UpgradeButton");
    m_c.firmwareUpdate = MakeApplyButton<lumo::UpgradeButton>(
        page, ctl::kFirmwareUpdate, Text(kTextFirmwareUpdate), "UpgradeButton");
    m_c.picture = MakeControl<lumo::KeyboardCtrl>(page, "KeyboardCtrl", ctl::kSettingsPicture);
    if (m_c.picture)
        m_c.picture->SetKeyboardCtrlMode(kSettingsPictureMode);
    // The binding is made after the controls. Until Build runs, m_binding is null, so every click
    // handler and OnUpdateMessage does nothing.
    m_binding = std::make_unique<SettingsPageBinding>(m_dlg, m_c);
}

void SettingsPage::Layout(const CRect& client)
{
    const int h = client.Height();
    // The background reaches to one pixel above the client's bottom. For a client 600 high its
    // rect is (80, 50, 320, 599).
    Place(m_c.background, CRect(80, 50, 320, h - 1));
    Place(m_c.autostart, CRect(80, 80, 280, 118));
    Place(m_c.restore, CRect(80, 140, 280, 178));
    Place(m_c.softwareUpdate, CRect(80, 195, 280, 233));
    Place(m_c.firmwareUpdate, CRect(80, 250, 280, 288));
    // Both shipped languages can be chosen, so the list has a place below the buttons.
    Place(m_c.languageLabel, CRect(80, 310, 280, 332));
    Place(m_c.languages, CRect(80, 336, 280, 370));
}

void SettingsPage::RefreshTexts()
{
    SetTitle(m_c.languageLabel, Text(kTextLanguage));
    SetTitle(m_c.autostart, Text(kTextAutostart));
    SetTitle(m_c.languageApply, Text(kTextLanguageApply));
    SetTitle(m_c.restore, Text(kTextRestore));
    SetTitle(m_c.softwareUpdate, Text(kTextSoftwareUpdate));
    SetTitle(m_c.firmwareUpdate, Text(kTextFirmwareUpdate));
}

void SettingsPage::ShowRestoreButton(bool visible)
{
    Show(m_c.restore, visible);
}

void SettingsPage::ShowFirmwareButton(bool visible)
{
    Show(m_c.firmwareUpdate, visible);
    // Called here so that a changed firmware source reaches a running service. Before
    // StartUpdateService it returns at once, and StartUpdateService sends the sources itself.
    TellUpdateSources();
}

// --- Clicks ---------------------------------------------------------------------------------------

lumo::LRESULT SettingsPage::OnAutostart()
{
    if (m_binding)
        m_binding->Model().ApplyAutostart();
    return 0;
}

lumo::LRESULT SettingsPage::OnLanguage()
{
    if (m_binding)
        m_binding->Model().ApplyLanguage();
    return 1;
}

lumo::LRESULT SettingsPage::OnRestoreDefaults()
{
    if (m_binding)
        m_binding->Model().RestoreDefaults();
    return 1;
}

lumo::LRESULT SettingsPage::OnSoftwareUpdate()
{
    if (m_binding)
        m_binding->Model().SoftwareUpdate();
    return 1;
}

lumo::LRESULT SettingsPage::OnFirmwareUpdate()
{
    if (m_binding)
        m_binding->Model().FirmwareUpdate();
    return 1;
}

// --- Update service ---------------------------------------------------------------------------------

UpdateTaskHooks* SettingsPage::StartUpdateService(MainWindowServices& services)
{
    // Without an HTTP client nothing else is made and null is returned. No update tasks run, and
    // TellUpdateSources and StopUpdates stay no-ops.
    m_http = services.CreateHttpClient();
    if (!m_http)
        return nullptr;
    m_firmware = std::make_unique<KeyboardFirmware>(services.Hid());
    m_updateLink = std::make_unique<UpdateWindowLink>(m_dlg.GetSafeHwnd(), m_dlg.GetTaskQueue(), services);
    // The service is built from the client, firmware and link owned here. m_updates is declared
    // after those members, so it is destroyed before them.
    m_updates = std::make_unique<UpdateService>(
        UpdateServiceParts { *m_http, *m_firmware, *m_updateLink, GetDataFolder(), GetAppFolder() });
    TellUpdateSources();
    return m_updates.get();
}

void SettingsPage::StopUpdates()
{
    // Only asks the service to cancel; the service and its helpers stay until the page is
    // destroyed.
    if (m_updates)
        m_updates->Cancel();
}

void SettingsPage::TellUpdateSources()
{
    if (!m_updates)
        return;
    // The description is read on each call, so after a model change the next call sends that
    // model's firmware address and file.
    const DeviceDescription& description = m_dlg.GetDescription();
    const SoftwareInfo& software = description.GetSoftwareInfo();
    const KeyboardModel& model = description.GetModel();
    m_updates->SetSources({ software.version, software.upgradeUrl, model.firmwareUrl, model.firmwareFile });
}

bool SettingsPage::OnUpdateMessage(UINT message, lumo::WPARAM wParam, lumo::LPARAM lParam)
{
    if (!m_binding)
        return false;
    SettingsPageModel& model = m_binding->Model();
    switch (message) {
    case msg::kUpdateStatus:
        // lParam carries the status value for the button of the kind named in wParam.
        model.SetUpgradeStatus(KindOf(wParam), static_cast<int>(lParam));
        return true;
    case msg::kDownloadProgress:
        // kDownloadEnded (-1) puts the button's title back. Any other value is shown as a
        // percentage, which the model clamps to 0..100.
        if (lParam == msg::kDownloadEnded)
            model.EndDownloadProgress(KindOf(wParam));
        else
            model.ShowDownloadProgress(KindOf(wParam), static_cast<int>(lParam));
        return true;
    case msg::kUpdateMessage: {
        // A box the program closed itself (the first keyboard scan after start closes every
        // box) comes back once that news is handled, a few times at most.
        const int text = static_cast<int>(wParam & 0xFFFF);
        // The text number sits in the low 16 bits, and the count of earlier reposts sits above
        // them.
        const lumo::WPARAM shown = wParam >> 16;
        // A box that was not seen to its end is reposted with the count one higher. Text 175 first
        // arrives as wParam 175, and its repost is 65711 (175 | 1 << 16). After the repost with
        // count 3 fails, none follows, so a box appears at most four times.
        if (!model.ShowUpdateMessage(text, static_cast<int>(lParam)) && shown < kMaxMessageShows)
            lumo::PostMessageW(m_dlg.GetSafeHwnd(), msg::kUpdateMessage, text | ((shown + 1) << 16), lParam);
        return true;
    }
    default:
        // Other messages are left to the caller.
        return false;
    }
}

} // namespace clavora
