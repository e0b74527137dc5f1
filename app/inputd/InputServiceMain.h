#pragma once

// The input service's entry point, kept apart from main() so tests can run it in-process.
//
//   clavora-inputd [--socket PATH] [--keyboards FILE] [--idle-exit SECONDS] [--stand-in CONTROL]
//
// Without --socket it serves the socket systemd passes it (socket activation). --keyboards
// names the file of configured keyboards ("vvvv:pppp" per line, '#' starts a comment).
// --stand-in runs on the stand-in keyboard and virtual device with CONTROL as their control
// socket, and accepts only its own user.

#include "device/IKeySource.h"

#include <optional>
#include <string>
#include <vector>

namespace clavora {

inline constexpr const char* kDefaultKeyboardsFile = "/usr/share/clavora/inputd-keyboards.conf";

// The keyboards of a keyboards file; nothing when it cannot be read.
std::optional<std::vector<KeyboardId>> ReadKeyboardsFile(const std::string& path);

int InputServiceMain(int argc, char** argv);

} // namespace clavora
