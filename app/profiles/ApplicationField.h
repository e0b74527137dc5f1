#pragma once

// ApplicationField - under the profile list, the application the selected profile follows: a
// label, an edit that takes a typed name (Enter or leaving it ties the profile, an empty text
// unties it) and whose arrow opens a list of the applications that have windows now (window
// class, with the title of one of its windows), and a note: what a tie does, or that this
// desktop does not say which window is in front. Window thread only.

#include "lumoui/MObject.h"
#include "lumoui/Types.h"
#include "platform/ActiveWindowSource.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumo {
class CComboBoxWnd;
class MEdit;
class MPanel;
class MText;
} // namespace lumo

namespace clavora {

class ApplicationField final : public lumo::MObject {
public:
    // Called with the text the user typed or picked.
    using Chosen = std::function<void(const std::string&)>;

    explicit ApplicationField(Chosen chosen);
    ~ApplicationField() override;
    ApplicationField(const ApplicationField&) = delete;
    ApplicationField& operator=(const ApplicationField&) = delete;

    void Build(lumo::MPanel* page);
    // Takes the bottom of `area` and returns what is left above it.
    lumo::CRect Layout(const lumo::CRect& area);
    void RefreshTexts();

    // Where the applications with windows come from; null when this desktop does not say
    // which window is in front, which the note then tells.
    void SetSource(ActiveWindowSource* source);
    // Shows a profile's application; disabled while no profile is selected.
    void Show(const std::string& app, bool enabled);

    // The edit's notifications.
    lumo::LRESULT OnEdit(lumo::UINT code);
    // MObject: the list's choice.
    lumo::LRESULT OnBaseMessage(lumo::UINT controlID, lumo::UINT code, lumo::WPARAM wParam,
        lumo::LPARAM lParam) override;

private:
    void OpenList();
    void CloseList();
    std::string NoteText() const;

    Chosen m_chosen;
    lumo::MText* m_label = nullptr;
    lumo::MEdit* m_edit = nullptr;
    lumo::MText* m_note = nullptr;
    ActiveWindowSource* m_source = nullptr;
    std::vector<AppWindow> m_listed;
    std::unique_ptr<lumo::CComboBoxWnd> m_list;
    bool m_listOpen = false;
};

} // namespace clavora
