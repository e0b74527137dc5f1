#pragma once

// ExchangeBinding - the exchange buttons' work on the main window: the profile list's import
// (63) and export (64) buttons and the macro page's import (220) and export (221) buttons, the
// file chooser over the main window, and the profile and macro lists that show what an import
// stored.

#include "lumoui/Types.h"
#include "profiles/ExchangeModel.h"

namespace clavora {

class KeyboardDlg;

class ExchangeBinding final : private IExchangeHost {
public:
    explicit ExchangeBinding(KeyboardDlg& dlg);

    lumo::LRESULT OnImportProfile();
    lumo::LRESULT OnExportProfile();
    lumo::LRESULT OnImportMacro();
    lumo::LRESULT OnExportMacro();

private:
    // IExchangeHost
    FileChoice ChooseFile(const FileChooserRequest& request) override;
    void ShowMessage(int text, int title) override;
    int SelectedProfile() const override;
    int SelectedMacro() const override;
    void ShowImportedProfile(int profile, const std::string& name) override;
    void ShowImportedMacro(int macro, const std::string& name, bool select) override;

    KeyboardDlg& m_dlg;
    ExchangeModel m_model;
};

} // namespace clavora
