#pragma once

// Starts the installed input service when the program finds it not running: an installed,
// root-owned helper does it with administrator rights, asked for through pkexec (its own polkit
// action). Only a program installed system-wide does this, and only with a helper that no one
// but root can have changed: a helper somewhere a user could write would let any of the user's
// processes run its own code as root the moment the administrator types the password.

#include <string>
#include <vector>

namespace clavora {

inline constexpr const char* kInputServiceHelper = "/usr/libexec/clavora/clavora-inputd-setup";

// The helper is a regular file owned by root that only root can write, in folders owned by
// root that only root can write, all the way up to "/".
bool IsTrustedHelper(const std::string& path);

// The command that runs the helper.
std::vector<std::string> InputServiceCommandLine(const std::string& helper = kInputServiceHelper,
                                                 const std::string& launcher = "pkexec");

// Runs the helper through pkexec when the program in `appFolder` is installed system-wide and
// the helper is trusted, and waits for it. True when it ran and succeeded.
bool StartInstalledInputService(const std::string& appFolder, const std::string& helper = kInputServiceHelper);

} // namespace clavora
