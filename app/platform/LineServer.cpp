/*
 * Serves a Unix stream socket on one worker thread that polls a wake pipe, the listening socket
 * and every client, answering each complete line through the handler. Start opens the socket and
 * pipe, then launches Serve. Stop writes a byte to the pipe, which makes Serve return, then joins
 * the thread and removes the socket file. Clients live only in Serve's local vector, so their
 * state never leaves that thread; Accept appends to it and ServeClient reports whether a client is
 * kept.
 */
#include "platform/LineServer.h"

#include "platform/LocalSocket.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <vector>

namespace clavora {

namespace {

using Clock = std::chrono::steady_clock;

// Pending connections the kernel holds until Accept takes them; the client limit is applied only
// after accepting.
constexpr int kBacklog = 8;

} // namespace

// pending holds the bytes received after the last line end; idleSince restarts the idle deadline
// each time a line is answered.
struct LineServer::Client {
    UniqueFd fd;
    std::string pending;
    Clock::time_point idleSince;
};

LineServer::~LineServer() { Stop(); }

bool LineServer::Start(const std::string& path, const Limits& limits, Handler handler)
{
    // Stopping first lets Start be called on a running server without leaving the old thread
    // behind.
    Stop();
    UniqueFd listen(ListenOnLocalSocket(path, kBacklog));
    if (!listen.IsValid())
        return false;
    int wake[2];
    // If the pipe fails, the listening descriptor closes with the local UniqueFd and the file is
    // unlinked, so nothing stays at the path.
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::unlink(path.c_str());
        return false;
    }
    m_wakeRead.Reset(wake[0]);
    m_wakeWrite.Reset(wake[1]);
    m_listen = std::move(listen);
    m_path = path;
    m_limits = limits;
    m_handler = std::move(handler);
    m_thread = std::thread([this] { Serve(); });
    return true;
}

void LineServer::Stop()
{
    // Only a started server has a thread to join; any event on the wake pipe makes Serve return,
    // so one byte is enough.
    if (m_thread.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeWrite.Get(), &stop, 1);
        m_thread.join();
    }
    if (!m_path.empty())
        ::unlink(m_path.c_str());
    m_path.clear();
    m_listen.Reset();
    m_wakeRead.Reset();
    m_wakeWrite.Reset();
}

void LineServer::Serve()
{
    std::vector<Client> clients;
    for (;;) {
        // Index 0 is the wake pipe, 1 the listening socket, and 2 onward the clients in vector
        // order; the set is rebuilt each pass because clients come and go.
        std::vector<pollfd> fds { { m_wakeRead.Get(), POLLIN, 0 }, { m_listen.Get(), POLLIN, 0 } };
        auto nextIdle = Clock::time_point::max();
        for (const Client& client : clients) {
            fds.push_back({ client.fd.Get(), POLLIN, 0 });
            nextIdle = std::min(nextIdle, client.idleSince + m_limits.idleDeadline);
        }
        int timeout = -1;
        if (!clients.empty())
            timeout = static_cast<int>(std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(nextIdle - Clock::now()).count()));
        if (::poll(fds.data(), fds.size(), timeout) < 0) {
            if (errno == EINTR)
                continue;
            // Any poll error other than an interruption ends the serving thread.
            return;
        }
        if (fds[0].revents)
            return;
        const auto now = Clock::now();
        // Clients first: their indices in `fds` match `clients` only before any is added.
        for (size_t i = clients.size(); i-- > 0;) {
            // A client with events is read, and a hang-up reads 0 bytes and ends it; one without
            // events is kept only while its idle deadline lies ahead. Walking backward, erasing
            // index i shifts only clients already handled.
            const bool keep = fds[i + 2].revents ? ServeClient(clients[i]) : now < clients[i].idleSince + m_limits.idleDeadline;
            if (!keep)
                clients.erase(clients.begin() + static_cast<long>(i));
        }
        if (fds[1].revents & POLLIN)
            Accept(clients);
    }
}

void LineServer::Accept(std::vector<Client>& clients)
{
    UniqueFd accepted(::accept4(m_listen.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    // A peer of another user is closed at once, without a reply, when the UniqueFd goes out of
    // scope.
    if (!accepted.IsValid() || !PeerIsSameUser(accepted.Get()))
        return;
    if (clients.size() >= m_limits.maxClients) {
        // Accepting and closing keeps the backlog from filling with peers that would wait on.
        SendAll(accepted.Get(), "error: too many clients\n", Clock::now());
        return;
    }
    clients.push_back({ std::move(accepted), {}, Clock::now() });
}

// Reads what the client sent and answers every complete line; false when it is done.
bool LineServer::ServeClient(Client& client)
{
    char buffer[4096];
    // One read per poll wakeup; MSG_DONTWAIT keeps a readiness that turns out empty from blocking
    // the thread.
    const ssize_t n = ::recv(client.fd.Get(), buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return true;
    if (n <= 0)
        return false;
    client.pending.append(buffer, static_cast<size_t>(n));
    size_t end;
    while ((end = client.pending.find('\n')) != std::string::npos) {
        std::string line = client.pending.substr(0, end);
        // Each line is cut from the front together with its '\n': pending "ab\r\ncd" yields "ab"
        // and keeps "cd" for the next read.
        client.pending.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The break leaves end at a found line end, which the check after the loop answers with an
        // error.
        if (line.size() > m_limits.maxLine)
            break;
        client.idleSince = Clock::now();
        const std::string reply = m_handler(line) + "\n";
        // A reply not taken before sendDeadline ends the connection, and so does the first reply
        // when oneRequest is set.
        if (!SendAll(client.fd.Get(), reply, Clock::now() + m_limits.sendDeadline) || m_limits.oneRequest)
            return false;
    }
    // Also catches an unfinished line already longer than maxLine, so a client that sends no line
    // end cannot grow pending without bound.
    if (client.pending.size() > m_limits.maxLine || end != std::string::npos) {
        SendAll(client.fd.Get(), "error: line too long\n", Clock::now() + m_limits.sendDeadline);
        return false;
    }
    return true;
}

} // namespace clavora
