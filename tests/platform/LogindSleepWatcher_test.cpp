// The login manager's sleep signals heard over a private bus, from the login manager only.

#include "PrivateBus.h"

#include "support/Received.h"

#include "platform/BusLoop.h"
#include "platform/Login1Names.h"
#include "platform/Login1StandIn.h"
#include "platform/LogindSleepWatcher.h"

#include <gtest/gtest.h>

#include <vector>

namespace clavora {
namespace {

TEST(LogindSleepWatcher, ReportsTheLoginManagersSleepsAndResumesOnly)
{
    test::PrivateBus bus;
    ASSERT_FALSE(bus.Address().empty());
    test::Received<bool> reports;
    LogindSleepWatcher watcher(bus.Address());
    ASSERT_TRUE(watcher.Start(reports.Handler()));

    // Anyone else on the bus may send the same signal; it is not listened to.
    BusPtr other = ConnectBus(bus.Address());
    ASSERT_TRUE(other);
    ASSERT_GE(sd_bus_emit_signal(other.get(), login1::kPath, login1::kManagerInterface, login1::kPrepareForSleep,
                  "b", 0),
        0);
    ASSERT_GE(sd_bus_flush(other.get()), 0);

    Login1StandIn login1(bus.Address());
    ASSERT_TRUE(login1.IsReady());
    ASSERT_TRUE(login1.Announce(true));
    ASSERT_TRUE(login1.Announce(false));
    EXPECT_EQ(reports.WaitFor(2), (std::vector<bool> { true, false }));

    // Stopped, it reports nothing more; the resume below is only there to be missed.
    watcher.Stop();
    ASSERT_TRUE(login1.Announce(false));
    EXPECT_EQ(reports.WaitFor(0).size(), 2u);
}

TEST(LogindSleepWatcher, WithoutABusItDoesNotStart)
{
    LogindSleepWatcher watcher("unix:path=/nonexistent/clavora-test-bus");
    EXPECT_FALSE(watcher.Start([](bool) {}));
    watcher.Stop();
}

} // namespace
} // namespace clavora
