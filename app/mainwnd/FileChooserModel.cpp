/*
 * Lists a folder for the program's file chooser and decides what a typed or chosen name leads to.
 * OpenFolder canonicalises the path, reads it, keeps visible UTF-8 folders and the regular files
 * that pass the first filter, and sorts both groups. Only after that does it replace m_folder and
 * m_entries, so a failure leaves the previous listing. Accept resolves a name against m_folder or
 * HOME, opens it when it is a folder, and otherwise checks it for opening or saving. Activate
 * sends a row to OpenParent, OpenFolder or Accept.
 */
#include "mainwnd/FileChooserModel.h"

#include <glib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>

namespace clavora {

namespace fs = std::filesystem;

namespace {

enum class Kind { Missing, Folder, File, Other };

Kind KindOf(const std::string& path)
{
    struct stat st { };
    // stat follows symbolic links, so a link to a folder counts as Folder; any stat failure is
    // Missing.
    if (stat(path.c_str(), &st) != 0)
        return Kind::Missing;
    if (S_ISDIR(st.st_mode))
        return Kind::Folder;
    return S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
}

std::string Trimmed(const std::string& text)
{
    // Only spaces and tabs are trimmed: "  a b \t" becomes "a b", and a name made only of blanks
    // becomes empty.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool NameBefore(const FileChooserModel::Entry& a, const FileChooserModel::Entry& b)
{
    const int folded = strcasecmp(a.name.c_str(), b.name.c_str());
    // Case-folded order first, with byte order breaking ties, which gives "A", "a", "B".
    return folded != 0 ? folded < 0 : a.name < b.name;
}

// The extension of a pattern such as "*.xml" (".xml"); empty for any other pattern.
std::string PatternExtension(const std::string& pattern)
{
    // "*.xml" gives ".xml"; "*" is too short, "data*" lacks the "*." start and "*.x?l" has a
    // wildcard, so all three give empty.
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0
        || pattern.find_first_of("*?[", 2) != std::string::npos)
        return {};
    return pattern.substr(1);
}

} // namespace

FileChooserModel::FileChooserModel(FileChooserRequest request)
    : m_request(std::move(request))
{
}

bool FileChooserModel::OpenFolder(const std::string& folder)
{
    std::error_code ec;
    const fs::path canonical = fs::canonical(folder, ec);
    // canonical fails for a missing path, and this also refuses anything that is not a folder.
    if (ec || !fs::is_directory(canonical, ec))
        return false;
    fs::directory_iterator it(canonical, fs::directory_options::skip_permission_denied, ec);
    if (ec)
        return false;

    std::vector<Entry> folders;
    std::vector<Entry> files;
    const FileFilter* filter = m_request.filters.empty() ? nullptr : &m_request.filters.front();
    // Stops once kMaxEntries entries are kept, folders and files counted together. An error while
    // moving to the next entry ends the listing with what was read so far.
    for (; it != fs::directory_iterator() && folders.size() + files.size() < kMaxEntries; it.increment(ec)) {
        if (ec)
            break;
        std::string name = it->path().filename().string();
        // Hidden entries stay hidden, and a name that is not text could not be typed back.
        if (name.empty() || name[0] == '.'
            || !g_utf8_validate(name.c_str(), static_cast<gssize>(name.size()), nullptr))
            continue;
        std::error_code kindError;
        // An entry whose kind cannot be read is skipped, since both tests then return false.
        if (it->is_directory(kindError))
            folders.push_back({ std::move(name), true });
        else if (it->is_regular_file(kindError) && (!filter || Matches(name, *filter)))
            files.push_back({ std::move(name), false });
    }
    std::sort(folders.begin(), folders.end(), NameBefore);
    std::sort(files.begin(), files.end(), NameBefore);

    m_folder = canonical.string();
    m_entries.clear();
    // At the file system root there is no ".." row.
    if (canonical != canonical.root_path())
        m_entries.push_back({ kParentName, true });
    m_entries.insert(m_entries.end(), folders.begin(), folders.end());
    m_entries.insert(m_entries.end(), files.begin(), files.end());
    return true;
}

bool FileChooserModel::OpenParent()
{
    const fs::path folder(m_folder);
    // Nothing is above when no folder has been opened yet or when the root is shown.
    if (m_folder.empty() || folder == folder.root_path())
        return false;
    return OpenFolder(folder.parent_path().string());
}

std::string FileChooserModel::RowText(const Entry& entry)
{
    // ".." is shown without the slash.
    return entry.folder && entry.name != kParentName ? entry.name + "/" : entry.name;
}

bool FileChooserModel::Matches(const std::string& name, const FileFilter& filter)
{
    if (filter.patterns.empty())
        return true;
    return std::any_of(filter.patterns.begin(), filter.patterns.end(), [&](const std::string& pattern) {
        // FNM_CASEFOLD lets the pattern "*.XML" match "a.xml".
        return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
    });
}

std::string FileChooserModel::ResolvedPath(const std::string& name) const
{
    fs::path path;
    const char* home = std::getenv("HOME");
    // "~" and "~/..." expand only when HOME is set; otherwise they count as names in the shown
    // folder. Normalising folds ".." parts: in /home/u, "../x" becomes /home/x.
    if (name == "~" && home)
        path = home;
    else if (name.starts_with("~/") && home)
        path = fs::path(home) / name.substr(2);
    else if (name.starts_with("/"))
        path = name;
    else
        path = fs::path(m_folder) / name;
    return path.lexically_normal().string();
}

FileChooserModel::Verdict FileChooserModel::Accept(const std::string& typed, std::string& path)
{
    const std::string name = Trimmed(typed);
    // A name holding a NUL byte cannot be passed to stat as a path, so it is refused.
    if (name.empty() || name.find('\0') != std::string::npos)
        return Verdict::Refused;
    std::string target = ResolvedPath(name);
    Kind kind = KindOf(target);
    // A folder name opens the folder, whether saving or opening.
    if (kind == Kind::Folder)
        return OpenFolder(target) ? Verdict::OpenedFolder : Verdict::Refused;
    if (!IsSave()) {
        if (kind != Kind::File)
            return Verdict::Refused;
        path = target;
        return Verdict::Chosen;
    }

    // A saved file always passes the filter it was saved under.
    if (!m_request.filters.empty()
        && !Matches(fs::path(target).filename().string(), m_request.filters.front())) {
        const std::vector<std::string>& patterns = m_request.filters.front().patterns;
        const std::string extension = patterns.empty() ? std::string() : PatternExtension(patterns.front());
        if (!extension.empty()) {
            target += extension;
            kind = KindOf(target);
        }
    }
    // A name ending in "/" has no file name, and the folder to write in must already exist.
    if (fs::path(target).filename().empty()
        || KindOf(fs::path(target).parent_path().string()) != Kind::Folder)
        return Verdict::Refused;
    // Checked after the extension is added, since notes.txt could itself be a folder or a special
    // file.
    if (kind == Kind::Folder || kind == Kind::Other)
        return Verdict::Refused;
    path = target;
    // An existing regular file asks before replacing, while a missing one is taken directly.
    return kind == Kind::File ? Verdict::ConfirmReplace : Verdict::Chosen;
}

FileChooserModel::Verdict FileChooserModel::Activate(std::size_t row, std::string& path)
{
    if (row >= m_entries.size())
        return Verdict::Refused;
    // Copied, because OpenParent and OpenFolder replace m_entries.
    const Entry entry = m_entries[row];
    if (entry.name == kParentName)
        return OpenParent() ? Verdict::OpenedFolder : Verdict::Refused;
    if (entry.folder)
        return OpenFolder((fs::path(m_folder) / entry.name).string()) ? Verdict::OpenedFolder
                                                                      : Verdict::Refused;
    // A file row goes through Accept, so the same rules apply as for typing its name, the filter's
    // extension on save included.
    return Accept(entry.name, path);
}

} // namespace clavora
