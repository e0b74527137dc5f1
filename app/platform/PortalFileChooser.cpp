#include "platform/PortalFileChooser.h"

#include "platform/BusLoop.h"

#include <systemd/sd-bus.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unistd.h>

namespace clavora {

namespace {

constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooserInterface = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
constexpr const char* kRequestPathPrefix = "/org/freedesktop/portal/desktop/request/";
constexpr const char* kDBusService = "org.freedesktop.DBus";
constexpr const char* kDBusPath = "/org/freedesktop/DBus";
constexpr uint64_t kUsecPerMs = 1000;
// How often a waiting Run looks at its cancel flag.
constexpr uint64_t kWaitSliceUsec = 100 * kUsecPerMs;
// OpenFile takes a start folder from this version of the interface on.
constexpr uint32_t kOpenFolderVersion = 3;
// Response codes of the request object.
constexpr uint32_t kResponseSuccess = 0;

struct ErrorFree {
    void operator()(sd_bus_error* error) const { sd_bus_error_free(error); }
};

struct SlotUnref {
    void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};
using SlotPtr = std::unique_ptr<sd_bus_slot, SlotUnref>;

// Sends a prepared call and waits for its reply up to the timeout; null on any error.
BusMessagePtr Call(sd_bus* bus, sd_bus_message* call, uint64_t timeoutUsec)
{
    sd_bus_error error = SD_BUS_ERROR_NULL;
    std::unique_ptr<sd_bus_error, ErrorFree> guard(&error);
    sd_bus_message* reply = nullptr;
    if (sd_bus_call(bus, call, timeoutUsec, &error, &reply) < 0)
        return nullptr;
    return BusMessagePtr(reply);
}

BusMessagePtr NewCall(
    sd_bus* bus, const char* service, const char* path, const char* interface, const char* member)
{
    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus, &call, service, path, interface, member) < 0)
        return nullptr;
    return BusMessagePtr(call);
}

// Whether a portal runs on the bus, or the bus would start one when called.
bool PortalIsThere(sd_bus* bus, uint64_t timeoutUsec)
{
    BusMessagePtr call = NewCall(bus, kDBusService, kDBusPath, kDBusService, "NameHasOwner");
    if (!call || sd_bus_message_append(call.get(), "s", kPortalService) < 0)
        return false;
    BusMessagePtr reply = Call(bus, call.get(), timeoutUsec);
    int owned = 0;
    if (!reply || sd_bus_message_read(reply.get(), "b", &owned) < 0)
        return false;
    if (owned)
        return true;
    call = NewCall(bus, kDBusService, kDBusPath, kDBusService, "ListActivatableNames");
    reply = call ? Call(bus, call.get(), timeoutUsec) : nullptr;
    char** names = nullptr;
    if (!reply || sd_bus_message_read_strv(reply.get(), &names) < 0 || !names)
        return false;
    bool found = false;
    for (char** name = names; *name; ++name) {
        found = found || std::string_view(*name) == kPortalService;
        free(*name);
    }
    free(names);
    return found;
}

// The chooser interface's version; 0 when the portal has no file chooser or does not answer.
uint32_t ChooserVersion(sd_bus* bus, uint64_t timeoutUsec)
{
    BusMessagePtr call = NewCall(bus, kPortalService, kPortalPath, "org.freedesktop.DBus.Properties", "Get");
    if (!call || sd_bus_message_append(call.get(), "ss", kChooserInterface, "version") < 0)
        return 0;
    BusMessagePtr reply = Call(bus, call.get(), timeoutUsec);
    uint32_t version = 0;
    if (!reply || sd_bus_message_read(reply.get(), "v", "u", &version) < 0)
        return 0;
    return version;
}

// A filter as the portal takes it: (name, [(0 = glob, pattern)]).
int AppendFilter(sd_bus_message* m, const FileFilter& filter)
{
    int r = sd_bus_message_open_container(m, 'r', "sa(us)");
    if (r >= 0)
        r = sd_bus_message_append(m, "s", filter.name.c_str());
    if (r >= 0)
        r = sd_bus_message_open_container(m, 'a', "(us)");
    for (const std::string& pattern : filter.patterns) {
        if (r >= 0)
            r = sd_bus_message_append(m, "(us)", 0u, pattern.c_str());
    }
    if (r >= 0)
        r = sd_bus_message_close_container(m);
    if (r >= 0)
        r = sd_bus_message_close_container(m);
    return r;
}

int AppendOptions(
    sd_bus_message* m, const FileChooserRequest& request, const std::string& token, uint32_t version)
{
    int r = sd_bus_message_open_container(m, 'a', "{sv}");
    if (r >= 0)
        r = sd_bus_message_append(m, "{sv}", "handle_token", "s", token.c_str());
    if (r >= 0)
        r = sd_bus_message_append(m, "{sv}", "modal", "b", 1);
    if (r >= 0 && !request.filters.empty()) {
        r = sd_bus_message_open_container(m, 'e', "sv");
        if (r >= 0)
            r = sd_bus_message_append(m, "s", "filters");
        if (r >= 0)
            r = sd_bus_message_open_container(m, 'v', "a(sa(us))");
        if (r >= 0)
            r = sd_bus_message_open_container(m, 'a', "(sa(us))");
        for (const FileFilter& filter : request.filters) {
            if (r >= 0)
                r = AppendFilter(m, filter);
        }
        for (int i = 0; i < 3 && r >= 0; ++i)
            r = sd_bus_message_close_container(m);

        r = r < 0 ? r : sd_bus_message_open_container(m, 'e', "sv");
        if (r >= 0)
            r = sd_bus_message_append(m, "s", "current_filter");
        if (r >= 0)
            r = sd_bus_message_open_container(m, 'v', "(sa(us))");
        if (r >= 0)
            r = AppendFilter(m, request.filters.front());
        for (int i = 0; i < 2 && r >= 0; ++i)
            r = sd_bus_message_close_container(m);
    }
    const bool save = request.kind == FileChooserRequest::Kind::Save;
    if (r >= 0 && save && !request.suggestedName.empty())
        r = sd_bus_message_append(m, "{sv}", "current_name", "s", request.suggestedName.c_str());
    if (r >= 0 && !request.folder.empty() && (save || version >= kOpenFolderVersion)) {
        // A byte string ending in NUL, as the portal wants file names.
        r = sd_bus_message_open_container(m, 'e', "sv");
        if (r >= 0)
            r = sd_bus_message_append(m, "s", "current_folder");
        if (r >= 0)
            r = sd_bus_message_open_container(m, 'v', "ay");
        if (r >= 0)
            r = sd_bus_message_append_array(m, 'y', request.folder.c_str(), request.folder.size() + 1);
        for (int i = 0; i < 2 && r >= 0; ++i)
            r = sd_bus_message_close_container(m);
    }
    if (r >= 0)
        r = sd_bus_message_close_container(m);
    return r;
}

// The request object's path the portal will use for our token: its sender name without the
// ':' and with '.' as '_'.
std::string RequestPath(sd_bus* bus, const std::string& token)
{
    const char* unique = nullptr;
    if (sd_bus_get_unique_name(bus, &unique) < 0 || !unique)
        return {};
    std::string sender(unique[0] == ':' ? unique + 1 : unique);
    for (char& c : sender) {
        if (c == '.')
            c = '_';
    }
    return kRequestPathPrefix + sender + "/" + token;
}

struct ResponseState {
    bool answered = false;
    uint32_t code = 0;
    std::string uri;
};

int OnResponse(sd_bus_message* signal, void* userdata, sd_bus_error*)
{
    auto& state = *static_cast<ResponseState*>(userdata);
    if (state.answered)
        return 0;
    state.answered = true;
    if (sd_bus_message_read(signal, "u", &state.code) < 0
        || sd_bus_message_enter_container(signal, 'a', "{sv}") < 0)
        return 0;
    while (sd_bus_message_enter_container(signal, 'e', "sv") > 0) {
        const char* key = nullptr;
        if (sd_bus_message_read(signal, "s", &key) < 0)
            return 0;
        if (key && std::string_view(key) == "uris" && sd_bus_message_enter_container(signal, 'v', "as") > 0) {
            char** uris = nullptr;
            if (sd_bus_message_read_strv(signal, &uris) >= 0 && uris) {
                if (uris[0])
                    state.uri = uris[0];
                for (char** u = uris; *u; ++u)
                    free(*u);
                free(uris);
            }
            sd_bus_message_exit_container(signal);
        } else if (sd_bus_message_skip(signal, "v") < 0) {
            return 0;
        }
        sd_bus_message_exit_container(signal);
    }
    return 0;
}

SlotPtr WatchResponse(sd_bus* bus, const std::string& path, ResponseState& state)
{
    sd_bus_slot* slot = nullptr;
    if (sd_bus_match_signal(
            bus, &slot, nullptr, path.c_str(), kRequestInterface, "Response", OnResponse, &state)
        < 0)
        return nullptr;
    return SlotPtr(slot);
}

void CloseRequest(sd_bus* bus, const std::string& path)
{
    BusMessagePtr call = NewCall(bus, kPortalService, path.c_str(), kRequestInterface, "Close");
    if (call)
        Call(bus, call.get(), PortalFileChooser::kLookupTimeoutMs * kUsecPerMs);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

PortalFileChooser::PortalFileChooser(std::string busAddress)
    : m_busAddress(std::move(busAddress))
{
}

PortalFileChooser::Outcome PortalFileChooser::Run(
    const FileChooserRequest& request, const std::string& parentWindow, FileChoice& choice)
{
    choice = {};
    const uint64_t lookup = static_cast<uint64_t>(kLookupTimeoutMs) * kUsecPerMs;
    BusPtr bus = ConnectBus(m_busAddress);
    if (!bus || !PortalIsThere(bus.get(), lookup))
        return Outcome::NoPortal;
    const uint32_t version = ChooserVersion(bus.get(), lookup);
    if (version == 0)
        return Outcome::NoPortal;

    // The answer comes as a signal of a request object whose path follows from our token; the
    // match is in place before the call, so an answer that comes at once is not missed.
    // Unique among the program's requests: a token may not name a request that still exists.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const std::string token = "clavora" + std::to_string(getpid()) + "_"
        + std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    ResponseState state;
    std::string requestPath = RequestPath(bus.get(), token);
    SlotPtr match = WatchResponse(bus.get(), requestPath, state);
    const bool save = request.kind == FileChooserRequest::Kind::Save;
    BusMessagePtr call
        = NewCall(bus.get(), kPortalService, kPortalPath, kChooserInterface, save ? "SaveFile" : "OpenFile");
    if (!match || !call
        || sd_bus_message_append(call.get(), "ss", parentWindow.c_str(), request.title.c_str()) < 0
        || AppendOptions(call.get(), request, token, version) < 0)
        return Outcome::NoPortal;
    BusMessagePtr reply = Call(bus.get(), call.get(), lookup);
    const char* handle = nullptr;
    if (!reply || sd_bus_message_read(reply.get(), "o", &handle) < 0 || !handle)
        return Outcome::NoPortal;
    if (requestPath != handle) {
        // An older portal chose its own path.
        requestPath = handle;
        match = WatchResponse(bus.get(), requestPath, state);
        if (!match)
            return Outcome::Cancelled;
    }

    while (!state.answered) {
        if (m_cancelled.load()) {
            CloseRequest(bus.get(), requestPath);
            return Outcome::Cancelled;
        }
        const int r = sd_bus_process(bus.get(), nullptr);
        if (r < 0)
            return Outcome::Cancelled; // the bus went away with the chooser
        if (r == 0 && sd_bus_wait(bus.get(), kWaitSliceUsec) < 0)
            return Outcome::Cancelled;
    }
    if (state.code != kResponseSuccess)
        return Outcome::Cancelled;
    choice.path = PathFromFileUri(state.uri);
    return choice.IsChosen() ? Outcome::Chosen : Outcome::Cancelled;
}

std::string PortalFileChooser::PathFromFileUri(const std::string& uri)
{
    constexpr std::string_view kScheme = "file://";
    if (uri.compare(0, kScheme.size(), kScheme) != 0)
        return {};
    // "file:///path" or "file://localhost/path"; another host is not a local file.
    std::string_view rest = std::string_view(uri).substr(kScheme.size());
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return {};
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost")
        return {};
    rest = rest.substr(slash);
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size() && HexDigit(rest[i + 1]) >= 0
            && HexDigit(rest[i + 2]) >= 0) {
            path += static_cast<char>(HexDigit(rest[i + 1]) * 16 + HexDigit(rest[i + 2]));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    // A NUL cannot be part of a path.
    return path.find('\0') == std::string::npos ? path : std::string();
}

} // namespace clavora
