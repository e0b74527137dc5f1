/*
 * Starts a dbus-daemon child for the object's lifetime and keeps the bus address it prints. For
 * Services::None it first writes a bare session policy to a fresh temporary file and passes that
 * with --config-file; for Desktop m_config stays empty and the daemon runs with --session. The
 * child's stdout is a pipe whose first line becomes Address, and its stderr goes to /dev/null. The
 * destructor removes the config file, then terminates and reaps the daemon.
 */
#include "PrivateBus.h"

#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace clavora::test {

namespace {

// The session bus's policy, without its service folders.
constexpr const char* kBareConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Returns the mkstemp path holding kBareConfig, or an empty string when the file cannot be made or
// the write comes up short.
std::string WriteBareConfig()
{
    char path[] = "/tmp/clavora-bus-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return {};
    const std::string_view text(kBareConfig);
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return written ? path : std::string();
}

} // namespace

PrivateBus::PrivateBus(Services services)
{
    // An empty path here means the bare config could not be written: no daemon is started, m_pid
    // stays -1 and Address stays empty.
    if (services == Services::None && (m_config = WriteBareConfig()).empty())
        return;
    const std::string configOption = "--config-file=" + m_config;
    int fds[2];
    if (pipe(fds) != 0)
        return;
    m_pid = fork();
    if (m_pid == 0) {
        // The daemon goes with the test process, even when that one crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The pipe's write end becomes stdout, so --print-address=1 writes the address into it.
        dup2(fds[1], STDOUT_FILENO);
        // It complains about resource limits it may not raise; that is no concern of the tests.
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        execlp("dbus-daemon", "dbus-daemon", m_config.empty() ? "--session" : configOption.c_str(), "--nofork",
            "--nopidfile", "--print-address=1", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent drops its write end so fgets sees end of file if the daemon exits without
    // printing.
    close(fds[1]);
    if (m_pid < 0) {
        close(fds[0]);
        return;
    }
    // The daemon prints its address once it listens.
    FILE* out = fdopen(fds[0], "r");
    char line[512] = {};
    // Blocks until one line arrives or the daemon exits; trailing "\n" or "\r\n" is stripped, so
    // "unix:…\n" becomes "unix:…".
    if (out && fgets(line, sizeof line, out)) {
        m_address = line;
        while (!m_address.empty() && (m_address.back() == '\n' || m_address.back() == '\r'))
            m_address.pop_back();
    }
    // fclose also closes fds[0]; only when fdopen failed is the descriptor closed directly.
    if (out)
        fclose(out);
    else
        close(fds[0]);
}

PrivateBus::~PrivateBus()
{
    if (!m_config.empty())
        unlink(m_config.c_str());
    if (m_pid <= 0)
        return;
    // SIGTERM, then a blocking waitpid, so no zombie outlives the object.
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

} // namespace clavora::test
