#pragma once

// ControlTool - clavoractl: reads its arguments against the command grammar (ControlProtocol),
// sends the request to the running program over its instance socket and prints the answer,
// for people or (--json) for scripts.
//
// Exit codes: kDone, kRefused (the reason on standard error), kUsage, kNotRunning.

#include "ctl/ControlProtocol.h"

#include <functional>
#include <iosfwd>
#include <span>
#include <string>

namespace clavora {

class ControlTool {
public:
    static constexpr int kDone = 0;
    static constexpr int kRefused = 1;
    static constexpr int kUsage = 2;
    static constexpr int kNotRunning = 3;
    // How long the program may take for a request: finding the window free, then writing the
    // keyboard.
    static constexpr int kAnswerTimeoutMs = 75000;
    // How long "quit" waits for the program to be gone.
    static constexpr int kQuitTimeoutMs = 10000;

    // `socketPath`: the running program's instance socket.
    explicit ControlTool(std::string socketPath) : m_socketPath(std::move(socketPath)) { }

    // Runs the tool with its arguments (without the program name); returns the exit code.
    int Run(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) const;

    // The help text; the man page is made from it.
    static std::string HelpText();
    // What a reply shows: lines for people, or one JSON document.
    static std::string Format(const control::Command& command, const control::Reply& reply, bool json);

private:
    int Send(const control::Command& command, bool json, std::ostream& out, std::ostream& err) const;
    // True once nothing listens on the socket any more (within kQuitTimeoutMs).
    bool WaitUntilGone() const;

    std::string m_socketPath;
};

} // namespace clavora
