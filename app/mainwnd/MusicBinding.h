#pragma once

// MusicBinding - ties the music effect to the main window: starts it with the first
// connection, hands its streaming step to the device worker, sends the levels to the keyboard,
// paints the picture with the streamed colours, and checks a few times a second whether the
// window, the page and the keyboard still call for it.
//
// Threads: the window thread, but for OnLevel (the level loop's thread) and the picture
// notice (the worker; it posts).

#include "lighting/music/MusicEffect.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

namespace clavora {

class DeviceWorker;
class KeyboardDlg;
class MainWindowServices;

class MusicBinding {
public:
    MusicBinding(KeyboardDlg& dlg, MainWindowServices& services);
    ~MusicBinding();

    // Once: the effect's threads, the worker's streaming source and the check timer.
    void Start(DeviceWorker* worker);
    // Before the worker and the window go.
    void Stop();
    bool IsStarted() const { return m_effect != nullptr; }

    // The timer's check.
    void Update();
    // The streamed colours on the light page's picture.
    void PaintPicture();
    // The picture in the level colour while levels go to the keyboard.
    void PaintLevelPicture();
    // The layout changed: the key cells are sampled again.
    void SetLayout();
    music::Visualizer* GetVisualizer() { return m_effect ? &m_effect->GetVisualizer() : nullptr; }

private:
    void OnLevel(std::optional<int> sample);

    KeyboardDlg& m_dlg;
    MainWindowServices& m_services;
    DeviceWorker* m_worker = nullptr;
    std::unique_ptr<music::MusicEffect> m_effect;
    std::chrono::steady_clock::time_point m_nextPicture {};
    bool m_pictureTimer = false;
    // One repaint waits at a time, however fast the levels come.
    std::atomic<bool> m_levelPaintWaits { false };
};

} // namespace clavora
