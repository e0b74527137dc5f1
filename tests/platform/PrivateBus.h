#pragma once

#include <string>
#include <sys/types.h>

namespace clavora::test {

// A session bus of the test's own: a dbus-daemon started for it and ended with it, so tray
// tests neither need nor disturb a desktop session.
class PrivateBus {
public:
    // Whether the bus starts the desktop's services on demand, as a session bus does. Without,
    // no service installed on the machine (a real desktop portal) answers in a fake's place.
    enum class Services { Desktop, None };

    explicit PrivateBus(Services services = Services::Desktop);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the daemon could not be started.
    const std::string& Address() const { return m_address; }

private:
    pid_t m_pid = -1;
    std::string m_address;
    std::string m_config; // the configuration file of a bus without services
};

} // namespace clavora::test
