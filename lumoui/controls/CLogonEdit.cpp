/*
 * An edit field with a logo square at its left. Text starts kTextGap past the square, the frame is
 * a filled rounded rectangle coloured by state, and the logo is drawn centred, its frame chosen
 * from the control state.
 */
#include "lumoui/CLogonEdit.h"
#include "lumoui/MRender.h"
#include "lumoui/PaintManager.h"

#include <algorithm>

namespace lumo {

namespace {

constexpr int kCornerDivisor = 4;
constexpr int kTextGap = 4;

} // namespace

CLogonEdit::~CLogonEdit() = default;

CLogonEdit::CLogonEdit(MObject* parent, UINT id, CRect rect, const char* title, int visible, int enabled)
    : MEditEx(parent, id, rect, title, visible, enabled)
{
    // The text rect is fixed at construction from m_rect and this class's DefaultTextRect.
    m_editor.SetRect(DefaultTextRect());
}

bool CLogonEdit::SetLogoImage(const std::string& fileName, int count)
{
    // The frame count is at least 1; a failed load leaves the field unrepainted.
    if (!m_logo.Load(m_manager, fileName, std::max(1, count))) {
        return false;
    }
    UpdateControl(true);
    return true;
}

CRect CLogonEdit::GetLogoRect() const
{
    // A square as high as the field, the logo centred in it.
    return CRect(m_rect.left, m_rect.top, m_rect.left + m_rect.Height(), m_rect.bottom);
}

CRect CLogonEdit::DefaultTextRect() const
{
    CRect r = MEditEx::DefaultTextRect();
    // Example: a field at left 100 that is 24 pixels high has its logo square end at 124, so text
    // starts at 128 or later.
    r.left = std::max(r.left, GetLogoRect().right + kTextGap);
    return r;
}

void CLogonEdit::DrawFrame(HDC hdc, int state, const CRect& dest)
{
    // The state is clamped to 0..2 before it indexes m_border.
    ARGB border = m_border[std::clamp(state, 0, 2)];
    MRender::DrawRoundRectange(hdc, dest.left, dest.top, dest.Width() - 1, dest.Height() - 1, kCornerDivisor,
        border, 1.0f, true, m_fill);
}

void CLogonEdit::DrawControl(HDC& hdc, CRect clip)
{
    MEditEx::DrawControl(hdc, clip);
    int state = GetState();
    // State 3 picks logo frame 2, state 2 picks frame 1, and any other state picks frame 0.
    m_logo.DrawCentred(hdc, state == 3 ? 2 : state == 2 ? 1 : 0, GetLogoRect());
}

} // namespace lumo
