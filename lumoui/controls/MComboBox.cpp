/*
 * Shows a drop-down selector: a face drawn from a per-state cache with the selected item's text on
 * it, and a popup CComboBoxWnd opened by a click or a key. Items live in m_items, with m_curSel as
 * the selected index or -1; inserts and deletes keep m_curSel on the same item, and ShowSelection
 * keeps the title in step. The popup gets its items and selection through Options, reports a
 * choice back through OnMessage as NOTIFY_CLICK with kChosen, and ends with NOTIFY_POPUPCLOSED,
 * which is what clears m_open. A replaced or destroyed drop-down is handed to
 * PaintManager::DeleteLater.
 */
#include "lumoui/MComboBox.h"
#include "controls/ComboFace.h"
#include "lumoui/CComboBoxWnd.h"
#include "lumoui/MRender.h"
#include "lumoui/PaintManager.h"
#include "lumoui/WindowApi.h"

#include <algorithm>

namespace lumo {

LUMO_REGISTER_CONTROL(MComboBox, kWindowFactory | kContainerFactory)

namespace {

// Left padding of the title inside the face.
constexpr int kTextInset = 6;
constexpr ARGB kGreyText = 0xFF808080;
// The flags value that OnControlKeyDown requires with VK_DOWN to open the list.
constexpr UINT kModAlt = 18;

} // namespace

MComboBox::MComboBox(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, visible != 0, enabled != 0)
{
    m_states.Enable(enabled != 0);
    SetCursor(IDC_HAND);
}

MComboBox::~MComboBox()
{
    if (m_dropDown) {
        // The drop-down may be the window whose handler is removing this combo: it is told
        // nothing more, hidden now and destroyed once that handler has returned.
        m_dropDown->SetParent(nullptr);
        m_dropDown->ShowWindow(SW_HIDE);
        PaintManager::DeleteLater(std::move(m_dropDown));
    }
}

// Items ---------------------------------------------------------------------------------------------

int MComboBox::AddItem(const std::string& text, long data, const std::string& secondText, ARGB colour)
{
    return InsertItem(-1, text, data, secondText, colour);
}

int MComboBox::InsertItem(
    int index, const std::string& text, long data, const std::string& secondText, ARGB colour)
{
    // -1 appends; any other index must name an existing item, so inserting at GetItemCount() fails
    // and appending needs -1.
    if (index < -1 || index >= GetItemCount()) {
        return -1;
    }
    ComboItem item { text, secondText, colour, data, CRect() };
    if (index == -1) {
        m_items.push_back(std::move(item));
        return GetItemCount() - 1;
    }
    m_items.insert(m_items.begin() + index, std::move(item));
    // Example: with item 2 selected, inserting at 1 moves it to 3 and m_curSel follows; with
    // nothing selected (-1) the check never passes, and the title needs no update because the
    // selected text is the same.
    if (m_curSel >= index) {
        ++m_curSel;
    }
    return index;
}

bool MComboBox::DeleteItem(int index)
{
    if (!IsIndex(index)) {
        return false;
    }
    m_items.erase(m_items.begin() + index);
    // Deleting the selected item clears both the selection and the title; deleting an earlier item
    // only renumbers.
    if (m_curSel == index) {
        SetCurSel(-1);
    } else if (m_curSel > index) {
        --m_curSel;
    }
    return true;
}

void MComboBox::DelAllItems()
{
    m_items.clear();
    m_curSel = -1;
    SetTitle("");
    UpdateControl(false);
}

std::string MComboBox::GetItemText(int index) const
{
    return IsIndex(index) ? m_items[index].text : std::string();
}

bool MComboBox::SetItemText(int index, const std::string& text)
{
    if (!IsIndex(index)) {
        return false;
    }
    if (m_items[index].text != text) {
        m_items[index].text = text;
        // Only the selected item's text is shown on the face.
        if (index == m_curSel) {
            ShowSelection();
        }
    }
    return true;
}

bool MComboBox::SetItemData(int index, long data)
{
    if (!IsIndex(index)) {
        return false;
    }
    m_items[index].data = data;
    return true;
}

long MComboBox::GetItemData(int index) const
{
    return IsIndex(index) ? m_items[index].data : 0;
}

int MComboBox::FindData(long data) const
{
    // The first item with matching data wins; later duplicates can't be found this way.
    auto it
        = std::find_if(m_items.begin(), m_items.end(), [&](const ComboItem& i) { return i.data == data; });
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

// Selection --------------------------------------------------------------------------------------------

void MComboBox::ShowSelection()
{
    SetTitle(IsIndex(m_curSel) ? m_items[m_curSel].text : std::string());
}

bool MComboBox::SetCurSel(int index)
{
    // -1 is accepted and clears the selection; any other out-of-range index leaves the selection
    // unchanged.
    if (index != -1 && !IsIndex(index)) {
        return false;
    }
    m_curSel = index;
    ShowSelection();
    return true;
}

long MComboBox::GetCurData() const
{
    return IsIndex(m_curSel) ? m_items[m_curSel].data : 0;
}

bool MComboBox::SelectData(long data)
{
    int index = FindData(data);
    return index >= 0 && SetCurSel(index);
}

// Drop-down ---------------------------------------------------------------------------------------------

bool MComboBox::OpenDropDown()
{
    HWND owner = m_manager ? m_manager->GetHWND() : nullptr;
    // The popup is placed in screen coordinates, so the owner must be a live window; an empty list
    // is never opened.
    if (m_open || !IsEnabled() || !IsVisible() || m_items.empty() || !IsWindow(owner)) {
        return false;
    }
    CPoint topLeft = m_rect.TopLeft();
    ClientToScreen(owner, &topLeft);
    CRect screen(topLeft, m_rect.Size());
    // A closed drop-down is replaced by a fresh one.
    PaintManager::DeleteLater(std::move(m_dropDown));
    m_dropDown = std::make_unique<CComboBoxWnd>(this);
    CComboBoxWnd::Options options;
    options.items = m_items;
    options.curSel = m_curSel;
    options.font = GetFont();
    options.textColor = m_textColor;
    options.backImage = m_backImage;
    options.scrollResID = m_scrollResID;
    // m_open is raised before Open, and both it and the new window are undone if Open fails, so a
    // later call can try again.
    m_open = true;
    if (!m_dropDown->Open(owner, screen, std::move(options))) {
        m_open = false;
        m_dropDown.reset();
        return false;
    }
    // Repaints in the open state, which GetState reports as 2.
    UpdateControl(false);
    return true;
}

void MComboBox::CloseDropDown()
{
    // m_open stays set here; only NOTIFY_POPUPCLOSED in OnMessage clears it.
    if (m_open && m_dropDown) {
        m_dropDown->DestroyWindow();
    }
}

LRESULT MComboBox::OnMessage(UINT controlID, UINT code, WPARAM wParam, LPARAM lParam)
{
    // wParam is the chosen index; an index that SetCurSel rejects is dropped without a
    // notification, otherwise the parent gets NOTIFY_CLICK with that index.
    if (code == NOTIFY_CLICK && lParam == CComboBoxList::kChosen) {
        int index = static_cast<int>(wParam);
        if (SetCurSel(index)) {
            SendMessageW(NOTIFY_CLICK, static_cast<WPARAM>(index), 0);
        }
        return 0;
    }
    if (code == NOTIFY_POPUPCLOSED) {
        m_open = false;
        // The state machine is reset from the current enabled flag, and the face is repainted out
        // of the open state.
        m_states.Enable(IsEnabled());
        UpdateControl(false);
        return 0;
    }
    return MControlFont::OnMessage(controlID, code, wParam, lParam);
}

int MComboBox::GetState() const
{
    // Face state index: 3 when disabled, 2 while open, otherwise m_states' own state; disabled
    // wins over open.
    if (!IsEnabled()) {
        return 3;
    }
    return m_open ? 2 : m_states.State();
}

CRect MComboBox::GetTextRect() const
{
    // The title runs from the inset to the left edge of the arrow.
    return CRect(m_rect.left + kTextInset, m_rect.top, m_rect.right - comboface::kArrowWidth, m_rect.bottom);
}

void MComboBox::DrawControl(HDC& hdc, CRect)
{
    comboface::DrawCachedFace(*this, hdc, GetState());
    if (!m_title.empty()) {
        // A disabled title is grey whatever m_textColor is; it never wraps and is always centred
        // vertically.
        MRender::DrawTextW(hdc, m_title, GetFont(), GetTextRect(), IsEnabled() ? m_textColor : kGreyText,
            StringFormat::FromDT(m_hAlign, DT_VCENTER, StringFormatFlagsNoWrap));
    }
}

void MComboBox::SetControlVisible(bool visible)
{
    // Hiding or disabling closes an open drop-down first, so it doesn't stay on screen for a
    // control that can't take its choice.
    if (!visible) {
        CloseDropDown();
    }
    MControlFont::SetControlVisible(visible);
}

void MComboBox::SetControlEnabled(bool enabled)
{
    if (!enabled) {
        CloseDropDown();
    }
    m_states.Enable(enabled);
    MControlFont::SetControlEnabled(enabled);
    UpdateControl(false);
}

// Input
// ------------------------------------------------------------------------------------------------------

bool MComboBox::OnControlMouseMove(UINT, CPoint pt)
{
    bool inside = m_rect.PtInRect(pt);
    if (m_states.Move(IsEnabled(), inside)) {
        UpdateControl(false);
    }
    return inside;
}

bool MComboBox::OnControlLButtonDown(UINT, CPoint pt)
{
    // Press returns whether a press started, and the control returns the same value.
    bool started = m_states.Press(IsEnabled(), m_rect.PtInRect(pt));
    if (started) {
        UpdateControl(false);
    }
    return started;
}

bool MComboBox::OnControlLButtonUp(UINT, CPoint pt)
{
    bool inside = m_rect.PtInRect(pt);
    bool changed = false;
    bool click = m_states.Release(IsEnabled(), inside, &changed);
    if (changed) {
        UpdateControl(false);
    }
    // OpenDropDown itself refuses when the list is already open or empty.
    if (click) {
        OpenDropDown();
    }
    return true;
}

bool MComboBox::OnControlKeyDown(UINT vk, UINT repeat, UINT flags)
{
    // Space, Return and F4 open the list; Down opens it only when flags equal kModAlt exactly.
    bool opens = vk == VK_SPACE || vk == VK_RETURN || vk == VK_F4 || (vk == VK_DOWN && flags == kModAlt);
    // Without focus, when disabled or when already open, the key goes to the base control.
    if (opens && IsFocused() && IsEnabled() && !m_open) {
        OpenDropDown();
        return true;
    }
    return MControlFont::OnControlKeyDown(vk, repeat, flags);
}

} // namespace lumo
