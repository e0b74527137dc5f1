#pragma once

// ScreenCapture - reads what the desktop shows, for the screen light. One implementation per
// way of reading the screen; OpenScreenCapture picks the one the session allows, or none.
//
// Threads: an instance belongs to the thread that opened it.

#include <cstdint>
#include <memory>

namespace clavora {

// Pixels in memory someone else owns: 0x00RRGGBB, `stride` pixels from one row to the next.
struct ScreenPixels {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // The whole screen as it is now; valid until the next Grab. False when it cannot be read.
    virtual bool Grab(ScreenPixels& out) = 0;
};

// The screen of this session: the X server's root window through shared memory. None on a
// Wayland session (an X client there sees only X windows) or without a usable X server on
// this machine.
std::unique_ptr<ScreenCapture> OpenScreenCapture();

} // namespace clavora
