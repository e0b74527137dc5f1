#pragma once

// Visualizer - the music visualizer's analysis: a ring of the last 512 samples, a windowed
// 512-point FFT (planned once), 256 bars with decay and smoothing, and a 256 × 64 canvas of
// foreground colours where a column's bar reaches and background colours elsewhere.
//
// Threads: samples are pushed and frames computed on the visualizer's own thread; the window
// thread sets parameters (kept under a lock, read once per frame); the device worker reads the
// finished canvas. Two canvases alternate: a frame is drawn into the hidden one and then
// published under the canvas lock, so a reader never sees a half-drawn frame.

#include "lighting/music/MusicImage.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <span>

namespace clavora::music {

inline constexpr int kBars = 256;
inline constexpr int kRingSize = 512;

struct VisualizerParams {
    float gain = 270.0f;
    int decayPercent = 80;
    int windowType = 1;
    int smoothingMode = 1;
    int smoothingWidth = 8;
    float temporalFactor = 1.0f;
    int foreground = 15;
    int background = 0;
    int backgroundPercent = 100;
    // Hundredths of a degree the hue turns every frame.
    int hueStep = 500;
};

class Visualizer {
public:
    Visualizer();
    ~Visualizer();
    Visualizer(const Visualizer&) = delete;
    Visualizer& operator=(const Visualizer&) = delete;

    // --- Parameters (any thread) ----------------------------------------------------------------
    VisualizerParams GetParams() const;
    void SetParams(const VisualizerParams& params);
    void SetGain(float gain);
    void SetImages(int foreground, int background, int backgroundPercent);

    // --- Analysis (the visualizer thread) ---------------------------------------------------------
    // One packet of `frames` frames of interleaved 32-bit float samples, `floats` values in all
    // (frames × channels). Only the first `frames` values count, four at a time.
    void PushPacket(std::span<const float> floats, size_t frames);
    // Forgets the sample ring, as silence would fill it.
    void ClearSamples();
    // Decay, FFT, bars, smoothing and a new canvas. `packets` are the packets captured since
    // the last frame, pushed between the decay and the FFT.
    void ComputeFrame(std::span<const std::span<const float>> packets = {}, size_t channels = 2);

    const std::array<float, kBars>& GetBars() const { return m_bars; }
    const std::array<float, kBars>& GetShownBars() const { return m_shown; }
    float GetHue() const { return m_hue; }
    void SetHue(float hue) { m_hue = hue; }

    // --- Canvas (any thread) ----------------------------------------------------------------------
    // The finished canvas's colour at (column, row); 0 outside it.
    lumo::COLORREF GetPixel(int column, int row) const;
    // Reads several pixels of one finished canvas: `at[i]` (column + row × 256) into `out[i]`.
    void ReadPixels(std::span<const int> at, std::span<lumo::COLORREF> out) const;

    // Spatial smoothing of the bars, in place and from left to right: mode 0 evens out groups
    // of `width` bars, mode 1 takes a running mean over `width` bars either side; others none.
    static void SmoothBars(std::array<float, kBars>& bars, int mode, int width);
    // A canvas of `fore` where a column's height reaches a row, `back` elsewhere.
    static void Compose(const std::array<float, kBars>& heights, std::span<const lumo::COLORREF, kCanvasSize> fore,
        std::span<const lumo::COLORREF, kCanvasSize> back, std::span<lumo::COLORREF, kCanvasSize> out);

private:
    void Analyse(const VisualizerParams& params);
    void Paint(const VisualizerParams& params);

    mutable std::mutex m_paramsLock;
    VisualizerParams m_params; // guarded by m_paramsLock

    // The visualizer thread's own state.
    std::array<float, kRingSize> m_ring {};
    std::array<float, kBars> m_bars {};
    std::array<float, kBars> m_shown {};
    std::array<float, kBars> m_tilt {};
    float m_hue = 0.0f;
    float* m_fftIn = nullptr;
    float* m_fftOut = nullptr; // complex pairs
    void* m_plan = nullptr;
    std::array<lumo::COLORREF, kCanvasSize> m_fore {};
    std::array<lumo::COLORREF, kCanvasSize> m_back {};

    mutable std::mutex m_canvasLock;
    std::array<std::array<lumo::COLORREF, kCanvasSize>, 2> m_canvas {};
    int m_finished = 0; // guarded by m_canvasLock; the other canvas is the visualizer thread's
};

} // namespace clavora::music
