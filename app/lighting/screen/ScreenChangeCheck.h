#pragma once

// ScreenChangeCheck - tells cheaply whether the screen changed since it was last reduced.
// Each pass reads one row in eight (a different eighth each pass, in turn) and compares it with
// the same rows eight passes before, so a still screen costs an eighth of a reduction per
// pass, and a change anywhere is seen within eight passes.
//
// Threads: one owner.

#include "platform/ScreenCapture.h"

#include <array>
#include <cstdint>

namespace clavora::screen {

class ScreenChangeCheck {
public:
    static constexpr int kPhases = 8;

    // True when this pass's rows differ from the last time they were read, when they were
    // never read, or when the screen's size changed.
    bool Changed(const ScreenPixels& screen);

private:
    std::array<uint64_t, kPhases> m_signatures {};
    std::array<bool, kPhases> m_known {};
    int m_phase = 0;
    int m_width = 0;
    int m_height = 0;
};

} // namespace clavora::screen
