/*
 * Exercises MTabCtrl on a headless dialog. The fixture writes a four-slice tab skin, creates the
 * control and inserts three tabs, each tied to a test-control page whose visibility and key count
 * can be read. Clicks gathers the tab indexes from the control's click notifications. The tests
 * cover row and column layout with padding, computed widths, hidden tabs and separators, and how
 * selection decides which page shows. They also check the hover tooltip, selection on release, key
 * routing to the selected page, the change animation timer, the slice drawn for each tab state,
 * and which panel classes CreatePanel accepts.
 */
#include "WidgetTest.h"

#include "lumoui/MTabCtrl.h"
#include "lumoui/MTabLayout.h"

using namespace lumo;
using lumotest::TestControl;

namespace {

// One colour per 40-pixel column of the skin strip; the drawing test reads slice 0 for a plain
// tab, 1 when hovered and 2 when selected.
constexpr ARGB kSlice[4] = { 0xFF102030, 0xFF00FF00, 0xFFFF0000, 0xFF808080 };

class MTabCtrlTest : public lumotest::WidgetTest {
protected:
    // A tab control on an open dialog with three tabs, each with a 4-slice 40 x 40 strip and
    // a page of its own (test controls, so their visibility can be read).
    MTabCtrl* ThreeTabs(CRect rect = CRect(10, 20, 410, 60))
    {
        Open(CRect(0, 0, 500, 400));
        // x / 40 picks the slice, so each 40-pixel column is one solid colour.
        WriteSkinPng("tab.png", 160, 40, [](int x, int) { return kSlice[x / 40]; });
        m_tabs = Create<MTabCtrl>("MTabCtrl", 49, rect);
        for (int i = 0; i < 3; ++i) {
            m_pages[i] = m_dlg->Add(50 + i, CRect(100, 100, 200, 200));
            // Tab ids are 10 + i (tab 2 is id 12), the text "tab i" doubles as the tooltip, and 4
            // is the slice count of the strip.
            m_tabs->InsertItem(10 + i, "tab " + std::to_string(i), "tab.png", m_pages[i], 4, 0);
        }
        return m_tabs;
    }
    // Also checks that every click note carries lParam 0.
    std::vector<UINT> Clicks() const
    {
        std::vector<UINT> tabs;
        for (const auto& n : m_dlg->m_notes) {
            if (n.id == 49 && n.code == NOTIFY_CLICK) {
                tabs.push_back(static_cast<UINT>(n.wParam));
                EXPECT_EQ(n.lParam, 0);
            }
        }
        return tabs;
    }

    MTabCtrl* m_tabs = nullptr;
    TestControl* m_pages[3] = {};
};

TEST_F(MTabCtrlTest, RowLayoutUsesTheComputedWidthAndSkipsHiddenTabs)
{
    MTabCtrl* tabs = ThreeTabs();
    tabs->SetLeftRightPading(5, 5);
    tabs->SetTopBottomPading(3, 3);
    // Padding starts at the control's corner (10, 20), so the first tab begins at (15, 23).
    tabs->RefreshItems();
    // No tab width yet: the first tab's own width (one slice, 40), its slice height.
    EXPECT_EQ(tabs->GetItemInfo(0)->rect, CRect(15, 23, 55, 63));
    // Tabs sit edge to edge: 15 + 2 x 40 = 95.
    EXPECT_EQ(tabs->GetItemInfo(2)->rect, CRect(95, 23, 135, 63));

    tabs->SetItemWidth(100, 0, true);
    tabs->SetTabCtrlHeight(30);
    tabs->RefreshItems();
    // Width 100 and height 30 put tab 1 at 15 + 100 = 115, from y 23 to 53.
    EXPECT_EQ(tabs->GetItemInfo(1)->rect, CRect(115, 23, 215, 53));

    // The 400-pixel control minus 5 + 5 padding, shared by three tabs.
    tabs->SetItemWidth(200, 50, true); // (400 - 10) / 3 = 130, between 50 and 200
    EXPECT_EQ(tabs->GetTabWidth(), 130);
    tabs->SetItemWidth(120, 50, true);
    EXPECT_EQ(tabs->GetTabWidth(), 120) << "at most the width";
    tabs->SetItemWidth(100, 200, true);
    EXPECT_EQ(tabs->GetTabWidth(), 100) << "the width wins over a larger minimum";

    tabs->SetItemVisible(1, false);
    EXPECT_TRUE(tabs->GetItemInfo(1)->rect.IsRectEmpty());
    // Tab 2 moves into the place tab 1 had, starting at 115.
    EXPECT_EQ(tabs->GetItemInfo(2)->rect.left, 115) << "a hidden tab takes no room";

    tabs->SetSeparator(CSize(2, 30));
    ASSERT_EQ(tabs->GetSeparatorRects().size(), 1u) << "one between the two visible tabs";
    // The 2-pixel separator takes 115 to 117, pushing tab 2 to 117.
    EXPECT_EQ(tabs->GetSeparatorRects()[0], CRect(115, 23, 117, 53));
    EXPECT_EQ(tabs->GetItemInfo(2)->rect.left, 117);
}

TEST_F(MTabCtrlTest, ColumnLayoutStacksTabsWithAOnePixelGap)
{
    MTabCtrl* tabs = ThreeTabs(CRect(1, 60, 79, 390));
    tabs->SetTabCtrlWidth(80);
    tabs->SetTabCtrlHeight(80);
    // Type 1 stacks tabs downward, each 80 x 80 from the control's top-left corner.
    tabs->SetTabType(1);
    EXPECT_EQ(tabs->GetItemInfo(0)->rect, CRect(1, 60, 81, 140));
    // Each top is the previous bottom plus one: 140 + 1 = 141, 221 + 1 = 222.
    EXPECT_EQ(tabs->GetItemInfo(1)->rect, CRect(1, 141, 81, 221));
    EXPECT_EQ(tabs->GetItemInfo(2)->rect, CRect(1, 222, 81, 302));

    // The application moves a tab by writing the record it gets.
    tabs->GetItemInfo(2)->rect = CRect(1, 300, 81, 380);
    EXPECT_EQ(tabs->GetItemInfo(2)->rect.top, 300);
    EXPECT_EQ(tabs->GetItemID(2), 12u);
    // Index 3 is past the last tab: id 0 and no record.
    EXPECT_EQ(tabs->GetItemID(3), 0u);
    EXPECT_EQ(tabs->GetItemInfo(3), nullptr);
}

TEST_F(MTabCtrlTest, SelectionNotifiesAndShowsOnlyTheSelectedPage)
{
    MTabCtrl* tabs = ThreeTabs();
    for (TestControl* page : m_pages) {
        EXPECT_FALSE(page->IsVisible()) << "nothing selected yet: no page";
    }
    // SetSelectItem returns the previous selection, -1 when nothing was selected.
    EXPECT_EQ(tabs->SetSelectItem(1), -1);
    EXPECT_EQ(Clicks(), std::vector<UINT>({ 1 }));
    EXPECT_FALSE(m_pages[0]->IsVisible());
    EXPECT_TRUE(m_pages[1]->IsVisible());

    EXPECT_EQ(tabs->SetSelectItem(1), 1) << "the current tab";
    EXPECT_EQ(tabs->SetSelectItem(5), 1) << "out of range";
    EXPECT_EQ(tabs->SetSelectItem(-1), 1);
    EXPECT_EQ(Clicks().size(), 1u) << "ignored calls send nothing";
    // Returns 1, the tab selected before, and swaps which page shows.
    EXPECT_EQ(tabs->SetSelectItem(2), 1);
    EXPECT_TRUE(m_pages[2]->IsVisible());
    EXPECT_FALSE(m_pages[1]->IsVisible());
    EXPECT_EQ(Clicks(), std::vector<UINT>({ 1, 2 }));
}

TEST_F(MTabCtrlTest, HidingTheSelectedTabKeepsItSelectedAndItsPageShown)
{
    MTabCtrl* tabs = ThreeTabs();
    tabs->SetSelectItem(1);
    // The hidden tab's rect is emptied, but it stays selected and its page stays visible.
    tabs->SetItemVisible(1, false);
    EXPECT_TRUE(tabs->GetItemInfo(1)->rect.IsRectEmpty());
    EXPECT_EQ(tabs->GetSelectItem(), 1);
    EXPECT_TRUE(m_pages[1]->IsVisible());
    tabs->SetItemVisible(7, false); // ignored
    EXPECT_FALSE(tabs->SetItemText(7, "x"));
    EXPECT_TRUE(tabs->SetItemText(0, "home"));
    EXPECT_EQ(tabs->GetItemInfo(0)->text, "home");

    // A selection beyond the last tab falls back to the last visible tab.
    tabs->SetSelectItem(2);
    tabs->SetItemVisible(1, true);
    tabs->SetItemVisible(2, false);
    // With tab 2 selected and deleted, the selection falls back to tab 1, the last visible tab
    // left.
    tabs->DeleteItem(2);
    EXPECT_EQ(tabs->GetSelectItem(), 1);
    EXPECT_TRUE(m_pages[1]->IsVisible());
    EXPECT_FALSE(m_pages[2]->IsVisible()) << "the removed tab's page went with it";
}

TEST_F(MTabCtrlTest, HoverShowsTheTooltipAndAReleaseOnTheTabSelectsIt)
{
    MTabCtrl* tabs = ThreeTabs();
    CRect second = tabs->GetItemInfo(1)->rect;
    // Five pixels inside the second tab's corner.
    headless::MouseMove(m_hwnd, second.left + 5, second.top + 5);
    Flush();
    EXPECT_EQ(tabs->GetHoverItem(), 1);
    EXPECT_EQ(tabs->GetTooltip(), "tab 1");
    // The tooltip is registered under the tab control's id 49.
    EXPECT_EQ(Pm().GetTooltipCtrlID(), 49u);

    headless::MouseDown(m_hwnd, second.left + 5, second.top + 5);
    Flush();
    EXPECT_TRUE(Clicks().empty()) << "a press sends nothing";
    headless::MouseUp(m_hwnd, second.left + 5, second.top + 5);
    Flush();
    EXPECT_EQ(Clicks(), std::vector<UINT>({ 1 }));

    // (450, 300) lies outside the control's 10 to 410 by 20 to 60 area.
    headless::MouseMove(m_hwnd, 450, 300);
    Flush();
    EXPECT_EQ(tabs->GetHoverItem(), -1);
    EXPECT_TRUE(tabs->GetTooltip().empty());
}

TEST_F(MTabCtrlTest, KeysGoToTheSelectedPage)
{
    MTabCtrl* tabs = ThreeTabs();
    tabs->SetSelectItem(2);
    // Called directly; only the selected page (2) gets the key.
    tabs->OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_EQ(m_pages[2]->m_keys, 1);
    EXPECT_EQ(m_pages[1]->m_keys, 0);
}

// A page of the tab control's own is one of its children: a key reaches it once, wherever
// the mouse rests.
TEST_F(MTabCtrlTest, AKeyReachesAPageOfItsOwnOnce)
{
    Open(CRect(0, 0, 500, 400));
    WriteSkinPng("tab.png", 160, 40, [](int x, int) { return kSlice[x / 40]; });
    // The control fills the dialog, so every mouse position below is over it.
    auto* tabs = Create<MTabCtrl>("MTabCtrl", 49, CRect(0, 0, 500, 400));
    // CreatePanel makes the page as a child of the tab control.
    auto* page = dynamic_cast<MTabLayout*>(tabs->CreatePanel("MTabLayout", 60, CRect(0, 60, 500, 400)));
    ASSERT_NE(page, nullptr);
    tabs->InsertItem(10, "tab", "tab.png", page, 4, 0);
    tabs->SetSelectItem(0);
    auto* inner = dynamic_cast<TestControl*>(page->CreateControl("CTestControl", 61, CRect(10, 100, 110, 200), "", 1, 1));
    ASSERT_NE(inner, nullptr);
    Flush();
    // Positions over the page's empty area, over the inner control, and over the tab strip at the
    // top.
    for (CPoint mouse : { CPoint(300, 300), CPoint(50, 150), CPoint(490, 10) }) {
        headless::MouseMove(m_hwnd, mouse.x, mouse.y);
        Flush();
        // Reset so each key press is counted on its own.
        inner->m_keys = 0;
        headless::KeyDown(VK_DOWN);
        headless::KeyUp(VK_DOWN);
        Flush();
        EXPECT_EQ(inner->m_keys, 1) << "mouse at " << mouse.x << "," << mouse.y;
    }
}

TEST_F(MTabCtrlTest, ChangeAnimationRunsOnItsTimer)
{
    MTabCtrl* tabs = ThreeTabs();
    tabs->EnableAnimateChangeTab(true);
    tabs->SetSelectItem(1);
    // Progress stays 0 until the animation timer fires.
    EXPECT_EQ(tabs->GetAnimateProgress(), 0);
    // Ten 30-millisecond steps of simulated time, with messages pumped after each, take the
    // animation to its end.
    for (int i = 0; i < 10; ++i) {
        headless::AdvanceTime(30);
        headless::PumpMessages();
    }
    EXPECT_EQ(tabs->GetAnimateProgress(), 100);
}

TEST_F(MTabCtrlTest, ColumnTabsDrawTheSliceOfTheirState)
{
    MTabCtrl* tabs = ThreeTabs(CRect(0, 0, 80, 300));
    tabs->SetTabCtrlWidth(80);
    tabs->SetTabCtrlHeight(80);
    tabs->SetTabType(1);
    for (int i = 0; i < 3; ++i) {
        // Empty text leaves only the picture to centre.
        tabs->SetItemText(i, "");
    }
    tabs->SetSelectItem(2);
    // Picture and the 25 pixels below it are centred: the 40 x 40 picture starts at (20, 7).
    auto iconPixel = [&](int tab) { return Pixel(40, tabs->GetItemInfo(tab)->rect.top + 27); };
    EXPECT_EQ(iconPixel(0), kSlice[0]);
    EXPECT_EQ(iconPixel(2), kSlice[2]) << "selected";
    // With tops at 0, 81 and 162, y 100 lies in tab 1.
    headless::MouseMove(m_hwnd, 40, 100);
    EXPECT_EQ(iconPixel(1), kSlice[1]) << "hovered";
    // y 6 is just above the picture's first row at 7, so the background shows.
    EXPECT_EQ(Pixel(40, 6), ColorRefToARGB(0x130D09)) << "above the picture";
}

TEST_F(MTabCtrlTest, CreatePanelMakesTabPagesOnly)
{
    MTabCtrl* tabs = ThreeTabs();
    // Any class other than MTabLayout is refused.
    EXPECT_EQ(tabs->CreatePanel("MPanel", 60, CRect()), nullptr);
    MControl* page = tabs->CreatePanel("MTabLayout", 60, CRect(0, 0, 10, 10));
    ASSERT_NE(dynamic_cast<MTabLayout*>(page), nullptr);
    EXPECT_EQ(page->GetManager(), &Pm());
    // The new page is a child found by its id.
    EXPECT_EQ(tabs->GetControl(60), page);
}

} // namespace
