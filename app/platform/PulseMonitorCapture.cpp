/*
 * Run waits on m_changed until the capture is active, builds a Session on its own stack and
 * publishes it in m_session under m_lock, so that SetActive and the destructor can wake its main
 * loop. The Session connects a libpulse context and asks for server info. Each reply starts a
 * record stream on the default sink's monitor, whose packets go to m_onData and whose state goes
 * to SetRecording. When the server fails, Run pauses before building a new Session.
 */
#include "platform/PulseMonitorCapture.h"

#include <pulse/pulseaudio.h>

#include <chrono>

namespace clavora {
namespace {

// After the server goes away, Run waits this long before connecting again, or less when stopped or
// deactivated.
constexpr auto kRetryPause = std::chrono::seconds(1);
// Packets of about 10 ms: often enough for 15 ms frames, rare enough to cost little.
constexpr int kPacketMs = 10;

} // namespace

// One connection to the server, from connecting to failing or being told to stop. Lives on the
// capture thread.
class PulseMonitorCapture::Session {
public:
    explicit Session(PulseMonitorCapture& owner) : m_owner(owner)
    {
        m_loop = pa_mainloop_new();
        m_context = pa_context_new(pa_mainloop_get_api(m_loop), owner.m_clientName.c_str());
        pa_context_set_state_callback(m_context, &Session::OnContextState, this);
        pa_context_set_subscribe_callback(m_context, &Session::OnServerEvent, this);
        // With NOAUTOSPAWN no server is started. A failed connect makes Run return true at once,
        // so the owner retries after the pause.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            m_failed = true;
    }

    ~Session()
    {
        // The stream is dropped while its context still exists; this also clears the owner's
        // recording flag.
        DropStream();
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        pa_mainloop_free(m_loop);
    }

    // Called from other threads under m_lock: a blocking iterate returns, so Run checks Wanted
    // again.
    void Wake() { pa_mainloop_wakeup(m_loop); }

    // Runs the loop until the owner no longer wants data or the server is gone. True when the
    // server went away (worth trying again).
    bool Run()
    {
        while (!m_failed && m_owner.Wanted()) {
            // Blocks until an event or a wake-up; a negative result ends the session as failed.
            if (pa_mainloop_iterate(m_loop, 1, nullptr) < 0)
                m_failed = true;
        }
        return m_failed;
    }

private:
    static void OnContextState(pa_context* context, void* self)
    {
        auto* session = static_cast<Session*>(self);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            // Only server-facility events are subscribed, which is enough to hear default-sink
            // changes; no completion callback is needed.
            pa_operation_unref(pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr));
            session->AskDefaultSink();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            session->m_failed = true;
            break;
        default:
            break;
        }
    }

    // The server's settings changed: perhaps the default sink.
    static void OnServerEvent(pa_context*, pa_subscription_event_type_t type, uint32_t, void* self)
    {
        // The facility mask strips the change-type bits (new, change, remove).
        if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SERVER)
            static_cast<Session*>(self)->AskDefaultSink();
    }

    void AskDefaultSink()
    {
        if (pa_operation* op = pa_context_get_server_info(m_context, &Session::OnServerInfo, this))
            pa_operation_unref(op);
    }

    static void OnServerInfo(pa_context*, const pa_server_info* info, void* self)
    {
        auto* session = static_cast<Session*>(self);
        if (!info || !info->default_sink_name)
            return;
        const std::string monitor = std::string(info->default_sink_name) + ".monitor";
        // Records again when the default sink changed, or when there is no stream (first reply, or
        // after Record failed). Example: default sink "speakers" gives device "speakers.monitor".
        if (monitor != session->m_device || !session->m_stream)
            session->Record(monitor);
    }

    void Record(const std::string& device)
    {
        // Only one stream feeds m_onData at a time.
        DropStream();
        m_device = device;
        const bool isFloat = m_owner.m_format == Format::Float32;
        const pa_sample_spec spec { isFloat ? PA_SAMPLE_FLOAT32LE : PA_SAMPLE_S16LE, kRate, kChannels };
        m_stream = pa_stream_new(m_context, "monitor", &spec, nullptr);
        if (!m_stream)
            return;
        pa_stream_set_state_callback(m_stream, &Session::OnStreamState, this);
        pa_stream_set_read_callback(m_stream, &Session::OnRead, this);
        pa_buffer_attr attr {};
        // A maxlength of -1 leaves the maximum to the server.
        attr.maxlength = static_cast<uint32_t>(-1);
        // For example, 10 ms at 48 kHz stereo is 480 frames: 3840 bytes as Float32, 1920 bytes as
        // Signed16.
        attr.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(kPacketMs * 1000, &spec));
        // ADJUST_LATENCY lets the server size its buffering to fragsize. On failure m_stream is
        // null, so the next server event tries again.
        if (pa_stream_connect_record(m_stream, m_device.c_str(), &attr, PA_STREAM_ADJUST_LATENCY) < 0)
            DropStream();
    }

    void DropStream()
    {
        // Cleared even without a stream, so IsRecording is false whenever a stream ends.
        m_owner.SetRecording(false);
        if (!m_stream)
            return;
        // The callbacks are cleared first, so none reaches this session after the stream is
        // released.
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_read_callback(m_stream, nullptr, nullptr);
        // Failed or terminated streams are only unreffed, not disconnected.
        if (pa_stream_get_state(m_stream) == PA_STREAM_READY || pa_stream_get_state(m_stream) == PA_STREAM_CREATING)
            pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }

    static void OnStreamState(pa_stream* stream, void* self)
    {
        auto* session = static_cast<Session*>(self);
        const pa_stream_state_t state = pa_stream_get_state(stream);
        session->m_owner.SetRecording(state == PA_STREAM_READY);
        // The sink went away; the next default-sink change (or a new session) records again.
        if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
            session->m_device.clear();
    }

    static void OnRead(pa_stream* stream, size_t, void* self)
    {
        auto* session = static_cast<Session*>(self);
        const void* data = nullptr;
        size_t bytes = 0;
        // Drains everything readable; each peeked fragment must be dropped before the next peek.
        while (pa_stream_readable_size(stream) > 0) {
            if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
                return;
            // A hole (no data but a length) carries nothing to analyse.
            if (data)
                session->m_owner.m_onData(std::span(static_cast<const std::byte*>(data), bytes));
            // Holes are dropped too; otherwise the same hole would be peeked again.
            pa_stream_drop(stream);
        }
    }

    PulseMonitorCapture& m_owner;
    pa_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    std::string m_device;
    bool m_failed = false;
};

// m_thread is declared last, so every member Run uses is initialised before the thread starts.
PulseMonitorCapture::PulseMonitorCapture(Format format, std::string clientName, OnData onData)
    : m_format(format), m_clientName(std::move(clientName)), m_onData(std::move(onData)),
      m_thread([this] { Run(); })
{
}

PulseMonitorCapture::~PulseMonitorCapture()
{
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
        // Waking the loop makes a running session notice m_stop; notify_all covers a Run that is
        // waiting.
        if (m_session)
            m_session->Wake();
    }
    m_changed.notify_all();
    m_thread.join();
}

void PulseMonitorCapture::SetActive(bool active)
{
    {
        std::lock_guard lock(m_lock);
        // Setting the same value again does nothing.
        if (m_active == active)
            return;
        m_active = active;
        if (m_session)
            m_session->Wake();
    }
    m_changed.notify_all();
}

bool PulseMonitorCapture::IsRecording() const
{
    std::lock_guard lock(m_lock);
    return m_recording;
}

bool PulseMonitorCapture::Wanted() const
{
    std::lock_guard lock(m_lock);
    return m_active && !m_stop;
}

void PulseMonitorCapture::SetRecording(bool recording)
{
    std::lock_guard lock(m_lock);
    m_recording = recording;
}

void PulseMonitorCapture::Run()
{
    for (;;) {
        {
            std::unique_lock lock(m_lock);
            m_changed.wait(lock, [this] { return m_stop || m_active; });
            if (m_stop)
                return;
        }
        bool serverGone = false;
        {
            // m_session is set only while this Session lives and is cleared under the lock before
            // it is destroyed, so Wake never reaches a dead Session.
            Session session(*this);
            {
                std::lock_guard lock(m_lock);
                m_session = &session;
            }
            serverGone = session.Run();
            std::lock_guard lock(m_lock);
            m_session = nullptr;
        }
        if (serverGone) {
            std::unique_lock lock(m_lock);
            // If deactivated, the loop goes back to waiting for activity; otherwise a new Session
            // connects after the pause.
            m_changed.wait_for(lock, kRetryPause, [this] { return m_stop || !m_active; });
        }
    }
}

} // namespace clavora
