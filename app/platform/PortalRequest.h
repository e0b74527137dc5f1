#pragma once

// PortalRequest - one question to the desktop portal (org.freedesktop.portal.Desktop on the
// session bus) that is answered later: the call names a handle token, the portal answers with
// the Response signal of the request object that token names. Also the few calls every portal
// client makes: is a portal there, which version an interface has.
//
// Threads: the thread that owns the bus connection.

#include "platform/BusLoop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace clavora::portal {

inline constexpr const char* kService = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPath = "/org/freedesktop/portal/desktop";
inline constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
inline constexpr uint64_t kUsecPerMs = 1000;
// Response codes of a request object.
inline constexpr uint32_t kResponseSuccess = 0;
inline constexpr uint32_t kResponseCancelled = 1;

BusMessagePtr NewCall(sd_bus* bus, const char* service, const char* path, const char* interface, const char* member);
// Sends a prepared call and waits for its reply up to the timeout; null on any error.
BusMessagePtr Call(sd_bus* bus, sd_bus_message* call, uint64_t timeoutUsec);
// Whether a portal runs on the bus, or the bus would start one when called.
bool IsThere(sd_bus* bus, uint64_t timeoutUsec);
// The portal interface's version; 0 when the portal lacks it or does not answer.
uint32_t InterfaceVersion(sd_bus* bus, const char* interface, uint64_t timeoutUsec);
// A handle token no other request or session of this program uses.
std::string NewToken();
// The object path the portal gives a request ("request") or a session ("session") made with
// our token: our unique bus name without the ':' and with '.' as '_'.
std::string HandlePath(sd_bus* bus, std::string_view kind, const std::string& token);

struct SlotUnref {
    void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};
using SlotPtr = std::unique_ptr<sd_bus_slot, SlotUnref>;

class PortalRequest {
public:
    enum class Outcome { Answered, GaveUp, BusGone };
    // Reads one result value (the variant at the message's read position) or returns false to
    // have it skipped.
    using ResultReader = std::function<bool(std::string_view key, sd_bus_message* value)>;

    // Watches the request object of a fresh token, so an answer that comes at once is not
    // missed. IsWatching() is false when the match could not be added.
    explicit PortalRequest(sd_bus* bus);
    bool IsWatching() const { return m_match != nullptr; }
    const std::string& Token() const { return m_token; }

    // The request handle the call returned; an older portal chooses its own path, which is
    // watched instead. False when it cannot be watched.
    bool Follow(const char* handle);
    // Waits for the answer; `giveUp` is asked about every tenth of a second, and when it says
    // so the portal is told to close the request.
    Outcome Wait(const std::function<bool()>& giveUp);
    uint32_t Response() const { return m_response; }
    // Goes through the answer's results; false when they are malformed.
    bool ReadResults(const ResultReader& reader) const;

private:
    static int OnResponse(sd_bus_message* signal, void* userdata, sd_bus_error*);
    bool Watch();
    void Close();

    sd_bus* m_bus;
    std::string m_token;
    std::string m_path;
    SlotPtr m_match;
    bool m_answered = false;
    uint32_t m_response = 0;
    BusMessagePtr m_answer;
};

} // namespace clavora::portal
