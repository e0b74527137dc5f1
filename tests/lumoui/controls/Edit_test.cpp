/*
 * Drives edit controls through a headless window with simulated clicks, keys, text events,
 * input-method compositions and the clipboard, then checks their editing state, text,
 * notifications and drawn pixels. EditTest opens a fresh dialog in SetUp, so every test starts
 * from an empty window, and AddEdit creates an MEdit there by its class name. Most tests follow
 * one path: place controls, Click to open the editor, Type or Key to change it, then compare
 * GetEditText, GetTitle and the notes the dialog recorded, read through Codes and Count.
 * RichEditTest reuses the same fixture for MRichEdit at id 9 and reads the caret as an offset from
 * the editor's model.
 */
#include "ControlTest.h"

#include "lumoui/CLogonEdit.h"
#include "lumoui/MEdit.h"
#include "lumoui/MEditEx.h"
#include "lumoui/MRichEdit.h"
#include "lumoui/PaintManager.h"

#include <memory>

using namespace lumo;

namespace {

class EditTest : public lumotest::ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // Each EditTest gets its own window here, after the base fixture is set up; the teardown
        // test opens more windows itself.
        OpenDialog();
    }
    MEdit* AddEdit(UINT id, CRect rect, const char* title = "")
    {
        return Add<MEdit>("MEdit", id, rect, title);
    }
};

TEST_F(EditTest, ClickTypeAndEnterSendBeginChangeAndEnd)
{
    MEdit* edit = AddEdit(7, CRect(10, 10, 210, 40), "old");
    Click(50, 25);
    EXPECT_TRUE(edit->IsEditing());
    EXPECT_TRUE(headless::IsTextInputOn());
    EXPECT_EQ(m_dlg->GetPaintManager().GetCurrentCaretObject(), edit);
    // EDITBEGIN comes after PRESS and before CLICK, so a click handler already sees the editor
    // open.
    EXPECT_EQ(Codes(), (std::vector<UINT> { NOTIFY_PRESS, NOTIFY_EDITBEGIN, NOTIFY_CLICK }));
    // Cleared so the next expectation lists only what typing sent.
    m_dlg->m_notes.clear();

    // The whole text was selected, so typing replaces it.
    Type("né");
    EXPECT_EQ(edit->GetEditText(), "né");
    // Two characters give two TEXTCHANGED notes, one per character, although é takes two bytes in
    // UTF-8.
    EXPECT_EQ(Codes(), (std::vector<UINT> { NOTIFY_TEXTCHANGED, NOTIFY_TEXTCHANGED }));
    // Enter in a single-line edit commits: the editor closes, text input goes off, and the title
    // takes the edited text.
    Key(VK_RETURN);
    EXPECT_FALSE(edit->IsEditing());
    EXPECT_FALSE(headless::IsTextInputOn());
    EXPECT_EQ(m_dlg->GetPaintManager().GetCurrentCaretObject(), nullptr);
    EXPECT_EQ(m_dlg->m_notes.back().code, NOTIFY_EDITEND);
    EXPECT_EQ(m_dlg->m_notes.back().id, 7u);
    // The count also shows that closing sends EDITEND only once.
    EXPECT_EQ(m_dlg->Count(NOTIFY_EDITEND), 1);
    EXPECT_EQ(edit->GetTitle(), "né");
}

TEST_F(EditTest, EscapeGivesTheOldTextBack)
{
    MEdit* edit = AddEdit(1, CRect(10, 10, 210, 40), "keep");
    Click(50, 25);
    Type("gone");
    m_dlg->m_notes.clear();
    Key(VK_ESCAPE);
    EXPECT_EQ(edit->GetTitle(), "keep");
    // Escape reports the restored text as one more TEXTCHANGED before EDITEND, so listeners that
    // follow the text see it go back to "keep".
    EXPECT_EQ(Codes(), (std::vector<UINT> { NOTIFY_TEXTCHANGED, NOTIFY_EDITEND }));
}

TEST_F(EditTest, FocusLossEndsTheEditOnce)
{
    MEdit* first = AddEdit(1, CRect(10, 10, 210, 40), "a");
    MEdit* second = AddEdit(2, CRect(10, 50, 210, 80), "b");
    Click(50, 25);
    // Pressing the second edit ends the first, which is the single EDITEND counted so far.
    Click(50, 65);
    EXPECT_FALSE(first->IsEditing());
    EXPECT_TRUE(second->IsEditing());
    ASSERT_EQ(m_dlg->Count(NOTIFY_EDITEND), 1);
    // Losing the window's keyboard focus ends the second one.
    headless::Focus(m_hwnd, false);
    Flush();
    EXPECT_FALSE(second->IsEditing());
    EXPECT_EQ(m_dlg->Count(NOTIFY_EDITEND), 2);
    // A press on empty space of the dialog takes the focus away as well.
    headless::Focus(m_hwnd, true);
    Click(50, 25);
    // (300, 200) lies outside both edits, on empty dialog space.
    Click(300, 200);
    EXPECT_FALSE(first->IsEditing());
    EXPECT_EQ(m_dlg->Count(NOTIFY_EDITEND), 3);
}

TEST_F(EditTest, SpaceOnAFocusedEditPressesAndOpensWithoutTypingTheSpace)
{
    MEdit* edit = AddEdit(3, CRect(10, 10, 210, 40), "text");
    // Setting focus without a click leaves the edit closed, so the space key below is what opens
    // it.
    m_dlg->SetFocusControl(edit);
    // A space arrives as key down, a text event and key up; all three are sent so that the opening
    // key's text event is checked as well.
    headless::KeyDown(VK_SPACE);
    headless::Text(" ");
    headless::KeyUp(VK_SPACE);
    Flush();
    EXPECT_TRUE(edit->IsEditing());
    EXPECT_EQ(edit->GetEditText(), "text");
    EXPECT_EQ(Codes(), (std::vector<UINT> { NOTIFY_PRESS, NOTIFY_EDITBEGIN }));
    // The next space is typed as usual.
    Type(" ");
    // The whole text was selected on opening, so this space replaces "text" and the result is a
    // single space.
    EXPECT_EQ(edit->GetEditText(), " ");
}

TEST_F(EditTest, ReadOnlyAndDisabledEditsNeverOpen)
{
    MEdit* ro = AddEdit(1, CRect(10, 10, 210, 40), "ro");
    ro->SetReadOnly(true);
    MEdit* off = AddEdit(2, CRect(10, 50, 210, 80), "off");
    off->SetEnabled(false);
    Click(50, 25);
    EXPECT_FALSE(ro->IsEditing());
    // A read-only edit still sends PRESS and CLICK, only no EDITBEGIN.
    EXPECT_EQ(Codes(), (std::vector<UINT> { NOTIFY_PRESS, NOTIFY_CLICK }));
    m_dlg->m_notes.clear();
    Click(50, 65);
    // ShowEdit called from code on a disabled edit is refused as the click is, and the press on it
    // sent nothing at all.
    off->ShowEdit();
    EXPECT_FALSE(off->IsEditing());
    EXPECT_TRUE(m_dlg->m_notes.empty());
}

TEST_F(EditTest, LimitAndDigitsOnlyFilterWhatIsTyped)
{
    MEdit* edit = AddEdit(1, CRect(10, 10, 210, 40));
    edit->SetLimitText(5);
    edit->SetNumberOnly(true);
    Click(50, 25);
    // The digit filter refuses "a" and "."; the limit of 5 stops after "12345" and refuses 6, 7
    // and 8, so 5 characters are accepted.
    Type("12a3.45678");
    EXPECT_EQ(edit->GetEditText(), "12345");
    // Refused characters change nothing and tell nobody.
    EXPECT_EQ(m_dlg->Count(NOTIFY_TEXTCHANGED), 5);
}

TEST_F(EditTest, KeysMoveAndSelectAcrossMultiByteCharacters)
{
    MEdit* edit = AddEdit(1, CRect(10, 10, 210, 40), "a中😀b");
    Click(50, 25);
    Key(VK_HOME);
    // Home then Right puts the caret after "a"; each Shift+Right then takes one whole character, 3
    // bytes for 中 and 4 for the emoji, never part of one.
    Key(VK_RIGHT);
    Chord(VK_SHIFT, VK_RIGHT);
    Chord(VK_SHIFT, VK_RIGHT);
    EXPECT_EQ(edit->GetEditor().Model().GetSelectedText(), "中😀");
    // Backspace with a selection deletes just the selection, leaving "ab".
    Key(VK_BACK);
    EXPECT_EQ(edit->GetEditText(), "ab");
    Key(VK_END);
    // End then Left puts the caret between a and b, where 文 goes in.
    Key(VK_LEFT);
    Type("文");
    EXPECT_EQ(edit->GetEditText(), "a文b");
    // Delete removes the character after the caret, the b.
    Key(VK_DELETE);
    EXPECT_EQ(edit->GetEditText(), "a文");
    // Ctrl+Z takes the last step back.
    Chord(VK_CONTROL, 'Z');
    EXPECT_EQ(edit->GetEditText(), "a文b");
}

TEST_F(EditTest, ClipboardCopyCutAndPasteRespectTheLimit)
{
    MEdit* edit = AddEdit(1, CRect(10, 10, 210, 40), "copy me");
    edit->SetLimitText(9);
    Click(50, 25);
    Chord(VK_CONTROL, 'C');
    EXPECT_EQ(GetClipboardText(), "copy me");
    // Ctrl+X cuts the whole selection that the opening click made.
    Chord(VK_CONTROL, 'X');
    EXPECT_EQ(edit->GetEditText(), "");
    SetClipboardText("pasted text\nsecond line");
    // The paste is cut to the limit of 9 characters, "pasted te"; the cut falls before the
    // newline.
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(edit->GetEditText(), "pasted te");
    Chord(VK_CONTROL, 'A');
    // Shift+Delete works as cut here, taking the Ctrl+A selection to the clipboard.
    Chord(VK_SHIFT, VK_DELETE);
    EXPECT_EQ(GetClipboardText(), "pasted te");
    EXPECT_EQ(edit->GetEditText(), "");
}

TEST_F(EditTest, PasswordShowsMaskCharactersAndKeepsTheTextOffTheClipboard)
{
    MEdit* secret = AddEdit(1, CRect(10, 10, 210, 40), "abc");
    secret->EnablePassWord(true);
    // Edit 2 shows the literal "***" and edit 3 the plain "abc", 40 and 80 pixels below, as
    // references for the masked field.
    AddEdit(2, CRect(10, 50, 210, 80), "***");
    AddEdit(3, CRect(10, 90, 210, 120), "abc");
    Flush();
    // The masked field looks exactly like a plain field showing the mask, not like the text.
    int differences = 0;
    for (int y = 10; y < 40; ++y) {
        for (int x = 10; x < 210; ++x) {
            // Every pixel of the masked field must equal the one 40 pixels lower, in the "***"
            // field.
            ASSERT_EQ(headless::GetPixel(m_hwnd, x, y), headless::GetPixel(m_hwnd, x, y + 40))
                << x << "," << y;
            differences += headless::GetPixel(m_hwnd, x, y) != headless::GetPixel(m_hwnd, x, y + 80);
        }
    }
    // More than 20 pixels differing from the "abc" field shows that the real text was not drawn.
    EXPECT_GT(differences, 20);
    SetClipboardText("before");
    Click(50, 25);
    // Copy and cut are both refused in a password edit: the clipboard keeps "before" and the text
    // stays "abc".
    Chord(VK_CONTROL, 'C');
    Chord(VK_CONTROL, 'X');
    EXPECT_EQ(GetClipboardText(), "before");
    EXPECT_EQ(secret->GetEditText(), "abc");
}

TEST_F(EditTest, CompositionShowsUntilCommittedAndCommitsOnce)
{
    MEdit* edit = AddEdit(1, CRect(10, 10, 210, 40), "x");
    Click(50, 25);
    Key(VK_END);
    m_dlg->m_notes.clear();
    // Samples the edit's inside, x 16..199 and y 12..37, in a fixed order so two samples compare
    // as vectors.
    auto field = [&] {
        std::vector<ARGB> pixels;
        for (int x = 16; x < 200; ++x) {
            for (int y = 12; y < 38; ++y) {
                pixels.push_back(headless::GetPixel(m_hwnd, x, y));
            }
        }
        return pixels;
    };
    auto before = field();
    // A composition of length 5 is drawn in the field but is not part of the text and sends no
    // note.
    headless::Composition("zhong", 5);
    Flush();
    EXPECT_NE(field(), before) << "the composition is drawn in the field";
    EXPECT_EQ(edit->GetEditor().GetComposition(), "zhong");
    EXPECT_EQ(edit->GetEditText(), "x");
    EXPECT_TRUE(m_dlg->m_notes.empty());
    // Keys belong to the input method while it composes.
    Key(VK_BACK);
    EXPECT_EQ(edit->GetEditText(), "x");
    // The commit arrives as an ordinary text event: it clears the composition and inserts 中 once
    // at the caret, with one TEXTCHANGED.
    headless::Text("中");
    Flush();
    EXPECT_EQ(edit->GetEditor().GetComposition(), "");
    EXPECT_EQ(edit->GetEditText(), "x中");
    EXPECT_EQ(Codes(), (std::vector<UINT> { NOTIFY_TEXTCHANGED }));
    // A cancelled composition leaves the text alone.
    headless::Composition("wen", 3);
    // An empty composition ends composing without a commit.
    headless::Composition("", 0);
    Flush();
    EXPECT_EQ(edit->GetEditText(), "x中");
}

// The window's handler of an ending edit reads other controls, as the program's do; closing
// the window or removing the page that holds the edit must let it.
TEST_F(EditTest, AnEditOpenAtTeardownEndsWhileEveryControlExists)
{
    const std::function<void()> teardowns[] = {
        [&] { DestroyWindow(m_hwnd); },
        [&] { m_dlg->GetPaintManager().RemoveControl(m_dlg->GetPaintManager().GetControl(20)); },
    };
    for (size_t i = 0; i < std::size(teardowns); ++i) {
        OpenDialog(CRect(0, 0, 400, 300 + static_cast<int>(i))); // a fresh window each round
        auto* page = Add<lumotest::TestControl>("CTestControl", 20, CRect(0, 0, 400, 300));
        // Control 21 is the sibling the handler looks for, and 22 is the edit that is still open
        // when teardown starts.
        page->CreateChild("CTestControl", 21, CRect(0, 100, 50, 150));
        page->CreateChild("MEdit", 22, CRect(10, 10, 210, 40));
        Flush();
        Click(50, 25);
        Type("typed");
        int endings = 0;
        bool siblingThere = false;
        // At EDITEND the handler records whether both test controls, page and sibling, are still
        // alive and the sibling can still be found by id.
        m_dlg->m_onNote = [&](const lumotest::TestDialog::Note& note) {
            if (note.code == NOTIFY_EDITEND) {
                ++endings;
                siblingThere = lumotest::TestControl::s_alive == 2 && m_dlg->GetControl(21);
            }
        };
        teardowns[i]();
        // The handler holds references to this round's locals, so it is dropped before they go out
        // of scope.
        m_dlg->m_onNote = nullptr;
        EXPECT_EQ(endings, 1) << i;
        EXPECT_TRUE(siblingThere) << i << ": the edit ended after its page's other controls went";
    }
}

// Committed text looks like typed text: the composition's underline goes with it.
TEST_F(EditTest, CommittedCompositionLooksLikeTypedText)
{
    MEdit* typed = AddEdit(1, CRect(10, 10, 210, 40), "x");
    MEdit* composed = AddEdit(2, CRect(10, 60, 210, 90), "x");
    // Opens the edit whose top is given, appends "ab" three times, showing the composition "ab"
    // before each commit when compose is true, then ends with Enter.
    auto fill = [&](int top, bool compose) {
        Click(50, top + 15);
        Key(VK_END);
        for (int round = 0; round < 3; ++round) {
            if (compose) {
                headless::Composition("ab", 2);
                Flush();
            }
            headless::Text("ab");
            Flush();
        }
        Key(VK_RETURN);
        Flush();
    };
    fill(10, false);
    fill(60, true);
    // Parks the mouse away from both edits, so neither is compared while hovered.
    Move(390, 290);
    Flush();
    ASSERT_EQ(typed->GetEditText(), "xababab");
    ASSERT_EQ(composed->GetEditText(), "xababab");
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Each pixel of the typed field must equal the one 50 pixels lower in the composed
            // field, over the whole 200 by 30 area.
            ASSERT_EQ(headless::GetPixel(m_hwnd, 10 + x, 10 + y), headless::GetPixel(m_hwnd, 10 + x, 60 + y))
                << "at " << x << "," << y;
        }
    }
}

TEST_F(EditTest, MouseDragSelectsAndAPressPlacesTheCaret)
{
    MEdit* edit = AddEdit(1, CRect(10, 10, 310, 40), "drag over this");
    Click(300, 25); // opens with everything selected
    // Dragging from x 12 to 305 spans the whole text, so the drag selects all of it again.
    headless::MouseDown(m_hwnd, 12, 25);
    headless::MouseMove(m_hwnd, 305, 25);
    headless::MouseUp(m_hwnd, 305, 25);
    Flush();
    EXPECT_EQ(edit->GetEditor().Model().GetSelectedText(), "drag over this");
    // A plain press at x 12, left of the first character, clears the selection and puts the caret
    // at offset 0.
    Click(12, 25);
    EXPECT_FALSE(edit->GetEditor().Model().HasSelection());
    EXPECT_EQ(edit->GetEditor().Model().GetCaret(), 0u);
}

TEST_F(EditTest, IconReleaseEndsTheEditAndSendsEditButton)
{
    // The skin is 64 pixels wide and loaded with 4, which gives the 16 by 16 icon that the rect
    // check expects.
    WriteSkinPng("icon.png", 64, 16, [](int, int) -> uint32_t { return 0xFFFF0000; });
    MEdit* edit = AddEdit(1, CRect(10, 10, 210, 40), "t");
    ASSERT_TRUE(edit->SetIconImage("icon.png", 4));
    // The icon sits at the right end, centred vertically: the edit is 30 high, so a 16-pixel icon
    // spans y 17..33, and its right edge at 201 leaves 9 pixels to 210.
    EXPECT_EQ(edit->GetIconRect(), CRect(185, 17, 201, 33));
    // The text area stops where the icon starts, so text never runs under it.
    EXPECT_LE(edit->GetTextRect().right, 185);
    Click(50, 25);
    m_dlg->m_notes.clear();
    Click(190, 25);
    EXPECT_FALSE(edit->IsEditing());
    // The edit ends before EDITBUTTON is sent, so a button handler already sees the committed
    // text.
    EXPECT_EQ(Codes(), (std::vector<UINT> { NOTIFY_EDITEND, NOTIFY_EDITBUTTON }));
}

TEST_F(EditTest, TitleCallsAndEditText)
{
    MEdit* edit = AddEdit(1, CRect(10, 10, 210, 40), "first");
    Click(50, 25);
    Type("typed");
    // Setting the title while editing puts it into the editor.
    edit->SetTitle("set");
    EXPECT_EQ(edit->GetEditText(), "set");
    // SetEditText changes only the stored text.
    edit->SetEditText("stored");
    // The editor keeps showing "set", so stored and shown text can differ while editing.
    EXPECT_EQ(edit->GetEditor().GetText(), "set");
    m_dlg->m_notes.clear();
    // Reading the title ends the edit first.
    EXPECT_EQ(edit->GetControlTitle(), "set");
    EXPECT_FALSE(edit->IsEditing());
    EXPECT_EQ(Codes(), (std::vector<UINT> { NOTIFY_EDITEND }));
}

TEST_F(EditTest, HidingOrDisablingWhileEditingEndsTheEdit)
{
    MEdit* edit = AddEdit(1, CRect(10, 10, 210, 40), "t");
    Click(50, 25);
    // Disabling ends the edit, and enabling again does not reopen it; a new click is needed.
    edit->SetEnabled(false);
    EXPECT_FALSE(edit->IsEditing());
    edit->SetEnabled(true);
    Click(50, 25);
    edit->SetVisible(false);
    EXPECT_FALSE(edit->IsEditing());
    EXPECT_FALSE(headless::IsTextInputOn());
    EXPECT_EQ(m_dlg->Count(NOTIFY_EDITEND), 2);
}

TEST_F(EditTest, AnEditInsideAContainerKeepsEditingWhilePressedInside)
{
    // box covers (0, 0, 300, 200) and the edit is its child, so presses beside the edit land on
    // the container.
    lumotest::TestControl* box = m_dlg->Add(1, CRect(0, 0, 300, 200));
    auto* edit = static_cast<MEdit*>(box->CreateChild("MEdit", 3, CRect(10, 10, 210, 40)));
    ASSERT_NE(edit, nullptr);
    edit->SetTitle("inside");
    m_dlg->GetPaintManager().Invalidate();
    Click(50, 25);
    ASSERT_TRUE(edit->IsEditing());
    // x 14 is inside the edit near its left edge: the press moves the caret to 0 and keeps the
    // editor open.
    Click(14, 25);
    EXPECT_TRUE(edit->IsEditing());
    EXPECT_EQ(edit->GetEditor().Model().GetCaret(), 0u);
    EXPECT_EQ(m_dlg->Count(NOTIFY_EDITEND), 0);
    // Typing reaches the nested editor; a press on the container beside it ends the edit.
    Type("x");
    // The caret was at 0, so "x" goes in front of "inside".
    EXPECT_EQ(edit->GetEditText(), "xinside");
    Click(150, 150);
    EXPECT_FALSE(edit->IsEditing());
    EXPECT_EQ(m_dlg->Count(NOTIFY_EDITEND), 1);
}

TEST_F(EditTest, OpeningAnEditorEndsTheOneOpenElsewhere)
{
    MEdit* first = AddEdit(1, CRect(10, 10, 210, 40), "a");
    MEdit* second = AddEdit(2, CRect(10, 50, 210, 80), "b");
    Click(50, 25);
    // Opened from code rather than by a click, the second edit still takes both keyboard focus and
    // text input, and the first one ends.
    second->ShowEdit();
    EXPECT_FALSE(first->IsEditing());
    EXPECT_TRUE(second->IsEditing());
    EXPECT_EQ(m_dlg->GetPaintManager().GetFocusControl(), second);
    EXPECT_EQ(m_dlg->GetPaintManager().GetTextInputControl(), second);
    Type("z");
    EXPECT_EQ(first->GetEditText(), "a");
    EXPECT_EQ(second->GetEditText(), "z");
}

TEST_F(EditTest, MultiLineEditTakesEnterAsANewLine)
{
    MEdit* edit = AddEdit(1, CRect(10, 10, 210, 100), "one");
    edit->EnableMultLine(true);
    Click(50, 25);
    Key(VK_END);
    // With multi-line on, Enter inserts a newline after "one" and the edit stays open.
    Key(VK_RETURN);
    Type("two");
    EXPECT_TRUE(edit->IsEditing());
    EXPECT_EQ(edit->GetEditText(), "one\ntwo");
    EXPECT_EQ(m_dlg->Count(NOTIFY_EDITEND), 0);
}

TEST_F(EditTest, FrameSlicesFollowTheState)
{
    // Four 40-pixel columns of distinct greys, so the pixel read shows which slice is drawn: x /
    // 40 gives 0 for normal, then hover, pressed, and disabled.
    WriteSkinPng("edit.png", 160, 32, [](int x, int) -> uint32_t {
        static const uint32_t kColors[] = { 0xFF101010, 0xFF202020, 0xFF303030, 0xFF404040 };
        return kColors[x / 40];
    });
    MEdit* edit = AddEdit(1, CRect(10, 10, 210, 40));
    ASSERT_TRUE(edit->SetImage("edit.png", 4));
    Flush();
    EXPECT_EQ(headless::GetPixel(m_hwnd, 200, 20), 0xFF101010u);
    headless::MouseMove(m_hwnd, 200, 20);
    Flush();
    EXPECT_EQ(headless::GetPixel(m_hwnd, 200, 20), 0xFF202020u);
    Click(200, 20);
    EXPECT_EQ(headless::GetPixel(m_hwnd, 200, 20), 0xFF303030u);
    // Enter closes the editor first, so the disabled slice is the only look left to draw.
    Key(VK_RETURN);
    edit->SetEnabled(false);
    Flush();
    EXPECT_EQ(headless::GetPixel(m_hwnd, 200, 20), 0xFF404040u);
}

} // namespace

namespace {

class RichEditTest : public EditTest {
protected:
    MRichEdit* AddRich(CRect rect, const char* text) { return Add<MRichEdit>("MRichEdit", 9, rect, text); }
    // Caret offset in the text held by the editor's model.
    static size_t Caret(MRichEdit* rich) { return rich->GetEditor().Model().GetCaret(); }
};

TEST_F(RichEditTest, PressPlacesTheCaretAndKeysWalkTheLines)
{
    MRichEdit* rich = AddRich(CRect(10, 10, 310, 150), "same text\nab\nsame text");
    Click(14, 16);
    EXPECT_TRUE(rich->IsEditing());
    // The press opens a rich edit without sending EDITBEGIN, unlike MEdit.
    EXPECT_EQ(Codes(), (std::vector<UINT> { NOTIFY_PRESS, NOTIFY_CLICK }));
    EXPECT_EQ(Caret(rich), 0u);
    Key(VK_END);
    // The first line is offsets 0..8, so End stops at 9, before its newline.
    EXPECT_EQ(Caret(rich), 9u);
    // Down keeps to its column where it can: "ab" is shorter, so the caret ends that line,
    // and the next line has the column again.
    Key(VK_DOWN);
    // "ab" spans 10..11 with its newline at 12, so column 9 clamps to 12; the third line starts at
    // 13, and column 9 there is 22, its end.
    EXPECT_EQ(Caret(rich), 12u);
    Key(VK_DOWN);
    EXPECT_EQ(Caret(rich), 22u);
    Key(VK_HOME);
    EXPECT_EQ(Caret(rich), 13u);
    Key(VK_DOWN); // past the last line: the end
    EXPECT_EQ(Caret(rich), 22u);
    Key(VK_HOME);
    Key(VK_UP);
    // Home on the last line gives 13; Up keeps column 0 and lands on 10, the start of "ab".
    EXPECT_EQ(Caret(rich), 10u);
    Key(VK_RETURN);
    Type("new");
    // Enter at 10 inserts a newline in place of ending the edit, and "new" follows it, before
    // "ab".
    EXPECT_EQ(rich->GetTitle(), "same text\n\nnewab\nsame text");
    // Escape and focus loss end the editing, the text stays.
    Key(VK_ESCAPE);
    EXPECT_FALSE(rich->IsEditing());
    EXPECT_EQ(rich->GetTitle(), "same text\n\nnewab\nsame text");
}

TEST_F(RichEditTest, LongLinesWrapAndDownMovesWithinThem)
{
    // Thirty copies of "word " make 150 characters for a 150-pixel-wide box, so the text wraps.
    std::string text;
    for (int i = 0; i < 30; ++i) {
        text += "word ";
    }
    MRichEdit* rich = AddRich(CRect(10, 10, 160, 150), text.c_str());
    Click(14, 16);
    // Down from offset 0 moves to the next wrapped row, inside the text rather than to its end.
    Key(VK_DOWN);
    EXPECT_GT(Caret(rich), 0u);
    EXPECT_LT(Caret(rich), text.size());
    // End stays on the wrapped line instead of jumping to the end of the text.
    Key(VK_END);
    EXPECT_LT(Caret(rich), text.size());
}

TEST_F(RichEditTest, ReadOnlyTextCanBeSelectedAndCopiedButNotChanged)
{
    MRichEdit* rich = AddRich(CRect(10, 10, 310, 150), "look, don't touch");
    rich->SetReadOnly(true);
    Click(14, 16);
    // Typing, Backspace, cut and paste all leave read-only text as it was, while select-all and
    // copy still work.
    Type("x");
    Key(VK_BACK);
    Chord(VK_CONTROL, 'A');
    Chord(VK_CONTROL, 'C');
    Chord(VK_CONTROL, 'X');
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(rich->GetTitle(), "look, don't touch");
    EXPECT_EQ(GetClipboardText(), "look, don't touch");
}

TEST_F(RichEditTest, WheelScrollsLongText)
{
    std::string text;
    // Forty numbered lines overflow the 100-pixel-high box, so there is room to scroll.
    for (int i = 0; i < 40; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    AddRich(CRect(10, 10, 310, 110), text.c_str());
    Flush();
    // Samples the top-left corner of the text area, where the first visible line is drawn.
    auto row = [&] {
        std::vector<ARGB> pixels;
        for (int y = 14; y < 40; ++y) {
            for (int x = 14; x < 80; ++x) {
                pixels.push_back(headless::GetPixel(m_hwnd, x, y));
            }
        }
        return pixels;
    };
    auto before = row();
    // One notch one way, then one back, which must restore exactly the same pixels.
    headless::Wheel(m_hwnd, 100, 50, -WHEEL_DELTA);
    Flush();
    EXPECT_NE(row(), before);
    headless::Wheel(m_hwnd, 100, 50, WHEEL_DELTA);
    Flush();
    EXPECT_EQ(row(), before);
}

TEST_F(EditTest, FlatAndLogonEditsDrawTheirOwnFrames)
{
    auto* flat = Add<MEditEx>("MEditEx", 1, CRect(10, 10, 210, 40), "");
    ASSERT_NE(flat, nullptr);
    flat->SetBorderColor(0xFF112233, 0xFF445566, 0xFF778899);
    // The dialog's factory gives null for "CLogonEdit", so the test builds one itself and attaches
    // it.
    EXPECT_EQ(m_dlg->CreateControl("CLogonEdit", 2, CRect(10, 50, 210, 80), "", 1, 1), nullptr);
    auto* logon = new CLogonEdit(m_dlg.get(), 2, CRect(10, 50, 210, 80), "", 1, 1);
    Attach(logon);
    // The logon edit leaves at least 30 pixels at its left before its text starts.
    EXPECT_GE(logon->GetTextRect().left, 10 + 30);
    Flush();
    // The left edge shows the first border colour while idle and the third once a click opens the
    // edit.
    EXPECT_EQ(headless::GetPixel(m_hwnd, 10, 25), 0xFF112233u);
    Click(100, 25);
    EXPECT_EQ(headless::GetPixel(m_hwnd, 10, 25), 0xFF778899u);
    // A press on the logon edit opens it and ends the flat edit's editing.
    Click(100, 65);
    EXPECT_TRUE(logon->IsEditing());
    EXPECT_FALSE(flat->IsEditing());
}

} // namespace
