/*
 * Tracks the window in front through the wlr foreign-toplevel protocol on a Wayland connection of
 * its own. Start connects and waits up to kAnswerTime for two roundtrips, first the registry and
 * then the manager's current windows. After that a PollThread runs Run, which reads and dispatches
 * events and calls ReportChange after each batch. The Listeners forward protocol events into
 * m_toplevels under m_lock, because Applications reads it from other threads. Stop halts the
 * thread before Disconnect destroys the proxies, and when the connection fails, Lose clears the
 * windows and reports the change.
 */
#include "platform/WaylandActiveWindowSource.h"

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace clavora {

namespace {

using Clock = std::chrono::steady_clock;

// The version whose events this code knows; newer managers speak it too.
constexpr std::uint32_t kManagerVersion = 3;

// The proxy id is the key of a window in both m_toplevels and m_handles, and every callback of a
// handle arrives with that same id.
ForeignToplevels::Id IdOf(zwlr_foreign_toplevel_handle_v1* handle)
{
    return wl_proxy_get_id(reinterpret_cast<wl_proxy*>(handle));
}

// Clamped at 0 so a passed deadline polls without waiting, since a negative timeout would make
// poll wait forever.
int MillisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

// The C callbacks of the protocol objects, each handing on to the source.
struct WaylandActiveWindowSource::Listeners {
    // data is the pointer given to add_listener, which is this source for the registry, manager
    // and handle listeners.
    static WaylandActiveWindowSource& Source(void* data)
    {
        return *static_cast<WaylandActiveWindowSource*>(data);
    }

    static void Global(
        void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t version)
    {
        Source(data).OnGlobal(name, interface, version);
    }
    static void GlobalRemove(void*, wl_registry*, std::uint32_t) { }

    static void Toplevel(
        void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle)
    {
        Source(data).OnToplevel(handle);
    }
    static void Finished(void* data, zwlr_foreign_toplevel_manager_v1*) { Source(data).OnFinished(); }

    // Title, app_id, state and done lock m_lock because Applications may read m_toplevels from
    // another thread at the same moment.
    static void Title(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* title)
    {
        std::lock_guard lock(Source(data).m_lock);
        Source(data).m_toplevels.SetTitle(IdOf(handle), title);
    }
    static void AppId(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* appId)
    {
        std::lock_guard lock(Source(data).m_lock);
        Source(data).m_toplevels.SetAppId(IdOf(handle), appId);
    }
    static void OutputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) { }
    static void OutputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) { }
    static void State(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_array* states)
    {
        std::lock_guard lock(Source(data).m_lock);
        // A null array becomes an empty span rather than being dereferenced.
        const auto* bytes = states ? static_cast<const std::uint8_t*>(states->data) : nullptr;
        Source(data).m_toplevels.SetStates(IdOf(handle), { bytes, bytes ? states->size : 0 });
    }
    static void Done(void* data, zwlr_foreign_toplevel_handle_v1* handle)
    {
        std::lock_guard lock(Source(data).m_lock);
        Source(data).m_toplevels.Done(IdOf(handle));
    }
    static void Closed(void* data, zwlr_foreign_toplevel_handle_v1* handle) { Source(data).OnClosed(handle); }
    static void Parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) { }

    // Here data is the local flag in Roundtrip, not the source.
    static void SyncDone(void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }

    static constexpr wl_registry_listener kRegistry { Global, GlobalRemove };
    static constexpr zwlr_foreign_toplevel_manager_v1_listener kManager { Toplevel, Finished };
    static constexpr zwlr_foreign_toplevel_handle_v1_listener kHandle {
        .title = Title,
        .app_id = AppId,
        .output_enter = OutputEnter,
        .output_leave = OutputLeave,
        .state = State,
        .done = Done,
        .closed = Closed,
        .parent = Parent,
    };
    static constexpr wl_callback_listener kSync { SyncDone };
};

WaylandActiveWindowSource::WaylandActiveWindowSource(std::string display)
    : m_display(std::move(display))
    , m_self(program_invocation_short_name)
{
}

WaylandActiveWindowSource::~WaylandActiveWindowSource()
{
    Stop();
}

bool WaylandActiveWindowSource::Start(ActiveWindowHandler handler)
{
    // Stopping first lets a second Start release the previous thread and connection before making
    // new ones.
    Stop();
    // Connect runs on the caller's thread and may block for up to kAnswerTime.
    if (!handler || !m_thread.IsUsable() || !Connect())
        return false;
    // The handler is set before the thread starts, so Run never sees it empty.
    m_handler = std::move(handler);
    m_thread.Start([this](std::stop_token stop) { Run(stop); });
    return true;
}

void WaylandActiveWindowSource::Stop()
{
    m_thread.Stop();
    Disconnect();
    m_handler = nullptr;
}

bool WaylandActiveWindowSource::Connect()
{
    // nullptr lets libwayland pick the display from the environment.
    m_connection = wl_display_connect(m_display.empty() ? nullptr : m_display.c_str());
    if (!m_connection)
        return false;
    // A compositor that never answers must not hold up the program's start.
    const Clock::time_point deadline = Clock::now() + kAnswerTime;
    m_registry = wl_display_get_registry(m_connection);
    wl_registry_add_listener(m_registry, &Listeners::kRegistry, this);
    // The first roundtrip delivers every global to OnGlobal, so m_managerName still being 0 means
    // the compositor does not offer the protocol.
    if (!Roundtrip(deadline) || m_managerName == 0 || m_managerVersion == 0) {
        Disconnect();
        return false;
    }
    // Binding at the lower of the two versions keeps the compositor from sending events newer than
    // version 3.
    m_manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(m_registry, m_managerName,
        &zwlr_foreign_toplevel_manager_v1_interface, std::min(m_managerVersion, kManagerVersion)));
    zwlr_foreign_toplevel_manager_v1_add_listener(m_manager, &Listeners::kManager, this);
    // The windows there are now, each with its details, so the first report is right.
    if (!Roundtrip(deadline)) {
        Disconnect();
        return false;
    }
    return true;
}

void WaylandActiveWindowSource::Disconnect()
{
    // Handle proxies are destroyed before the manager and the connection they belong to.
    for (const auto& [id, handle] : m_handles)
        zwlr_foreign_toplevel_handle_v1_destroy(handle);
    m_handles.clear();
    if (m_manager)
        zwlr_foreign_toplevel_manager_v1_destroy(m_manager);
    m_manager = nullptr;
    if (m_registry)
        wl_registry_destroy(m_registry);
    m_registry = nullptr;
    if (m_connection)
        wl_display_disconnect(m_connection);
    m_connection = nullptr;
    m_managerName = 0;
    m_managerVersion = 0;
    std::lock_guard lock(m_lock);
    m_toplevels = ForeignToplevels {};
}

// The sync callback fires only after the compositor has handled every earlier request, so its
// arrival marks the end of the answers.
bool WaylandActiveWindowSource::Roundtrip(Clock::time_point deadline)
{
    bool answered = false;
    wl_callback* sync = wl_display_sync(m_connection);
    wl_callback_add_listener(sync, &Listeners::kSync, &answered);
    bool ok = true;
    while (ok && !answered) {
        // prepare_read fails while events are already queued, and those must be dispatched before
        // reading.
        if (wl_display_prepare_read(m_connection) != 0) {
            ok = wl_display_dispatch_pending(m_connection) >= 0;
            continue;
        }
        // EAGAIN means a full socket whose rest is sent later, so waiting can still go on.
        const bool flushed = wl_display_flush(m_connection) >= 0 || errno == EAGAIN;
        pollfd fd { wl_display_get_fd(m_connection), POLLIN, 0 };
        const int ready = flushed ? ::poll(&fd, 1, MillisecondsUntil(deadline)) : -1;
        if (ready > 0) {
            ok = wl_display_read_events(m_connection) >= 0 && wl_display_dispatch_pending(m_connection) >= 0;
            continue;
        }
        // errno is saved before cancel_read can change it.
        const int error = errno;
        wl_display_cancel_read(m_connection);
        // Only an interrupted poll is retried. When the deadline passes, MillisecondsUntil gives
        // 0, poll returns 0, and the roundtrip ends false.
        ok = ready < 0 && error == EINTR && flushed;
    }
    wl_callback_destroy(sync);
    // A protocol error raised during dispatch also counts as failure.
    return ok && wl_display_get_error(m_connection) == 0;
}

void WaylandActiveWindowSource::Run(std::stop_token stop)
{
    // The first call reports the windows found by Connect's roundtrips.
    ReportChange();
    while (!stop.stop_requested()) {
        if (wl_display_prepare_read(m_connection) != 0) {
            if (wl_display_dispatch_pending(m_connection) < 0)
                return Lose();
            ReportChange();
            continue;
        }
        // A full socket sends the rest after the next event; only our stop request is queued.
        if (wl_display_flush(m_connection) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(m_connection);
            return Lose();
        }
        // WakeFd lets Stop interrupt the otherwise endless wait.
        pollfd fds[2] = { { wl_display_get_fd(m_connection), POLLIN, 0 }, { m_thread.WakeFd(), POLLIN, 0 } };
        if (::poll(fds, 2, -1) < 0) {
            const int error = errno;
            wl_display_cancel_read(m_connection);
            if (error == EINTR)
                continue;
            return Lose();
        }
        if (fds[1].revents & POLLIN)
            m_thread.ConsumeWake();
        // A wake alone cancels the prepared read so the loop can prepare again. POLLHUP and
        // POLLERR go on to read_events, which fails there and leads to Lose.
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            wl_display_cancel_read(m_connection);
            continue;
        }
        if (wl_display_read_events(m_connection) < 0 || wl_display_dispatch_pending(m_connection) < 0)
            return Lose();
        ReportChange();
    }
}

void WaylandActiveWindowSource::ReportChange()
{
    AppWindow active;
    {
        std::lock_guard lock(m_lock);
        if (!m_toplevels.TakeActiveChange())
            return;
        active = m_toplevels.Active();
    }
    // The handler runs outside the lock, so it can call Applications, which takes the same
    // non-recursive mutex.
    m_handler(active);
}

void WaylandActiveWindowSource::Lose()
{
    {
        std::lock_guard lock(m_lock);
        m_toplevels.Clear();
    }
    ReportChange();
}

void WaylandActiveWindowSource::OnGlobal(std::uint32_t name, const char* interface, std::uint32_t version)
{
    // Only the first manager global is kept.
    if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 && m_managerName == 0) {
        m_managerName = name;
        m_managerVersion = version;
    }
}

void WaylandActiveWindowSource::OnToplevel(zwlr_foreign_toplevel_handle_v1* handle)
{
    // The listener is attached at once, so the handle's first title, app_id and state events reach
    // it.
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &Listeners::kHandle, this);
    const ForeignToplevels::Id id = IdOf(handle);
    // m_handles is used only on the connection's thread or while that thread is stopped, so it
    // needs no lock.
    m_handles[id] = handle;
    std::lock_guard lock(m_lock);
    m_toplevels.Add(id);
}

void WaylandActiveWindowSource::OnClosed(zwlr_foreign_toplevel_handle_v1* handle)
{
    const ForeignToplevels::Id id = IdOf(handle);
    m_handles.erase(id);
    // A closed handle is destroyed here and leaves m_handles, so Disconnect never destroys it a
    // second time.
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
    std::lock_guard lock(m_lock);
    m_toplevels.Close(id);
}

void WaylandActiveWindowSource::OnFinished()
{
    // The compositor destroyed the manager; the windows it named stay until they close.
    if (m_manager)
        zwlr_foreign_toplevel_manager_v1_destroy(m_manager);
    // Nulling the pointer keeps Disconnect from destroying the manager again.
    m_manager = nullptr;
}

std::vector<AppWindow> WaylandActiveWindowSource::Applications()
{
    std::lock_guard lock(m_lock);
    return m_toplevels.Applications(m_self);
}

} // namespace clavora
