#pragma once

// One slice of a skin strip (a horizontal row of equal slices, slice i for state i), clamped
// to the slices the picture holds. ImageStrip and the one strip of MControlFont both draw
// through these.

#include "lumoui/Graphics.h"
#include "lumoui/MImage.h"
#include "lumoui/MRender.h"

#include <algorithm>

namespace lumo::strip {

inline int SliceCount(const MImage& image, int sliceWidth) { return std::max(1, image.GetWidth() / sliceWidth); }

// The source x of slice `index`, clamped to the strip; -1 when there is nothing to draw.
inline int SliceX(const MImage* image, int sliceWidth, int index)
{
    if (!image || sliceWidth <= 0) {
        return -1;
    }
    return std::clamp(index, 0, SliceCount(*image, sliceWidth) - 1) * sliceWidth;
}

// Slice `index` stretched over `dest`.
inline void DrawSlice(HDC dc, const MImage* image, CSize slice, int index, const CRect& dest)
{
    int x = SliceX(image, slice.cx, index);
    if (x >= 0) {
        MRender::DrawImage(dc, image, dest, x, 0, slice.cx, slice.cy);
    }
}

// Slice `index` as a nine-grid over `dest` with corners of `edge`.
inline void DrawSliceFrame(HDC dc, const MImage* image, CSize slice, int index, const CRect& dest, int edge)
{
    int x = SliceX(image, slice.cx, index);
    if (x >= 0) {
        MRender::DrawImageFrame(dc, image, dest, x, 0, slice.cx, slice.cy, edge);
    }
}

} // namespace lumo::strip
