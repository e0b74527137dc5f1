#pragma once

// The program's icon as a desktop icon theme holds it: PNG files under
// <folder>/icons/hicolor/<N>x<N>/apps/<name>.png. The application folder carries the same tree,
// so the tray has pictures whether or not an installation has put the icon into the theme.

#include <string>
#include <vector>

namespace clavora {

// The icon's name in the theme, which status notifier hosts look up.
inline constexpr const char* kThemeIconName = "clavora";

// The icon's files under folder (a folder holding an icons/ tree), square sizes only, smallest
// first. Empty when there are none.
std::vector<std::string> FindHicolorIconFiles(const std::string& folder, const std::string& name);

// The folders icon themes are read from: $XDG_DATA_HOME (default ~/.local/share), then each
// entry of $XDG_DATA_DIRS (default /usr/local/share:/usr/share). Relative entries are ignored.
// Each ends with '/'.
std::vector<std::string> XdgDataFolders();

// True when one of the folders holds the icon in the hicolor theme, in any size folder.
bool IsHicolorIconInstalled(const std::string& name, const std::vector<std::string>& dataFolders);

} // namespace clavora
