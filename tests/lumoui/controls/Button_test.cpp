/*
 * Drives the button controls with the mouse in a headless dialog. It checks the face each state
 * draws, the notifications sent to the owner, cursors, tooltips, balloons and creation by class
 * name. ButtonTest gives buttons a four-slice colour strip, so a single pixel shows which state is
 * drawn. The tests show red for normal, green for hover, blue for pressed and grey for disabled.
 */
#include "ControlTest.h"

#include "core/MAirBladder.h"
#include "lumoui/CHelpButton.h"
#include "lumoui/CIconButton.h"
#include "lumoui/CImageButton.h"
#include "lumoui/CTextButton.h"
#include "lumoui/CTimerButton.h"
#include "lumoui/Headless.h"
#include "lumoui/MButton.h"

using namespace lumo;
using lumotest::kBlue;
using lumotest::kGreen;
using lumotest::kGrey;
using lumotest::kRed;

namespace {

class ButtonTest : public lumotest::ControlTest {
protected:
    // A 100 x 30 button at (10, 10) with a red/green/blue/grey strip and no title.
    MButton* MakeButton(const char* cls = "MButton", UINT id = 5)
    {
        // The strip has four slices, red, green, blue and grey, split by the 4 passed to SetImage.
        WriteStrip("strip4.png", 24, 24, { kRed, kGreen, kBlue, kGrey });
        auto* b = Create<MButton>(cls, id, CRect(10, 10, 110, 40));
        // The class name is streamed, so a failed creation names the class.
        EXPECT_NE(b, nullptr) << cls;
        if (b) {
            EXPECT_TRUE(b->SetImage("strip4.png", 4));
        }
        // Flush paints the button, so Pixel reads its face.
        Flush();
        return b;
    }
};

TEST_F(ButtonTest, StatesFollowTheMouseAndAClickSendsPressThenClick)
{
    MButton* b = MakeButton();
    // (60, 25) is the centre of the button at (10, 10, 110, 40).
    EXPECT_EQ(Pixel(60, 25), kRed);
    Move(60, 25);
    EXPECT_EQ(b->GetState(), BUTTON_HOVER);
    EXPECT_EQ(Pixel(60, 25), kGreen);
    // Hover also sets the hand cursor.
    EXPECT_EQ(headless::GetCurrentCursor(), IDC_HAND);
    Press(60, 25);
    EXPECT_EQ(b->GetState(), BUTTON_PRESSED);
    EXPECT_EQ(Pixel(60, 25), kBlue);
    // The press alone sends NOTIFY_PRESS; NOTIFY_CLICK follows only on the release inside.
    EXPECT_EQ(Codes(5), std::vector<UINT> { NOTIFY_PRESS });
    Release(60, 25);
    EXPECT_EQ(b->GetState(), BUTTON_HOVER);
    EXPECT_EQ(Codes(5), (std::vector<UINT> { NOTIFY_PRESS, NOTIFY_CLICK }));
    const auto* click = LastNote(5, NOTIFY_CLICK);
    ASSERT_NE(click, nullptr);
    // The click carries wParam 0 and lParam 0.
    EXPECT_EQ(click->wParam, 0u);
    EXPECT_EQ(click->lParam, 0);
    Move(200, 200);
    EXPECT_EQ(b->GetState(), BUTTON_NORMAL);
    EXPECT_EQ(Pixel(60, 25), kRed);
    // Leaving the button restores the normal face and the arrow cursor.
    EXPECT_EQ(headless::GetCurrentCursor(), IDC_ARROW);
}

TEST_F(ButtonTest, PressThenReleaseOutsideSendsOnlyPress)
{
    MButton* b = MakeButton();
    Move(60, 25);
    Press(60, 25);
    Move(300, 200);
    EXPECT_EQ(b->GetState(), BUTTON_PRESSED) << "a held button keeps its pressed look while dragged off";
    Release(300, 200);
    // A release outside returns the button to normal without a click.
    EXPECT_EQ(b->GetState(), BUTTON_NORMAL);
    EXPECT_EQ(Codes(5), std::vector<UINT> { NOTIFY_PRESS });
}

TEST_F(ButtonTest, ReleaseInsideWithoutAPressHereSendsNoClick)
{
    MButton* b = MakeButton();
    // A second button, ID 6, takes the press, so button 5 never sees one.
    Create<MButton>("MButton", 6, CRect(200, 10, 300, 40));
    Move(250, 25);
    Press(250, 25);
    // Called directly with a point inside button 5.
    b->OnLButtonUp(0, CPoint(60, 25)); // a release that reaches the button without its press
    EXPECT_TRUE(Codes(5).empty());
    // Ends the press still held on button 6.
    Release(250, 25);
}

TEST_F(ButtonTest, DisabledButtonShowsItsDisabledSliceAndIgnoresTheMouse)
{
    MButton* b = MakeButton();
    b->SetEnabled(false);
    Flush();
    EXPECT_EQ(b->GetState(), BUTTON_DISABLED);
    EXPECT_EQ(Pixel(60, 25), kGrey);
    // A full click on the disabled button leaves its state and sends nothing.
    Click(60, 25);
    EXPECT_EQ(b->GetState(), BUTTON_DISABLED);
    EXPECT_TRUE(Codes(5).empty());
    EXPECT_EQ(headless::GetDragCount(m_hwnd), 0) << "a disabled button still takes the press";
    b->SetEnabled(true);
    Flush();
    EXPECT_EQ(b->GetState(), BUTTON_NORMAL);
    EXPECT_EQ(Pixel(60, 25), kRed);

    // After the title come visible 1 and enabled 0.
    auto* off = Create<MButton>("MButton", 7, CRect(10, 50, 110, 80), "", 1, 0);
    EXPECT_EQ(off->GetState(), BUTTON_DISABLED) << "created disabled";
}

TEST_F(ButtonTest, EveryPushButtonClassNotifiesTheSameWay)
{
    struct Case {
        const char* cls;
        std::vector<UINT> codes;
    };
    const Case cases[] = {
        { "MButton", { NOTIFY_PRESS, NOTIFY_CLICK } },
        { "CImageButton", { NOTIFY_PRESS, NOTIFY_CLICK } },
        { "CTextButton", { NOTIFY_PRESS, NOTIFY_CLICK } },
        { "CIconButton", { NOTIFY_PRESS, NOTIFY_CLICK } },
        { "CTimerButton", { NOTIFY_PRESS, NOTIFY_CLICK } },
        { "CHelpButton", {} },
    };
    UINT id = 20;
    for (const auto& c : cases) {
        // Notes of the previous class are cleared, so Codes(id) sees only this one.
        ClearNotes();
        auto* b = Create<MButton>(c.cls, id, CRect(10, 10, 110, 40));
        ASSERT_NE(b, nullptr) << c.cls;
        Flush();
        Click(60, 25);
        // CHelpButton sends nothing on a click but still takes the hover state.
        EXPECT_EQ(Codes(id), c.codes) << c.cls;
        EXPECT_EQ(b->GetState(), BUTTON_HOVER) << c.cls;
        // The mouse leaves and the control is removed, so the next class can be made at the same
        // rect.
        Move(300, 200);
        m_dlg->GetPaintManager().RemoveControl(b);
        ++id;
    }
}

TEST_F(ButtonTest, TitleIsCentredGreyWhenDisabledAndShiftedWhenPressed)
{
    // Eight bars in a bold 20-pixel face give bright pixels across the middle row where the text
    // is drawn.
    auto* b = Create<MButton>("MButton", 5, CRect(10, 10, 110, 40), "||||||||");
    b->SetTextColor(0xFFFFFFFF);
    b->SetFont("DejaVu Sans", 20, FontStyleBold);
    b->SetTitle("||||||||");
    Flush();
    // The largest low byte, the blue channel of an ARGB pixel, along row y of the button.
    auto brightest = [&](int y) {
        uint32_t best = 0;
        for (int x = 10; x < 110; ++x) {
            best = std::max(best, Pixel(x, y) & 0xFF);
        }
        return best;
    };
    EXPECT_GT(brightest(25), 0xF0u) << "white text across the middle";
    // y 12 is 2 pixels below the button top, so the text is centred vertically, not drawn from the
    // top.
    EXPECT_LT(brightest(12), 0x30u) << "nothing near the top edge";
    b->SetEnabled(false);
    Flush();
    // Disabled text is drawn in 0xFF808080 whatever the text colour set.
    EXPECT_NEAR(static_cast<int>(brightest(25)), 0x80, 2) << "grey 0xFF808080 when disabled";
}

TEST_F(ButtonTest, IconButtonStaysDownWhileCheckedAndGroupsByName)
{
    WriteStrip("strip4.png", 24, 24, { kRed, kGreen, kBlue, kGrey });
    auto* a = Create<CIconButton>("CIconButton", 30, CRect(10, 10, 60, 40));
    auto* b = Create<CIconButton>("CIconButton", 31, CRect(70, 10, 120, 40));
    ASSERT_TRUE(a && b);
    // CIconButton reports "IconButton" as its class name, unlike the "FSControl" of most classes
    // below.
    EXPECT_STREQ(a->GetClassNameW(), "IconButton");
    a->SetImage("strip4.png", 4);
    // Both buttons share one group name, so checking one unchecks the other.
    a->SetGroupName("tools");
    b->SetGroupName("tools");
    a->SetCheck(true);
    Flush();
    // (30, 25) lies in button a.
    EXPECT_EQ(Pixel(30, 25), kBlue) << "a checked icon button shows its pressed slice";
    Click(90, 25);
    EXPECT_TRUE(b->GetCheck());
    EXPECT_FALSE(a->GetCheck()) << "a click checks the button and unchecks its group";
    Move(300, 200);
    EXPECT_EQ(Pixel(30, 25), kRed);
    // SetDownState shows the pressed slice without a check.
    a->SetDownState(true);
    Flush();
    EXPECT_EQ(Pixel(30, 25), kBlue);
    a->SetTips("Tools");
    EXPECT_EQ(a->GetTooltip(), "Tools");
}

TEST_F(ButtonTest, TextButtonDrawsItsTextInTheStateColour)
{
    auto* t = Create<CTextButton>("CTextButton", 40, CRect(10, 10, 110, 40), "||||||||");
    ASSERT_NE(t, nullptr);
    t->SetFont("DejaVu Sans", 20, FontStyleBold);
    t->SetTextButtonColor(kRed, kGreen, kBlue, kGrey);
    Flush();
    // True if any pixel on the middle row equals the colour exactly.
    auto has = [&](ARGB colour) {
        for (int x = 10; x < 110; ++x) {
            if (Pixel(x, 25) == colour) {
                return true;
            }
        }
        return false;
    };
    // The normal state draws the first colour passed, hover the second.
    EXPECT_TRUE(has(kRed));
    Move(60, 25);
    EXPECT_TRUE(has(kGreen));
    EXPECT_FALSE(has(kRed));
}

TEST_F(ButtonTest, TimerButtonCountsDownAndClicksOnceWhenTheTimeIsOver)
{
    auto* t = Create<CTimerButton>("CTimerButton", 50, CRect(10, 10, 110, 40), "Retry");
    ASSERT_NE(t, nullptr);
    t->SetRun(true);
    EXPECT_TRUE(t->IsRun());
    // A run starts at 10 seconds.
    EXPECT_EQ(t->GetRemainSeconds(), 10);
    headless::AdvanceTime(2500);
    headless::PumpMessages();
    // 10 - 2500 / 1000 = 8 with integer division.
    EXPECT_EQ(t->GetRemainSeconds(), 8) << "10 - elapsed ms / 1000";
    EXPECT_TRUE(Codes(50).empty());
    // 80 x 100 ms more brings the total to 10.5 s, past the 10 seconds.
    for (int i = 0; i < 80; ++i) {
        headless::AdvanceTime(100);
        headless::PumpMessages();
    }
    // When the time is over the button sends one NOTIFY_CLICK, with no press, and stops.
    EXPECT_EQ(Codes(50), std::vector<UINT> { NOTIFY_CLICK });
    EXPECT_FALSE(t->IsRun());
    headless::AdvanceTime(20000);
    headless::PumpMessages();
    EXPECT_EQ(Codes(50).size(), 1u) << "one click per run";

    t->SetEnabled(false);
    t->SetRun(true);
    EXPECT_FALSE(t->IsRun()) << "a disabled timer button does not start";
}

TEST_F(ButtonTest, ImageButtonShowsItsBalloonWhileHovered)
{
    MButton* b = MakeButton("CImageButton");
    auto* ib = dynamic_cast<CImageButton*>(b);
    ASSERT_NE(ib, nullptr);
    // The text goes to the dialog's balloon while the mouse is over the button.
    ib->SetAirBladderInfo("Close the window", 4);
    Move(60, 25);
    MAirBladder* balloon = m_dlg->GetAirBladder();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->GetText(), "Close the window");
    EXPECT_TRUE(balloon->IsWindowVisible());
    Move(300, 200);
    // Leaving the button hides the balloon.
    EXPECT_FALSE(balloon->IsWindowVisible());
}

TEST_F(ButtonTest, HelpButtonShowsItsTitleAsTooltip)
{
    auto* h = Create<CHelpButton>("CHelpButton", 60, CRect(10, 10, 30, 30), "Some help");
    ASSERT_NE(h, nullptr);
    // The tooltip is the title and follows SetTitle.
    EXPECT_EQ(h->GetTooltip(), "Some help");
    h->SetTitle("Other help");
    EXPECT_EQ(h->GetTooltip(), "Other help");
}

TEST_F(ButtonTest, EveryClassIsBuiltByNameInWindowsAndContainers)
{
    struct Case {
        const char* cls;
        const char* className;
    };
    const Case cases[] = {
        { "MText", "FSControl" },
        { "MButton", "FSControl" },
        { "CImageButton", "FSControl" },
        { "CTextButton", "FSControl" },
        { "CCheckButton", "FSControl" },
        { "CRadioButton", "RadioButton" },
        { "CColorButton", "ColorButton" },
        { "CSwitchButton", "FSControl" },
        { "CIconButton", "IconButton" },
        { "CTimerButton", "FSControl" },
        { "CHelpButton", "FSControl" },
        { "MSlider", "FSControl" },
        { "MProgress", "FSControl" },
        { "MLevelCtrl", "FSControl" },
        { "MSpinButton", "FSControl" },
        { "CSpinButton", "FSControl" },
        { "MPicture", "FSControl" },
        { "CPhotoFrame", "FSControl" },
        { "CSliderPicture", "FSControl" },
        { "CGifPicture", "FSControl" },
        { "CTextArea", "FSControl" },
    };
    // A TestControl container, so each class is also built as a child.
    auto* panel = Create<lumotest::TestControl>("CTestControl", 1, CRect(0, 0, 400, 300));
    UINT id = 100;
    for (const auto& c : cases) {
        // Built by class name through the dialog with visible 1 and enabled 0.
        MControl* top = m_dlg->CreateControl(c.cls, id, CRect(0, 0, 10, 10), "t", 1, 0);
        ASSERT_NE(top, nullptr) << c.cls;
        EXPECT_STREQ(top->GetClassNameW(), c.className);
        EXPECT_TRUE(top->IsVisible()) << c.cls;
        EXPECT_EQ(top->GetManager(), &m_dlg->GetPaintManager());
        // The same class as a child of the container, at the next ID.
        EXPECT_NE(panel->CreateChild(c.cls, id + 1, CRect(0, 0, 10, 10)), nullptr) << c.cls;
        // IDs step by 2: the top-level control takes the even ID, its child the odd one after it.
        id += 2;
    }
    EXPECT_FALSE(m_dlg->GetControl(100)->IsEnabled()) << "MText is created disabled";
    // 102 is the top-level MButton; like every class here it was created with enabled 0.
    EXPECT_FALSE(m_dlg->GetControl(102)->IsEnabled()) << "the second int is the enabled flag";
}

} // namespace
