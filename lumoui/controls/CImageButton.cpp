/*
 * An image button that shows a hover balloon through the dialog it sits in. Entering hover shows
 * the text, and leaving hover or destruction hides it. m_balloonShown records whether this button
 * put its text up, so hiding touches only a balloon that still shows this button's text.
 */
#include "lumoui/CImageButton.h"

#include "core/MAirBladder.h"
#include "lumoui/MDialog.h"
#include "lumoui/PaintManager.h"

namespace lumo {

namespace {

constexpr int kDialogBalloonMode = 3;

MDialog* DialogOf(const MControl& control)
{
    PaintManager* pm = control.GetManager();
    // Null without a manager or when the manager's dialog is not an MDialog; the balloon calls
    // then do nothing.
    return pm ? dynamic_cast<MDialog*>(pm->GetDialog()) : nullptr;
}

} // namespace

CImageButton::CImageButton(MObject* parent, UINT id, CRect rect, const char* title, int visible, int enabled)
    : MButton(parent, id, rect, title, visible, enabled)
{
}

CImageButton::~CImageButton() { HideBalloon(); }

void CImageButton::SetAirBladderInfo(const std::string& text, UINT type)
{
    m_balloonText = text;
    m_balloonType = type;
    // While shown, changing the text re-shows the balloon so the new text appears, but only if the
    // pointer is still over the button.
    if (m_balloonShown) {
        HideBalloon();
        if (IsHot()) {
            ShowBalloon();
        }
    }
}

void CImageButton::OnHoverChanged(bool hot)
{
    if (hot) {
        ShowBalloon();
    } else {
        HideBalloon();
    }
}

void CImageButton::ShowBalloon()
{
    MDialog* dlg = DialogOf(*this);
    // Empty text or no dialog shows nothing and leaves m_balloonShown false.
    if (m_balloonText.empty() || !dlg) {
        return;
    }
    auto type = static_cast<AIRBLADDER_TYPE>(m_balloonType);
    CPoint anchor = dlg->GetAirBladderPoint(this, m_balloonType);
    // If the dialog refuses, the flag stays false, so HideBalloon will leave the balloon alone.
    if (!dlg->SetAirBladderMsg(m_balloonText, anchor, type)) {
        return;
    }
    // In any mode other than kDialogBalloonMode, the balloon window is also given the text,
    // anchor, type and mode directly.
    if (m_balloonMode != kDialogBalloonMode) {
        if (MAirBladder* balloon = dlg->GetAirBladder()) {
            balloon->SetAirBladderMsg(m_balloonText, anchor.x, anchor.y, m_balloonType, m_balloonMode);
        }
    }
    m_balloonShown = true;
}

void CImageButton::HideBalloon()
{
    if (!m_balloonShown) {
        return;
    }
    // The flag is cleared first, so it does not stay set when the dialog or balloon cannot be
    // found.
    m_balloonShown = false;
    MDialog* dlg = DialogOf(*this);
    MAirBladder* balloon = dlg ? dlg->GetAirBladder() : nullptr;
    // Another control may have taken the balloon over since.
    if (balloon && balloon->GetText() == m_balloonText) {
        balloon->ShowWindow(SW_HIDE);
    }
}

LUMO_REGISTER_CONTROL(CImageButton, kWindowFactory | kContainerFactory)

} // namespace lumo
