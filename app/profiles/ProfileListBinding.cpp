/*
 * Connects ProfileListModel to the main window's controls. List notifications and button commands
 * are passed to the model, and the model calls back through the private IProfileHost methods,
 * which forward to KeyboardDlg and its key page. The members are initialised in declaration order,
 * so each one is built from those before it: the names adapter, then the model, then the follower.
 * Paths that change the selection end in ShowApplication, so the field under the list shows that
 * profile's application.
 */
#include "profiles/ProfileListBinding.h"

#include "device/TaskCodes.h"
#include "lumoui/KeyboardCtrl.h"
#include "mainwnd/CUIMessageBox.h"
#include "mainwnd/KeyboardDlg.h"
#include "mainwnd/PageKit.h"

namespace clavora {

using lumo::LPARAM;
using lumo::LRESULT;
using lumo::UINT;
using lumo::WPARAM;

ProfileListBinding::ProfileListBinding(KeyboardDlg& dlg, KeyPageControls& controls)
    : m_dlg(dlg)
    , m_c(controls)
    , m_names(controls.profileList)
    , m_model(dlg.GetStore(), m_names, *this)
    , m_follower(dlg.GetStore(), m_model)
    , m_field([this](const std::string& app) { OnApplicationChosen(app); })
{
}

void ProfileListBinding::Reload()
{
    m_model.Load();
    // The list shows the user's choice; the window in front may call for another profile.
    m_follower.Apply();
    ShowApplication();
}

// Returns 1 for the two notifications it handles and 0 for the rest. An edit end carries the
// edited row in lParam.
LRESULT ProfileListBinding::OnList(UINT code, WPARAM, LPARAM lParam)
{
    switch (code) {
    case lumo::NOTIFY_CLICK:
        m_model.Switch();
        ShowApplication();
        return 1;
    case lumo::NOTIFY_EDITEND:
        m_model.EndRename(static_cast<int>(lParam));
        return 1;
    default:
        return 0;
    }
}

LRESULT ProfileListBinding::OnAdd()
{
    m_model.Add();
    return 1;
}

LRESULT ProfileListBinding::OnDelete()
{
    m_model.Delete();
    return 1;
}

LRESULT ProfileListBinding::OnRename()
{
    m_model.Rename();
    return 1;
}

void ProfileListBinding::OnApplicationChosen(const std::string& app)
{
    m_follower.Tie(m_model.SelectedProfile(), app);
    ShowApplication();
}

void ProfileListBinding::ShowApplication()
{
    const int profile = m_model.SelectedProfile();
    // With no row selected, SelectedProfile gives 0, so the follower is not asked and the field
    // gets an empty text with false.
    m_field.Show(profile > 0 ? m_follower.TiedApplication(profile) : std::string(), profile > 0);
}

// --- IProfileHost ---------------------------------------------------------------------------------

int ProfileListBinding::CurrentProfile() const
{
    return m_dlg.GetCurrentProfile();
}

void ProfileListBinding::SetCurrentProfile(int profile)
{
    m_dlg.SetCurrentProfile(profile);
}

void ProfileListBinding::LoadKeyPage()
{
    // The model's ShowCurrent calls this after Add, Delete, ShowImported and ShowProfile, so
    // refreshing the field here keeps it in step after those changes too.
    m_dlg.GetKeyPage().Reload();
    ShowApplication();
}

void ProfileListBinding::ArmKeyFilter()
{
    m_dlg.ArmKeyFilter();
}

void ProfileListBinding::EnableKeyPicture(bool enable)
{
    Enable(m_c.picture, enable);
}

void ProfileListBinding::ShowMessage(int text, int title)
{
    ShowMessageBox(Text(text), m_dlg.GetSafeHwnd(), Text(title), kMessageBoxOk);
}

bool ProfileListBinding::Confirm(int text, int title)
{
    return ShowMessageBox(Text(text), m_dlg.GetSafeHwnd(), Text(title), kMessageBoxOkCancel) == kMessageBoxResultOk;
}

void ProfileListBinding::WriteKeysToKeyboard()
{
    m_dlg.QueueTask(task::kWriteKeys);
    // The worker closes the box after the write; without a keyboard it drops the write and
    // nothing would close it.
    if (m_dlg.IsInterfaceFound())
        m_dlg.ShowWaitBox();
}

const std::vector<std::string>& ProfileListBinding::BlockedWords() const
{
    return m_dlg.GetBlockedWords();
}

} // namespace clavora
