#pragma once

// FileChooserModel - what the program's own file chooser does, without its window: the rows of
// a folder (the parent folder "..", then the folders, then the files the filter lets through,
// each group sorted by name, hidden entries left out), moving between folders, and what OK
// does with the name in the name field.
//
// A name is taken as it is typed: relative to the shown folder, or an absolute path. A name that
// is a folder opens it. Saving adds the filter's extension to a name that does not match the
// filter, needs an existing folder to write in, and asks before replacing a file; opening needs
// an existing regular file. A folder with a great many entries shows its first kMaxEntries.

#include "platform/FileChoice.h"

#include <cstddef>
#include <string>
#include <vector>

namespace clavora {

class FileChooserModel {
public:
    static constexpr std::size_t kMaxEntries = 5000;
    static constexpr const char* kParentName = "..";

    struct Entry {
        std::string name;
        bool folder = false;

        bool operator==(const Entry&) const = default;
    };

    // What OK did with the name.
    enum class Verdict {
        Chosen, // the path is the answer
        ConfirmReplace, // the path is the answer once the user agrees to replace the file
        OpenedFolder, // the name was a folder, which is shown now
        Refused, // nothing to take: the chooser stays as it is
    };

    explicit FileChooserModel(FileChooserRequest request);

    const FileChooserRequest& Request() const { return m_request; }
    bool IsSave() const { return m_request.kind == FileChooserRequest::Kind::Save; }

    // Shows a folder; false, with nothing changed, when it cannot be read.
    bool OpenFolder(const std::string& folder);
    // The folder above the shown one; false at the top.
    bool OpenParent();
    const std::string& Folder() const { return m_folder; }
    const std::vector<Entry>& Entries() const { return m_entries; }
    // How a row is shown: folders end in '/'.
    static std::string RowText(const Entry& entry);

    // OK with this name; `path` receives the answer for Chosen and ConfirmReplace.
    Verdict Accept(const std::string& name, std::string& path);
    // A row opened (double click, Enter): a folder is shown, a file is taken as Accept takes its
    // name.
    Verdict Activate(std::size_t row, std::string& path);

    // Whether a file name passes the filter (glob patterns, letter case ignored).
    static bool Matches(const std::string& name, const FileFilter& filter);

private:
    std::string ResolvedPath(const std::string& name) const;

    FileChooserRequest m_request;
    std::string m_folder;
    std::vector<Entry> m_entries;
};

} // namespace clavora
