/*
 * Draws and drives a push button: mouse input moves m_states between its states, and each change
 * goes through StateChanged, which repaints and reports changes of hotness to OnHoverChanged. A
 * press inside an enabled button sends NOTIFY_PRESS at once; a release that m_states counts as a
 * click sends NOTIFY_CLICK. Painting goes through a slot cache with one slot per state, each drawn
 * by DrawSlot as a frame slice plus an optional icon and title laid out together as one group.
 */
#include "lumoui/MButton.h"

#include "controls/SlotCache.h"
#include "lumoui/MRender.h"
#include "lumoui/Messages.h"
#include "lumoui/WindowApi.h"

#include <algorithm>

namespace lumo {

namespace {

// Pixels between the icon and the title; the gap is dropped when the title is empty.
constexpr int kIconGap = 5;

} // namespace

MButton::MButton(MObject* parent, UINT id, CRect rect, const char* title, int visible, int enabled)
    : MControlFont(parent, id, rect, visible != 0, enabled != 0)
{
    m_title = title ? title : "";
    m_hAlign = DT_CENTER;
    m_vAlign = DT_VCENTER;
    // The state machine starts from the same enabled flag that is handed to the base control.
    m_states.Enable(enabled != 0);
}

bool MButton::SetIconImage(const std::string& fileName, int count)
{
    // count is the number of slices in the icon image; on failure nothing is repainted.
    if (!m_icon.Load(m_manager, fileName, count)) {
        return false;
    }
    UpdateControl(true);
    return true;
}

void MButton::StateChanged(bool wasHot)
{
    UpdateControl(false);
    // Only a real change of hotness is reported, not every change of state.
    if (wasHot != IsHot()) {
        OnHoverChanged(IsHot());
    }
}

void MButton::OnPress() { SendMessageW(NOTIFY_PRESS, 0, 0); }
void MButton::OnClick() { SendMessageW(NOTIFY_CLICK, 0, 0); }
void MButton::OnHoverChanged(bool) { }

bool MButton::OnControlMouseMove(UINT, CPoint pt)
{
    bool inside = GetRect().PtInRect(pt);
    // While disabled or held down, moves change neither the state nor the cursor; the pressed
    // state waits for the release to decide between click and cancel.
    if (!IsEnabled() || m_states.IsPressed()) {
        return inside;
    }
    if (inside) {
        ::lumo::SetCursor(IDC_HAND);
    } else if (GetState() != BUTTON_NORMAL) {
        // Only the control the mouse just left resets the cursor; every other control also
        // sees this move and must not undo the hand cursor of the one under the mouse.
        ::lumo::SetCursor(IDC_ARROW);
    }
    bool wasHot = IsHot();
    if (m_states.Move(true, inside)) {
        StateChanged(wasHot);
    }
    return inside;
}

bool MButton::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!GetRect().PtInRect(pt)) {
        return false;
    }
    // A disabled button returns true here as an enabled one does, but changes no state and sends
    // no NOTIFY_PRESS.
    if (!IsEnabled()) {
        return true;
    }
    ::lumo::SetCursor(IDC_HAND);
    bool wasHot = IsHot();
    int before = GetState();
    m_states.Press(true, true);
    // StateChanged runs only on an actual change, while OnPress is sent for every press inside an
    // enabled button.
    if (GetState() != before) {
        StateChanged(wasHot);
    }
    OnPress();
    return true;
}

bool MButton::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!IsEnabled()) {
        return false;
    }
    bool wasHot = IsHot();
    bool changed = false;
    // Release is called for releases anywhere, and gets whether the point is inside; it reports
    // through changed whether the state moved and returns whether this ends in a click.
    bool click = m_states.Release(true, GetRect().PtInRect(pt), &changed);
    if (changed) {
        StateChanged(wasHot);
    }
    if (click) {
        OnClick();
    }
    return true;
}

void MButton::SetControlEnabled(bool enabled)
{
    MControlFont::SetControlEnabled(enabled);
    // wasHot is read after the base call but before m_states changes, so a button that was hot
    // reports losing hover.
    bool wasHot = IsHot();
    m_states.Enable(enabled);
    if (wasHot) {
        OnHoverChanged(false);
    }
}

void MButton::DrawControl(HDC& hdc, CRect)
{
    DrawSlotCache(*this, hdc, GetSlotCount(), GetShownSlot(),
        [this](HDC dc, int slot, const CRect& rect) { DrawSlot(dc, slot, rect); });
}

void MButton::DrawSlot(HDC dc, int slot, const CRect& rect)
{
    DrawSlice(dc, slot, rect, kFrameEdge);
    CRect text = rect;
    // The pressed slot shifts its content one pixel right and down.
    if (slot == BUTTON_PRESSED) {
        text.OffsetRect(1, 1);
    }
    DrawIconAndTitle(dc, slot, text, slot == BUTTON_DISABLED ? kDisabledText : m_textColor);
}

void MButton::DrawIconAndTitle(HDC dc, int slot, const CRect& rect, ARGB color) const
{
    const std::string title = GetDrawnTitle();
    const UINT flags = StringFormatFlagsNoWrap | StringFormatFlagsMeasureTrailingSpaces;
    if (!m_icon.IsLoaded()) {
        MRender::DrawTextW(dc, title, GetFont(), rect, color, StringFormat::FromDT(m_hAlign, m_vAlign, flags));
        return;
    }
    const CSize icon = m_icon.GetSliceSize();
    CSize text = title.empty() ? CSize() : MRender::GetTextBounds(title, GetFont());
    int gap = title.empty() ? 0 : kIconGap;
    // Example: a 16x16 icon and a 40x14 title give a 61x16 group; the icon sits (16 - 16) / 2 = 0
    // pixels below the group's top, and the title box starts 16 + 5 pixels past the group's
    // origin.
    CSize group(icon.cx + gap + text.cx, std::max(icon.cy, text.cy));
    CPoint at = MRender::GetOriginPoint(rect, group, m_hAlign, m_vAlign);
    m_icon.DrawAt(dc, slot, CPoint(at.x, at.y + (group.cy - icon.cy) / 2));
    if (!title.empty()) {
        CRect textRect(at.x + icon.cx + gap, rect.top, rect.right, rect.bottom);
        // Left-aligned because the group's origin already carries the horizontal alignment.
        MRender::DrawTextW(dc, title, GetFont(), textRect, color, StringFormat::FromDT(DT_LEFT, m_vAlign, flags));
    }
}

LUMO_REGISTER_CONTROL(MButton, kWindowFactory | kContainerFactory)

} // namespace lumo
