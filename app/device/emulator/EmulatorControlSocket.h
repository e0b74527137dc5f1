#pragma once

// Lets other processes drive and read the stand-in keyboard: a Unix socket taking one text
// command per line and answering each with one line.
//   attach <mode> · detach <mode> · press <usage> · release <usage> → "ok" or "error: …"
//   dump → one line of JSON · clear → "ok"
// Only this user's processes get in (see LineServer for the other limits).

#include "platform/LineServer.h"

#include <string>

namespace clavora {

class Emulator;

class EmulatorControlSocket {
public:
    explicit EmulatorControlSocket(Emulator& emulator);
    ~EmulatorControlSocket();
    EmulatorControlSocket(const EmulatorControlSocket&) = delete;
    EmulatorControlSocket& operator=(const EmulatorControlSocket&) = delete;

    // Listens on `path`, replacing a stale socket file, and serves on a thread of its own.
    bool Start(const std::string& path);
    // Stops serving and removes the socket file.
    void Stop();

    // $XDG_RUNTIME_DIR/<device name>-emulator.sock (/tmp/<device name>-<uid>-emulator.sock
    // without a runtime folder).
    static std::string DefaultPath();

    // One command line → its reply, without the line end.
    std::string Execute(const std::string& line);

private:
    Emulator& m_emulator;
    LineServer m_server;
};

} // namespace clavora
