/*
 * Passes each name-list call on to the DListBox read through the stored pointer reference. While
 * that pointer is null, reads give empty values (0 rows, empty text, data 0, selection -1) and
 * changes are dropped.
 */
#include "mainwnd/DListBoxNames.h"

#include "lumoui/DListBox.h"

namespace clavora {

DListBoxNames::DListBoxNames(lumo::DListBox* const& list)
    : m_list(list)
{
}

void DListBoxNames::Clear()
{
    if (m_list)
        m_list->DeleteAllItems();
}

void DListBoxNames::Add(const std::string& text, int id)
{
    // The id becomes the row's item data, which RowData reads back.
    if (m_list)
        m_list->AddString(text, static_cast<long>(id), 0);
}

void DListBoxNames::Remove(int row)
{
    if (m_list)
        m_list->DeleteItem(row);
}

int DListBoxNames::Count() const
{
    return m_list ? m_list->GetItemCount() : 0;
}

std::string DListBoxNames::RowText(int row) const
{
    return m_list ? m_list->GetItemText(row) : std::string();
}

void DListBoxNames::SetRowText(int row, const std::string& text)
{
    if (!m_list)
        return;
    m_list->ModifyItemString(row, text);
    m_list->UpdateControl(true);
}

int DListBoxNames::RowData(int row) const
{
    // Add stored the item data from an int, so the id comes back unchanged.
    return m_list ? static_cast<int>(m_list->GetItemData(row)) : 0;
}

int DListBoxNames::Selection() const
{
    return m_list ? m_list->GetCurSel() : -1;
}

void DListBoxNames::Select(int row)
{
    if (m_list)
        m_list->SetCurSel(row);
}

void DListBoxNames::OpenEditor()
{
    if (m_list)
        m_list->ShowEdit();
}

} // namespace clavora
