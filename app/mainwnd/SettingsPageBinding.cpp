/*
 * Adapts SettingsPageModel to the main window. The binding is both the model's view and its host.
 * As the view it reads and sets the check box, language list and update buttons; as the host it
 * forwards message boxes, tasks and page resets to KeyboardDlg. A missing control reads as
 * unchecked, no language (0) or no update (0), and anything written to it is dropped.
 */
#include "mainwnd/SettingsPageBinding.h"

#include "lumoui/CCheckButton.h"
#include "lumoui/MComboBox.h"
#include "lumoui/UpgradeButton.h"
#include "mainwnd/CUIMessageBox.h"
#include "mainwnd/KeyboardDlg.h"
#include "mainwnd/PageKit.h"
#include "update/UpdateService.h"

namespace clavora {

SettingsPageBinding::SettingsPageBinding(KeyboardDlg& dlg, SettingsControls& controls)
    : m_dlg(dlg)
    , m_c(controls)
    , m_model(dlg.GetStore(), *this, *this)
{
}

// --- ISettingsView ------------------------------------------------------------------------------

bool SettingsPageBinding::IsAutostartChecked()
{
    return m_c.autostart && m_c.autostart->GetCheck();
}

void SettingsPageBinding::SetAutostartCheck(bool checked)
{
    if (m_c.autostart)
        m_c.autostart->SetCheck(checked);
}

bool SettingsPageBinding::SelectLanguage(int lcid)
{
    // False without a list; otherwise whatever SelectData answers.
    return m_c.languages && m_c.languages->SelectData(lcid);
}

int SettingsPageBinding::GetSelectedLanguage()
{
    return m_c.languages ? static_cast<int>(m_c.languages->GetCurData()) : 0;
}

int SettingsPageBinding::GetUpgradeStatus(UpdateKind kind)
{
    lumo::UpgradeButton* button = kind == UpdateKind::Software ? m_c.softwareUpdate : m_c.firmwareUpdate;
    return button ? button->GetUpgradeStatus() : 0;
}

void SettingsPageBinding::SetUpgradeStatus(UpdateKind kind, int status)
{
    if (lumo::UpgradeButton* button = kind == UpdateKind::Software ? m_c.softwareUpdate : m_c.firmwareUpdate)
        button->SetUpgradeStatus(status);
}

void SettingsPageBinding::SetUpdateButtonText(UpdateKind kind, const std::string& text)
{
    const bool software = kind == UpdateKind::Software;
    const int title = software ? update_text::kSoftwareTitle : update_text::kFirmwareTitle;
    // An empty text puts back the kind's default title, which is what EndDownloadProgress relies
    // on.
    SetTitle(software ? m_c.softwareUpdate : m_c.firmwareUpdate, text.empty() ? Text(title) : text);
}

// --- ISettingsHost ------------------------------------------------------------------------------

bool SettingsPageBinding::Ask(int text, int title)
{
    // Only OK counts as agreement; a box ended any other way gives false.
    return ShowMessageBox(Text(text), m_dlg.GetSafeHwnd(), Text(title), kMessageBoxOkCancel) == kMessageBoxResultOk;
}

bool SettingsPageBinding::ShowMessage(int text, int title)
{
    // True only for OK. The model's ShowUpdateMessage passes a false on, and the settings page
    // then reposts the message.
    return ShowMessageBox(Text(text), m_dlg.GetSafeHwnd(), Text(title), kMessageBoxOk) == kMessageBoxResultOk;
}

void SettingsPageBinding::QueueTask(int code)
{
    m_dlg.QueueTask(code);
}

void SettingsPageBinding::ShowWaitBox()
{
    m_dlg.ShowWaitBox();
}

void SettingsPageBinding::RefreshTexts()
{
    m_dlg.RefreshTexts();
}

void SettingsPageBinding::ReloadDescription()
{
    DeviceDescription& description = m_dlg.GetDescription();
    // With no modes nothing is read; otherwise the first mode's device type picks the description.
    if (!description.GetModeList().empty())
        description.LoadDeviceDescription(description.GetModeList().front().device_type);
}

void SettingsPageBinding::ArmKeyFilter()
{
    m_dlg.ArmKeyFilter();
}

void SettingsPageBinding::RestoreLightSlot()
{
    m_dlg.GetLightPage().RestoreCustomSlot();
}

void SettingsPageBinding::CheckDefaultLightSwatch()
{
    m_dlg.GetLightPage().RestoreDefaultSwatch();
}

} // namespace clavora
