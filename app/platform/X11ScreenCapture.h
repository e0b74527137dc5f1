#pragma once

// X11ScreenCapture - the X server's root window read through the MIT-SHM extension into one
// shared-memory image that every grab reuses (made again only when the screen size changes).
// It has a display connection of its own, so it never shares Xlib state with the toolkit.
//
// Threads: the thread that opened it.

#include "platform/ScreenCapture.h"

#include <memory>

namespace clavora {

class X11ScreenCapture final : public ScreenCapture {
public:
    // Null when there is no X server, no MIT-SHM, or a pixel format other than 32 bits.
    static std::unique_ptr<X11ScreenCapture> Open();
    ~X11ScreenCapture() override;

    bool Grab(ScreenPixels& out) override;

private:
    struct Session;
    explicit X11ScreenCapture(std::unique_ptr<Session> session);
    std::unique_ptr<Session> m_session;
};

} // namespace clavora
