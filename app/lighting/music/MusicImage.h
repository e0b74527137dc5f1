#pragma once

// MusicImage - the pictures the music visualizer fills its two colour layers with: solid
// colours, horizontal colour bands, rainbows and colour wheels that turn with the hue, and the
// integer HSV rule they are coloured by. Pure functions; any thread.

#include "lumoui/Types.h"

#include <span>

namespace clavora::music {

inline constexpr int kCanvasWidth = 256;
inline constexpr int kCanvasHeight = 64;
inline constexpr int kCanvasSize = kCanvasWidth * kCanvasHeight;

// The brightness factor of a percentage: percent × 2.55, truncated (0-255).
int BrightnessFactor(int percent);
// One colour scaled channel by channel by a brightness factor.
lumo::COLORREF ScaleColour(lumo::COLORREF colour, int factor);
// (hue in degrees, saturation 0-255, value 0-255) as a colour, in whole numbers.
lumo::COLORREF HsvColour(int hue, int saturation, int value);
// Column `column` of the moving rainbow (image type 15) at `hue`, with brightness factor `b`.
lumo::COLORREF RainbowColour(int column, float hue, int b);

// Fills a 256 × 64 layer (index = column + row × 256) with image type `type` (0-20) at
// `percent` brightness and the current hue. Unknown types paint black.
void DrawImage(std::span<lumo::COLORREF, kCanvasSize> layer, int type, int percent, float hue);

} // namespace clavora::music
