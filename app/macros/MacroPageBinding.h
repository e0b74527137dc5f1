#pragma once

// MacroPageBinding - the macro page's work on the main window's real controls: the macro list
// (207) and its buttons, the event list (242) with its buttons and the save button, the event
// editor, the play settings, the recording buttons, the tab bar recording disables, the list's
// menu and the key filter's recording mode. The main window's macro page hands its
// notifications here.
//
// While recording, the key filter hands every key to a thread of its link; the binding posts
// each to the window (its private message 1654), where the page records it.

#include "lumoui/Types.h"
#include "macros/MacroEventEditor.h"
#include "macros/MacroPageModel.h"
#include "mainwnd/DListBoxNames.h"

namespace clavora {

class KeyboardDlg;
struct MacroPageControls;

class MacroPageBinding final : private IEventListView, private IMacroFieldsView, private IMacroPageHost {
public:
    MacroPageBinding(KeyboardDlg& dlg, MacroPageControls& controls);

    // Once the controls exist: nothing to edit, not recording.
    void Prepare();
    void Reload() { m_model.Fill(); }
    lumo::LRESULT OnMacroList(lumo::UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam);
    lumo::LRESULT OnKeyCapture(lumo::UINT code);
    // The page's buttons: the list's, the event list's, insert, save, start and stop.
    lumo::LRESULT OnClick(lumo::UINT id);
    lumo::LRESULT OnMenuCommand(lumo::LPARAM item);
    // A key the key filter recorded (the window's message 1654).
    lumo::LRESULT OnRecorderKey(lumo::WPARAM wParam, lumo::LPARAM lParam);
    // A key event of the window; true when the key capture field took it.
    bool OnWindowKey(lumo::UINT message, lumo::WPARAM wParam, lumo::LPARAM lParam);

    MacroPageModel& Model() { return m_model; }
    MacroEventEditor& Editor() { return m_editor; }

private:
    // IEventListView
    void Clear() override;
    int Count() const override;
    std::vector<EventRow> Rows() const override;
    void Insert(int index, const EventRow& row) override;
    void Remove(int index) override;
    void Swap(int a, int b) override;
    void SetDelay(int index, int delay) override;
    int Selection() const override;
    void Select(int index) override;
    // IMacroFieldsView
    int PlayCount() const override;
    void SetPlayCount(int count) override;
    int DelayType() const override;
    void SetDelayType(int type) override;
    int FixedDelay() const override;
    void SetFixedDelay(int ms) override;
    int EventKind() const override;
    void ResetEventKind() override;
    int EventAction() const override;
    int MouseButton() const override;
    std::string MouseButtonName() const override;
    int EventNumber() const override;
    void SetCapturedKeyName(const std::string& name) override;
    // IMacroPageHost
    void ShowMessage(int text, int title) override;
    void ArmKeyFilter() override;
    void RefreshKeyPage() override;
    const std::vector<std::string>& BlockedWords() const override;
    void EnableEditing(bool enable) override;
    void ShowRecording(bool recording) override;
    bool SetRecording(bool on) override;
    void ShowPasteMenu() override;

    // Enables the page's controls as the state says: recording leaves only the stop button.
    void ApplyEnabled();

    KeyboardDlg& m_dlg;
    MacroPageControls& m_c;
    DListBoxNames m_names;
    MacroPageModel m_model;
    MacroEventEditor m_editor;
    bool m_editing = false;
    bool m_recording = false;
};

} // namespace clavora
