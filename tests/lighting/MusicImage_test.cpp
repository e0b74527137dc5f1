/*
 * Tests the integer colour rules of the music visualizer canvas. BrightnessFactor turns a percent
 * into a 0 to 255 factor, and HsvColour converts hue, saturation and value to a COLORREF.
 * DrawImage paints a whole canvas for a numbered image type, a brightness percent and a hue. Every
 * expected value is worked out with truncating integer arithmetic, and solid colours are scaled as
 * channel × factor / 256.
 */
#include "lighting/music/MusicImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace clavora::music {
namespace {

using lumo::COLORREF;

// Red goes in the low byte, green in the next and blue in the third, so Rgb(255, 0, 0) is
// 0x0000FF.
constexpr COLORREF Rgb(int r, int g, int b) { return COLORREF(r) | COLORREF(g) << 8 | COLORREF(b) << 16; }

TEST(MusicImage, BrightnessFactorTruncatesPercentTimes255Hundredths)
{
    // The factor is percent × 255 / 100, truncated: 40 gives 10200 / 100 = 102, and 1 gives 2.55,
    // which becomes 2.
    const struct { int percent, factor; } cases[] { { 100, 255 }, { 50, 127 }, { 1, 2 }, { 0, 0 }, { 40, 102 } };
    for (const auto& c : cases)
        EXPECT_EQ(BrightnessFactor(c.percent), c.factor) << c.percent;
}

// The hue sectors' edges at full saturation and value, worked out by hand from the integer rule.
TEST(MusicImage, HsvRuleAtSectorEdges)
{
    // Hues 360 and 420 wrap to the colours of 0 and 60.
    const struct { int hue; COLORREF colour; } cases[] {
        { 0, Rgb(255, 0, 0) },     // t = 255·60/15360 = 0
        { 59, Rgb(255, 250, 0) },  // t = 255·15105/15360 = 250.8
        { 60, Rgb(255, 255, 0) },  // q = 255
        { 119, Rgb(5, 255, 0) },   // q = 255·315/15360 = 5.2
        { 120, Rgb(0, 255, 0) },
        { 180, Rgb(0, 255, 255) },
        { 240, Rgb(0, 0, 255) },
        { 300, Rgb(255, 0, 255) },
        { 359, Rgb(255, 0, 5) },
        { 360, Rgb(255, 0, 0) },
        { 420, Rgb(255, 255, 0) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HsvColour(c.hue, 255, 255), c.colour) << c.hue;
    // p = (256 − s)·v >> 8 and no saturation is grey.
    EXPECT_EQ(HsvColour(0, 128, 200), Rgb(200, 100, 100));
    // With zero saturation every channel is the value, whatever the hue.
    EXPECT_EQ(HsvColour(77, 0, 90), Rgb(90, 90, 90));
}

class Layer : public ::testing::Test {
protected:
    // The canvas is row-major, kCanvasWidth pixels per row.
    COLORREF At(int column, int row) const { return pixels[column + row * kCanvasWidth]; }
    void Draw(int type, int percent, float hue) { DrawImage(std::span<COLORREF, kCanvasSize>(pixels), type, percent, hue); }
    // Prefilled with a nonzero value, so a pixel DrawImage leaves unwritten fails any black or
    // colour expectation.
    std::vector<COLORREF> pixels = std::vector<COLORREF>(kCanvasSize, 0xDEAD);
};

TEST_F(Layer, SolidColoursAreScaledChannelByChannel)
{
    Draw(2, 100, 0); // red: 255·255/256
    EXPECT_EQ(At(0, 0), Rgb(254, 0, 0));
    // The opposite corner gets the same colour as the origin.
    EXPECT_EQ(At(255, 63), Rgb(254, 0, 0));
    Draw(3, 50, 0); // orange 0x0040FF at factor 127
    // 255 × 127 / 256 = 126 and 64 × 127 / 256 = 31.
    EXPECT_EQ(At(100, 40), Rgb(255 * 127 / 256, 64 * 127 / 256, 0));
    Draw(0, 100, 0);
    // Type 0 paints black over the previous image.
    EXPECT_EQ(At(7, 7), 0u);
}

TEST_F(Layer, BandsPutTheFirstColourAtTheBottom)
{
    Draw(9, 100, 0); // green, yellow, red
    // The bottom row, 63, gives 3 − 3 = 0, the first band.
    EXPECT_EQ(At(0, 63), Rgb(0, 254, 0));
    EXPECT_EQ(At(10, 50), Rgb(0, 254, 0));    // 3 − 3/63·50 = 0.6
    EXPECT_EQ(At(20, 30), Rgb(254, 254, 0));  // 1.6
    EXPECT_EQ(At(30, 10), Rgb(254, 0, 0));    // 2.5
    // Row 1 gives about 2.95, still the last band.
    EXPECT_EQ(At(30, 1), Rgb(254, 0, 0));
    Draw(14, 100, 0); // magenta … red
    EXPECT_EQ(At(0, 63), Rgb(254, 0, 254));
    EXPECT_EQ(At(0, 1), Rgb(254, 0, 0));
}

// Maps a sine from −1..1 onto 0..254, truncated, so a peak of 1 gives 254, not 255.
int Wave(double angle) { return static_cast<int>((std::sin(angle) + 1.0) * 127.0); }

TEST_F(Layer, RainbowFollowsTheColumnAndTheHue)
{
    const struct { int column; float hue; } cases[] { { 0, 0.0f }, { 100, 0.0f }, { 30, 200.0f }, { 255, 5.0f } };
    for (const auto& c : cases) {
        Draw(15, 100, c.hue);
        // Column × 1.4117647 (about 360/255) minus the hue, truncated, then taken modulo 360. This
        // can be negative: column 30 with hue 200 gives 42.35 − 200, which becomes −157.
        const int degrees = static_cast<int>(c.column * 1.4117647 - c.hue) % 360;
        // Radians use 3.14 as written. A more exact π could shift a truncated byte.
        const double a = 2 * 3.14 * degrees / 360;
        const COLORREF expected = Rgb(255 * Wave(a) / 256, 255 * Wave(a - 2.0933335) / 256, 255 * Wave(a + 2.0933335) / 256);
        EXPECT_EQ(At(c.column, 40), expected) << c.column << " " << c.hue;
    }
    Draw(20, 100, 30.0f);
    // For type 20 the expected angle uses a column factor of 1, not 200: int(1.41 − 30) = −28
    // degrees.
    const double a = 2 * 3.14 * static_cast<int>(1.4117647 - 30.0) / 360;
    EXPECT_EQ(At(200, 5), Rgb(255 * Wave(a) / 256, 255 * Wave(a - 2.0933335) / 256, 255 * Wave(a + 2.0933335) / 256));
}

TEST_F(Layer, HueRampWheelAndWholeHue)
{
    Draw(16, 100, 0.0f); // column 0: hue 256, sector 4: t = 255·4140/15360
    // 255 × 4140 / 15360 = 68.7, truncated to 68.
    EXPECT_EQ(At(0, 10), Rgb(68, 0, 255));
    Draw(17, 100, 0.0f);
    EXPECT_EQ(At(138, 32), Rgb(0, 255, 255)); // straight right of the centre: 180°
    // The degree factor is a little above 180/π: straight left is 360.0002° → 0°, straight
    // above the centre −90.00008° + 180° → 89°.
    EXPECT_EQ(At(118, 32), Rgb(255, 0, 0));
    Draw(18, 100, 90.0f); // 89° + 90°: sector 2, t = 255·15105/15360
    EXPECT_EQ(At(128, 0), Rgb(0, 255, 250));
    Draw(19, 50, 120.7f);
    // At 50% the factor 127 is the green itself, not 255 × 127 / 256 = 126.
    EXPECT_EQ(At(3, 3), Rgb(0, 127, 0));
}

} // namespace
} // namespace clavora::music
