/*
 * Turns sound into a picture: PushPacket averages incoming samples into a 512-value ring, Analyse
 * windows and transforms the ring with one FFTW plan and raises 64 groups of four bars, SmoothBars
 * spreads them, and Paint draws both images and composes them by bar height. ComputeFrame runs
 * these in that order once per frame with one copy of the parameters, so a parameter change lands
 * between frames. The plan and its buffers live as long as the object.
 */
#include "lighting/music/Visualizer.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace clavora::music {
namespace {

constexpr int kWindowSize = 256;
constexpr int kAnalysedBins = 64;
// 256 / 64: each analysed bin sets four neighbouring bars.
constexpr int kBarsPerBin = kBars / kAnalysedBins;
constexpr int kSamplesPerValue = 4;

// FFTW's planner is not thread-safe; plans are made under this lock.
std::mutex& PlannerLock()
{
    static std::mutex lock;
    return lock;
}

// Window shapes by windowType: 1 Hann, 2 Hamming, 3 Blackman; any other type applies none.
float Window(int type, int i)
{
    const double x = 2.0 * std::numbers::pi * i / kWindowSize;
    switch (type) {
    case 1: return static_cast<float>((1.0 - std::cos(x)) / 2.0);
    case 2: return static_cast<float>(0.54 - 0.46 * std::cos(x));
    case 3: return static_cast<float>(0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2.0 * x));
    default: return 1.0f;
    }
}

// count must be above 0; zero would divide by zero.
float Mean(const float* first, int count)
{
    float sum = 0.0f;
    for (int i = 0; i < count; ++i)
        sum += first[i];
    return sum / static_cast<float>(count);
}

} // namespace

Visualizer::Visualizer()
{
    // The tilt rises linearly from 0.04 at bar 0 to about 0.54 at bar 255, weighting later FFT
    // values more.
    for (int i = 0; i < kBars; ++i)
        m_tilt[i] = 0.04f + 0.5f * static_cast<float>(i) / kBars;
    m_fftIn = fftwf_alloc_real(kRingSize);
    m_fftOut = fftwf_alloc_real(kRingSize + 2);
    std::lock_guard lock(PlannerLock());
    // FFTW_DESTROY_INPUT lets the transform overwrite m_fftIn, which is why Analyse copies the
    // ring into it every frame; the output holds 257 complex bins, kRingSize + 2 floats.
    m_plan = fftwf_plan_dft_r2c_1d(
        kRingSize, m_fftIn, reinterpret_cast<fftwf_complex*>(m_fftOut), FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
}

Visualizer::~Visualizer()
{
    {
        // The plan is destroyed under the planner lock too, as FFTW's plan destruction is not
        // thread-safe either.
        std::lock_guard lock(PlannerLock());
        if (m_plan)
            fftwf_destroy_plan(static_cast<fftwf_plan>(m_plan));
    }
    fftwf_free(m_fftIn);
    fftwf_free(m_fftOut);
}

VisualizerParams Visualizer::GetParams() const
{
    std::lock_guard lock(m_paramsLock);
    return m_params;
}

void Visualizer::SetParams(const VisualizerParams& params)
{
    std::lock_guard lock(m_paramsLock);
    m_params = params;
}

void Visualizer::SetGain(float gain)
{
    std::lock_guard lock(m_paramsLock);
    m_params.gain = gain;
}

void Visualizer::SetImages(int foreground, int background, int backgroundPercent)
{
    std::lock_guard lock(m_paramsLock);
    m_params.foreground = foreground;
    m_params.background = background;
    m_params.backgroundPercent = backgroundPercent;
}

void Visualizer::PushPacket(std::span<const float> floats, size_t frames)
{
    const float gain = GetParams().gain;
    const size_t used = std::min(frames, floats.size());
    for (size_t start = 0; start < used; start += kSamplesPerValue) {
        // A short tail (or a mono packet's end) averages what the packet holds.
        const int count = static_cast<int>(std::min<size_t>(kSamplesPerValue, floats.size() - start));
        const float value = Mean(floats.data() + start, count) * 2.0f * gain;
        // Each value shifts the ring two places left and fills both freed end slots, so eight used
        // floats become two values and four ring slots.
        std::copy(m_ring.begin() + 2, m_ring.end(), m_ring.begin());
        m_ring[kRingSize - 2] = value;
        m_ring[kRingSize - 1] = value;
    }
}

void Visualizer::ClearSamples() { m_ring.fill(0.0f); }

void Visualizer::ComputeFrame(std::span<const std::span<const float>> packets, size_t channels)
{
    const VisualizerParams params = GetParams();
    // Decay 80 keeps 0.8 of each bar before the new frame's values compete with it in Analyse.
    const float decay = static_cast<float>(params.decayPercent) / 100.0f;
    for (float& bar : m_bars)
        bar *= decay;
    for (const std::span<const float> packet : packets)
        PushPacket(packet, channels ? packet.size() / channels : 0);
    Analyse(params);
    SmoothBars(m_bars, params.smoothingMode, params.smoothingWidth);
    for (int i = 0; i < kBars; ++i)
        m_shown[i] += (m_bars[i] - m_shown[i]) * params.temporalFactor;
    Paint(params);
}

void Visualizer::Analyse(const VisualizerParams& params)
{
    std::copy(m_ring.begin(), m_ring.end(), m_fftIn);
    for (int i = 0; i < kWindowSize; ++i)
        m_fftIn[i] *= Window(params.windowType, i);
    fftwf_execute(static_cast<fftwf_plan>(m_plan));
    // FFTW gives bins 0…256 as (re, im); pack them with DC and Nyquist sharing the first pair.
    float packed[kBars];
    packed[0] = m_fftOut[0];
    // m_fftOut[512] is the real part of bin 256; the line after the copy then sets packed[0] to
    // bin 1's real part, so the DC term is not used.
    packed[1] = m_fftOut[2 * (kRingSize / 2)];
    std::copy(m_fftOut + 2, m_fftOut + kBars, packed + 2);
    packed[0] = packed[2];
    for (int i = 0; i < kBars; ++i)
        packed[i] *= m_tilt[i];
    // Only packed pairs 0–63 are read, and each sets four bars.
    for (int k = 0; k < kAnalysedBins; ++k) {
        const float re = packed[2 * k];
        const float im = packed[2 * k + 1];
        const float m = std::sqrt(re * re + im * im);
        // Magnitude 1 gives 0.5 × log10(1.1) + 0.9 ≈ 0.92; magnitude 0.1 gives about −0.39, which
        // the max below lifts to the decayed bar or 0; the cap is 1.
        const float v = std::min(0.5f * std::log10(1.1f * m) + 0.9f * m, 1.0f);
        // Silence gives -inf here, which leaves the decayed bar as it is.
        const float bar = std::max(std::max(m_bars[kBarsPerBin * k], v), 0.0f);
        std::fill_n(m_bars.begin() + kBarsPerBin * k, kBarsPerBin, bar);
    }
}

void Visualizer::SmoothBars(std::array<float, kBars>& bars, int mode, int width)
{
    const int n = width;
    // A width of 0 or less, or of 128 or more, leaves the bars as they are.
    if (n <= 0 || 2 * n >= kBars)
        return;
    const auto meanOf = [&bars](int first, int last) { return Mean(bars.data() + first, last - first + 1); };
    if (mode == 0) {
        // With width 8 both end groups get their means here; the loop then covers starts 0 to 240,
        // leaving 248–255 as set.
        std::fill_n(bars.begin(), n, meanOf(0, n - 1));
        std::fill_n(bars.end() - n, n, meanOf(kBars - n, kBars - 1));
        for (int start = 0; start < kBars - n; start += n)
            std::fill_n(bars.begin() + start, n, meanOf(start, start + n - 1));
    } else if (mode == 1) {
        for (int i = 0; i < n; ++i) {
            // Edge bars average a window cut at the array end: with width 8, bar 0 takes the mean
            // of bars 0–8 and bar 255 of 247–255, while interior bars average 17 values, already
            // smoothed ones to their left included.
            bars[i] = meanOf(0, i + n);
            bars[kBars - 1 - i] = meanOf(kBars - 1 - i - n, kBars - 1);
        }
        for (int i = n; i <= kBars - 1 - n; ++i)
            bars[i] = meanOf(i - n, i + n);
    }
}

void Visualizer::Compose(const std::array<float, kBars>& heights, std::span<const lumo::COLORREF, kCanvasSize> fore,
    std::span<const lumo::COLORREF, kCanvasSize> back, std::span<lumo::COLORREF, kCanvasSize> out)
{
    for (int row = 0; row < kCanvasHeight; ++row) {
        // Row 0 stands for height 1 and row 63 for 1/64; a bar of 0.5 colours rows 33–63 with the
        // foreground.
        const float height = static_cast<float>(kCanvasHeight - row) / kCanvasHeight;
        for (int column = 0; column < kCanvasWidth; ++column) {
            const int at = column + row * kCanvasWidth;
            out[at] = height < heights[column] ? fore[at] : back[at];
        }
    }
}

void Visualizer::Paint(const VisualizerParams& params)
{
    // The hue is wrapped before drawing, so between frames it can sit up to one step past 360; a
    // negative hue restarts at 360.
    if (m_hue >= 360.0f)
        m_hue = 0.0f;
    else if (m_hue < 0.0f)
        m_hue = 360.0f;
    DrawImage(m_back, params.background, params.backgroundPercent, m_hue);
    // The foreground always draws at full brightness; only the background uses its percentage.
    DrawImage(m_fore, params.foreground, 100, m_hue);
    int drawing = 0;
    {
        std::lock_guard lock(m_canvasLock);
        // Only this thread changes m_finished, so the other canvas can be drawn into without
        // holding the lock during Compose.
        drawing = 1 - m_finished;
    }
    Compose(m_shown, m_fore, m_back, m_canvas[drawing]);
    {
        std::lock_guard lock(m_canvasLock);
        // From here on GetPixel and ReadPixels read the new canvas.
        m_finished = drawing;
    }
    // hueStep 500 turns the hue 5 degrees per frame.
    m_hue += static_cast<float>(params.hueStep) / 100.0f;
}

lumo::COLORREF Visualizer::GetPixel(int column, int row) const
{
    if (column < 0 || column >= kCanvasWidth || row < 0 || row >= kCanvasHeight)
        return 0;
    std::lock_guard lock(m_canvasLock);
    return m_canvas[m_finished][column + row * kCanvasWidth];
}

void Visualizer::ReadPixels(std::span<const int> at, std::span<lumo::COLORREF> out) const
{
    std::lock_guard lock(m_canvasLock);
    // The lock is held for the whole loop, so every pixel comes from one canvas; indices outside
    // 0–16383 read 0 and the shorter span sets the count.
    const auto& canvas = m_canvas[m_finished];
    for (size_t i = 0; i < at.size() && i < out.size(); ++i)
        out[i] = at[i] >= 0 && at[i] < kCanvasSize ? canvas[at[i]] : 0;
}

} // namespace clavora::music
