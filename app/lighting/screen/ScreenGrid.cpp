/*
 * Keeps the sampled colours in a fixed column-major array of atomic cells, swapping red and blue
 * as they are stored, and returns them one cell at a time within the size set last.
 */
#include "lighting/screen/ScreenGrid.h"

#include <algorithm>

namespace clavora::screen {
namespace {

uint32_t SwapRedBlue(uint32_t rgb)
{
    // Turns 0x00RRGGBB into 0x00BBGGRR: 0x00112233 becomes 0x00332211.
    return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

size_t Cell(int column, int row)
{
    // Column-major: column 2, row 3 is slot 2 × kGridRows + 3.
    return static_cast<size_t>(column) * kGridRows + static_cast<size_t>(row);
}

} // namespace

void ScreenGrid::SetSize(int columns, int rows)
{
    const bool empty = columns <= 0 || rows <= 0;
    m_columns.store(empty ? 0 : std::min(columns, kGridColumns));
    m_rows.store(empty ? 0 : std::min(rows, kGridRows));
}

void ScreenGrid::Fill(const uint32_t* sample)
{
    const int columns = m_columns.load();
    const int rows = m_rows.load();
    // Carried across cells, so a cell outside the 18 × 6 sample repeats the cell read before it;
    // the first cell is always inside the sample.
    uint32_t last = 0;
    for (int x = 0; x < columns; ++x) {
        for (int y = 0; y < rows; ++y) {
            if (x < kSampleColumns && y < kSampleRows)
                last = SwapRedBlue(sample[y * kSampleColumns + x]);
            m_cells[Cell(x, y)].store(last, std::memory_order_relaxed);
        }
    }
}

uint32_t ScreenGrid::Colour(int column, int row) const
{
    // Checked against the size set last, so cells left from a larger earlier size read as black.
    if (column < 0 || column >= m_columns.load() || row < 0 || row >= m_rows.load())
        return 0;
    return m_cells[Cell(column, row)].load(std::memory_order_relaxed);
}

} // namespace clavora::screen
