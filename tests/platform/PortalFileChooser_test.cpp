/*
 * Checks the portal file chooser against a fake portal on a private bus: what a request sends to
 * SaveFile or OpenFile, how the answer's file URI becomes a path, how cancelled, failed or odd
 * answers become Cancelled, and when the outcome is NoPortal. The fake's second argument is its
 * file chooser version, where 0 gives no file chooser at all. The last test checks URI decoding
 * alone.
 */
#include "platform/PortalFileChooser.h"

#include "FakePortal.h"
#include "PrivateBus.h"

#include <gtest/gtest.h>

#include <future>

namespace clavora {
namespace {

using test::FakePortal;
using Outcome = PortalFileChooser::Outcome;

// Each field set here is checked against what the portal received.
FileChooserRequest SaveRequest()
{
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::Save;
    request.title = "Save as";
    request.filters = { { "Profile (*.xml)", { "*.xml" } } };
    request.suggestedName = "Profile 1.xml";
    request.folder = "/home/me/profiles";
    return request;
}

class PortalFileChooserTest : public ::testing::Test {
protected:
    // Without a dbus-daemon the fixture fails in SetUp, before any test body runs.
    void SetUp() override { ASSERT_FALSE(m_bus.Address().empty()) << "no dbus-daemon"; }

    test::PrivateBus m_bus { test::PrivateBus::Services::None };
};

TEST_F(PortalFileChooserTest, SavingAsksWithTheFiltersNameAndFolder)
{
    FakePortal portal(m_bus.Address(), 3);
    ASSERT_TRUE(portal.IsServing());
    // %20 decodes to a space and %25 to a percent sign, which is not decoded again.
    portal.SetAnswer({ true, 0, "file:///home/me/My%20Profiles/Gaming%25.xml" });
    PortalFileChooser chooser(m_bus.Address());
    FileChoice choice;
    ASSERT_EQ(chooser.Run(SaveRequest(), "x11:1a", choice), Outcome::Chosen);
    EXPECT_EQ(choice.path, "/home/me/My Profiles/Gaming%.xml");

    const std::vector<FakePortal::Call> calls = portal.Calls();
    ASSERT_EQ(calls.size(), 1u);
    const FakePortal::Call& call = calls[0];
    EXPECT_EQ(call.method, "SaveFile");
    EXPECT_EQ(call.parent, "x11:1a");
    EXPECT_EQ(call.title, "Save as");
    EXPECT_FALSE(call.token.empty());
    EXPECT_TRUE(call.modal);
    ASSERT_EQ(call.filters.size(), 1u);
    EXPECT_EQ(call.filters[0].first, "Profile (*.xml)");
    // 0 marks a glob pattern in the portal's filter format.
    EXPECT_EQ(call.filters[0].second, (std::vector<std::pair<unsigned, std::string>> { { 0u, "*.xml" } }));
    // The first filter is offered as the current one.
    EXPECT_EQ(call.currentFilter, "Profile (*.xml)");
    EXPECT_EQ(call.currentName, "Profile 1.xml");
    EXPECT_TRUE(call.hasFolder);
    EXPECT_EQ(call.currentFolder, "/home/me/profiles");
}

TEST_F(PortalFileChooserTest, OpeningGivesAFolderOnlyToPortalsThatTakeOne)
{
    FileChooserRequest request = SaveRequest();
    request.kind = FileChooserRequest::Kind::Open;
    for (const unsigned version : { 2u, 3u }) {
        SCOPED_TRACE(version);
        test::PrivateBus bus(test::PrivateBus::Services::None);
        FakePortal portal(bus.Address(), version);
        portal.SetAnswer({ true, 0, "file:///tmp/a.xml" });
        FileChoice choice;
        ASSERT_EQ(PortalFileChooser(bus.Address()).Run(request, "", choice), Outcome::Chosen);
        EXPECT_EQ(choice.path, "/tmp/a.xml");
        ASSERT_EQ(portal.Calls().size(), 1u);
        EXPECT_EQ(portal.Calls()[0].method, "OpenFile");
        EXPECT_EQ(portal.Calls()[0].currentName, "") << "only a save offers a name";
        // Version 2 gets no folder and version 3 does.
        EXPECT_EQ(portal.Calls()[0].hasFolder, version >= 3);
    }
}

TEST_F(PortalFileChooserTest, ACancelledOrStrangeAnswerChoosesNothing)
{
    FakePortal portal(m_bus.Address(), 3);
    // A host other than this machine, or an escape that decodes to a NUL byte, is refused like a
    // cancel.
    const FakePortal::Answer answers[] {
        { true, 1, "" }, // the user cancelled
        { true, 2, "" }, // the chooser failed
        { true, 0, "https://example.com/a.xml" }, // not a local file
        { true, 0, "file://elsewhere/a.xml" },
        { true, 0, "file:///a%00b.xml" },
    };
    for (const FakePortal::Answer& answer : answers) {
        SCOPED_TRACE(answer.uri);
        portal.SetAnswer(answer);
        FileChoice choice;
        EXPECT_EQ(PortalFileChooser(m_bus.Address()).Run(SaveRequest(), "", choice), Outcome::Cancelled);
        EXPECT_FALSE(choice.IsChosen());
    }
}

TEST_F(PortalFileChooserTest, CancelClosesAChooserStillOpen)
{
    FakePortal portal(m_bus.Address(), 3);
    portal.SetAnswer({ false, 0, "" });
    PortalFileChooser chooser(m_bus.Address());
    FileChoice choice;
    // The fake never answers here, so Run blocks on another thread; waiting for its call first
    // makes sure Cancel finds a request to close.
    auto run = std::async(std::launch::async, [&] { return chooser.Run(SaveRequest(), "", choice); });
    ASSERT_TRUE(portal.WaitForCall(1));
    chooser.Cancel();
    EXPECT_EQ(run.get(), Outcome::Cancelled);
    EXPECT_TRUE(portal.WaitForClose()) << "the portal's chooser was left open";
}

TEST_F(PortalFileChooserTest, WithoutAPortalNothingIsShown)
{
    FileChoice choice;
    // A bus without a portal, and no bus at all.
    EXPECT_EQ(PortalFileChooser(m_bus.Address()).Run(SaveRequest(), "", choice), Outcome::NoPortal);
    EXPECT_EQ(
        PortalFileChooser("unix:path=/nonexistent/bus").Run(SaveRequest(), "", choice), Outcome::NoPortal);
    // A portal without a file chooser.
    FakePortal noChooser(m_bus.Address(), 0);
    EXPECT_EQ(PortalFileChooser(m_bus.Address()).Run(SaveRequest(), "", choice), Outcome::NoPortal);
    // With file chooser version 0, Run asks nothing at all.
    EXPECT_TRUE(noChooser.Calls().empty());
}

TEST(PortalFileUri, LocalPathsAreDecoded)
{
    // localhost counts as this machine and any other host gives ""; escapes that are not two hex
    // digits, as in "100%" and "%zz", stay as written.
    const std::pair<const char*, const char*> cases[] {
        { "file:///tmp/x.xml", "/tmp/x.xml" },
        { "file://localhost/tmp/x.xml", "/tmp/x.xml" },
        { "file:///tmp/%E4%B8%AD.xml", "/tmp/中.xml" },
        { "file:///tmp/100%", "/tmp/100%" },
        { "file:///tmp/%zz", "/tmp/%zz" },
        { "file://host/tmp/x", "" },
        { "file:", "" },
        { "/tmp/x.xml", "" },
    };
    for (const auto& [uri, path] : cases)
        EXPECT_EQ(PortalFileChooser::PathFromFileUri(uri), path) << uri;
}

} // namespace
} // namespace clavora
