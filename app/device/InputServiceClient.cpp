/*
 * Talks to the input service over a local SOCK_SEQPACKET socket. Request stamps each encoded
 * message with a sequence number, sends it and waits under m_mutex for the reader thread to store
 * the reply in m_replies. The reader thread also hands the service's events to the InputLinkEvents
 * callbacks, and after a lost connection it reconnects, sends Hello and asks for the table to be
 * armed again. An eventfd wakes the reader's poll when Close stops it. m_connected, m_fd,
 * m_replies and m_sequence are guarded by m_mutex.
 */
#include "device/InputServiceClient.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace clavora {

using inputd::Message;
using inputd::MessageType;
using inputd::Status;

namespace {

UniqueFd ConnectTo(const std::string& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The path and its terminating NUL must fit; a longer path fails rather than being cut short.
    if (path.size() >= sizeof address.sun_path)
        return {};
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // SEQPACKET keeps message boundaries, so each recv returns one whole message.
    UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!fd.IsValid() || ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {};
    return fd;
}

} // namespace

InputServiceClient::InputServiceClient(std::string socketPath)
    : m_socketPath(std::move(socketPath))
    , m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

InputServiceClient::~InputServiceClient()
{
    Close();
}

bool InputServiceClient::Open(InputLinkEvents events)
{
    // A second Open keeps the first callbacks.
    if (IsOpen())
        return true;
    // The callbacks are set before the reader starts, because it may call them at once.
    m_events = std::move(events);
    if (!Connect())
        return false;
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
    }
    // The reader must run before Hello is sent, since only the reader takes in the reply.
    m_reader = std::jthread([this](std::stop_token stop) { ReadLoop(stop); });
    Message hello;
    hello.type = MessageType::Hello;
    hello.version = inputd::kProtocolVersion;
    if (Request(hello))
        return true;
    std::fprintf(stdout, "input service: %s refused the connection\n", m_socketPath.c_str());
    Close();
    return false;
}

bool InputServiceClient::Connect()
{
    UniqueFd fd = ConnectTo(m_socketPath);
    if (!fd.IsValid())
        return false;
    std::lock_guard lock(m_mutex);
    m_fd = std::move(fd);
    m_connected = true;
    return true;
}

void InputServiceClient::Close()
{
    // The reader runs only after a successful Connect in Open; otherwise only the state below is
    // reset.
    if (m_reader.joinable()) {
        // Released while the connection still stands; closing it would release them anyway.
        ResetReports();
        m_reader.request_stop();
        // Wakes the reader's poll so it sees the stop request.
        eventfd_write(m_wake.Get(), 1);
        m_reader.join();
        // The reader leaves the wake-up unread; left standing it would end the reader of the
        // next connection at once, and no answer would ever arrive again.
        eventfd_t ignored;
        eventfd_read(m_wake.Get(), &ignored);
    }
    std::lock_guard lock(m_mutex);
    m_open = false;
    m_connected = false;
    m_fd.Reset();
    m_replies.clear();
    // Cleared after the join, so no callback runs once Close returns.
    m_events = {};
    // Wakes any waiting Request, which then fails because m_connected is false.
    m_replied.notify_all();
}

bool InputServiceClient::IsOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

Status InputServiceClient::LastRefusal() const
{
    std::lock_guard lock(m_mutex);
    return m_lastRefusal;
}

bool InputServiceClient::Arm(std::span<const WatchedKeyAction> table)
{
    Message request;
    request.type = MessageType::Arm;
    // Entries past kMaxArmEntries are dropped.
    request.table.assign(table.begin(), table.begin() + std::min(table.size(), inputd::kMaxArmEntries));
    return Request(std::move(request));
}

bool InputServiceClient::Disarm()
{
    Message request;
    request.type = MessageType::Disarm;
    return Request(request);
}

bool InputServiceClient::SetRecording(bool on)
{
    Message request;
    request.type = MessageType::Record;
    request.on = on;
    return Request(request);
}

bool InputServiceClient::Report(KeyActionKind kind, int value, bool pressed)
{
    // The value must fit the 16-bit report field.
    if (value < 0 || value > 0xFFFF)
        return false;
    Message request;
    request.type = MessageType::Report;
    request.report = {kind, static_cast<std::uint16_t>(value)};
    request.pressed = pressed;
    return Request(request);
}

bool InputServiceClient::Key(int usage, bool pressed)
{
    return Report(KeyActionKind::Key, usage, pressed);
}

bool InputServiceClient::MouseButton(int bit, bool pressed)
{
    return Report(KeyActionKind::Mouse, bit, pressed);
}

bool InputServiceClient::Consumer(int usage, bool pressed)
{
    return Report(KeyActionKind::Consumer, usage, pressed);
}

bool InputServiceClient::SystemControl(int usage, bool pressed)
{
    return Report(KeyActionKind::System, usage, pressed);
}

void InputServiceClient::ResetReports()
{
    Message request;
    request.type = MessageType::Release;
    Request(request);
}

bool InputServiceClient::Request(Message request)
{
    std::unique_lock lock(m_mutex);
    if (!m_connected)
        return false;
    // Skips 0 when the counter wraps.
    if (++m_sequence == 0)
        ++m_sequence; // 0 marks the service's own events
    request.sequence = m_sequence;
    const std::uint16_t sequence = request.sequence;
    const std::vector<std::uint8_t> bytes = inputd::Encode(request);
    if (::send(m_fd.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
        return false;
    // wait_for releases the lock, so the reader can store the reply; it wakes on this sequence's
    // reply or on a lost connection, and gives up after kReplyTimeout.
    const bool answered = m_replied.wait_for(lock, kReplyTimeout, [&] {
        return m_replies.count(sequence) != 0 || !m_connected;
    });
    const auto reply = m_replies.find(sequence);
    // A connection lost before the reply arrived also gives false.
    if (!answered || reply == m_replies.end())
        return false;
    const Status status = reply->second;
    m_replies.erase(reply);
    // Kept for LastRefusal; an Ok reply leaves the last refusal in place.
    if (status != Status::Ok)
        m_lastRefusal = status;
    return status == Status::Ok;
}

void InputServiceClient::ReadLoop(std::stop_token stop)
{
    std::uint8_t buffer[inputd::kMaxMessageSize];
    while (!stop.stop_requested()) {
        int fd = -1;
        {
            std::lock_guard lock(m_mutex);
            // The descriptor is copied under the lock and polled without it, so Request is not
            // held up meanwhile.
            fd = m_connected ? m_fd.Get() : -1;
        }
        if (fd < 0) {
            // Waits kReconnectPause, or less when Close writes the eventfd.
            pollfd wake = {m_wake.Get(), POLLIN, 0};
            ::poll(&wake, 1, static_cast<int>(kReconnectPause.count()));
            // A failed connect goes back to the pause on the next pass.
            if (stop.stop_requested() || !Connect())
                continue;
            std::fprintf(stdout, "input service: connected again\n");
            Message hello;
            hello.type = MessageType::Hello;
            hello.version = inputd::kProtocolVersion;
            // The answer comes through this loop, so it cannot be waited for here.
            const std::vector<std::uint8_t> bytes = inputd::Encode(hello);
            ::send(m_fd.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
            // The service does not keep the table across connections, so the owner is asked to arm
            // it again.
            if (m_events.rearm)
                m_events.rearm();
            continue;
        }
        pollfd fds[2] = {{m_wake.Get(), POLLIN, 0}, {fd, POLLIN, 0}};
        // No timeout: blocks until the eventfd or the socket is readable.
        if (::poll(fds, 2, -1) < 0) {
            if (errno != EINTR)
                ::poll(nullptr, 0, 100); // never spin on a failing poll
            continue;
        }
        // The wake-up is left unread; Close reads it.
        if (fds[0].revents & POLLIN)
            break;
        if (fds[1].revents == 0)
            continue;
        // MSG_DONTWAIT, so a readiness report without data never blocks the loop.
        const ssize_t size = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (size < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // A size of 0 means the service closed the socket; waiting requests are woken to fail, and
        // the next pass reconnects.
        if (size <= 0) {
            std::fprintf(stdout, "input service: connection lost\n");
            std::lock_guard lock(m_mutex);
            m_connected = false;
            m_fd.Reset();
            m_replied.notify_all();
            continue;
        }
        // Messages that do not decode are dropped.
        if (const std::optional<Message> message = inputd::Decode({buffer, static_cast<std::size_t>(size)}))
            Dispatch(*message);
    }
}

void InputServiceClient::Dispatch(const Message& message)
{
    switch (message.type) {
    case MessageType::Reply: {
        std::lock_guard lock(m_mutex);
        // Answers that came too late for their request are dropped, so the map stays small.
        if (m_replies.size() >= kMaxPendingReplies)
            m_replies.clear();
        // Sequence 0 marks the service's own events, which no Request waits for.
        if (message.sequence != 0)
            m_replies[message.sequence] = message.status;
        m_replied.notify_all();
        break;
    }
    case MessageType::Watched:
        // The callbacks run on the reader thread, so a slow one delays replies to every Request.
        if (m_events.watched)
            m_events.watched(message.watched);
        break;
    case MessageType::Recorded:
        if (m_events.recorded)
            m_events.recorded(message.recorded);
        break;
    case MessageType::Rearm:
        if (m_events.rearm)
            m_events.rearm();
        break;
    default:
        break;
    }
}

} // namespace clavora
