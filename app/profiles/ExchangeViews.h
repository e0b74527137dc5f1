#pragma once

// What the exchange buttons' work needs from the window: a file chooser, message boxes, the
// selections of the profile and macro lists, and the two lists to show what an import stored.
// The main window binds it to its controls and pages; tests bind it to a recorder.

#include "platform/FileChoice.h"

#include <string>

namespace clavora {

class IExchangeHost {
public:
    virtual ~IExchangeHost() = default;
    // The file the user picks; not chosen when cancelled.
    virtual FileChoice ChooseFile(const FileChooserRequest& request) = 0;
    // A message box with one OK button; both are language text numbers.
    virtual void ShowMessage(int text, int title) = 0;
    // The id of the profile / macro selected in its list; 0 when none is.
    virtual int SelectedProfile() const = 0;
    virtual int SelectedMacro() const = 0;
    // A profile an import stored: listed, selected, made the current and active profile, shown
    // on the key page and handed to the key filter.
    virtual void ShowImportedProfile(int profile, const std::string& name) = 0;
    // A macro an import stored: listed on the macro page, and selected there when asked.
    virtual void ShowImportedMacro(int macro, const std::string& name, bool select) = 0;
};

} // namespace clavora
