// Text lines a local test tool sends to the stand-in keyboard's control socket and the UI probe:
// the input goes through the socket server both use (one client, the probe's one-request mode
// when byte 0 is odd), each line into the stand-in's command interpreter. Every line gets
// exactly one reply line, the server ends the connection for a line over the limit, and the
// stand-in survives any command.
#include "FuzzSupport.h"

#include "device/emulator/EmulatedConnection.h"
#include "device/emulator/Emulator.h"
#include "device/emulator/EmulatorControlSocket.h"
#include "platform/LineServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace clavora;
using fuzz::Check;

constexpr std::size_t kMaxLine = 512;

struct Servers {
    Emulator emulator;
    EmulatorControlSocket control { emulator };
    LineServer lines;
    LineServer probe;
    std::string linesPath;
    std::string probePath;
};

Servers& Serve()
{
    static Servers* servers = [] {
        char folder[] = "/tmp/clavora-lines-fuzz-XXXXXX";
        Check(mkdtemp(folder) != nullptr);
        auto* s = new Servers;
        EmulatedConnection wired;
        wired.mode = 0;
        s->emulator.AddConnection(wired);
        s->emulator.SetKeyInput([](int, bool) { return true; });
        const auto execute = [s](const std::string& line) { return s->control.Execute(line); };
        LineServer::Limits limits;
        limits.maxLine = kMaxLine;
        // Deadlines far beyond what a starved fuzzing machine needs: a cut connection here
        // would be the deadline doing its job, not a finding.
        limits.sendDeadline = std::chrono::seconds(60);
        s->linesPath = std::string(folder) + "/control.sock";
        Check(s->lines.Start(s->linesPath, limits, execute));
        limits.oneRequest = true;
        s->probePath = std::string(folder) + "/probe.sock";
        Check(s->probe.Start(s->probePath, limits, execute));
        return s;
    }();
    return *servers;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Servers& servers = Serve();
    // Each input starts from an empty report log, so a dump stays the size of this input's.
    servers.emulator.Clear();
    const bool oneRequest = data[0] % 2 == 1;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);

    const int fd = fuzz::ConnectLocal(oneRequest ? servers.probePath : servers.linesPath);
    const timeval limit { 120, 0 };
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    // A complete last line, so the server has something to answer for each one.
    const std::string sent = input + "\n";
    // The server may end the connection early (a line over the limit, the one request).
    fuzz::SendAll(fd, sent.data(), sent.size());
    shutdown(fd, SHUT_WR);
    const std::string reply = fuzz::ReceiveAll(fd);
    close(fd);

    // What the server should have answered, line by line.
    std::size_t expected = 0;
    bool tooLong = false;
    for (std::size_t pos = 0; pos < sent.size() && !tooLong;) {
        const std::size_t end = sent.find('\n', pos);
        std::size_t length = end - pos;
        if (length > 0 && sent[end - 1] == '\r')
            --length;
        tooLong = length > kMaxLine;
        ++expected;
        pos = end + 1;
        if (oneRequest)
            break;
    }
    const std::size_t replies = static_cast<std::size_t>(std::count(reply.begin(), reply.end(), '\n'));
    Check(!reply.empty() && reply.back() == '\n');
    Check(replies == expected);
    if (tooLong)
        Check(reply.size() >= 21 && reply.compare(reply.size() - 21, 21, "error: line too long\n") == 0);
    return 0;
}
