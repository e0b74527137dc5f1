/*
 * Creates owner-restricted listening sockets, writes whole buffers with or without a deadline, and
 * checks the user behind a connection through its socket credentials.
 */
#include "platform/LocalSocket.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace clavora {

int ListenOnLocalSocket(const std::string& path, int backlog, int type, mode_t mode)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating NUL, which the memcpy copies along.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    ::unlink(path.c_str());
    // The runtime folder is the user's alone already; the mode narrows sockets elsewhere (a
    // process-wide umask change would race with other threads creating files).
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (bound)
        ::chmod(path.c_str(), mode);
    // On any failure after bind, the file that bind created is removed, so nothing stays at the
    // path.
    if (!bound || ::listen(fd, backlog) != 0) {
        if (bound)
            ::unlink(path.c_str());
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE; a send of
        // zero bytes also counts as failure.
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool SendAll(int fd, std::string_view data, std::chrono::steady_clock::time_point deadline)
{
    while (!data.empty()) {
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR))
            return false;
        // The time left is rounded up, so 0.3 ms still polls for 1 ms; once nothing is left the
        // send gives up.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p { fd, POLLOUT, 0 };
        // An interrupted poll simply retries the send; a poll that times out leads to another
        // EAGAIN and then to the expired check.
        if (left.count() <= 0 || (::poll(&p, 1, static_cast<int>(left.count())) < 0 && errno != EINTR))
            return false;
    }
    return true;
}

bool PeerIsSameUser(int fd)
{
    ucred peer {};
    socklen_t length = sizeof peer;
    // SO_PEERCRED reports the credentials the peer had when it connected, and their uid is
    // compared with this process's real uid.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer && peer.uid == ::getuid();
}

} // namespace clavora
