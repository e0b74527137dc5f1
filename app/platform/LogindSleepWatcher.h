#pragma once

// LogindSleepWatcher - the login manager's PrepareForSleep signal on the system bus, heard on
// a bus thread of its own. Only the owner of the login manager's name is listened to, so no
// other client of the bus can make the program believe the computer slept.

#include "platform/SleepWatcher.h"

#include <systemd/sd-bus.h>

#include <memory>
#include <mutex>
#include <string>

namespace clavora {

class BusLoop;

class LogindSleepWatcher final : public SleepWatcher {
public:
    // An empty address means the system bus (DBUS_SYSTEM_BUS_ADDRESS when that is set).
    explicit LogindSleepWatcher(std::string busAddress = {});
    ~LogindSleepWatcher() override;
    LogindSleepWatcher(const LogindSleepWatcher&) = delete;
    LogindSleepWatcher& operator=(const LogindSleepWatcher&) = delete;

    bool Start(Handler handler) override;
    void Stop() override;

private:
    static int OnPrepareForSleep(sd_bus_message* message, void* self, sd_bus_error* error);

    const std::string m_address;
    std::mutex m_handlerLock;
    Handler m_handler; // guarded by m_handlerLock
    std::unique_ptr<BusLoop> m_loop;
};

} // namespace clavora
