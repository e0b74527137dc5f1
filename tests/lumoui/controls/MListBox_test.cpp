/*
 * Exercises MListBox on a headless dialog. A fixture builds a three-row list, drives mouse, wheel
 * and keyboard input through the headless helpers, and reads back the notifications the dialog
 * recorded. The tests check which row each press, double click and right click names, and how a
 * fourth row brings in the vertical bar and shifts hit testing once scrolled. They also check that
 * inserts, deletes and swaps keep item data and selection with their rows, when the inline rename
 * reports its end, and that icons come from an image list. Each input step ends with Flush so
 * queued messages are handled before anything is asserted.
 */
#include "WidgetTest.h"

#include "lumoui/MImageList.h"
#include "lumoui/MListBox.h"

using namespace lumo;

namespace {

class MListBoxTest : public lumotest::WidgetTest {
protected:
    // A 200 x 100 list at (0, 0) with 30-pixel rows "a", "b", "c".
    MListBox* List()
    {
        // Open comes first: Create places the control on the open dialog.
        Open();
        // Id 70 is the id that Last filters the recorded notes by.
        m_list = Create<MListBox>("MListBox", 70, CRect(0, 0, 200, 100));
        for (const char* name : { "a", "b", "c" }) {
            m_list->AddString(name);
        }
        // Flushing here lets the rows be laid out before a test hit-tests them.
        Flush();
        return m_list;
    }
    // Walks the notes newest first, so it returns the most recent note of this code from the list,
    // or nullptr when there is none; tests assert non-null before dereferencing.
    const lumotest::TestDialog::Note* Last(UINT code) const
    {
        for (auto it = m_dlg->m_notes.rbegin(); it != m_dlg->m_notes.rend(); ++it) {
            if (it->id == 70 && it->code == code) {
                return &*it;
            }
        }
        return nullptr;
    }
    void Click(int x, int y, bool right = false)
    {
        // The pointer is moved there first so the press lands where the cursor already rests.
        headless::MouseMove(m_hwnd, x, y);
        headless::Click(m_hwnd, x, y, right);
        Flush();
    }

    MListBox* m_list = nullptr;
};

TEST_F(MListBoxTest, PressDoubleClickAndRightClickNameTheRow)
{
    MListBox* list = List();
    ASSERT_NE(list, nullptr);
    // Rows are 30 pixels tall, so y 40 falls in row 1 (30 to 59); the press also selects it.
    Click(50, 40);
    ASSERT_NE(Last(NOTIFY_PRESS), nullptr);
    EXPECT_EQ(Last(NOTIFY_PRESS)->wParam, 1u);
    EXPECT_EQ(list->GetCurSel(), 1);

    // y 70 is in row 2 (60 to 89).
    headless::MouseDown(m_hwnd, 50, 70);
    headless::MouseUp(m_hwnd, 50, 70);
    headless::MouseDown(m_hwnd, 50, 70); // within the double-click time: a double click
    headless::MouseUp(m_hwnd, 50, 70);
    Flush();
    ASSERT_NE(Last(NOTIFY_DBLCLK), nullptr);
    EXPECT_EQ(Last(NOTIFY_DBLCLK)->wParam, 2u);
    EXPECT_EQ(Last(NOTIFY_DBLCLK)->lParam, 0);

    // y 10 is row 0; a right click selects the row as well as reporting it.
    Click(50, 10, true);
    ASSERT_NE(Last(NOTIFY_RCLICK), nullptr);
    EXPECT_EQ(Last(NOTIFY_RCLICK)->wParam, 0u);
    EXPECT_EQ(list->GetCurSel(), 0);

    // Count taken now to show that the clicks below add no notes.
    size_t before = m_dlg->m_notes.size();
    // Three rows of 30 end at y 90, so y 95 hits no row.
    Click(50, 95, true); // below the last row
    EXPECT_EQ(list->GetCurSel(), -1) << "a right click off the rows clears the selection";
    Click(50, 95);
    EXPECT_EQ(m_dlg->m_notes.size(), before) << "nothing is sent for empty space";
}

TEST_F(MListBoxTest, RowsThatDoNotFitScrollWithTheWheel)
{
    MListBox* list = List();
    // Three rows of 30 (90 pixels) fit in the 100-pixel list, so no bar yet.
    EXPECT_FALSE(list->GetScrollVertical()->IsVisible());
    list->AddString("d");
    EXPECT_TRUE(list->GetScrollVertical()->IsVisible()) << "four rows of 30 in 100 pixels";
    // The range is the full content height, 4 x 30 = 120.
    EXPECT_EQ(list->GetScrollVertical()->GetRange(), 120);
    // A step of 120 makes one wheel notch of -120 ask for a whole step; the offset stops at 20,
    // the range minus the 100-pixel view.
    list->GetScrollVertical()->SetScrollStep(120);
    headless::MouseMove(m_hwnd, 50, 50);
    headless::Wheel(m_hwnd, 50, 50, -120);
    Flush();
    EXPECT_EQ(list->GetScrollOffset(), CPoint(0, 20));
    // View y 5 plus the offset 20 is content y 25, still row 0.
    EXPECT_EQ(list->HitTestRow(CPoint(50, 5)), 0);
    EXPECT_EQ(list->HitTestRow(CPoint(50, 15)), 1) << "content y 35";
    // Row 3 spans content 90 to 120, minus the offset 20 gives 70 to 100; its right edge stops at
    // 193, before the bar.
    EXPECT_EQ(list->GetItemRect(3), CRect(0, 70, 193, 100)) << "the bar's width is not part of a row";
    // x 196 is past the rows' right edge of 193.
    EXPECT_EQ(list->HitTestRow(CPoint(196, 80)), -1) << "over the bar";
}

TEST_F(MListBoxTest, RowOperationsKeepDataAndSelectionInStep)
{
    MListBox* list = List();
    EXPECT_TRUE(list->SetItemData(1, 42));
    EXPECT_EQ(list->GetItemData(1), 42);
    // An index with no row reads as 0.
    EXPECT_EQ(list->GetItemData(9), 0);
    EXPECT_EQ(list->FindString("c"), 2);
    // The search matches case exactly.
    EXPECT_EQ(list->FindString("C"), -1);
    // Index 7 is past the three rows, so nothing is inserted.
    EXPECT_EQ(list->InsertString(7, "x"), -1);
    // The rows are now first, a, b, c, so b with data 42 sits at index 2.
    EXPECT_EQ(list->InsertString(0, "first"), 0);
    EXPECT_EQ(list->GetItemData(2), 42) << "rows after the insertion moved down";

    EXPECT_TRUE(list->SetCurSel(3));
    // Only rows 0 to 3 exist; the failed call leaves the selection on row 3.
    EXPECT_FALSE(list->SetCurSel(4));
    EXPECT_EQ(list->GetCurSel(), 3);
    EXPECT_TRUE(list->DeleteItem(1));
    EXPECT_EQ(list->GetCurSel(), 2) << "the selected row moved up with its text";
    EXPECT_EQ(list->GetItemText(2), "c");
    // Deleting the selected row clears the selection; rows left are first and b.
    EXPECT_TRUE(list->DeleteItem(2));
    EXPECT_EQ(list->GetCurSel(), -1);

    EXPECT_TRUE(list->SwapItem(0, 1));
    EXPECT_EQ(list->GetItemText(0), "b");
    // Swapping a row with itself and swapping with a missing row both fail.
    EXPECT_FALSE(list->SwapItem(1, 1));
    EXPECT_FALSE(list->SwapItem(0, 5));
    EXPECT_TRUE(list->ModifyItemString(0, "bee"));
    EXPECT_FALSE(list->ModifyItemString(5, "x"));
    // -1 is accepted and clears the selection.
    EXPECT_TRUE(list->SetCurSel(-1));
    list->DeleteAllItems();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(m_dlg->m_notes.empty()) << "programmatic changes send nothing";
}

TEST_F(MListBoxTest, InlineRenameEndsWithEditEndOnlyWhenTheTextChanged)
{
    MListBox* list = List();
    // ShowEdit edits the selected row, so row 1 is chosen first.
    list->SetCurSel(1);
    EXPECT_FALSE(list->ShowEdit()) << "editing is off by default";
    list->EnableShowEdit(true);
    ASSERT_TRUE(list->ShowEdit());
    headless::Text("bee");
    headless::KeyDown(VK_RETURN);
    headless::KeyUp(VK_RETURN);
    Flush();
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(list->GetItemText(1), "bee");
    ASSERT_NE(Last(NOTIFY_EDITEND), nullptr);
    EXPECT_EQ(Last(NOTIFY_EDITEND)->wParam, 0u);
    // lParam names the edited row.
    EXPECT_EQ(Last(NOTIFY_EDITEND)->lParam, 1);

    // Cleared so Last can only find notes sent from here on.
    m_dlg->m_notes.clear();
    ASSERT_TRUE(list->ShowEdit());
    // y 10 is row 0, away from the row being edited.
    Click(50, 10); // another row ends the edit unchanged
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(Last(NOTIFY_EDITEND), nullptr);
    EXPECT_EQ(list->GetItemText(1), "bee");
}

TEST_F(MListBoxTest, RowsShowTheirIconFromTheImageList)
{
    Open();
    // A 32 x 16 skin, left half red and right half blue.
    std::string path
        = WriteSkinPng("icons.png", 32, 16, [](int x, int) { return x < 16 ? 0xFFFF0000u : 0xFF0000FFu; });
    MImageList images;
    ASSERT_EQ(images.AddImage(path, 7, 2), 0);
    auto* list = Create<MListBox>("MListBox", 70, CRect(0, 0, 200, 100));
    list->SetImageList(&images);
    // The second argument is the image index in the list, here 0.
    list->AddString("red", 0);
    // The pixel lies in the first row's icon box and takes the red left half.
    EXPECT_EQ(Pixel(12, 15), 0xFFFF0000u) << "the first slice scaled into the row's icon box";
    // The list is detached from the local image list before that list goes out of scope at the end
    // of the test.
    list->SetImageList(nullptr);
    Flush();
}

} // namespace
