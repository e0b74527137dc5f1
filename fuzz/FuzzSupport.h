#pragma once

// Small helpers the fuzz targets share.

#include <sys/socket.h>
#include <sys/un.h>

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

} // namespace fuzz
