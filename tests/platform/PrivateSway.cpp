/*
 * Starts a headless sway in a fresh /tmp folder that serves as its XDG_RUNTIME_DIR, with a config
 * that disables Xwayland and gives a single 640x480 headless output. It then waits up to twenty
 * seconds for the Wayland and IPC sockets to appear there. When the process runs as root, the
 * folder is chowned to uid and gid 65534 and sway drops to them. AddWindow starts helper window
 * processes on that display and waits for their first line; Focus goes through Command, which
 * speaks sway's IPC protocol on the socket directly. The destructor ends the windows, then the
 * compositor, then removes the folder.
 */
#include "platform/PrivateSway.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace clavora::test {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kStartTime = std::chrono::seconds(20);
constexpr uid_t kNobody = 65534;

// The pointers point into `texts` and are valid only while it lives unchanged; the trailing
// nullptr is what exec expects.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// This process's environment with the display variables of the caller's own session
// dropped and `extra` added.
std::vector<std::string> Environment(const std::vector<std::string>& extra)
{
    // Dropping these keeps children from reaching the caller's own display or compositor; `extra`
    // comes after the copied entries.
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.starts_with("WAYLAND_") || text.starts_with("DISPLAY=") || text.starts_with("SWAYSOCK=")
            || text.starts_with("XDG_RUNTIME_DIR="))
            continue;
        env.push_back(text);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// Starts a program; its output goes to `output` (-1: nowhere).
pid_t Spawn(std::vector<std::string> args, std::vector<std::string> env, int output, bool asNobody)
{
    // args and env are taken by value, so the arrays these pointers index stay alive in the child
    // until exec.
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::setsid();
    // stdin and stderr always go to /dev/null; stdout goes to `output` only when one is given.
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(output >= 0 ? output : null, 1);
    ::dup2(null, 2);
    // Groups, then gid, then uid: after setuid the process could no longer change the other two. A
    // failed drop exits 126 before sway runs as root.
    if (asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        ::_exit(126);
    ::execvpe(argv[0], argv.data(), envp.data());
    ::_exit(127);
}

// A pid of 0 or less is ignored, so ending an already ended process does nothing. Otherwise it
// sends SIGTERM, polls every 10 ms for up to ten seconds, then falls back to SIGKILL and a
// blocking wait.
void End(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (::waitpid(pid, nullptr, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

PrivateSway::PrivateSway()
{
    char folder[] = "/tmp/clavora-sway-XXXXXX";
    if (!::mkdtemp(folder))
        return;
    m_folder = folder;
    const std::string config = m_folder + "/config";
    std::ofstream(config) << "xwayland disable\noutput HEADLESS-1 resolution 640x480\n";
    const bool root = ::geteuid() == 0;
    // If the folder cannot be handed to nobody, sway is never started and IsRunning stays false.
    if (root && ::chown(folder, kNobody, kNobody) != 0)
        return;
    m_sway = Spawn({ "sway", "-c", config },
        Environment({ "XDG_RUNTIME_DIR=" + m_folder, "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1",
            "WLR_RENDERER=pixman" }),
        -1, root);
    if (m_sway <= 0)
        return;
    // The compositor is up once its socket and its IPC socket are there.
    const Clock::time_point deadline = Clock::now() + kStartTime;
    std::string display;
    // waitpid returns nonzero once sway has exited (or on error), and then the compositor counts
    // as gone.
    while (Clock::now() < deadline && (display.empty() || m_ipc.empty())) {
        if (::waitpid(m_sway, nullptr, WNOHANG) != 0) {
            m_sway = -1;
            return;
        }
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder, error)) {
            const std::string name = entry.path().filename().string();
            // Lock files are skipped: with wayland-1 and wayland-1.lock present, display becomes
            // the path of wayland-1.
            if (name.starts_with("wayland-") && !name.ends_with(".lock"))
                display = entry.path().string();
            else if (name.starts_with("sway-ipc."))
                m_ipc = entry.path().string();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // m_display is set only when the IPC socket was found too, so IsRunning implies both sockets.
    // After a timeout m_sway stays set, and the destructor still ends it.
    if (!m_ipc.empty())
        m_display = display;
}

// Windows end before the compositor they are connected to.
PrivateSway::~PrivateSway()
{
    for (const pid_t window : m_windows)
        End(window);
    Kill();
    if (!m_folder.empty()) {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
}

bool PrivateSway::AddWindow(const std::string& appId, const std::string& title)
{
    int fds[2];
    if (!IsRunning() || ::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    // The pipe's write end becomes the window's stdout. dup2 clears close-on-exec on fd 1, so only
    // the helper keeps it.
    const pid_t window = Spawn({ std::string(CLAVORA_BIN_DIR) + "/clavora-wayland-window", appId, title },
        Environment({ "WAYLAND_DISPLAY=" + m_display }), fds[1], false);
    ::close(fds[1]);
    // The pid is recorded even if the window never maps, so the destructor still ends it.
    if (window > 0)
        m_windows.push_back(window);
    std::string said;
    pollfd pfd { fds[0], POLLIN, 0 };
    const Clock::time_point deadline = Clock::now() + kStartTime;
    // Reads until a newline arrives, the pipe reaches end of file, poll fails or times out, or
    // twenty seconds pass. Only text beginning "mapped" counts as success.
    while (said.find('\n') == std::string::npos && Clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        char buffer[64];
        if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0)
            break;
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        said.append(buffer, static_cast<size_t>(got));
    }
    ::close(fds[0]);
    return said.starts_with("mapped");
}

bool PrivateSway::Focus(const std::string& appId)
{
    // The app_id criterion is anchored with ^ and $, so "foot" matches only an app_id of exactly
    // "foot".
    return Command("[app_id=\"^" + appId + "$\"] focus");
}

// What swaymsg does, without a process of its own (the benchmark times it): one i3-style IPC
// message, "i3-ipc", the payload's length and the message type, both native-endian.
bool PrivateSway::Command(const std::string& command)
{
    if (!IsRunning())
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // At most sizeof sun_path - 1 bytes are copied; the zeroed address supplies the NUL.
    m_ipc.copy(address.sun_path, sizeof address.sun_path - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    constexpr std::uint32_t kRunCommand = 0;
    // Example: a 10-byte command is sent as "i3-ipc", the number 10, then 0 (each four native
    // bytes), then the 10 payload bytes.
    const std::uint32_t header[2] = { static_cast<std::uint32_t>(command.size()), kRunCommand };
    std::string message = "i3-ipc";
    message.append(reinterpret_cast<const char*>(header), sizeof header);
    message += command;
    std::string reply;
    if (::send(fd, message.data(), message.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(message.size())) {
        char buffer[512];
        ssize_t got;
        while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0) {
            reply.append(buffer, static_cast<size_t>(got));
            // A reply header is 14 bytes: 6 of magic, a 4-byte length and a 4-byte type. Reading
            // stops once the whole payload is in, or on end of file or error.
            if (reply.size() >= 14) {
                std::uint32_t length;
                std::memcpy(&length, reply.data() + 6, sizeof length);
                if (reply.size() >= 14 + length)
                    break;
            }
        }
    }
    ::close(fd);
    // Success is found by substring, with or without a space after the colon; an empty or failed
    // reply gives false.
    return reply.find("\"success\": true") != std::string::npos
        || reply.find("\"success\":true") != std::string::npos;
}

// Only the compositor's pid is cleared; m_display and m_ipc keep their values.
void PrivateSway::Kill()
{
    End(m_sway);
    m_sway = -1;
}

} // namespace clavora::test
