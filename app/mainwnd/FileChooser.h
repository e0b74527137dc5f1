#pragma once

// FileChooser - asks the user for a file to open or to save to: with the desktop's own chooser
// when a file chooser portal answers on the session bus, otherwise with the program's
// (FileChooserDlg). Either way the owner is disabled until the answer is there, the window
// thread goes on handling the program's windows, and the caller gets the same FileChoice.
//
// It remembers the folder of the last file chosen and starts the next chooser there, unless the
// request names a folder. Window thread only.

#include "lumoui/Types.h"
#include "platform/FileChoice.h"

#include <string>

namespace clavora {

class FileChooser {
public:
    // busAddress empty: the user's session bus. Tests pass one where no portal is.
    explicit FileChooser(std::string busAddress = {});

    FileChoice Choose(lumo::HWND owner, FileChooserRequest request);
    const std::string& GetLastFolder() const { return m_lastFolder; }

private:
    // The portal's chooser; false when there is no portal, so nothing was shown.
    bool ChooseWithPortal(lumo::HWND owner, const FileChooserRequest& request, FileChoice& choice);

    const std::string m_busAddress;
    std::string m_lastFolder;
};

} // namespace clavora
