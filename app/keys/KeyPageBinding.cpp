/*
 * Connects the keyboard dialog's key page controls to KeyPageModel. The binding serves as the
 * model's picture view, chooser view and host at once. It turns picture, chooser and menu
 * notifications into model calls, and turns the model's view calls into calls on the picture and
 * chooser controls. Every view method does nothing while its control pointer is null, so the model
 * can be driven before the controls exist.
 */
#include "keys/KeyPageBinding.h"

#include "keys/CustomKeyDlg.h"
#include "lumoui/KeyFuncControl.h"
#include "lumoui/KeyboardCtrl.h"
#include "mainwnd/CUIMessageBox.h"
#include "mainwnd/ControlIds.h"
#include "mainwnd/CursorMenu.h"
#include "mainwnd/KeyboardDlg.h"
#include "mainwnd/PageKit.h"

#include <memory>

namespace clavora {

namespace {

using lumo::LPARAM;
using lumo::LRESULT;
using lumo::UINT;
using lumo::WPARAM;

// The key menu's commands in the order shown, with their texts.
struct MenuCommand {
    int command;
    int text;
};
// Each entry pairs a model command number, handed back by the menu when picked, with the language
// text shown for it; the array order is the menu order.
constexpr MenuCommand kKeyMenu[] { { KeyPageModel::kMenuRestoreDefault, 201 }, { KeyPageModel::kMenuAssignMacro, 206 },
    { KeyPageModel::kMenuAssignShortcut, 209 }, { KeyPageModel::kMenuDisable, 202 } };

} // namespace

// The binding passes itself three times, as picture view, chooser view and host, so every call the
// model makes comes back to this object and through it to m_dlg.
KeyPageBinding::KeyPageBinding(KeyboardDlg& dlg, KeyPageControls& controls)
    : m_dlg(dlg)
    , m_c(controls)
    , m_model(dlg.GetStore(), *this, *this, *this)
{
}

void KeyPageBinding::Reload()
{
    // The tips are what shows a key's function.
    if (m_c.picture)
        m_c.picture->EnableKBTips(true);
    // Refresh clears the selection and chooser tick, then marks and tips every stored assignment
    // of the current profile.
    m_model.Refresh();
}

LRESULT KeyPageBinding::OnPicture(UINT code, WPARAM, LPARAM lParam)
{
    // The picture reports the key's value in lParam; a value below 1 means the click hit no key.
    const int key = static_cast<int>(lParam);
    if (code == lumo::NOTIFY_CLICK) {
        m_model.SelectKey(key);
        return 1;
    }
    if (code == lumo::NOTIFY_RCLICK) {
        // A right click selects as a click does, then opens the menu over any key; after the
        // Fn key's message the menu acts on the key selected before it.
        if (key < 1)
            return 1;
        m_model.SelectKey(key);
        ShowKeyMenu();
        return 1;
    }
    // Any other notification code is reported as not handled.
    return 0;
}

LRESULT KeyPageBinding::OnChooser(UINT code, WPARAM, LPARAM)
{
    // Only a press on the chooser assigns; without the control there is nothing to read.
    if (code != lumo::NOTIFY_PRESS || !m_c.chooser)
        return 0;
    int reserved = 0;
    ChooserItem item;
    // The first value GetCurItemData writes is not used; the rest fill the item the model stores.
    // A failed read leaves the selected key unchanged.
    if (!m_c.chooser->GetCurItemData(reserved, item.code, item.value2, item.value3, item.label))
        return 0;
    m_model.Choose(item);
    return 1;
}

LRESULT KeyPageBinding::OnMenuCommand(LPARAM item)
{
    // Returns 1 only for the four key menu commands the model knows, so other command values stay
    // unhandled.
    return m_model.OnMenuCommand(static_cast<int>(item)) ? 1 : 0;
}

void KeyPageBinding::ShowKeyMenu()
{
    std::vector<MenuEntry> entries;
    // Entries follow kKeyMenu's order, each carrying its command number as the value the menu
    // reports back.
    for (const MenuCommand& entry : kKeyMenu)
        entries.push_back({ Text(entry.text), static_cast<UINT>(entry.command) });
    // The chosen command comes back to the main window as its key menu message.
    ShowCursorMenu(m_dlg.GetSafeHwnd(), msg::kKeyPageMenu, entries);
}

// --- IKeyPictureView ------------------------------------------------------------------------------

void KeyPageBinding::SetKeyMark(int key, bool marked)
{
    if (m_c.picture)
        m_c.picture->SetKeyCheck(static_cast<lumo::DWORD>(key), marked);
}

void KeyPageBinding::SetKeyTip(int key, const std::string& label, const std::string& text)
{
    if (m_c.picture)
        m_c.picture->SetTipKey(static_cast<lumo::DWORD>(key), label, text);
}

void KeyPageBinding::ClearSelection()
{
    // -1 selects no key on the picture.
    if (m_c.picture)
        m_c.picture->SetSelectItem(-1);
}

void KeyPageBinding::ClearMarksAndTips()
{
    if (!m_c.picture)
        return;
    m_c.picture->ResetAllItemCheck();
    m_c.picture->ResetTipKey();
}

void KeyPageBinding::Redraw()
{
    if (m_c.picture)
        m_c.picture->UpdateControl(true);
}

// --- IKeyChooserView ------------------------------------------------------------------------------

void KeyPageBinding::CheckItem(int code, int value2, int value3)
{
    // The model passes 0, 0, 0 when no item should be ticked.
    if (m_c.chooser)
        m_c.chooser->SetItemCheckByItemData(code, value2, value3);
}

// --- IKeyPageHost ---------------------------------------------------------------------------------

int KeyPageBinding::CurrentProfile() const
{
    return m_dlg.GetCurrentProfile();
}

void KeyPageBinding::ShowMessage(int text, int title)
{
    ShowMessageBox(Text(text), m_dlg.GetSafeHwnd(), Text(title), kMessageBoxOk);
}

void KeyPageBinding::ArmKeyFilter()
{
    m_dlg.ArmKeyFilter();
}

bool KeyPageBinding::RunCustomKeyDialog(int mode, int profile, int key)
{
    // The dialog takes key, profile and mode in that order, the reverse of this method's
    // parameters; the model reloads the page only when Run returns true.
    CustomKeyDlg dialog(m_dlg.GetStore(), key, profile, mode);
    return dialog.Run(m_dlg.GetSafeHwnd());
}

} // namespace clavora
