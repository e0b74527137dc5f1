/*
 * Builds a skinned popup menu at the current pointer position, adds the entries in the given order
 * and runs it modally until it closes.
 */
#include "mainwnd/CursorMenu.h"

#include "lumoui/MenuWnd.h"
#include "lumoui/WindowApi.h"

#include <memory>

namespace clavora {

namespace {

constexpr int kMenuEdge = 6;
constexpr int kMenuWidth = 200;

} // namespace

void ShowCursorMenu(lumo::HWND owner, lumo::UINT message, const std::vector<MenuEntry>& entries)
{
    lumo::CPoint at;
    lumo::GetCursorPos(&at);
    auto menu = std::make_unique<lumo::MenuWnd>();
    // A menu that cannot be created shows nothing.
    if (!menu->Create(owner, at, message, "img_menu_bk.png", kMenuEdge, kMenuWidth, lumo::BACKMODE_FRAME))
        return;
    for (const MenuEntry& entry : entries)
        menu->AddMenu(entry.text, entry.command);
    menu->ShowModal(lumo::SW_SHOW);
}

} // namespace clavora
