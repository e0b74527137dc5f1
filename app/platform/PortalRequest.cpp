/*
 * Sends portal calls over sd-bus and follows requests the portal answers later. The free functions
 * build and send calls, check whether a portal runs or can be started, read an interface's
 * version, and make tokens and the object paths the portal derives from them. A PortalRequest
 * makes its token and watches the predicted request path in the constructor, before the caller
 * sends anything; Follow moves the watch if the portal returns another handle. Wait pumps the bus
 * until OnResponse, called from inside sd_bus_process with the request as userdata, records the
 * answer; ReadResults then walks the kept signal's results.
 */
#include "platform/PortalRequest.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <unistd.h>

namespace clavora::portal {

namespace {

constexpr const char* kDBusService = "org.freedesktop.DBus";
constexpr const char* kDBusPath = "/org/freedesktop/DBus";
// How often a waiting request asks whether to give up.
constexpr uint64_t kWaitSliceUsec = 100 * kUsecPerMs;
// A close of a request is not waited for longer than a lookup.
constexpr uint64_t kCloseTimeoutUsec = 1500 * kUsecPerMs;

// Lets a unique_ptr free the sd_bus_error on every return from Call.
struct ErrorFree {
    void operator()(sd_bus_error* error) const { sd_bus_error_free(error); }
};

} // namespace

BusMessagePtr NewCall(sd_bus* bus, const char* service, const char* path, const char* interface, const char* member)
{
    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus, &call, service, path, interface, member) < 0)
        return nullptr;
    return BusMessagePtr(call);
}

BusMessagePtr Call(sd_bus* bus, sd_bus_message* call, uint64_t timeoutUsec)
{
    // The error's details are dropped; callers only see a null reply.
    sd_bus_error error = SD_BUS_ERROR_NULL;
    std::unique_ptr<sd_bus_error, ErrorFree> guard(&error);
    sd_bus_message* reply = nullptr;
    // Negative on an error reply, a timeout or a broken connection.
    if (sd_bus_call(bus, call, timeoutUsec, &error, &reply) < 0)
        return nullptr;
    return BusMessagePtr(reply);
}

// A name with an owner is running; failing that, a name the bus lists as activatable would be
// started on first call. With two calls, the worst case is about twice the timeout.
bool IsThere(sd_bus* bus, uint64_t timeoutUsec)
{
    BusMessagePtr call = NewCall(bus, kDBusService, kDBusPath, kDBusService, "NameHasOwner");
    if (!call || sd_bus_message_append(call.get(), "s", kService) < 0)
        return false;
    BusMessagePtr reply = Call(bus, call.get(), timeoutUsec);
    int owned = 0;
    if (!reply || sd_bus_message_read(reply.get(), "b", &owned) < 0)
        return false;
    if (owned)
        return true;
    call = NewCall(bus, kDBusService, kDBusPath, kDBusService, "ListActivatableNames");
    // A call that cannot be built leaves the reply null, which returns false.
    reply = call ? Call(bus, call.get(), timeoutUsec) : nullptr;
    char** names = nullptr;
    if (!reply || sd_bus_message_read_strv(reply.get(), &names) < 0 || !names)
        return false;
    bool found = false;
    // No early break: every name must be freed even after a match.
    for (char** name = names; *name; ++name) {
        found = found || std::string_view(*name) == kService;
        free(*name);
    }
    free(names);
    return found;
}

// Properties.Get answers with the value in a variant holding a u; a portal without the interface
// answers with an error, which gives 0.
uint32_t InterfaceVersion(sd_bus* bus, const char* interface, uint64_t timeoutUsec)
{
    BusMessagePtr call = NewCall(bus, kService, kPath, "org.freedesktop.DBus.Properties", "Get");
    if (!call || sd_bus_message_append(call.get(), "ss", interface, "version") < 0)
        return 0;
    BusMessagePtr reply = Call(bus, call.get(), timeoutUsec);
    uint32_t version = 0;
    if (!reply || sd_bus_message_read(reply.get(), "v", "u", &version) < 0)
        return 0;
    return version;
}

// With pid 4242, a clock of 9000000 µs and counter 0 this gives "clavora4242_9000000_0"; the
// atomic counter keeps two tokens from the same microsecond, or from two threads, apart.
std::string NewToken()
{
    // Unique among the program's requests: a token may not name a request that still exists.
    static std::atomic<unsigned> counter { 0 };
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return "clavora" + std::to_string(getpid()) + "_"
        + std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) + "_"
        + std::to_string(counter.fetch_add(1));
}

// Unique name ":1.42", kind "request" and token "t" give
// "/org/freedesktop/portal/desktop/request/1_42/t".
std::string HandlePath(sd_bus* bus, std::string_view kind, const std::string& token)
{
    const char* unique = nullptr;
    if (sd_bus_get_unique_name(bus, &unique) < 0 || !unique)
        return {};
    std::string sender(unique[0] == ':' ? unique + 1 : unique);
    for (char& c : sender) {
        if (c == '.')
            c = '_';
    }
    return std::string(kPath) + "/" + std::string(kind) + "/" + sender + "/" + token;
}

// Without a unique name the path is empty, no match is added and IsWatching() stays false.
PortalRequest::PortalRequest(sd_bus* bus) : m_bus(bus), m_token(NewToken())
{
    m_path = HandlePath(bus, "request", m_token);
    if (!m_path.empty())
        Watch();
}

bool PortalRequest::Watch()
{
    sd_bus_slot* slot = nullptr;
    // The old path's match is dropped first; if adding the new one fails, m_match stays null.
    m_match.reset();
    // Any sender, this path, the Request interface and the Response member; `this` is the
    // userdata, so the request must stay at its address while the match exists.
    if (sd_bus_match_signal(m_bus, &slot, nullptr, m_path.c_str(), kRequestInterface, "Response", OnResponse, this)
        < 0)
        return false;
    m_match.reset(slot);
    return true;
}

bool PortalRequest::Follow(const char* handle)
{
    if (!handle)
        return false;
    // The predicted path was right, so the existing match is kept.
    if (m_path == handle)
        return IsWatching();
    m_path = handle;
    return Watch();
}

// Only the first Response counts. m_answered is set even when the code cannot be read, so Wait
// still ends.
int PortalRequest::OnResponse(sd_bus_message* signal, void* userdata, sd_bus_error*)
{
    auto& self = *static_cast<PortalRequest*>(userdata);
    if (self.m_answered)
        return 0;
    self.m_answered = true;
    if (sd_bus_message_read(signal, "u", &self.m_response) < 0) {
        // kResponseCancelled + 1 is 2, neither success nor cancelled, so callers see a failure.
        self.m_response = kResponseCancelled + 1; // unreadable: a failure
        return 0;
    }
    // The signal is kept with its own reference so ReadResults can read the results after the
    // handler returns.
    self.m_answer.reset(sd_bus_message_ref(signal));
    return 0;
}

// giveUp is asked before each round. sd_bus_process returns more than 0 when it dispatched
// something, so the loop goes on without waiting; at 0 the bus is idle and sd_bus_wait sleeps up
// to 100 ms; a negative value from either means the connection is gone.
PortalRequest::Outcome PortalRequest::Wait(const std::function<bool()>& giveUp)
{
    while (!m_answered) {
        if (giveUp && giveUp()) {
            Close();
            return Outcome::GaveUp;
        }
        const int r = sd_bus_process(m_bus, nullptr);
        if (r < 0)
            return Outcome::BusGone;
        if (r == 0 && sd_bus_wait(m_bus, kWaitSliceUsec) < 0)
            return Outcome::BusGone;
    }
    return Outcome::Answered;
}

void PortalRequest::Close()
{
    // The Close reply is not checked; it is only waited for up to 1.5 s.
    BusMessagePtr call = NewCall(m_bus, kService, m_path.c_str(), kRequestInterface, "Close");
    if (call)
        Call(m_bus, call.get(), kCloseTimeoutUsec);
}

bool PortalRequest::ReadResults(const ResultReader& reader) const
{
    // The response code was already read by OnResponse, so the message is rewound and the u
    // skipped to reach the a{sv}.
    sd_bus_message* m = m_answer.get();
    if (!m || sd_bus_message_rewind(m, true) < 0 || sd_bus_message_skip(m, "u") < 0
        || sd_bus_message_enter_container(m, 'a', "{sv}") < 0)
        return false;
    int r = 0;
    // Entering returns 0 at the end of the array and a negative value on error, so only a clean
    // end gives true.
    while ((r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
        const char* key = nullptr;
        if (sd_bus_message_read(m, "s", &key) < 0 || !key)
            return false;
        // A reader that returns true must have read the whole variant, or leaving the dict entry
        // fails.
        if (!reader(key, m) && sd_bus_message_skip(m, "v") < 0)
            return false;
        if (sd_bus_message_exit_container(m) < 0)
            return false;
    }
    return r >= 0;
}

} // namespace clavora::portal
