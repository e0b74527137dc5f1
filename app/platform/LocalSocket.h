#pragma once

// Small helpers for the program's local (Unix domain) stream sockets that tools talk to.

#include <sys/socket.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

namespace clavora {

// "$XDG_RUNTIME_DIR/<device name><suffix>"; without a usable XDG_RUNTIME_DIR
// "/tmp/<device name>-<uid><suffix>", so users sharing /tmp never meet at one name.
std::string RuntimeSocketPath(const std::string& suffix);

// A socket of `type` listening at `path`, with the file `mode` (by default readable and writable
// by the owner only). A file left at
// the path by an earlier run is replaced. -1 on failure, and then nothing is left at the path.
// The caller owns the descriptor (close-on-exec).
int ListenOnLocalSocket(const std::string& path, int backlog, int type = SOCK_STREAM, mode_t mode = 0600);

// Sends all of `data`, waiting as long as the peer reads; false when the peer is gone.
bool SendAll(int fd, std::string_view data);

// Sends all of `data` unless the deadline passes first; false when the peer is gone or did
// not read in time, so a peer that stops reading cannot hold the sender.
bool SendAll(int fd, std::string_view data, std::chrono::steady_clock::time_point deadline);

// True when the process at the other end of the connected socket runs as this user.
bool PeerIsSameUser(int fd);

} // namespace clavora
