#include "lighting/LightPreview.h"

#include "lighting/LightFlags.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace clavora {

namespace {

// The dimmest a key gets, so that the keyboard's shape stays visible.
constexpr double kFloor = 0.12;
// How many bands of light lie across the keyboard at once.
constexpr double kBands = 1.5;

uint8_t Level(double phase)
{
    // 0.5 + 0.5 cos: full at phase 0, darkest at half a turn.
    const double wave = 0.5 + 0.5 * std::cos(2 * std::numbers::pi * phase);
    return static_cast<uint8_t>(std::lround(255 * (kFloor + (1 - kFloor) * wave)));
}

// Where a key lies along the direction of travel, 0 at the start edge, 1 at the far one.
double Position(const lumo::CRect& key, const lumo::CRect& span, PreviewShape shape)
{
    const lumo::CPoint c = key.CenterPoint();
    const double x = span.Width() > 0 ? static_cast<double>(c.x - span.left) / span.Width() : 0;
    const double y = span.Height() > 0 ? static_cast<double>(c.y - span.top) / span.Height() : 0;
    switch (shape) {
    case PreviewShape::WaveRight:
        return x;
    case PreviewShape::WaveLeft:
        return 1 - x;
    case PreviewShape::WaveDown:
        return y;
    case PreviewShape::WaveUp:
        return 1 - y;
    default:
        return 0;
    }
}

} // namespace

PreviewShape PreviewShapeOf(int flags, LightDirection shown)
{
    if (flags & (light::kDirectionLeftRight | light::kDirectionUpDown)) {
        switch (shown) {
        case LightDirection::Left:
            return PreviewShape::WaveLeft;
        case LightDirection::Right:
            return PreviewShape::WaveRight;
        case LightDirection::Up:
            return PreviewShape::WaveUp;
        case LightDirection::Down:
            return PreviewShape::WaveDown;
        }
    }
    return (flags & light::kSpeed) ? PreviewShape::Breathing : PreviewShape::Steady;
}

std::vector<uint8_t> BuildPreviewFrames(const std::vector<lumo::CRect>& keys, PreviewShape shape)
{
    if (keys.empty() || shape == PreviewShape::Steady)
        return {};
    lumo::CRect span = keys.front();
    for (const lumo::CRect& key : keys)
        span.UnionRect(span, key);
    std::vector<uint8_t> frames;
    frames.reserve(keys.size() * kPreviewFrames);
    for (int f = 0; f < kPreviewFrames; ++f) {
        const double time = static_cast<double>(f) / kPreviewFrames;
        for (const lumo::CRect& key : keys) {
            // A wave travels away from the start edge: a key further along lights later.
            const double phase = shape == PreviewShape::Breathing ? time : time - kBands * Position(key, span, shape);
            frames.push_back(Level(phase));
        }
    }
    return frames;
}

} // namespace clavora
