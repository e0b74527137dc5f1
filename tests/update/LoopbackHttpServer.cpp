/*
 * Serves HTTP on a system-chosen loopback port with one background thread. Run polls the listener
 * and a wake pipe, accepts a connection, and Answer reads its head, records it, replies from the
 * path map and closes it. Held and silent replies park that thread in WaitForRelease on the
 * condition variable until Release or destruction. The destructor sets m_stopping, notifies the
 * condition variable and writes to the pipe so poll returns, then joins before closing
 * descriptors. If any setup step fails, no thread starts and m_port stays 0.
 */
#include "LoopbackHttpServer.h"

#include "platform/LocalSocket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace clavora::test {

namespace {

// Reading stops past 16 KiB even when no blank line has arrived.
constexpr size_t kMaxHeadBytes = 16 * 1024;

// Bytes read past the blank line, such as a body, are dropped; the +2 keeps the last header line's
// CRLF but not the empty line.
std::string ReadHead(int fd)
{
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHeadBytes) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        head.append(buffer, static_cast<size_t>(n));
    }
    // Every line of the head keeps its line end.
    return head.substr(0, head.find("\r\n\r\n") + 2);
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    // Bound below with port 0, so the kernel picks a free port, which getsockname reads back.
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(m_listener, 8) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0
        || pipe2(m_wake, O_CLOEXEC) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_changed.notify_all();
    // Writing to the pipe makes Run's poll return; notify_all has already woken a thread waiting
    // for release.
    if (m_wake[1] >= 0 && write(m_wake[1], "x", 1) < 0) {
        // The thread also ends once the listener is closed below.
    }
    if (m_thread.joinable())
        m_thread.join();
    // Closed only after the join, so the thread never polls a closed descriptor.
    for (int fd : { m_listener, m_wake[0], m_wake[1] }) {
        if (fd >= 0)
            close(fd);
    }
}

// A later Serve for the same path replaces the earlier reply.
void LoopbackHttpServer::Serve(const std::string& path, const HttpReply& reply)
{
    std::lock_guard lock(m_lock);
    m_replies[path] = reply;
}

std::string LoopbackHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> LoopbackHttpServer::Requests()
{
    std::lock_guard lock(m_lock);
    return m_requests;
}

void LoopbackHttpServer::Release()
{
    {
        std::lock_guard lock(m_lock);
        m_released = true;
    }
    m_changed.notify_all();
}

bool LoopbackHttpServer::WaitForRelease()
{
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return m_released || m_stopping; });
    // Returns false whenever the server is stopping, even if already released; m_released is never
    // reset, so after one Release every later held reply goes straight through.
    return !m_stopping;
}

void LoopbackHttpServer::Run()
{
    for (;;) {
        // Infinite timeout; any event on the wake pipe ends the thread, and the byte is never
        // read, so the pipe stays readable.
        pollfd fds[2] { { m_listener, POLLIN, 0 }, { m_wake[0], POLLIN, 0 } };
        if (poll(fds, 2, -1) < 0 || fds[1].revents != 0)
            return;
        const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // Connections are answered one after another, so a held reply delays every later
        // connection.
        Answer(connection);
        close(connection);
    }
}

void LoopbackHttpServer::Answer(int connection)
{
    const std::string head = ReadHead(connection);
    // The path is the text between the first two spaces of the request line, e.g. "GET /a.zip
    // HTTP/1.1" gives "/a.zip"; a query string stays part of it.
    const size_t pathStart = head.find(' ') + 1;
    const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
    HttpReply reply { 404, "not found" };
    {
        std::lock_guard lock(m_lock);
        // Heads are recorded for unknown paths too, before any reply is chosen.
        m_requests.push_back(head);
        if (auto found = m_replies.find(path); found != m_replies.end())
            reply = found->second;
    }
    // Sends nothing at all; Run closes the connection once released or stopping.
    if (reply.silent) {
        WaitForRelease();
        return;
    }
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\nConnection: close\r\n";
    for (const std::string& header : reply.headers)
        out += header + "\r\n";
    // Without a length, the body's end is signalled only by the connection closing.
    if (reply.withLength)
        out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    out += "\r\n";
    // With holdAfter at npos the whole body goes out at once; e.g. a 50000-byte body with
    // holdAfter 20480 sends 20480 bytes now, while holdAfter 0 sends only the head.
    const size_t first = std::min(reply.holdAfter, reply.body.size());
    if (!SendAll(connection, out + reply.body.substr(0, first)) || first == reply.body.size())
        return;
    // If the server is stopping instead of released, the remainder is never sent.
    if (WaitForRelease())
        SendAll(connection, reply.body.substr(first));
}

} // namespace clavora::test
