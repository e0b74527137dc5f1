/*
 * Serves the portal's FileChooser interface and, when a screen-cast version is given, its
 * ScreenCast interface on a bus at the given address, run by a BusLoop. Each method handler
 * decodes the call into a Call or CastCall record, stores it under m_lock and wakes waiters
 * through m_changed. It then replies with a request path built from the sender and the caller's
 * handle_token, and emits Response on that path with whatever answer the test set. Fallback
 * vtables on the request and session subtrees catch Close on any handle, so tests can wait for it;
 * tests set answers and read records from their own thread, so every shared field goes through
 * m_lock.
 */
#include "FakePortal.h"

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace clavora::test {

namespace {

constexpr const char* kService = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
constexpr const char* kCast = "org.freedesktop.portal.ScreenCast";
constexpr const char* kSession = "org.freedesktop.portal.Session";
// Upper bound for each wait, so a test that never gets its call fails instead of hanging.
constexpr auto kPatience = std::chrono::seconds(5);

// (sa(us)) at the read position.
std::pair<std::string, std::vector<std::pair<unsigned, std::string>>> ReadFilter(sd_bus_message* m)
{
    std::pair<std::string, std::vector<std::pair<unsigned, std::string>>> filter;
    const char* name = nullptr;
    // Enters the struct and then its array, reads (kind, pattern) pairs until a read returns 0 at
    // the array's end, then leaves both containers, leaving the message positioned after this
    // filter.
    sd_bus_message_enter_container(m, 'r', "sa(us)");
    sd_bus_message_read(m, "s", &name);
    filter.first = name ? name : "";
    sd_bus_message_enter_container(m, 'a', "(us)");
    unsigned kind = 0;
    const char* pattern = nullptr;
    while (sd_bus_message_read(m, "(us)", &kind, &pattern) > 0)
        filter.second.emplace_back(kind, pattern ? pattern : "");
    sd_bus_message_exit_container(m);
    sd_bus_message_exit_container(m);
    return filter;
}

void ReadOptions(sd_bus_message* m, FakePortal::Call& call)
{
    sd_bus_message_enter_container(m, 'a', "{sv}");
    // Walks the dictionary one entry at a time; each branch must consume the entry's variant, and
    // unknown keys are skipped, so the exit below always leaves the current entry.
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        const char* key = nullptr;
        sd_bus_message_read(m, "s", &key);
        const std::string name = key ? key : "";
        const char* text = nullptr;
        // When the typed read fails, the condition is false and the entry falls through to the
        // later branches and finally to the skip.
        if (name == "handle_token" && sd_bus_message_read(m, "v", "s", &text) >= 0) {
            call.token = text;
        } else if (name == "current_name" && sd_bus_message_read(m, "v", "s", &text) >= 0) {
            call.currentName = text;
        } else if (name == "modal") {
            int modal = 0;
            sd_bus_message_read(m, "v", "b", &modal);
            call.modal = modal != 0;
        } else if (name == "filters") {
            sd_bus_message_enter_container(m, 'v', "a(sa(us))");
            sd_bus_message_enter_container(m, 'a', "(sa(us))");
            // peek_type returns 0 at the end of the filter array, which ends the loop.
            while (sd_bus_message_peek_type(m, nullptr, nullptr) > 0)
                call.filters.push_back(ReadFilter(m));
            sd_bus_message_exit_container(m);
            sd_bus_message_exit_container(m);
        } else if (name == "current_filter") {
            sd_bus_message_enter_container(m, 'v', "(sa(us))");
            // Only the current filter's name is kept; its patterns are read and dropped.
            call.currentFilter = ReadFilter(m).first;
            sd_bus_message_exit_container(m);
        } else if (name == "current_folder") {
            const void* bytes = nullptr;
            size_t size = 0;
            sd_bus_message_enter_container(m, 'v', "ay");
            sd_bus_message_read_array(m, 'y', &bytes, &size);
            sd_bus_message_exit_container(m);
            call.hasFolder = true;
            call.currentFolder.assign(static_cast<const char*>(bytes), size);
            // The portal sends the folder as a byte array ending in a NUL; dropping it lets the
            // field compare as a plain path.
            if (!call.currentFolder.empty() && call.currentFolder.back() == '\0')
                call.currentFolder.pop_back();
        } else {
            sd_bus_message_skip(m, "v");
        }
        sd_bus_message_exit_container(m);
    }
    sd_bus_message_exit_container(m);
}

// The object path of a request or session the caller's token names.
std::string HandleFor(sd_bus_message* m, const char* kind, const std::string& token)
{
    // The unique name's leading ':' is dropped by the + 1 and its dots become underscores; ':1.42'
    // with token 't1' gives /org/freedesktop/portal/desktop/request/1_42/t1.
    std::string sender = sd_bus_message_get_sender(m) + 1;
    for (char& c : sender) {
        if (c == '.')
            c = '_';
    }
    return std::string(kPath) + "/" + kind + "/" + sender + "/" + token;
}

// The options of a screen-cast call; its request and session tokens apart.
void ReadCastOptions(sd_bus_message* m, FakePortal::CastCall& call, std::string& handleToken, std::string& sessionToken)
{
    sd_bus_message_enter_container(m, 'a', "{sv}");
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        const char* key = nullptr;
        sd_bus_message_read(m, "s", &key);
        const std::string name = key ? key : "";
        const char* text = nullptr;
        int flag = 0;
        // The two tokens are returned separately because they name different objects: the request
        // answered now and the session CreateSession makes.
        if (name == "handle_token" && sd_bus_message_read(m, "v", "s", &text) >= 0) {
            handleToken = text;
        } else if (name == "session_handle_token" && sd_bus_message_read(m, "v", "s", &text) >= 0) {
            sessionToken = text;
        } else if (name == "types") {
            sd_bus_message_read(m, "v", "u", &call.types);
        } else if (name == "multiple" && sd_bus_message_read(m, "v", "b", &flag) >= 0) {
            call.multiple = flag != 0;
        } else if (name == "cursor_mode") {
            // The flag is set only when the read returns a positive count, so a variant of another
            // type leaves the option counted as absent.
            call.hasCursorMode = sd_bus_message_read(m, "v", "u", &call.cursorMode) > 0;
        } else if (name == "persist_mode") {
            call.hasPersistMode = sd_bus_message_read(m, "v", "u", &call.persistMode) > 0;
        } else if (name == "restore_token" && sd_bus_message_read(m, "v", "s", &text) >= 0) {
            call.hasRestoreToken = true;
            call.restoreToken = text;
        } else {
            sd_bus_message_skip(m, "v");
        }
        sd_bus_message_exit_container(m);
    }
    sd_bus_message_exit_container(m);
}

} // namespace

// All four ScreenCast methods share OnCastCall, which tells them apart by member name.
const sd_bus_vtable FakePortal::kCastVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("CreateSession", "a{sv}", "o", &FakePortal::OnCastCall, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SelectSources", "oa{sv}", "o", &FakePortal::OnCastCall, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Start", "osa{sv}", "o", &FakePortal::OnCastCall, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("OpenPipeWireRemote", "oa{sv}", "h", &FakePortal::OnCastCall, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("version", "u", &FakePortal::GetCastProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AvailableCursorModes", "u", &FakePortal::GetCastProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AvailableSourceTypes", "u", &FakePortal::GetCastProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_VTABLE_END,
};

const sd_bus_vtable FakePortal::kSessionVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Close", "", "", &FakePortal::OnSessionClose, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

const sd_bus_vtable FakePortal::kChooserVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("OpenFile", "ssa{sv}", "o", &FakePortal::OnChooserCall, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SaveFile", "ssa{sv}", "o", &FakePortal::OnChooserCall, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("version", "u", &FakePortal::GetVersion, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_VTABLE_END,
};

// Registered below as a fallback on the request subtree, so Close on any request handle reaches
// OnClose.
const sd_bus_vtable FakePortal::kRequestVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Close", "", "", &FakePortal::OnClose, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

// Registers the objects first and claims the portal's well-known name last; any failure returns
// with m_loop empty, which IsServing reports.
FakePortal::FakePortal(const std::string& address, unsigned version, unsigned screenCastVersion)
    : m_version(version), m_castVersion(screenCastVersion)
{
    BusPtr bus = ConnectBus(address);
    if (!bus || sd_bus_add_object_vtable(bus.get(), nullptr, kPath, kChooser, kChooserVtable, this) < 0
        || sd_bus_add_fallback_vtable(bus.get(), nullptr, "/org/freedesktop/portal/desktop/request", kRequest,
               kRequestVtable, nullptr, this)
            < 0
        || (m_castVersion > 0
            && (sd_bus_add_object_vtable(bus.get(), nullptr, kPath, kCast, kCastVtable, this) < 0
                || sd_bus_add_fallback_vtable(bus.get(), nullptr, "/org/freedesktop/portal/desktop/session", kSession,
                       kSessionVtable, nullptr, this)
                    < 0))
        || sd_bus_request_name(bus.get(), kService, 0) < 0)
        return;
    // The bus moves into the loop; if the loop fails to start, it is dropped, so IsServing is
    // false.
    m_loop = std::make_unique<BusLoop>(std::move(bus));
    if (!m_loop->Start())
        m_loop.reset();
}

FakePortal::~FakePortal() = default;

void FakePortal::SetAnswer(Answer answer) { Store(m_answer, std::move(answer)); }

std::vector<FakePortal::Call> FakePortal::Calls() const { return Copy(m_calls); }

// The count includes calls recorded before the wait began, so pass the total number expected, not
// the number of new calls.
bool FakePortal::WaitForCall(size_t count)
{
    return WaitUntil([&] { return m_calls.size() >= count; });
}

bool FakePortal::WaitForClose()
{
    return WaitUntil([&] { return m_closed; });
}

int FakePortal::GetVersion(
    sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    // m_version is set only by the constructor, so it is read without m_lock.
    return sd_bus_message_append(reply, "u", static_cast<FakePortal*>(userdata)->m_version);
}

int FakePortal::OnChooserCall(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    auto& self = *static_cast<FakePortal*>(userdata);
    Call call;
    call.method = sd_bus_message_get_member(m);
    const char* parent = nullptr;
    const char* title = nullptr;
    // The parent window and the title come before the options in the ssa{sv} signature, so they
    // are read first.
    sd_bus_message_read(m, "ss", &parent, &title);
    call.parent = parent ? parent : "";
    call.title = title ? title : "";
    ReadOptions(m, call);

    const std::string handle = HandleFor(m, "request", call.token);
    Answer answer;
    {
        std::lock_guard lock(self.m_lock);
        self.m_calls.push_back(call);
        answer = self.m_answer;
    }
    self.m_changed.notify_all();
    const int r = sd_bus_reply_method_return(m, "o", handle.c_str());
    // A failed reply returns its error code; with answers false, only the reply is sent and the
    // request stays open.
    if (r < 0 || !answer.answers)
        return r;
    sd_bus* bus = sd_bus_message_get_bus(m);
    // Without a URI, Response carries only the code and an empty dictionary; with one, it carries
    // uris holding that single entry and an empty choices array.
    if (answer.uri.empty())
        return sd_bus_emit_signal(bus, handle.c_str(), kRequest, "Response", "ua{sv}", answer.response, 0);
    return sd_bus_emit_signal(bus, handle.c_str(), kRequest, "Response", "ua{sv}", answer.response, 2, "uris",
        "as", 1, answer.uri.c_str(), "choices", "a(ss)", 0);
}

int FakePortal::OnClose(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    auto& self = *static_cast<FakePortal*>(userdata);
    return self.ReplyClosed(m, self.m_closed);
}

void FakePortal::SetCastAnswer(CastAnswer answer) { Store(m_castAnswer, std::move(answer)); }

std::vector<FakePortal::CastCall> FakePortal::CastCalls() const { return Copy(m_castCalls); }

// Requires a serving portal, since m_loop is used without a check; the session handle is copied
// under the lock, and the emit runs through the loop's Post rather than on the caller's thread.
void FakePortal::CloseSession()
{
    std::string session;
    {
        std::lock_guard lock(m_lock);
        session = m_session;
    }
    m_loop->Post([session](sd_bus* bus) { sd_bus_emit_signal(bus, session.c_str(), kSession, "Closed", "a{sv}", 0); });
}

bool FakePortal::WaitForSessionClose()
{
    return WaitUntil([&] { return m_sessionClosed; });
}

// The flag is set under the lock before notifying, so a woken waiter sees it.
int FakePortal::ReplyClosed(sd_bus_message* m, bool& closed)
{
    {
        std::lock_guard lock(m_lock);
        closed = true;
    }
    m_changed.notify_all();
    return sd_bus_reply_method_return(m, "");
}

// wait_for with a predicate rechecks done under the lock on each wakeup and returns its final
// value: a condition that already holds returns true at once, and a timeout returns false.
bool FakePortal::WaitUntil(const std::function<bool()>& done)
{
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, kPatience, done);
}

int FakePortal::GetCastProperty(
    sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    auto& self = *static_cast<FakePortal*>(userdata);
    std::lock_guard lock(self.m_lock);
    const std::string name = property;
    // Any other property, here AvailableSourceTypes, answers 3; the lock is held because
    // m_castAnswer may change from the test's thread.
    const unsigned value = name == "version" ? self.m_castVersion : name == "AvailableCursorModes" ? self.m_castAnswer.cursorModes : 3;
    return sd_bus_message_append(reply, "u", value);
}

int FakePortal::OnCastCall(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    auto& self = *static_cast<FakePortal*>(userdata);
    CastCall call;
    call.method = sd_bus_message_get_member(m);
    const char* session = nullptr;
    // CreateSession takes no session argument; the other three start with the session path, and
    // Start then takes the parent window string, matching the vtable signatures.
    if (call.method != "CreateSession")
        sd_bus_message_read(m, "o", &session);
    const char* parent = nullptr;
    if (call.method == "Start")
        sd_bus_message_read(m, "s", &parent);
    call.session = session ? session : "";
    call.parent = parent ? parent : "";
    std::string handleToken, sessionToken;
    ReadCastOptions(m, call, handleToken, sessionToken);
    // For CreateSession, the recorded session is the handle built from session_handle_token, which
    // also becomes m_session for CloseSession.
    if (call.method == "CreateSession")
        call.session = HandleFor(m, "session", sessionToken);

    CastAnswer answer;
    {
        std::lock_guard lock(self.m_lock);
        self.m_castCalls.push_back(call);
        if (call.method == "CreateSession") {
            self.m_session = call.session;
            // A new session resets the closed flag, so WaitForSessionClose waits for this
            // session's Close.
            self.m_sessionClosed = false;
        }
        answer = self.m_castAnswer;
    }
    self.m_changed.notify_all();
    if (call.method == "OpenPipeWireRemote") {
        // OpenPipeWireRemote answers with a file descriptor instead of a request: a duplicate, so
        // the test's remote stays open for later calls, or /dev/null when none is set; the local
        // copy is closed once the reply is sent.
        const int fd = answer.remote >= 0 ? dup(answer.remote) : open("/dev/null", O_RDWR | O_CLOEXEC);
        const int r = sd_bus_reply_method_return(m, "h", fd);
        close(fd);
        return r;
    }
    const std::string handle = HandleFor(m, "request", handleToken);
    const int r = sd_bus_reply_method_return(m, "o", handle.c_str());
    sd_bus* bus = sd_bus_message_get_bus(m);
    if (r < 0)
        return r;
    // CreateSession always answers with response 0 and the new session handle.
    if (call.method == "CreateSession")
        return sd_bus_emit_signal(bus, handle.c_str(), kRequest, "Response", "ua{sv}", 0u, 1, "session_handle", "s",
            call.session.c_str());
    const int response = call.method == "Start" ? answer.startResponse : answer.selectResponse;
    // A response of -1 sends no Response, leaving the request pending.
    if (response < 0)
        return 0;
    // SelectSources and any Start with a nonzero code respond with the code alone; only a
    // successful Start builds the streams payload below.
    if (call.method == "SelectSources" || response != 0)
        return sd_bus_emit_signal(bus, handle.c_str(), kRequest, "Response", "ua{sv}", static_cast<unsigned>(response), 0);
    BusMessagePtr signal;
    sd_bus_message* s = nullptr;
    if (sd_bus_message_new_signal(bus, &s, handle.c_str(), kRequest, "Response") < 0)
        return 0;
    // From here signal owns the message, so it is released on every return.
    signal.reset(s);
    sd_bus_message_append(s, "u", 0u);
    sd_bus_message_open_container(s, 'a', "{sv}");
    // The results hold source_types, then streams as one (node, {position, size}) entry, then
    // restore_token when it is set; the defaults give node 42 at (0, 0), 1920 by 1080.
    sd_bus_message_append(s, "{sv}", "source_types", "u", 1u);
    sd_bus_message_open_container(s, 'e', "sv");
    sd_bus_message_append(s, "s", "streams");
    sd_bus_message_open_container(s, 'v', "a(ua{sv})");
    sd_bus_message_append(s, "a(ua{sv})", 1, answer.node, 2, "position", "(ii)", 0, 0, "size", "(ii)", answer.width,
        answer.height);
    // These two closes end the streams variant and its dictionary entry, before the optional
    // restore_token and the dictionary's own close.
    sd_bus_message_close_container(s);
    sd_bus_message_close_container(s);
    if (!answer.restoreToken.empty())
        sd_bus_message_append(s, "{sv}", "restore_token", "s", answer.restoreToken.c_str());
    sd_bus_message_close_container(s);
    return sd_bus_send(bus, s, nullptr);
}

int FakePortal::OnSessionClose(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    auto& self = *static_cast<FakePortal*>(userdata);
    return self.ReplyClosed(m, self.m_sessionClosed);
}

} // namespace clavora::test
