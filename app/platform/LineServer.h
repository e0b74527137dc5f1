#pragma once

// LineServer - a local (Unix) stream socket through which tools of this user talk to the
// program in text: one request per line, one reply line for each. Used by the test and
// developer sockets (the stand-in keyboard's control, the UI probe), which must not let a
// stranger in nor let a stuck client stop them:
//   - peers of another user are dropped without an answer;
//   - at most `maxClients` connections are served at once; one more is told so and closed;
//   - a reply that the client does not take within `sendDeadline` ends its connection;
//   - a client that sends no complete line within `idleDeadline` is dropped;
//   - a line longer than `maxLine` is answered "error: line too long" and ends the connection.
//
// Threads: the socket is served on a thread of its own, which calls the handler, one line at a
// time. Start and Stop belong to the owner's thread.

#include "platform/UniqueFd.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace clavora {

class LineServer {
public:
    // One request line (without its line end) → its reply (without its line end).
    using Handler = std::function<std::string(const std::string& line)>;

    struct Limits {
        std::size_t maxClients = 8;
        std::size_t maxLine = 4096;
        std::chrono::milliseconds sendDeadline { 5000 };
        std::chrono::milliseconds idleDeadline { 60000 };
        // The connection closes after its first reply.
        bool oneRequest = false;
    };

    LineServer() = default;
    ~LineServer();
    LineServer(const LineServer&) = delete;
    LineServer& operator=(const LineServer&) = delete;

    // Listens at path (owner-only, replacing a stale socket file) and starts serving.
    bool Start(const std::string& path, const Limits& limits, Handler handler);
    // Stops serving, closes every connection and removes the socket file. Safe to repeat.
    void Stop();

private:
    struct Client;

    void Serve();
    void Accept(std::vector<Client>& clients);
    bool ServeClient(Client& client);

    Limits m_limits;
    Handler m_handler;
    std::string m_path;
    UniqueFd m_listen;
    UniqueFd m_wakeRead;
    UniqueFd m_wakeWrite;
    std::thread m_thread;
};

} // namespace clavora
