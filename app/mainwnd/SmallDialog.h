#pragma once

// SmallDialog - the frame of the program's small modal dialogs (CustomKeyDlg, FileChooserDlg):
// the prompt background, a bold title and a close button, the window centred on its owner.
// The close button and Escape cancel the dialog.
//
// Controls: 30 background, 31 title, 32 close; a dialog's own controls start at 33.

#include "lumoui/MDialog.h"

#include <string>

namespace clavora {

class SmallDialog : public lumo::MDialog {
public:
    static constexpr lumo::UINT kBackgroundId = 30;
    static constexpr lumo::UINT kTitleId = 31;
    static constexpr lumo::UINT kCloseId = 32;

    lumo::LRESULT OnMessage(
        lumo::UINT controlID, lumo::UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam) override;
    lumo::LRESULT OnWindowMessage(lumo::UINT msg, lumo::WPARAM wParam, lumo::LPARAM lParam) override;

protected:
    static constexpr lumo::ARGB kGrey = 0xFFC8C8C8;
    static constexpr lumo::ARGB kFrameColour = 0xFF555028;

    // Creates the window (`width` x `height`) centred on `owner` and runs it; true when it
    // ended with OK, false when it was cancelled or could not be created.
    bool RunModal(lumo::HWND owner, const char* windowTitle, int width, int height);
    // The background over the whole client, the title and the close button.
    void BuildFrame(lumo::CRect client, const std::string& title);
};

} // namespace clavora
