#pragma once

// ScreenGrid - the screen light's colours, one per cell of the layout's key grid (column,
// row), taken from the screen reduced to 18 × 6. Cells past that picture (a layout wider than
// 18 columns or taller than 6 rows) repeat the last colour read before them, walking the
// columns left to right and each column top to bottom.
//
// Threads: Fill on the sampling thread while Colour is read on the worker, without a lock:
// every cell is one 32-bit value written and read whole, so a reader may see cells of two
// consecutive samples but never a torn colour. The cells never move, so SetSize may come
// from any thread.

#include "description/KeyboardModel.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace clavora::screen {

inline constexpr int kSampleColumns = 18;
inline constexpr int kSampleRows = 6;

class ScreenGrid {
public:
    // Limited to the key grid's 32 columns and 8 rows; none when either is 0 or less.
    void SetSize(int columns, int rows);
    int Columns() const { return m_columns.load(); }
    int Rows() const { return m_rows.load(); }

    // `sample`: kSampleColumns × kSampleRows pixels, 0x00RRGGBB, row by row.
    void Fill(const uint32_t* sample);
    // 0x00BBGGRR; black outside the grid.
    uint32_t Colour(int column, int row) const;

private:
    std::atomic<int> m_columns { 0 };
    std::atomic<int> m_rows { 0 };
    // Column-major: eight row slots per column.
    std::array<std::atomic<uint32_t>, kGridColumns * kGridRows> m_cells {};
};

} // namespace clavora::screen
