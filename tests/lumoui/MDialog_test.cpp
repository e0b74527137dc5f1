/*
 * Tests the dialog class through TestDialog windows in the LumoTest fixture. They cover the codes
 * ShowModal returns, what its loop does to the owner and to a quit message, repeated Create calls,
 * the size below which layout is skipped, style stripping, anchor points, centring, notification
 * routing, the icon loaded from an image resource, and window teardown by the object. Each test
 * destroys the windows it makes, either directly, through ShowModal or through the dialog's
 * destructor.
 */
#include "LumoTest.h"
#include "TestControl.h"

#include <memory>
#include <string>

using namespace lumo;
using lumotest::TestControl;
using lumotest::TestDialog;

namespace {

// Adds nothing to LumoTest and only gives these tests their own suite name.
class MDialogTest : public lumotest::LumoTest { };

TEST_F(MDialogTest, ShowModalResults)
{
    // Pairs a member-function pointer that ends the dialog with the code ShowModal must then
    // return; DoClose gives IDCANCEL, the same as DoCancel.
    struct Case {
        void (MDialog::*end)();
        UINT want;
    } cases[] = {
        { &MDialog::DoOK, IDOK },
        { &MDialog::DoCancel, IDCANCEL },
        { &MDialog::DoClose, IDCANCEL },
        { &MDialog::DoYes, IDYES },
        { &MDialog::DoNo, IDNO },
    };
    for (const auto& c : cases) {
        TestDialog dlg;
        dlg.Create(nullptr, "modal", WS_POPUP, 0, CRect(0, 0, 100, 100));
        (dlg.*c.end)();
        EXPECT_EQ(dlg.ShowModal(), c.want);
        EXPECT_EQ(dlg.GetSafeHwnd(), nullptr) << "the window is gone afterwards";
    }
    // A dialog without a window, whether never created or already destroyed, makes ShowModal
    // return all ones rather than any button code.
    TestDialog never;
    EXPECT_EQ(never.ShowModal(), 0xFFFFFFFFu);
    TestDialog destroyed;
    destroyed.Create(nullptr, CRect(0, 0, 10, 10));
    destroyed.DestroyWindow();
    EXPECT_EQ(destroyed.ShowModal(), 0xFFFFFFFFu);
    destroyed.DoOK(); // no window: nothing posted, nothing breaks
}

TEST_F(MDialogTest, QuitDuringAModalLoopEndsItAndIsPostedAgain)
{
    TestDialog owner;
    owner.Open();
    TestDialog dlg;
    dlg.Create(owner.GetSafeHwnd(), "child", WS_POPUP, 0, CRect(0, 0, 100, 100));
    // The quit is posted before the loop starts: the loop must stop with 0, leave the dialog
    // alive, enable the owner again and post the quit once more so that the outer GetMessageW
    // still sees it with exit code 5.
    PostQuitMessage(5);
    EXPECT_EQ(dlg.ShowModal(), 0u);
    EXPECT_TRUE(dlg.GetSafeHwnd()) << "the window survives a quit";
    EXPECT_TRUE(owner.IsWindowEnabled()) << "the owner is enabled again";
    MSG msg;
    EXPECT_FALSE(GetMessageW(&msg));
    EXPECT_EQ(msg.wParam, 5u);
    dlg.DestroyWindow();
    owner.DestroyWindow();
}

TEST_F(MDialogTest, OwnerIsDisabledWhileTheModalLoopRuns)
{
    TestDialog owner;
    owner.Open();
    // Probe reads the owner's enabled state from inside the modal loop, because OnPaint runs while
    // ShowModal is pumping, and then ends the dialog with DoOK; the empty InitUI leaves out the
    // base layout.
    struct Probe : TestDialog {
        HWND owner = nullptr;
        bool ownerEnabledInside = true;
        void InitUI(CRect) override { }
        LRESULT OnPaint() override
        {
            ownerEnabledInside = ::lumo::IsWindowEnabled(owner);
            DoOK();
            return 0;
        }
    } dlg;
    dlg.owner = owner.GetSafeHwnd();
    dlg.Create(owner.GetSafeHwnd(), "child", WS_POPUP, 0, CRect(0, 0, 50, 50));
    EXPECT_EQ(dlg.ShowModal(), IDOK);
    // The owner is disabled during the loop and enabled again once ShowModal has returned.
    EXPECT_FALSE(dlg.ownerEnabledInside);
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.DestroyWindow();
}

TEST_F(MDialogTest, CreateOnAnExistingWindowReturnsIt)
{
    TestDialog dlg;
    int before = GetThreadWindowCount();
    HWND first = dlg.Create(nullptr, CRect(0, 0, 10, 10));
    // A second Create with another rect hands back the first window: only one window is added,
    // InitUI runs once and keeps the first client rect.
    HWND second = dlg.Create(nullptr, CRect(0, 0, 20, 20));
    EXPECT_EQ(first, second);
    EXPECT_EQ(GetThreadWindowCount(), before + 1);
    EXPECT_EQ(dlg.m_initUI, 1);
    EXPECT_EQ(dlg.m_initClient, CRect(0, 0, 10, 10));
    // Create without a title gives the window the text LumoClient.
    EXPECT_EQ(GetWindowTextW(first), "LumoClient");
    dlg.DestroyWindow();
}

TEST_F(MDialogTest, TinySizesDoNotLayOut)
{
    TestDialog dlg;
    dlg.Open(CRect(0, 0, 100, 80));
    // Opening at 100 x 80 counts as one size notification in m_uiSize.
    EXPECT_EQ(dlg.m_uiSize, 1) << "the first show tells the size";
    // A width of 1 does not lay out, whether the height is 1 or 50; 2 x 2 does, and m_lastSize
    // records it.
    dlg.MoveWindow(0, 0, 1, 1);
    EXPECT_EQ(dlg.m_uiSize, 1);
    dlg.MoveWindow(0, 0, 1, 50);
    EXPECT_EQ(dlg.m_uiSize, 1);
    dlg.MoveWindow(0, 0, 2, 2);
    EXPECT_EQ(dlg.m_uiSize, 2);
    EXPECT_EQ(dlg.m_lastSize, CRect(0, 0, 2, 2));
    dlg.DestroyWindow();
}

TEST_F(MDialogTest, CreationRemovesCaptionAndFrame)
{
    TestDialog dlg;
    dlg.Create(nullptr, "t", WS_POPUP | WS_CAPTION | WS_THICKFRAME, 0, CRect(0, 0, 10, 10));
    DWORD style = dlg.GetStyle();
    // The caption and thick frame asked for are cleared, and every bit of the 0x06000008 mask must
    // be set afterwards.
    EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME), 0u);
    EXPECT_EQ(style & 0x06000008u, 0x06000008u);
    dlg.DestroyWindow();
}

TEST_F(MDialogTest, BalloonAnchorBelowAControl)
{
    TestDialog dlg;
    dlg.Open(CRect(0, 0, 300, 200));
    TestControl* c = dlg.Add(1, CRect(10, 20, 110, 40));
    // For the control rect (10,20)-(110,40) every anchor lies on the bottom edge y = 40: mode 0
    // gives x 10, mode 1 the middle (10 + 110) / 2 = 60, mode 2 x 110; a null control gives (0,0).
    EXPECT_EQ(dlg.GetAirBladderPoint(c, 0), CPoint(10, 40));
    EXPECT_EQ(dlg.GetAirBladderPoint(c, 1), CPoint(60, 40));
    EXPECT_EQ(dlg.GetAirBladderPoint(c, 2), CPoint(110, 40));
    EXPECT_EQ(dlg.GetAirBladderPoint(nullptr, 1), CPoint(0, 0));
    dlg.MoveWindow(500, 300, 300, 200);
    // After the move to (500,300), mode 1 gives (500 + 60, 300 + 40) = (560,340).
    EXPECT_EQ(dlg.GetAirBladderPoint(c, 1), CPoint(560, 340)) << "in screen coordinates";
    dlg.DestroyWindow();
}

TEST_F(MDialogTest, CenterWindowUsesAVisibleOwnerElseTheWorkArea)
{
    TestDialog owner;
    owner.Open(CRect(100, 100, 500, 400));
    TestDialog dlg;
    dlg.Create(owner.GetSafeHwnd(), CRect(0, 0, 100, 50));
    dlg.CenterWindow();
    CRect r;
    dlg.GetWindowRect(&r);
    // The owner (100,100)-(500,400) has its centre at (300,250), so the 100 x 50 dialog spans
    // (250,225)-(350,275).
    EXPECT_EQ(r, CRect(250, 225, 350, 275));
    owner.ShowWindow(SW_HIDE);
    dlg.CenterWindow();
    dlg.GetWindowRect(&r);
    // With the owner hidden, centring falls back to the work area, and only the horizontal centres
    // are compared.
    CRect work = GetWorkAreaOf(dlg.GetSafeHwnd());
    EXPECT_EQ(r.CenterPoint().x, work.CenterPoint().x);
    // Kept inside the work area.
    owner.ShowWindow(SW_SHOW);
    // The owner now sits mostly past the work area's bottom-right corner, and centring on it must
    // still keep the dialog inside.
    owner.MoveWindow(work.right - 50, work.bottom - 20, 400, 300);
    dlg.CenterWindow();
    dlg.GetWindowRect(&r);
    EXPECT_LE(r.right, work.right);
    EXPECT_LE(r.bottom, work.bottom);
    dlg.DestroyWindow();
    owner.DestroyWindow();
}

TEST_F(MDialogTest, NotificationsOfNestedControlsReachOnMessageUnchanged)
{
    TestDialog dlg;
    HWND h = dlg.Open();
    TestControl* panel = dlg.Add(1, CRect(0, 0, 200, 200));
    panel->CreateChild("CTestControl", 42, CRect(10, 10, 50, 50));
    Flush();
    // The click at (20,20) hits child 42 inside panel 1; the first of the two notes carries the
    // child's id and NOTIFY_PRESS, not the panel's id.
    headless::Click(h, 20, 20);
    headless::PumpMessages();
    ASSERT_EQ(dlg.m_notes.size(), 2u);
    EXPECT_EQ(dlg.m_notes[0].id, 42u);
    EXPECT_EQ(dlg.m_notes[0].code, NOTIFY_PRESS);
    dlg.DestroyWindow();
}

TEST_F(MDialogTest, WindowIconComesFromItsImageResource)
{
    // The 4 x 2 image has one colour in its left two columns and another in its right two, so
    // pixels (0,0) and (3,1) tell the halves apart.
    WriteSkinPng("res/107.png", 4, 2, [](int x, int) { return x < 2 ? 0xFFFF0000u : 0x80008000u; });
    TestDialog shown;
    shown.Create(nullptr, "shown", WS_POPUP, 0, CRect(0, 0, 50, 50));
    EXPECT_EQ(headless::GetIconSize(shown.GetSafeHwnd()), CSize());
    shown.SetIcon(107);
    EXPECT_EQ(headless::GetIconSize(shown.GetSafeHwnd()), CSize(4, 2));
    EXPECT_TRUE(lumotest::ColorNear(headless::GetIconPixel(shown.GetSafeHwnd(), 0, 0), 0xFFFF0000u));
    EXPECT_TRUE(lumotest::ColorNear(headless::GetIconPixel(shown.GetSafeHwnd(), 3, 1), 0x80008000u));

    TestDialog later;
    later.SetIcon(107);
    later.Create(nullptr, "later", WS_POPUP, 0, CRect(0, 0, 50, 50));
    EXPECT_EQ(headless::GetIconSize(later.GetSafeHwnd()), CSize(4, 2)) << "an icon set before creation";

    // A resource that cannot be read is reported and changes nothing.
    ::testing::internal::CaptureStderr();
    shown.SetIcon(999);
    // SetIcon(107) reads res/107.png, so id 999 maps to res/999.png, which the report on stderr
    // must name, and the 4 x 2 icon already set stays.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("res/999.png"), std::string::npos);
    EXPECT_EQ(headless::GetIconSize(shown.GetSafeHwnd()), CSize(4, 2));
    shown.DestroyWindow();
    later.DestroyWindow();
}

TEST_F(MDialogTest, DestroyingTheDialogObjectDestroysItsWindow)
{
    HWND h = nullptr;
    {
        TestDialog dlg;
        h = dlg.Open();
        dlg.Add(1, CRect(0, 0, 10, 10));
    }
    // The dialog object went out of scope with a control added, and its destructor must have
    // destroyed the window behind the handle.
    EXPECT_FALSE(IsWindow(h));
}

} // namespace
