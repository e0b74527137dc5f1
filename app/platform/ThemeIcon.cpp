/*
 * Finds the program's icon files in hicolor icon theme trees. ListIconFiles scans each size folder
 * under <folder>/icons/hicolor for apps/<name>.png and tags each hit with its square side.
 * FindHicolorIconFiles keeps the square ones, sorted smallest first. IsHicolorIconInstalled checks
 * the XDG data folders for any hit.
 */
#include "platform/ThemeIcon.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace clavora {

namespace {

namespace fs = std::filesystem;

// Adds '/' only when the folder does not already end with one.
std::string WithSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// The side of a size folder named "<N>x<N>"; 0 for any other name ("scalable", "22x16", ...).
int SquareSide(const std::string& folderName)
{
    const size_t x = folderName.find('x');
    // For example, "48x48" has its x at 2, equal halves and digits up to the x, so atoi reads 48.
    // "22x16" has unequal halves and "scalable" has no x. x > 4 rejects sides of five digits or
    // more.
    if (x == 0 || x == std::string::npos || folderName.substr(0, x) != folderName.substr(x + 1) || x > 4
        || folderName.find_first_not_of("0123456789", 0) != x)
        return 0;
    return std::atoi(folderName.c_str());
}

// Every size folder under the theme that holds the icon: (side or 0, file).
std::vector<std::pair<int, std::string>> ListIconFiles(const std::string& folder, const std::string& name)
{
    std::vector<std::pair<int, std::string>> found;
    std::error_code ec;
    const fs::path theme = fs::path(WithSlash(folder)) / "icons" / "hicolor";
    // A missing or unreadable theme folder sets ec and ends the scan, giving an empty list rather
    // than an exception.
    for (fs::directory_iterator it(theme, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path file = it->path() / "apps" / (name + ".png");
        std::error_code fileError;
        if (fs::is_regular_file(file, fileError))
            found.emplace_back(SquareSide(it->path().filename().string()), file.string());
    }
    return found;
}

} // namespace

std::vector<std::string> FindHicolorIconFiles(const std::string& folder, const std::string& name)
{
    std::vector<std::pair<int, std::string>> found = ListIconFiles(folder, name);
    // Folders such as "scalable" carry side 0 and are dropped; the pairs then sort by side, then
    // by path.
    std::erase_if(found, [](const auto& entry) { return entry.first == 0; });
    std::sort(found.begin(), found.end());
    std::vector<std::string> files;
    for (auto& entry : found)
        files.push_back(std::move(entry.second));
    return files;
}

std::vector<std::string> XdgDataFolders()
{
    std::vector<std::string> folders;
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home == '/') {
        folders.push_back(WithSlash(home));
    } else if (const char* user = std::getenv("HOME"); user && *user == '/') {
        folders.push_back(WithSlash(user) + ".local/share/");
    }
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    const std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    size_t start = 0;
    while (start <= list.size()) {
        // For example, "/a::b:" gives only "/a": the empty and relative entries are skipped, and
        // start runs past the end after the last entry.
        const size_t colon = std::min(list.find(':', start), list.size());
        const std::string entry = list.substr(start, colon - start);
        if (!entry.empty() && entry.front() == '/')
            folders.push_back(WithSlash(entry));
        start = colon + 1;
    }
    return folders;
}

bool IsHicolorIconInstalled(const std::string& name, const std::vector<std::string>& dataFolders)
{
    // Unlike FindHicolorIconFiles, this counts any size folder, including non-square ones.
    return std::any_of(dataFolders.begin(), dataFolders.end(),
        [&name](const std::string& folder) { return !ListIconFiles(folder, name).empty(); });
}

} // namespace clavora
