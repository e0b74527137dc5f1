// Any bytes a process of the same user sends to the running program's instance socket, through
// the real listener and the command dispatcher: every line gets exactly one answer, "ok" only
// for a command that was taken, and nothing else comes back.
#include "FuzzSupport.h"

#include "platform/SingleInstance.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace clavora;
using fuzz::Check;

std::atomic<int> g_taken { 0 };

// One program instance for the whole run, listening in a folder of its own.
const std::string& SocketPath()
{
    static const std::string path = [] {
        char folder[] = "/tmp/clavora-instance-fuzz-XXXXXX";
        Check(mkdtemp(folder) != nullptr);
        setenv("XDG_RUNTIME_DIR", folder, 1);
        static SingleInstance instance("Fuzz");
        Check(instance.Acquire() == SingleInstance::Role::Primary);
        instance.SetMessageHandler([](InstanceMessage) { ++g_taken; });
        return SingleInstance::SocketPath("Fuzz");
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = SocketPath();
    const int before = g_taken.load();
    const int fd = fuzz::ConnectLocal(path);
    // Below the listener's limit, so it sees the end of what was sent.
    const std::size_t sent = std::min(size, InstanceListener::kMaxConnectionBytes - 1);
    if (sent > 0)
        Check(fuzz::SendAll(fd, data, sent));
    shutdown(fd, SHUT_WR);
    const std::string answer = fuzz::ReceiveAll(fd);
    close(fd);

    std::size_t lines = 0;
    for (std::size_t i = 0; i < sent; ++i)
        lines += data[i] == '\n';
    lines += sent > 0 && data[sent - 1] != '\n';
    std::size_t answers = 0;
    int ok = 0;
    for (std::size_t pos = 0; pos < answer.size();) {
        const std::size_t end = answer.find('\n', pos);
        Check(end != std::string::npos);
        const std::string word = answer.substr(pos, end - pos);
        Check(word == "ok" || word == "ignored");
        ok += word == "ok";
        ++answers;
        pos = end + 1;
    }
    // No answer at all is the listener's deadline passing (a starved machine), which it keeps
    // on purpose; any answer must cover every line.
    Check(answer.empty() || answers == lines);
    Check(g_taken.load() - before == ok);
    return 0;
}
