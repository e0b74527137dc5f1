#pragma once

// SettingsPageModel - the settings page's rules: starting with the desktop session, the
// language (applied at once and remembered), restoring the defaults of the program and the
// keyboard, the two update buttons, and a download's progress shown on its button.
// Window thread only.
//
// Restoring the defaults runs these steps in this order once the user agreed:
//    1 ask (text 167, title 168)           6 store file deleted and created anew
//    2 exit_mode = 0 (the close button     7 the first connection's model description
//      asks again)                            read again
//    3 the desktop's language              8 the key filter armed with the defaults
//    4 the light page's first custom slot  9 the light page's default swatch
//    5 no autostart                        10 the keyboard's factory reset (task 10) under
//                                             the wait box

#include "mainwnd/SettingsPageViews.h"

#include <string>

namespace clavora {

class DataStore;

class SettingsPageModel {
public:
    SettingsPageModel(DataStore& store, ISettingsView& view, ISettingsHost& host);

    // The check box has toggled: write or remove the autostart entry. A failure is not
    // reported; the box keeps the user's choice.
    void ApplyAutostart();
    // The language list's choice becomes the current language at once.
    void ApplyLanguage();
    void RestoreDefaults();
    void SoftwareUpdate();
    void FirmwareUpdate();

    // The update service's news: a button's mark, a download's percentage and its end, a
    // message.
    void SetUpgradeStatus(UpdateKind kind, int status) { m_view.SetUpgradeStatus(kind, status); }
    void ShowDownloadProgress(UpdateKind kind, int percent);
    void EndDownloadProgress(UpdateKind kind);
    // False when the message was not seen to its end (see ISettingsHost::ShowMessage).
    bool ShowUpdateMessage(int text, int title) { return m_host.ShowMessage(text, title); }

private:
    void SwitchLanguage(int lcid);

    DataStore& m_store;
    ISettingsView& m_view;
    ISettingsHost& m_host;
};

} // namespace clavora
