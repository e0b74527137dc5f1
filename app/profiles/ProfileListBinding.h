#pragma once

// ProfileListBinding - the profile list's work on the main window's real controls: the list
// (66), its add, delete and rename buttons, the keyboard picture it enables, the message boxes
// and the keyboard write that follows a deletion; and the application each profile follows,
// with its field under the list.

#include "lumoui/Types.h"
#include "mainwnd/DListBoxNames.h"
#include "profiles/ApplicationField.h"
#include "profiles/ApplicationFollower.h"
#include "profiles/ProfileListModel.h"

namespace clavora {

class KeyboardDlg;
struct KeyPageControls;

class ProfileListBinding final : private IProfileHost {
public:
    ProfileListBinding(KeyboardDlg& dlg, KeyPageControls& controls);

    void Reload();
    void ShowImported(int profile, const std::string& name) { m_model.ShowImported(profile, name); }
    lumo::LRESULT OnList(lumo::UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam);
    lumo::LRESULT OnAdd();
    lumo::LRESULT OnDelete();
    lumo::LRESULT OnRename();

    // The application field: built on the key page, laid out under the list (the rest of
    // `area` is returned), told where the desktop's windows come from (null: nowhere).
    void BuildApplicationField(lumo::MPanel* page) { m_field.Build(page); }
    lumo::CRect LayoutApplicationField(const lumo::CRect& area) { return m_field.Layout(area); }
    void RefreshTexts() { m_field.RefreshTexts(); }
    void SetWindowSource(ActiveWindowSource* source) { m_field.SetSource(source); }
    lumo::LRESULT OnApplicationField(lumo::UINT code) { return m_field.OnEdit(code); }
    void OnActiveWindow(const AppWindow& window) { m_follower.OnActiveWindow(window); }

private:
    void OnApplicationChosen(const std::string& app);
    // The field shows the selected profile's application.
    void ShowApplication();

    // IProfileHost
    int CurrentProfile() const override;
    void SetCurrentProfile(int profile) override;
    void LoadKeyPage() override;
    void ArmKeyFilter() override;
    void EnableKeyPicture(bool enable) override;
    void ShowMessage(int text, int title) override;
    bool Confirm(int text, int title) override;
    void WriteKeysToKeyboard() override;
    const std::vector<std::string>& BlockedWords() const override;

    KeyboardDlg& m_dlg;
    KeyPageControls& m_c;
    DListBoxNames m_names;
    ProfileListModel m_model;
    ApplicationFollower m_follower;
    ApplicationField m_field;
};

} // namespace clavora
