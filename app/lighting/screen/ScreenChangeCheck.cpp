/*
 * Each call hashes every eighth row, starting at a phase that advances by one per call, and
 * compares the result with the hash stored for that phase eight calls earlier; a phase never
 * hashed, or any phase after the screen's size changes, reports a change.
 */
#include "lighting/screen/ScreenChangeCheck.h"

namespace clavora::screen {

bool ScreenChangeCheck::Changed(const ScreenPixels& screen)
{
    // A new size forgets every phase, so each of the next eight calls reports a change.
    if (screen.width != m_width || screen.height != m_height) {
        m_known.fill(false);
        m_width = screen.width;
        m_height = screen.height;
    }
    const int phase = m_phase;
    m_phase = (m_phase + 1) % kPhases;
    // A running sum and a sum of sums: any one changed pixel changes the pair.
    uint64_t sum = 0, sumOfSums = 0;
    for (int row = phase; row < screen.height; row += kPhases) {
        const uint32_t* line = screen.pixels + static_cast<size_t>(row) * screen.stride;
        for (int x = 0; x < screen.width; ++x) {
            sum += line[x];
            sumOfSums += sum;
        }
    }
    const uint64_t signature = sum ^ (sumOfSums << 1 | sumOfSums >> 63);
    // An unknown phase counts as changed whatever its hash is.
    const bool changed = !m_known[phase] || m_signatures[phase] != signature;
    m_signatures[phase] = signature;
    m_known[phase] = true;
    return changed;
}

} // namespace clavora::screen
