#pragma once

// PortalScreenCapture - the screen of a Wayland session: a screen cast the desktop portal
// starts (asking the user, unless an earlier grant is restored) and its PipeWire stream. It
// stops for good when the desktop closes the session or the stream goes away, as when the
// user ends the sharing from the desktop.
//
// Threads: the thread that opened it.

#include "platform/PipeWireScreenCapture.h"
#include "platform/PortalScreenCast.h"
#include "platform/ScreenCapture.h"

#include <functional>
#include <memory>
#include <string>

namespace clavora {

class PortalScreenCapture final : public ScreenCapture {
public:
    // Where the grant's restore token is kept between runs.
    struct TokenStore {
        std::function<std::string()> load;
        std::function<void(const std::string&)> save;
    };

    // busAddress empty: the user's session bus.
    static CaptureOpening Open(const std::string& busAddress, const TokenStore& tokens, const GiveUp& giveUp);

    bool Grab(ScreenPixels& out) override;
    bool IsStopped() const override { return m_stopped; }

private:
    PortalScreenCapture(std::unique_ptr<PortalScreenCast> cast, std::unique_ptr<PipeWireScreenCapture> stream);

    // The stream goes before the session that carries it.
    std::unique_ptr<PortalScreenCast> m_cast;
    std::unique_ptr<PipeWireScreenCapture> m_stream;
    bool m_stopped = false;
};

} // namespace clavora
