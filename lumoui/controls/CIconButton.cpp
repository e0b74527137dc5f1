/*
 * An icon button that can act as a toggle in a named group. With a group name set, a click checks
 * it and unchecks every sibling of the same class and group. With no group, a click does only the
 * base button's work. A separate down flag lets callers show it pressed without checking it.
 */
#include "lumoui/CIconButton.h"

#include "controls/ButtonGroup.h"

namespace lumo {

CIconButton::CIconButton(MObject* parent, UINT id, CRect rect, const char* title, int visible, int enabled)
    : MButton(parent, id, rect, title, visible, enabled)
{
}

bool CIconButton::SetCheck(bool check)
{
    if (IsEnabled()) {
        ApplyCheck(check);
    }
    return m_check;
}

void CIconButton::ApplyCheck(bool check)
{
    if (check && !m_group.empty()) {
        for (CIconButton* other : GroupSiblings(*this)) {
            // Unlike the colour button, hidden and disabled siblings are unchecked too, set
            // directly without their own ApplyCheck.
            if (other->m_check) {
                other->m_check = false;
                other->UpdateControl(false);
            }
        }
    }
    if (check != m_check) {
        m_check = check;
        UpdateControl(false);
    }
}

void CIconButton::SetDownState(bool down)
{
    if (down != m_down) {
        m_down = down;
        UpdateControl(false);
    }
}

int CIconButton::GetShownSlot() const
{
    if (GetState() == BUTTON_DISABLED) {
        return BUTTON_DISABLED;
    }
    // Disabled overrides both the check and the down flag.
    return (m_check || m_down) ? BUTTON_PRESSED : GetState();
}

void CIconButton::OnClick()
{
    if (!m_group.empty()) {
        // The check is applied before the base click runs.
        ApplyCheck(true);
    }
    MButton::OnClick();
}

LUMO_REGISTER_CONTROL(CIconButton, kWindowFactory | kContainerFactory)

} // namespace lumo
