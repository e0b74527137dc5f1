#pragma once

// PipeWireScreenCapture - the frames of a PipeWire video stream (the desktop portal's screen
// cast) as screen pictures. PipeWire runs the stream on a thread loop of its own; each time a
// Grab asked for a newer picture, the next frame is converted to 0x00RRGGBB into a spare
// buffer, and Grab swaps the newest complete one in under a short lock. So a Grab never waits
// for PipeWire, and a screen that changes sixty times a second costs a conversion only as
// often as the screen light samples.
//
// Threads: Open, Grab and the destructor on the thread that opened it; the callbacks on
// PipeWire's loop thread.

#include "platform/ScreenCapture.h"
#include "platform/UniqueFd.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace clavora {

class PipeWireScreenCapture final : public ScreenCapture {
public:
    // How long Open waits for the first frame.
    static constexpr int kFirstFrameTimeoutMs = 5000;
    // The name of our node in the PipeWire graph.
    static constexpr const char* kNodeName = "clavora-screen-light";

    // Connects to the PipeWire remote `remote` (taken over) and reads the stream of node
    // `node`. Null when the connection fails, the format cannot be agreed on, or no frame
    // comes before the timeout or before `giveUp` says so.
    static std::unique_ptr<PipeWireScreenCapture> Open(UniqueFd remote, uint32_t node, const GiveUp& giveUp);
    ~PipeWireScreenCapture() override;

    // The newest complete frame; false once the stream has failed or is gone.
    bool Grab(ScreenPixels& out) override;

    struct Stream;

private:
    explicit PipeWireScreenCapture(std::unique_ptr<Stream> stream);
    std::unique_ptr<Stream> m_stream;
};

} // namespace clavora
