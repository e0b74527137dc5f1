#pragma once

// MusicEffect - the light page's live modes at run time: the visualizer with its frame thread
// and the screen light, both streamed by the worker's streaming step (keyboards that take live
// colour frames), and the level loop (keyboards that light the music effect themselves).
// Nothing records, samples or computes while nobody looks: each part runs only while the
// window is visible, the light page shows its mode and a keyboard of its family is there.
//
// Threads: made, updated and destroyed on the window thread; its parts run their own threads
// and stop in the destructor.

#include "lighting/music/LevelLoop.h"
#include "lighting/music/StreamingStep.h"
#include "lighting/music/Visualizer.h"
#include "lighting/music/VisualizerThread.h"
#include "lighting/screen/ScreenLight.h"

#include <functional>
#include <memory>

namespace clavora::music {

// What decides whether the parts run.
struct MusicView {
    bool windowVisible = false;
    bool lightPageShown = false;
    bool musicModeShown = false;
    bool keyboardPresent = false;
    int deviceType = 0;
    bool screenModeShown = false;
};

class MusicEffect {
public:
    MusicEffect(std::function<int()> levelPeriodMs, LevelLoop::OnLevel onLevel, std::function<void()> onPicture,
        screen::ScreenLight::OpenCapture openScreen = OpenScreenCapture);
    ~MusicEffect();

    // The visualizer computes frames (a keyboard below device type 200).
    static bool VisualizerWanted(const MusicView& view);
    // Levels are sent (a keyboard of device type 200-299).
    static bool LevelWanted(const MusicView& view);
    // The screen light samples the screen (a keyboard below device type 200).
    static bool ScreenWanted(const MusicView& view);

    void Update(const MusicView& view);
    // The layout's key grid: the cells the step samples and the screen light's grid.
    void SetLayout(const KeyboardModel& model);

    Visualizer& GetVisualizer() { return m_visualizer; }
    StreamingStep& GetStreamingStep() { return m_step; }
    screen::ScreenLight& GetScreenLight() { return m_screen; }

private:
    Visualizer m_visualizer;
    StreamingStep m_step;
    screen::ScreenLight m_screen;
    // Made after the visualizer and step they use, stopped before them.
    std::unique_ptr<VisualizerThread> m_frames;
    std::unique_ptr<LevelLoop> m_levels;
};

} // namespace clavora::music
