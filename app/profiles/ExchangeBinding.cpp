/*
 * Connects ExchangeModel to the main window. The four button handlers run the model's operations
 * and report them as handled. As the model's host, it lends the dialog's file chooser, its message
 * box, and its profile and macro lists.
 */
#include "profiles/ExchangeBinding.h"

#include "lumoui/DListBox.h"
#include "macros/MacroPageBinding.h"
#include "mainwnd/CUIMessageBox.h"
#include "mainwnd/KeyboardDlg.h"
#include "mainwnd/PageKit.h"

namespace clavora {

ExchangeBinding::ExchangeBinding(KeyboardDlg& dlg)
    : m_dlg(dlg)
    , m_model(dlg.GetStore(), *this)
{
}

lumo::LRESULT ExchangeBinding::OnImportProfile()
{
    m_model.ImportProfile();
    return 1;
}

lumo::LRESULT ExchangeBinding::OnExportProfile()
{
    m_model.ExportProfile();
    return 1;
}

lumo::LRESULT ExchangeBinding::OnImportMacro()
{
    m_model.ImportMacro();
    return 1;
}

lumo::LRESULT ExchangeBinding::OnExportMacro()
{
    m_model.ExportMacro();
    return 1;
}

// --- IExchangeHost --------------------------------------------------------------------------------

FileChoice ExchangeBinding::ChooseFile(const FileChooserRequest& request)
{
    return m_dlg.ChooseFile(request);
}

void ExchangeBinding::ShowMessage(int text, int title)
{
    // The message and title arrive as text numbers and are looked up here.
    ShowMessageBox(Text(text), m_dlg.GetSafeHwnd(), Text(title), kMessageBoxOk);
}

int ExchangeBinding::SelectedProfile() const
{
    const lumo::DListBox* list = m_dlg.keys.profileList;
    // With no selected row this returns 0, which ExchangeModel takes as no profile selected;
    // otherwise the row's item data is the profile number.
    if (!list || list->GetCurSel() < 0)
        return 0;
    return static_cast<int>(list->GetItemData(list->GetCurSel()));
}

int ExchangeBinding::SelectedMacro() const
{
    return m_dlg.GetMacroPage().Binding().Model().GetSelectedMacro();
}

void ExchangeBinding::ShowImportedProfile(int profile, const std::string& name)
{
    m_dlg.GetProfileList().ShowImported(profile, name);
}

void ExchangeBinding::ShowImportedMacro(int macro, const std::string& name, bool select)
{
    m_dlg.GetMacroPage().Binding().Model().ShowImported(macro, name, select);
}

} // namespace clavora
