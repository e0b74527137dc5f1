/*
 * Tests the animated lighting preview. PreviewShapeOf picks a preview shape from a mode's flag
 * bits and the direction currently shown. BuildPreviewFrames turns key rectangles and a shape into
 * one flat brightness buffer of kPreviewFrames frames, one byte per key, laid out frame by frame.
 * The tests check that waves peak later further along their direction, that breathing lights all
 * keys alike and never goes dark, and that steady shapes or an empty key list give no frames.
 */
#include "lighting/LightFlags.h"
#include "lighting/LightPreview.h"

#include <gtest/gtest.h>

namespace clavora {
namespace {

using lumo::CRect;

// Three keys in a row, one below the first, and a close neighbour right of the first.
const std::vector<CRect> kKeys { CRect(0, 0, 40, 40), CRect(200, 0, 240, 40), CRect(400, 0, 440, 40),
    CRect(0, 200, 40, 240), CRect(60, 0, 100, 40) };

// The first frame (from 0) in which key `key` is at its brightest.
int PeakFrame(const std::vector<uint8_t>& frames, size_t key)
{
    // Only a strictly brighter frame replaces the best one, so on a tie the earliest frame wins.
    int best = 0;
    for (int f = 0; f < kPreviewFrames; ++f) {
        // Frames are stored frame-major, so with 5 keys, frame 2 of key 4 sits at 2 × 5 + 4 = 14.
        if (frames[f * kKeys.size() + key] > frames[best * kKeys.size() + key])
            best = f;
    }
    return best;
}

TEST(LightPreview, ShapeFollowsTheModesParameters)
{
    using namespace light;
    // A direction flag gives a wave toward the shown direction, even with brightness and speed
    // set. Speed with presets gives breathing, and brightness with the colour editor gives a
    // steady light.
    struct Case {
        int flags;
        LightDirection shown;
        PreviewShape shape;
    } cases[] = {
        { kBrightness | kSpeed | kDirectionLeftRight, LightDirection::Left, PreviewShape::WaveLeft },
        { kSpeed | kDirectionLeftRight, LightDirection::Right, PreviewShape::WaveRight },
        { kSpeed | kDirectionUpDown, LightDirection::Up, PreviewShape::WaveUp },
        { kDirectionUpDown, LightDirection::Down, PreviewShape::WaveDown },
        { kBrightness | kSpeed | kPresets3, LightDirection::Left, PreviewShape::Breathing },
        { kBrightness | kColourEditor, LightDirection::Left, PreviewShape::Steady },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewShapeOf(c.flags, c.shown), c.shape) << std::hex << c.flags;
}

TEST(LightPreview, AWaveReachesKeysFurtherAlongLater)
{
    const auto right = BuildPreviewFrames(kKeys, PreviewShape::WaveRight);
    // One byte per key per frame.
    ASSERT_EQ(right.size(), kKeys.size() * kPreviewFrames);
    // The frames loop: lateness is measured round the circle, between close keys.
    auto later = [](int a, int b) { return (b - a + kPreviewFrames) % kPreviewFrames; };
    // Key 4 lies right of key 0 (x 60 against 0), so its peak must come later, but less than half
    // a loop later. With a 32-frame loop, peaks at 30 and 2 count as 4 frames later.
    EXPECT_GT(later(PeakFrame(right, 0), PeakFrame(right, 4)), 0);
    EXPECT_LT(later(PeakFrame(right, 0), PeakFrame(right, 4)), kPreviewFrames / 2);
    const auto left = BuildPreviewFrames(kKeys, PreviewShape::WaveLeft);
    // The left wave mirrors this: key 0 peaks after key 4.
    EXPECT_GT(later(PeakFrame(left, 4), PeakFrame(left, 0)), 0);
    EXPECT_LT(later(PeakFrame(left, 4), PeakFrame(left, 0)), kPreviewFrames / 2);
    // Up and down: keys in one row light together, the lower one at another time.
    const auto down = BuildPreviewFrames(kKeys, PreviewShape::WaveDown);
    // Keys 0 and 2 share the top row (y 0 to 40), while key 3 sits lower at y 200.
    EXPECT_EQ(PeakFrame(down, 0), PeakFrame(down, 2));
    EXPECT_NE(PeakFrame(down, 0), PeakFrame(down, 3));
}

TEST(LightPreview, BreathingLightsEveryKeyAlikeAndNeverDark)
{
    const auto frames = BuildPreviewFrames(kKeys, PreviewShape::Breathing);
    ASSERT_EQ(frames.size(), kKeys.size() * kPreviewFrames);
    uint8_t lowest = 255;
    uint8_t highest = 0;
    for (int f = 0; f < kPreviewFrames; ++f) {
        for (size_t k = 1; k < kKeys.size(); ++k)
            EXPECT_EQ(frames[f * kKeys.size() + k], frames[f * kKeys.size()]);
        lowest = std::min(lowest, frames[f * kKeys.size()]);
        highest = std::max(highest, frames[f * kKeys.size()]);
    }
    // The dimmest frame stays above zero and the brightest reaches full 255.
    EXPECT_GT(lowest, 0);
    EXPECT_EQ(highest, 255);
}

TEST(LightPreview, NoFramesForSteadyModesOrNoKeys)
{
    EXPECT_TRUE(BuildPreviewFrames(kKeys, PreviewShape::Steady).empty());
    // An empty key list gives no frames even for a wave.
    EXPECT_TRUE(BuildPreviewFrames({}, PreviewShape::WaveLeft).empty());
}

} // namespace
} // namespace clavora
