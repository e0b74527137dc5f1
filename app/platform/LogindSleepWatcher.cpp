/*
 * Subscribes to PrepareForSleep from the login manager's name on a BusLoop and passes the signal's
 * boolean to a handler. The handler is replaced and called under m_handlerLock, so Stop can clear
 * it while the bus thread may be inside a callback.
 */
#include "platform/LogindSleepWatcher.h"

#include "platform/BusLoop.h"
#include "platform/Login1Names.h"

namespace clavora {

namespace {

BusPtr ConnectSystemBus(const std::string& address)
{
    if (!address.empty())
        return ConnectBus(address);
    sd_bus* raw = nullptr;
    if (sd_bus_open_system(&raw) < 0)
        return nullptr;
    return BusPtr(raw);
}

} // namespace

LogindSleepWatcher::LogindSleepWatcher(std::string busAddress)
    : m_address(std::move(busAddress))
{
}

LogindSleepWatcher::~LogindSleepWatcher()
{
    Stop();
}

bool LogindSleepWatcher::Start(Handler handler)
{
    Stop();
    BusPtr bus = ConnectSystemBus(m_address);
    if (!bus)
        return false;
    {
        // The handler is stored before the match exists, so a signal that arrives as soon as the
        // loop runs already finds it.
        std::lock_guard lock(m_handlerLock);
        m_handler = std::move(handler);
    }
    auto loop = std::make_unique<BusLoop>(std::move(bus));
    // The match lives as long as the connection, which the loop closes.
    if (sd_bus_match_signal(loop->Bus(), nullptr, login1::kName, login1::kPath, login1::kManagerInterface,
            login1::kPrepareForSleep, &LogindSleepWatcher::OnPrepareForSleep, this)
            < 0
        || !loop->Start())
        return false;
    // m_loop is set only on success; on failure the local loop goes out of scope together with its
    // connection.
    m_loop = std::move(loop);
    return true;
}

void LogindSleepWatcher::Stop()
{
    // The loop is released before the handler is cleared, and the clearing waits for any callback
    // that holds the lock.
    m_loop.reset();
    std::lock_guard lock(m_handlerLock);
    m_handler = nullptr;
}

int LogindSleepWatcher::OnPrepareForSleep(sd_bus_message* message, void* self, sd_bus_error*)
{
    int sleeping = 0;
    // A signal that does not carry the boolean is not the login manager's.
    if (sd_bus_message_read(message, "b", &sleeping) < 0)
        return 0;
    // self is the watcher pointer passed as userdata in Start.
    auto* watcher = static_cast<LogindSleepWatcher*>(self);
    std::lock_guard lock(watcher->m_handlerLock);
    if (watcher->m_handler)
        watcher->m_handler(sleeping != 0);
    return 0;
}

} // namespace clavora
