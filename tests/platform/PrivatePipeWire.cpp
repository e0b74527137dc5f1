/*
 * Runs a pipewire daemon with a minimal config written into its own TempDir, which serves as the
 * runtime folder, and waits up to ten seconds for its socket to accept a connection. Spawn points
 * every child at that folder, so pipewire and pw-link meet at the socket pipewire-0 inside it.
 * Connect opens a new Unix socket connection there; the constructor uses it to poll for startup,
 * and callers use it for their own clients. Link runs pw-link and reports its exit status. The
 * destructor terminates and reaps the daemon.
 */
#include "PrivatePipeWire.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace clavora::test {

namespace {

constexpr const char* kSocketName = "pipewire-0";
constexpr auto kStartPatience = std::chrono::seconds(10);
constexpr const char* kConfig = R"(context.properties = {
    core.daemon = true
    core.name = pipewire-0
    support.dbus = false
    mem.allow-mlock = false
}
context.spa-libs = {
    support.* = support/libspa-support
}
context.modules = [
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-link-factory }
    # Gives each client its permissions; without it no client is answered.
    { name = libpipewire-module-access }
]
)";

// Runs a program with the daemon's runtime folder and without its output; its exit status.
pid_t Spawn(const std::string& runtime, const char* const* argv, bool dieWithParent)
{
    // In the parent, this returns the child's pid, or a negative value when fork fails. The child
    // never returns from here.
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // Only the daemon dies with the test process; pw-link is waited for by Link.
    if (dieWithParent)
        prctl(PR_SET_PDEATHSIG, SIGTERM);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("PIPEWIRE_RUNTIME_DIR", runtime.c_str(), 1);
    // Unset so an inherited value cannot point the child at some other daemon.
    unsetenv("PIPEWIRE_REMOTE");
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvp(argv[0], const_cast<char* const*>(argv));
    _exit(127);
}

} // namespace

PrivatePipeWire::PrivatePipeWire()
{
    const std::string config = m_runtime.Write("pipewire.conf", kConfig);
    const char* const argv[] = { "pipewire", "-c", config.c_str(), nullptr };
    m_pid = Spawn(m_runtime.Path().string(), argv, true);
    if (m_pid <= 0)
        return;
    // Listening once a connection is taken.
    const auto deadline = std::chrono::steady_clock::now() + kStartPatience;
    // Retries every 20 ms. If the daemon exits early, waitpid reaps it and m_pid becomes -1, so
    // the destructor skips it. On timeout m_pid stays set and m_listening false: IsRunning is
    // false, but the destructor still ends the process.
    while (!m_listening && std::chrono::steady_clock::now() < deadline) {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        m_listening = Connect().IsValid();
        if (!m_listening)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

PrivatePipeWire::~PrivatePipeWire()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

UniqueFd PrivatePipeWire::Connect() const
{
    UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string path = m_runtime.File(kSocketName);
    // sun_path must hold the path plus its NUL (108 bytes on Linux, so at most 107 characters); a
    // longer path yields an invalid UniqueFd.
    if (!fd.IsValid() || path.size() >= sizeof address.sun_path)
        return {};
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {};
    return fd;
}

bool PrivatePipeWire::Link(const std::string& output, const std::string& input) const
{
    const char* const argv[] = { "pw-link", output.c_str(), input.c_str(), nullptr };
    const pid_t pid = Spawn(m_runtime.Path().string(), argv, false);
    int status = 0;
    // True only when pw-link exits normally with status 0. A failed exec exits with 127 and gives
    // false.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace clavora::test
