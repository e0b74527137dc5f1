/*
 * Opens a portal screen cast: CreateSession, SelectSources and Start, each an answered request
 * sent through Ask, then OpenPipeWireRemote for the descriptor of the PipeWire remote. Start runs
 * the three in order and stops at the first that fails, whose outcome it returns; the later steps
 * need the session path from CreateSession. The session's Closed signal sets m_closed through
 * OnClosed, which runs only inside sd_bus_process, so IsOpen pumps the bus before it answers. The
 * destructor sends Close for a session that is still open.
 */
#include "platform/PortalScreenCast.h"

#include <fcntl.h>

#include <string_view>

namespace clavora {

namespace {

constexpr const char* kSessionInterface = "org.freedesktop.portal.Session";
// 1500 ms in µs.
constexpr uint64_t kLookupTimeoutUsec = 1500 * portal::kUsecPerMs;
// Source types, cursor modes and persist modes as the portal numbers them.
constexpr uint32_t kSourceMonitor = 1;
// Cursor modes are bits of a mask, tested with & against AvailableCursorModes.
constexpr uint32_t kCursorHidden = 1;
constexpr uint32_t kPersistUntilRevoked = 2;
// The version from which the pointer can be left out.
constexpr uint32_t kCursorVersion = 2;

using Outcome = PortalScreenCast::Outcome;

BusMessagePtr NewCastCall(sd_bus* bus, const char* member)
{
    return portal::NewCall(bus, portal::kService, portal::kPath, PortalScreenCast::kInterface, member);
}

// Sends the call that `request` names and waits for its answer. True when the portal said yes;
// otherwise `outcome` tells why not.
bool Ask(sd_bus* bus, sd_bus_message* call, portal::PortalRequest& request, const GiveUp& giveUp, Outcome& outcome)
{
    // Failed unless the portal answers with the cancelled code: a missing reply, a handle that
    // cannot be followed, a wait that gives up or loses the bus, and a response of 2 all stay
    // Failed.
    outcome = Outcome::Failed;
    BusMessagePtr reply = portal::Call(bus, call, kLookupTimeoutUsec);
    const char* handle = nullptr;
    if (!reply || sd_bus_message_read(reply.get(), "o", &handle) < 0 || !request.Follow(handle))
        return false;
    if (request.Wait(giveUp) != portal::PortalRequest::Outcome::Answered)
        return false;
    if (request.Response() == portal::kResponseCancelled)
        outcome = Outcome::Refused;
    return request.Response() == portal::kResponseSuccess;
}

// The first stream of the Start answer's "streams" value: a(ua{sv}).
bool ReadFirstStream(sd_bus_message* m, PortalScreenCast::Stream& stream)
{
    // The value nests a variant, an array and a struct (u a{sv}); entering returns 0 on a type
    // mismatch, which counts as not found. Width and height are set only from a "size" entry.
    if (sd_bus_message_enter_container(m, 'v', "a(ua{sv})") <= 0)
        return false;
    bool found = false;
    if (sd_bus_message_enter_container(m, 'a', "(ua{sv})") > 0) {
        if (sd_bus_message_enter_container(m, 'r', "ua{sv}") > 0) {
            found = sd_bus_message_read(m, "u", &stream.node) > 0
                && sd_bus_message_enter_container(m, 'a', "{sv}") > 0;
            while (found && sd_bus_message_enter_container(m, 'e', "sv") > 0) {
                const char* key = nullptr;
                int32_t width = 0, height = 0;
                found = sd_bus_message_read(m, "s", &key) > 0;
                // A "size" that cannot be read as (ii) falls through to the skip.
                if (found && std::string_view(key) == "size"
                    && sd_bus_message_read(m, "v", "(ii)", &width, &height) > 0) {
                    stream.width = width;
                    stream.height = height;
                } else if (found) {
                    found = sd_bus_message_skip(m, "v") >= 0;
                }
                found = found && sd_bus_message_exit_container(m) >= 0;
            }
            // The rest of the streams are skipped with their containers.
            sd_bus_message_exit_container(m);
            // These exits run even when reading failed, and their results are ignored.
            sd_bus_message_exit_container(m);
        }
        sd_bus_message_exit_container(m);
    }
    sd_bus_message_exit_container(m);
    return found;
}

} // namespace

PortalScreenCast::PortalScreenCast(std::string busAddress) : m_busAddress(std::move(busAddress)) { }

// Nothing is sent without a connection, without a session path, or when the session has already
// closed.
PortalScreenCast::~PortalScreenCast()
{
    if (!m_bus || m_session.empty() || m_closed)
        return;
    // The answer is not waited for: the connection's close sends the call on its way.
    BusMessagePtr call = portal::NewCall(m_bus.get(), portal::kService, m_session.c_str(), kSessionInterface, "Close");
    if (call)
        sd_bus_send(m_bus.get(), call.get(), nullptr);
}

Outcome PortalScreenCast::Start(const std::string& parentWindow, const std::string& restoreToken, const GiveUp& giveUp)
{
    // The same checks as the file chooser's: no bus, no portal or version 0 is NoPortal.
    m_bus = ConnectBus(m_busAddress);
    if (!m_bus || !portal::IsThere(m_bus.get(), kLookupTimeoutUsec))
        return Outcome::NoPortal;
    m_version = portal::InterfaceVersion(m_bus.get(), kInterface, kLookupTimeoutUsec);
    if (m_version == 0)
        return Outcome::NoPortal;
    // Each step sets outcome when it fails; && stops at the first failure, so the later steps are
    // not tried.
    Outcome outcome = Outcome::Failed;
    if (CreateSession(giveUp, outcome) && SelectSources(restoreToken, giveUp, outcome)
        && StartCast(parentWindow, giveUp, outcome))
        return Outcome::Started;
    return outcome;
}

bool PortalScreenCast::CreateSession(const GiveUp& giveUp, Outcome& outcome)
{
    // The session's Closed signal is watched before the session exists, so none is missed.
    const std::string sessionToken = portal::NewToken();
    // The predicted path, so the Closed match can be added before CreateSession is sent.
    m_session = portal::HandlePath(m_bus.get(), "session", sessionToken);
    sd_bus_slot* slot = nullptr;
    if (m_session.empty()
        || sd_bus_match_signal(m_bus.get(), &slot, nullptr, m_session.c_str(), kSessionInterface, "Closed", OnClosed, this) < 0)
        return false;
    m_closedMatch.reset(slot);

    portal::PortalRequest request(m_bus.get());
    BusMessagePtr call = NewCastCall(m_bus.get(), "CreateSession");
    // An a{sv} of 2 entries: the request's handle_token and the session's token.
    if (!request.IsWatching() || !call
        || sd_bus_message_append(call.get(), "a{sv}", 2, "handle_token", "s", request.Token().c_str(),
               "session_handle_token", "s", sessionToken.c_str())
            < 0
        || !Ask(m_bus.get(), call.get(), request, giveUp, outcome))
        return false;
    std::string handle;
    // Other keys return false and are skipped.
    request.ReadResults([&handle](std::string_view key, sd_bus_message* m) {
        const char* text = nullptr;
        if (key != "session_handle" || sd_bus_message_read(m, "v", "s", &text) <= 0)
            return false;
        handle = text;
        return true;
    });
    if (handle.empty()) {
        outcome = Outcome::Failed;
        return false;
    }
    // A failure after this point returns with outcome Failed, as Ask left it on success.
    if (handle != m_session) {
        // An older portal chose its own path.
        m_session = handle;
        slot = nullptr;
        if (sd_bus_match_signal(m_bus.get(), &slot, nullptr, m_session.c_str(), kSessionInterface, "Closed", OnClosed, this) < 0)
            return false;
        m_closedMatch.reset(slot);
    }
    return true;
}

// The AvailableCursorModes bitmask; 0 on any failure, so the pointer is then not asked to be
// hidden.
uint32_t PortalScreenCast::CursorModes()
{
    BusMessagePtr call = portal::NewCall(m_bus.get(), portal::kService, portal::kPath, "org.freedesktop.DBus.Properties", "Get");
    if (!call || sd_bus_message_append(call.get(), "ss", kInterface, "AvailableCursorModes") < 0)
        return 0;
    BusMessagePtr reply = portal::Call(m_bus.get(), call.get(), kLookupTimeoutUsec);
    uint32_t modes = 0;
    if (!reply || sd_bus_message_read(reply.get(), "v", "u", &modes) < 0)
        return 0;
    return modes;
}

bool PortalScreenCast::SelectSources(const std::string& restoreToken, const GiveUp& giveUp, Outcome& outcome)
{
    portal::PortalRequest request(m_bus.get());
    BusMessagePtr call = NewCastCall(m_bus.get(), "SelectSources");
    sd_bus_message* m = call.get();
    // Version 1 skips CursorModes through the short-circuit; version 2 with a mask that has bit 1
    // set asks for a hidden pointer.
    const bool hideCursor = m_version >= kCursorVersion && (CursorModes() & kCursorHidden) != 0;
    const bool persist = m_version >= kPersistVersion;
    // -1 when the call or the match is missing, so nothing is appended and false is returned with
    // the caller's outcome.
    int r = m && request.IsWatching() ? sd_bus_message_append(m, "o", m_session.c_str()) : -1;
    if (r >= 0)
        r = sd_bus_message_open_container(m, 'a', "{sv}");
    if (r >= 0)
        r = sd_bus_message_append(m, "{sv}{sv}{sv}", "handle_token", "s", request.Token().c_str(), "types", "u",
            kSourceMonitor, "multiple", "b", 0);
    if (r >= 0 && hideCursor)
        r = sd_bus_message_append(m, "{sv}", "cursor_mode", "u", kCursorHidden);
    // Kept until the user revokes it: the next start gives the token back and is not asked.
    if (r >= 0 && persist)
        r = sd_bus_message_append(m, "{sv}", "persist_mode", "u", kPersistUntilRevoked);
    // Only sent when persisting, and only when there is a token; without one the portal asks the
    // user.
    if (r >= 0 && persist && !restoreToken.empty())
        r = sd_bus_message_append(m, "{sv}", "restore_token", "s", restoreToken.c_str());
    if (r >= 0)
        r = sd_bus_message_close_container(m);
    // Ask runs only on a complete message.
    return r >= 0 && Ask(m_bus.get(), m, request, giveUp, outcome);
}

bool PortalScreenCast::StartCast(const std::string& parentWindow, const GiveUp& giveUp, Outcome& outcome)
{
    portal::PortalRequest request(m_bus.get());
    BusMessagePtr call = NewCastCall(m_bus.get(), "Start");
    // An a{sv} of one entry, the handle_token.
    if (!request.IsWatching() || !call
        || sd_bus_message_append(call.get(), "osa{sv}", m_session.c_str(), parentWindow.c_str(), 1, "handle_token", "s",
               request.Token().c_str())
            < 0
        || !Ask(m_bus.get(), call.get(), request, giveUp, outcome))
        return false;
    bool streamFound = false;
    // ReadResults is false on malformed results; a Start without a readable stream fails too.
    const bool readable = request.ReadResults([&](std::string_view key, sd_bus_message* m) {
        if (key == "streams") {
            // ReadFirstStream reads the variant itself, so true is returned whether or not it
            // found a stream; streamFound carries that.
            streamFound = ReadFirstStream(m, m_stream);
            return true;
        }
        const char* token = nullptr;
        if (key != "restore_token" || sd_bus_message_read(m, "v", "s", &token) <= 0)
            return false;
        m_restoreToken = token;
        return true;
    });
    if (!readable || !streamFound) {
        outcome = Outcome::Failed;
        return false;
    }
    return true;
}

UniqueFd PortalScreenCast::OpenPipeWireRemote()
{
    // Only for a session that CreateSession made and that is still open.
    if (!m_bus || m_session.empty() || !IsOpen())
        return {};
    BusMessagePtr call = NewCastCall(m_bus.get(), "OpenPipeWireRemote");
    // The options dictionary is sent empty.
    if (!call || sd_bus_message_append(call.get(), "oa{sv}", m_session.c_str(), 0) < 0)
        return {};
    BusMessagePtr reply = portal::Call(m_bus.get(), call.get(), kLookupTimeoutUsec);
    int fd = -1;
    // The copy made with F_DUPFD_CLOEXEC gets a number of 3 or above and is not inherited across
    // exec.
    if (!reply || sd_bus_message_read(reply.get(), "h", &fd) < 0 || fd < 0)
        return {};
    // The message owns the descriptor it carries.
    return UniqueFd(fcntl(fd, F_DUPFD_CLOEXEC, 3));
}

// Dispatches every pending message so OnClosed can run; the loop ends when sd_bus_process returns
// 0 or fails.
bool PortalScreenCast::IsOpen()
{
    if (!m_bus || m_closed)
        return false;
    int r = 0;
    // Other matches on this bus are dispatched here too.
    while ((r = sd_bus_process(m_bus.get(), nullptr)) > 0) { }
    // A bus that went away took the session with it.
    if (r < 0)
        m_closed = true;
    return !m_closed;
}

int PortalScreenCast::OnClosed(sd_bus_message*, void* userdata, sd_bus_error*)
{
    // Once set, m_closed is never cleared, so IsOpen stays false.
    static_cast<PortalScreenCast*>(userdata)->m_closed = true;
    return 0;
}

} // namespace clavora
