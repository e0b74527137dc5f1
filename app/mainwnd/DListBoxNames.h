#pragma once

// DListBoxNames - a name list (INameListView) on a toolkit DListBox: the row's item data is the
// id. The control may be missing (null); then the list is empty and changes do nothing.

#include "mainwnd/NameListView.h"

namespace lumo {
class DListBox;
} // namespace lumo

namespace clavora {

class DListBoxNames final : public INameListView {
public:
    // `list` is the place the window keeps the control's pointer in; it is read on every call,
    // so the control may be created after this object.
    explicit DListBoxNames(lumo::DListBox* const& list);

    void Clear() override;
    void Add(const std::string& text, int id) override;
    void Remove(int row) override;
    int Count() const override;
    std::string RowText(int row) const override;
    void SetRowText(int row, const std::string& text) override;
    int RowData(int row) const override;
    int Selection() const override;
    void Select(int row) override;
    void OpenEditor() override;

private:
    lumo::DListBox* const& m_list;
};

} // namespace clavora
