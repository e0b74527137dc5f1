#pragma once

// StreamingStep - the music visualizer and the screen light as the device worker sees them:
// once per idle cycle it takes a colour for every key cell of the layout's grid (from the
// visualizer's finished canvas, or from the screen light's grid while that is the source),
// keeps the colours for the keyboard picture and hands them to the worker, which streams them
// to a wired report-protocol keyboard. The canvas place of each cell is worked out once, when
// the layout is set.
//
// Threads: SetLayout, SetScreenSource and TakePicture on the window thread; IsEffectActive and
// PaintFrame on the worker. `onPicture` is called on the worker when a new picture waits and none was waiting
// before, so the window thread is woken at most once per picture it takes.

#include "device/DeviceTaskHooks.h"
#include "lighting/music/Visualizer.h"
#include "lighting/screen/ScreenGrid.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace clavora {
struct KeyboardModel;
}

namespace clavora::music {

class StreamingStep final : public IStreamingSource {
public:
    StreamingStep(const Visualizer& visualizer, std::function<void()> onPicture);

    // The canvas column of grid column `column`, and the canvas row of grid row `row`.
    static int CanvasColumn(int column, int columnCount);
    static int CanvasRow(int row, int rowCount);

    void SetLayout(const KeyboardModel& model);
    void SetActive(bool active) { m_active.store(active); }
    // The screen light's grid gives the colours; null: the visualizer's canvas does.
    void SetScreenSource(const screen::ScreenGrid* grid) { m_screen.store(grid); }

    bool IsEffectActive() override { return m_active.load(); }
    std::vector<protocol::KeyColour> PaintFrame() override;

    // The colours of the newest frame for the picture; empty when none waits.
    std::vector<protocol::KeyColour> TakePicture();

private:
    const Visualizer& m_visualizer;
    const std::function<void()> m_onPicture;
    std::atomic<bool> m_active { false };
    std::atomic<const screen::ScreenGrid*> m_screen { nullptr };

    std::mutex m_lock;
    std::vector<int> m_keys;         // guarded by m_lock: a key code per sampled cell
    std::vector<int> m_places;       // guarded by m_lock: its canvas index
    std::vector<int> m_columns;      // guarded by m_lock: its grid column
    std::vector<int> m_rows;         // guarded by m_lock: its grid row
    std::vector<lumo::COLORREF> m_colours; // worker only
    std::vector<protocol::KeyColour> m_picture; // guarded by m_lock
};

} // namespace clavora::music
