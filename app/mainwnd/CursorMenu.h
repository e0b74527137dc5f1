#pragma once

// A popup menu in the program's look at the mouse pointer, as the key page and the macro list
// open it. It runs modally until it closes; the chosen command comes back to the owner window as
// `message` with the command in lParam.

#include "lumoui/Types.h"

#include <string>
#include <vector>

namespace clavora {

struct MenuEntry {
    std::string text;
    lumo::UINT command = 0;
};

void ShowCursorMenu(lumo::HWND owner, lumo::UINT message, const std::vector<MenuEntry>& entries);

} // namespace clavora
