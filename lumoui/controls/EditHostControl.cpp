/*
 * Adds an in-place editor to a base control class and keeps the editor's rect in step with the
 * control's. The edit is closed whenever the control or its page is hidden, the control is
 * disabled, or it loses focus. Window messages go to the editor first and reach the base only if
 * the editor does not take them.
 */
#include "lumoui/EditHostControl.h"
#include "lumoui/MPanel.h"

namespace lumo {

template <class Base> void EditHostControl<Base>::SetControlRect(CRect rect)
{
    Base::SetControlRect(rect);
    m_editor.SetRect(EditorRect());
}

template <class Base> void EditHostControl<Base>::SetControlVisible(bool visible)
{
    if (!visible) {
        m_editor.End(EditEnd::Closed);
    }
    Base::SetControlVisible(visible);
}

template <class Base> void EditHostControl<Base>::SetControlWndVisible(bool visible)
{
    // The page the control is on was hidden.
    if (!visible) {
        m_editor.End(EditEnd::Closed);
    }
    Base::SetControlWndVisible(visible);
}

template <class Base> void EditHostControl<Base>::SetControlEnabled(bool enabled)
{
    if (!enabled) {
        m_editor.End(EditEnd::Closed);
    }
    Base::SetControlEnabled(enabled);
}

template <class Base> bool EditHostControl<Base>::SetControlFocus(bool focus)
{
    if (!focus) {
        m_editor.End(EditEnd::FocusLost);
    }
    return Base::SetControlFocus(focus);
}

template <class Base> LRESULT EditHostControl<Base>::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A message the editor takes returns 1 and never reaches the base.
    if (m_editor.OnWindowMessage(msg, wParam, lParam)) {
        return 1;
    }
    return Base::OnWindowMessage(msg, wParam, lParam);
}

// The template's bodies are defined in this file, so only these two bases get them.
template class EditHostControl<MControlFont>;
template class EditHostControl<MPanel>;

} // namespace lumo
