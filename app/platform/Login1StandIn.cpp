/*
 * Keeps a bus connection that holds the login manager's name and emits its PrepareForSleep signal;
 * an empty address leaves it unconnected and never ready.
 */
#include "platform/Login1StandIn.h"

#include "platform/Login1Names.h"

namespace clavora {

Login1StandIn::Login1StandIn(const std::string& address)
    : m_bus(address.empty() ? nullptr : ConnectBus(address))
{
    m_ready = m_bus && sd_bus_request_name(m_bus.get(), login1::kName, 0) >= 0;
}

bool Login1StandIn::Announce(bool sleeping)
{
    if (!m_ready)
        return false;
    const int value = sleeping ? 1 : 0;
    return sd_bus_emit_signal(m_bus.get(), login1::kPath, login1::kManagerInterface, login1::kPrepareForSleep, "b",
               value)
        >= 0
        && sd_bus_flush(m_bus.get()) >= 0;
}

} // namespace clavora
