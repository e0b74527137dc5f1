/*
 * A list box of named rows, each holding text, an image index and a data value, that can open an
 * in-place editor on one row. Rows go in through InsertString, selection can be found by data
 * value, and clicks select a row and send press and click notifications. Each row paints a hover
 * or selection fill and an icon from an image list or from the control's own slice strip. It then
 * paints either its text or, for the row being edited, an edit frame and background for the editor
 * to draw over.
 */
#include "lumoui/DListBox.h"
#include "lumoui/MImageList.h"
#include "lumoui/MRender.h"
#include "lumoui/Manager.h"
#include "lumoui/Messages.h"
#include "lumoui/PaintManager.h"

#include <algorithm>

namespace lumo {

LUMO_REGISTER_CONTROL(DListBox, kContainerFactory)

namespace {

// SetEditImage loads the edit skin as this many slices, though DrawRow only ever draws the first
// one.
constexpr int kEditSlices = 4;
// The edit image reaches 3 pixels left of the text and stops 6 pixels short of the right.
constexpr int kEditFrameLeft = 3;
constexpr int kEditFrameRight = 6;
// The edit background fills the frame inside its 1-pixel border.
constexpr int kEditFrameBorder = 1;
// The editor's text sits inside the frame, starting where the row's text starts.
constexpr int kEditInsetY = 4;
constexpr int kEditInsetRight = 4;

} // namespace

DListBox::DListBox(MObject* parent, UINT id, CRect rect, int visible)
    : NamedRowList(parent, id, rect, visible, kRowHeight)
{
    // The row draws the field's background (DrawRow), wider than the text on both sides.
    m_editor.SetBackColor(0);
}

DListBox::~DListBox() = default;

// Rows --------------------------------------------------------------------------------------------

int DListBox::AddString(const std::string& text, long data, int imageIndex)
{
    // Both AddString forms pass image and data in InsertString's order, which differs from this
    // form's own parameter order.
    return InsertString(-1, text, imageIndex, data);
}

int DListBox::AddString(const std::string& text, int imageIndex)
{
    return InsertString(-1, text, imageIndex, 0);
}

int DListBox::InsertString(int index, const std::string& text, int imageIndex, long data)
{
    // Only -1 appends: an index names the row to insert before.
    if (index >= GetItemCount()) {
        return -1;
    }
    return InsertRow(index, Row { text, imageIndex, data });
}

// Selection -------------------------------------------------------------------------------------------

int DListBox::SetCurData(long data)
{
    // Returns FindItemData's answer; when it is negative the current selection is left as it was.
    int index = FindItemData(data);
    if (index >= 0) {
        SetCurSel(index);
    }
    return index;
}

long DListBox::GetCurData() const
{
    return GetItemData(m_sel);
}

// Look ------------------------------------------------------------------------------------------------

void DListBox::SetImageList(MImageList* list)
{
    m_imageList = list;
    UpdateControl(true);
}

bool DListBox::SetEditImage(const std::string& fileName)
{
    // Without a manager nothing is loaded and the previous edit image stays in place.
    ImgResInfo* info = m_manager ? m_manager->AddImgResInfo(fileName, kEditSlices) : nullptr;
    if (!info) {
        return false;
    }
    m_editImage = info->image;
    m_editSlice = CSize(info->sliceWidth, info->sliceHeight);
    UpdateControl(true);
    return true;
}

// Editing ---------------------------------------------------------------------------------------------

CRect DListBox::GetTextRect(int index) const
{
    CRect row = GetItemRect(index);
    if (row.IsRectEmpty()) {
        return row;
    }
    row.left += kImageColumn;
    return row;
}

CRect DListBox::EditRectOf(int index) const
{
    CRect text = GetTextRect(index);
    // The editor box drops kEditInsetY at the top and bottom and stops short on the right; e.g. a
    // text rect (30, 0, 200, 24) gives (30, 4, 190, 20).
    return CRect(text.left, text.top + kEditInsetY, text.right - kEditFrameRight - kEditInsetRight,
        text.bottom - kEditInsetY);
}

// Mouse -----------------------------------------------------------------------------------------------

bool DListBox::OnControlLButtonDown(UINT flags, CPoint pt)
{
    if (!IsEnabled()) {
        return false;
    }
    // An open editor gets the press before row selection does.
    if (EditorTakesPress(flags, pt)) {
        return true;
    }
    int row = HitTestRow(pt);
    if (row >= 0) {
        // Pressing a different row closes the editor before the selection moves.
        if (IsEditing() && row != GetEditItem()) {
            EndEdit();
        }
        Select(row);
        SendMessageW(NOTIFY_PRESS, static_cast<WPARAM>(row), 0);
    }
    UpdateControl(true);
    return true;
}

bool DListBox::OnControlLButtonUp(UINT flags, CPoint pt)
{
    // The editor sees the release even when the control is disabled, because it is asked before
    // the enabled check.
    if (EditorTakesRelease(flags, pt)) {
        return true;
    }
    if (!IsEnabled()) {
        return false;
    }
    int row = HitTestRow(pt);
    if (row >= 0) {
        Select(row);
        SendMessageW(NOTIFY_CLICK, static_cast<WPARAM>(row), 0);
    }
    // The release counts as handled only when it lands inside the control.
    return m_rect.PtInRect(pt);
}

bool DListBox::OnControlRButtonUp(UINT, CPoint pt)
{
    return RightRelease(pt, true);
}

// Drawing -----------------------------------------------------------------------------------------------

void DListBox::DrawRowImage(HDC dc, const Row& item, bool selected, const CRect& column) const
{
    if (m_imageList && item.image >= 0 && item.image < m_imageList->GetImageCount()) {
        CSize size = m_imageList->GetIconSize();
        CPoint at = MRender::GetOriginPoint(column, size, DT_CENTER, DT_VCENTER);
        m_imageList->DrawItemIcon(dc, CRect(at, size), item.image);
        return;
    }
    if (m_image && m_sliceWidth > 0) {
        // The second slice marks selection only if the strip has one; with a single slice, min(1,
        // 0) keeps slice 0.
        int slice = std::min(selected ? 1 : 0, m_sliceCount - 1);
        DrawSliceAt(dc, slice, MRender::GetOriginPoint(column, GetImageSize(), DT_CENTER, DT_VCENTER));
    }
}

void DListBox::DrawRow(HDC dc, int index, const CRect& row)
{
    const Row& item = RowAt(index);
    bool selected = index == m_sel;
    if (selected || index == m_hover) {
        MRender::FillSolidRect(
            dc, CRect(row.left + 1, row.top, row.right - 1, row.bottom), Manager::GetSelectColor());
    }
    DrawRowImage(dc, item, selected, CRect(row.left, row.top, row.left + kImageColumn, row.bottom));
    CRect text(row.left + kImageColumn, row.top, row.right, row.bottom);
    if (index == GetEditItem()) {
        // The edit frame reaches kEditFrameLeft into the image column and stops kEditFrameRight
        // short of the row's right edge; e.g. text from 30 to 200 gives a frame from 27 to 194
        // and, once the border is taken off, a background from 28 to 193.
        CRect frame(text.left - kEditFrameLeft, text.top, text.right - kEditFrameRight, text.bottom);
        if (m_editImage && m_editSlice.cx > 0) {
            MRender::DrawImageFrame(
                dc, m_editImage.get(), frame, 0, 0, m_editSlice.cx, m_editSlice.cy, kEditEdge);
        }
        frame.DeflateRect(kEditFrameBorder, kEditFrameBorder);
        MRender::FillSolidRect(dc, frame, ColorRefToARGB(kEditBackColor));
        return;
    }
    StringFormat format;
    format.alignment = StringAlignmentNear;
    format.lineAlignment = StringAlignmentCenter;
    format.flags = StringFormatFlagsNoWrap;
    MRender::DrawTextW(dc, item.text, GetFont(), text, m_textColor, format);
}

} // namespace lumo
