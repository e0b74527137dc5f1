/*
 * Tests MComboBox and its drop-down window. It covers the item and selection calls, the
 * drop-down's size and placement, choosing by mouse, keys and scrolling, and the closing rules;
 * the last test covers CColorCombo. Each test opens its own dialog at a given screen rect. The
 * combo rect plus the dialog origin gives the screen rect the drop-down is measured against. Only
 * a user's choice notifies the owner, with a NOTIFY_CLICK that carries the chosen index.
 */
#include "ControlTest.h"

#include "lumoui/CColorCombo.h"
#include "lumoui/CComboBoxWnd.h"
#include "lumoui/MComboBox.h"
#include "lumoui/PaintManager.h"

#include <memory>

using namespace lumo;

namespace {

class ComboTest : public lumotest::ControlTest {
protected:
    // Opens the dialog at the screen rect given and adds combo ID 5. Its items are "item 0", "item
    // 1" and on, with data 100, 101 and on, and Flush paints them.
    MComboBox* OpenWithCombo(CRect dialog, CRect combo, int items)
    {
        OpenDialog(dialog);
        auto* box = Add<MComboBox>("MComboBox", 5, combo);
        for (int i = 0; i < items; ++i) {
            box->AddItem("item " + std::to_string(i), 100 + i);
        }
        Flush();
        return box;
    }
    static CRect WindowRectOf(HWND hwnd)
    {
        CRect r;
        GetWindowRect(hwnd, &r);
        return r;
    }
    static HWND DropDownOf(MComboBox* box)
    {
        // Null while the combo has no drop-down.
        return box->GetDropDown() ? box->GetDropDown()->GetSafeHwnd() : nullptr;
    }
};

TEST_F(ComboTest, ItemsAndSelection)
{
    MComboBox* box = OpenWithCombo(CRect(0, 0, 300, 200), CRect(10, 10, 210, 40), 0);
    // AddItem returns the new item's index.
    EXPECT_EQ(box->AddItem("a", 10), 0);
    EXPECT_EQ(box->AddItem("b", 20, "second", 0xFFFF0000), 1);
    EXPECT_EQ(box->AddItem("c", 30), 2);
    // With three items InsertItem refuses -2 and also 3, so it cannot append.
    EXPECT_EQ(box->InsertItem(-2, "x"), -1);
    EXPECT_EQ(box->InsertItem(3, "x"), -1);
    ASSERT_TRUE(box->SetCurSel(1));
    EXPECT_EQ(box->GetTitle(), "b");
    // Inserting before the selection keeps the same item selected.
    EXPECT_EQ(box->InsertItem(0, "first", 5), 0);
    // Inserting at 0 shifts the selected "b" from index 1 to 2, and its data 20 moves with it.
    EXPECT_EQ(box->GetCurSel(), 2);
    EXPECT_EQ(box->GetCurData(), 20);
    // Index 4 equals the item count and is refused, as is -2, and the selection stays.
    EXPECT_FALSE(box->SetCurSel(4));
    EXPECT_FALSE(box->SetCurSel(-2));
    EXPECT_EQ(box->GetCurSel(), 2);
    EXPECT_TRUE(box->SetItemText(2, "bee"));
    EXPECT_EQ(box->GetTitle(), "bee");
    EXPECT_FALSE(box->SetItemText(4, "none"));
    // Data 30 sits at index 3 after the insert.
    EXPECT_EQ(box->FindData(30), 3);
    EXPECT_EQ(box->FindData(99), -1);
    // An index past the end reads as data 0.
    EXPECT_EQ(box->GetItemData(9), 0);
    EXPECT_TRUE(box->SelectData(30));
    EXPECT_EQ(box->GetTitle(), "c");
    // Unknown data selects nothing and keeps index 3.
    EXPECT_FALSE(box->SelectData(99));
    EXPECT_EQ(box->GetCurSel(), 3);
    // No selection: empty text, data 0.
    EXPECT_TRUE(box->SetCurSel(-1));
    EXPECT_EQ(box->GetTitle(), "");
    EXPECT_EQ(box->GetCurData(), 0);
    box->SetCurSel(1);
    EXPECT_TRUE(box->DeleteItem(1));
    // Deleting the selected item leaves no selection.
    EXPECT_EQ(box->GetCurSel(), -1);
    EXPECT_EQ(box->GetTitle(), "");
    // Three items remain, so index 3 is out of range.
    EXPECT_FALSE(box->DeleteItem(3));
    box->SetCurSel(2);
    box->DelAllItems();
    EXPECT_EQ(box->GetItemCount(), 0);
    EXPECT_EQ(box->GetCurSel(), -1);
    EXPECT_EQ(box->GetTitle(), "");
    // Programmatic changes tell the owner nothing.
    EXPECT_TRUE(m_dlg->m_notes.empty());
}

TEST_F(ComboTest, DropDownHeightFollowsTheRowCountUpToFive)
{
    // 30 pixels per row plus 12, capped at five rows: 1 gives 42, 3 gives 102, 5 and 12 give 162.
    for (auto [items, height] : { std::pair { 1, 42 }, { 3, 102 }, { 5, 162 }, { 12, 162 } }) {
        EXPECT_EQ(CComboBoxWnd::DropDownHeight(items), height) << items;
    }
    MComboBox* box = OpenWithCombo(CRect(100, 100, 500, 400), CRect(10, 10, 210, 40), 12);
    Click(m_hwnd, 50, 25);
    ASSERT_TRUE(box->IsOpen());
    HWND drop = DropDownOf(box);
    ASSERT_NE(drop, nullptr);
    // 2 pixels below the combo, exactly as wide, 5 rows high.
    EXPECT_EQ(WindowRectOf(drop), CRect(110, 142, 310, 304));
    EXPECT_EQ(GetWindowTextW(drop), "ComboWnd");
    CComboBoxList* list = box->GetDropDown()->GetList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetControlID(), 88u);
    // Inside the drop-down the list is inset 3 at the sides and 6 at top and bottom, which leaves
    // 150 = 5 rows of 30.
    EXPECT_EQ(list->GetRect(), CRect(3, 6, 197, 156));
    EXPECT_EQ(list->VisibleRows(), 5);
    EXPECT_EQ(list->GetItemCount(), 12);
    // The state is 2 while open.
    EXPECT_EQ(box->GetState(), 2);
}

TEST_F(ComboTest, DropDownGoesAboveWhenBelowWouldLeaveTheWorkArea)
{
    // The headless work area ends at y 1040; the combo's bottom is at 1030.
    MComboBox* box = OpenWithCombo(CRect(100, 900, 500, 1040), CRect(10, 100, 210, 130), 3);
    Click(m_hwnd, 50, 115);
    ASSERT_TRUE(box->IsOpen());
    // On screen the combo is (110, 1000, 310, 1030). Below, the drop-down would end at 1032 + 102
    // = 1134, past 1040. So it ends 2 above the combo, at 998, and starts 102 higher.
    EXPECT_EQ(WindowRectOf(DropDownOf(box)), CRect(110, 1000 - 2 - 102, 310, 998));
    EXPECT_EQ(
        CComboBoxWnd::PlaceDropDown(CRect(0, 0, 100, 30), 5, CRect(0, 0, 800, 194)), CRect(0, 32, 100, 194));
    EXPECT_EQ(
        CComboBoxWnd::PlaceDropDown(CRect(0, 0, 100, 30), 5, CRect(0, 0, 800, 193)), CRect(0, -164, 100, -2));
}

TEST_F(ComboTest, ClickingARowSelectsItNotifiesOnceAndCloses)
{
    MComboBox* box = OpenWithCombo(CRect(100, 100, 500, 400), CRect(10, 10, 210, 40), 4);
    Click(m_hwnd, 50, 25);
    // Press and release on the combo itself tell the owner nothing.
    EXPECT_TRUE(m_dlg->m_notes.empty());
    HWND drop = DropDownOf(box);
    ASSERT_NE(drop, nullptr);
    // y 81 = 6 top inset + 2 rows of 30 + half a row, the middle of row 2 in drop-down client
    // coordinates.
    headless::MouseMove(drop, 40, 6 + 2 * 30 + 15);
    Flush();
    EXPECT_EQ(box->GetDropDown()->GetList()->GetHotItem(), 2);
    Click(drop, 40, 6 + 2 * 30 + 15);
    EXPECT_FALSE(box->IsOpen());
    // Choosing destroys the drop-down window.
    EXPECT_FALSE(IsWindow(drop));
    EXPECT_EQ(box->GetCurSel(), 2);
    EXPECT_EQ(box->GetTitle(), "item 2");
    ASSERT_EQ(m_dlg->m_notes.size(), 1u);
    EXPECT_EQ(m_dlg->m_notes[0].id, 5u);
    EXPECT_EQ(m_dlg->m_notes[0].code, NOTIFY_CLICK);
    // wParam carries the chosen index; lParam is 0.
    EXPECT_EQ(m_dlg->m_notes[0].wParam, 2u);
    EXPECT_EQ(m_dlg->m_notes[0].lParam, 0);
}

TEST_F(ComboTest, ARowBelowTheWindowTakesThePressReportedOnTheWindow)
{
    // Under an X pointer grab the window manager reports a press over the drop-down on the
    // combo's window, below its bottom edge: the press is the drop-down's, not a window drag.
    MComboBox* box = OpenWithCombo(CRect(100, 100, 500, 300), CRect(10, 150, 210, 180), 4);
    Click(m_hwnd, 50, 165);
    HWND drop = DropDownOf(box);
    ASSERT_NE(drop, nullptr);
    CRect dropRect = WindowRectOf(drop);
    // The screen combo is (110, 250, 310, 280), so the drop-down starts at 282. Subtracting the
    // dialog origin (100, 100) gives (50, 263) in dialog coordinates, below the 200-high window.
    CPoint row2(dropRect.left + 40 - 100, dropRect.top + 6 + 2 * 30 + 15 - 100);
    ASSERT_GT(row2.y, 200) << "the row lies below the window";
    headless::MouseMove(m_hwnd, row2.x, row2.y);
    Flush();
    EXPECT_EQ(box->GetDropDown()->GetList()->GetHotItem(), 2);
    headless::WindowManagerPress(m_hwnd, row2.x, row2.y);
    headless::MouseUp(m_hwnd, row2.x, row2.y);
    Flush();
    // The press went to the drop-down, so no window drag started.
    EXPECT_EQ(headless::GetDragCount(m_hwnd), 0);
    EXPECT_FALSE(box->IsOpen());
    EXPECT_EQ(box->GetCurSel(), 2);
    EXPECT_EQ(m_dlg->Count(NOTIFY_CLICK), 1);
}

TEST_F(ComboTest, KeysMoveTheHighlightAndEnterChooses)
{
    MComboBox* box = OpenWithCombo(CRect(100, 100, 500, 400), CRect(10, 10, 210, 40), 12);
    box->SetCurSel(1);
    Click(m_hwnd, 50, 25);
    CComboBoxList* list = box->GetDropDown()->GetList();
    // The drop-down opens with the current selection highlighted.
    EXPECT_EQ(list->GetHotItem(), 1);
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(list->GetHotItem(), 3);
    Key(VK_END);
    EXPECT_EQ(list->GetHotItem(), 11);
    // End highlights the last item and scrolls it to the last of five visible rows: 12 - 5 = 7.
    EXPECT_EQ(list->GetTopIndex(), 7);
    Key(VK_PRIOR);
    // PageUp moves five rows up: 11 - 5 = 6.
    EXPECT_EQ(list->GetHotItem(), 6);
    Key(VK_RETURN);
    EXPECT_FALSE(box->IsOpen());
    EXPECT_EQ(box->GetCurSel(), 6);
    EXPECT_EQ(m_dlg->Count(NOTIFY_CLICK), 1);
    // Escape closes without a choice.
    Click(m_hwnd, 50, 25);
    ASSERT_TRUE(box->IsOpen());
    Key(VK_ESCAPE);
    EXPECT_FALSE(box->IsOpen());
    // Escape keeps selection 6 and sends no second click.
    EXPECT_EQ(box->GetCurSel(), 6);
    EXPECT_EQ(m_dlg->Count(NOTIFY_CLICK), 1);
    // The focused combo opens from the keyboard as well.
    Key(VK_SPACE);
    // The earlier clicks left the combo focused, so Space opens it.
    EXPECT_TRUE(box->IsOpen());
}

TEST_F(ComboTest, TheListScrollsByWheelAndThumb)
{
    MComboBox* box = OpenWithCombo(CRect(100, 100, 500, 400), CRect(10, 10, 210, 40), 12);
    Click(m_hwnd, 50, 25);
    HWND drop = DropDownOf(box);
    CComboBoxList* list = box->GetDropDown()->GetList();
    headless::Wheel(drop, 40, 50, -2 * WHEEL_DELTA);
    Flush();
    // Two wheel notches down scroll two rows.
    EXPECT_EQ(list->GetTopIndex(), 2);
    // A click on row 0 of the view now picks item 2.
    headless::MouseMove(drop, 40, 6 + 15);
    Flush();
    EXPECT_EQ(list->GetHotItem(), 2);
    // Dragging the thumb to the bottom shows the last page.
    CRect thumb = list->GetThumbRect();
    ASSERT_FALSE(thumb.IsRectEmpty());
    headless::MouseDown(drop, thumb.CenterPoint().x, thumb.CenterPoint().y);
    // y 400 is past the list's end, and the top index stops at 7, the last full page of 12 items.
    headless::MouseMove(drop, thumb.CenterPoint().x, 400);
    headless::MouseUp(drop, thumb.CenterPoint().x, 400);
    Flush();
    EXPECT_EQ(list->GetTopIndex(), 7);
    // Scrolling leaves the drop-down open.
    EXPECT_TRUE(box->IsOpen());
}

TEST_F(ComboTest, PressOutsideOrOnTheComboClosesWithoutReopening)
{
    MComboBox* box = OpenWithCombo(CRect(100, 100, 500, 400), CRect(10, 10, 210, 40), 3);
    // A TestControl at ID 7 that reports a press of its own when clicked.
    m_dlg->Add(7, CRect(250, 200, 350, 280));
    Click(m_hwnd, 50, 25);
    ASSERT_TRUE(box->IsOpen());
    // The press that closes the drop-down goes no further.
    Click(m_hwnd, 300, 250);
    EXPECT_FALSE(box->IsOpen());
    // Control 7 received no press, so nothing was noted.
    EXPECT_TRUE(m_dlg->m_notes.empty());
    Click(m_hwnd, 50, 25);
    ASSERT_TRUE(box->IsOpen());
    Click(m_hwnd, 50, 25);
    // A press on the combo while it is open closes it and does not open it again on the release.
    EXPECT_FALSE(box->IsOpen());
    EXPECT_TRUE(m_dlg->m_notes.empty());
    // The next click opens it again.
    Click(m_hwnd, 50, 25);
    EXPECT_TRUE(box->IsOpen());
    // Disabling closes it.
    box->SetEnabled(false);
    Flush();
    // Disabling an open combo closes its drop-down.
    EXPECT_FALSE(box->IsOpen());
}

TEST_F(ComboTest, RemovingAnOpenComboTakesItsDropDownAlong)
{
    MComboBox* box = OpenWithCombo(CRect(100, 100, 500, 400), CRect(10, 10, 210, 40), 3);
    Click(m_hwnd, 50, 25);
    HWND drop = DropDownOf(box);
    ASSERT_TRUE(IsWindow(drop));
    EXPECT_TRUE(m_dlg->GetPaintManager().RemoveControl(box));
    Flush();
    // Removing the control destroyed its drop-down window as well.
    EXPECT_FALSE(IsWindow(drop));
    // Only the dialog window is left on the thread.
    EXPECT_EQ(GetThreadWindowCount(), 1);
}

TEST_F(ComboTest, DisabledOrEmptyCombosDoNotOpen)
{
    MComboBox* box = OpenWithCombo(CRect(100, 100, 500, 400), CRect(10, 10, 210, 40), 0);
    Click(m_hwnd, 50, 25);
    // A combo with no items does not open on a click.
    EXPECT_FALSE(box->IsOpen());
    box->AddItem("one");
    box->SetEnabled(false);
    Click(m_hwnd, 50, 25);
    EXPECT_FALSE(box->IsOpen());
    // The state is 3 when disabled.
    EXPECT_EQ(box->GetState(), 3);
}

TEST_F(ComboTest, FaceSlicesFollowTheStateAndStayPressedWhileOpen)
{
    // A 480 x 30 image of four 120-pixel slices, one grey level each, chosen by x / 120.
    WriteSkinPng("combo.png", 480, 30, [](int x, int) -> uint32_t {
        static const uint32_t kColors[] = { 0xFF101010, 0xFF202020, 0xFF303030, 0xFF404040 };
        return kColors[x / 120];
    });
    MComboBox* box = OpenWithCombo(CRect(100, 100, 500, 400), CRect(10, 10, 210, 40), 2);
    ASSERT_TRUE(box->SetImage("combo.png", 4));
    Flush();
    // (100, 12) lies on the combo face, and the normal face shows the first slice.
    EXPECT_EQ(headless::GetPixel(m_hwnd, 100, 12), 0xFF101010u);
    headless::MouseMove(m_hwnd, 100, 12);
    Flush();
    EXPECT_EQ(headless::GetPixel(m_hwnd, 100, 12), 0xFF202020u);
    Click(m_hwnd, 100, 12);
    // While open the face keeps the third slice.
    EXPECT_EQ(headless::GetPixel(m_hwnd, 100, 12), 0xFF303030u);
    // Escape closes the drop-down before the disabled face is checked.
    Key(VK_ESCAPE);
    box->SetEnabled(false);
    Flush();
    EXPECT_EQ(headless::GetPixel(m_hwnd, 100, 12), 0xFF404040u);
}

TEST_F(ComboTest, ColorComboIsAButtonShowingItsColour)
{
    OpenDialog(CRect(0, 0, 300, 200));
    // Constructed directly and handed to the dialog with Attach instead of being built by class
    // name.
    auto* combo = new CColorCombo(m_dlg.get(), 6, CRect(10, 10, 110, 40), 1, 1);
    Attach(combo);
    combo->SetAreaColor(RGB(0, 0, 255));
    Flush();
    // The area colour fills the face at (40, 25).
    EXPECT_EQ(headless::GetPixel(m_hwnd, 40, 25), 0xFF0000FFu);
    // Press, then release outside: PRESS only.
    headless::MouseDown(m_hwnd, 40, 25);
    headless::MouseUp(m_hwnd, 200, 150);
    Flush();
    Click(m_hwnd, 40, 25);
    // The release outside gave only PRESS; the full click then gave PRESS and CLICK.
    EXPECT_EQ(Codes(), (std::vector<UINT> { NOTIFY_PRESS, NOTIFY_PRESS, NOTIFY_CLICK }));
    combo->SetIsOpen(true);
    // The open and disabled states read 2 and 3, the same values MComboBox reports above.
    EXPECT_EQ(combo->GetState(), 2);
    combo->SetEnabled(false);
    EXPECT_EQ(combo->GetState(), 3);
}

} // namespace
