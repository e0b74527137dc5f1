/*
 * Tests `ColourEditor` against an `EditorRecorder` view. Each entry point returns the resulting
 * colour, or false when the input is refused, and pushes that colour to the sliders, the three
 * decimal fields and the hex field. The part being typed in keeps its own text. Colours are
 * `COLORREF`s with red in the low byte, while the hex text reads red, green, blue.
 */
#include "LightPageRecorders.h"

#include "lighting/ColourEditor.h"

#include <gtest/gtest.h>

namespace clavora::test {
namespace {

using Strings = std::array<std::string, 3>;

class ColourEditorTest : public ::testing::Test {
protected:
    EditorRecorder view;
    // Declared after `view`, which the editor is given at construction, so `view` exists first.
    ColourEditor editor { view };
};

TEST_F(ColourEditorTest, ShowFillsEveryPart)
{
    editor.Show(0x0A80FF); // red FF, green 80, blue 0A
    EXPECT_EQ(view.sliders, (std::array<int, 3> { 255, 128, 10 }));
    EXPECT_EQ(view.fields, (Strings { "255", "128", "10" }));
    // The hex text reverses the byte order of the `COLORREF`: 0x0A80FF is written "FF800A".
    EXPECT_EQ(view.hex, "FF800A");
}

TEST_F(ColourEditorTest, EachPartMovesTheOthers)
{
    editor.Show(0);
    EXPECT_EQ(editor.OnWheel(0x00FF00), 0x00FF00u);
    EXPECT_EQ(view.sliders, (std::array<int, 3> { 0, 255, 0 }));
    EXPECT_EQ(view.hex, "00FF00");

    // Blue is the high byte, so 200 = 0xC8 gives 0xC8FF00.
    EXPECT_EQ(editor.OnSlider(ColourEditor::kBlue, 200), 0xC8FF00u);
    EXPECT_EQ(view.fields[2], "200");
    EXPECT_EQ(view.hex, "00FFC8");

    // Mixed-case hex is accepted: 1A = 26 red, 2B = 43 green, 3C = 60 blue, giving 0x3C2B1A.
    EXPECT_EQ(editor.OnHex("1a2B3c", false), 0x3C2B1Au);
    EXPECT_EQ(view.sliders, (std::array<int, 3> { 26, 43, 60 }));
    EXPECT_EQ(view.fields, (Strings { "26", "43", "60" }));
    // The field being typed in keeps its text; only the others and the sliders follow.
    view.hex = "kept";
    EXPECT_EQ(editor.OnField(ColourEditor::kRed, "7", false), 0x3C2B07u);
    EXPECT_EQ(view.hex, "072B3C");
    view.fields[0] = "typed";
    // The red field keeps "typed" while its slider still follows to 9.
    EXPECT_EQ(editor.OnField(ColourEditor::kRed, "9", false), 0x3C2B09u);
    EXPECT_EQ(view.fields[0], "typed");
    EXPECT_EQ(view.sliders[0], 9);
}

TEST_F(ColourEditorTest, TextThatNamesNoColourChangesNothingAndIsPutRightWhenTheEditEnds)
{
    editor.Show(0x0000FF);
    struct Case {
        const char* text;
        bool hex;
    } cases[] = { { "", false }, { "12a", false }, { "-5", false }, { "1234", false }, { "FF00F", true },
        { "FF00FG", true }, { "FF00FF0", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int shows = view.sliderShows;
        EXPECT_FALSE((c.hex ? editor.OnHex(c.text, false) : editor.OnField(ColourEditor::kGreen, c.text, false)));
        // An unchanged `sliderShows` shows that refused text pushes nothing while the edit goes
        // on.
        EXPECT_EQ(view.sliderShows, shows);
        EXPECT_FALSE((c.hex ? editor.OnHex(c.text, true) : editor.OnField(ColourEditor::kGreen, c.text, true)));
        EXPECT_EQ(editor.GetColour(), 0x0000FFu);
        // When the edit ends, the refused text is replaced by the current colour's text: green 0,
        // or "FF0000" for 0x0000FF.
        EXPECT_EQ(c.hex ? view.hex : view.fields[1], c.hex ? "FF0000" : "0");
    }
}

TEST_F(ColourEditorTest, ChannelsStayInTheirRange)
{
    editor.Show(0);
    // "999" is clamped to 255 rather than refused, and the field is rewritten to match.
    EXPECT_EQ(editor.OnField(ColourEditor::kRed, "999", true), 0x0000FFu);
    EXPECT_EQ(view.fields[0], "255");
    EXPECT_EQ(editor.OnSlider(ColourEditor::kGreen, 300), 0x00FFFFu);
    EXPECT_EQ(editor.OnSlider(ColourEditor::kGreen, -4), 0x0000FFu);
    // Channels are 0..2; 3 and -1 are refused.
    EXPECT_FALSE(editor.OnSlider(3, 10));
    EXPECT_FALSE(editor.OnField(-1, "10", true));
    // A colour with more than 24 bits keeps its colour bytes only.
    editor.Show(0x7F123456);
    // The top byte 0x7F is dropped.
    EXPECT_EQ(editor.GetColour(), 0x123456u);
}

TEST(ColourEditorText, HexHasTwoUpperCaseDigitsPerChannel)
{
    // These formatting and parsing helpers are static and need no view.
    EXPECT_EQ(ColourEditor::FormatHex(lumo::RGB(10, 0, 255)), "0A00FF");
    EXPECT_EQ(ColourEditor::ParseHex("0a00ff"), lumo::RGB(10, 0, 255));
    EXPECT_EQ(ColourEditor::ParseChannel("007"), 7);
}

} // namespace
} // namespace clavora::test
