#pragma once

// MacroPage - the macro page: the macro list with its buttons on the left; the event list with
// its buttons and the save button in the middle; on the right the event editor (event kind,
// key capture, mouse button, number, insert), the play settings (play count, delay mode, fixed
// delay) and the recording buttons.
//
// The notifications the main window routes here go on to MacroPageBinding (macros/), which
// does the macro editor's and recording's work; import and export go to the window's
// ExchangeBinding (profiles/).

#include "lumoui/Types.h"

#include <memory>

namespace lumo {
class MTabLayout;
} // namespace lumo

namespace clavora {

class KeyboardDlg;
class MacroPageBinding;
struct MacroPageControls;

class MacroPage {
public:
    MacroPage(KeyboardDlg& dlg, MacroPageControls& controls);
    ~MacroPage();

    void Build(lumo::MTabLayout* page);
    void Layout(const lumo::CRect& client);
    void RefreshTexts();

    // --- Feature entry points ----------------------------------------------------------------
    // Fills the macro list from the store.
    void Reload();
    lumo::LRESULT OnMacroList(lumo::UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam);
    lumo::LRESULT OnKeyCapture(lumo::UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam);
    // The play count's or the fixed delay's edit ended.
    lumo::LRESULT OnPlayCountEditEnd();
    // The event list's delay edit ended (the routing checks there is a selection first).
    lumo::LRESULT OnEventListEditEnd();
    bool HasEventSelection() const;
    lumo::LRESULT OnEventKind(lumo::UINT id);
    lumo::LRESULT OnListButton(lumo::UINT id); // 217 new ... 222 rename
    lumo::LRESULT OnInsert();
    lumo::LRESULT OnRecordStart();
    lumo::LRESULT OnRecordStop();
    lumo::LRESULT OnEventButton(lumo::UINT id); // 235 up, 236 down, 237 delete
    lumo::LRESULT OnSave();
    lumo::LRESULT OnMenuCommand(lumo::LPARAM item);
    lumo::LRESULT OnRecorderKey(lumo::WPARAM wParam, lumo::LPARAM lParam);
    // A key event of the window (WM_KEYDOWN ... WM_CHAR); true when the key capture field took it.
    bool OnWindowKey(lumo::UINT message, lumo::WPARAM wParam, lumo::LPARAM lParam);
    // The page goes out of sight (another page, the window hidden, the program ending): a
    // recording ends and is saved, so no keyboard stays taken without a stop button to press.
    void EndRecording();
    bool IsRecording() const;

    // 225 and 226 disable the fixed-delay field, 227 enables it; the choice is saved.
    lumo::LRESULT OnDelayKind(lumo::UINT id);

    MacroPageBinding& Binding() { return *m_binding; }

private:
    void BuildList(lumo::MTabLayout* page);
    void BuildEventEditor(lumo::MTabLayout* page);
    void BuildPlaySettings(lumo::MTabLayout* page);
    void BuildEventList(lumo::MTabLayout* page);
    void FillLists();

    KeyboardDlg& m_dlg;
    MacroPageControls& m_c;
    std::unique_ptr<MacroPageBinding> m_binding;
};

} // namespace clavora
