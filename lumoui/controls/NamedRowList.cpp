/*
 * Keeps the rows (text plus a long value) for a RowList and adds renaming of the selected row
 * through the inherited inline editor. Public accessors take RowLock(), check the index and return
 * a fallback value when the index is out of range. The EraseRow, ClearRows and SwapRows hooks
 * carry no checks of their own, because RowList calls them while it holds its row lock after
 * checking the indices. ShowEdit opens the editor on the selection, and OnEditorEnded writes the
 * new text into the row and notifies the parent.
 */
#include "lumoui/NamedRowList.h"
#include "lumoui/Messages.h"

#include <algorithm>
#include <utility>

namespace lumo {

NamedRowList::NamedRowList(MObject* parent, UINT id, CRect rect, int visible, int rowHeight)
    : RowList(parent, id, rect, visible, rowHeight)
{
}

NamedRowList::~NamedRowList() = default;

// Rows --------------------------------------------------------------------------------------------

int NamedRowList::GetItemCount() const
{
    std::lock_guard lock(RowLock());
    return static_cast<int>(m_rows.size());
}

// Index -1 appends, and any index from 0 to the count is accepted, so with 3 rows index 3 appends
// and index 4 returns -1.
int NamedRowList::InsertRow(int index, Row row)
{
    {
        std::lock_guard lock(RowLock());
        int count = static_cast<int>(m_rows.size());
        if (index == -1) {
            index = count;
        } else if (index < 0 || index > count) {
            return -1;
        }
        m_rows.insert(m_rows.begin() + index, std::move(row));
    }
    // Runs once the lock scope has closed; it shifts selection, hover and edit indices at or past
    // the new row and refreshes the scroll bar.
    RowInserted(index);
    return index;
}

bool NamedRowList::ModifyItemString(int index, const std::string& text)
{
    {
        std::lock_guard lock(RowLock());
        if (!IsRow(index)) {
            return false;
        }
        m_rows[static_cast<size_t>(index)].text = text;
    }
    // Callers put a refused name back this way; the row must show it.
    UpdateControl(true);
    return true;
}

std::string NamedRowList::GetItemText(int index) const
{
    std::lock_guard lock(RowLock());
    // An out-of-range index yields an empty string.
    return IsRow(index) ? RowAt(index).text : std::string();
}

bool NamedRowList::SetItemData(int index, long data)
{
    std::lock_guard lock(RowLock());
    if (!IsRow(index)) {
        return false;
    }
    m_rows[static_cast<size_t>(index)].data = data;
    return true;
}

long NamedRowList::GetItemData(int index) const
{
    std::lock_guard lock(RowLock());
    // An out-of-range index yields 0, which cannot be told apart from a stored 0.
    return IsRow(index) ? RowAt(index).data : 0;
}

int NamedRowList::FindString(const std::string& text) const
{
    std::lock_guard lock(RowLock());
    // Exact comparison; when names repeat, the lowest matching index is returned.
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& r) { return r.text == text; });
    return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

int NamedRowList::FindItemData(long data) const
{
    std::lock_guard lock(RowLock());
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& r) { return r.data == data; });
    return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

// Expects a valid index; RowList::DeleteItem checks it with IsRow under the row lock before
// calling.
void NamedRowList::EraseRow(int index)
{
    m_rows.erase(m_rows.begin() + index);
}

void NamedRowList::ClearRows()
{
    m_rows.clear();
}

void NamedRowList::SwapRows(int a, int b)
{
    // RowList::SwapItem checks both indices again under the lock before calling.
    std::swap(m_rows[static_cast<size_t>(a)], m_rows[static_cast<size_t>(b)]);
}

// Renaming ------------------------------------------------------------------------------------------

void NamedRowList::EnableShowEdit(bool enable)
{
    m_showEdit = enable;
    // Turning renaming off ends any open edit the way Enter does.
    if (!enable) {
        EndEdit();
    }
}

bool NamedRowList::ShowEdit()
{
    // Needs renaming turned on, an enabled control and a selected row; the font and colour are
    // copied on every call so the editor matches the list's current look.
    if (!m_showEdit || !IsEnabled() || !IsRow(m_sel)) {
        return false;
    }
    m_editor.SetFont(GetFont());
    m_editor.SetTextColor(m_textColor);
    return BeginEdit(m_sel, GetItemText(m_sel), m_editSelectsAll);
}

void NamedRowList::OnEditorEnded(InlineEditor& editor, EditEnd how)
{
    // The edit row is taken and cleared before any check, so an escaped edit still leaves no edit
    // row; -1 here means the row was deleted while it was being edited.
    int row = TakeEditRow();
    if (row < 0 || how == EditEnd::Escape) {
        return;
    }
    {
        std::lock_guard lock(RowLock());
        // An unchanged name, or a row that no longer exists, gives no notification and no repaint.
        if (!IsRow(row) || RowAt(row).text == editor.GetText()) {
            return;
        }
        m_rows[static_cast<size_t>(row)].text = editor.GetText();
    }
    // Sent after the lock scope, so a handler can call locking methods such as ModifyItemString;
    // lParam carries the row.
    SendMessageW(NOTIFY_EDITEND, 0, row);
    UpdateControl(true);
}

} // namespace lumo
