#pragma once

// A name list (profiles, macros) as a recorder: its rows, its selection and how often its editor
// was opened.

#include "mainwnd/NameListView.h"

#include <string>
#include <vector>

namespace clavora::test {

struct NameRow {
    std::string text;
    int id = 0;
};

struct NameListRecorder : INameListView {
    void Clear() override
    {
        rows.clear();
        selection = -1;
    }
    void Add(const std::string& text, int id) override { rows.push_back({ text, id }); }
    void Remove(int row) override
    {
        rows.erase(rows.begin() + row);
        selection = -1;
    }
    int Count() const override { return static_cast<int>(rows.size()); }
    std::string RowText(int row) const override { return rows.at(static_cast<size_t>(row)).text; }
    void SetRowText(int row, const std::string& text) override { rows.at(static_cast<size_t>(row)).text = text; }
    int RowData(int row) const override { return row >= 0 && row < Count() ? rows[static_cast<size_t>(row)].id : 0; }
    int Selection() const override { return selection; }
    // Like the control, a row that does not exist selects none.
    void Select(int row) override { selection = row >= 0 && row < Count() ? row : -1; }
    void OpenEditor() override { ++editorsOpened; }

    std::vector<std::string> Texts() const { return RowTexts(*this); }

    std::vector<NameRow> rows;
    int selection = -1;
    int editorsOpened = 0;
};

} // namespace clavora::test
