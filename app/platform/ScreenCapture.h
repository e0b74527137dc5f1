#pragma once

// ScreenCapture - reads what the desktop shows, for the screen light. One implementation per
// way of reading the screen; OpenScreenCapture picks the one the session allows, or none.
//
// Threads: an instance belongs to the thread that opened it.

#include <cstdint>
#include <functional>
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
    // After a failed Grab: the user or the desktop stopped sharing the screen. Opening another
    // capture would ask the user again, so that waits until the user shows the screen light anew.
    virtual bool IsStopped() const { return false; }
};

// What opening a capture came to.
struct CaptureOpening {
    std::unique_ptr<ScreenCapture> capture;
    // No capture because the user did not allow sharing the screen.
    bool refused = false;
    // No capture, and opening again could ask the user again (the desktop was asked and
    // failed, or the user refused): that waits until the user shows the screen light anew.
    bool final = false;
};

// Asked now and then while an opening waits for the user: true once the caller no longer wants
// the screen, and the opening gives up.
using GiveUp = std::function<bool()>;

// The screen of this session. On X11 the root window through shared memory; on a Wayland
// session the desktop portal's screen cast, which asks the user once and is remembered in the
// settings (an X client there would see only X windows). None without a usable X server or
// portal.
CaptureOpening OpenScreenCapture(const GiveUp& giveUp);

} // namespace clavora
