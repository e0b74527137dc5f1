#pragma once

// SettingsPageBinding - the settings page's rules (SettingsPageModel) on the main window's
// real controls (247, 246, 250, 251), its message boxes, wait box and pages. The settings
// page hands its clicks and the update service's news here.

#include "mainwnd/SettingsPageModel.h"

namespace clavora {

class KeyboardDlg;
struct SettingsControls;

class SettingsPageBinding final : private ISettingsView, private ISettingsHost {
public:
    SettingsPageBinding(KeyboardDlg& dlg, SettingsControls& controls);

    SettingsPageModel& Model() { return m_model; }

private:
    // ISettingsView
    bool IsAutostartChecked() override;
    void SetAutostartCheck(bool checked) override;
    bool SelectLanguage(int lcid) override;
    int GetSelectedLanguage() override;
    int GetUpgradeStatus(UpdateKind kind) override;
    void SetUpgradeStatus(UpdateKind kind, int status) override;
    void SetUpdateButtonText(UpdateKind kind, const std::string& text) override;
    // ISettingsHost
    bool Ask(int text, int title) override;
    bool ShowMessage(int text, int title) override;
    void QueueTask(int code) override;
    void ShowWaitBox() override;
    void RefreshTexts() override;
    void ReloadDescription() override;
    void ArmKeyFilter() override;
    void RestoreLightSlot() override;
    void CheckDefaultLightSwatch() override;

    KeyboardDlg& m_dlg;
    SettingsControls& m_c;
    SettingsPageModel m_model;
};

} // namespace clavora
