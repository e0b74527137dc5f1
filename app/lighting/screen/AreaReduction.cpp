#include "lighting/screen/AreaReduction.h"

#include <algorithm>
#include <vector>

namespace clavora::screen {
namespace {

// Where box `i` of `count` starts over `size` source pixels.
int BoxStart(int i, int count, int size)
{
    return static_cast<int>(static_cast<int64_t>(i) * size / count);
}

// Adds the channels of `count` pixels. Red and blue are summed together in one word, 16 bits
// apart, which holds the sums of up to 257 pixels; longer spans go in pieces.
void AddSpan(const uint32_t* pixels, int count, uint32_t& red, uint32_t& green, uint32_t& blue)
{
    constexpr int kPiece = 256;
    for (int start = 0; start < count; start += kPiece) {
        const int end = std::min(count, start + kPiece);
        uint32_t redBlue = 0, greenOnly = 0;
        for (int i = start; i < end; ++i) {
            redBlue += pixels[i] & 0x00FF00FF;
            greenOnly += pixels[i] & 0x0000FF00;
        }
        red += redBlue >> 16;
        green += greenOnly >> 8;
        blue += redBlue & 0xFFFF;
    }
}

} // namespace

void ReduceByArea(const ScreenPixels& source, int width, int height, uint32_t* out)
{
    if (width <= 0 || height <= 0)
        return;
    if (!source.pixels || source.width < width || source.height < height || source.stride < source.width) {
        std::fill(out, out + width * height, 0u);
        return;
    }
    // The column boxes are worked out once; a division per pixel would cost more than the sums.
    std::vector<int> lefts(static_cast<size_t>(width) + 1);
    for (int x = 0; x <= width; ++x)
        lefts[x] = BoxStart(x, width, source.width);
    // Channel sums of one destination row, filled source row by source row so the picture is
    // read once, in memory order.
    std::vector<uint32_t> red(width), green(width), blue(width);
    for (int y = 0; y < height; ++y) {
        std::fill(red.begin(), red.end(), 0u);
        std::fill(green.begin(), green.end(), 0u);
        std::fill(blue.begin(), blue.end(), 0u);
        const int top = BoxStart(y, height, source.height);
        const int bottom = BoxStart(y + 1, height, source.height);
        for (int row = top; row < bottom; ++row) {
            const uint32_t* line = source.pixels + static_cast<size_t>(row) * source.stride;
            for (int x = 0; x < width; ++x)
                AddSpan(line + lefts[x], lefts[x + 1] - lefts[x], red[x], green[x], blue[x]);
        }
        for (int x = 0; x < width; ++x) {
            const uint32_t area = static_cast<uint32_t>((bottom - top) * (lefts[x + 1] - lefts[x]));
            out[y * width + x] = (red[x] + area / 2) / area << 16 | (green[x] + area / 2) / area << 8
                | (blue[x] + area / 2) / area;
        }
    }
}

} // namespace clavora::screen
