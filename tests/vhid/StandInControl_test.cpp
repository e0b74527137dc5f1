// The stand-in keyboard's control socket drives the key filter and shows the virtual reports.

#include "device/InputBackends.h"
#include "device/KeyFilter.h"
#include "device/LocalInputLink.h"
#include "device/VHidev.h"
#include "device/emulator/Emulator.h"
#include "device/emulator/EmulatorControlSocket.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace clavora {
namespace {

TEST(StandInControl, PressAndReleaseReachTheFilterAndDumpShowsTheReports)
{
    Emulator emulator;
    EmulatorControlSocket control(emulator);
    // No key filter has opened over the emulator's key source yet, so the socket has nothing to
    // press.
    EXPECT_EQ(control.Execute("press 4"), "error: no key input stand-in");

    VHidev device(CreateVirtualHidBackend(&emulator));
    ASSERT_TRUE(device.FindVirtualDevice());
    {
        KeyFilter filter(std::make_unique<LocalInputLink>(device, CreateKeySource(&emulator)));
        ASSERT_TRUE(filter.Open());
        EXPECT_EQ(control.Execute("press 4"), "ok");
        EXPECT_EQ(control.Execute("release 4"), "ok");
        const std::string dump = control.Execute("dump");
        // A keyboard report is 33 bytes, which is 66 hex digits. Pressing usage 4 sets bit 4 of
        // byte 1, so after byte 0's "00" comes "10" and then 62 zeros.
        const std::string down = "\"id\":1,\"hex\":\"0010" + std::string(62, '0') + "\"";
        const std::string up = "\"id\":1,\"hex\":\"" + std::string(66, '0') + "\"";
        EXPECT_THAT(dump, testing::HasSubstr(down));
        EXPECT_THAT(dump, testing::HasSubstr(up));
        filter.Link().Close();
        EXPECT_EQ(control.Execute("press 4"), "error: no key input stand-in");
    }
    // clear empties the virtual reports the emulator recorded.
    EXPECT_EQ(control.Execute("clear"), "ok");
    EXPECT_TRUE(emulator.VirtualReports().empty());
}

} // namespace
} // namespace clavora
