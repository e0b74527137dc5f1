#pragma once

// The local socket through which other processes of the same user talk to the running
// program. The protocol is text: a client sends one short command per line and closes its
// sending side; the listener answers each line with what the handler returns for it ("ok"
// when a command was taken, "ignored" when not; longer answers for requests that report),
// then closes. Peers of other users are dropped without an answer. Connections are served one
// at a time with a deadline for reading, so a silent or endless peer cannot hold the listener
// for long; a handler that waits bounds its own wait.

#include "platform/UniqueFd.h"

#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace clavora {

class InstanceListener {
public:
    // Called on the listener thread for each received line; returns the whole answer to it,
    // line break included.
    using LineHandler = std::function<std::string(std::string_view line)>;

    static constexpr size_t kMaxLineLength = 1000;
    static constexpr size_t kMaxConnectionBytes = 2048;
    static constexpr int kConnectionDeadlineMs = 1000;
    // Lines of one connection that arrive for handling after this are ignored.
    static constexpr int kMaxHandlingMs = 30000;
    // The largest answer a client reads.
    static constexpr size_t kMaxAnswerBytes = 4 << 20;

    InstanceListener() = default;
    ~InstanceListener();
    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;

    // Binds the socket at path (replacing a stale one) and starts the listener thread.
    bool Start(const std::string& path, LineHandler handler);
    // Stops the thread and removes the socket file. Safe to call more than once.
    void Stop();

    enum class SendResult { NoListener, Taken, Ignored };
    // Client side: connects to the socket at path, checks that the listener belongs to this
    // user, sends one line and waits for the answer.
    static SendResult Send(const std::string& path, std::string_view line);

    struct Exchange {
        enum class Status { NoListener, OtherUser, Answered };
        Status status = Status::NoListener;
        std::string answer; // all the listener sent before closing (may be cut short)
    };
    // Client side, for requests with longer answers: like Send, but tells a listener of
    // another user apart and returns the answer, waiting up to timeoutMs for all of it.
    static Exchange Ask(const std::string& path, std::string_view line, int timeoutMs);

private:
    void Run();
    void Serve(int client);

    std::string m_path;
    LineHandler m_handler;
    UniqueFd m_socket;
    UniqueFd m_wakeRead;
    UniqueFd m_wakeWrite;
    std::thread m_thread;
};

} // namespace clavora
