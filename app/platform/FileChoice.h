#pragma once

// What a file chooser is asked and what it answers, the same for the desktop's own chooser
// (through the desktop portal) and for the program's skinned one.

#include <string>
#include <vector>

namespace clavora {

// A filter as the desktop's choosers show it: a name such as "Profile (*.xml)" and the glob
// patterns of the files it lets through.
struct FileFilter {
    std::string name;
    std::vector<std::string> patterns;
};

struct FileChooserRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string title;
    // The first filter is the one in use when the chooser opens.
    std::vector<FileFilter> filters;
    // Save: the file name offered.
    std::string suggestedName;
    // The folder to start in; empty leaves it to the chooser.
    std::string folder;
};

// The chosen file as an absolute path; empty when the user cancelled.
struct FileChoice {
    std::string path;

    bool IsChosen() const { return !path.empty(); }
};

} // namespace clavora
