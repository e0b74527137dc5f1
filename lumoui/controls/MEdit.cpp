/*
 * A text field that shows its text as a drawn label and opens an inline editor (m_editor) on a
 * press or on the Space key. m_title holds the field's text; while editing, the editor owns the
 * live text, and OnEditorChanged copies each change back into m_title and sends
 * NOTIFY_TEXTCHANGED. ShowEdit pushes font, colours and text rect into the editor before Begin,
 * and OnEditorEnded settles the final text and sends NOTIFY_EDITEND. Painting draws a cached frame
 * per state, an optional icon at the right, then the editor's text or the grey tip. Hover and
 * press are tracked separately for the field and the icon; an icon click closes editing and sends
 * NOTIFY_EDITBUTTON.
 */
#include "lumoui/MEdit.h"
#include "controls/ComboFace.h"
#include "controls/SlotCache.h"
#include "lumoui/MRender.h"
#include "lumoui/Manager.h"
#include "lumoui/PaintManager.h"
#include "lumoui/WindowApi.h"

#include <algorithm>

namespace lumo {

LUMO_REGISTER_CONTROL(MEdit, kWindowFactory | kContainerFactory)

namespace {

// One cached frame slot per state below; the state values double as slot indices for DrawSlotCache
// and as slice indices for DrawSlice.
constexpr int kStates = 4;
constexpr int kStateNormal = 0;
constexpr int kStateHover = 1;
constexpr int kStateEditing = 2;
constexpr int kStateDisabled = 3;
constexpr int kFrameEdge = 6;
constexpr int kTextInset = 6;
// The icon's right edge sits this far inside the control's right edge, and the text stops kIconGap
// before the icon's left edge.
constexpr int kIconRightInset = 9;
constexpr int kIconGap = 4;
constexpr ARGB kGreyText = 0xFF808080;

} // namespace

MEdit::MEdit(MObject* parent, UINT id, CRect rect, const char* title, int visible, int enabled)
    : EditHostControl(parent, id, rect, visible != 0, enabled != 0)
{
    // A null title is stored as an empty string, so the tip shows until text is set.
    m_title = title ? title : "";
    m_editor.SetText(m_title);
    // No icon or custom text rect exists yet, so the editor starts on the default inset layout.
    m_editor.SetRect(DefaultTextRect());
}

MEdit::~MEdit() = default;

// Text --------------------------------------------------------------------------------------------

void MEdit::SetControlTitle(const std::string& title)
{
    if (title == m_title) {
        return;
    }
    m_title = title;
    // Unlike SetEditText, this replaces the editor's text even while an edit is open.
    m_editor.SetText(title);
}

std::string MEdit::GetControlTitle()
{
    // Closes any open edit before reading, as a side effect of asking for the title.
    HideEdit();
    return m_title;
}

std::string MEdit::GetEditText() const
{
    return IsEditing() ? m_editor.GetText() : m_title;
}

void MEdit::SetEditText(const std::string& text)
{
    if (text == m_title) {
        return;
    }
    m_title = text;
    // An open editor keeps its live text; its next change overwrites m_title again through
    // OnEditorChanged.
    if (!IsEditing()) {
        m_editor.SetText(text);
    }
}

// Rules and look --------------------------------------------------------------------------------------

void MEdit::SetLimitText(int limit)
{
    m_editor.Model().SetLimit(limit);
}
void MEdit::SetNumberOnly(bool on)
{
    m_editor.Model().SetNumberOnly(on);
}

void MEdit::SetReadOnly(bool on)
{
    m_readOnly = on;
    // Turning read-only on closes an open edit; ShowEdit refuses to open one while the flag is
    // set.
    if (on) {
        HideEdit();
    }
}

void MEdit::EnablePassWord(bool on)
{
    m_password = on;
    // With masking off the editor is given 0 instead of the mask character.
    m_editor.SetPassword(on ? m_passwordChar : 0);
    UpdateControl(false);
}

void MEdit::SetPassWordChar(uint32_t ch)
{
    // A zero character falls back to '*'; re-running EnablePassWord applies the new character at
    // once if masking is on.
    m_passwordChar = ch ? ch : '*';
    EnablePassWord(m_password);
}

void MEdit::EnableMultLine(bool on)
{
    m_editor.Model().SetMultiLine(on);
    // The text is set again after the line mode changes, taking the editor's live text if an edit
    // is open.
    m_editor.SetText(GetEditText());
    UpdateControl(false);
}

void MEdit::SetEditBKColor(COLORREF color)
{
    // Only stored; SyncEditor hands it to the editor on the next paint or edit start.
    m_editBack = color;
}

void MEdit::SetTipInfo(const std::string& tip)
{
    m_tip = tip;
    UpdateControl(false);
}

bool MEdit::SetIconImage(const std::string& fileName, int count)
{
    // The slice count is at least 1; a failed load leaves layout unchanged and returns false.
    if (!m_icon.Load(m_manager, fileName, std::max(1, count))) {
        return false;
    }
    m_editor.SetRect(GetTextRect());
    UpdateControl(true);
    return true;
}

void MEdit::SetTextRect(CRect rect)
{
    m_textRect = rect;
    m_editor.SetRect(GetTextRect());
    UpdateControl(false);
}

CRect MEdit::GetTextRect() const
{
    // An empty custom rect means the default layout; otherwise it is relative to the control, e.g.
    // m_rect (100,50,300,80) and m_textRect (10,5,150,25) give (110,55,250,75).
    if (m_textRect.IsRectEmpty()) {
        return DefaultTextRect();
    }
    CRect r = m_textRect;
    r.OffsetRect(m_rect.left, m_rect.top);
    return r;
}

// Single-line fields are inset only at the sides; an icon caps the right edge, e.g. right 200 and
// icon left 170 give min(194, 166) = 166.
CRect MEdit::DefaultTextRect() const
{
    CRect r = m_rect;
    r.left += kTextInset;
    r.right -= kTextInset;
    if (m_editor.Model().IsMultiLine()) {
        r.top += kTextInset;
        r.bottom -= kTextInset;
    }
    CRect icon = GetIconRect();
    if (!icon.IsRectEmpty()) {
        r.right = std::min(r.right, icon.left - kIconGap);
    }
    return r;
}

CRect MEdit::GetIconRect() const
{
    if (!m_icon.IsLoaded()) {
        return CRect();
    }
    // The icon is centred vertically, e.g. a 30-pixel-high control and a 16-pixel slice give a top
    // 7 pixels down.
    int right = m_rect.right - kIconRightInset;
    CSize icon = m_icon.GetSliceSize();
    int top = m_rect.top + (m_rect.Height() - icon.cy) / 2;
    return CRect(right - icon.cx, top, right, top + icon.cy);
}

// Editing --------------------------------------------------------------------------------------------

void MEdit::ShowEdit()
{
    // Editing opens only once, and never on a read-only, disabled, hidden or manager-less field.
    if (IsEditing() || m_readOnly || !IsEnabled() || !IsVisible() || !m_manager) {
        return;
    }
    // The editor must carry the current font, colours, alignment and rect before Begin starts it
    // on m_title.
    SyncEditor();
    if (!m_editor.Begin(GetTextRect(), m_title, true)) {
        return;
    }
    UpdateControl(false);
    // NOTIFY_EDITBEGIN is sent only when Begin succeeded.
    SendMessageW(NOTIFY_EDITBEGIN, 0, 0);
}

void MEdit::HideEdit()
{
    m_editor.End(EditEnd::Closed);
}

void MEdit::OnEditorChanged(InlineEditor& editor)
{
    m_title = editor.GetText();
    SendMessageW(NOTIFY_TEXTCHANGED, 0, 0);
}

void MEdit::OnEditorEnded(InlineEditor& editor, EditEnd how)
{
    // Escape with changed text puts the opening text back and reports it, because each earlier
    // change was already sent as NOTIFY_TEXTCHANGED.
    if (how == EditEnd::Escape && editor.GetText() != editor.GetInitialText()) {
        editor.SetText(editor.GetInitialText());
        m_title = editor.GetText();
        SendMessageW(NOTIFY_TEXTCHANGED, 0, 0);
    }
    // Every other ending keeps whatever the editor holds.
    m_title = editor.GetText();
    UpdateControl(false);
    SendMessageW(NOTIFY_EDITEND, 0, 0);
}

// Priority is disabled, then editing, then hover, then normal.
int MEdit::GetState() const
{
    if (!IsEnabled()) {
        return kStateDisabled;
    }
    if (IsEditing()) {
        return kStateEditing;
    }
    return m_hover ? kStateHover : kStateNormal;
}

int MEdit::IconState() const
{
    if (!IsEnabled()) {
        return kStateDisabled;
    }
    if (m_iconPressed) {
        // Icon slices: 0 normal, 1 hover, 2 pressed, 3 disabled.
        return 2;
    }
    return m_iconHover ? 1 : 0;
}

// Drawing ------------------------------------------------------------------------------------------------

void MEdit::SyncEditor()
{
    m_editor.SetFont(GetFont());
    m_editor.SetTextColor(IsEnabled() ? m_textColor : kGreyText);
    // With no colour set the editor is given 0 as its background.
    m_editor.SetBackColor(m_editBack == kNoColor ? 0 : ColorRefToARGB(m_editBack));
    m_editor.SetSelectionColor(Manager::GetSelectColor());
    m_editor.SetAlignment(m_hAlign);
    m_editor.SetRect(GetTextRect());
}

void MEdit::DrawFrame(HDC hdc, int state, const CRect& dest)
{
    if (m_image) {
        DrawSlice(hdc, state, dest, kFrameEdge);
        return;
    }
    comboface::DrawPlainBox(hdc, state, dest, m_manager ? m_manager->GetBackColor() : 0x130D09);
}

void MEdit::DrawText(HDC hdc)
{
    // While editing, the settings given at ShowEdit stay in force; they are refreshed only when
    // the field is idle.
    if (!IsEditing()) {
        SyncEditor();
    }
    // An idle empty field shows the tip in grey, top-aligned when multi-line and centred
    // otherwise, or nothing without a tip.
    if (!IsEditing() && m_title.empty()) {
        if (!m_tip.empty()) {
            UINT v = m_editor.Model().IsMultiLine() ? DT_TOP : DT_VCENTER;
            MRender::DrawTextW(hdc, m_tip, GetFont(), GetTextRect(), kGreyText,
                StringFormat::FromDT(m_hAlign, v, StringFormatFlagsNoWrap));
        }
        return;
    }
    m_editor.Draw(hdc);
}

void MEdit::DrawControl(HDC& hdc, CRect)
{
    if (m_rect.IsRectEmpty()) {
        return;
    }
    DrawSlotCache(*this, hdc, kStates, GetState(),
        [this](HDC dc, int slot, const CRect& rect) { DrawFrame(dc, slot, rect); });
    m_icon.DrawAt(hdc, IconState(), GetIconRect().TopLeft());
    DrawText(hdc);
}

// State hooks --------------------------------------------------------------------------------------------

void MEdit::SetControlEnabled(bool enabled)
{
    if (!enabled) {
        // Disabling clears every hover and press flag so no highlight or half-done click survives
        // to re-enabling.
        m_hover = m_iconHover = m_pressed = m_iconPressed = false;
    }
    EditHostControl::SetControlEnabled(enabled);
}

// Mouse and keys ------------------------------------------------------------------------------------------

void MEdit::SetHover(bool hover, bool iconHover)
{
    if (hover == m_hover && iconHover == m_iconHover) {
        return;
    }
    m_hover = hover;
    m_iconHover = iconHover;
    UpdateControl(false);
}

bool MEdit::OnControlMouseMove(UINT flags, CPoint pt)
{
    // The open editor gets moves first, and when it takes one the field's hover stays as it was.
    if (m_editor.OnMouseMove(flags, pt)) {
        return true;
    }
    bool inside = m_rect.PtInRect(pt);
    // Hover is frozen while a press is held.
    if (IsEnabled() && !m_pressed) {
        SetHover(inside, GetIconRect().PtInRect(pt));
    }
    return inside;
}

bool MEdit::OnControlSetCursor(UINT flags, CPoint pt)
{
    if (!m_rect.PtInRect(pt)) {
        return EditHostControl::OnControlSetCursor(flags, pt);
    }
    // Hand over the icon, I-beam over an editable field, arrow over a disabled or read-only one.
    if (GetIconRect().PtInRect(pt)) {
        ::lumo::SetCursor(IDC_HAND);
    } else {
        ::lumo::SetCursor(IsEnabled() && !m_readOnly ? IDC_IBEAM : IDC_ARROW);
    }
    return true;
}

bool MEdit::OnControlLButtonDown(UINT flags, CPoint pt)
{
    if (!IsEnabled()) {
        return false;
    }
    m_pressed = true;
    if (GetIconRect().PtInRect(pt)) {
        m_iconPressed = true;
        UpdateControl(false);
        return true;
    }
    if (IsEditing()) {
        // Presses anywhere in the field place the caret, the margins included.
        CRect text = m_editor.GetRect();
        // A press in the margin is pulled to the nearest text pixel, e.g. x = 100 with text
        // spanning 106 to 294 becomes 106; right - 1 because the right edge is exclusive.
        CPoint inside(
            std::clamp(pt.x, text.left, text.right - 1), std::clamp(pt.y, text.top, text.bottom - 1));
        m_editor.OnLButtonDown(flags, inside);
        // The editor took the press, so the release must not also send NOTIFY_CLICK.
        m_pressed = false;
        return true;
    }
    // The first press reports NOTIFY_PRESS and opens the editor; m_pressed stays set for the
    // release handler.
    SendMessageW(NOTIFY_PRESS, 0, 0);
    ShowEdit();
    return true;
}

bool MEdit::OnControlLButtonUp(UINT flags, CPoint pt)
{
    if (m_editor.OnLButtonUp(flags, pt)) {
        return true;
    }
    // Both flags are copied and then cleared, so every release path ends the press.
    bool pressed = m_pressed;
    bool iconPressed = m_iconPressed;
    m_pressed = m_iconPressed = false;
    if (!IsEnabled()) {
        return false;
    }
    bool inside = m_rect.PtInRect(pt);
    SetHover(inside, GetIconRect().PtInRect(pt));
    if (iconPressed) {
        UpdateControl(false);
        // The button acts only if the release is still over the icon; editing is closed first so
        // listeners see settled text.
        if (GetIconRect().PtInRect(pt)) {
            HideEdit();
            SendMessageW(NOTIFY_EDITBUTTON, 0, 0);
        }
        return true;
    }
    if (pressed && inside) {
        SendMessageW(NOTIFY_CLICK, 0, 0);
    }
    return pressed;
}

bool MEdit::OnControlScroll(bool, UINT down, CPoint)
{
    // The wheel reaches the editor only in multi-line mode.
    return m_editor.Model().IsMultiLine() && m_editor.OnScroll(down != 0);
}

bool MEdit::OnControlKeyDown(UINT vk, UINT repeat, UINT flags)
{
    // Space with no modifier flags on a focused, enabled, idle field opens editing like a press.
    if (vk == VK_SPACE && flags == 0 && IsFocused() && IsEnabled() && !IsEditing()) {
        SendMessageW(NOTIFY_PRESS, 0, 0);
        ShowEdit();
        // The space this key types must not replace the text the editor opened with.
        m_editor.SwallowChar(' ');
        return true;
    }
    return EditHostControl::OnControlKeyDown(vk, repeat, flags);
}

} // namespace lumo
