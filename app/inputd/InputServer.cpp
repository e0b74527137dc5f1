/*
 * Runs the input service's single poll loop. It wakes on a stop eventfd, the listening socket,
 * session changes and each client socket, answers every request with a Reply, and hands key events
 * from the key source to one InputFilter. One client at a time is the owner: the last one to Arm
 * or switch recording on gets Watched and Recorded events through SendToOwner. The owner's fd is
 * kept under its own mutex because the filter's sinks call SendToOwner from the thread that reads
 * the key events. Keyboards are taken on Arm or Record, and given back with held keys released
 * when the owner leaves or its session stops being active.
 */
#include "inputd/InputServer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace clavora {

using inputd::Message;
using inputd::MessageType;
using inputd::Status;

namespace {

// A poll error that is not an interruption is waited out, never spun on.
constexpr int kPollErrorPauseMs = 100;

} // namespace

InputServer::InputServer(InputServerParts parts, UniqueFd listenFd)
    : m_device(parts.device)
    , m_source(std::move(parts.source))
    , m_sessions(parts.sessions)
    , m_keyboards(std::move(parts.keyboards))
    , m_filter(parts.device)
    , m_listen(std::move(listenFd))
    , m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    // Notify keys become Watched events for the owner. This runs inside the filter's lock, so it
    // only encodes and sends without waiting.
    m_filter.SetWatchedSink([this](const FilterKeyEvent& key) {
        Message event;
        event.type = MessageType::Watched;
        event.watched = key;
        SendToOwner(event);
    });
}

InputServer::~InputServer()
{
    // The owner fd is cleared first, so no event goes out while the keyboards are given back.
    SetOwner(nullptr);
    GiveBackKeyboards();
}

void InputServer::Stop()
{
    // Only wakes the loop; Run sees the eventfd readable and returns.
    eventfd_write(m_wake.Get(), 1);
}

void InputServer::Run(std::chrono::milliseconds idleExit)
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point idleSince = Clock::now();
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        // The first three slots are fixed (wake 0, listen 1, sessions 2), and client i sits at 3 +
        // i, which the loops below rely on.
        fds.push_back({m_wake.Get(), POLLIN, 0});
        fds.push_back({m_listen.Get(), POLLIN, 0});
        fds.push_back({m_sessions.ChangeFd(), POLLIN, 0});
        for (const auto& client : m_clients)
            fds.push_back({client->fd.Get(), POLLIN, 0});
        int timeout = -1;
        // The idle exit applies only when no client is connected; otherwise a timeout of -1 waits
        // indefinitely.
        if (idleExit.count() > 0 && m_clients.empty()) {
            // Rounded up: a poll of the rounded-down time would wake just before the end and
            // end the quiet spell up to a millisecond early.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(idleSince + idleExit - Clock::now());
            // The quiet spell is over, so Run returns.
            if (left.count() <= 0)
                return;
            timeout = static_cast<int>(left.count());
        }
        const int ready = ::poll(fds.data(), fds.size(), timeout);
        if (ready < 0) {
            if (errno != EINTR) {
                std::fprintf(stderr, "clavora-inputd: poll failed: %s\n", std::strerror(errno));
                ::poll(nullptr, 0, kPollErrorPauseMs);
            }
            continue;
        }
        // Stop wins over all other work in the same round.
        if (fds[0].revents & POLLIN)
            return;
        if (fds[2].revents & POLLIN) {
            m_sessions.Acknowledge();
            OnSessionsChanged();
        }
        // Walked from the back, so Drop erasing client i does not shift the clients, or their fds
        // slots, still to be visited.
        for (std::size_t i = m_clients.size(); i-- > 0;) {
            const short events = fds[3 + i].revents;
            if (events == 0)
                continue;
            // A hang-up or error without data drops the client; with data, a failed Serve drops it
            // too.
            if ((events & POLLIN) ? !Serve(*m_clients[i]) : true)
                Drop(i);
        }
        // Accepted after the walk, so the new client has no slot in this round's fds.
        if (fds[1].revents & POLLIN)
            Accept();
        // The idle time is measured from the last round that still had a client.
        if (!m_clients.empty())
            idleSince = Clock::now();
    }
}

void InputServer::Accept()
{
    UniqueFd fd(::accept4(m_listen.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!fd.IsValid())
        return;
    ucred peer = {};
    socklen_t size = sizeof peer;
    // Without credentials, or with kMaxClients already connected, fd goes out of scope here.
    if (::getsockopt(fd.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || m_clients.size() >= kMaxClients)
        return; // closing it tells the peer
    auto client = std::make_unique<Client>();
    client->fd = std::move(fd);
    client->uid = peer.uid;
    // Checked once here and again on each session change. A client that is not allowed stays
    // connected, but every request it sends gets NotAllowed.
    client->allowed = m_sessions.IsActive(peer.uid);
    std::fprintf(stdout, "clavora-inputd: client pid %d uid %u %s\n", static_cast<int>(peer.pid),
                 static_cast<unsigned>(peer.uid), client->allowed ? "accepted" : "not in the active session");
    m_clients.push_back(std::move(client));
}

bool InputServer::Serve(Client& client)
{
    std::uint8_t buffer[inputd::kMaxMessageSize + 1];
    // MSG_TRUNC makes recv return the datagram's full length, so an oversized one shows. A
    // 2000-byte datagram fills the 1543-byte buffer and length is 2000, so Decode is skipped and
    // Malformed goes back.
    const ssize_t size = ::recv(client.fd.Get(), buffer, sizeof buffer, MSG_TRUNC | MSG_DONTWAIT);
    if (size < 0)
        return errno == EAGAIN || errno == EINTR;
    if (size == 0)
        return false; // the program went away
    // A datagram longer than any request is cut short by recv; it is refused, not guessed at.
    const std::size_t length = static_cast<std::size_t>(size);
    const std::span<const std::uint8_t> bytes(buffer, std::min(length, sizeof buffer));
    const std::optional<Message> request = length <= inputd::kMaxMessageSize ? inputd::Decode(bytes) : std::nullopt;
    if (!request) {
        // The reply names the request if its type byte is known, and Hello otherwise, under
        // whatever sequence the first bytes hold.
        const bool known = !bytes.empty() && inputd::IsKnownType(bytes[0]);
        Reply(client, inputd::SequenceOf(bytes), known ? static_cast<MessageType>(bytes[0]) : MessageType::Hello,
              Status::Malformed);
        return true;
    }
    Reply(client, request->sequence, request->type, Handle(client, *request));
    return true;
}

Status InputServer::Handle(Client& client, const Message& request)
{
    // Checked before anything else, Hello included.
    if (!client.allowed)
        return Status::NotAllowed;
    switch (request.type) {
    case MessageType::Hello:
        return request.version == inputd::kProtocolVersion ? Status::Ok : Status::Unknown;
    case MessageType::Arm:
        // The arming client becomes the owner, replacing any earlier one.
        SetOwner(&client);
        m_filter.Arm(request.table);
        // Arming clears the forgotten state, which ends the Rearm prompts.
        m_forgotten = false;
        TakeKeyboards();
        // Arm succeeds only if the keyboards are held; the table stays set either way.
        return m_taken ? Status::Ok : Status::Unavailable;
    case MessageType::Disarm:
        m_filter.Disarm();
        return Status::Ok;
    case MessageType::Report: {
        if (!m_device.FindVirtualDevice())
            return Status::Unavailable;
        // Marked before writing, so Drop releases the program's keys even if this report fails.
        client.pressed = true;
        const int value = request.report.value;
        bool written = false;
        switch (request.report.kind) {
        case KeyActionKind::Key: written = m_device.Key(value, request.pressed, KeyOwner::Program); break;
        case KeyActionKind::Consumer: written = m_device.Consumer(value, request.pressed, KeyOwner::Program); break;
        case KeyActionKind::Mouse: written = m_device.MouseButton(value, request.pressed, KeyOwner::Program); break;
        case KeyActionKind::System:
            written = m_device.SystemControl(value, request.pressed, KeyOwner::Program);
            break;
        case KeyActionKind::Swallow:
        case KeyActionKind::Notify:
            // Swallow and Notify have no output on the device, so they cannot be reported.
            return Status::Malformed;
        }
        return written ? Status::Ok : Status::Malformed;
    }
    case MessageType::Release:
        // Releases every key owned by the program, whichever client pressed it.
        m_device.ReleaseOwner(KeyOwner::Program);
        return Status::Ok;
    case MessageType::Record:
        if (request.on) {
            SetOwner(&client);
            m_filter.SetRecorder([this](const PhysicalKeyEvent& key) {
                Message event;
                event.type = MessageType::Recorded;
                event.recorded = key;
                SendToOwner(event);
            });
            // Set before TakeKeyboards, which returns at once when the keyboards are already
            // taken.
            m_source->SetAllKeyboards(true);
            TakeKeyboards();
            return m_taken ? Status::Ok : Status::Unavailable;
        }
        // Switching recording off keeps the keyboards and the owner; only the recorder and the
        // all-keyboards switch are cleared.
        m_filter.SetRecorder(nullptr);
        m_source->SetAllKeyboards(false);
        return Status::Ok;
    default:
        return Status::Unknown; // events are not requests
    }
}

void InputServer::Reply(Client& client, std::uint16_t sequence, MessageType request, Status status)
{
    Message reply;
    reply.type = MessageType::Reply;
    reply.sequence = sequence;
    reply.request = request;
    reply.status = status;
    const std::vector<std::uint8_t> bytes = inputd::Encode(reply);
    // A client that does not read its answers loses them; the service never waits for it.
    ::send(client.fd.Get(), bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

void InputServer::Drop(std::size_t index)
{
    Client* client = m_clients[index].get();
    // Ownership is checked before the erase, which destroys the Client and would leave m_owner
    // dangling.
    const bool owner = client == m_owner;
    if (owner) {
        SetOwner(nullptr);
        GiveBackKeyboards();
    }
    // Whatever the program pressed and did not release would otherwise stay down.
    if (owner || client->pressed)
        m_device.ReleaseOwner(KeyOwner::Program);
    m_clients.erase(m_clients.begin() + static_cast<std::ptrdiff_t>(index));
}

void InputServer::OnSessionsChanged()
{
    // Every client's permission follows the session, not only the owner's.
    for (const auto& client : m_clients)
        client->allowed = m_sessions.IsActive(client->uid);
    if (!m_owner)
        return;
    // m_forgotten makes the give-back happen only once per lost session.
    if (!m_owner->allowed && !m_forgotten) {
        std::fprintf(stdout, "clavora-inputd: the session of uid %u is no longer active\n", static_cast<unsigned>(m_owner->uid));
        GiveBackKeyboards();
        m_device.ReleaseOwner(KeyOwner::Program);
        m_forgotten = true;
    } else if (m_owner->allowed && m_forgotten) {
        // While the owner is forgotten, every session change that finds it allowed again sends
        // Rearm, until the program arms anew.
        Message rearm;
        rearm.type = MessageType::Rearm;
        SendToOwner(rearm);
    }
}

void InputServer::SetOwner(Client* client)
{
    // m_owner is used only on the loop's thread. The fd copy is what the sinks read, under
    // m_ownerMutex.
    m_owner = client;
    std::lock_guard lock(m_ownerMutex);
    m_ownerFd = client ? client->fd.Get() : -1;
}

void InputServer::TakeKeyboards()
{
    // If the keyboards are already taken, Arm and Record leave the running source as it is.
    if (m_taken)
        return;
    if (!m_device.FindVirtualDevice()) {
        std::fprintf(stderr, "clavora-inputd: the virtual keyboard cannot be created\n");
        return;
    }
    m_source->SetKeyboards(m_keyboards);
    // Every physical key event goes to the filter, and m_taken is whatever Start reports.
    m_taken = m_source->Start([this](const PhysicalKeyEvent& event) { m_filter.OnPhysicalKey(event); });
}

void InputServer::GiveBackKeyboards()
{
    // Recorder and table are cleared before the source stops, so keys arriving in between pass
    // straight through.
    m_filter.SetRecorder(nullptr);
    m_filter.Disarm();
    if (m_taken) {
        m_source->Stop();
        m_source->SetAllKeyboards(false);
        m_taken = false;
    }
    // Runs even when nothing was taken; with an empty held list it does nothing.
    m_filter.ReleaseHeldKeys();
}

void InputServer::SendToOwner(const Message& event)
{
    // Encoded outside the lock, which covers only reading the fd and the send. With no owner, the
    // event is dropped.
    const std::vector<std::uint8_t> bytes = inputd::Encode(event);
    std::lock_guard lock(m_ownerMutex);
    if (m_ownerFd >= 0)
        ::send(m_ownerFd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

} // namespace clavora
