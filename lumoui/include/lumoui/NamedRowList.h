#pragma once

// The rows of the named lists (DListBox, MListBox): a text, an image index and item data per
// row, and the rename editor over the selected row's text. An edit that changed the text
// ends with NOTIFY_EDITEND (0, row); Escape keeps the old text. Programmatic changes notify
// nothing.

#include "lumoui/RowList.h"

#include <string>
#include <vector>

namespace lumo {

class NamedRowList : public RowList {
public:
    struct Row {
        std::string text;
        int image = -1;
        long data = 0;
    };

    NamedRowList(MObject* parent, UINT id, CRect rect, int visible, int rowHeight);
    ~NamedRowList() override;

    int GetItemCount() const override;
    // False for a bad index.
    bool ModifyItemString(int index, const std::string& text);
    // "" for a bad index.
    std::string GetItemText(int index) const;
    bool SetItemData(int index, long data);
    // 0 for a bad index.
    long GetItemData(int index) const;
    // First row with exactly this text (case-sensitive) or data; -1 when none.
    int FindString(const std::string& text) const;
    int FindItemData(long data) const;

    // Renaming: off by default; turning it off ends an open edit.
    void EnableShowEdit(bool enable);
    bool IsShowEditEnabled() const { return m_showEdit; }
    // Opens the editor over the selected row (editing enabled, control enabled, a selection).
    bool ShowEdit();

    void OnEditorEnded(InlineEditor& editor, EditEnd how) override;

protected:
    // Inserts before `index`, -1 (or the row count) appends; the new index, -1 for a bad one.
    int InsertRow(int index, Row row);
    // Called under RowLock() with a valid index.
    const Row& RowAt(int index) const { return m_rows[static_cast<size_t>(index)]; }
    void EraseRow(int index) override;
    void ClearRows() override;
    void SwapRows(int a, int b) override;

    // The editor opens with all text selected instead of the caret at the end.
    bool m_editSelectsAll = false;

private:
    std::vector<Row> m_rows; // guarded by RowLock()
    bool m_showEdit = false;
};

} // namespace lumo
