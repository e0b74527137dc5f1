/*
 * Tests how StreamingStep turns the visualizer canvas into per-key colours for a keyboard layout.
 * It also checks how MusicEffect decides from a MusicView whether the visualizer or the level loop
 * should run, and which sample LevelLoop takes from an audio packet. PaintFrame samples the canvas
 * at each occupied key cell in row-major order. It wakes the window once per picture until
 * TakePicture collects it.
 */
#include "description/KeyboardModel.h"
#include "lighting/music/MusicEffect.h"
#include "lighting/music/StreamingStep.h"

#include <gtest/gtest.h>

namespace clavora::music {
namespace {

TEST(StreamingStep, CellsMapToTheCanvasByWholeBands)
{
    // x = column × (255 div columns); y = row × (62 div rows) + 2 + (62 div rows) / 2, truncated.
    const struct { int column, columns, x; } columns[] { { 0, 21, 0 }, { 20, 21, 240 }, { 5, 18, 70 }, { 31, 32, 217 } };
    // For 21 columns, 255 div 21 = 12, so column 20 maps to 240. For 32 columns, 7 × 31 = 217.
    for (const auto& c : columns)
        EXPECT_EQ(StreamingStep::CanvasColumn(c.column, c.columns), c.x) << c.column << "/" << c.columns;
    const struct { int row, rows, y; } rows[] { { 0, 6, 7 }, { 5, 6, 57 }, { 0, 7, 6 }, { 6, 7, 54 }, { 3, 8, 26 } };
    // For 6 rows, 62 div 6 = 10, so row 5 maps to 50 + 2 + 5 = 57. For 8 rows the band is 7, so
    // row 3 maps to 21 + 2 + 3 = 26.
    for (const auto& r : rows)
        EXPECT_EQ(StreamingStep::CanvasRow(r.row, r.rows), r.y) << r.row << "/" << r.rows;
}

TEST(StreamingStep, FrameSamplesTheCanvasAtEachKeyAndSkipsEmptyCells)
{
    KeyboardModel model;
    model.rowCount = 2;
    model.columnCount = 3;
    model.keyGrid[0 * kGridColumns + 0] = 0x29;
    model.keyGrid[0 * kGridColumns + 2] = 0x3A;
    model.keyGrid[1 * kGridColumns + 1] = 0x2C;
    Visualizer visualizer;
    VisualizerParams params;
    params.background = 13; // bands, one colour per row
    params.foreground = 0;
    visualizer.SetParams(params);
    // One frame is computed first, so the canvas holds the bands before it is sampled.
    visualizer.ComputeFrame();
    int woken = 0;
    StreamingStep step(visualizer, [&woken] { ++woken; });
    step.SetLayout(model);
    const std::vector<protocol::KeyColour> frame = step.PaintFrame();
    // Only the three occupied cells yield entries; the empty cells are skipped.
    ASSERT_EQ(frame.size(), 3u);
    // Rows 0 and 1 sample canvas rows 17 and 48; columns 0, 1, 2 canvas columns 0, 85, 170.
    EXPECT_EQ(frame[0].key, 0x29);
    // With 2 rows the band is 31, so row 0 maps to 0 + 2 + 15 = 17. With 3 columns the band is 85.
    EXPECT_EQ(frame[0].colour, visualizer.GetPixel(0, 17));
    EXPECT_EQ(frame[1].key, 0x3A);
    EXPECT_EQ(frame[1].colour, visualizer.GetPixel(170, 17));
    EXPECT_EQ(frame[2].key, 0x2C);
    EXPECT_EQ(frame[2].colour, visualizer.GetPixel(85, 48));
    // The bands change by row, so keys on different rows differ.
    EXPECT_NE(frame[0].colour, frame[2].colour);
    // The window is woken once for a picture it has not taken yet.
    step.PaintFrame();
    // Painting again before the picture is taken does not wake the window a second time.
    EXPECT_EQ(woken, 1);
    EXPECT_EQ(step.TakePicture().size(), 3u);
    // Taking the picture empties it, so the next paint wakes the window again.
    EXPECT_TRUE(step.TakePicture().empty());
    step.PaintFrame();
    EXPECT_EQ(woken, 2);
}

TEST(MusicEffect, RunsOnlyWhileSomebodyLooks)
{
    // The last field is deviceType. All flags set with type 100 runs the visualizer but not the
    // level.
    const MusicView all { true, true, true, true, 100 };
    EXPECT_TRUE(MusicEffect::VisualizerWanted(all));
    EXPECT_FALSE(MusicEffect::LevelWanted(all));
    // Any cleared flag stops both. Types 201 and 299 run only the level, and 300 runs neither.
    const struct { MusicView view; bool visualizer, level; } cases[] {
        { { false, true, true, true, 100 }, false, false }, // window hidden
        { { true, false, true, true, 100 }, false, false }, // another page
        { { true, true, false, true, 100 }, false, false }, // another mode
        { { true, true, true, false, 100 }, false, false }, // no keyboard
        { { true, true, true, true, 201 }, false, true },
        { { true, true, true, true, 299 }, false, true },
        { { true, true, true, true, 300 }, false, false },
        { { false, true, true, true, 201 }, false, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MusicEffect::VisualizerWanted(c.view), c.visualizer) << c.view.deviceType;
        EXPECT_EQ(MusicEffect::LevelWanted(c.view), c.level) << c.view.deviceType;
    }
}

TEST(LevelLoop, LevelSampleIsTheTenthFromTheEnd)
{
    std::vector<int16_t> values(40);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<int16_t>(-100 * static_cast<int>(i));
    // values[i] is −100 × i over 40 values, so the tenth from the end is index 30, which holds
    // −3000.
    EXPECT_EQ(LevelLoop::LevelSample(values), -3000);
    const std::vector<int16_t> shortPacket { 7, 8, 9 };
    // A packet shorter than ten values gives its first value.
    EXPECT_EQ(LevelLoop::LevelSample(shortPacket), 7);
    // An empty packet gives no sample.
    EXPECT_EQ(LevelLoop::LevelSample({}), std::nullopt);
}

} // namespace
} // namespace clavora::music
