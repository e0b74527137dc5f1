#pragma once

// The animation the keyboard picture plays to preview a built-in light mode: one brightness
// byte per key and frame (frame f, key i at f x keys + i), in the order the picture holds its
// keys. The picture's speed decides how fast the frames pass; the shape follows the mode's
// parameters:
//   left/right or up/down direction   a band of light running across the keys that way
//   a speed, no direction             every key breathing in and out together
//   no speed                          no frames: the keys stay lit

#include "lighting/LightDirection.h"
#include "lumoui/Types.h"

#include <cstdint>
#include <vector>

namespace clavora {

enum class PreviewShape { Steady, Breathing, WaveLeft, WaveRight, WaveUp, WaveDown };

inline constexpr int kPreviewFrames = 40;

PreviewShape PreviewShapeOf(int flags, LightDirection shown);

// The frames for keys at these rectangles; empty for Steady or no keys.
std::vector<uint8_t> BuildPreviewFrames(const std::vector<lumo::CRect>& keys, PreviewShape shape);

} // namespace clavora
