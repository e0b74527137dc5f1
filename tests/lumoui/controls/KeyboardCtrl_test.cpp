// The keyboard picture: keys, clicks, painting, the rubber band, tips and the light preview.

#include "WidgetTest.h"

#include "core/CKeyboardTips.h"
#include "lumoui/KeyboardCtrl.h"
#include "lumoui/MPanel.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

using namespace lumo;

namespace {

constexpr UINT kId = 67;
// The colour of every pixel of the test picture, so any other colour read on it was drawn over it.
constexpr ARGB kPicture = 0xFF202020;
// The outline of checked, hovered and selected keys in selection mode.
constexpr ARGB kOrange = 0xFFFF7D00;
// The light preview's outline at full alpha.
constexpr ARGB kCyan = 0xFF00FFFF;
// The cap fill drawn in assignment mode.
constexpr ARGB kCapBlue = 0xFF007ACC;

// Four keys in picture coordinates, and where they land in the window: the control lies at
// (20, 20, 320, 220) and centres a 200-pixel picture, so picture x 0 is window x 70.
struct TestKey {
    const char* name;
    const char* label;
    DWORD value;
    CRect rect;
};
// Esc, A, B and C have key values 41, 4, 5 and 6; the rows lie at y 10..38 and 50..78, leaving a
// gap around picture point (48, 44).
constexpr TestKey kKeys[] = {
    { "Esc", "Escape", 41, CRect(10, 10, 46, 38) },
    { "A", "Letter A", 4, CRect(50, 10, 86, 38) },
    { "B", "Letter B", 5, CRect(10, 50, 46, 78) },
    { "C", "Letter C", 6, CRect(50, 50, 86, 78) },
};
// Worked: (300 - 200) / 2 = 50, plus the control's left of 20, gives 70; y stays at the control's
// top because the picture is not centred vertically.
constexpr CPoint kPictureOrigin(70, 20);

CRect InWindow(const CRect& r)
{
    CRect w = r;
    w.OffsetRect(kPictureOrigin);
    return w;
}
// Centre of key `key` in window coordinates.
CPoint Centre(int key) { return InWindow(kKeys[key].rect).CenterPoint(); }

class KeyboardCtrlTest : public lumotest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The directory is made first so the picture can be written into it.
        std::filesystem::create_directories(SkinFolder() + "keyboard");
        WriteSkinPng("keyboard/test.png", 200, 100, [](int, int) -> uint32_t { return kPicture; });
        Open();
        // Every test starts with m_kb at kId in selection mode; the ASSERT stops the test if it
        // could not be made.
        m_kb = AddPicture(kId, KBMODE_SELECT);
        ASSERT_NE(m_kb, nullptr);
    }

    // A keyboard picture of the four test keys at (20, 20, 320, 220); null if it cannot be made.
    KeyboardCtrl* AddPicture(UINT id, int mode)
    {
        auto* kb = Create<KeyboardCtrl>("KeyboardCtrl", id, CRect(20, 20, 320, 220), "Key page");
        // An image that fails to load counts as a picture that could not be made.
        if (!kb || !kb->SetKeyboardImage("keyboard/test.png")) {
            return nullptr;
        }
        // The size is set after the image, which centres the picture in the control rect.
        kb->SetWidthAndHeight(200, 100);
        for (const TestKey& k : kKeys) {
            kb->AddKeyItem(k.name, k.label, k.value, k.rect);
        }
        kb->SetKeyboardCtrlMode(mode);
        Flush();
        return kb;
    }

    // The window's animation timer, with a period long enough that only the test's own
    // OnTimer calls tick.
    void StartAnimationTimer() { m_dlg->SetMTimer(3'600'000); }

    void Move(CPoint p)
    {
        headless::MouseMove(m_hwnd, p.x, p.y);
        Flush();
    }
    void Down(CPoint p, bool right = false)
    {
        headless::MouseDown(m_hwnd, p.x, p.y, right);
        Flush();
    }
    void Up(CPoint p, bool right = false)
    {
        headless::MouseUp(m_hwnd, p.x, p.y, right);
        Flush();
    }
    void Click(CPoint p, bool right = false)
    {
        // The pointer is moved over the point before the press, as for a real click, so hover runs
        // first.
        Move(p);
        Down(p, right);
        Up(p, right);
    }
    // Drags with a button held from `from` through the points given, without releasing.
    void Drag(CPoint from, std::initializer_list<CPoint> through, bool right = false)
    {
        Move(from);
        Down(from, right);
        for (CPoint p : through) {
            Move(p);
        }
    }
    // The newest note with `code` from the picture at kId, searched from the end; null if none was
    // sent.
    const lumotest::TestDialog::Note* Last(UINT code) const
    {
        for (auto it = m_dlg->m_notes.rbegin(); it != m_dlg->m_notes.rend(); ++it) {
            if (it->id == kId && it->code == code) {
                return &*it;
            }
        }
        return nullptr;
    }
    // A pixel on the key's outline (its left edge, halfway down).
    ARGB Outline(int key) { return Pixel(InWindow(kKeys[key].rect).left, Centre(key).y); }
    // Checked state of the four test keys, in kKeys order.
    std::vector<bool> Checks() const
    {
        std::vector<bool> out;
        for (const TestKey& k : kKeys) {
            out.push_back(m_kb->GetKeyCheck(k.value));
        }
        return out;
    }

    KeyboardCtrl* m_kb = nullptr;
};

TEST_F(KeyboardCtrlTest, BothFactoriesBuildItAndKeysKeepTheirRecords)
{
    // A panel on the stack is the second factory, creating a KeyboardCtrl by class name as the
    // dialog does.
    MPanel panel(m_dlg.get(), 90, CRect(0, 0, 100, 100), 1);
    EXPECT_NE(dynamic_cast<KeyboardCtrl*>(panel.CreateControl("KeyboardCtrl", 91, CRect(0, 0, 50, 50))), nullptr);

    std::vector<KEY_INFO*> keys = m_kb->GetKeyItems();
    ASSERT_EQ(keys.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(keys[i]->index, i);
        EXPECT_EQ(keys[i]->keyValue, kKeys[i].value);
        EXPECT_EQ(keys[i]->name, kKeys[i].name);
        EXPECT_EQ(keys[i]->label, kKeys[i].label);
        EXPECT_EQ(keys[i]->rect, kKeys[i].rect);
        EXPECT_EQ(keys[i]->colour.load(), kDefaultKeyColor);
        EXPECT_FALSE(keys[i]->checked);
    }
    // Adding returns the new key's index, 4 after the four test keys.
    EXPECT_EQ(m_kb->AddKeyItem("D", "", 7, CRect(90, 10, 126, 38), "icon/missing.png"), 4);
    EXPECT_EQ(m_kb->GetKeyItems()[4]->icon, nullptr) << "an icon that does not load leaves none";
    // SetKeyDesc finds the key by value 7 and replaces both its name and its label.
    m_kb->SetKeyDesc(7, "Macro 1");
    EXPECT_EQ(m_kb->GetKeyItems()[4]->name, "Macro 1");
    EXPECT_EQ(m_kb->GetKeyItems()[4]->label, "Macro 1");
    m_kb->ClearItem();
    EXPECT_TRUE(m_kb->GetKeyItems().empty());
}

TEST_F(KeyboardCtrlTest, PictureIsCentredHorizontallyOnceItsSizeIsKnown)
{
    // An empty rect leaves the control no room to centre the picture.
    KeyboardCtrl* fresh = Create<KeyboardCtrl>("KeyboardCtrl", 80, CRect(0, 0, 0, 0));
    EXPECT_EQ(fresh->GetOffset(), CPoint(6, 6)) << "default before any size";
    fresh->SetWidthAndHeight(200, 100);
    EXPECT_EQ(fresh->GetOffset(), CPoint(6, 6)) << "no control rect yet";
    fresh->SetRect(CRect(10, 10, 311, 110));
    EXPECT_EQ(fresh->GetOffset(), CPoint(50, 0)) << "(301 - 200) / 2, truncated";
    // GetRealRect shifts a picture rect by the offset: (1, 2, 3, 4) plus (50, 0) gives (51, 2, 53,
    // 4).
    EXPECT_EQ(fresh->GetRealRect(CRect(1, 2, 3, 4)), CRect(51, 2, 53, 4));

    EXPECT_EQ(m_kb->GetOffset(), CPoint(50, 0));
    // At window x 70 the pixel is the picture's colour, and one pixel to its left it is not.
    EXPECT_EQ(Pixel(kPictureOrigin.x, kPictureOrigin.y + 1), kPicture);
    EXPECT_NE(Pixel(kPictureOrigin.x - 1, kPictureOrigin.y + 1), kPicture);
}

TEST_F(KeyboardCtrlTest, ClicksReportTheKeyUnderThePressAndMinusOneBesideTheKeys)
{
    Click(Centre(1));
    const auto* click = Last(NOTIFY_CLICK);
    ASSERT_NE(click, nullptr);
    // wParam carries the key index and lParam its value: A is index 1, value 4.
    EXPECT_EQ(static_cast<int>(click->wParam), 1);
    EXPECT_EQ(click->lParam, 4);
    EXPECT_EQ(m_kb->GetCurrentKeyValue(), 4u);
    EXPECT_EQ(m_kb->GetSelectItem(), 1);

    // Picture (48, 44) lies right of the left column (ends at 46), left of the right column
    // (starts at 50), and between the rows (38 and 50).
    Click(CPoint(kPictureOrigin.x + 48, kPictureOrigin.y + 44)); // between the four keys
    click = Last(NOTIFY_CLICK);
    EXPECT_EQ(static_cast<int>(click->wParam), -1);
    EXPECT_EQ(click->lParam, 0);
    EXPECT_EQ(m_kb->GetCurrentKeyValue(), 4u) << "the last clicked key stays current";

    Click(Centre(3), true);
    const auto* rclick = Last(NOTIFY_RCLICK);
    ASSERT_NE(rclick, nullptr);
    EXPECT_EQ(static_cast<int>(rclick->wParam), 3);
    EXPECT_EQ(rclick->lParam, 6);
    EXPECT_EQ(m_kb->GetSelectItem(), 3);
    // A right click without a band sends RCLICK and never RANGESELECT.
    EXPECT_EQ(m_dlg->Count(NOTIFY_RANGESELECT), 0);
}

TEST_F(KeyboardCtrlTest, SelectionModeOutlinesCheckedHoveredAndSelectedKeys)
{
    EXPECT_EQ(Outline(0), kPicture);
    m_kb->SetKeyCheck(41, true);
    // UpdateControl(true) repaints before the outline is read.
    m_kb->UpdateControl(true);
    EXPECT_EQ(Outline(0), kOrange);
    Move(Centre(2));
    EXPECT_EQ(m_kb->GetHoverItem(), 2);
    EXPECT_EQ(Outline(2), kOrange);
    Click(Centre(3));
    Move(CPoint(300, 200)); // inside the control, off the keys
    EXPECT_EQ(Outline(2), kPicture) << "hover gone";
    EXPECT_EQ(Outline(3), kOrange) << "still selected";

    // With no argument, ResetAllItemCheck clears the checks and the selection; with true it checks
    // all four keys.
    m_kb->ResetAllItemCheck();
    EXPECT_EQ(m_kb->GetSelectItem(), -1);
    EXPECT_EQ(Outline(0), kPicture);
    EXPECT_EQ(Outline(3), kPicture);
    m_kb->ResetAllItemCheck(true);
    EXPECT_EQ(m_kb->GetCheckItemCount(), 4);
}

TEST_F(KeyboardCtrlTest, UnknownKeyValuesChangeNothing)
{
    m_kb->SetKeyCheck(999, true);
    m_kb->SetKeyColor(999, 0x123456);
    m_kb->SetTipKey(999, "x", "y");
    m_kb->SetKeyDesc(999, "x");
    EXPECT_EQ(m_kb->GetCheckItemCount(), 0);
    // GetKeyColor gives 0 for a value that has no key.
    EXPECT_EQ(m_kb->GetKeyColor(999), 0u);
    for (KEY_INFO* key : m_kb->GetKeyItems()) {
        EXPECT_EQ(key->colour.load(), kDefaultKeyColor);
        EXPECT_TRUE(key->tip1.empty());
        EXPECT_NE(key->name, "x");
    }
}

TEST_F(KeyboardCtrlTest, CustomModeClickTogglesBetweenZeroAndTheCustomColour)
{
    m_kb->SetKeyboardCtrlMode(KBMODE_CUSTOM);
    m_kb->SetCustomColor(0xFF0000); // blue
    m_kb->SetKeyColor(41, 0);
    Click(Centre(0));
    EXPECT_EQ(m_kb->GetKeyColor(41), 0xFF0000u);
    // The COLORREF 0xFF0000 is kept as given and drawn as ARGB 0xFF0000FF, with its byte order
    // swapped.
    EXPECT_EQ(Outline(0), 0xFF0000FFu);
    Click(Centre(0)); // quick enough to arrive as a double click
    EXPECT_EQ(m_kb->GetKeyColor(41), 0u);
    // Both clicks are counted, so the double click also toggles.
    EXPECT_EQ(m_dlg->Count(NOTIFY_CLICK), 2);

    Click(Centre(1)); // a key of the default colour is not 0: the first click clears it
    EXPECT_EQ(m_kb->GetKeyColor(4), 0u);

    m_kb->SetKeyboardCtrlMode(KBMODE_SELECT);
    Click(Centre(2));
    EXPECT_EQ(m_kb->GetKeyColor(5), kDefaultKeyColor) << "only the custom mode paints";
}

TEST_F(KeyboardCtrlTest, ColourOperations)
{
    m_kb->SetKeyCheck(4, true);
    m_kb->SetSelectItem(3);
    // A is checked and C is selected; both take the colour, and Esc and B keep the default.
    m_kb->SetAllSelectColor(0x00FF00);
    EXPECT_EQ(m_kb->GetKeyColor(41), kDefaultKeyColor);
    EXPECT_EQ(m_kb->GetKeyColor(4), 0x00FF00u);
    EXPECT_EQ(m_kb->GetKeyColor(5), kDefaultKeyColor);
    EXPECT_EQ(m_kb->GetKeyColor(6), 0x00FF00u);

    // With true, Esc reads back as white although red was passed; with false, it reads back as the
    // colour passed.
    m_kb->SetLightModeColor(true, 0x0000FF);
    EXPECT_EQ(m_kb->GetKeyColor(41), 0xFFFFFFu);
    m_kb->SetLightModeColor(false, 0x0000FF);
    EXPECT_EQ(m_kb->GetKeyColor(41), 0x0000FFu);

    m_kb->SetMusicBrightness(255); // unchanged: colours stay
    EXPECT_EQ(m_kb->GetKeyColor(41), 0x0000FFu);
    m_kb->SetMusicBrightness(100);
    EXPECT_EQ(m_kb->GetKeyColor(41), 0xFFFF00u);
    EXPECT_EQ(m_kb->GetMusicBrightness(), 100);

    m_kb->SetKeyboardCtrlMode(KBMODE_MUSIC);
    m_kb->SetKeyColor(6, 0x0000FF);
    m_kb->UpdateControl(true);
    EXPECT_EQ(Outline(3), 0xFFFF0000u) << "keys outlined in their own colour";
    // 0xFFFF00 from the brightness step is drawn as ARGB cyan.
    EXPECT_EQ(Outline(0), 0xFF00FFFFu);
}

// Streamed colours: only the cells of keys whose colour changed are drawn and shown, and
// they look as a whole new picture would, also where a neighbour's rect reaches into them.
TEST_F(KeyboardCtrlTest, StreamedColoursRepaintJustTheChangedCellsAsTheWholePictureWould)
{
    const CRect wide(40, 14, 56, 34); // reaches into Esc and A
    m_kb->AddKeyItem("Wide", "", 99, wide);
    m_kb->SetKeyboardCtrlMode(KBMODE_MUSIC);
    // Every key starts at 0x00FFFF, so the stream below changes some keys and repeats the colour
    // of one.
    m_kb->ResetAllItemsColor(0x00FFFF);
    Flush();
    // Clears the record of what was shown, so GetPresentedRect holds only what the stream causes.
    headless::ResetPresented(m_hwnd);

    // Of five entries, Esc, B and the wide key change; A already has 0x00FFFF and 12345 has no
    // key, giving 3.
    const int changed = m_kb->SetKeyColors(
        { { 41, 0x0000FF }, { 4, 0x00FFFF }, { 5, 0x00FF00 }, { 99, 0xFF0000 }, { 12345, 0xFFFFFF } });
    EXPECT_EQ(changed, 3) << "an unchanged colour and an unknown key count for nothing";
    Flush();
    CRect cells = InWindow(kKeys[0].rect);
    cells.UnionRect(cells, InWindow(kKeys[2].rect));
    cells.UnionRect(cells, InWindow(wide));
    EXPECT_EQ(headless::GetPresentedRect(m_hwnd), cells) << "Esc, B and the wide key between them";
    EXPECT_EQ(Outline(0), 0xFFFF0000u);
    EXPECT_EQ(Outline(2), 0xFF00FF00u);

    // Most keys changed above (drawn in one go); one key changes below (its cell alone).
    const auto differingFromWholePicture = [&] {
        const CRect control(20, 20, 320, 220);
        std::vector<ARGB> cellsDrawn;
        for (int y = control.top; y < control.bottom; ++y) {
            for (int x = control.left; x < control.right; ++x) {
                cellsDrawn.push_back(Pixel(x, y));
            }
        }
        m_kb->UpdateControl(true);
        Flush();
        size_t differing = 0;
        for (int y = control.top, i = 0; y < control.bottom; ++y) {
            for (int x = control.left; x < control.right; ++x, ++i) {
                differing += cellsDrawn[static_cast<size_t>(i)] != Pixel(x, y);
            }
        }
        return differing;
    };
    EXPECT_EQ(differingFromWholePicture(), 0u) << "most keys changed";
    EXPECT_EQ(m_kb->SetKeyColors({ { 99, 0x00FF00 } }), 1);
    Flush();
    EXPECT_EQ(differingFromWholePicture(), 0u) << "the wide key alone changed";
}

// A streamed frame draws the picture alone where it hides everything under it; a control
// lying over the picture is drawn again as well.
TEST_F(KeyboardCtrlTest, StreamedColoursSkipWhatThePictureHidesButNotWhatLiesOverIt)
{
    // Covers the whole window under the picture and counts its own draws.
    lumotest::TestControl* under = m_dlg->Add(90, CRect(0, 0, 400, 300));
    KeyboardCtrl* kb = AddPicture(kId + 1, KBMODE_MUSIC);
    ASSERT_NE(kb, nullptr);
    const int drawsBefore = under->m_draws;
    kb->SetKeyColors({ { 41, 0x0000FF } });
    Flush();
    EXPECT_EQ(under->m_draws, drawsBefore) << "the control under the picture is hidden there";
    EXPECT_EQ(Pixel(InWindow(kKeys[0].rect).left, Centre(0).y), 0xFFFF0000u) << "Escape's new outline";

    const CRect escape = InWindow(kKeys[0].rect);
    // A 10 by 10 control placed over Esc's top-left corner, with a fill of its own to find it by.
    lumotest::TestControl* over = m_dlg->Add(91, CRect(escape.left, escape.top, escape.left + 10, escape.top + 10));
    over->m_fill = 0xFF11AA22;
    Flush();
    kb->SetKeyColors({ { 41, 0x00FF00 } });
    Flush();
    EXPECT_EQ(Pixel(escape.left + 5, escape.top + 5), 0xFF11AA22u) << "the control over the picture stays";
    EXPECT_GT(under->m_draws, drawsBefore) << "the whole stack is drawn when something lies over the picture";
}

TEST_F(KeyboardCtrlTest, StreamedColoursRepaintNothingUnlessAShownColourChanged)
{
    struct Case {
        int mode;
        COLORREF colour;
        int changed;
    };
    // Selection mode keeps the colour without showing it; the same colour again changes nothing.
    const Case cases[] = { { KBMODE_SELECT, 0x123456, 1 }, { KBMODE_MUSIC, 0x123456, 0 } };
    for (const Case& c : cases) {
        m_kb->SetKeyboardCtrlMode(c.mode);
        Flush();
        // Cleared before each stream, so an empty presented rect means nothing was shown for it.
        headless::ResetPresented(m_hwnd);
        // In selection mode the colour is new and counts 1; the music case repeats the 0x123456
        // left by the first case, so 0.
        EXPECT_EQ(m_kb->SetKeyColors({ { 6, c.colour } }), c.changed) << c.mode;
        EXPECT_EQ(m_kb->GetKeyColor(6), c.colour);
        Flush();
        EXPECT_TRUE(headless::GetPresentedRect(m_hwnd).IsRectEmpty()) << c.mode;
    }
}

TEST_F(KeyboardCtrlTest, AssignmentModeDrawsCapsWithoutThePicture)
{
    m_kb->SetKeyboardCtrlMode(KBMODE_ASSIGN);
    Flush();
    CRect esc = InWindow(kKeys[0].rect);
    EXPECT_EQ(Pixel(esc.left + 2, esc.top + 2), kCapBlue);
    EXPECT_NE(Pixel(esc.left, esc.top), kCapBlue) << "caps are inset by a pixel";
    EXPECT_NE(Pixel(kPictureOrigin.x + 2, kPictureOrigin.y + 2), kPicture) << "no picture in this mode";
    // 999 matches no mode, and the cap fill is gone.
    m_kb->SetKeyboardCtrlMode(999);
    EXPECT_NE(Pixel(esc.left + 2, esc.top + 2), kCapBlue) << "unknown modes draw nothing";
}

TEST_F(KeyboardCtrlTest, LightPreviewOutlinesAreCyanFadedByTheFrameByte)
{
    m_kb->SetKeyboardCtrlMode(KBMODE_LIGHT);
    m_kb->SetLightModeColor(false, 0x0000FF);
    Flush();
    EXPECT_EQ(Outline(0), kCyan) << "set colours are not shown; no frames means full alpha";

    // One byte per key per frame and four keys to a frame; frame 0 gives Esc 0, A 255, B 128 and C
    // 255.
    const uint8_t frames[] = { 0, 255, 128, 255, /* frame 1 */ 255, 0, 0, 0 };
    m_kb->SetLightModeData(frames, sizeof frames);
    Flush();
    EXPECT_EQ(Outline(0), kPicture) << "byte 0: invisible";
    EXPECT_EQ(Outline(1), kCyan);
    ARGB half = Outline(2);
    // The green channel goes from the picture's 0x20 to cyan's 0xFF; byte 128 lands near 0x90,
    // inside the allowed 0x80..0xA0.
    EXPECT_GT((half >> 8) & 0xFF, 0x80u) << "byte 128: half way to cyan";
    EXPECT_LT((half >> 8) & 0xFF, 0xA0u);
}

TEST_F(KeyboardCtrlTest, LightFramesAdvanceByTicksPerSpeedAndNeverShowTheRemainder)
{
    struct SpeedCase {
        int speed;
        int ticks;
    };
    // Ticks per frame fall from 5 at speed 0 to 2 at speed 3; both 7 and -1 give 1.
    for (SpeedCase c : { SpeedCase { 0, 5 }, { 1, 4 }, { 2, 3 }, { 3, 2 }, { 7, 1 }, { -1, 1 } }) {
        m_kb->SetLightSpeed(c.speed);
        EXPECT_EQ(m_kb->GetTicksPerFrame(), c.ticks) << "speed " << c.speed;
    }

    m_kb->SetKeyboardCtrlMode(KBMODE_LIGHT);
    // Two whole frames of four keys and three bytes over; 7 marks the bytes never shown.
    const uint8_t data[] = { 1, 1, 1, 1, 2, 2, 2, 2, 7, 7, 7 };
    m_kb->SetLightModeData(data, sizeof data);
    // 11 bytes over 4 keys make 2 whole frames, and the 3 left over are dropped.
    EXPECT_EQ(m_kb->GetFrameCount(), 2);
    // At one tick per frame, the six ticks walk frames 0 and 1 and wrap back to 0.
    m_kb->SetLightSpeed(7);
    std::vector<int> seen;
    for (int tick = 0; tick < 6; ++tick) {
        seen.push_back(m_kb->GetLightFrame());
        for (int key = 0; key < 4; ++key) {
            EXPECT_NE(m_kb->GetKeyLightByte(key), 7);
        }
        m_kb->OnTimer();
    }
    EXPECT_EQ(seen, (std::vector<int> { 0, 1, 0, 1, 0, 1 }));

    m_kb->SetLightSpeed(0);
    m_kb->SetLightModeData(data, sizeof data);
    for (int tick = 0; tick < 4; ++tick) {
        m_kb->OnTimer();
    }
    EXPECT_EQ(m_kb->GetLightFrame(), 0) << "speed 0 holds a frame for five ticks";
    m_kb->OnTimer();
    EXPECT_EQ(m_kb->GetLightFrame(), 1);

    m_kb->SetKeyboardCtrlMode(KBMODE_CUSTOM);
    m_kb->OnTimer();
    EXPECT_EQ(m_kb->GetLightFrame(), 1) << "frames run only in the light mode";
}

TEST_F(KeyboardCtrlTest, EmptyLightDataStopsTheAnimationAtFullAlpha)
{
    m_kb->SetKeyboardCtrlMode(KBMODE_LIGHT);
    const uint8_t data[] = { 0, 0, 0, 0, 0, 0, 0, 0 };
    m_kb->SetLightModeData(data, sizeof data);
    m_kb->SetLightSpeed(7);
    m_kb->OnTimer();
    // Speed 7 moves one frame per tick, so one tick gives frame 1.
    EXPECT_EQ(m_kb->GetLightFrame(), 1);
    // Zero length empties the frames and goes back to frame 0, and later ticks stay there.
    m_kb->SetLightModeData(data, 0);
    EXPECT_EQ(m_kb->GetFrameCount(), 0);
    EXPECT_EQ(m_kb->GetLightFrame(), 0);
    m_kb->OnTimer();
    EXPECT_EQ(m_kb->GetLightFrame(), 0);
    for (int key = 0; key < 4; ++key) {
        // With no frames every key reads 255, full alpha.
        EXPECT_EQ(m_kb->GetKeyLightByte(key), 255);
    }
    Flush();
    EXPECT_EQ(Outline(0), kCyan);

    m_kb->ClearItem();
    m_kb->SetLightModeData(data, sizeof data);
    EXPECT_EQ(m_kb->GetFrameCount(), 0) << "no keys, no frames";
}

TEST_F(KeyboardCtrlTest, WhileTicksRunHoverIsRepaintedByTheNextTick)
{
    StartAnimationTimer();
    Move(Centre(1));
    EXPECT_EQ(m_kb->GetHoverItem(), 1);
    EXPECT_EQ(Outline(1), kPicture) << "the move itself asks for no repaint";
    // The tick draws the hover repaint that the move left pending.
    m_kb->OnTimer();
    EXPECT_EQ(Outline(1), kOrange);
}

TEST_F(KeyboardCtrlTest, OnceTicksStopHoverAndClicksAreRepaintedAtOnce)
{
    // The two ways of stopping ticks: killing the window's timer, or turning off the picture's
    // own.
    const std::function<void()> stops[] = {
        [&] { m_dlg->KillMTimer(m_dlg->GetMTimerID()); },
        [&] { m_kb->SetRunTimer(false); },
    };
    for (size_t i = 0; i < std::size(stops); ++i) {
        StartAnimationTimer();
        m_kb->SetRunTimer(true);
        m_kb->OnTimer();
        stops[i]();
        Move(Centre(1));
        Flush();
        EXPECT_EQ(Outline(1), kOrange) << i << ": hover painted without a tick";
        // Leaving A for Esc removes A's hover outline at once as well.
        Move(Centre(0));
        Flush();
        EXPECT_EQ(Outline(1), kPicture) << i;
    }
}

TEST_F(KeyboardCtrlTest, TicksAreNeededOnlyForAPendingRepaintOrAPlayingLight)
{
    StartAnimationTimer();
    m_kb->OnTimer();
    EXPECT_FALSE(m_kb->NeedsTicks()) << "an idle picture lets the animation timer sleep";
    Move(Centre(1));
    EXPECT_TRUE(m_kb->NeedsTicks()) << "the hover's repaint waits for a tick";
    m_kb->OnTimer();
    EXPECT_FALSE(m_kb->NeedsTicks());

    m_kb->SetKeyboardCtrlMode(KBMODE_LIGHT);
    EXPECT_FALSE(m_kb->NeedsTicks()) << "no frames to play";
    const uint8_t data[] = { 0, 0, 0, 0, 0, 0, 0, 0 };
    m_kb->SetLightModeData(data, sizeof data);
    // With frames loaded in light mode the picture needs ticks to play them.
    m_kb->OnTimer();
    EXPECT_TRUE(m_kb->NeedsTicks());
    m_kb->SetKeyboardCtrlMode(KBMODE_CUSTOM);
    m_kb->OnTimer();
    EXPECT_FALSE(m_kb->NeedsTicks());
}

TEST_F(KeyboardCtrlTest, RubberBandChecksTheKeysItTouches)
{
    m_kb->EnableFrameSelect(true);
    CPoint start(kPictureOrigin.x + 5, kPictureOrigin.y + 5);
    // A drag of 15 on each axis stays below the threshold, so no band starts.
    Drag(start, { CPoint(start.x + 15, start.y + 15) });
    EXPECT_FALSE(m_kb->IsFrameSelecting()) << "moves under 20 pixels on both axes are ignored";

    Move(CPoint(start.x + 60, start.y + 40)); // over Esc and A, above B and C
    EXPECT_TRUE(m_kb->IsFrameSelecting());
    // The band runs from picture (5, 5) to (65, 45): it touches Esc and A but stops above B and
    // C's row at 50.
    EXPECT_EQ(Checks(), (std::vector<bool> { true, true, false, false }));
    CRect band = m_kb->GetFrameRect();
    // 0xFF4CFF29 is the band's colour; one pixel in from the corner on the top edge is a dot of
    // its dotted line.
    EXPECT_EQ(Pixel(band.left + 1, band.top), 0xFF4CFF29u) << "dotted band drawn";

    // Now to (65, 75), reaching into the row at 50..78.
    Move(CPoint(start.x + 60, start.y + 70)); // grows over all four
    EXPECT_EQ(m_kb->GetCheckItemCount(), 4);
    Up(CPoint(start.x + 60, start.y + 70));
    EXPECT_FALSE(m_kb->IsFrameSelecting());
    EXPECT_EQ(m_kb->GetCheckItemCount(), 4) << "the checks stay after the band";
    EXPECT_EQ(static_cast<int>(Last(NOTIFY_CLICK)->wParam), -1) << "the press was beside the keys";
}

TEST_F(KeyboardCtrlTest, TheBandIsDrawnWhereItSelectsOrPaintsKeys)
{
    m_kb->EnableFrameSelect(true);
    const CPoint start(kPictureOrigin.x + 5, kPictureOrigin.y + 5);
    for (int mode : { KBMODE_SELECT, KBMODE_CUSTOM, KBMODE_LIGHT, KBMODE_MUSIC }) {
        m_kb->SetKeyboardCtrlMode(mode);
        Drag(start, { CPoint(start.x + 60, start.y + 40) });
        ASSERT_TRUE(m_kb->IsFrameSelecting()) << mode;
        const CRect band = m_kb->GetFrameRect();
        // The band is active in all four modes but is drawn only in selection and custom modes.
        const bool drawn = Pixel(band.left + 1, band.top) == 0xFF4CFF29u;
        EXPECT_EQ(drawn, mode == KBMODE_SELECT || mode == KBMODE_CUSTOM) << mode;
        Up(CPoint(start.x + 60, start.y + 40));
    }
}

TEST_F(KeyboardCtrlTest, BandNarrowerThanSixPixelsSelectsNothing)
{
    m_kb->EnableFrameSelect(true);
    m_kb->SetKeyCheck(41, true);
    m_kb->SetKeyCheck(5, true);
    CPoint start = Centre(0);
    // From Esc's centre the band is 5 wide, below 6: it checks nothing and clears the two checks
    // made before.
    Drag(start, { CPoint(start.x + 5, start.y + 100) });
    EXPECT_TRUE(m_kb->IsFrameSelecting());
    EXPECT_EQ(m_kb->GetCheckItemCount(), 0);
}

TEST_F(KeyboardCtrlTest, RightButtonBandEndsWithRangeSelectInsteadOfRightClick)
{
    m_kb->EnableFrameSelect(true);
    // Starts at picture (5, 45), between the rows, and drags to (105, 85), covering B and C but
    // not Esc or A.
    CPoint start(kPictureOrigin.x + 5, kPictureOrigin.y + 45);
    Drag(start, { CPoint(start.x + 100, start.y + 40) }, true);
    EXPECT_EQ(Checks(), (std::vector<bool> { false, false, true, true }));
    Up(CPoint(start.x + 100, start.y + 40), true);
    ASSERT_NE(Last(NOTIFY_RANGESELECT), nullptr);
    EXPECT_EQ(Last(NOTIFY_RANGESELECT)->wParam, 0u);
    // The right release that ends a band sends RANGESELECT in place of RCLICK.
    EXPECT_EQ(Last(NOTIFY_RCLICK), nullptr);
    EXPECT_EQ(m_kb->GetCheckItemCount(), 2);
}

TEST_F(KeyboardCtrlTest, WithoutFrameSelectADragSelectsNothing)
{
    Drag(Centre(0), { CPoint(Centre(3).x, Centre(3).y) });
    EXPECT_FALSE(m_kb->IsFrameSelecting());
    EXPECT_EQ(m_kb->GetCheckItemCount(), 0);
}

TEST_F(KeyboardCtrlTest, TipsShowOnlyOnceEnabled)
{
    m_kb->SetTipKey(41, "Disabled", "");
    Move(Centre(0));
    EXPECT_EQ(m_kb->GetTipsWindow(), nullptr) << "tips are off by default";

    m_kb->EnableKBTips(true);
    Move(CPoint(Centre(0).x + 1, Centre(0).y));
    CKeyboardTips* tips = m_kb->GetTipsWindow();
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->IsWindowVisible());
    EXPECT_EQ(tips->GetTitle(), "Escape") << "a key with tip texts shows its label";
    CRect at;
    tips->GetWindowRect(&at);
    CPoint anchor(InWindow(kKeys[0].rect).CenterPoint().x, InWindow(kKeys[0].rect).top);
    ClientToScreen(m_hwnd, &anchor);
    // The tip is 190 by 100, centred on the middle of the key's top edge and just above it, in
    // screen coordinates.
    EXPECT_EQ(at, CRect(anchor.x - 95, anchor.y - 100, anchor.x + 95, anchor.y));

    Move(Centre(1));
    EXPECT_EQ(tips->GetTitle(), "A") << "without tip texts: the name";
    EXPECT_TRUE(tips->IsWindowVisible());
    m_kb->SetVisible(false);
    EXPECT_FALSE(tips->IsWindowVisible()) << "a hidden picture takes its tip along";
    m_kb->SetVisible(true);
    Move(Centre(0));
    EXPECT_TRUE(tips->IsWindowVisible());
    Move(CPoint(5, 5)); // out of the control
    EXPECT_FALSE(tips->IsWindowVisible());

    m_kb->SetKeyDesc(5, ""); // a key without a name or tip texts has nothing to show
    Move(Centre(2));
    EXPECT_FALSE(tips->IsWindowVisible());
}

TEST_F(KeyboardCtrlTest, ColoursStreamInFromAnotherThreadWhileTicksRun)
{
    m_kb->SetKeyboardCtrlMode(KBMODE_LIGHT);
    const uint8_t data[] = { 10, 20, 30, 40, 50, 60, 70, 80 };
    m_kb->SetLightModeData(data, sizeof data);
    // Both threads do a fixed amount of work, so the window thread's pumping (which runs
    // until nothing is queued) ends once they are done.
    std::atomic<int> running { 2 };
    std::thread worker([&] {
        for (COLORREF c = 0; c < 2000; ++c) {
            // Off the window thread, 2000 rounds of setting, reading and repainting key colours,
            // while another thread ticks and the window thread moves the mouse.
            m_kb->SetKeyColor(kKeys[c % 4].value, c);
            (void)m_kb->GetKeyColors();
            m_kb->UpdateControl(true);
        }
        --running;
    });
    std::thread ticks([&] {
        for (int i = 0; i < 2000; ++i) {
            m_kb->OnTimer();
        }
        --running;
    });
    // The window thread keeps pumping until both threads finish and at least 8 moves have run.
    for (int i = 0; running > 0 || i < 8; ++i) {
        Move(Centre(i % 4));
    }
    worker.join();
    ticks.join();
    EXPECT_EQ(m_kb->GetKeyColors().size(), 4u);
}

TEST_F(KeyboardCtrlTest, MusicColoursStreamInFromAnotherThreadWhileTheWindowPaints)
{
    m_kb->SetKeyboardCtrlMode(KBMODE_MUSIC);
    std::atomic<bool> running { true };
    std::thread worker([&] {
        for (COLORREF c = 1; c <= 2000; ++c) {
            // Each round sets two neighbouring keys to c; the last round is c = 2000, and 2000 % 4
            // = 0, so Esc gets 2000.
            m_kb->SetKeyColors({ { kKeys[c % 4].value, c }, { kKeys[(c + 1) % 4].value, c } });
        }
        running = false;
    });
    for (int i = 0; running || i < 8; ++i) {
        Move(Centre(i % 4));
    }
    worker.join();
    Flush();
    // ColorRefToARGB converts the COLORREF into what the outline pixel holds.
    EXPECT_EQ(Outline(0), ColorRefToARGB(2000)) << "the last colour streamed is shown";
}

} // namespace
