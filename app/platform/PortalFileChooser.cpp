/*
 * Asks the desktop portal's file chooser for a file and turns its answer into a local path. Run
 * connects to the bus, checks that a portal is there and reads the interface's version, then
 * builds an OpenFile or SaveFile call whose options AppendOptions and AppendFilter write, using
 * the token of a PortalRequest that already watches for the answer. Once the call returns a
 * request handle, the request follows that handle and waits, asking m_cancelled every tenth of a
 * second. The first entry of the "uris" result goes through PathFromFileUri. Every
 * message-building step runs only while r is not negative, so the first error code is the one
 * returned.
 */
#include "platform/PortalFileChooser.h"

#include "platform/HexDigit.h"
#include "platform/PortalRequest.h"

#include <systemd/sd-bus.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unistd.h>

namespace clavora {

namespace {

constexpr const char* kChooserInterface = "org.freedesktop.portal.FileChooser";
// OpenFile takes a start folder from this version of the interface on.
constexpr uint32_t kOpenFolderVersion = 3;

// A filter as the portal takes it: (name, [(0 = glob, pattern)]).
int AppendFilter(sd_bus_message* m, const FileFilter& filter)
{
    // Writes the struct (s a(us)); the inner array is closed before the struct, in the reverse
    // order of opening.
    int r = sd_bus_message_open_container(m, 'r', "sa(us)");
    if (r >= 0)
        r = sd_bus_message_append(m, "s", filter.name.c_str());
    if (r >= 0)
        r = sd_bus_message_open_container(m, 'a', "(us)");
    // An empty pattern list still gives a well-formed empty array.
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

// The options dictionary a{sv}; handle_token must be the watching request's token, or the Response
// signal comes on a path nobody watches.
int AppendOptions(
    sd_bus_message* m, const FileChooserRequest& request, const std::string& token, uint32_t version)
{
    int r = sd_bus_message_open_container(m, 'a', "{sv}");
    if (r >= 0)
        r = sd_bus_message_append(m, "{sv}", "handle_token", "s", token.c_str());
    if (r >= 0)
        r = sd_bus_message_append(m, "{sv}", "modal", "b", 1);
    // A filter list is nested, so its dict entry, variant and array are opened one by one instead
    // of in one flat "{sv}" append.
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
        // Closes the filter array, the variant and the dict entry, in that order.
        for (int i = 0; i < 3 && r >= 0; ++i)
            r = sd_bus_message_close_container(m);

        // The first filter is also sent as current_filter, so the chooser opens with it selected.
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
    // Save always takes a folder; Open takes one only from version 3, so with version 2 an Open
    // request leaves the folder out.
    if (r >= 0 && !request.folder.empty() && (save || version >= kOpenFolderVersion)) {
        // A byte string ending in NUL, as the portal wants file names.
        r = sd_bus_message_open_container(m, 'e', "sv");
        if (r >= 0)
            r = sd_bus_message_append(m, "s", "current_folder");
        if (r >= 0)
            r = sd_bus_message_open_container(m, 'v', "ay");
        // size() + 1 sends the terminating NUL too: "/home" goes as 6 bytes.
        if (r >= 0)
            r = sd_bus_message_append_array(m, 'y', request.folder.c_str(), request.folder.size() + 1);
        for (int i = 0; i < 2 && r >= 0; ++i)
            r = sd_bus_message_close_container(m);
    }
    // Closes the outer a{sv}.
    if (r >= 0)
        r = sd_bus_message_close_container(m);
    return r;
}

} // namespace

PortalFileChooser::PortalFileChooser(std::string busAddress)
    : m_busAddress(std::move(busAddress))
{
}

PortalFileChooser::Outcome PortalFileChooser::Run(
    const FileChooserRequest& request, const std::string& parentWindow, FileChoice& choice)
{
    // Cleared first, so a return other than Chosen never leaves a path from an earlier run.
    choice = {};
    // 1500 ms times 1000 gives 1,500,000 µs, used for the lookups and for the call itself.
    const uint64_t lookup = static_cast<uint64_t>(kLookupTimeoutMs) * portal::kUsecPerMs;
    BusPtr bus = ConnectBus(m_busAddress);
    if (!bus || !portal::IsThere(bus.get(), lookup))
        return Outcome::NoPortal;
    // A version of 0 means the property is missing or unanswered; it is treated like no portal, so
    // the caller shows its own chooser.
    const uint32_t version = portal::InterfaceVersion(bus.get(), kChooserInterface, lookup);
    if (version == 0)
        return Outcome::NoPortal;

    // Made before the call so its match is in place if the Response comes at once.
    portal::PortalRequest answer(bus.get());
    const bool save = request.kind == FileChooserRequest::Kind::Save;
    BusMessagePtr call = portal::NewCall(
        bus.get(), portal::kService, portal::kPath, kChooserInterface, save ? "SaveFile" : "OpenFile");
    // Nothing has been shown yet, so any failure here is NoPortal.
    if (!answer.IsWatching() || !call
        || sd_bus_message_append(call.get(), "ss", parentWindow.c_str(), request.title.c_str()) < 0
        || AppendOptions(call.get(), request, answer.Token(), version) < 0)
        return Outcome::NoPortal;
    BusMessagePtr reply = portal::Call(bus.get(), call.get(), lookup);
    const char* handle = nullptr;
    if (!reply || sd_bus_message_read(reply.get(), "o", &handle) < 0 || !handle)
        return Outcome::NoPortal;
    // From here on the portal may have shown its chooser, so a failure counts as Cancelled; a
    // GaveUp or BusGone wait, or any response other than success, is Cancelled too.
    if (!answer.Follow(handle))
        return Outcome::Cancelled;
    // A chooser the bus took away with it reads as cancelled.
    if (answer.Wait([this] { return m_cancelled.load(); }) != portal::PortalRequest::Outcome::Answered
        || answer.Response() != portal::kResponseSuccess)
        return Outcome::Cancelled;
    // Only the first URI is kept; for other keys the reader returns false so ReadResults skips
    // their value.
    std::string uri;
    answer.ReadResults([&uri](std::string_view key, sd_bus_message* m) {
        if (key != "uris" || sd_bus_message_enter_container(m, 'v', "as") <= 0)
            return false;
        char** uris = nullptr;
        if (sd_bus_message_read_strv(m, &uris) >= 0 && uris) {
            if (uris[0])
                uri = uris[0];
            // sd_bus_message_read_strv hands out a malloc'd array of malloc'd strings, so each
            // string and then the array are freed.
            for (char** u = uris; *u; ++u)
                free(*u);
            free(uris);
        }
        // Leaving the variant lets ReadResults close the dict entry; true tells it the value was
        // consumed.
        sd_bus_message_exit_container(m);
        return true;
    });
    // A missing or non-file URI gives an empty path; the result is Chosen only when
    // choice.IsChosen() accepts what is there.
    choice.path = PathFromFileUri(uri);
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
    // The slash is kept, so the path starts with '/'.
    rest = rest.substr(slash);
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        // A '%' is decoded only when two hex digits follow it; "/100%" keeps its '%' as is.
        if (rest[i] == '%' && i + 2 < rest.size() && HexDigit(rest[i + 1]) >= 0
            && HexDigit(rest[i + 2]) >= 0) {
            // "%20" gives 2 * 16 + 0 = 32, a space; "%2F" gives 47, a '/' inside the path.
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
