/*
 * Carries out the settings page's actions only through ISettingsView and ISettingsHost, so the
 * same rules run against the real window or against recorders. Language changes go through
 * SwitchLanguage, which sets, stores and redraws in that order. RestoreDefaults chains resets of
 * the settings, store, description, key filter, light page and keyboard. The update clicks read
 * the button's mark to choose between queuing a task and showing a message.
 */
#include "mainwnd/SettingsPageModel.h"

#include "device/TaskCodes.h"
#include "platform/Autostart.h"
#include "platform/Settings.h"
#include "startup/Language.h"
#include "store/DataStore.h"
#include "update/UpdateService.h"

#include <algorithm>

namespace clavora {

namespace {

constexpr int kTextRestoreQuestion = 167;
constexpr int kTextRestoreTitle = 168;
constexpr int kTextSoftwareCurrent = 175;
constexpr int kTextFirmwareNewer = 176;
constexpr int kTextFirmwareCurrent = 177;
// "Downloading %d%%": the number where "%d" stands, "%%" a percent sign.
constexpr int kTextDownloading = 924;

// "%d" becomes the number, "%%" becomes one percent sign, and every other character is copied.
// "Downloading %d%%" with 42 gives "Downloading 42%". A lone "%" at the end is copied as it is.
std::string FormatPercent(const std::string& pattern, int percent)
{
    std::string text;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 2, "%d") == 0) {
            text += std::to_string(percent);
            ++i;
        } else if (pattern.compare(i, 2, "%%") == 0) {
            text += '%';
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

} // namespace

SettingsPageModel::SettingsPageModel(DataStore& store, ISettingsView& view, ISettingsHost& host)
    : m_store(store)
    , m_view(view)
    , m_host(host)
{
}

void SettingsPageModel::ApplyAutostart()
{
    const Autostart autostart;
    if (m_view.IsAutostartChecked())
        autostart.Enable();
    else
        autostart.Disable();
}

void SettingsPageModel::ApplyLanguage()
{
    const int lcid = m_view.GetSelectedLanguage();
    // 0 means nothing is selected. Choosing the current language again writes and redraws nothing.
    if (lcid != 0 && lcid != GetCurrentLanguage())
        SwitchLanguage(lcid);
}

void SettingsPageModel::SwitchLanguage(int lcid)
{
    // The language is set before the texts are refreshed, so the refresh reads the new language.
    SetCurrentLanguage(lcid);
    WriteLanguageSetting(lcid);
    m_host.RefreshTexts();
}

void SettingsPageModel::RestoreDefaults()
{
    if (!m_host.Ask(kTextRestoreQuestion, kTextRestoreTitle))
        return;
    WriteSetting(kSettingExitMode, "0");
    // The language a first start would choose.
    m_view.SelectLanguage(LanguageFromLocale());
    // If SelectLanguage found no entry, the old selection stays and is switched to. It is stored
    // and redrawn again even when it is already current.
    if (const int lcid = m_view.GetSelectedLanguage(); lcid != 0)
        SwitchLanguage(lcid);
    m_host.RestoreLightSlot();
    m_view.SetAutostartCheck(false);
    // With the box cleared just before, this removes the autostart entry.
    ApplyAutostart();
    // A file that cannot be deleted is opened again as it is.
    m_store.RestoreFactoryData();
    m_host.ReloadDescription();
    m_host.ArmKeyFilter();
    m_host.CheckDefaultLightSwatch();
    m_host.QueueTask(task::kFactoryReset);
    m_host.ShowWaitBox();
}

void SettingsPageModel::SoftwareUpdate()
{
    // A nonzero mark queues the update task; 0 shows the up-to-date message instead.
    if (m_view.GetUpgradeStatus(UpdateKind::Software) != 0)
        m_host.QueueTask(task::kSoftwareUpdate);
    else
        m_host.ShowMessage(kTextSoftwareCurrent, update_text::kSoftwareTitle);
}

void SettingsPageModel::FirmwareUpdate()
{
    // Also offered without a newer version, so the same firmware can be installed again.
    const bool newer = m_view.GetUpgradeStatus(UpdateKind::Firmware) != 0;
    // The question differs with the mark, but OK queues the same task either way.
    if (m_host.Ask(newer ? kTextFirmwareNewer : kTextFirmwareCurrent, update_text::kFirmwareTitle))
        m_host.QueueTask(task::kFirmwareUpdate);
}

void SettingsPageModel::ShowDownloadProgress(UpdateKind kind, int percent)
{
    // The last, shorter block can count past the end.
    m_view.SetUpdateButtonText(kind, FormatPercent(LoadLangString(kLangSection, kTextDownloading), std::clamp(percent, 0, 100)));
}

void SettingsPageModel::EndDownloadProgress(UpdateKind kind)
{
    m_view.SetUpdateButtonText(kind, {});
}

} // namespace clavora
