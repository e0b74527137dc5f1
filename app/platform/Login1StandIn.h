#pragma once

// Login1StandIn - plays the login manager on a bus of its own: takes its name and announces
// sleeps and resumes the way the real one does on the system bus. Whole-program tests run it
// (through clavora-login1-standin) against a program whose system bus is a private one.

#include "platform/BusLoop.h"

#include <string>

namespace clavora {

class Login1StandIn {
public:
    // Connects to the bus at `address` and takes the login manager's name.
    explicit Login1StandIn(const std::string& address);

    // False when the bus could not be reached or the name was taken.
    bool IsReady() const { return m_ready; }
    // Sends PrepareForSleep(sleeping) and waits until it left; false when it could not be sent.
    bool Announce(bool sleeping);

private:
    BusPtr m_bus;
    bool m_ready = false;
};

} // namespace clavora
