/*
 * Implements a menu entry control built by the control factory. m_state holds 0 normal, 1 hovered,
 * 2 pressed and 3 disabled. SlotOfState turns that state, with the separator and check flags, into
 * one of six slots; slots 4 and 5 are checked without and with hover. The mouse handlers move the
 * state, toggle checks, open a popup submenu or send NOTIFY_CLICK. DrawControl hands the current
 * slot to DrawSlotCache, whose callback has RenderSlot draw that slot into a cached cell.
 */
#include "lumoui/MenuItem.h"
#include "controls/ButtonGroup.h"
#include "controls/SlotCache.h"
#include "lumoui/ControlFactory.h"
#include "lumoui/MRender.h"
#include "lumoui/MenuWnd.h"

#include <algorithm>

namespace lumo {

namespace {
constexpr ARGB kTextColor = 0xFFFFFFFF;
constexpr ARGB kDisabledText = 0xFE808080;
constexpr ARGB kSeparatorColor = 0xFF555A60;
} // namespace

MenuItem::MenuItem(MObject* parent, UINT id, CRect rect, const char* title, int visible, int enabled)
    : MControlFont(parent, id, rect, visible != 0, enabled != 0)
{
    m_title = title ? title : "";
    // A disabled item starts in state 3.
    m_state = enabled ? 0 : 3;
}

// Separator wins, then disabled, then checked, so a checked, hovered item gives 5. Otherwise the
// state is clamped to 0-2.
int MenuItem::SlotOfState() const
{
    if (m_separator) {
        return 0;
    }
    if (!IsEnabled()) {
        return 3;
    }
    if (m_checkable && m_check) {
        return m_hover ? 5 : 4;
    }
    return std::clamp(m_state, 0, 2);
}

// Repaints only when the state really changes.
void MenuItem::SetState(int state)
{
    if (state != m_state) {
        m_state = state;
        UpdateControl(false);
    }
}

void MenuItem::SetControlEnabled(bool enabled)
{
    MControlFont::SetControlEnabled(enabled);
    m_state = enabled ? 0 : 3;
}

void MenuItem::SetCheck(bool check)
{
    if (check != m_check) {
        m_check = check;
        UpdateControl(false);
    }
}

// Disabled items and separators ignore movement. Inside, the state is 2 while the button is held
// and 1 otherwise. The result tells whether the point was over the item.
bool MenuItem::OnControlMouseMove(UINT, CPoint pt)
{
    if (!IsEnabled() || m_separator) {
        return false;
    }
    bool inside = GetRect().PtInRect(pt);
    m_hover = inside;
    SetState(inside ? (m_pressed ? 2 : 1) : 0);
    return inside;
}

bool MenuItem::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!IsEnabled() || m_separator || !GetRect().PtInRect(pt)) {
        return false;
    }
    m_pressed = true;
    SetState(2);
    if (m_checkable) {
        // NOTIFY_CHECK is sent on press with the check as it was before the click; the toggle
        // itself happens on release.
        SendMessageW(NOTIFY_CHECK, m_check ? 1 : 0, 1);
    }
    return true;
}

bool MenuItem::OnControlLButtonUp(UINT, CPoint pt)
{
    // The press flag is cleared first, so a release outside the item, or after a press elsewhere,
    // still ends the press without acting.
    bool wasPressed = m_pressed;
    m_pressed = false;
    bool inside = GetRect().PtInRect(pt);
    SetState(inside ? 1 : 0);
    // Acts only if the press started on this item and ends inside it.
    if (!wasPressed || !inside || !IsEnabled() || m_separator) {
        return false;
    }
    // A checkable item never reaches NOTIFY_CLICK, and a popup item opens its submenu instead of
    // clicking.
    if (m_checkable) {
        // Items of a group behave like radio buttons: a click selects, it never clears.
        if (!m_group.empty()) {
            UncheckGroup();
            SetCheck(true);
        } else {
            SetCheck(!m_check);
        }
        return true;
    }
    if (IsPopup()) {
        ShowPopupMenu();
        return true;
    }
    SendMessageW(NOTIFY_CLICK, 0, 0);
    return true;
}

// Clears the checkable siblings that GroupSiblings returns; OnControlLButtonUp then checks this
// item.
void MenuItem::UncheckGroup()
{
    for (MenuItem* item : GroupSiblings(*this)) {
        if (item->m_checkable) {
            item->SetCheck(false);
        }
    }
}

void MenuItem::ShowPopupMenu()
{
    if (!m_popup || !m_popup->GetSafeHwnd()) {
        return;
    }
    // The submenu's top-left goes to the item's top-right corner, turned from the manager window's
    // client coordinates into screen coordinates. The submenu keeps its size and is shown without
    // activation.
    CPoint at(GetRect().right, GetRect().top);
    if (m_manager) {
        ClientToScreen(m_manager->GetHWND(), &at);
    }
    CRect r;
    m_popup->GetWindowRect(&r);
    m_popup->SetWindowPos(nullptr, at.x, at.y, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_popup->ShowWindow(SW_SHOWNA);
}

void MenuItem::RenderSlot(int slot, const CRect& cell)
{
    HDC dc = GetMemDC().GetDC();
    int w = cell.Width();
    int h = cell.Height();
    // A separator draws a tiled picture centred vertically, or a one-pixel line along the top of
    // the cell.
    if (m_separator) {
        if (m_image) {
            int y = cell.top + (h - m_sliceHeight) / 2;
            MRender::DrawImageTiled(dc, m_image.get(), CRect(cell.left, y, cell.right, y + m_sliceHeight));
        } else {
            MRender::FillSolidRect(dc, CRect(cell.left, cell.top, cell.right, cell.top + 1), kSeparatorColor);
        }
        return;
    }
    // The highlight band appears for hovered slots and for pressed items that are not checkable;
    // it is inset by the frame width on both sides.
    bool hover = slot == 1 || slot == 5 || (slot == 2 && !m_checkable);
    if (hover) {
        CRect band(cell.left + m_frameWidth, cell.top, cell.right - m_frameWidth, cell.bottom);
        if (m_itemBack) {
            MRender::DrawImage(dc, m_itemBack.get(), band, 0, 0, m_itemBack->GetWidth(), m_itemBack->GetHeight());
        } else {
            MRender::FillSolidRect(dc, band, m_hoverColor);
        }
    }
    if (m_image && m_sliceWidth > 0) {
        int slices = std::max(1, m_image->GetWidth() / m_sliceWidth);
        // Slots past the picture's slice count fall back to slice 0. A 96-pixel strip cut into
        // 16-pixel slices has 6, and slot 5 reads from x = 80.
        int slice = slot < slices ? slot : 0;
        // The icon is centred in the column left of the text, which is m_textOffset wide.
        int x = cell.left + (m_textOffset - m_sliceWidth) / 2;
        int y = cell.top + (h - m_sliceHeight) / 2;
        MRender::DrawImage(dc, m_image.get(), CRect(x, y, x + m_sliceWidth, y + m_sliceHeight), slice * m_sliceWidth, 0,
            m_sliceWidth, m_sliceHeight);
    } else if (m_checkImage && slot >= 4) {
        int x = cell.left + (m_textOffset - m_checkImage->GetWidth()) / 2;
        MRender::DrawImage(dc, m_checkImage.get(), x, cell.top + (h - m_checkImage->GetHeight()) / 2);
    }
    CRect text(cell.left + m_textOffset, cell.top, cell.left + w, cell.bottom);
    // Disabled text gets the grey colour, and the title is kept on one line.
    MRender::DrawTextW(dc, m_title, GetFont(), text, slot == 3 ? kDisabledText : kTextColor,
        StringFormat::FromDT(DT_LEFT, m_vAlign, StringFormatFlagsNoWrap | StringFormatFlagsMeasureTrailingSpaces));
}

void MenuItem::DrawControl(HDC& hdc, CRect)
{
    if (GetRect().IsRectEmpty()) {
        return;
    }
    // Each rendering starts from the menu background under the item.
    DrawSlotCache(*this, hdc, Slots(), SlotOfState(), [this](HDC, int slot, const CRect& cell) { RenderSlot(slot, cell); });
}

// Registered for the window factory too, so PaintManager::CreateControl, which asks that factory,
// can build a MenuItem by name.
LUMO_REGISTER_CONTROL(MenuItem, kWindowFactory | kContainerFactory)

} // namespace lumo
