#pragma once

// SettingsPage - start with the system, restore defaults, the software and firmware update
// buttons, and the language list under its label; plus a language button and a keyboard
// picture, which get no place on the page. The page's rules are SettingsPageBinding's; the
// update service that runs the update tasks on the device worker belongs to the page too.
//
//   Build, Layout, RefreshTexts  the page itself
//   On...                        the clicks the main window routes here
//   StartUpdateService           made when the worker starts; its news comes back through
//                                OnUpdateMessage on the window thread

#include "lumoui/Types.h"

#include <memory>

namespace lumo {
class MTabLayout;
} // namespace lumo

namespace clavora {

class IHttpClient;
class KeyboardDlg;
class KeyboardFirmware;
class MainWindowServices;
class SettingsPageBinding;
class UpdateService;
class UpdateTaskHooks;
class UpdateWindowLink;
struct SettingsControls;

class SettingsPage {
public:
    SettingsPage(KeyboardDlg& dlg, SettingsControls& controls);
    ~SettingsPage();

    void Build(lumo::MTabLayout* page);
    void Layout(const lumo::CRect& client);
    void RefreshTexts();

    void ShowRestoreButton(bool visible);
    // Shown for a model whose description names its firmware; the update service learns the
    // model's firmware addresses here too.
    void ShowFirmwareButton(bool visible);

    // --- Clicks ------------------------------------------------------------------------------
    lumo::LRESULT OnAutostart();
    lumo::LRESULT OnLanguage();
    lumo::LRESULT OnRestoreDefaults();
    lumo::LRESULT OnSoftwareUpdate();
    lumo::LRESULT OnFirmwareUpdate();

    // --- Update service ------------------------------------------------------------------------
    // The update tasks for the worker; null when the program looks for no updates.
    UpdateTaskHooks* StartUpdateService(MainWindowServices& services);
    // Ends a transfer in progress after its current block (before the worker is stopped).
    void StopUpdates();
    // The update service's posted news; false for any other message.
    bool OnUpdateMessage(lumo::UINT msg, lumo::WPARAM wParam, lumo::LPARAM lParam);

private:
    void TellUpdateSources();

    KeyboardDlg& m_dlg;
    SettingsControls& m_c;
    std::unique_ptr<SettingsPageBinding> m_binding;

    std::unique_ptr<IHttpClient> m_http;
    std::unique_ptr<KeyboardFirmware> m_firmware;
    std::unique_ptr<UpdateWindowLink> m_updateLink;
    std::unique_ptr<UpdateService> m_updates;
};

} // namespace clavora
