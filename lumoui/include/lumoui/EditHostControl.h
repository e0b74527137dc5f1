#pragma once

// The base of every control that shows an InlineEditor over part of itself: the edit fields
// (MEdit and its kin, MRichEdit on MControlFont) and the lists (RowList on MPanel). Text
// input reaches the editor; the edit ends when the control loses the focus, is hidden (its
// page too) or disabled; the editor's field follows the control when it moves. The toolkit
// instantiates it for MControlFont and MPanel only.

#include "lumoui/InlineEditor.h"
#include "lumoui/MControlFont.h"

namespace lumo {

template <class Base = MControlFont> class EditHostControl : public Base, public InlineEditorListener {
public:
    using Base::Base;

    bool IsEditing() const { return m_editor.IsActive(); }
    InlineEditor& GetEditor() { return m_editor; }
    const InlineEditor& GetEditor() const { return m_editor; }

    void SetControlRect(CRect rect) override;
    void SetControlVisible(bool visible) override;
    void SetControlWndVisible(bool visible) override;
    void SetControlEnabled(bool enabled) override;
    bool SetControlFocus(bool focus) override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    // The editor's field in window coordinates.
    virtual CRect EditorRect() const = 0;

    InlineEditor m_editor { this, this };
};

} // namespace lumo
