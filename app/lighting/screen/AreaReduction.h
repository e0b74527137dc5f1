#pragma once

// AreaReduction - shrinks a 32-bit picture (0x00RRGGBB per pixel, the layout of an X image
// at depth 24) by area averaging: every destination pixel is the mean of the source pixels
// its box covers, so a thin line or a small window still shows in proportion to its size.
//
// Pure functions; no threads.

#include "platform/ScreenCapture.h"

#include <cstdint>

namespace clavora::screen {

// Writes `width` × `height` pixels (stride = width) to `out`. A source smaller than the
// destination in either direction, or an empty one, gives black.
void ReduceByArea(const ScreenPixels& source, int width, int height, uint32_t* out);

} // namespace clavora::screen
