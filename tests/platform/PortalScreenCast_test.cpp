// The screen-cast conversation with the desktop portal, against a fake portal on a private bus.

#include "platform/PortalScreenCast.h"

#include "FakePortal.h"
#include "PrivateBus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace clavora {
namespace {

using test::FakePortal;
using Outcome = PortalScreenCast::Outcome;
using namespace std::chrono_literals;

class PortalScreenCastTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_bus.Address().empty()) << "no dbus-daemon"; }

    test::PrivateBus m_bus { test::PrivateBus::Services::None };
};

TEST_F(PortalScreenCastTest, TheGrantIsKeptAndItsTokenGivenBackNextTime)
{
    // The third argument is the screen cast version; 0 as the second leaves out the file chooser.
    FakePortal portal(m_bus.Address(), 0, 4);
    ASSERT_TRUE(portal.IsServing());
    FakePortal::CastAnswer answer;
    answer.node = 57;
    answer.width = 2560;
    answer.height = 1440;
    answer.restoreToken = "grant-1";
    portal.SetCastAnswer(answer);
    {
        PortalScreenCast cast(m_bus.Address());
        ASSERT_EQ(cast.Start("x11:1a", "", nullptr), Outcome::Started);
        EXPECT_EQ(cast.GetStream().node, 57u);
        EXPECT_EQ(cast.GetStream().width, 2560);
        EXPECT_EQ(cast.GetStream().height, 1440);
        EXPECT_EQ(cast.RestoreToken(), "grant-1");
        EXPECT_TRUE(cast.OpenPipeWireRemote().IsValid());
        EXPECT_TRUE(cast.IsOpen());
    }
    EXPECT_TRUE(portal.WaitForSessionClose()) << "the session outlived its owner";

    const std::vector<FakePortal::CastCall> calls = portal.CastCalls();
    // Four calls, in this order, all sharing the session from CreateSession.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].method, "CreateSession");
    const FakePortal::CastCall& select = calls[1];
    EXPECT_EQ(select.method, "SelectSources");
    EXPECT_EQ(select.session, calls[0].session);
    EXPECT_EQ(select.types, 1u) << "a monitor";
    EXPECT_FALSE(select.multiple);
    EXPECT_TRUE(select.hasCursorMode);
    EXPECT_EQ(select.cursorMode, 1u) << "the pointer hidden";
    EXPECT_TRUE(select.hasPersistMode);
    EXPECT_EQ(select.persistMode, 2u) << "kept until revoked";
    // The first Start passed an empty token, so none is sent.
    EXPECT_FALSE(select.hasRestoreToken);
    EXPECT_EQ(calls[2].method, "Start");
    EXPECT_EQ(calls[2].session, calls[0].session);
    EXPECT_EQ(calls[2].parent, "x11:1a");
    EXPECT_EQ(calls[3].method, "OpenPipeWireRemote");

    // The next start gives the token back, so the portal need not ask.
    answer.restoreToken = "grant-2";
    portal.SetCastAnswer(answer);
    PortalScreenCast again(m_bus.Address());
    ASSERT_EQ(again.Start("", "grant-1", nullptr), Outcome::Started);
    EXPECT_EQ(again.RestoreToken(), "grant-2");
    // The second Start's calls follow the first four: [4] is its CreateSession and [5] its
    // SelectSources.
    const FakePortal::CastCall restored = portal.CastCalls()[5];
    EXPECT_TRUE(restored.hasRestoreToken);
    EXPECT_EQ(restored.restoreToken, "grant-1");
}

TEST_F(PortalScreenCastTest, OlderPortalsAreAskedOnlyWhatTheyKnow)
{
    struct Case {
        unsigned version;
        unsigned cursorModes;
        bool hidesCursor;
        bool persists;
    };
    // cursorModes is a bit mask: 7 includes bit 1, the hidden pointer, so it can be asked for; 2
    // has no bit 1, so no cursor mode is sent.
    const Case cases[] {
        { 1, 7, false, false }, // no cursor modes yet
        { 3, 7, true, false }, // no grants kept: asks each time, still casts
        { 4, 2, false, true }, // only an embedded pointer on offer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        test::PrivateBus bus(test::PrivateBus::Services::None);
        FakePortal portal(bus.Address(), 0, c.version);
        FakePortal::CastAnswer answer;
        answer.cursorModes = c.cursorModes;
        portal.SetCastAnswer(answer);
        PortalScreenCast cast(bus.Address());
        ASSERT_EQ(cast.Start("", "grant-1", nullptr), Outcome::Started);
        // No case's answer sets a token, so none comes back, even from version 4.
        EXPECT_EQ(cast.RestoreToken(), "");
        const FakePortal::CastCall select = portal.CastCalls().at(1);
        EXPECT_EQ(select.hasCursorMode, c.hidesCursor);
        EXPECT_EQ(select.hasPersistMode, c.persists);
        EXPECT_EQ(select.hasRestoreToken, c.persists);
    }
}

TEST_F(PortalScreenCastTest, RefusalsAndFailuresStartNothing)
{
    struct Case {
        int selectResponse;
        int startResponse;
        Outcome outcome;
    };
    // A refusal at either SelectSources or Start gives Refused; 2 and any code outside 0 to 2 give
    // Failed.
    const Case cases[] {
        { 0, 1, Outcome::Refused }, // the user said no
        { 0, 2, Outcome::Failed },
        { 1, 0, Outcome::Refused },
        { 2, 0, Outcome::Failed },
        { 0, 7, Outcome::Failed }, // a code nobody knows
    };
    FakePortal portal(m_bus.Address(), 0, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selectResponse << " " << c.startResponse);
        FakePortal::CastAnswer answer;
        answer.selectResponse = c.selectResponse;
        answer.startResponse = c.startResponse;
        portal.SetCastAnswer(answer);
        PortalScreenCast cast(m_bus.Address());
        EXPECT_EQ(cast.Start("", "", nullptr), c.outcome);
        // A failed start leaves the stream at node 0.
        EXPECT_EQ(cast.GetStream().node, 0u);
    }
}

TEST_F(PortalScreenCastTest, WithoutAPortalNothingIsAsked)
{
    EXPECT_EQ(PortalScreenCast(m_bus.Address()).Start("", "", nullptr), Outcome::NoPortal);
    EXPECT_EQ(PortalScreenCast("unix:path=/nonexistent/bus").Start("", "", nullptr), Outcome::NoPortal);
    // A portal with a file chooser but no screen casts.
    FakePortal chooserOnly(m_bus.Address(), 3, 0);
    PortalScreenCast cast(m_bus.Address());
    EXPECT_EQ(cast.Start("", "", nullptr), Outcome::NoPortal);
    // Without a started cast there is no remote to open.
    EXPECT_FALSE(cast.OpenPipeWireRemote().IsValid());
}

TEST_F(PortalScreenCastTest, TheDesktopClosingTheSessionIsNoticed)
{
    FakePortal portal(m_bus.Address(), 0, 4);
    PortalScreenCast cast(m_bus.Address());
    ASSERT_EQ(cast.Start("", "", nullptr), Outcome::Started);
    EXPECT_TRUE(cast.IsOpen());
    portal.CloseSession();
    // The session ends from the portal's side; IsOpen gets up to five seconds to notice.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (cast.IsOpen() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(cast.IsOpen());
    EXPECT_FALSE(cast.OpenPipeWireRemote().IsValid());
}

TEST_F(PortalScreenCastTest, GivingUpClosesTheQuestionStillOpen)
{
    FakePortal portal(m_bus.Address(), 0, 4);
    FakePortal::CastAnswer answer;
    answer.startResponse = -1; // the user is still deciding
    portal.SetCastAnswer(answer);
    std::atomic<bool> giveUp { false };
    // The cast lives and dies on the worker thread, so its cleanup runs before start.get returns.
    auto start = std::async(std::launch::async, [&] {
        PortalScreenCast cast(m_bus.Address());
        return cast.Start("", "", [&giveUp] { return giveUp.load(); });
    });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Three cast calls mean Start has been sent and is now waiting for the user.
    while (portal.CastCalls().size() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    giveUp.store(true);
    EXPECT_EQ(start.get(), Outcome::Failed);
    // Giving up must close both the pending Start question and the session.
    EXPECT_TRUE(portal.WaitForClose()) << "the portal's question was left open";
    EXPECT_TRUE(portal.WaitForSessionClose());
}

} // namespace
} // namespace clavora
