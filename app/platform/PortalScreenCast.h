#pragma once

// PortalScreenCast - a screen-cast session of the desktop portal
// (org.freedesktop.portal.ScreenCast on the session bus): CreateSession, SelectSources (one
// monitor, the pointer hidden when the portal can, the grant kept until the user revokes it),
// Start, which asks the user unless an earlier grant's restore token is given back, then the
// PipeWire remote where the monitor's stream is. The session ends with the object, or earlier
// when the desktop closes it.
//
// Threads: made and used on one thread; Start blocks it while the user decides.

#include "platform/BusLoop.h"
#include "platform/PortalRequest.h"
#include "platform/ScreenCapture.h"
#include "platform/UniqueFd.h"

#include <cstdint>
#include <string>

namespace clavora {

class PortalScreenCast {
public:
    static constexpr const char* kInterface = "org.freedesktop.portal.ScreenCast";
    // The version from which a grant can be kept and restored.
    static constexpr uint32_t kPersistVersion = 4;

    enum class Outcome {
        NoPortal, // no portal, or one without screen casts: nothing was asked
        Started, // Stream() and RestoreToken() hold the result
        Refused, // the user said no
        Failed, // the portal failed, or the caller gave up
    };

    struct Stream {
        uint32_t node = 0; // the PipeWire node of the monitor's stream
        int width = 0; // 0 when the portal did not say
        int height = 0;
    };

    // busAddress empty: the user's session bus. Tests pass the address of a private bus.
    explicit PortalScreenCast(std::string busAddress = {});
    ~PortalScreenCast();
    PortalScreenCast(const PortalScreenCast&) = delete;
    PortalScreenCast& operator=(const PortalScreenCast&) = delete;

    // `parentWindow` is the portal's window identifier ("x11:<hex id>"), or empty;
    // `restoreToken` the token of an earlier grant, or empty.
    Outcome Start(const std::string& parentWindow, const std::string& restoreToken, const GiveUp& giveUp);
    const Stream& GetStream() const { return m_stream; }
    // The token that restores this grant next time; empty when the portal gave none (before
    // version 4 it cannot keep a grant).
    const std::string& RestoreToken() const { return m_restoreToken; }
    // A connection to the PipeWire remote of the session's stream; invalid on failure.
    UniqueFd OpenPipeWireRemote();
    // Takes in what the portal sent since: false once it closed the session.
    bool IsOpen();

private:
    static int OnClosed(sd_bus_message* signal, void* userdata, sd_bus_error*);
    bool CreateSession(const GiveUp& giveUp, Outcome& outcome);
    bool SelectSources(const std::string& restoreToken, const GiveUp& giveUp, Outcome& outcome);
    bool StartCast(const std::string& parentWindow, const GiveUp& giveUp, Outcome& outcome);
    uint32_t CursorModes();

    const std::string m_busAddress;
    BusPtr m_bus;
    uint32_t m_version = 0;
    std::string m_session;
    portal::SlotPtr m_closedMatch;
    bool m_closed = false;
    Stream m_stream;
    std::string m_restoreToken;
};

} // namespace clavora
