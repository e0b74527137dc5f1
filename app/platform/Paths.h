#pragma once

// Folders the program reads from and writes to. Paths use '/' and folder paths end with '/'.

#include <string>

namespace clavora {

// The folder of the running executable, with a trailing '/'. config.xml, layouts/,
// language/, skins/, keyboard/, icon/, logo/, driver/, firmware/ and temp/ live there.
std::string GetAppFolder();

// Tests point the program at a folder of their own making; an empty path restores the
// executable's folder.
void SetAppFolderOverride(const std::string& folder);

// The user's home folder: $HOME when it is an absolute path, else the one the password
// database gives this user. Empty when neither is known; nothing falls back to a shared folder.
std::string GetHomeFolder();

// $XDG_CONFIG_HOME, or the home folder + "/.config"; no trailing '/'. Empty without either.
std::string GetConfigHome();

// The per-user data folder: $XDG_DATA_HOME (default ~/.local/share) + "/<device name> Files/".
// Empty without a home folder.
std::string GetDataFolder();

// Creates a folder and every missing folder above it with `mode`. True when the folder exists
// afterwards.
bool CreateFolderTree(const std::string& path, unsigned mode = 0755);

// Creates the data folder and `subfolder` inside it for this user alone (0700): it holds
// recorded macros, which are keystrokes. Either folder left open to others by an earlier run is
// closed to them. False when a folder cannot be made or is not the user's.
bool CreateDataFolder(const std::string& subfolder);

} // namespace clavora
