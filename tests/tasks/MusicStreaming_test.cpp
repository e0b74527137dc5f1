// The music visualizer's canvas through the worker's idle cycle to a wired report-protocol
// keyboard: the keys' cells sampled, the frame streamed, and nothing while the effect is off.

#include "TaskRig.h"

#include "description/KeyboardModel.h"
#include "device/protocol/ProtocolTypes.h"
#include "lighting/music/StreamingStep.h"
#include "lighting/music/Visualizer.h"

#include <gtest/gtest.h>

namespace clavora {
namespace {

using test::TaskRig;

class MusicStreaming : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keys 4 and 5 side by side in one row, the rest of the grid empty.
        model.rowCount = 1;
        model.columnCount = 2;
        model.keyGrid[0] = 4;
        model.keyGrid[1] = 5;
        step.SetLayout(model);
        rig.worker.SetStreamingSource(&step);
        rig.Connect({ test::kWired });
        rig.UseModel(test::kReportType);
        rig.host.SetPage(true, DeviceWorker::kLightPage);
    }
    void TearDown() override { rig.worker.SetStreamingSource(nullptr); }

    void Draw(int foreground, int background)
    {
        music::VisualizerParams params;
        params.foreground = foreground;
        params.background = background;
        visualizer.SetParams(params);
        visualizer.ComputeFrame();
    }

    KeyboardModel model;
    music::Visualizer visualizer;
    music::StreamingStep step { visualizer, nullptr };
    TaskRig rig;
};

TEST_F(MusicStreaming, SilentCanvasStreamsTheBackground)
{
    step.SetActive(true);
    Draw(1, 2); // white bars over red; silence shows only red, at 255 × 255 / 256
    rig.worker.RunCycle();
    StreamState stream = rig.emulator->State().streaming;
    ASSERT_EQ(stream.frames, 1);
    EXPECT_EQ(test::AsVector(std::span(stream.table).first(6)), test::Hex("fe 00 00 fe 00 00"));

    Draw(1, 7); // blue
    rig.worker.RunCycle();
    stream = rig.emulator->State().streaming;
    EXPECT_EQ(stream.frames, 2);
    EXPECT_EQ(test::AsVector(std::span(stream.table).first(6)), test::Hex("00 00 fe 00 00 fe"));
}

TEST_F(MusicStreaming, BlackCanvasOrAnInactiveEffectSendsNothing)
{
    step.SetActive(true);
    Draw(1, 0);
    rig.worker.RunCycle();
    EXPECT_EQ(rig.emulator->State().streaming.frames, 0);
    step.SetActive(false);
    Draw(1, 2);
    rig.worker.RunCycle();
    EXPECT_EQ(rig.emulator->State().streaming.frames, 0);
}

} // namespace
} // namespace clavora
