#pragma once

// INameListView - what the operations on a list of named items (profiles, macros) need from the
// list control: rows of a shown text and an id each, one selected row and an editor for a row's
// text. DListBoxNames binds it to the toolkit's list; tests bind it to a recorder.

#include <string>
#include <vector>

namespace clavora {

class INameListView {
public:
    virtual ~INameListView() = default;
    virtual void Clear() = 0;
    virtual void Add(const std::string& text, int id) = 0;
    virtual void Remove(int row) = 0;
    virtual int Count() const = 0;
    virtual std::string RowText(int row) const = 0;
    virtual void SetRowText(int row, const std::string& text) = 0;
    // 0 for a bad row.
    virtual int RowData(int row) const = 0;
    // -1 when no row is selected.
    virtual int Selection() const = 0;
    // -1 selects none. Notifies nothing.
    virtual void Select(int row) = 0;
    // Opens the in-place editor on the selected row.
    virtual void OpenEditor() = 0;
};

// The first row holding this id; -1 when none does.
int RowOfData(const INameListView& list, int id);
// The row an in-place edit ended on: `row` when it is one, else the selected row; -1 for none.
int EditedRow(const INameListView& list, int row);
// Every row's text, in order.
std::vector<std::string> RowTexts(const INameListView& list);

} // namespace clavora
