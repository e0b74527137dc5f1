/*
 * Maps each key cell of a keyboard grid to a fixed canvas pixel and, on each worker call, turns
 * the current canvas or screen grid into one colour per key. SetLayout works out the cells' canvas
 * places once and swaps them in under m_lock. PaintFrame samples those places and keeps the frame
 * as the waiting picture. TakePicture hands the waiting picture over and empties it, which re-arms
 * the onPicture call.
 */
#include "lighting/music/StreamingStep.h"

#include "description/KeyboardModel.h"

namespace clavora::music {

StreamingStep::StreamingStep(const Visualizer& visualizer, std::function<void()> onPicture)
    : m_visualizer(visualizer), m_onPicture(std::move(onPicture))
{
}

int StreamingStep::CanvasColumn(int column, int columnCount)
{
    // Columns are spread in whole steps of 255 / count: with 20 columns the step is 12 and column
    // 19 lands at 228; no columns gives 0.
    return columnCount > 0 ? column * ((kCanvasWidth - 1) / columnCount) : 0;
}

int StreamingStep::CanvasRow(int row, int rowCount)
{
    // Rows 0 and 1 are left out; each key row is sampled half a band down.
    if (rowCount <= 0)
        return 2;
    const int band = (kCanvasHeight - 2) / rowCount;
    // With 6 rows the band is 62 / 6 = 10, so row 0 is sampled at canvas row 7 and row 5 at row
    // 57.
    return static_cast<int>(row * band + 2 + band * 0.5);
}

void StreamingStep::SetLayout(const KeyboardModel& model)
{
    std::vector<int> keys, places, columns, rows;
    for (int row = 0; row < model.rowCount; ++row) {
        for (int column = 0; column < model.columnCount; ++column) {
            const uint8_t code = model.GridAt(row, column);
            if (code == kNoKeyInCell)
                continue;
            const int x = CanvasColumn(column, model.columnCount);
            const int y = CanvasRow(row, model.rowCount);
            // Cells whose place falls outside the canvas are dropped, so the four lists stay
            // parallel.
            if (x >= kCanvasWidth || y >= kCanvasHeight)
                continue;
            keys.push_back(code);
            places.push_back(x + y * kCanvasWidth);
            columns.push_back(column);
            rows.push_back(row);
        }
    }
    // The lists are built unlocked and swapped in together, so PaintFrame sees either the whole
    // old layout or the whole new one.
    std::lock_guard lock(m_lock);
    m_keys = std::move(keys);
    m_places = std::move(places);
    m_columns = std::move(columns);
    m_rows = std::move(rows);
}

std::vector<protocol::KeyColour> StreamingStep::PaintFrame()
{
    std::vector<protocol::KeyColour> frame;
    bool wasWaiting = false;
    {
        std::lock_guard lock(m_lock);
        m_colours.resize(m_places.size());
        if (const screen::ScreenGrid* grid = m_screen.load()) {
            for (size_t i = 0; i < m_colours.size(); ++i)
                m_colours[i] = grid->Colour(m_columns[i], m_rows[i]);
        } else {
            m_visualizer.ReadPixels(m_places, m_colours);
        }
        frame.reserve(m_keys.size());
        for (size_t i = 0; i < m_keys.size(); ++i)
            frame.push_back({ m_keys[i], m_colours[i] });
        // A picture still waiting means the window thread was woken and has not taken it yet; the
        // newer frame replaces it without a second wake-up.
        wasWaiting = !m_picture.empty();
        m_picture = frame;
    }
    if (!wasWaiting && !frame.empty() && m_onPicture)
        m_onPicture();
    return frame;
}

std::vector<protocol::KeyColour> StreamingStep::TakePicture()
{
    std::lock_guard lock(m_lock);
    return std::exchange(m_picture, {});
}

} // namespace clavora::music
