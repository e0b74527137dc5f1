/*
 * Helpers over INameListView that find rows by id, choose an edit's row and collect texts, each
 * walking rows 0 to Count()-1.
 */
#include "mainwnd/NameListView.h"

namespace clavora {

int RowOfData(const INameListView& list, int id)
{
    for (int row = 0; row < list.Count(); ++row) {
        if (list.RowData(row) == id)
            return row;
    }
    return -1;
}

int EditedRow(const INameListView& list, int row)
{
    // With three rows, row 5 or -1 falls back to the selection.
    return row >= 0 && row < list.Count() ? row : list.Selection();
}

std::vector<std::string> RowTexts(const INameListView& list)
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(list.Count()));
    for (int row = 0; row < list.Count(); ++row)
        texts.push_back(list.RowText(row));
    return texts;
}

} // namespace clavora
