// Cost of one music visualizer frame: the decay, three packets of 10 ms of stereo sound into
// the sample ring, the FFT, the bars, smoothing and the 256 × 64 canvas (goal: 50 µs or less).

#include "lighting/music/Visualizer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace clavora::music;

void BM_VisualizerFrame(benchmark::State& state)
{
    Visualizer visualizer;
    VisualizerParams params;
    params.foreground = static_cast<int>(state.range(0));
    params.background = 9;
    params.backgroundPercent = 40;
    visualizer.SetParams(params);
    std::vector<float> packet;
    for (int i = 0; i < 480; ++i) {
        const float value = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * i / 48000));
        packet.push_back(value);
        packet.push_back(value);
    }
    const std::span<const float> packets[] { packet, packet, packet };
    for (auto _ : state) {
        visualizer.ComputeFrame(packets, 2);
        benchmark::DoNotOptimize(visualizer.GetPixel(10, 40));
    }
}
// A rainbow (the default), a colour wheel (the costliest: atan2 per pixel) and bands.
BENCHMARK(BM_VisualizerFrame)->Arg(15)->Arg(17)->Arg(13)->Unit(benchmark::kMicrosecond);

} // namespace
