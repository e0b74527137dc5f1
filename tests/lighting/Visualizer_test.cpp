#include "lighting/music/Visualizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace clavora::music {
namespace {

using lumo::COLORREF;

// A visualizer without smoothing, so the bars are the spectrum itself.
VisualizerParams Plain(float gain)
{
    VisualizerParams params;
    params.gain = gain;
    params.smoothingMode = 2;
    params.foreground = 1;
    params.background = 0;
    return params;
}

// Stereo packet of a sine with `period` samples per cycle, left and right alike.
std::vector<float> Tone(int frames, double period, double amplitude)
{
    std::vector<float> packet;
    for (int i = 0; i < frames; ++i) {
        const float value = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * i / period));
        packet.push_back(value);
        packet.push_back(value);
    }
    return packet;
}

// The bars a packet gives a fresh visualizer, worked out from the definitions in double: ring
// of means, Hann window over its first half, a plain DFT, tilt, the bar formula.
std::vector<double> ExpectedBars(const std::vector<float>& packet, size_t frames, double gain)
{
    std::vector<double> ring(512, 0.0);
    for (size_t i = 0; i < frames; i += 4) {
        const double value = (packet[i] + packet[i + 1] + packet[i + 2] + packet[i + 3]) / 4.0 * 2 * gain;
        ring.erase(ring.begin(), ring.begin() + 2);
        ring.push_back(value);
        ring.push_back(value);
    }
    for (int i = 0; i < 256; ++i)
        ring[i] *= (1 - std::cos(2 * std::numbers::pi * i / 256)) / 2;
    const auto bin = [&](int k) {
        std::complex<double> sum;
        for (int n = 0; n < 512; ++n)
            sum += ring[n] * std::polar(1.0, -2 * std::numbers::pi * k * n / 512);
        return sum;
    };
    const auto tilt = [](int i) { return 0.04 + 0.5 * i / 256; };
    std::vector<double> bars;
    for (int k = 0; k < 64; ++k) {
        // The first pair holds bin 1's real part (in place of DC) and the Nyquist bin.
        const double re = (k == 0 ? bin(1).real() : bin(k).real()) * tilt(2 * k);
        const double im = (k == 0 ? bin(256).real() : bin(k).imag()) * tilt(2 * k + 1);
        const double m = std::hypot(re, im);
        bars.push_back(std::max(0.0, std::min(0.5 * std::log10(1.1 * m) + 0.9 * m, 1.0)));
    }
    return bars;
}

TEST(Visualizer, PureToneGivesTheBarsOfItsSpectrum)
{
    const struct { double period; double amplitude; float gain; } cases[] {
        { 64.0, 0.5, 0.2f }, { 24.0, 0.3, 0.3f }, { 9.0, 0.8, 0.1f } };
    for (const auto& c : cases) {
        Visualizer visualizer;
        visualizer.SetParams(Plain(c.gain));
        const std::vector<float> packet = Tone(1200, c.period, c.amplitude);
        const std::span<const float> packets[] { packet };
        visualizer.ComputeFrame(packets, 2);
        // Only the first `frames` floats of a packet count: 1200 of 2400.
        const std::vector<double> expected = ExpectedBars(packet, 1200, c.gain);
        double peak = 0;
        for (int k = 0; k < 64; ++k) {
            peak = std::max(peak, expected[k]);
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(visualizer.GetBars()[4 * k + j], expected[k], 2e-3) << c.period << " bin " << k;
        }
        EXPECT_GT(peak, 0.2) << "the tone must show";
    }
}

TEST(Visualizer, SilenceDecaysTheBarsByAFifthEachFrame)
{
    Visualizer visualizer;
    visualizer.SetParams(Plain(0.02f));
    const std::vector<float> packet = Tone(1200, 16.0, 0.5);
    const std::span<const float> packets[] { packet };
    visualizer.ComputeFrame(packets, 2);
    visualizer.ClearSamples();
    std::array<float, kBars> before = visualizer.GetBars();
    for (int frame = 0; frame < 5; ++frame) {
        visualizer.ComputeFrame();
        for (int i = 0; i < kBars; ++i)
            ASSERT_FLOAT_EQ(visualizer.GetBars()[i], before[i] * 0.8f) << i;
        before = visualizer.GetBars();
    }
    for (int frame = 0; frame < 200; ++frame)
        visualizer.ComputeFrame();
    // Everything is background (black) again.
    for (int row = 0; row < kCanvasHeight; ++row)
        for (int column = 0; column < kCanvasWidth; column += 15)
            ASSERT_EQ(visualizer.GetPixel(column, row), 0u) << column << "," << row;
}

TEST(Visualizer, ABarOfOneHalfLightsRows33To63)
{
    std::array<float, kBars> heights {};
    heights[10] = 0.5f;
    heights[11] = 1.0f;
    const std::vector<COLORREF> fore(kCanvasSize, 0xF0F0F0), back(kCanvasSize, 0x000001);
    std::vector<COLORREF> out(kCanvasSize);
    Visualizer::Compose(heights, std::span<const COLORREF, kCanvasSize>(fore),
        std::span<const COLORREF, kCanvasSize>(back), std::span<COLORREF, kCanvasSize>(out));
    for (int row = 0; row < kCanvasHeight; ++row) {
        EXPECT_EQ(out[10 + row * kCanvasWidth], row >= 33 ? 0xF0F0F0u : 1u) << row;
        EXPECT_EQ(out[11 + row * kCanvasWidth], row >= 1 ? 0xF0F0F0u : 1u) << row;
        EXPECT_EQ(out[12 + row * kCanvasWidth], 1u);
    }
}

TEST(Visualizer, RunningMeanSmoothingReusesReplacedBars)
{
    std::array<float, kBars> bars {};
    bars[128] = 1.0f;
    Visualizer::SmoothBars(bars, 1, 8);
    EXPECT_FLOAT_EQ(bars[119], 0.0f);
    EXPECT_FLOAT_EQ(bars[120], 1.0f / 17);                  // mean of 112…128
    EXPECT_FLOAT_EQ(bars[121], (1.0f + 1.0f / 17) / 17);    // 113…129 holds the new bar 120
    // The edges average over the bars up to width beyond them.
    std::array<float, kBars> edge {};
    edge[0] = 9.0f;
    Visualizer::SmoothBars(edge, 1, 8);
    EXPECT_FLOAT_EQ(edge[0], 1.0f);                          // 9 over bars 0…8
    EXPECT_FLOAT_EQ(edge[1], 1.0f / 10);                     // bars 0…9, bar 0 now 1
}

TEST(Visualizer, GroupSmoothingEvensOutGroups)
{
    std::array<float, kBars> bars {};
    bars[3] = 8.0f;
    bars[250] = 16.0f;
    bars[17] = 4.0f;
    Visualizer::SmoothBars(bars, 0, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(bars[i], 1.0f);
    for (int i = 16; i < 24; ++i)
        EXPECT_FLOAT_EQ(bars[i], 0.5f);
    for (int i = 248; i < 256; ++i)
        EXPECT_FLOAT_EQ(bars[i], 2.0f);
}

TEST(Visualizer, HueTurnsFiveDegreesAFrameAndWraps)
{
    Visualizer visualizer;
    visualizer.SetHue(350.0f);
    visualizer.ComputeFrame();
    EXPECT_FLOAT_EQ(visualizer.GetHue(), 355.0f);
    visualizer.ComputeFrame();
    visualizer.ComputeFrame(); // 360 wraps to 0 before drawing, then turns on
    EXPECT_FLOAT_EQ(visualizer.GetHue(), 5.0f);
}

// Under the address sanitizer a read past a packet fails here.
TEST(Visualizer, ShortAndMonoPacketsUseOnlyWhatTheyHold)
{
    Visualizer visualizer;
    visualizer.SetParams(Plain(1.0f));
    const std::vector<float> mono { 0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 0.25f };
    visualizer.PushPacket(mono, mono.size());
    const std::vector<float> empty;
    visualizer.PushPacket(empty, 3);
    visualizer.ComputeFrame();
    SUCCEED();
}

} // namespace
} // namespace clavora::music
