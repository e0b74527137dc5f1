/*
 * A list of text rows with optional icons from an image list, built on NamedRowList, which holds
 * the rows, selection, hover and the inline rename editor. Presses and double clicks go to the
 * open editor first; otherwise a press closes any edit, selects the row under it and sends
 * NOTIFY_PRESS with its index, and a double click sends NOTIFY_DBLCLK. DrawRow paints the
 * selection or hover veil, the icon and the text, leaving the edited row's text to the editor.
 */
#include "lumoui/MListBox.h"
#include "lumoui/ControlFactory.h"
#include "lumoui/MImageList.h"
#include "lumoui/MRender.h"
#include "lumoui/Manager.h"
#include "lumoui/Messages.h"

namespace lumo {

namespace {

constexpr int kRowHeight = 30;
constexpr ARGB kHoverVeil = 0x20FFFFFF;
constexpr ARGB kEditBack = 0xFF061835;
constexpr int kMargin = 4;

} // namespace

MListBox::MListBox(MObject* parent, UINT id, CRect rect, int visible)
    : NamedRowList(parent, id, rect, visible, kRowHeight)
{
    // Double clicks must be enabled for OnControlLButtonDblClk to receive them.
    SetDblClk(true);
    m_editor.SetBackColor(kEditBack);
    // Opening the rename editor selects all of the row's text.
    m_editSelectsAll = true;
}

MListBox::~MListBox() = default;

int MListBox::AddString(const std::string& text, int image)
{
    return InsertRow(-1, Row { text, image, 0 });
}

int MListBox::InsertString(int index, const std::string& text, int image)
{
    return InsertRow(index, Row { text, image, 0 });
}

bool MListBox::DeleteItem(int index)
{
    int sel = m_sel;
    if (!NamedRowList::DeleteItem(index)) {
        return false;
    }
    // The selection follows the rows it named: deleting 2 with selection 5 gives 4, deleting 5
    // gives -1, deleting 7 leaves 5.
    Select(sel == index ? -1 : sel > index ? sel - 1 : sel);
    return true;
}

void MListBox::SetImageList(MImageList* list)
{
    m_imageList = list;
    UpdateControl(false);
}

int MListBox::TextLeft() const
{
    // Text starts 8 pixels in, plus row height minus margin for the icon when images are on: with
    // 30-pixel rows, 8 + 26 = 34.
    return kMargin * 2 + (m_imageList ? m_rowHeight - kMargin : 0);
}

// The editor's rect lines up with where DrawRow draws the text.
CRect MListBox::EditRectOf(int index) const
{
    CRect r = GetItemRect(index);
    r.left += TextLeft();
    r.right -= kMargin;
    return r;
}

// Input -------------------------------------------------------------------------------------------

bool MListBox::OnControlLButtonDown(UINT flags, CPoint pt)
{
    if (EditorTakesPress(flags, pt)) {
        return true;
    }
    // A press the editor did not take closes any open edit before hit-testing.
    EndEdit();
    // A disabled list hit-tests as -1, so the press falls through as unhandled.
    int row = IsEnabled() ? HitTestRow(pt) : -1;
    if (row < 0) {
        return false;
    }
    Select(row);
    SendMessageW(NOTIFY_PRESS, static_cast<WPARAM>(row), 0);
    return true;
}

bool MListBox::OnControlLButtonUp(UINT flags, CPoint pt)
{
    return EditorTakesRelease(flags, pt);
}

bool MListBox::OnControlLButtonDblClk(UINT flags, CPoint pt)
{
    if (EditorTakesPress(flags, pt)) {
        return true;
    }
    int row = IsEnabled() ? HitTestRow(pt) : -1;
    if (row < 0) {
        return false;
    }
    SendMessageW(NOTIFY_DBLCLK, static_cast<WPARAM>(row), 0);
    return true;
}

bool MListBox::OnControlRButtonUp(UINT, CPoint pt)
{
    return RightRelease(pt, false);
}

// Drawing -----------------------------------------------------------------------------------------

void MListBox::DrawRow(HDC dc, int index, const CRect& row)
{
    // Selection takes precedence over hover.
    if (index == m_sel) {
        MRender::FillSolidRect(dc, row, Manager::GetSelectColor());
    } else if (index == m_hover) {
        MRender::DrawColor(dc, row, kHoverVeil);
    }
    const Row& item = RowAt(index);
    if (m_imageList && item.image >= 0) {
        // The icon is a square inset by the margin, e.g. 30 - 8 = 22 pixels per side.
        int side = m_rowHeight - 2 * kMargin;
        CRect icon(
            row.left + kMargin, row.top + kMargin, row.left + kMargin + side, row.top + kMargin + side);
        m_imageList->DrawItemIcon(dc, icon, item.image);
    }
    // The row being edited shows the editor's text instead.
    if (index != GetEditItem()) {
        CRect text(row.left + TextLeft(), row.top, row.right - kMargin, row.bottom);
        MRender::DrawTextW(dc, item.text, GetFont(), text, m_textColor,
            StringFormat::FromDT(DT_LEFT, DT_VCENTER, StringFormatFlagsNoWrap));
    }
}

} // namespace lumo

LUMO_REGISTER_CONTROL_AS(lumo::MListBox, "MListBox", lumo::kWindowFactory | lumo::kContainerFactory)
