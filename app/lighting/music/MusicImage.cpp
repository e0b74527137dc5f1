/*
 * Turns an image type number, a brightness percentage and a hue into a full 256 × 64 colour layer
 * for the visualizer. DrawImage is the single entry and picks the painter: types 0–8 fill one
 * solid colour, 9–14 stack horizontal bands, 15 and 16 repeat one computed row down every row, 17
 * and 18 colour each pixel by its angle round a wheel centre, 19 and 20 fill one hue-driven
 * colour, and any other type paints black. Each painter scales its colours by the factor
 * BrightnessFactor makes from the percentage. The hue-driven images move only as the caller
 * changes the hue between calls.
 */
#include "lighting/music/MusicImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace clavora::music {
namespace {

using lumo::COLORREF;

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kOrange = 0x0040FF;
constexpr COLORREF kYellow = 0x00FFFF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kCyan = 0xFFFF00;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kViolet = 0xFF0040;
constexpr COLORREF kMagenta = 0xFF00FF;

// Types 0-8: the whole layer in one colour.
constexpr std::array<COLORREF, 9> kSolid { 0, kWhite, kRed, kOrange, kYellow, kGreen, kCyan, kBlue, kViolet };

// Type numbers DrawImage recognises beyond the solid colours; 9 to 14 are all band types, and
// BandColours chooses by the exact value.
constexpr int kFirstBand = 9;
constexpr int kLastBand = 14;
constexpr int kRainbow = 15;
constexpr int kHueRamp = 16;
constexpr int kWheelMiddle = 17;
constexpr int kWheelBottom = 18;
constexpr int kWholeHue = 19;
constexpr int kRainbowFirstColumn = 20;

constexpr int kFullSaturation = 255;
constexpr int kDegrees = 360;
// The wheels' centre column, the middle of the 256 columns.
constexpr int kWheelColumn = 128;
constexpr double kDegreesPerRadian = 57.295827908797776;

// Remainder into 0–359, for negatives too: -30 gives 330 and 720 gives 0.
int Wrap360(int value) { return ((value % kDegrees) + kDegrees) % kDegrees; }

// The colour list of a band type, the first colour at the bottom.
std::span<const COLORREF> BandColours(int type)
{
    static constexpr std::array<COLORREF, 3> greenYellowRed { kGreen, kYellow, kRed };
    static constexpr std::array<COLORREF, 3> greenWhiteRed { kGreen, kWhite, kRed };
    static constexpr std::array<COLORREF, 3> blueCyanWhite { kBlue, kCyan, kWhite };
    static constexpr std::array<COLORREF, 3> redWhiteBlue { kRed, kWhite, kBlue };
    static constexpr std::array<COLORREF, 6> spectrum { kRed, kYellow, kGreen, kCyan, kBlue, kMagenta };
    static constexpr std::array<COLORREF, 6> spectrumReversed { kMagenta, kBlue, kCyan, kGreen, kYellow, kRed };
    // Any type other than 9–13 gets the reversed spectrum; DrawImage calls this only for 9–14, so
    // type 14 is that list.
    switch (type) {
    case 9: return greenYellowRed;
    case 10: return greenWhiteRed;
    case 11: return blueCyanWhite;
    case 12: return redWhiteBlue;
    case 13: return spectrum;
    default: return spectrumReversed;
    }
}

void FillRows(std::span<COLORREF, kCanvasSize> layer, int row, COLORREF colour)
{
    // Paints one full row; `row` must be 0–63 or the write leaves the layer.
    std::fill_n(layer.begin() + row * kCanvasWidth, kCanvasWidth, colour);
}

void DrawBands(std::span<COLORREF, kCanvasSize> layer, int type, int b)
{
    const std::span<const COLORREF> colours = BandColours(type);
    const float k = static_cast<float>(colours.size());
    for (int row = 1; row < kCanvasHeight; ++row) {
        // Row 1 maps to the last colour and row 63 to the first. With three colours, row 1 gives
        // int(3 − 0.048) = 2, row 22 gives int(1.95) = 1 and row 63 gives 0, so the list runs
        // bottom to top in roughly equal stripes.
        const int index = static_cast<int>(k - (k / 63.0f) * static_cast<float>(row));
        // The clamp keeps the index inside the list whatever the float rounding gives.
        const int entry = std::clamp(index, 0, static_cast<int>(colours.size()) - 1);
        FillRows(layer, row, ScaleColour(colours[entry], b));
    }
    // Row 0 never reaches the keyboard; it repeats the top band.
    FillRows(layer, 0, layer[kCanvasWidth]);
}

void DrawByColumn(std::span<COLORREF, kCanvasSize> layer, auto colourOf)
{
    // colourOf is called only for row 0, 256 times; the other 63 rows are copies of it, so each
    // column is one colour from top to bottom.
    for (int column = 0; column < kCanvasWidth; ++column)
        layer[column] = colourOf(column);
    for (int row = 1; row < kCanvasHeight; ++row)
        std::copy_n(layer.begin(), kCanvasWidth, layer.begin() + row * kCanvasWidth);
}

// Each pixel's angle around a wheel's centre, in whole degrees; the same every frame.
std::vector<int16_t> WheelAngles(int centreRow)
{
    std::vector<int16_t> angles(kCanvasSize);
    for (int row = 0; row < kCanvasHeight; ++row) {
        for (int column = 0; column < kCanvasWidth; ++column) {
            // atan2 gives −180° to 180°, shifted here to 0–360. A pixel straight left of the
            // centre gives 360, which Wrap360 turns to 0, so each entry indexes the 360-colour
            // table in DrawWheel.
            const double angle = std::atan2(row - centreRow, column - kWheelColumn) * kDegreesPerRadian + 180.0;
            angles[column + row * kCanvasWidth] = static_cast<int16_t>(Wrap360(static_cast<int>(angle)));
        }
    }
    return angles;
}

void DrawWheel(std::span<COLORREF, kCanvasSize> layer, int centreRow, float hue, int b)
{
    // Both tables are built on the first call and reused by every later frame. Centre row 64 lies
    // just below the last row, so the bottom wheel's angles all stay below 180.
    static const std::vector<int16_t> middle = WheelAngles(kCanvasHeight / 2);
    static const std::vector<int16_t> bottom = WheelAngles(kCanvasHeight);
    // Any centre other than the bottom row uses the middle table; DrawImage passes only these two.
    const std::vector<int16_t>& angles = centreRow == kCanvasHeight ? bottom : middle;
    // Every pixel's colour is one of 360 at this hue: work those out once.
    std::array<COLORREF, kDegrees> colours;
    for (int wheel = 0; wheel < kDegrees; ++wheel)
        colours[wheel] = HsvColour(static_cast<int>(static_cast<float>(wheel) + hue), kFullSaturation, b);
    for (int at = 0; at < kCanvasSize; ++at)
        layer[at] = colours[angles[at]];
}

} // namespace

// 50 % gives 127, and percentages outside 0–100 are held to the ends.
int BrightnessFactor(int percent)
{
    // percent × 2.55 in whole numbers, so 100 % gives 255 exactly.
    return std::clamp(percent, 0, 100) * 255 / 100;
}

COLORREF ScaleColour(COLORREF colour, int factor)
{
    // Each byte is multiplied by the factor and divided by 256, so even factor 255 turns 255 into
    // 254; the input's top byte is dropped.
    const auto scale = [factor](COLORREF channel) { return (channel & 0xFF) * static_cast<COLORREF>(factor) / 256; };
    return scale(colour) | (scale(colour >> 8) << 8) | (scale(colour >> 16) << 16);
}

COLORREF HsvColour(int hue, int saturation, int value)
{
    if (saturation == 0)
        return lumo::RGB(static_cast<uint8_t>(value), static_cast<uint8_t>(value), static_cast<uint8_t>(value));
    const int h = Wrap360(hue);
    const int f = h / 60;
    const int v = value;
    // p, q and t are the flat, falling and rising channels of the six 60° sectors, in whole
    // numbers with 15360 = 60 × 256 as the divisor. For hue 90 at saturation and value 255, f is
    // 1, p is 0 and q is 255 × 7710 / 15360 = 127, giving (127, 255, 0).
    const int p = ((256 - saturation) * v) >> 8;
    const int q = v * ((60 * f - h) * saturation + 15360) / 15360;
    const int t = v * ((h - 60 * f - 60) * saturation + 15360) / 15360;
    int r = v, g = t, bl = p;
    switch (f) {
    case 0: r = v, g = t, bl = p; break;
    case 1: r = q, g = v, bl = p; break;
    case 2: r = p, g = v, bl = t; break;
    case 3: r = p, g = q, bl = v; break;
    case 4: r = t, g = p, bl = v; break;
    // Sector 5, hues 300–359, is the default case; Wrap360 keeps f within 0–5.
    default: r = v, g = p, bl = q; break;
    }
    // Each channel is held to a byte before packing.
    const auto byte = [](int channel) { return static_cast<uint8_t>(std::clamp(channel, 0, 255)); };
    return lumo::RGB(byte(r), byte(g), byte(bl));
}

COLORREF RainbowColour(int column, float hue, int b)
{
    // The truncating remainder keeps negative angles negative; sin does not mind.
    const int degrees = static_cast<int>(column * 1.4117647 - static_cast<double>(hue)) % kDegrees;
    // 1.4117647 is 360 / 255, so the columns cover one full turn; column 255 at hue 0 gives 359
    // degrees.
    const double a = 2.0 * 3.14 * degrees / 360.0;
    const auto channel = [b](double angle) {
        // sin + 1 runs 0–2, so wave runs 0–254, and brightness 255 at the crest gives 255 × 254 /
        // 256 = 253.
        const int wave = static_cast<int>((std::sin(angle) + 1.0) * 127.0);
        return static_cast<uint8_t>(b * wave / 256);
    };
    // 2.0933335 is a third of 2 × 3.14, so green and blue trail and lead red by a third of a
    // cycle.
    return lumo::RGB(channel(a), channel(a - 2.0933335), channel(a + 2.0933335));
}

void DrawImage(std::span<COLORREF, kCanvasSize> layer, int type, int percent, float hue)
{
    const int b = BrightnessFactor(percent);
    // Solid types are checked first; type 0 is black.
    if (type >= 0 && type < static_cast<int>(kSolid.size())) {
        std::fill(layer.begin(), layer.end(), ScaleColour(kSolid[type], b));
        return;
    }
    switch (type) {
    case kRainbow:
        DrawByColumn(layer, [&](int column) { return RainbowColour(column, hue, b); });
        return;
    case kHueRamp:
        DrawByColumn(layer, [&](int column) {
            // Column 0 gets hue 256 plus the current hue and each column one degree less, so the
            // 256 columns span 256° of the wheel.
            return HsvColour(Wrap360(static_cast<int>(256.0f - static_cast<float>(column) + hue)), kFullSaturation, b);
        });
        return;
    case kWheelMiddle:
        DrawWheel(layer, kCanvasHeight / 2, hue, b);
        return;
    case kWheelBottom:
        DrawWheel(layer, kCanvasHeight, hue, b);
        return;
    case kWholeHue:
        std::fill(layer.begin(), layer.end(), HsvColour(static_cast<int>(hue), kFullSaturation, b));
        return;
    case kRainbowFirstColumn:
        // The whole layer takes the rainbow's column-1 colour, so it cycles as the hue moves.
        std::fill(layer.begin(), layer.end(), RainbowColour(1, hue, b));
        return;
    default:
        break;
    }
    // Band types 9–14 and unknown types fall through the switch to here.
    if (type >= kFirstBand && type <= kLastBand)
        DrawBands(layer, type, b);
    else
        std::fill(layer.begin(), layer.end(), COLORREF { 0 });
}

} // namespace clavora::music
