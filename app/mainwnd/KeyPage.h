#pragma once

// KeyPage - the key page: the profile toolbar and list on the left, the keyboard picture and
// the key chooser on the right. The profile controls' notifications go to ProfileList; the
// picture's, the chooser's and the key menu's come here and go on to KeyPageBinding (keys/).

#include "lumoui/Types.h"

#include <memory>
#include <string>

namespace lumo {
class MPanel;
class MTabLayout;
} // namespace lumo

namespace clavora {

class ActiveWindowSource;
struct AppWindow;
class KeyboardDlg;
class KeyPageBinding;
class ProfileListBinding;
struct KeyPageControls;

class KeyPage {
public:
    KeyPage(KeyboardDlg& dlg, KeyPageControls& controls);
    ~KeyPage();

    void Build(lumo::MTabLayout* page);
    void Layout(const lumo::CRect& client);
    void RefreshTexts();

    // The keyboard picture's place as the device description gives it.
    void SetPictureRect(const lumo::CRect& rect) { m_pictureRect = rect; }

    // --- Feature entry points ----------------------------------------------------------------
    // The current profile's assignments on the picture.
    void Reload();
    lumo::LRESULT OnPicture(lumo::UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam);
    lumo::LRESULT OnChooser(lumo::UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam);
    lumo::LRESULT OnMenuCommand(lumo::LPARAM item);

private:
    void SetChooserDescriptions();

    KeyboardDlg& m_dlg;
    KeyPageControls& m_c;
    lumo::CRect m_pictureRect;
    std::unique_ptr<KeyPageBinding> m_binding;
};

// ProfileList - the profile buttons and list of the key page: add, delete, rename (profiles),
// import, export (exchange files), the list's own events and the application field under the
// list. Profile management is done by ProfileListBinding, import and export by the window's
// ExchangeBinding (both profiles/).
class ProfileList {
public:
    ProfileList(KeyboardDlg& dlg, KeyPageControls& controls);
    ~ProfileList();

    // Fills the list from the store and makes a profile current.
    void Reload();
    lumo::LRESULT OnList(lumo::UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam);
    lumo::LRESULT OnAdd();
    lumo::LRESULT OnDelete();
    lumo::LRESULT OnRename();
    lumo::LRESULT OnImport();
    lumo::LRESULT OnExport();
    // A profile an import stored: listed, selected, made current and active.
    void ShowImported(int profile, const std::string& name);

    // The application field under the list: built with the key page, laid out at the bottom
    // of the list's area (the rest is returned for the list).
    void BuildApplicationField(lumo::MPanel* page);
    lumo::CRect LayoutApplicationField(const lumo::CRect& area);
    void RefreshTexts();
    // Null when this desktop does not say which window is in front.
    void SetWindowSource(ActiveWindowSource* source);
    lumo::LRESULT OnApplicationField(lumo::UINT code);
    void OnActiveWindow(const AppWindow& window);

private:
    KeyboardDlg& m_dlg;
    KeyPageControls& m_c;
    std::unique_ptr<ProfileListBinding> m_binding;
};

} // namespace clavora
