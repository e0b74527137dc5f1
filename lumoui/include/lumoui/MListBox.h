#pragma once

// A scrolling list of named rows with item data and an optional icon from an image list. The
// vertical bar (the panel's, ID 1) appears when the rows do not fit; the wheel scrolls.
//
// Notifications: a left press on a row selects it and sends NOTIFY_PRESS (row, 0); a double
// click on a row NOTIFY_DBLCLK (row, 0); a right release selects the row under the mouse (or
// nothing) and sends NOTIFY_RCLICK (row, 0) when it is over a row; an inline rename opens with
// NOTIFY_EDITBEGIN (0, row) and, when it changed the text, ends with NOTIFY_EDITEND (0, row).
// Programmatic changes send nothing.

#include "lumoui/NamedRowList.h"

#include <string>

namespace lumo {

class MImageList;

class MListBox : public NamedRowList {
public:
    MListBox(MObject* parent, UINT id, CRect rect, int visible);
    ~MListBox() override;

    // Rows ------------------------------------------------------------------------------------
    // Both return the new row's index; InsertString takes -1 (or the row count) to append and
    // returns -1 for another index out of range.
    int AddString(const std::string& text, int image = -1);
    int InsertString(int index, const std::string& text, int image = -1);
    // Unlike the other lists, the selection stays on its row.
    bool DeleteItem(int index);
    // Not owned; null shows no icons.
    void SetImageList(MImageList* list);

    bool OnControlLButtonDown(UINT flags, CPoint pt) override;
    bool OnControlLButtonUp(UINT flags, CPoint pt) override;
    bool OnControlLButtonDblClk(UINT flags, CPoint pt) override;
    bool OnControlRButtonUp(UINT flags, CPoint pt) override;

protected:
    void DrawRow(HDC dc, int index, const CRect& row) override;
    CRect EditRectOf(int index) const override;

private:
    int TextLeft() const;

    MImageList* m_imageList = nullptr;
};

} // namespace lumo
