#pragma once

// Small helpers the fuzz targets share.

#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace fuzz {

// A broken promise of the code under test: stop here so the fuzzer keeps the input.
inline void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// A client connection to the local socket at path.
inline int ConnectLocal(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    Check(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    return fd;
}

// Sends all of data; false when the connection ends first. libFuzzer's timer signal interrupts
// a blocking call now and then, which is retried rather than taken for the peer's answer.
inline bool SendAll(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = send(fd, bytes, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Everything the peer sends until it closes (or an error other than an interruption).
inline std::string ReceiveAll(int fd)
{
    std::string received;
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return received;
        received.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace fuzz
