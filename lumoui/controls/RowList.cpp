/*
 * Runs a scrolling list of fixed-height rows and leaves the row storage to a derived class through
 * GetItemCount, EraseRow, ClearRows and SwapRows, which it calls under m_rowLock. It keeps the
 * selection, hover and edit indices (m_sel, m_hover, m_edit) in step as rows are inserted, deleted
 * or swapped. Changes to the row count go through RowsChanged: on the window thread they reach the
 * scroll bar at once, and from any other thread they are marked pending and applied at the next
 * DrawControl. A single inline editor can sit over one row, and PlaceEditor moves it after every
 * scroll or layout change.
 */
#include "lumoui/RowList.h"
#include "lumoui/MRender.h"
#include "lumoui/Messages.h"
#include "lumoui/PaintManager.h"

#include <algorithm>
#include <cstdint>

namespace lumo {

namespace {

// Id of the vertical scroll bar; its NOTIFY_POSITION messages move the open editor.
constexpr UINT kVerticalBarId = 1;

} // namespace

RowList::RowList(MObject* parent, UINT id, CRect rect, int visible, int rowHeight)
    : EditHostControl(parent, id, rect, visible)
    , m_rowHeight(std::max(1, rowHeight))
    , m_windowThread(std::this_thread::get_id())
{
}

RowList::~RowList() = default;

// Geometry ----------------------------------------------------------------------------------------

int RowList::GetContentOffset() const
{
    // A negative scroll offset is treated as 0.
    return std::max(0, GetScrollOffset().y);
}

int RowList::GetFirstVisibleRow() const
{
    std::lock_guard lock(m_rowLock);
    if (GetItemCount() == 0) {
        return -1;
    }
    // With offset 45 and row height 20 the first row is 45 / 20 = 2, capped at the last row.
    return std::min(GetItemCount() - 1, GetContentOffset() / m_rowHeight);
}

int RowList::GetLastVisibleRow() const
{
    std::lock_guard lock(m_rowLock);
    int count = GetItemCount();
    if (count == 0) {
        return -1;
    }
    // With top 0, bottom 100, offset 45 and height 20 this gives (100 + 45 - 0) / 20 = 7, which is
    // then clamped into the row range.
    int last = (m_rect.bottom + GetContentOffset() - m_rect.top) / m_rowHeight;
    return std::clamp(last, 0, count - 1);
}

int RowList::HitTestRow(CPoint pt) const
{
    if (!GetViewRect().PtInRect(pt)) {
        return -1;
    }
    // For pt.y 130, top 100, offset 45 and height 20 this is (30 + 45) / 20 = 3.
    int row = (pt.y - m_rect.top + GetContentOffset()) / m_rowHeight;
    std::lock_guard lock(m_rowLock);
    return row >= 0 && row < GetItemCount() ? row : -1;
}

CRect RowList::GetItemRect(int index) const
{
    {
        std::lock_guard lock(m_rowLock);
        if (index < 0 || index >= GetItemCount()) {
            return CRect();
        }
    }
    CRect view = GetViewRect();
    // Rows scrolled out above the view get a top above m_rect.top; an invalid index gives an empty
    // rect, which callers read as "no such row".
    int top = m_rect.top + index * m_rowHeight - GetContentOffset();
    return CRect(view.left, top, view.right, top + m_rowHeight);
}

void RowList::EnsureVisible(int index)
{
    CRect row = GetItemRect(index);
    MScroll* bar = GetScrollVertical();
    // The content height that does not fit; when it is 0 or less, nothing scrolls.
    int hidden = GetVirtualSize().cy - m_rect.Height();
    if (row.IsRectEmpty() || hidden <= 0) {
        return;
    }
    int offset = GetContentOffset();
    // Moves the offset by exactly the part of the row lying outside the view.
    if (row.top < m_rect.top) {
        offset -= m_rect.top - row.top;
    } else if (row.bottom > m_rect.bottom) {
        offset += row.bottom - m_rect.bottom;
    } else {
        return;
    }
    // The position that gives this offset, rounded up so the row is not cut by a pixel.
    int64_t range = bar->GetRange();
    // Position = ceil(offset * range / hidden): offset 45, range 200 and hidden 100 give (9000 +
    // 99) / 100 = 90. The editor is moved only when the bar reports a change.
    if (bar->SetScrollCurrentPos(static_cast<int>((offset * range + hidden - 1) / hidden))) {
        PlaceEditor();
        UpdateControl(true);
    }
}

void RowList::SetItemHeight(int height)
{
    height = std::max(1, height);
    if (height == m_rowHeight) {
        return;
    }
    m_rowHeight = height;
    // A new height changes the content height, so the scroll bar is rebuilt.
    RowsChanged(false);
}

void RowList::RowsChanged(bool toEnd)
{
    // The scroll bar may only be touched on the window thread; other threads just set flags.
    if (std::this_thread::get_id() != m_windowThread) {
        // Rows added by another thread (a recorder): the scroll bar belongs to the window
        // thread, which catches up before it draws the rows.
        if (toEnd) {
            m_pendingToEnd = true;
        }
        m_rowsPending = true;
        UpdateControl(true);
        return;
    }
    ApplyRowCount(toEnd);
    UpdateControl(true);
}

void RowList::ApplyRowCount(bool toEnd)
{
    m_rowsPending = false;
    // exchange takes a scroll-to-end request left by another thread, so the request still counts
    // when the window thread applies the count first.
    toEnd = m_pendingToEnd.exchange(false) || toEnd;
    int count = 0;
    {
        std::lock_guard lock(m_rowLock);
        count = GetItemCount();
    }
    int content = count * m_rowHeight;
    m_virtualHeight = content;
    UpdateScrollBars();
    MScroll* bar = GetScrollVertical();
    // One notch of the wheel moves the rows by one row: the bar's position runs over the
    // whole content while the rows only move by what does not fit.
    int hidden = content - m_rect.Height();
    // Rows 20 px high, 10 rows (content 200) and a 100 px view give hidden 100 and a step of (20 *
    // 200 + 99) / 100 = 40.
    bar->SetScrollStep(hidden > 0
            ? static_cast<int>((static_cast<int64_t>(m_rowHeight) * content + hidden - 1) / hidden)
            : 0);
    if (toEnd) {
        // Scrolls to the bottom, as when new rows arrive at the end.
        bar->SetScrollCurrentPos(bar->GetRange());
    }
    PlaceEditor();
}

// Selection and row bookkeeping ---------------------------------------------------------------------

bool RowList::Select(int index)
{
    // Returns false with no repaint when the selection is unchanged.
    if (index == m_sel) {
        return false;
    }
    m_sel = index;
    UpdateControl(true);
    return true;
}

void RowList::SetHover(int index)
{
    if (index != m_hover) {
        m_hover = index;
        UpdateControl(true);
    }
}

bool RowList::SetCurSel(int index)
{
    // -1 clears the selection; any other index must be a row.
    if (index != -1 && !IsRow(index)) {
        return false;
    }
    // Moving the selection off the edited row commits the edit.
    if (IsEditing() && index != GetEditItem()) {
        EndEdit();
    }
    Select(index);
    return true;
}

bool RowList::DeleteItem(int index)
{
    {
        std::lock_guard lock(m_rowLock);
        if (!IsRow(index)) {
            return false;
        }
        EraseRow(index);
    }
    // m_edit is cleared before the editor ends, so an end handler reading the edit row through
    // TakeEditRow gets -1 and stores nothing.
    if (m_editor.IsActive() && m_edit == index) {
        // The row is gone: there is nothing left to take the text.
        m_edit = -1;
        m_editor.End(EditEnd::Closed);
    } else if (m_edit > index) {
        // Rows below the deleted one move up by one, so the edit index follows its row.
        --m_edit;
    }
    // Selection and hover are cleared rather than shifted.
    m_sel = -1;
    m_hover = -1;
    RowsChanged(false);
    return true;
}

void RowList::DeleteAllItems()
{
    {
        std::lock_guard lock(m_rowLock);
        ClearRows();
    }
    if (m_editor.IsActive()) {
        m_edit = -1;
        m_editor.End(EditEnd::Closed);
    }
    m_sel = m_hover = m_edit = -1;
    RowsChanged(false);
}

bool RowList::SwapItem(int a, int b)
{
    // The early check avoids closing the editor for a swap that cannot happen; it is repeated
    // under the lock because rows can change in between.
    if (a == b || !IsRow(a) || !IsRow(b)) {
        return false;
    }
    // An open editor belongs to its row, not to the place the row leaves.
    EndEdit();
    {
        std::lock_guard lock(m_rowLock);
        if (!IsRow(a) || !IsRow(b)) {
            return false;
        }
        SwapRows(a, b);
    }
    UpdateControl(true);
    return true;
}

void RowList::RowInserted(int index)
{
    // Each index at or past the insertion point moves down so it keeps its row: selection 2
    // becomes 3 after an insert at 2, while -1 stays unset.
    for (int* row : { &m_sel, &m_hover, &m_edit }) {
        if (*row >= index) {
            ++*row;
        }
    }
    RowsChanged(false);
}

// Editing -------------------------------------------------------------------------------------------

bool RowList::BeginEdit(int index, const std::string& text, bool selectAll)
{
    // Needs a manager, an enabled and visible control and an existing row.
    if (!m_manager || !IsEnabled() || !IsVisible() || GetItemRect(index).IsRectEmpty()) {
        return false;
    }
    // An editor open on another row is committed first.
    if (m_editor.IsActive() && m_edit != index) {
        EndEdit();
    }
    // Scrolls before Begin so that EditRectOf gives the row's on-screen place; m_edit is set first
    // and reset if Begin fails.
    EnsureVisible(index);
    m_edit = index;
    if (!m_editor.Begin(EditRectOf(index), text, selectAll)) {
        m_edit = -1;
        return false;
    }
    if (m_manager->GetFocusControl() != this) {
        m_manager->SetFocusControl(this);
    }
    UpdateControl(true);
    // lParam carries the row that is being edited.
    SendMessageW(NOTIFY_EDITBEGIN, 0, index);
    return true;
}

void RowList::EndEdit()
{
    m_editor.End(EditEnd::Enter);
}

int RowList::TakeEditRow()
{
    // Hands the edit row to the caller once and clears it together with the press state.
    int row = m_edit;
    m_edit = -1;
    m_editorPressed = false;
    UpdateControl(true);
    return row;
}

CRect RowList::EditorRect() const
{
    // Without an edit row, the editor's own last rect is used.
    return m_edit >= 0 ? EditRectOf(m_edit) : m_editor.GetRect();
}

void RowList::PlaceEditor()
{
    if (m_editor.IsActive() && m_edit >= 0) {
        m_editor.SetRect(EditRectOf(m_edit));
    }
}

bool RowList::EditorTakesPress(UINT flags, CPoint pt)
{
    // Records whether the editor took the press, so later moves and the release go to it rather
    // than to the rows.
    m_editorPressed = m_editor.IsActive() && GetViewRect().PtInRect(pt) && m_editor.OnLButtonDown(flags, pt);
    return m_editorPressed;
}

bool RowList::RightRelease(CPoint pt, bool offRows)
{
    if (!IsEnabled()) {
        return false;
    }
    int row = HitTestRow(pt);
    // A right click off the edited row commits the edit, then selects the row hit, or -1.
    if (IsEditing() && row != GetEditItem()) {
        EndEdit();
    }
    Select(row);
    bool inside = m_rect.PtInRect(pt);
    // Sent only inside the control; a click in the empty area below the rows (row -1) is reported
    // only when offRows is set.
    if (inside && (row >= 0 || offRows)) {
        SendMessageW(NOTIFY_RCLICK, static_cast<WPARAM>(row), 0);
    }
    return inside;
}

bool RowList::EditorTakesRelease(UINT flags, CPoint pt)
{
    if (!m_editorPressed) {
        return false;
    }
    m_editorPressed = false;
    m_editor.OnLButtonUp(flags, pt);
    return true;
}

// Drawing -----------------------------------------------------------------------------------------

void RowList::DrawControl(HDC& hdc, CRect)
{
    // Applies a row count left pending by another thread before anything is measured.
    if (m_rowsPending) {
        ApplyRowCount(false);
    }
    CRect view = GetViewRect();
    int w = view.Width();
    if (w > 0 && view.Height() > 0) {
        std::lock_guard lock(m_rowLock);
        int first = GetFirstVisibleRow();
        int last = GetLastVisibleRow();
        // The bitmap holds rows first..last; shift is how much of the first row lies above the
        // view, so offset 45, first row 2 and height 20 give 5.
        if (first >= 0 && UpdateMemDC(hdc, w, (last - first + 1) * m_rowHeight)) {
            MemDC& rows = GetMemDC();
            int shift = GetContentOffset() - first * m_rowHeight;
            // Rows draw over what lies under the list; the part of the first row scrolled out
            // at the top is clipped when the bitmap goes back.
            rows.Clear();
            MRender::BitBlt(
                rows.GetDC(), 0, 0, w, rows.Height(), MRender::GetTarget(hdc), view.left, view.top - shift);
            for (int i = first; i <= last; ++i) {
                int y = (i - first) * m_rowHeight;
                DrawRow(rows.GetDC(), i, CRect(0, y, w, y + m_rowHeight));
            }
            cairo_surface_flush(rows.GetSurface());
            // The copy back is cut to the view height.
            int h = std::min(view.Height(), rows.Height() - shift);
            MRender::BitBlt(hdc, view.left, view.top, w, h, rows.GetSurface(), 0, shift);
        }
    }
    if (m_editor.IsActive()) {
        // The editor is clipped to the view so it cannot draw outside the rows.
        cairo_save(hdc);
        cairo_rectangle(hdc, view.left, view.top, view.Width(), view.Height());
        cairo_clip(hdc);
        m_editor.Draw(hdc);
        cairo_restore(hdc);
    }
}

// State hooks -------------------------------------------------------------------------------------

void RowList::SetControlRect(CRect rect)
{
    EditHostControl::SetControlRect(rect);
    // A new size changes the hidden height, and with it the scroll step and the editor place.
    RowsChanged(false);
}

void RowList::SetControlEnabled(bool enabled)
{
    if (!enabled) {
        // A disabled list shows no hover.
        m_hover = -1;
    }
    EditHostControl::SetControlEnabled(enabled);
}

LRESULT RowList::OnBaseMessage(UINT controlID, UINT code, WPARAM wParam, LPARAM lParam)
{
    if (code == NOTIFY_POSITION && controlID == kVerticalBarId) {
        PlaceEditor();
    }
    return EditHostControl::OnBaseMessage(controlID, code, wParam, lParam);
}

bool RowList::OnControlMouseMove(UINT flags, CPoint pt)
{
    if (m_editorPressed) {
        m_editor.OnMouseMove(flags, pt);
        return true;
    }
    SetHover(IsEnabled() ? HitTestRow(pt) : -1);
    return m_rect.PtInRect(pt);
}

bool RowList::OnControlScroll(bool vertical, UINT down, CPoint pt)
{
    // After a scroll that was handled, the rows have moved under the pointer, so the editor and
    // the hover row are updated.
    bool handled = EditHostControl::OnControlScroll(vertical, down, pt);
    if (handled) {
        PlaceEditor();
        SetHover(HitTestRow(pt));
    }
    return handled;
}

} // namespace lumo
