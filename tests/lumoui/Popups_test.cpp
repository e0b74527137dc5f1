/*
 * Exercises the toolkit's popup windows against a headless owner dialog. These are balloon tips
 * (MAirBladder) with their anchor rule, hide timer and placement modes, MenuWnd menus with their
 * posted item messages, closing rules and row layout, and the keyboard tip, the animated loading
 * window and the drop shadow. PopupsTest opens a fresh owner for each test. MenuTest builds a
 * three-row menu on that owner and reads back what reached it through TestDialog's record of
 * WM_APP-range messages. Time only moves through headless::AdvanceTime, and timers and queued
 * input take effect during the next PumpMessages or Flush, so steps pair the two.
 */
#include "LumoTest.h"
#include "TestControl.h"

#include "core/CKeyboardTips.h"
#include "core/MAirBladder.h"
#include "core/MShadow.h"
#include "lumoui/LoadingWnd.h"
#include "lumoui/MenuItem.h"
#include "lumoui/MenuWnd.h"

#include <filesystem>
#include <memory>

using namespace lumo;
using lumotest::TestDialog;

namespace {

// WM_APP + 25 lies in the application range, so TestDialog::OnWindowMessage records the menu's
// posts to the owner in m_appMessages.
constexpr UINT kMenuMessage = WM_APP + 25;

class PopupsTest : public lumotest::LumoTest {
protected:
    void SetUp() override
    {
        LumoTest::SetUp();
        m_owner = std::make_unique<TestDialog>();
        m_owner->Open(CRect(100, 100, 700, 500));
        // Flush lets the dialog finish opening before a test reads its geometry or adds children.
        Flush();
    }
    void TearDown() override
    {
        // The owner is destroyed before the base teardown, so its windows go while the headless
        // harness still exists.
        m_owner.reset();
        LumoTest::TearDown();
    }
    std::unique_ptr<TestDialog> m_owner;
};

TEST_F(PopupsTest, BalloonNeedsANonZeroAnchor)
{
    // An anchor with a zero x or a zero y is refused and no balloon window is made; both
    // coordinates must be non-zero.
    EXPECT_FALSE(m_owner->SetAirBladderMsg("text", CPoint(0, 250), AIRBLADDER_CENTER));
    EXPECT_FALSE(m_owner->SetAirBladderMsg("text", CPoint(250, 0), AIRBLADDER_CENTER));
    EXPECT_EQ(m_owner->GetAirBladder(), nullptr) << "nothing was created";
    EXPECT_TRUE(m_owner->SetAirBladderMsg("text", CPoint(250, 250), AIRBLADDER_CENTER));
    ASSERT_NE(m_owner->GetAirBladder(), nullptr);
    EXPECT_TRUE(m_owner->GetAirBladder()->IsWindowVisible());
    EXPECT_EQ(m_owner->GetAirBladder()->GetMode(), 3);
}

TEST_F(PopupsTest, RepeatingTheSameBalloonDoesNotRestartItsHideTimer)
{
    ASSERT_TRUE(m_owner->SetAirBladderMsg("same", CPoint(200, 200), AIRBLADDER_CENTER));
    MAirBladder* b = m_owner->GetAirBladder();
    // Timers due within the advanced time fire during the pump that follows.
    headless::AdvanceTime(3000);
    headless::PumpMessages();
    // The same text again at 3 s; the balloon is gone at 5 s, so the first hide timer kept
    // running.
    m_owner->SetAirBladderMsg("same", CPoint(200, 200), AIRBLADDER_CENTER);
    headless::AdvanceTime(2000);
    headless::PumpMessages();
    EXPECT_FALSE(b->IsWindowVisible()) << "hidden 5 s after the first call";

    m_owner->SetAirBladderMsg("first", CPoint(200, 200), AIRBLADDER_CENTER);
    headless::AdvanceTime(3000);
    headless::PumpMessages();
    // "second" at 8 s is new text: still shown at 11 s, gone at 13 s, so the hide delay is over 3
    // s and at most 5 s, counted from the last new text.
    m_owner->SetAirBladderMsg("second", CPoint(200, 200), AIRBLADDER_CENTER);
    headless::AdvanceTime(3000);
    headless::PumpMessages();
    EXPECT_TRUE(b->IsWindowVisible()) << "a new text restarts the timer";
    headless::AdvanceTime(2000);
    headless::PumpMessages();
    EXPECT_FALSE(b->IsWindowVisible());
}

TEST_F(PopupsTest, BalloonOfType4StaysUntilHidden)
{
    // AIRBLADDER_STAY sets no hide timer: a minute later it is still shown, and only an explicit
    // SW_HIDE removes it.
    ASSERT_TRUE(m_owner->SetAirBladderMsg("stay", CPoint(200, 200), AIRBLADDER_STAY));
    headless::AdvanceTime(60000);
    headless::PumpMessages();
    EXPECT_TRUE(m_owner->GetAirBladder()->IsWindowVisible());
    m_owner->GetAirBladder()->ShowWindow(SW_HIDE);
    EXPECT_FALSE(m_owner->GetAirBladder()->IsWindowVisible());
}

TEST_F(PopupsTest, BalloonPlacementModes)
{
    // FitRect is static, so placement is checked without a window: anchor (500, 400), text 100 x
    // 20.
    CPoint a(500, 400);
    CSize t(100, 20);
    // Mode 1: left edge on the anchor, 140 wide (text + 40), 40 high and centred on y 400 (380 to
    // 420).
    EXPECT_EQ(MAirBladder::FitRect(1, a, t), CRect(500, 380, 640, 420));
    // Mode 2: right edge on the anchor (360 = 500 - 140), top at 400 - 27.
    EXPECT_EQ(MAirBladder::FitRect(2, a, t), CRect(360, 373, 500, 413));
    // Mode 3: top on the anchor, left at 500 - 25, 50 high.
    EXPECT_EQ(MAirBladder::FitRect(3, a, t), CRect(475, 400, 615, 450));
    // Mode 4: bottom on the anchor, 130 wide and centred on x 500 (435 + 65).
    EXPECT_EQ(MAirBladder::FitRect(4, a, t), CRect(435, 360, 565, 400));
    EXPECT_EQ(MAirBladder::FitRect(5, a, t), CRect(500, 390, 640, 375));
    // Mode 6 yields an empty rect.
    EXPECT_TRUE(MAirBladder::FitRect(6, a, t).IsRectEmpty());

    ASSERT_TRUE(m_owner->SetAirBladderMsg("one\ntwo", CPoint(300, 300), AIRBLADDER_LEFT));
    MAirBladder* b = m_owner->GetAirBladder();
    // The newline splits the text into two lines.
    EXPECT_EQ(b->GetLineCount(), 2);
    CRect r;
    b->GetWindowRect(&r);
    // 275 = 300 - 25 with the top on the anchor, the same offsets as mode 3 above.
    EXPECT_EQ(r.TopLeft(), CPoint(275, 300)) << "below the anchor";
}

class MenuTest : public PopupsTest {
protected:
    // Menu at screen point (150, 150), owned by the dialog. Its rows are 606 (plain), 700
    // (separator) and 607 (checkable, unchecked, no group). The last Create argument matches the
    // 100-pixel window width checked in the layout test. m_menus owns the object, so it is deleted
    // with the fixture.
    MenuWnd* OpenMenu()
    {
        auto* menu = new MenuWnd();
        m_menus.emplace_back(menu);
        EXPECT_TRUE(menu->Create(m_owner->GetSafeHwnd(), CPoint(150, 150), kMenuMessage, 100));
        menu->AddMenu("Restore", 606);
        menu->AddSeparator(700);
        menu->AddCheckMenu("Checkable", 607, false, "");
        return menu;
    }
    // Clicks an item in the middle of its row while the menu's modal loop runs.
    UINT ClickDuringModal(MenuWnd* menu, UINT id)
    {
        // Row rects are in menu client coordinates, the coordinates headless::Click takes for the
        // menu window.
        CRect r = menu->GetItem(id)->GetRect();
        menu->ShowWindow(SW_SHOW);
        headless::Click(menu->GetSafeHwnd(), r.CenterPoint().x, r.CenterPoint().y);
        headless::PumpMessages();
        return 0;
    }
    std::vector<MSG> OwnerMessages()
    {
        headless::PumpMessages();
        std::vector<MSG> out;
        // Swapping empties the owner's record, so each call returns only messages that arrived
        // since the previous call.
        out.swap(m_owner->m_appMessages);
        return out;
    }
    std::vector<std::unique_ptr<MenuWnd>> m_menus;
};

TEST_F(MenuTest, PlainItemPostsItsIdAndClosesTheMenu)
{
    MenuWnd* menu = OpenMenu();
    CRect r = menu->GetItem(606)->GetRect();
    PostMessageW(nullptr, WM_NULL, 0, 0);
    menu->ShowWindow(SW_SHOW);
    // The click is queued before ShowModal, so the modal loop handles it and then ends.
    headless::Click(menu->GetSafeHwnd(), r.CenterPoint().x, r.CenterPoint().y);
    menu->ShowModal();
    EXPECT_FALSE(menu->GetSafeHwnd()) << "closed";
    std::vector<MSG> posted = OwnerMessages();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].hwnd, m_owner->GetSafeHwnd());
    EXPECT_EQ(posted[0].wParam, 0u);
    // A plain row posts wParam 0 and its ID as lParam to the owner window.
    EXPECT_EQ(posted[0].lParam, 606);
    // After the modal loop the owner is enabled.
    EXPECT_TRUE(m_owner->IsWindowEnabled());
}

TEST_F(MenuTest, CheckableItemPostsItsStateAndKeepsTheMenuOpen)
{
    MenuWnd* menu = OpenMenu();
    ClickDuringModal(menu, 607);
    EXPECT_TRUE(menu->GetSafeHwnd()) << "still open";
    EXPECT_TRUE(menu->GetItem(607)->GetCheck()) << "toggled on release";
    std::vector<MSG> posted = OwnerMessages();
    ASSERT_EQ(posted.size(), 1u);
    // wParam carries the check state from before the toggle: 0 on this first click, 1 on the
    // second.
    EXPECT_EQ(posted[0].wParam, 0u) << "the state before the toggle";
    EXPECT_EQ(posted[0].lParam, 607);
    ClickDuringModal(menu, 607);
    posted = OwnerMessages();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, 1u);
    EXPECT_FALSE(menu->GetItem(607)->GetCheck());
    menu->DestroyWindow();
}

TEST_F(MenuTest, GroupedCheckItemsActLikeRadioButtons)
{
    MenuWnd* menu = OpenMenu();
    // Both rows share group "g", with A checked at the start.
    menu->AddCheckMenu("A", 801, true, "g");
    menu->AddCheckMenu("B", 802, false, "g");
    ClickDuringModal(menu, 802);
    EXPECT_TRUE(menu->GetItem(802)->GetCheck());
    EXPECT_FALSE(menu->GetItem(801)->GetCheck());
    ClickDuringModal(menu, 802);
    // Clicking the checked row of a group does not uncheck it.
    EXPECT_TRUE(menu->GetItem(802)->GetCheck()) << "a group item stays checked";
    menu->DestroyWindow();
}

TEST_F(MenuTest, LosingActivationOrAClickOutsideClosesTheMenu)
{
    MenuWnd* menu = OpenMenu();
    menu->ShowWindow(SW_SHOW);
    // (5, 5) is a point of the owner outside the menu; a click there destroys the menu window.
    headless::Click(m_owner->GetSafeHwnd(), 5, 5);
    headless::PumpMessages();
    EXPECT_FALSE(menu->GetSafeHwnd());

    MenuWnd* second = OpenMenu();
    second->ShowWindow(SW_SHOW);
    // Losing focus on the owner closes an open menu as well.
    headless::Focus(m_owner->GetSafeHwnd(), false);
    headless::PumpMessages();
    EXPECT_FALSE(second->GetSafeHwnd());
}

TEST_F(MenuTest, LayoutStacksRowsAndWidensForLongTexts)
{
    MenuWnd* menu = OpenMenu();
    // Rows are 35 high from y 6. The separator is a 1-pixel line at 42 and the next row starts at
    // 45, so the separator band takes 4 pixels (41 to 45).
    EXPECT_EQ(menu->GetItem(606)->GetRect(), CRect(2, 6, 98, 41));
    EXPECT_EQ(menu->GetItem(700)->GetRect(), CRect(6, 42, 99, 43)) << "separator line";
    EXPECT_EQ(menu->GetItem(607)->GetRect().top, 45);
    CRect r;
    menu->GetWindowRect(&r);
    // Height 236 = 6 top + 35 + 4 band + 35 + 6 bottom; the width is 100.
    EXPECT_EQ(r, CRect(150, 150, 250, 150 + 6 + 35 + 4 + 35 + 6));
    menu->AddMenu("A much longer menu entry text than before", 608);
    // A text too long for 100 pixels widens the menu.
    EXPECT_GT(menu->GetMenuWidth(), 100);
    menu->SetItemVisible(606, false);
    EXPECT_TRUE(menu->GetItem(606)->GetRect().IsRectEmpty());
    // Hidden row 606 takes no space: the separator moves from 42 to 7, one pixel below the top
    // margin of 6.
    EXPECT_EQ(menu->GetItem(700)->GetRect().top, 7);
    menu->DestroyWindow();
}

TEST_F(MenuTest, ItemsAreDrawnWithTheHoverColour)
{
    MenuWnd* menu = OpenMenu();
    menu->ShowWindow(SW_SHOW);
    HWND h = menu->GetSafeHwnd();
    Flush();
    CRect r = menu->GetItem(606)->GetRect();
    // This pixel near the row's top-right corner has the colour 0xFF285055 only once the mouse is
    // over the row.
    EXPECT_NE(headless::GetPixel(h, r.right - 3, r.top + 3), 0xFF285055u);
    headless::MouseMove(h, r.right - 3, r.top + 3);
    Flush();
    EXPECT_EQ(headless::GetPixel(h, r.right - 3, r.top + 3), 0xFF285055u);
    menu->DestroyWindow();
}

TEST_F(PopupsTest, KeyTipMovesOnlyForNewTextWithATitle)
{
    CKeyboardTips tips;
    ASSERT_TRUE(tips.CreateTips(m_owner->GetSafeHwnd()));
    tips.SetAirBladderMsg("Esc", "Escape", "", CPoint(400, 300));
    CRect r;
    tips.GetWindowRect(&r);
    // A 190 x 100 tip with its bottom on the anchor y and centred on x 400 (305 + 95).
    EXPECT_EQ(r, CRect(305, 200, 495, 300));
    tips.SetAirBladderMsg("", "x", "y", CPoint(10, 500));
    tips.GetWindowRect(&r);
    // An empty title keeps the texts but leaves the window where it was.
    EXPECT_EQ(r.TopLeft(), CPoint(305, 200)) << "no title: stored but not moved";
}

TEST_F(PopupsTest, LoadingWindowAnimatesItsGif)
{
    // The loading window reads loading/loading.gif from the skin folder, so a three-frame test GIF
    // is copied there first.
    std::filesystem::create_directories(SkinFolder() + "loading");
    std::filesystem::copy_file(std::string(CLAVORA_TEST_DATA_DIR) + "/lumoui/three_frames.gif",
        SkinFolder() + "loading/loading.gif");
    LoadingWnd loading;
    ASSERT_TRUE(loading.CreateDlg(m_owner->GetSafeHwnd(), CRect(200, 200, 400, 350)));
    EXPECT_TRUE(loading.IsWindowVisible());
    // 5 x 18 ms = 90 ms of headless time, within which the animation must have moved past frame 0.
    for (int i = 0; i < 5; ++i) {
        headless::AdvanceTime(18);
        headless::PumpMessages();
    }
    EXPECT_GE(loading.GetFrame(), 1);
}

TEST_F(PopupsTest, ShadowFollowsItsParent)
{
    ASSERT_TRUE(m_owner->CreateShadow());
    // Shadow size 10 grows the owner rect (100, 100, 700, 500) by 10 on every side, to (90, 90,
    // 710, 510).
    m_owner->SetSize(10);
    HWND shadow = m_owner->GetShadow()->GetHWND();
    CRect r;
    GetWindowRect(shadow, &r);
    EXPECT_EQ(r, CRect(90, 90, 710, 510));
    EXPECT_TRUE(IsWindowVisible(shadow));
    // The shadow follows the owner to (0, 0, 600, 400), here into negative screen coordinates.
    m_owner->MoveWindow(0, 0, 600, 400);
    GetWindowRect(shadow, &r);
    EXPECT_EQ(r, CRect(-10, -10, 610, 410));
    m_owner->ShowWindow(SW_HIDE);
    // Hiding the owner hides the shadow too.
    EXPECT_FALSE(IsWindowVisible(shadow));
}

} // namespace
