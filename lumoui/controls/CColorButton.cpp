/*
 * A colour swatch button. It paints its COLORREF, either inside a two-step frame or, with no
 * border, as its image or a slightly inset fill. Checking it unchecks the visible, enabled
 * siblings that share its class and group name in the owner's control layer. SetCheck acts only
 * while the button is enabled, but a press always checks it and then sends NOTIFY_PRESS. The slot
 * it draws combines the button state with the check, so a checked swatch keeps its pressed frame.
 */
#include "lumoui/CColorButton.h"

#include "controls/ButtonGroup.h"
#include "lumoui/MRender.h"
#include "lumoui/Messages.h"

namespace lumo {

namespace {

// Laid over a disabled swatch so it reads as unavailable.
constexpr ARGB kDisabledVeil = 0xA0130D09;

} // namespace

CColorButton::CColorButton(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : MButton(parent, id, rect, "", visible, enabled)
{
    // One slice: when an image is drawn it comes from the top-left slice in every state, and state
    // is shown by the frame or veil painted over it.
    m_sliceCount = 1;
}

void CColorButton::SetColor(COLORREF color)
{
    // An unchanged colour causes no repaint.
    if (color == m_color) {
        return;
    }
    m_color = color;
    UpdateControl(true);
}

void CColorButton::SetShowBorder(bool show)
{
    if (show != m_border) {
        m_border = show;
        UpdateControl(true);
    }
}

bool CColorButton::SetCheck(bool check)
{
    // A disabled button ignores the request and just reports its current check.
    if (IsEnabled()) {
        ApplyCheck(check);
    }
    return m_check;
}

void CColorButton::ApplyCheck(bool check)
{
    if (check) {
        // Only checking touches the siblings. Hidden or disabled siblings keep their check, so
        // more than one member of a group can show as checked.
        for (CColorButton* other : GroupSiblings(*this)) {
            if (other->IsVisible() && other->IsEnabled()) {
                other->SetCheckFlag(false);
            }
        }
    }
    SetCheckFlag(check);
}

void CColorButton::SetCheckFlag(bool check)
{
    if (check != m_check) {
        m_check = check;
        UpdateControl(false);
    }
}

void CColorButton::OnPress()
{
    // A press skips SetCheck's enabled test, and the check is applied before the notification so
    // its handler sees the new state.
    ApplyCheck(true);
    SendMessageW(NOTIFY_PRESS, 0, 0);
}

int CColorButton::GetShownSlot() const
{
    // Disabled wins over checked: a checked, disabled swatch draws the veil, not the pressed
    // frame.
    if (GetState() == BUTTON_DISABLED) {
        return BUTTON_DISABLED;
    }
    return m_check ? BUTTON_PRESSED : GetState();
}

void CColorButton::DrawSlot(HDC dc, int slot, const CRect& rect)
{
    const ARGB color = ColorRefToARGB(m_color);
    // With a border, the outer frame fills the whole rect, the inner fill sits 1 pixel in and the
    // colour 3 pixels in. Otherwise the image, if there is one, replaces the colour entirely.
    if (m_border) {
        MRender::FillSolidRect(dc, rect, kOuterFrame);
        CRect inner = rect;
        inner.DeflateRect(1, 1);
        MRender::FillSolidRect(dc, inner, kInnerFill);
        inner.DeflateRect(2, 2);
        MRender::FillSolidRect(dc, inner, color);
    } else if (GetImage()) {
        MRender::DrawImage(dc, GetImage().get(), rect, 0, 0, m_sliceWidth, m_sliceHeight);
    } else {
        CRect inner = rect;
        inner.DeflateRect(2, 2);
        MRender::FillSolidRect(dc, inner, color);
    }
    // BUTTON_PRESSED also comes from a check (see GetShownSlot), and it draws the same 2-pixel
    // frame as a real press.
    if (slot == BUTTON_HOVER || slot == BUTTON_PRESSED) {
        MRender::DrawRectangle(dc, rect, slot == BUTTON_PRESSED ? kCheckFrame : kHoverFrame, 2.0);
    } else if (slot == BUTTON_DISABLED) {
        MRender::DrawColor(dc, rect, kDisabledVeil);
    }
}

LUMO_REGISTER_CONTROL(CColorButton, kWindowFactory | kContainerFactory)

} // namespace lumo
